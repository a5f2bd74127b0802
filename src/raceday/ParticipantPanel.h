#pragma once

#include "gui/PopupPanel.h"
#include "platform/dao/dao.h"
#include "platform/widgets/RowSet.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace widgets {
class DataCombo;
class DataGrid;
} // namespace widgets

// A participant with club as the participant panel hands it over; keys 0
// where nothing was found or created.
struct ParticipantChoice {
    qint32 tnRef = 0;
    QString surname, firstName, year, sex, pass;
    qint32 veRef = 0;
    QString clubName, clubCodes;
    // The waiting registration the new participant was taken over from, by
    // its event and key; 0 for none.
    qint32 registrationEvent = 0, registrationRef = 0;
};

// The participant panel sspTN "Welcher Teilnehmer ?" of the results screen. It
// finds a participant by surname as the user types, or takes a new one with
// club, association codes and chip number and creates what is missing, or
// takes a waiting registration of the entry's event over into the
// new-participant frame; OK hands the participant and club over (taken), and
// the entry mask that owns the panel then finds race and class. Esc asks
// about a new participant typed, Ja as "überneh&men"; else it cancels.
class ParticipantPanel : public PopupPanel {
    Q_OBJECT
public:
    // eventKey: the event the new entry goes into, whose registrations the
    // panel offers.
    ParticipantPanel(QWidget *window, std::function<qint32()> eventKey);

    // Opens the panel over its window with the search in front, empty, listing
    // every participant, the focus in the search box.
    void open();
    // Open, with something in the new-participant frame shown.
    bool holdsTyping() const override;
    // Hides the panel, handing nothing over.
    void drop();
    // "&abbrechen": drop, and the mask is told (closed).
    void cancel() override { cmdTNCancel_Click(); }
    // The window shows another event: the registrations listed, or the one
    // taken into the new-participant frame, give way to the registrations of
    // the event shown, read again (none: the search comes to the front,
    // without a box). The search and a new participant typed belong to no
    // event and stay.
    void followShownEvent() override;

    // Finds the club by name or inserts it (number 0, "-" for the address
    // texts); a found club's stored codes come into edtNewLandesverbände.
    bool CheckVerein(const QString &name, const QString &associations, qint32 &veRef);
    // Finds the participant by names, birth year, sex and club, or inserts it
    // (start pass as typed, "-" when empty); then stores the chip number.
    bool CheckTeilnehmer(const QString &surname, const QString &firstName, const QString &year, const QString &sex,
                         const QString &startPass, qint32 veRef, const QString &chip, qint32 &tnRef);
    // True when the new-participant boxes are complete; else the focus is in the
    // first box that is not.
    bool ValidateNewTN();

    // The club list of the panel, read by `read` when first wanted: name, key
    // and codes ("/" for none) of each club (pS_VE_GetAllValues).
    void fillClubs(std::function<std::vector<QStringList>()> read);
    // Where the association picker writes for the new-participant frame.
    QLineEdit *newAssociationsBox() const { return m_newCodes; }

signals:
    // "..." beside the new club's association box.
    void pickAssociations();
    // OK: the participant and club chosen, before the panel closes.
    void taken(const ParticipantChoice &choice);
    // The panel closed by OK (withChoice, after taken) or by cancel; a No to
    // the start-pass question closes it without either.
    void closed(bool withChoice);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool takeTyping() override
    {
        cmdTNok_Click();
        return isHidden();
    }

private:
    void buildControls();
    void edtVorname_Change();
    void cmdNewTN_Click();
    void cmdTNok_Click();
    void cmdTNCancel_Click();
    void takeNewParticipant();
    void takeSearchRow();
    void closePanel();
    void cmdAnmeldung_Click();
    void cmdAMLoeschen_Click();
    void cmdBearbeiten_Click();
    // The waiting registrations of the entry's event into the list; none:
    // "Keine Anmeldungen gefunden!" unless told to keep quiet, and false.
    bool loadRegistrations(bool sayWhenNone = true);
    // The registration of the list's current row, when it is one of the
    // entry's event; a row of another event reads the list again instead.
    std::optional<int> registrationRowOfEvent();
    void completeYear();
    void showFrame(int frame);

    std::function<qint32()> m_eventKey;
    QStackedLayout *m_frames;
    bool m_newShown = false;
    // The registration shown in the new-participant frame ("Bearbeiten").
    qint32 m_registrationEvent = 0, m_registrationRef = 0;
    QLineEdit *m_search;
    widgets::DataGrid *m_found;
    widgets::RowSet *m_foundRows;
    // The last search read from the file, while the panel is open: a text that
    // goes on from it narrows these rows instead of reading every participant again.
    // The row set shares their cells: neither the opening nor a narrowing copies one.
    std::optional<widgets::ReadRows> m_searchRead;
    int m_searchNameColumn = -1;
    QString m_searchReadFor;
    QString m_searchSql;
    QLineEdit *m_box[6];
    widgets::DataCombo *m_newClub;
    QLineEdit *m_newCodes;
    // m_newCodes holds the codes of the club picked in m_newClub.
    bool m_codesPicked = false;
    widgets::DataGrid *m_registrations;
    QPushButton *m_newTN;
};
