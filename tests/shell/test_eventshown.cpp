#include "app/menuwindows.h"
#include "core/programfolder.h"
#include "gui/frmStammdaten.h"
#include "gui/shownevent.h"
#include "menuwalk.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <vector>

// Every window of the menu that shows one event at a time: a row of one
// event picked (into its mask, a panel, a pop-up list), the event changed by
// the event box and, where the window follows the current event, by an
// activation after another became current, then each save, insert, delete
// and take-over the window offers tried: none reaches a row of the event
// shown before.

namespace {

// Two events "Stadtlauf": Buchholz (1, current) and Lüneburg (2), each with
// a waiting registration, a team, a report and its list header row.
struct TwoStadtlaufFile {
    TwoStadtlaufFile()
    {
        ui->answerUnqueuedMessages = true;
        ui->answerUnqueuedQuestionsYes = true;
        ui->unqueuedInput = QStringLiteral("Neu");
        for (const char *sql : {
                 "UPDATE Veranstaltung SET VA_Name = 'Stadtlauf', VA_Ort = '21335/Lüneburg' WHERE VA_REF = 2",
                 "INSERT INTO Anmeldung (VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, AM_Verein, "
                 "AM_Chipnummer, AM_StartpassNr, AM_EMail, AM_Lauf) VALUES "
                 "(1, 'Otto', 'Ina', 1988, 'w', 'LG Nordheide', 0, ' ', ' ', ' '), "
                 "(2, 'Peters', 'Uwe', 1990, 'm', 'TV Südstadt', 0, ' ', ' ', ' ')",
                 "INSERT INTO Mannschaften (VA_REF, MA_Altersklassen, MA_Beschreibung, MA_Wertungsmodus, "
                 "MA_AnzTeilnehmer, MA_SortIndex) VALUES (1, ';1;2;', 'Buchholzer Team', 1, 3, 1), "
                 "(2, ';4;', 'Lüneburger Team', 1, 3, 1)",
                 "INSERT INTO Veranstaltungsbericht (VA_REF, VB_Beschreibung, VB_Logo, VB_Adresse, VB_Begin, "
                 "VB_Bezirk, VB_Vereinsnummer, VB_Mitarbeiter, VB_Kampfrichter, VB_Kreis, VB_Teilnehmer, "
                 "VB_Laufart, VB_Text1, VB_Text2, VB_Text3, VB_Text4, VB_Text5) VALUES "
                 "(1, 'Bericht Buchholz', '', '', '', '', '', 0, 0, ' ', 0, 0, 'Meier', ' ', ' ', ' ', ' '), "
                 "(2, 'Bericht Lüneburg', '', '', '', '', '', 0, 0, ' ', 0, 0, 'Lange', ' ', ' ', ' ', ' ')",
                 "INSERT INTO VAZusatz (VA_REF, VAZ_PrintHeaderText, VAZ_PrintHeaderBitmap, VAZ_PrintFooterText, "
                 "VAZ_PrintFooterBitmap) VALUES (1, 'Kopf Buchholz', NULL, 'Fuß Buchholz', NULL), "
                 "(2, 'Kopf Lüneburg', NULL, 'Fuß Lüneburg', NULL)",
             })
            race->execute(QString::fromUtf8(sql));
        setUpMenuWalk(folder.path(), main);
    }
    ~TwoStadtlaufFile() { setProgramFolder(QString()); }

    // Every row of Buchholz, of every table that holds rows of an event.
    QStringList buchholz()
    {
        QStringList all;
        for (const char *sql : {
                 "SELECT * FROM Veranstaltung WHERE VA_REF = 1",
                 "SELECT * FROM Lauf WHERE VA_REF = 1 ORDER BY LA_REF",
                 "SELECT k.* FROM Altersklasse k JOIN Lauf USING (LA_REF) WHERE VA_REF = 1 ORDER BY KL_REF",
                 "SELECT d.* FROM Disziplin d JOIN Altersklasse USING (KL_REF) JOIN Lauf USING (LA_REF) WHERE "
                 "VA_REF = 1 ORDER BY DI_REF",
                 "SELECT w.* FROM Wertung w JOIN Lauf USING (LA_REF) WHERE VA_REF = 1 ORDER BY WT_REF",
                 "SELECT z.* FROM Zwischenzeit z JOIN Wertung USING (WT_REF) JOIN Lauf USING (LA_REF) WHERE "
                 "VA_REF = 1 ORDER BY ZZ_REF",
                 "SELECT * FROM Mannschaften WHERE VA_REF = 1 ORDER BY MA_REF",
                 "SELECT * FROM Anmeldung WHERE VA_REF = 1 ORDER BY AM_REF",
                 "SELECT * FROM Veranstaltungsbericht WHERE VA_REF = 1 ORDER BY VB_Ref",
                 "SELECT * FROM VAZusatz WHERE VA_REF = 1",
             })
            all << rows(race.db(), QString::fromUtf8(sql));
        return all;
    }

    QTemporaryDir folder;
    ScriptedUiGuard ui;
    RaceDayFixture race;
    mdiMerix main;
    WindowHost host;
};

// A window of the menu, made by its command as the main window makes it.
QWidget *makeWindow(int command)
{
    for (const WindowEntry &entry : menuWindows())
        if (std::find(entry.ids.begin(), entry.ids.end(), command) != entry.ids.end())
            return entry.factory();
    return nullptr;
}

using Typed = std::vector<std::pair<const char *, const char *>>;
using Act = std::function<void(QWidget *)>;

// The user's hands: a click on a button within reach, typing over a box
// within reach, a click on the row of a grid whose first column holds key.
void pressIfReachable(QWidget *window, const char *name)
{
    auto *button = window->findChild<QAbstractButton *>(QString::fromUtf8(name));
    if (button && button->isVisible() && button->isEnabled())
        button->click();
    QCoreApplication::processEvents();
}
void typeOver(QWidget *window, const char *name, const char *text)
{
    auto *box = window->findChild<QLineEdit *>(QString::fromUtf8(name));
    if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly())
        return;
    box->setFocus();
    box->selectAll();
    typeKeys(box, QString::fromUtf8(text));
}
void clickKey(QWidget *window, const char *grid, const char *key, int column = 0)
{
    auto *rows = control<widgets::DataGrid>(window, QString::fromUtf8(grid));
    ASSERT_NE(rows, nullptr);
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->cellText(row, column) == QString::fromUtf8(key)) {
            clickRow(rows, row);
            return;
        }
    ADD_FAILURE() << "no row " << key << " in " << grid;
}
// A start number typed and looked up with Enter.
void lookUp(QWidget *window, const char *number)
{
    typeOver(window, "edtEingStartNr", number);
    if (auto *box = window->findChild<QLineEdit *>(QStringLiteral("edtEingStartNr")))
        QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
}
// A time typed into the quick windows' time box and stored with Enter.
Act enterTime(const char *keys)
{
    return [keys](QWidget *w) {
        auto *box = w->findChild<QLineEdit *>(QStringLiteral("mskZeit"));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(keys));
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
}
void pickKey(QWidget *window, const char *combo, const char *key)
{
    auto *list = control<widgets::DataCombo>(window, QString::fromUtf8(combo));
    ASSERT_NE(list, nullptr);
    ASSERT_GE(rowOfKey(list, QString::fromUtf8(key)), 0) << combo << " " << key;
    pick(list, rowOfKey(list, QString::fromUtf8(key)));
}

// A master-data window's mask made editable, as the user does.
void editable(QWidget *window)
{
    if (auto *masterData = qobject_cast<frmStammdaten *>(window))
        masterData->setEditMode();
}
Act saveTyped(Typed typed, const char *save = "SSCommand1_1")
{
    return [typed, save](QWidget *w) {
        editable(w);
        for (const auto &[box, text] : typed)
            typeOver(w, box, text);
        pressIfReachable(w, save);
    };
}
Act insertTyped(Typed typed)
{
    return [typed](QWidget *w) {
        pressIfReachable(w, "SSCommand1_0");
        saveTyped(typed)(w);
    };
}
Act pressing(std::vector<const char *> buttons)
{
    return [buttons](QWidget *w) {
        for (const char *button : buttons)
            pressIfReachable(w, button);
    };
}

struct WalkedWindow {
    // The event box, where the user picks another event; none where the
    // window keeps the event it opened on.
    const char *eventBox;
    // An activation after another event became current shows that event.
    bool followsCurrent;
    // Brings rows of Buchholz into the window: a row picked, a panel opened;
    // told whether an activation is to change the event afterwards.
    std::function<void(QWidget *, bool byActivation)> pickRows;
    // Each save, insert, delete and take-over of the window, in turn.
    std::vector<std::pair<const char *, Act>> acts;
};

// The windows that show one event at a time, by class: the whole list.
// Windows whose event holds no rows the window writes (lists, statistics,
// exports, file imports, clubs) are walked with nothing to try.
const std::map<QString, WalkedWindow> &walkedWindows()
{
    static const std::map<QString, WalkedWindow> windows = {
        {QStringLiteral("frmPrefsLA"),
         {"cboVeranstaltung",
          true,
          [](QWidget *w, bool) { clickKey(w, "dbgLA", "1"); },
          {{"save", saveTyped({{"edtName", "10 km Lauf"}})},
           {"insert", insertTyped({{"edtName", "Neu"}, {"edtStartNrVon", "1"}, {"edtStartNrBis", "9"}})},
           {"delete", pressing({"SSCommand1_2"})}}}},
        {QStringLiteral("frmPrefsKL"),
         {"cboVeranstaltung_0",
          true,
          [](QWidget *w, bool) {
              clickKey(w, "dbgKL", "2");
              pressIfReachable(w, "cmdCopy");
          },
          {{"save", saveTyped({{"edtDisplay_7", "10,50"}, {"edtDI_Besch", "Neu"}})},
           {"insert", insertTyped({{"edtDisplay_1", "U12"}, {"edtDI_Kz", "N"}})},
           {"delete", pressing({"SSCommand1_2"})},
           {"years", pressing({"cmdPlus"})}}}},
        {QStringLiteral("frmPrefsDI"),
         {"cboVeranstaltung",
          true,
          [](QWidget *w, bool) { clickKey(w, "dbgDI", "3"); },
          {{"save", saveTyped({{"edtDI_Besch", "Neu"}})},
           {"insert", insertTyped({{"edtDI_Kz", "N"}, {"edtDI_Besch", "Neu"}})},
           {"delete", pressing({"SSCommand1_2"})}}}},
        {QStringLiteral("frmPrefsMA"),
         {"cboVeranstaltung_0",
          true,
          [](QWidget *w, bool) { clickKey(w, "dbgMA", "Buchholzer Team", 2); },
          {{"save", saveTyped({{"edtDisplay_6", "Neu"}})},
           {"insert", insertTyped({{"edtDisplay_6", "Neu"}})},
           {"delete", pressing({"SSCommand1_2"})}}}},
        {QStringLiteral("frmWertungErfassen"),
         {"cboSelVer",
          true,
          [](QWidget *w, bool byActivation) {
              clickKey(w, "dbgWT", "1");
              // A new entry being captured keeps its event at an activation:
              // its participant panel is walked by the event box.
              if (!byActivation) {
                  pressIfReachable(w, "SSCommand1_0");
                  pressIfReachable(w, "cmdAnmeldung");
              }
          },
          {{"save", saveTyped({{"edtWT_StartNr", "177"}})},
           {"registration deleted", pressing({"cmdAMLöschen"})},
           {"registration taken over", pressing({"cmdBearbeiten", "cmdTNok", "SSCommand1_1"})},
           {"entry deleted", pressing({"SSCommand1_2"})},
           {"times cleared", pressing({"SSCommand1_3"})}}}},
        {QStringLiteral("frmZeitSchnelleingabe"),
         {"cboVeranstaltung_0", false, [](QWidget *w, bool) { lookUp(w, "104"); }, {{"save", enterTime("003000")}}}},
        {QStringLiteral("frmFehlerpunkteSchnelleingabe"),
         {"cboVeranstaltung_0", false, [](QWidget *w, bool) { lookUp(w, "104"); }, {{"save", enterTime("000130")}}}},
        {QStringLiteral("frmVABericht"),
         {"cboVeranstaltung_0",
          true,
          [](QWidget *w, bool) {
              auto *reports = control<widgets::DataCombo>(w, QStringLiteral("cboVB_Beschreibung"));
              pick(reports, reports->rows() - 1);
          },
          {{"save", saveTyped({{"edtDisplay_61", "Neu"}}, "cmdSpeichern")}, {"delete", pressing({"cmdLöschen"})}}}},
        {QStringLiteral("frmPrefsGrundeinst"),
         {"cboVeranstaltung_0",
          true,
          [](QWidget *, bool) {},
          {{"save and end", saveTyped({{"edtKopfzeile", "Neuer Kopf"}}, "cmdBeenden")}}}},
        {QStringLiteral("frmShowWertung"),
         {"cboVeranstaltung_0", false, [](QWidget *w, bool) { lookUp(w, "104"); }, {}}},
        {QStringLiteral("frmVEuebersicht"), {"cboVeranstaltung_0", false, [](QWidget *, bool) {}, {}}},
        {QStringLiteral("frmPrefsVE"), {"cboVeranstaltung_0", false, [](QWidget *, bool) {}, {}}},
        {QStringLiteral("frmDruckerei"), {"cboVeranstaltung_100", false, [](QWidget *, bool) {}, {}}},
        {QStringLiteral("frmStatFinanzen"), {"cboVeranstaltung_0", false, [](QWidget *, bool) {}, {}}},
        {QStringLiteral("frmStatVereine"), {"cboVeranstaltung_0", false, [](QWidget *, bool) {}, {}}},
        {QStringLiteral("frmStatDisziplin"), {"cboVeranstaltung_0", false, [](QWidget *, bool) {}, {}}},
        {QStringLiteral("frmStatEinlauf"), {nullptr, false, [](QWidget *, bool) {}, {}}},
        {QStringLiteral("frmAnmeldedatei"), {"cboVeranstaltung", true, [](QWidget *, bool) {}, {}}},
        {QStringLiteral("frmExportStoppuhrStarterList"), {"cboVeranstaltung_0", true, [](QWidget *, bool) {}, {}}},
        {QStringLiteral("frmWertEinlesen"),
         {"cboVeranstaltung", false, [](QWidget *w, bool) { pickKey(w, "cboLauf", "1"); }, {}}},
        {QStringLiteral("frmWertEinlesenStaffel"),
         {"cboVeranstaltung", false, [](QWidget *w, bool) { pickKey(w, "cboLauf", "1"); }, {}}},
        {QStringLiteral("frmZunkettEinlesen"),
         {"cboVeranstaltung", false, [](QWidget *w, bool) { pickKey(w, "cboLauf", "1"); }, {}}},
        {QStringLiteral("frmExportSerienwertung"), {"cboVeranstaltung", true, [](QWidget *, bool) {}, {}}},
    };
    return windows;
}

class EventShown : public ::testing::TestWithParam<int> {};

} // namespace

// GIVEN each window of the menu on Buchholz with a row of Buchholz picked,
// WHEN the window shows Lüneburg (picked in its event box, or made current
// and the window activated again), THEN each save, insert, delete and
// take-over the window offers leaves every row of Buchholz as it was; and
// the window's one notion of its event, the event box's key, names
// Lüneburg. A window that shows one event has that notion, and only such a
// window is walked: the list above is the whole list.
TEST_P(EventShown, NoCommandReachesARowOfTheEventShownBefore)
{
    const int command = GetParam();
    for (const bool byActivation : {false, true}) {
        SCOPED_TRACE(byActivation ? "activation" : "event box");
        TwoStadtlaufFile file;
        QWidget *window = makeWindow(command);
        ASSERT_NE(window, nullptr);
        PRJ_ShowDialogWindow(command, window);
        QCoreApplication::processEvents();
        const QString name = QString::fromLatin1(window->metaObject()->className());
        SCOPED_TRACE(name.toStdString());
        const auto walked = walkedWindows().find(name);
        if (!ShownEvent::of(window)) {
            EXPECT_EQ(walked, walkedWindows().end()) << "walked but shows no event";
            return;
        }
        ASSERT_NE(walked, walkedWindows().end()) << "shows one event and is not walked";
        const WalkedWindow &c = walked->second;
        if (byActivation ? !c.followsCurrent : !c.eventBox)
            return;
        // A window that opens on all events is put on Buchholz by the user.
        if (ShownEvent::of(window)->key() != 1 && c.eventBox)
            pickKey(window, c.eventBox, "1");
        ASSERT_EQ(ShownEvent::of(window)->key(), 1);
        c.pickRows(window, byActivation);
        const QStringList before = file.buchholz();

        if (byActivation) {
            storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
            file.host.activateAgain(window);
        } else {
            pickKey(window, c.eventBox, "2");
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(ShownEvent::of(window)->key(), 2);
        // A command may close the window ("&Beenden").
        const QPointer<QWidget> open(window);
        for (const auto &[what, act] : c.acts) {
            SCOPED_TRACE(what);
            act(window);
            QCoreApplication::processEvents();
            EXPECT_EQ(file.buchholz(), before);
            if (!open)
                break;
        }
        EXPECT_EQ(file.buchholz(), before);
        if (open)
            delete open->parentWidget();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, EventShown, ::testing::ValuesIn(menuWindowCommands()),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "command" + std::to_string(info.param);
                         });
