#pragma once

#include "core/currenteventwatch.h"
#include "gui/MdiChild.h"
#include "gui/failurestep.h"
#include "gui/owedplaces.h"
#include "gui/shownsettings.h"
#include "lists/ListPrintState.h"
#include "lists/listfilter.h"
#include "printcenter/druckereipages.h"
#include "teams/rankingoutput.h"

#include <QString>
#include <functional>
#include <optional>

class QMdiSubWindow;
class QMenuBar;

namespace menu {
class CommandBar;
}
namespace vsp {
class VSPrinter;
}
namespace widgets {
class KeyBox;
}
class EventList;
class ParticipantPicker;
class PrintSettingsBar;

// The print window "Drucken" (command 70010): six pages from which every
// certificate, label, list, receipt, team and relay output and every list file
// of the event is chosen, the hidden boxes that hold the chosen keys with the
// cascade of their change rules, the printing control with its preview bar, the
// per-page heading of the lists and the participant picker. Position, size and
// currency are kept in section "Urkundendruck"; the toolbar knows only 10090.
class frmDruckerei : public MdiChild {
    Q_OBJECT
public:
    explicit frmDruckerei(QWidget *parent = nullptr);
    ~frmDruckerei() override;

    // What a page hands to its outputs: the race, the page's one list filter
    // (built from its controls once, with the list state's reference club
    // number, and passed down as it is), and the sex and place range of the
    // pages that have them. The association is trimmed, except on the start
    // list page and for the printed result list by age class, which take it as
    // typed.
    struct PageSelection {
        qint32 race = 0;
        ListFilter filter;
        QString sex;          // "-", "m", "w"; certificates "a", "m", "w"; "" where a page has none
        qint32 placeFrom = 0; // certificates, team and relay certificates
        qint32 placeTo = 0;
    };
    PageSelection startListFilter() const;
    PageSelection resultListFilter(bool associationAsTyped = false) const;
    PageSelection certificateFilter() const;
    PageSelection teamFilter() const;
    PageSelection relayFilter() const;
    PageSelection pressListFilter() const;
    // The sex of the result page's overall list chosen; "" for the list by class.
    QString resultListSex() const;

    vsp::VSPrinter &vsPrinter() const { return *m_printer; }
    ListPrintState &listState() { return m_state; }
    const DruckereiControls &controls() const { return m_c; }
    PrintSettingsBar *settingsBar() const { return m_bar; }
    ParticipantPicker *picker() const { return m_picker; }
    menu::CommandBar *toolBar() const { return m_toolBar; }

    // The selection set of the page shown: 100, 200, 300, else 0.
    int GetPageIndex() const;
    // Shows the document built last: "Seite n/m", the document ended, the
    // preview over the pages, fitted to the window.
    void showPreview();

    void ActiveBar1_ToolClick(int id);

    // The output dispatch. A click of an output button: the certificate
    // button on "Alle Altersklassen (sortiert)" asks, then prints every class
    // as a document of its own; every other click runs one output.
    void cmdDrucken_Click(int index);
    // One output, from discarding the last document to the preview, the
    // printout or "Nichts zum ausgeben gefunden!".
    void DoPrintOutput(int index);
    // Checks the certificate page's selection and prints certificates or
    // labels; false when the selection was refused (the user was told).
    bool PrintUrkundenEtiketten(bool &printed, int sortKey, const QString &sex);
    // "aktuelle" (0) prints the page shown in the preview, "alles" (4) every page.
    void cmdPrint_Click(int index);
    // "PDF" of the start lists (0), result lists (1) and teams (2): printed at
    // once, the document discarded afterwards.
    void sscPDF_Click(int index);

protected:
    bool queryUnload() override;
    void showEvent(QShowEvent *event) override;
    void activated() override { Form_Activate(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectControls();
    void buildMenu();

    // Loading, activation, resizing, closing.
    void Form_Load();
    void LoadPrintSettings();
    void LoadFormSettings();
    void SaveFormSettings();
    void Form_Activate();
    void Form_Resize();
    // The receipts' currency box as the window writes it back at closing.
    std::vector<settings::Entry> shownCurrency() const;
    // The stored currency in the box, taken as shown.
    void showStoredCurrency();

    // The fill routines and what each sets afterwards.
    void FillComboVeranstaltung();
    void FillComboVerein();
    // The certificate page's races, those of its event.
    void FillComboLauf(qint32 vaRef);
    // The races of the pages without an event box: "Alle Läufe einer
    // Veranstaltung" on the list pages, the first race on the press-list and
    // relay pages.
    void fillListPageRaces(qint32 vaRef);
    // The pages without an event box list and print the current event: their
    // races, teams, special rankings and reference club number follow it,
    // also when another window changes it while this one is open.
    // run takes each fill step with its routine's name.
    using StepRunner = std::function<void(const char *name, const std::function<void()> &fill)>;
    void followCurrentEvent(const StepRunner &run);
    void FillComboAK(qint32 laRef);
    void FillComboLandesverband();
    void FillComboLandesverbaende();
    void FillComboListenModus();
    void FillComboMannschaft(qint32 vaRef);
    void FillComboEtikette();
    void FillComboEinzelUrkunde();
    void FillComboUrkundeGeschl();
    void FillComboSonderwertung(qint32 vaRef);
    void FillGridTNUrkunde();

    // Change rules of the hidden boxes.
    void edtVA_Index_Change(int index);
    void edtLA_Index_Change(int index);
    void edtKL_Index_Change();
    void edtUK_Index_Change();
    void edtVE_Index_Change();
    void edtTN_Index_Change();
    void showMasterCaptions();

    // The result-list kind decides the orientation options.
    void applyResultKind();
    void cmdSelTN_Click();
    void cmdAllTN_Click();
    void takeParticipant(const QString &key, const QString &name);

    // The press-list page: its option sets the file name, the arrows step the
    // count, the browse button asks for the file.
    void ssoPresseliste_Click(int option);
    void cmdSelSavePath_Click();
    void savePressList();

    // The outputs of the dispatch; false when the generator ended the output.
    bool runStartList(bool &printed);
    bool runResultList(bool &printed);
    void runTeamRanking(bool &printed, const QString &mode);
    void runRelays(bool &printed, QString &kind);
    bool route(int index, bool &printed, QString &kind);
    void endOutput(int index, bool printed, const QString &kind);
    RankingPageValues teamPageValues() const;
    // The list-file buttons (5, 6, 7, 9, 10, 11) and their front-ends.
    void saveListFileOf(int index, bool &printed);
    void enableListFileButtons();
    RankingPageValues relayPageValues() const;

    // Writes a box; its change rule runs once, also when the text stays.
    void write(widgets::KeyBox *box, const QString &text);
    static qint32 keyOf(const QString &text);
    qint32 keyOf(const widgets::KeyBox *box) const;

    DruckereiControls m_c;
    ListPrintState m_state;
    QWidget *m_area;
    PrintSettingsBar *m_bar;
    vsp::VSPrinter *m_printer;
    ParticipantPicker *m_picker;
    EventList *m_events;
    menu::CommandBar *m_toolBar;
    QSize m_pendingSize;
    // Only a currency the user changed here is written back: one the basic
    // settings saved meanwhile stays.
    ShownSettings m_currencyShown;
    // The class list holds the classes with a stored place: what bookings left
    // owed is ranked before it is filled.
    OwedPlacesRanking m_owedPlaces;
    // Set for the loop of one click on "Alle Altersklassen (sortiert)".
    bool m_allClasses = false;
    // The organiser club number of the current event: the district and county
    // checks and the "Meister" captions of the pages without an event box.
    QString m_currentRefClubNumber;
    // The certificate page's event when its rule last ran: a participant
    // picked under another event is dropped with the change.
    std::optional<qint32> m_pageEvent;
    // The relay file the last relay output wrote.
    QString mStaffelFilePath;
    CurrentEventWatch m_currentEventWatch{
        [this](qint32) { followCurrentEvent([](const char *, const std::function<void()> &fill) { step(fill); }); }};
};
