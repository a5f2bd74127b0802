#include "core/commandids.h"
#include "core/programfolder.h"
#include "eventdata/eventdatawindows.h"
#include "eventdata/events.h"
#include "gui/MdiChild.h"
#include "imports/importswindows.h"
#include "online/onlinewindows.h"
#include "people/peoplewindows.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "printcenter/printcenterwindows.h"
#include "raceday/racedaywindows.h"
#include "reports/reportswindows.h"
#include "shell/settingsdialogs.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/queryplans.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QMdiSubWindow>
#include <QTemporaryDir>

namespace {

constexpr int kYear = 2026;

// A window of the program made by its command id, as the main window makes it.
QWidget *makeWindow(int id)
{
    for (const auto &list : {eventdataWindows(), importsWindows(), onlineWindows(), peopleWindows(),
                             printcenterWindows(), racedayWindows(), reportsWindows(), settingsWindows()})
        for (const WindowEntry &entry : list)
            if (std::find(entry.ids.begin(), entry.ids.end(), id) != entry.ids.end())
                return entry.factory();
    ADD_FAILURE() << "no window for " << id;
    return new QWidget;
}

// The race day with a third event "Probelauf" that nothing refers to yet, made
// the current event: each window opens on it. The events window (or a
// download) then adds "Nachtlauf", renames "Herbstlauf" to "Herbstmarathon"
// and deletes "Probelauf" while the window stays open.
struct EventsMeanwhile {
    EventsMeanwhile()
    {
        InsertVeranstaltung({QString(), QStringLiteral("Probelauf"), QStringLiteral("21335/Lüneburg"), QString(),
                             QStringLiteral("2"), QStringLiteral("1")},
                            kYear);
        probe = keyOf("Probelauf");
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), probe);
        // The files the windows read at opening: the predefined classes and
        // disciplines, the series export's companion file.
        setProgramFolder(folder.path());
        writePlain(folder.filePath(QStringLiteral("Klassenliste.txt")), "M35      M\xe4nner 35   m   35   39\r\n");
        writePlain(folder.filePath(QStringLiteral("Diszipline.txt")), "HM      Halbmarathon\r\n");
        writePlain(folder.filePath(QStringLiteral("Serienwertung.mdb")), "");
    }
    ~EventsMeanwhile() { setProgramFolder(QString()); }
    QString keyOf(const char *name)
    {
        return value(race.db(), QStringLiteral("SELECT VA_REF FROM Veranstaltung WHERE VA_Name = ?"),
                     {QString::fromUtf8(name)})
            .toString();
    }
    void change()
    {
        InsertVeranstaltung({QString(), QStringLiteral("Nachtlauf"), QStringLiteral("21244/Buchholz"), QString(),
                             QStringLiteral("2"), QStringLiteral("1")},
                            kYear);
        UpdateVeranstaltung({QStringLiteral("2"), QStringLiteral("Herbstmarathon"), QStringLiteral("70173/Stuttgart"),
                             QStringLiteral("03.10.2024"), QStringLiteral("3"), QStringLiteral("1")},
                            kYear);
        ASSERT_EQ(DeleteVeranstaltung(probe.toInt()), 1);
    }
    QStringList keysNow() { return {QStringLiteral("1"), QStringLiteral("2"), keyOf("Nachtlauf")}; }

    QTemporaryDir folder;
    ScriptedUiGuard ui;
    RaceDayFixture race;
    WindowHost host;
    QString probe;
};

struct EventChoiceCase {
    const char *window;
    int id;
    const char *combo;
    // The window has "&Auffrischen" (cmdRefresh).
    bool refresh;
    // What the window says along the way of its own (an event without
    // entries), answered with OK: activated, refreshed.
    std::vector<const char *> saysActivated = {};
    std::vector<const char *> saysRefreshed = {};
};

const char *const kNoData = "Keine Daten gefunden!";

const EventChoiceCase kEventChoices[] = {
    // The results screen says its event's empty list at the opening; once
    // the event is gone it shows none and says nothing of an empty list.
    {"results screen", cmd::ResultsScreen, "cboSelVer", true, {kNoData}, {kNoData}},
    {"print window", cmd::PrintCenter, "cboVeranstaltung_100", false},
    {"print window, receipts", cmd::PrintCenter, "cboVeranstaltung_400", false},
    {"races", cmd::Races, "cboVeranstaltung", true},
    {"age classes", cmd::AgeClasses, "cboVeranstaltung_0", true},
    {"age classes, copy from", cmd::AgeClasses, "cboVeranstaltung_2", true},
    {"disciplines", cmd::Disciplines, "cboVeranstaltung", true},
    {"teams", cmd::TeamDefinitions, "cboVeranstaltung_0", true},
    {"event overview", cmd::EventOverview, "cboVeranstaltung_0", true},
    {"quick time entry", cmd::QuickTimeEntry, "cboVeranstaltung_0", false},
    {"quick missed shots", cmd::QuickMissedShots, "cboVeranstaltung_0", false},
    {"quick look-up", cmd::QuickLookUp, "cboVeranstaltung_0", false},
    {"finance statistics", cmd::FinanceStatistics, "cboVeranstaltung_0", true},
    {"club statistics", cmd::ClubStatistics, "cboVeranstaltung_0", true},
    {"discipline statistics", cmd::DisciplineStatistics, "cboVeranstaltung_0", true},
    {"event report", cmd::EventReport, "cboVeranstaltung_0", true, {}, {kNoData}},
    {"stopwatch import", cmd::StopwatchImport, "cboVeranstaltung", false},
    {"relay stopwatch import", cmd::RelayStopwatchImport, "cboVeranstaltung", false},
    {"time file import", cmd::TimeFileImport, "cboVeranstaltung", false},
    {"registration file", cmd::RegistrationImport, "cboVeranstaltung", false},
    {"stopwatch starter list", cmd::StarterListExport, "cboVeranstaltung_0", false},
    {"series export", cmd::SeriesExport, "cboVeranstaltung", false},
    {"clubs", cmd::Clubs, "cboVeranstaltung_0", true},
    {"entry records", cmd::EntryRecords, "cboVeranstaltung", true},
    {"basic settings", cmd::BasicSettings, "cboVeranstaltung_0", false},
};

// The keys of a combo's rows (the fixed first row "0" left out), and its row
// of the key given.
QStringList eventKeys(widgets::DataCombo *combo)
{
    QStringList keys;
    for (int r = 0; r < combo->rows(); ++r)
        if (combo->cellAt(r, QStringLiteral("REF")) != QStringLiteral("0"))
            keys << combo->cellAt(r, QStringLiteral("REF"));
    return keys;
}
int rowOf(widgets::DataCombo *combo, const QString &key)
{
    for (int r = 0; r < combo->rows(); ++r)
        if (combo->cellAt(r, QStringLiteral("REF")) == key)
            return r;
    return -1;
}
QString rowText(widgets::DataCombo *combo, const QString &key)
{
    const int row = rowOf(combo, key);
    return row < 0 ? QString() : combo->cellAt(row, QStringLiteral("Beschreibung"));
}

} // namespace

// GIVEN a window with an event choice open on the current event, WHEN events
// are added, renamed and deleted (the current one among them) and the user
// comes back to the window or refreshes it, THEN the choice offers the events
// as the file holds them now, read with one query, and the window no longer
// shows the deleted event, without a box.
TEST(EventLists, AWindowReadsItsEventsAgainWhenActivatedOrRefreshed)
{
    for (const EventChoiceCase &c : kEventChoices) {
        for (const bool byRefresh : {false, true}) {
            if (byRefresh && !c.refresh)
                continue;
            SCOPED_TRACE(std::string(c.window) + (byRefresh ? ", refreshed" : ", activated"));
            EventsMeanwhile file;
            for (const char *text : byRefresh ? c.saysRefreshed : c.saysActivated)
                file.ui->answerMessage(ui::Ok, QString::fromUtf8(text));
            QWidget *w = nullptr;
            {
                // The list read while the window loads serves its first activation.
                StatementRuns opening(file.race.db());
                w = makeWindow(c.id);
                PRJ_ShowDialogWindow(c.id, w);
                EXPECT_EQ(opening.runsOf(QStringLiteral("SELECT * FROM Veranstaltung")), 1);
            }
            auto *combo = control<widgets::DataCombo>(w, QString::fromLatin1(c.combo));
            ASSERT_NE(combo, nullptr);
            ASSERT_EQ(eventKeys(combo), (QStringList{"1", "2", file.probe}));
            file.change();
            StatementRuns runs(file.race.db());
            if (byRefresh)
                press(w, QStringLiteral("cmdRefresh"));
            else
                file.host.activateAgain(w);

            EXPECT_EQ(eventKeys(combo), file.keysNow());
            EXPECT_TRUE(rowText(combo, QStringLiteral("2")).startsWith(QStringLiteral("Herbstmarathon")))
                << rowText(combo, QStringLiteral("2")).toStdString();
            EXPECT_FALSE(combo->text().contains(QStringLiteral("Probelauf"))) << combo->text().toStdString();
            EXPECT_EQ(runs.runsOf(QStringLiteral("SELECT * FROM Veranstaltung")), 1);
            EXPECT_TRUE(file.ui->allAnswersUsed());
            delete w->parentWidget();
        }
    }
}

// GIVEN a window sitting on an event, WHEN the event is renamed meanwhile and
// the user comes back to the window, THEN the choice shows the new name the
// way the window shows its event (with its place where it shows one).
TEST(EventLists, AWindowShowsTheNewNameOfItsEventWhenActivated)
{
    for (const EventChoiceCase &c : kEventChoices) {
        SCOPED_TRACE(c.window);
        EventsMeanwhile file;
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
        QWidget *w = makeWindow(c.id);
        PRJ_ShowDialogWindow(c.id, w);
        auto *combo = control<widgets::DataCombo>(w, QString::fromLatin1(c.combo));
        ASSERT_NE(combo, nullptr);
        // A window that opens on all events is put on it by the user.
        if (!combo->text().startsWith(QStringLiteral("Herbstlauf")))
            pick(combo, rowOf(combo, QStringLiteral("2")));
        // A choice that is a field of the window's mask is typing now, which
        // keeps what it shows (TypingKeepsItsEventWhenTheWindowIsActivated).
        if (static_cast<MdiChild *>(w)->hasTypedInput()) {
            delete w->parentWidget();
            continue;
        }
        const QString shown = combo->text();
        ASSERT_TRUE(shown.startsWith(QStringLiteral("Herbstlauf"))) << shown.toStdString();

        UpdateVeranstaltung({QStringLiteral("2"), QStringLiteral("Herbstmarathon"), QStringLiteral("70173/Stuttgart"),
                             QStringLiteral("03.10.2024"), QStringLiteral("3"), QStringLiteral("1")},
                            kYear);
        file.host.activateAgain(w);
        EXPECT_EQ(combo->text(),
                  QString(shown).replace(QStringLiteral("Herbstlauf"), QStringLiteral("Herbstmarathon")));
        EXPECT_TRUE(file.ui->allAnswersUsed());
        delete w->parentWidget();
    }
}

// GIVEN the disciplines window with typing in its mask, WHEN another event is
// made current and added meanwhile and the user comes back to the window,
// THEN the new event is offered but the window stays on the event the typing
// belongs to and keeps it; once the typing is dropped, the window follows the
// current event again.
TEST(EventLists, TypingKeepsItsEventWhenTheWindowIsActivated)
{
    EventsMeanwhile file;
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
    ScriptedUi &ui = *file.ui;
    WindowHost &host = file.host;
    QWidget *w = makeWindow(cmd::Disciplines);
    PRJ_ShowDialogWindow(cmd::Disciplines, w);
    auto *events = control<widgets::DataCombo>(w, QStringLiteral("cboVeranstaltung"));
    QLineEdit *text = control<QLineEdit>(w, QStringLiteral("edtDI_Besch"));
    ASSERT_EQ(boxText(w, 3), QStringLiteral("1"));
    text->setText(QStringLiteral("10 km Nordic Walking"));

    InsertVeranstaltung({QString(), QStringLiteral("Nachtlauf"), QStringLiteral("21244/Buchholz"), QString(),
                         QStringLiteral("2"), QStringLiteral("1")},
                        kYear);
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("2"));
    host.activateAgain(w);
    EXPECT_EQ(eventKeys(events).size(), 4);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("1"));
    EXPECT_EQ(events->text(), QStringLiteral("Stadtlauf"));
    EXPECT_EQ(text->text(), QStringLiteral("10 km Nordic Walking"));
    EXPECT_TRUE(ui.allAnswersUsed());

    ui.answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    press(w, QStringLiteral("cmdRefresh"));
    host.activateAgain(w);
    EXPECT_EQ(boxText(w, 3), QStringLiteral("2"));
    EXPECT_EQ(events->text(), QStringLiteral("Herbstlauf"));
    EXPECT_TRUE(ui.allAnswersUsed());
}

// GIVEN a window on the race day's first event, WHEN the user types into a
// choice that holds its row's key in a box of the window and presses Enter,
// THEN a text that names no row gives way to what the choice showed, the key
// unchanged, and a name of one row (case and outer blanks ignored) chooses
// that row: the key follows the text shown.
TEST(EventLists, TypedTextInAChoiceChoosesTheRowItNames)
{
    struct Case {
        const char *window;
        int id;
        const char *combo;
        const char *keyBox;
        const char *typed;
        const char *key;
        std::vector<const char *> says = {};
        const char *sql = nullptr; // run before the window opens
    };
    const char *const event = "herbstlauf ";
    const char *const race = " 5 KM";
    const Case cases[] = {
        {"results screen", cmd::ResultsScreen, "cboSelVer", "edtSelVA_Ref", event, "2"},
        {"results screen, race", cmd::ResultsScreen, "cboSelLauf", "edtSelLA_Ref", race, "2"},
        {"races", cmd::Races, "cboVeranstaltung", "edtDisplay_3", event, "2"},
        {"age classes", cmd::AgeClasses, "cboVeranstaltung_0", "edtDisplay_3", event, "2"},
        {"age classes, race", cmd::AgeClasses, "cboLauf_0", "edtDisplay_11", race, "2"},
        {"age classes, copy from", cmd::AgeClasses, "cboVeranstaltung_2", "edtDisplay_9", event, "2"},
        {"disciplines", cmd::Disciplines, "cboVeranstaltung", "edtDisplay_3", event, "2"},
        {"teams", cmd::TeamDefinitions, "cboVeranstaltung_0", "edtDisplay_3", event, "2"},
        {"teams, race", cmd::TeamDefinitions, "cboLauf_0", "edtDisplay_11", race, "2"},
        {"event overview", cmd::EventOverview, "cboVeranstaltung_0", "edtDisplay_3", event, "2"},
        {"quick time entry", cmd::QuickTimeEntry, "cboVeranstaltung_0", "edtDisplay_3", event, "2"},
        {"quick look-up, race", cmd::QuickLookUp, "cboLauf_0", "edtDisplay_17", race, "2"},
        {"finish order, race", cmd::FinishOrderView, "cboLauf", "edtDisplay_17", race, "2"},
        {"stopwatch import", cmd::StopwatchImport, "cboVeranstaltung", "edtDisplay_3", event, "2"},
        {"stopwatch import, race", cmd::StopwatchImport, "cboLauf", "edtDisplay_4", race, "2"},
        {"registration file", cmd::RegistrationImport, "cboVeranstaltung", "edtDisplay_3", event, "2"},
        {"stopwatch starter list", cmd::StarterListExport, "cboVeranstaltung_0", "edtDisplay_3", event, "2"},
        {"stopwatch starter list, race", cmd::StarterListExport, "cboLauf_0", "edtDisplay_0", race, "2"},
        {"series export", cmd::SeriesExport, "cboVeranstaltung", "edtDisplay_3", event, "2"},
        {"series export, race", cmd::SeriesExport, "cboLauf", "edtDisplay_0", race, "2"},
        {"clubs", cmd::Clubs, "cboVeranstaltung_0", "edtDisplay_3", event, "2"},
        {"basic settings", cmd::BasicSettings, "cboVeranstaltung_0", "edtDisplay_3", event, "2"},
        {"club statistics", cmd::ClubStatistics, "cboVeranstaltung_0", "edtDisplay_3", event, "2"},
        {"event report", cmd::EventReport, "cboVeranstaltung_0", "edtDisplay_3", event, "2"},
        {"print centre", cmd::PrintCenter, "cboVeranstaltung_100", "edtVA_Index_100", event, "2"},
        {"events, certificate",
         cmd::Events,
         "cboUrkunde",
         "edtDisplay_0",
         " SIEGER ",
         "2",
         {},
         "INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) VALUES (2, 'Sieger', 'Sieger', 0)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        EventsMeanwhile file;
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
        if (c.sql)
            file.race->execute(QString::fromUtf8(c.sql));
        for (const char *text : c.says)
            file.ui->answerMessage(ui::Ok, QString::fromUtf8(text));
        QWidget *w = makeWindow(c.id);
        PRJ_ShowDialogWindow(c.id, w);
        auto *combo = control<widgets::DataCombo>(w, QString::fromLatin1(c.combo));
        auto *key = control<QLineEdit>(w, QString::fromLatin1(c.keyBox));
        ASSERT_TRUE(combo && key);
        const QString shown = combo->text();
        const QString keyBefore = key->text();
        ASSERT_NE(keyBefore, QString::fromLatin1(c.key));
        combo->setFocus();

        for (const char *nonsense : {"Wintermarathon", "Herbst", "5"}) {
            combo->lineEdit()->selectAll();
            typeKeys(combo, QString::fromLatin1(nonsense));
            QTest::keyClick(combo, Qt::Key_Return);
            EXPECT_EQ(combo->text(), shown) << nonsense;
            EXPECT_EQ(key->text(), keyBefore) << nonsense;
        }
        combo->lineEdit()->selectAll();
        typeKeys(combo, QString::fromLatin1(c.typed));
        QTest::keyClick(combo, Qt::Key_Return);
        EXPECT_EQ(key->text(), QString::fromLatin1(c.key));
        EXPECT_TRUE(combo->text().trimmed().startsWith(QString::fromLatin1(c.typed).trimmed(), Qt::CaseInsensitive))
            << combo->text().toStdString();
        EXPECT_TRUE(file.ui->allAnswersUsed());
        delete w->parentWidget();
    }
}
