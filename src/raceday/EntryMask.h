#pragma once

#include "raceday/entrymaskroutines.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class AssociationPicker;
class ParticipantPanel;
class RelayEditor;
struct ParticipantChoice;

namespace dao {
class Recordset;
}
namespace ui {
enum Answer : int;
}
namespace widgets {
class DataCombo;
class KeyBox;
class MaskedEdit;
} // namespace widgets

// The entry mask of the results screen: one entry with its participant, club,
// race, age class and discipline, every value a control's text. It loads the
// entry of the grid's current row (GridRowToMask), checks and writes club,
// participant and entry in one transaction (SaveWertung), starts a new entry,
// and finds race, class and discipline from sex and birth year. The hosting
// window supplies the grid and its lists through the hooks; without a window
// the mask works alone (tests, benchmarks).
class EntryMask : public QWidget {
    Q_OBJECT
public:
    // What the hosting window supplies. An unset hook does nothing; without one
    // the event is the current event and the grid's current entry is mSelWTRef.
    struct Hooks {
        std::function<qint32()> eventKey; // edtSelVA_Ref
        std::function<qint32()> gridKey;  // WT_REF of the grid's current row, 0 without one
        std::function<void()> fillGrid;
        std::function<void()> fillComboSelVerein; // with the window's event and race filter
        std::function<void()> fillComboVerein;
        std::function<void(int index, bool enabled)> enableCommand; // SSCommand1(index)
        std::function<void(int index)> focusCommand;
        // A new entry has no row in the grid: none is current or marked.
        std::function<void()> leaveGridRow;
        // A pop-up panel made when first needed: the window gives it the look
        // its other controls have.
        std::function<void(QWidget *panel)> panelMade;
    };

    explicit EntryMask(QWidget *parent = nullptr);

    void setHooks(Hooks hooks);
    // The window the mask's pop-up panels (participant panel, relay editor,
    // association picker) lie in, centred; without one, the mask itself.
    void setPanelHost(QWidget *host);

    // Who loads the grid's row into the mask: the user (a row chosen, a refill
    // the user caused), after which "&Einfügen" has the keyboard and a failed
    // read shows the error dialog; or a timer's refill, which changes the
    // boxes' values only (the keyboard, the active window and the window
    // order stay as the user left them) and throws a failed read to its caller.
    enum class Loading { ByUser, OnTimer };
    // Loads the entry of the grid's current row; keeps the mask when there is none.
    void GridRowToMask(Loading loading = Loading::ByUser);
    // Checks the mask and writes it, with what its open relay editor holds;
    // see the routines of entrymaskroutines.h.
    // True when the entry was stored; false when a check or the database
    // refused it (the user was told why; the mask keeps what was typed).
    bool SaveWertung();
    // Empties the mask into new-entry mode and opens the participant search.
    void NewWertung();
    void ClearMask();
    // Race, class and discipline for sex and birth year, within the remembered
    // race or every race of the window's event; True when a class was taken.
    // A class kept by hand keeps a discipline of its own.
    bool GetLaufAltersklasse();
    // The class list: the classes of the race (none for 0), read when the list
    // is first wanted. The mask calls it whenever its race key changes.
    void FillComboAltersklasseLauf(qint32 laRef);
    // The race list for an event (0: the races of every event).
    void FillComboLauf(qint32 vaRef);
    // The club lists of the mask and of the participant panel, by name.
    void FillComboVerein();
    void FillComboKeineWertung();

    // WT_REF of the entry the mask holds; 0 for a new entry.
    qint32 entryKey() const;
    // Something was typed or chosen into the mask, into its open relay editor
    // or into the new-participant frame of its participant panel, since it
    // last showed a stored entry (or was emptied for a new one).
    bool hasTypedInput() const;
    // The mask holds input of its own that a refill of the grid must keep: a
    // new entry being captured, or typed changes.
    bool holdsInput() const { return m_neueWertung || hasTypedInput(); }
    // Drops typed input, the relay editor's too: a stored entry is read again,
    // a new one emptied.
    void discardTypedInput();
    // No entry to show (an empty grid): the mask is emptied.
    void showNoEntry();

    bool neueWertung() const { return m_neueWertung; }
    void setNeueWertung(bool on) { m_neueWertung = on; }
    qint32 selWTRef() const { return m_selWTRef; }
    void setSelWTRef(qint32 wtRef) { m_selWTRef = wtRef; }
    QString bruttoZeitGeladen() const { return m_bruttoZeitGeladen; }

signals:
    // Enter in the start-number box: the window saves as "&Speichern" does.
    void saveRequested();
    // The mask was loaded with the entry of that key, or emptied (0).
    void entryShown(qint32 wtRef);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void connectControls();
    // The participant panel's OK: participant and club into the mask, both
    // times "00:00:00", the focus on the start number.
    void takeParticipant(const ParticipantChoice &choice);
    // The participant panel's cancel: a new entry may be started again.
    void participantPanelCancelled();
    // False when the file has no entry of that key: the mask stays as it is.
    bool loadEntry(qint32 wtRef);
    // The boxes a save writes, set to these values (only those that differ).
    void showValues(const MaskEntry &values);
    void markShown()
    {
        m_registrationEvent = m_registrationRef = 0;
        m_shownEntry = maskEntry();
    }
    MaskEntry maskEntry() const;
    // The entry as the file held it when the mask read it, while the mask
    // holds that entry; nullptr for a new entry.
    const StoredEntry *loadedEntry() const;
    // Before a save: what another writer stored since the mask read its entry
    // goes into the boxes the user left alone, and the user is asked; an entry
    // deleted meanwhile is said. False: nothing is to be saved.
    bool takeStoredMeanwhile();
    // What the open relay editor holds goes into the attribute box, as
    // "&übernehmen" would; false after it refused a box.
    bool takeRelayTyping();
    // A message of the save's checks, the focus then on its box; the answer
    // given (Cancel for a refusal without a message).
    ui::Answer showProblem(const SaveProblem &problem);
    // The race and class keys' names in their boxes (showKeyName), "???" for
    // a key of no row; an empty or non-numeric key leaves the box.
    void showRaceName();
    void showClassName();
    void edtVE_Ref_Change();
    void cboAltersklasse_Click();
    // The discipline the class in the mask gives its entry (classDiscipline);
    // none for a class without one.
    void takeClassDiscipline();
    void cboLauf_Click();
    void proposeStartNumber(qint32 laRef);
    void cmdNewVerein_Click();
    void openPicker(int target);
    qint32 eventKey() const;
    void enableCommand(int index, bool enabled);
    void focusCommand(int index);
    static void focusSelect(QLineEdit *box);

    // The pop-up panels, made when first needed: most openings of the
    // window use none of them.
    ParticipantPanel *participants();
    RelayEditor *relay();
    AssociationPicker *picker();
    // Into the panel host, hidden, with the window's look.
    void adoptPanel(QWidget *panel);
    // The panels belong to the entry they were opened for (the participant
    // panel to the new one): another entry in the mask closes them, so what
    // they hand over never reaches it.
    void closeEntryPanels();

    Hooks m_hooks;
    QWidget *m_panelHost = nullptr;
    ParticipantPanel *m_participants = nullptr;
    RelayEditor *m_relay = nullptr;
    // WT_REF of the entry the open panels were opened for; 0 for a new one.
    qint32 m_panelsEntry = 0;
    AssociationPicker *m_picker = nullptr;
    // The clubs (name, key, codes) both club lists show: read once, when
    // either list is first wanted after a refill.
    const std::vector<QStringList> &clubs();
    std::optional<std::vector<QStringList>> m_clubs;
    // Which box the association picker fills: 1 the mask's, 2 the new club's, 0 none.
    int mLVAZiel = 0;
    // The club key in the mask came from a pick in the club list.
    bool m_clubPicked = false;
    bool m_neueWertung = false;
    qint32 m_selWTRef = 0;
    QString m_bruttoZeitGeladen;
    // The box of each value of maskValueTable, in its order.
    std::vector<std::pair<const MaskValue *, QWidget *>> m_valueBoxes;
    // What the mask showed of the file: the values typed since differ from it.
    MaskEntry m_shownEntry;
    std::optional<StoredEntry> m_loaded;
    // The waiting registration the participant panel took over; 0 for none.
    qint32 m_registrationEvent = 0, m_registrationRef = 0;

    // The controls; each has its name in the window as object name.
    widgets::KeyBox *edtWT_Ref;
    widgets::KeyBox *edtTN_Ref;
    widgets::KeyBox *edtDI_Ref;
    widgets::KeyBox *edtKL_Ref;
    widgets::KeyBox *edtLA_Ref;
    widgets::KeyBox *edtVE_Ref;
    widgets::KeyBox *edttmpLA_Ref;
    QLineEdit *edtWT_StartNr;
    widgets::MaskedEdit *mskWT_Zeit[2];
    QLineEdit *edtWT_Sekunden[2];
    QLineEdit *edtWT_MillSek;
    QLineEdit *edtWT_Platz;
    QComboBox *cboKeineWertung;
    QCheckBox *chkWT_Bezahlt;
    QCheckBox *chkWT_Portobezahlt;
    QCheckBox *chkWT_Titelverteidiger;
    QPlainTextEdit *edtWT_AttribExt;
    QPushButton *cmdAttribExtEdit;
    QLineEdit *edtWT_SonderKz;
    QPlainTextEdit *edtTN_Zusatzinfo;
    QLineEdit *edtTN_StartpassNr;
    QLineEdit *edtTN_Name;
    QLineEdit *edtTN_Vorname;
    widgets::KeyBox *edtTN_Jahrgang;
    widgets::KeyBox *edtTN_Geschlecht;
    widgets::DataCombo *cboVerein;
    QLineEdit *edtVE_Landesverbaende;
    QPushButton *cmdSelLVA1;
    QPushButton *cmdNewVerein;
    widgets::DataCombo *cboLauf;
    QCheckBox *sscKLSpeichern;
    widgets::DataCombo *cboAltersklasse;
    QLineEdit *edtDI_Beschreibung;
};
