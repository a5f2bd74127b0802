/*
 * Calls each routine twice on the same race day, first with userMessages() as a window does and
 * then with a LineLog, and compares where its refusal ends up. The LogSink passed in is the only
 * difference between the two calls. The first call must leave the file so that the second meets
 * the same refusal.
 */
#include "db/checkpeople.h"
#include "db/entryservices.h"
#include "db/layoutsdefaults.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"

#include <gtest/gtest.h>

// The caller chooses where a refusal goes: called as a window calls it, the
// routine shows its message box or the common error dialog; handed a bulk
// run's log, it writes one line there and shows nothing (an unscripted dialog
// would fail the test).
TEST(ReportSinks, AWindowSeesTheDialogABulkRunGetsTheLine)
{
    // One refusal and its two forms. A null ignored means that the arguments alone bring the
    // refusal about.
    struct Case {
        const char *name;
        const char *ignored; // table whose inserts store nothing
        std::function<void(LogSink &)> call;
        const char *shown; // "error:<procedure>" for the common error dialog
        const char *line;
    };
    const Case cases[] = {
        {"ClubNotInserted", "Verein",
         [](LogSink &report) {
             qint32 key = 0;
             EXPECT_FALSE(
                 CheckVerein(QStringLiteral("Groß"), QStringLiteral("1"), QStringLiteral("/NLV"), key, report));
         },
         "-E- Kann Verein: Groß nicht einfügen!", "-E- Kann Verein: Groß nicht einfügen!"},
        {"ClubNumberRefusedByTheDatabase", nullptr,
         [](LogSink &report) {
             // 40000 is too large for the club number, so the database raises an error. The window
             // gets the common error dialog under the routine's name, the log a line naming the
             // field.
             qint32 key = 0;
             EXPECT_FALSE(
                 CheckVerein(QStringLiteral("Groß"), QStringLiteral("40000"), QStringLiteral("/NLV"), key, report));
         },
         "error:CheckVerein", "-E- Numerischer Feldüberlauf im Feld \"Vereinsnummer\"."},
        {"EntryNotInserted", "Wertung",
         [](LogSink &report) {
             QString gross, net;
             qint32 key = 0;
             EXPECT_FALSE(DB_CheckWertung(2, 2, 3, 4, 0, gross, 205, 0, 0, QString(), QString(), net, 0, key, report));
         },
         "-E- Kann Wertung nicht einfügen!", "-E- Kann Wertung nicht einfügen!"},
        {"EntryKeysNotTogether", nullptr,
         [](LogSink &report) {
             // The window's text goes on after the \r with advice on what to choose; the log takes
             // only the sentence before it, as one line.
             QString gross, net;
             qint32 key = 0;
             EXPECT_FALSE(DB_CheckWertung(1, 5, 2, 2, 0, gross, 150, 0, 0, QString(), QString(), net, 0, key, report));
         },
         "Die Disziplin \"10 km Walking\" gehört zur Altersklasse \"Männer 30\", die Wertung aber zur Altersklasse "
         "\"Frauen 30\"!\rBitte eine Disziplin der Altersklasse \"Frauen 30\" wählen.",
         "-E- Die Disziplin \"10 km Walking\" gehört zur Altersklasse \"Männer 30\", die Wertung aber zur "
         "Altersklasse \"Frauen 30\"!"},
        {"ChipNumberOfAnother", nullptr, [](LogSink &report) { DB_SetChipnummer(2, QStringLiteral("A103"), report); },
         "Chipnummer konnte nicht geändert werden!", "-E- Chipnummer A103 konnte nicht geändert werden."},
        {"DefaultClubNotMade", "Verein",
         [](LogSink &report) {
             QString organiser = QStringLiteral("TSV Ausrichter");
             DB_CheckDefaults(organiser, report);
         },
         "Verein (TSV Ausrichter) konnte nicht angelegt werden!",
         "-E- Verein (TSV Ausrichter) konnte nicht angelegt werden!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RaceDayFixture day;
        // With the inserts ignored the routine meets no database error; it has to notice by itself
        // that its row is missing.
        if (c.ignored)
            ignoreWrites(day.db(), c.ignored, "INSERT");
        {
            // The inner scope ends this guard before the next one is made, so the second call
            // starts with no answer scripted and no dialog counted.
            ScriptedUiGuard ui;
            const QString shown = QString::fromUtf8(c.shown);
            // The prefix is six characters long, so "error:CheckVerein" leaves "CheckVerein" as
            // the procedure expected in the dialog.
            if (shown.startsWith(QLatin1String("error:")))
                ui->answerError(QStringLiteral("w"), shown.mid(6));
            else
                ui->answerMessage(ui::Ok, shown);
            c.call(userMessages());
            EXPECT_EQ(ui->shown().size(), 1u);
        }
        ScriptedUiGuard ui;
        LineLog log;
        c.call(log);
        // Comparing the whole list also catches a second line, not just a wrong one.
        EXPECT_EQ(log.lines, QStringList{QString::fromUtf8(c.line)});
        EXPECT_TRUE(ui->shown().empty());
    }
}
