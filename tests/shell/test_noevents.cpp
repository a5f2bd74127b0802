#include "core/lastuser.h"
#include "core/programfolder.h"
#include "menuwalk.h"
#include "shell/mdiMerix.h"
#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QMdiSubWindow>
#include <QTemporaryDir>

namespace {

// A fresh file, as the first start makes it: no event, and none current or
// a current one the file does not hold.
struct FileWithoutEvents {
    explicit FileWithoutEvents(const char *currentEvent)
    {
        ui->answerUnqueuedMessages = true;
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QString::fromLatin1(currentEvent));
        setUpMenuWalk(folder.path(), main);
    }
    ~FileWithoutEvents() { setProgramFolder(QString()); }

    QTemporaryDir folder;
    ScriptedUiGuard ui;
    TestDatabase file{TestDatabase::Schema::Upgraded};
    mdiMerix main;
};

} // namespace

// A newcomer's first steps open windows on a file without events: each says
// what is missing in one box at most as it opens, not in a row of boxes.
TEST(NoEventWalk, EveryWindowOfTheMenuSaysWhatIsMissingInOneBoxAtMost)
{
    for (const char *current : {"0", "7"}) {
        SCOPED_TRACE(std::string("current event ") + current);
        FileWithoutEvents empty(current);
        for (int command : menuWindowCommands()) {
            SCOPED_TRACE(command);
            const size_t before = empty.ui->messages().size();
            ASSERT_TRUE(empty.main.openWindow(command));
            QCoreApplication::processEvents();
            QWidget *window = empty.main.openedWindow(command);
            const std::vector<QString> all = empty.ui->messages();
            const QStringList said(all.begin() + qsizetype(before), all.end());
            EXPECT_LE(said.size(), 1) << said.join(QStringLiteral(" / ")).toStdString();
            if (!window)
                continue;
            if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                delete frame;
            else
                delete window;
            QCoreApplication::processEvents();
        }
    }
}

// A race or a team typed into its window on a file without events is refused
// in the window's own words, naming what is missing and where to make it, not
// by the engine's relation. The typing stays, the boxes stay open to it, and
// once an event is made and chosen in the window the row is stored under it.
TEST(NoEventWalk, ARowTypedWithoutAnEventIsRefusedInTheWindowsWordsAndKept)
{
    struct Case {
        int command;
        const char *window;
        const char *box;
        const char *typed;
        const char *eventChoice;
        const char *table;
        const char *stored;
    };
    const Case cases[] = {
        {40020, "races", "edtName", "10 km", "cboVeranstaltung", "Lauf",
         "SELECT COUNT(*) FROM Lauf WHERE LA_Name = '10 km' AND VA_REF = 1"},
        {40120, "teams", "edtDisplay_6", "Firmenteam", "cboVeranstaltung_0", "Mannschaften",
         "SELECT COUNT(*) FROM Mannschaften WHERE MA_Beschreibung = 'Firmenteam' AND VA_REF = 1"},
    };
    const QString refusal = QStringLiteral("Bitte zuerst einen Veranstaltung anlegen!\r"
                                           "Menü: Grundeinstellungen -> Veranstaltungen -> Default Veranst.");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        FileWithoutEvents empty("0");
        auto count = [&](const QString &sql) { return empty.file->openRecordset(sql).field(0).toInt(); };
        ASSERT_TRUE(empty.main.openWindow(c.command));
        QCoreApplication::processEvents();
        QWidget *window = empty.main.openedWindow(c.command);
        ASSERT_NE(window, nullptr);
        auto *box = control<QLineEdit>(window, QString::fromLatin1(c.box));
        ASSERT_TRUE(box->isEnabled());
        box->setFocus();
        QTest::keyClicks(box, QString::fromUtf8(c.typed));

        const size_t before = empty.ui->messages().size();
        press(window, QStringLiteral("SSCommand1_1"));
        std::vector<QString> all = empty.ui->messages();
        EXPECT_EQ(QStringList(all.begin() + qsizetype(before), all.end()), QStringList{refusal});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(c.table))), 0);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
        ASSERT_TRUE(box->isEnabled());

        // The event is made elsewhere; back in the window it is chosen there.
        for (const char *sql :
             {"INSERT OR IGNORE INTO Verein (VE_REF, VE_Name) VALUES (1, 'ohne Verein')",
              "INSERT OR IGNORE INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation,"
              " UK_BlockVerschiebungX, UK_BlockVerschiebungY) VALUES (1, 'Default Urkunde', ' ', 0, 0, 0)",
              "INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum)"
              " VALUES (1, 'Stadtlauf', 1, 1, '21244/Buchholz', '2024-05-12')"})
            empty.file->execute(QString::fromLatin1(sql));
        ASSERT_TRUE(empty.main.openWindow(40060));
        ASSERT_TRUE(empty.main.openWindow(c.command));
        QCoreApplication::processEvents();
        auto *events = control<widgets::DataCombo>(window, QString::fromLatin1(c.eventChoice));
        const int row = rowOfKey(events, QStringLiteral("1"));
        ASSERT_GE(row, 0);
        empty.ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
        const size_t beforeChoice = empty.ui->messages().size();
        pick(events, row);
        all = empty.ui->messages();
        EXPECT_EQ(all.size(), beforeChoice + 1) << all.back().toStdString();
        EXPECT_TRUE(empty.ui->allAnswersUsed());
        EXPECT_EQ(count(QString::fromLatin1(c.stored)), 1);
    }
}
