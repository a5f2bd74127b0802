#include "onlinetesting.h"

#include "core/lastuser.h"
#include "core/timetext.h"
#include "db/deleteall.h"
#include "db/placement.h"
#include "db/upgrade.h"
#include "db/workingdatabase.h"
#include "gui/rerankhook.h"
#include "online/livelink.h"
#include "online/livesending.h"
#include "raceday/entriesgrid.h"
#include "raceday/frmWertungErfassen.h"
#include "support/faultyfiles.h"
#include "support/tablereads.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <ostream>
#include <sqlcipher/sqlite3.h>

namespace {

// The online window with the live link set up: a stopwatch log the test
// writes, the link pointing at the fake portal, sending on, the slider at 5 s.
// Start number 57 has an entry in the current event (WT 10) and one in the
// other event (WT 11).
class LiveLinkTest : public OnlineWindowTest {
protected:
    void SetUp() override
    {
        race.addEntry({10, 1, 1, 1, 7, 57, 0, 0, 0});
        race.addEntry({11, 3, 4, 5, 2, 57, 0, 0, 0});
        settings::SaveSetting(kStopwatchTitle, kStopwatchSection, kStopwatchLogKey, logPath());
        OnlineWindowTest::SetUp();
        switchLinkOn();
    }
    void TearDown() override
    {
        // The race day's file closes with gDatenbank pointing at it.
        if (reopened)
            gDatenbank = &race.db();
    }
    void switchLinkOn(bool sending = true)
    {
        control<QLineEdit>(window, QStringLiteral("edtDirektLink"))->setText(portal.liveLink());
        control<QCheckBox>(window, QStringLiteral("chkDirektLink"))->setChecked(sending);
        control<QSlider>(window, QStringLiteral("sliDirektInterval"))->setValue(5);
    }
    void closeWindow()
    {
        press(window, QStringLiteral("cmdBeenden"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(window.isNull());
    }
    // Closed and opened again: the window opens with sending off.
    void reopenWindow(bool sending = true)
    {
        closeWindow();
        window = openWindow();
        switchLinkOn(sending);
    }
    // The program ended and started again: the file opened anew and upgraded
    // as a start does, then the online window opened.
    void restartProgram(bool sending = true)
    {
        closeWindow();
        startAgain(sending);
    }
    // The program killed: the window and its link gone without a word, the
    // program started again.
    void killProgram()
    {
        delete window->parentWidget();
        ASSERT_TRUE(window.isNull());
        startAgain(true);
    }
    void startAgain(bool sending)
    {
        gDatenbank = &race.db();
        reopened = openProgramDatabase(gDatenbankPfad, PageCheck::Whole);
        gDatenbank = reopened.get();
        DB_UpgradeSchema(*reopened);
        window = openWindow();
        switchLinkOn(sending);
    }

    QString logPath() const { return folder.filePath(QStringLiteral("stoppuhr.log")); }
    void writeLog(const QByteArray &lines) { writePlain(logPath(), lines); }
    void appendLog(const QByteArray &lines) { writePlain(logPath(), readAll(logPath()) + lines); }
    void pass() { liveTick(window); }
    void settle() { liveLinkSettled(window); }

    // The stopwatch program names the log at path: it writes its settings
    // file anew (of the same size for a name as long); at: the file's time
    // afterwards, when given.
    QString stopwatchSettings() const
    {
        return QDir(settings::storeFolder()).filePath(kStopwatchTitle + QStringLiteral(".ini"));
    }
    void nameLog(const QString &path, const QDateTime &at = QDateTime())
    {
        writePlain(stopwatchSettings(),
                   "[" + kStopwatchSection.toUtf8() + "]\n" + kStopwatchLogKey.toUtf8() + "=" + path.toUtf8() + "\n");
        if (at.isValid())
            setFileTime(stopwatchSettings(), at);
    }
    static void setFileTime(const QString &path, const QDateTime &at)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(at, QFileDevice::FileModificationTime));
    }
    static void appendTo(const QString &path, const QByteArray &lines)
    {
        writePlain(path, (QFile::exists(path) ? readAll(path) : QByteArray()) + lines);
    }

    // The file as it is now, in a folder of its own.
    QString copyOfFile(const QString &name = QStringLiteral("Kopie.mdb"))
    {
        const QString copy = copies.filePath(name);
        for (const char *side : {"", "-wal"}) {
            if (QFile::exists(gDatenbankPfad + QLatin1String(side))) {
                EXPECT_TRUE(QFile::copy(gDatenbankPfad + QLatin1String(side), copy + QLatin1String(side)));
            }
        }
        return copy;
    }

    QString entry(int wtRef)
    {
        return row(race.db(),
                   QStringLiteral("SELECT WT_MillSek, WT_MillSekNetto, WT_Zeit, WT_ZeitNetto, WT_Sekunden, "
                                  "WT_SekundenNetto FROM Wertung WHERE WT_REF = ?"),
                   {wtRef});
    }
    QStringList splits(int wtRef)
    {
        return rows(race.db(), QStringLiteral("SELECT ZZ_MillSek FROM Zwischenzeit WHERE WT_REF = ? ORDER BY ZZ_REF"),
                    {wtRef});
    }
    // The marks in the file: key, event, whether the portal still owes its confirmation.
    QStringList marks()
    {
        return rows(race.db(), QStringLiteral("SELECT DE_Kennung, VA_REF, DE_SendenOffen FROM Direkteinbuchung "
                                              "ORDER BY DE_Kennung"));
    }

    QTemporaryDir folder;
    QTemporaryDir copies;
    std::unique_ptr<dao::Database> reopened;
};

// An entry's times untouched by the link: as the fixture wrote them.
const QString kUntouched = QStringLiteral("0|0|00:00:00|00:00:00|0|0");

} // namespace

TEST_F(LiveLinkTest, ALineIsBookedLoggedSentAndMarkedOnce)
{
    writeLog("7;183500;182500;57;T1\r\n");
    pass();
    EXPECT_EQ(entry(10), QStringLiteral("183500|182500|00:03:04|00:03:02|184|182"));
    EXPECT_EQ(splits(10), QStringList{QStringLiteral("183500")});
    EXPECT_EQ(entry(11), kUntouched) << "an entry of another event keeps its times";
    EXPECT_TRUE(splits(11).isEmpty());
    EXPECT_EQ(logLines(), (QStringList{"-I- Zwischenzeit eingebucht!",
                                       "Startnummer: 57 Zeit (brutto): 00:03:04 Zeit (netto): 00:03:02", "-I- OK"}));
    EXPECT_EQ(portal.liveRequests(), QStringList{QStringLiteral("57/183500/182500/0/VDE=")});
    EXPECT_EQ(marks(), QStringList{QStringLiteral("57/T1|1|0")});

    pass();
    EXPECT_EQ(portal.liveRequests().size(), 1);
    EXPECT_EQ(logLines().size(), 3);
    EXPECT_EQ(splits(10).size(), 1);

    // The same number with another stamp is a new time: booked, with a split of its own.
    appendLog("7;190000;189000;57;T2\r\n");
    pass();
    EXPECT_EQ(entry(10), QStringLiteral("190000|189000|00:03:10|00:03:09|190|189"));
    EXPECT_EQ(splits(10), (QStringList{"183500", "190000"}));
    EXPECT_EQ(portal.liveRequests().size(), 2);
    EXPECT_EQ(marks(), (QStringList{"57/T1|1|0", "57/T2|1|0"}));

    // The results upload's marks deleted (it was told to send everything
    // again): the live link's stay, nothing is booked or sent again.
    deleteUploadMarks();
    pass();
    EXPECT_EQ(portal.liveRequests().size(), 2);
    EXPECT_EQ(splits(10).size(), 2);
    EXPECT_EQ(marks(), (QStringList{"57/T1|1|0", "57/T2|1|0"}));
}

// The stopwatch program names a new log while the window is open: it writes
// its own settings file. The box follows at the next pass, which books the
// new log's line, and so does the window opened again.
TEST_F(LiveLinkTest, ANewLogTheStopwatchNamesMeanwhileIsFollowedAtTheNextPass)
{
    auto *box = control<QLineEdit>(window, QStringLiteral("edtDirektFilename"));
    EXPECT_EQ(box->text(), logPath());
    writeLog("7;183500;182500;57;T1\r\n");
    pass();
    EXPECT_EQ(entry(10), QStringLiteral("183500|182500|00:03:04|00:03:02|184|182"));

    // A name as long as the old one: the settings file keeps its size.
    const QString newLog = folder.filePath(QStringLiteral("stoppuh2.log"));
    writePlain(newLog, "7;190000;189000;57;T2\r\n");
    nameLog(newLog);
    pass();
    EXPECT_EQ(box->text(), newLog);
    EXPECT_EQ(entry(10), QStringLiteral("190000|189000|00:03:10|00:03:09|190|189"));
    reopenWindow();
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtDirektFilename"))->text(), newLog);
}

TEST_F(LiveLinkTest, LinesWithoutANumberOrTimeArePassedOverUnmarked)
{
    const char *passedOver[] = {"no separator at all",
                                "7;183500;182500;0;A",
                                "7;183500;182500;-3;B",
                                "7;;182500;57;C",
                                "7;183500;182500;;D",
                                ";;;",
                                "7;183500"};
    QByteArray log;
    for (const char *line : passedOver)
        log += QByteArray(line) + "\r\n";
    writeLog(log);
    pass();
    pass();
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_TRUE(marks().isEmpty());
    EXPECT_TRUE(portal.liveRequests().isEmpty());
    EXPECT_EQ(entry(10), kUntouched);
}

TEST_F(LiveLinkTest, MalformedLinesAreLoggedOnceAndDoNotHoldUpTheLinesAfterThem)
{
    QByteArray garbage("\x00\xff;\x01\x02;\x03;\x04\xfe", 10);
    const QByteArray longLine = "7;" + QByteArray(9990, '1') + ";1;57;L";
    writeLog(garbage + "\r\n7;abc;1;57;T1\r\n" + longLine + "\r\n7;183500;-5;57;N\r\n7;21600001;1;57;S\r\n" +
             "7;183500;182500;57;T9\r\n");
    pass();
    pass();
    const QStringList lines = logLines();
    const QStringList errors = lines.filter(QRegularExpression(QStringLiteral("^-E-")));
    ASSERT_EQ(errors.size(), 5) << lines.join(u'\n').toStdString();
    EXPECT_EQ(errors.at(1), QStringLiteral("-E- Zeile 2: Bruttozeit 'abc' ist keine Zahl!"));
    EXPECT_TRUE(errors.at(2).startsWith(QStringLiteral("-E- Zeile 3: Bruttozeit '11111111111111111111…' ist zu groß")));
    EXPECT_EQ(errors.at(3), QStringLiteral("-E- Zeile 4: Nettozeit '-5' ist negativ!"));
    EXPECT_EQ(errors.at(4), QStringLiteral("-E- Zeile 5: Bruttozeit '21600001': ") + kEntryTimeTooLong);
    // The good line after them is booked.
    EXPECT_EQ(entry(10), QStringLiteral("183500|182500|00:03:04|00:03:02|184|182"));
    EXPECT_EQ(marks(), QStringList{QStringLiteral("57/T9|1|0")});
}

// A time booked whose sending failed stays owed in its mark: it goes again at
// a later pass with sending on (the window opens with it off: the time waits),
// also after the window or the program was started anew, and the line is not
// booked again: a correction made by hand meanwhile stays.
TEST_F(LiveLinkTest, AFailedSendIsRetriedLaterWithoutBookingAgain)
{
    enum class Then { NextPass, WindowOpenedAgain, ProgramStartedAgain };
    const struct {
        const char *name;
        Then then;
        const char *stamp;
    } cases[] = {
        {"at the next pass", Then::NextPass, "T1"},
        {"after the window was opened again", Then::WindowOpenedAgain, "T2"},
        {"after the program was started again", Then::ProgramStartedAgain, "T3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray stamp(c.stamp);
        const QString key = QStringLiteral("57/") + QString::fromLatin1(stamp);
        const QString request = QStringLiteral("57/183500/182500/0/") + QString::fromLatin1(stamp.toBase64());
        race->execute(QStringLiteral("DELETE FROM Zwischenzeit WHERE WT_REF = 10"));
        writeLog("7;183500;182500;57;" + stamp + "\r\n");
        const qsizetype sentBefore = portal.liveRequests().size();
        portal.queue({""});
        pass();
        EXPECT_EQ(splits(10).size(), 1);
        EXPECT_EQ(marks().filter(key), QStringList{key + QStringLiteral("|1|1")});
        ASSERT_FALSE(logLines().isEmpty());
        EXPECT_TRUE(logLines().last().startsWith(QStringLiteral("-E- Startnummer 57: Die Zeit ist nicht beim Portal")));

        race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 180000 WHERE WT_REF = 10"));
        if (c.then != Then::NextPass) {
            if (c.then == Then::WindowOpenedAgain)
                reopenWindow(false);
            else
                restartProgram(false);
            pass();
            EXPECT_EQ(portal.liveRequests().size(), sentBefore + 1) << "nothing goes while sending is off";
            EXPECT_EQ(marks().filter(key), QStringList{key + QStringLiteral("|1|1")});
            control<QCheckBox>(window, QStringLiteral("chkDirektLink"))->setChecked(true);
        }
        pass();
        EXPECT_EQ(portal.liveRequests().mid(sentBefore), (QStringList{request, request}));
        EXPECT_EQ(splits(10).size(), 1);
        EXPECT_EQ(value(race.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 10")).toInt(), 180000);
        EXPECT_EQ(logLines().last(), QStringLiteral("-I- OK"));
        EXPECT_EQ(marks().filter(key), QStringList{key + QStringLiteral("|1|0")});

        pass();
        EXPECT_EQ(portal.liveRequests().size(), sentBefore + 2);
    }
}

TEST_F(LiveLinkTest, SendingOffMarksWithoutSendingAndAnEmptyStampSendsTheClock)
{
    control<QCheckBox>(window, QStringLiteral("chkDirektLink"))->setChecked(false);
    writeLog("7;183500;182500;57;T1\r\n");
    pass();
    EXPECT_TRUE(portal.liveRequests().isEmpty());
    EXPECT_EQ(marks(), QStringList{QStringLiteral("57/T1|1|0")});

    // Ticked later: the line handled meanwhile stays unsent; a new one goes out.
    control<QCheckBox>(window, QStringLiteral("chkDirektLink"))->setChecked(true);
    appendLog("7;200000;199000;57;\r\n");
    pass();
    const QString clock = QString::fromLatin1(QByteArray("01.05.2026 10:00:00").toBase64());
    EXPECT_EQ(portal.liveRequests(), QStringList{QStringLiteral("57/200000/199000/0/") + clock});
    EXPECT_EQ(marks(), (QStringList{"57/|1|0", "57/T1|1|0"}));
}

// The portal gets a stamp in the code of everything else it gets: the stamps
// arrive as the results upload's fields would, "€", "Š", "Ž" and "–" as they
// are, whether the stopwatch wrote UTF-8 or Windows-1252; what that code
// lacks is "?" there too. The file keeps every stamp as written.
TEST_F(LiveLinkTest, AStampReachesThePortalAsTheUploadsSendTheirFields)
{
    const struct {
        const char *bytes; // in the log
        QString stamp;     // as read
        QString arrives;
    } cases[] = {
        {"\xE2\x82\xAC"
         "5",
         QStringLiteral("€5"), QStringLiteral("€5")},
        {"\x80"
         "7",
         QStringLiteral("€7"), QStringLiteral("€7")},
        {"\xC5\xA0", QStringLiteral("Š"), QStringLiteral("Š")},
        {"\xC5\xBD", QStringLiteral("Ž"), QStringLiteral("Ž")},
        {"\xE2\x80\x93", QStringLiteral("–"), QStringLiteral("–")},
        {"\xD7\x90", QStringLiteral("א"), QStringLiteral("?")},
    };
    QByteArray log;
    QStringList written, arriving;
    for (const auto &c : cases) {
        log += "7;183500;182500;57;" + QByteArray(c.bytes) + "\r\n";
        written << QStringLiteral("57/") + c.stamp + QStringLiteral("|1|0");
        arriving << c.arrives;
        EXPECT_EQ(FakePortal::decode(encodePortalRecord({c.stamp}).text), QStringList{c.arrives})
            << "the results upload's field";
    }
    writeLog(log);
    pass();
    QStringList arrived;
    for (const QString &request : portal.liveRequests()) {
        EXPECT_TRUE(request.startsWith(QStringLiteral("57/183500/182500/0/"))) << request.toStdString();
        arrived << FakePortal::decode(request.section(QLatin1Char('/'), 4)).join(QLatin1Char('#'));
    }
    EXPECT_EQ(arrived, arriving);
    QStringList kept = marks();
    kept.sort();
    written.sort();
    EXPECT_EQ(kept, written);
}

TEST_F(LiveLinkTest, TheSliderSwitchesTheTimerAndZeroRunsNoPass)
{
    auto *slider = control<QSlider>(window, QStringLiteral("sliDirektInterval"));
    auto *label = control<QLabel>(window, QStringLiteral("lblDirektSek"));
    auto *timer = window->findChild<QTimer *>(QStringLiteral("timDirekt"));
    EXPECT_EQ(slider->maximum(), 60);
    EXPECT_EQ(label->text(), QStringLiteral("5 Sekunden"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);

    slider->setValue(0);
    EXPECT_EQ(label->text(), QStringLiteral("aus"));
    EXPECT_FALSE(timer->isActive());
    writeLog("7;183500;182500;57;T1\r\n");
    pass();
    EXPECT_EQ(entry(10), kUntouched);
    EXPECT_TRUE(logLines().isEmpty());
}

// The results screen open with two split times counted: the lines a pass
// booked rank the event once they are in the file, and refill the screen
// without a question (the user may be typing, and a "Ja" would make every
// entry's split times its finish times), and the other entries keep their
// times. A hidden screen does nothing.
TEST_F(LiveLinkTest, AVisibleResultsScreenReRanksTheBookedLinesWithoutAQuestion)
{
    storeSetting(QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QStringLiteral("2"));
    auto *screen = new frmWertungErfassen;
    QMdiSubWindow *frame = host.area.addSubWindow(screen);
    screen->show();
    auto *grid = control<widgets::DataGrid>(screen, QStringLiteral("dbgWT"));
    const auto shownGross = [&] {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cellText(r, ColRef) == QStringLiteral("10"))
                return grid->cellText(r, ColZeit);
        return QString();
    };
    const auto place = [&] {
        return value(race.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = 10")).toInt();
    };
    const auto otherTimes = [&] {
        return rows(race.db(), QStringLiteral("SELECT WT_REF, WT_Zeit, WT_MillSek, WT_ZeitNetto, WT_MillSekNetto "
                                              "FROM Wertung WHERE WT_REF <> 10 ORDER BY WT_REF"));
    };
    const QStringList before = otherTimes();
    // A tick while a pass runs (a box of a failure lets the timer fire)
    // starts no second pass.
    QObject tick;
    int ticks = 0;
    registerReRank(&tick, [&] {
        ++ticks;
        pass();
    });

    frame->hide();
    writeLog("7;183500;182500;57;T1\r\n");
    pass();
    EXPECT_EQ(place(), 0) << "a hidden screen ranks nothing";

    frame->show();
    appendLog("7;190000;189000;57;T2\r\n7;195000;194000;57;T3\r\n");
    pass();
    EXPECT_TRUE(ui->shown().empty());
    EXPECT_EQ(ticks, 2) << "once for each pass's lines, not once a line";
    EXPECT_EQ(splits(10).size(), 3);
    EXPECT_EQ(portal.liveRequests().size(), 3);
    EXPECT_EQ(entry(10), QStringLiteral("195000|194000|00:03:15|00:03:14|195|194"));
    EXPECT_EQ(otherTimes(), before);
    EXPECT_EQ(place(), 1);
    EXPECT_EQ(shownGross(), QStringLiteral("00:03:15"));
}

// The results screen shows entry 10 (#57) with a first name typed over when
// the live link books its finish. The screen keeps the typing; "Speichern"
// then asks, names the booked time and never writes the mask's old no-time
// over it: the time, its split and its done mark agree afterwards.
TEST_F(LiveLinkTest, ATimeBookedWhileTheResultsScreenHoldsTypingSurvivesItsSave)
{
    struct Case {
        ui::Answer answer;
        const char *firstName; // TN_Zuname of participant 7 afterwards
        const char *stamp;     // a line of its own each time: a line is booked once
    };
    for (const Case &c : {Case{ui::Yes, "Paulus", "T1"}, Case{ui::No, "Paul", "T2"}}) {
        SCOPED_TRACE(c.firstName);
        race->execute(QStringLiteral("UPDATE Wertung SET WT_Zeit = '00:00:00', WT_Sekunden = 0, WT_MillSek = 0, "
                                     "WT_ZeitNetto = '00:00:00', WT_SekundenNetto = 0, WT_MillSekNetto = 0, "
                                     "WT_Platz = 0 WHERE WT_REF = 10"));
        race->execute(QStringLiteral("DELETE FROM Zwischenzeit WHERE WT_REF = 10"));
        // No start pass to ask about when the name changes.
        race->execute(
            QStringLiteral("UPDATE Teilnehmer SET TN_StartpassNr = '-', TN_Zuname = 'Paul' WHERE TN_REF = 7"));
        auto *screen = new frmWertungErfassen;
        QMdiSubWindow *frame = host.area.addSubWindow(screen);
        screen->show();
        auto *grid = control<widgets::DataGrid>(screen, QStringLiteral("dbgWT"));
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cellText(r, 0) == QStringLiteral("10"))
                clickRow(grid, r);
        auto *firstName = control<QLineEdit>(screen, QStringLiteral("edtTN_Vorname"));
        ASSERT_EQ(firstName->text(), QStringLiteral("Paul"));
        firstName->selectAll();
        QTest::keyClicks(firstName, QStringLiteral("Paulus"));

        writeLog("7;2520000;2519000;57;" + QByteArray(c.stamp) + "\r\n");
        pass();
        EXPECT_EQ(firstName->text(), QStringLiteral("Paulus"));

        ui->answerMessage(c.answer, QStringLiteral("Zeit (brutto): 00:42:00"));
        press(screen, QStringLiteral("SSCommand1_1"));
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(entry(10), QStringLiteral("2520000|2519000|00:42:00|00:41:59|2520|2519"));
        EXPECT_EQ(splits(10), QStringList{QStringLiteral("2520000")});
        EXPECT_EQ(value(race.db(), QStringLiteral("SELECT TN_Zuname FROM Teilnehmer WHERE TN_REF = 7")).toString(),
                  QString::fromLatin1(c.firstName));
        EXPECT_GT(value(race.db(), QStringLiteral("SELECT WT_Platz FROM Wertung WHERE WT_REF = 10")).toInt(), 0);
        EXPECT_EQ(control<QLineEdit>(screen, QStringLiteral("mskWT_Zeit_0"))->text(), QStringLiteral("00:42:00"));
        delete frame;
    }
}

// With no results screen open nothing ranks the booked time: its class stays
// owed, and the results upload ranks it before it reads the places it sends.
TEST_F(LiveLinkTest, WithoutAResultsScreenTheBookedClassStaysOwedAndTheUploadRanksItFirst)
{
    const auto placesOfClass1 = [&] {
        return rows(race.db(), QStringLiteral("SELECT WT_REF, WT_Platz FROM Wertung WHERE KL_REF = 1 ORDER BY WT_REF"));
    };
    const QStringList before = placesOfClass1();
    writeLog("7;183500;182500;57;T1\r\n");
    pass();
    EXPECT_EQ(placesOfClass1(), before);
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT VA_REF || ':' || KL_REF FROM PlatzierungOffen")),
              QStringList{QStringLiteral("1:1")});

    upload();
    QString sentPlace;
    for (const QStringList &fields : portal.records(kResultsEndpoint))
        if (fields.value(22) == QLatin1String("57"))
            sentPlace = fields.value(25);
    EXPECT_EQ(sentPlace, QStringLiteral("1"));
    EXPECT_EQ(placesOfClass1(), (QStringList{"1|2", "2|3", "3|0", "10|1"}));
    EXPECT_EQ(count(race.db(), "PlatzierungOffen"), 0);
}

// Another run holds the file, and its box or progress window lets the timer
// fire: the pass books nothing inside that run's transaction, whether the run
// is taken back or committed, and books the line at the first tick after it.
TEST_F(LiveLinkTest, APassWaitsWhileAnotherRunHoldsTheFile)
{
    const struct {
        const char *name;
        QByteArray line;
        bool committed;
        QString booked;
    } runs[] = {
        {"taken back", "7;183500;182500;57;T1\r\n", false, QStringLiteral("183500|182500|00:03:04|00:03:02|184|182")},
        {"committed", "7;190000;189000;57;T2\r\n", true, QStringLiteral("190000|189000|00:03:10|00:03:09|190|189")},
    };
    writeLog("");
    for (const auto &run : runs) {
        SCOPED_TRACE(run.name);
        const QString before = entry(10);
        const QStringList marksBefore = marks();
        const qsizetype sentBefore = portal.liveRequests().size();
        appendLog(run.line);
        {
            dao::Transaction other(race.db());
            pass();
            EXPECT_EQ(entry(10), before);
            EXPECT_EQ(marks(), marksBefore);
            EXPECT_EQ(portal.liveRequests().size(), sentBefore);
            if (run.committed)
                other.commit();
        }
        pass();
        EXPECT_EQ(entry(10), run.booked);
        EXPECT_EQ(marks().size(), marksBefore.size() + 1);
        EXPECT_EQ(portal.liveRequests().size(), sentBefore + 1);
    }
}

// The portal hangs: it takes each request and never answers. A pass books
// its lines and returns while the first of their times waits for an answer;
// the next line is booked at its own pass. When the portal gives up on the
// request, the round ends there: the times after it were not sent and stay
// owed, said once; with the portal answering again, the next pass sends each
// once. A click on "ein/aus" while a request hangs takes effect at once: the
// line booked after it is never sent.
TEST_F(LiveLinkTest, AHangingPortalHoldsUpNeitherABookingNorAClick)
{
    const LoopbackHttpServer::Reply hangs{"", 200, LoopbackHttpServer::Delivery::Silent};
    const auto requestsArrived = [&](qsizetype n) {
        return QTest::qWaitFor([&] { return portal.liveRequests().size() == n; }, 20000);
    };
    portal.answerAll(hangs);
    writeLog("7;183500;182500;57;H1\r\n7;184500;183500;57;H2\r\n7;185500;184500;57;H3\r\n");
    window->timDirekt_Timer();
    EXPECT_EQ(splits(10), (QStringList{"183500", "184500", "185500"}));
    EXPECT_EQ(marks(), (QStringList{"57/H1|1|1", "57/H2|1|1", "57/H3|1|1"}));
    ASSERT_TRUE(requestsArrived(1));
    EXPECT_TRUE(window->liveLinkBusy());

    appendLog("7;186500;185500;57;H4\r\n");
    window->timDirekt_Timer();
    EXPECT_EQ(splits(10).size(), 4) << "booked at its pass while the request hangs";
    EXPECT_TRUE(marks().contains(QStringLiteral("57/H4|1|1")));
    EXPECT_EQ(portal.liveRequests().size(), 1);

    const qsizetype logged = logLines().size();
    portal.answerAll({"-I- OK-II-"});
    portal.server().breakOff();
    settle();
    EXPECT_EQ(portal.liveRequests().size(), 1) << "the round ends at the request without an answer";
    EXPECT_EQ(marks(), (QStringList{"57/H1|1|1", "57/H2|1|1", "57/H3|1|1", "57/H4|1|1"}));
    EXPECT_EQ(logLines().mid(logged),
              (QStringList{QStringLiteral("-E- Startnummer 57: Die Zeit ist nicht beim Portal angekommen, sie wird "
                                          "beim nächsten Durchlauf erneut gesendet!"),
                           QStringLiteral("-E- Das Portal antwortet nicht, 3 weitere Zeiten werden beim nächsten "
                                          "Durchlauf gesendet!")}));
    pass();
    EXPECT_EQ(portal.liveRequests().mid(1), (QStringList{"57/183500/182500/0/SDE=", "57/184500/183500/0/SDI=",
                                                         "57/185500/184500/0/SDM=", "57/186500/185500/0/SDQ="}));
    EXPECT_EQ(marks(), (QStringList{"57/H1|1|0", "57/H2|1|0", "57/H3|1|0", "57/H4|1|0"}));
    EXPECT_EQ(splits(10).size(), 4);

    portal.answerAll(hangs);
    appendLog("7;187500;186500;57;H5\r\n");
    window->timDirekt_Timer();
    ASSERT_TRUE(requestsArrived(6));
    auto *sending = control<QCheckBox>(window, QStringLiteral("chkDirektLink"));
    QTest::mouseClick(sending, Qt::LeftButton);
    EXPECT_FALSE(sending->isChecked());
    appendLog("7;188500;187500;57;H6\r\n");
    window->timDirekt_Timer();
    EXPECT_TRUE(marks().contains(QStringLiteral("57/H6|1|0"))) << "booked with sending off";
    portal.server().breakOff();
    pass();
    EXPECT_EQ(portal.liveRequests().size(), 6);
    EXPECT_TRUE(marks().contains(QStringLiteral("57/H5|1|1")));
    EXPECT_EQ(splits(10).size(), 6);
}

// The portal's confirmation comes while another run holds the file (its box
// lets the answer in): it is not written into that run's transaction, which
// is taken back, nor said. The next pass writes and says it, and the time is
// not sent again; a confirmation for a file opened since is dropped, the
// time owed in the file that booked it.
TEST_F(LiveLinkTest, AConfirmationWaitsUntilTheFileIsFree)
{
    const LiveSending sending{true, portal.liveLink(), 0};
    for (const bool otherFile : {false, true}) {
        SCOPED_TRACE(otherFile ? "another file opened meanwhile" : "the same file");
        race->execute(QStringLiteral("DELETE FROM Direkteinbuchung"));
        LiveLink link;
        LineLog log;
        std::vector<PortalAnswer> answers;
        LiveSender sender(link, log, [&](const QString &, PortalAnswer answer) {
            answers.push_back(std::move(answer));
            return std::unique_ptr<QObject>();
        });
        writeLog("7;183500;182500;57;T1\r\n");
        sender.send(link.pass(logPath(), sending, log, {}).owed, sending);
        ASSERT_EQ(answers.size(), 1u);
        {
            dao::Transaction other(race.db());
            answers.front()(QStringLiteral("-I- OK-II-"));
            EXPECT_EQ(marks(), QStringList{QStringLiteral("57/T1|1|1")});
        }
        EXPECT_EQ(marks(), QStringList{QStringLiteral("57/T1|1|1")});
        EXPECT_FALSE(log.lines.contains(QStringLiteral("-I- OK")));
        EXPECT_FALSE(sender.idle());

        std::unique_ptr<dao::Database> another;
        if (otherFile) {
            another = openProgramDatabase(copyOfFile(), PageCheck::Skipped);
            gDatenbank = another.get();
        }
        sender.send(link.pass(logPath(), sending, log, {}).owed, sending);
        gDatenbank = &race.db();
        EXPECT_EQ(marks(), QStringList{otherFile ? QStringLiteral("57/T1|1|1") : QStringLiteral("57/T1|1|0")});
        EXPECT_EQ(log.lines.count(QStringLiteral("-I- OK")), otherFile ? 0 : 1);
        // The file opened since owes the time itself: it goes for that file.
        EXPECT_EQ(answers.size(), otherFile ? 2u : 1u) << "a confirmed time is not sent again";
        EXPECT_EQ(sender.idle(), !otherFile);
    }
}

// A long log read at once: its lines go into the file in a few transactions,
// each with its lines' marks, and a pass may stop between two of them, saying
// how far it is. Stopped there, or killed there, a link started anew on the
// file books the rest, every line once.
TEST_F(LiveLinkTest, ALongLogIsBookedInChunksEachLineOnceWhereverThePassStops)
{
    constexpr int kLines = 2500;
    QByteArray lines;
    for (int i = 0; i < kLines; ++i)
        lines += "7;" + QByteArray::number(1800000 + i) + ";1790000;" +
                 (i % 500 == 0 ? QByteArray("57") : QByteArray::number(1000 + i)) + ";L" + QByteArray::number(i) +
                 "\r\n";
    writeLog(lines);
    const QString original = copyOfFile(QStringLiteral("Vorher.mdb"));
    const QStringList everySplit{"1800000", "1800500", "1801000", "1801500", "1802000"};
    const auto passOn = [&](const QString &file, const LiveLink::Hooks &hooks) {
        auto db = openProgramDatabase(file, PageCheck::Skipped);
        gDatenbank = db.get();
        LiveLink link;
        LineLog log;
        const LivePassOutcome outcome = link.pass(logPath(), LiveSending{}, log, hooks);
        gDatenbank = &race.db();
        return outcome;
    };
    const auto count = [](const QString &file, const char *sql) {
        auto db = openProgramDatabase(file, PageCheck::Skipped);
        return rows(*db, QString::fromLatin1(sql));
    };

    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed between two chunks" : "stopped between two chunks");
        const QString file = copies.filePath(killed ? QStringLiteral("Getötet.mdb") : QStringLiteral("Gestoppt.mdb"));
        ASSERT_TRUE(QFile::copy(original, file));
        std::vector<LiveProgress> said;
        const LiveLink::Hooks stopAtFirst{nullptr, [&](const LiveProgress &at) {
                                              said.push_back(at);
                                              if (killed)
                                                  ::raise(SIGKILL);
                                              return false;
                                          }};
        if (killed) {
            EXPECT_EQ(inChildProcess([&] {
                          passOn(file, stopAtFirst);
                          return 0;
                      }),
                      -1);
        } else {
            EXPECT_TRUE(passOn(file, stopAtFirst).more);
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said.front().path, logPath());
            EXPECT_EQ(said.front().line, 1000);
            EXPECT_EQ(said.front().lines, kLines);
        }
        EXPECT_EQ(count(file, "SELECT COUNT(*) FROM Direkteinbuchung"), QStringList{"1000"});
        EXPECT_EQ(count(file, "SELECT ZZ_MillSek FROM Zwischenzeit WHERE WT_REF = 10 ORDER BY ZZ_REF"),
                  (QStringList{"1800000", "1800500"}));

        const LivePassOutcome rest = passOn(file, {});
        EXPECT_FALSE(rest.more);
        EXPECT_EQ(rest.handled, kLines - 1000);
        EXPECT_EQ(count(file, "SELECT COUNT(*), COUNT(DISTINCT DE_Kennung) FROM Direkteinbuchung"),
                  QStringList{"2500|2500"});
        EXPECT_EQ(count(file, "SELECT ZZ_MillSek FROM Zwischenzeit WHERE WT_REF = 10 ORDER BY ZZ_REF"), everySplit);
    }

    // The whole log at one pass: a commit for each chunk of lines, not one a line.
    int commits = 0;
    sqlite3_commit_hook(
        race.db().handle(),
        [](void *n) {
            ++*static_cast<int *>(n);
            return 0;
        },
        &commits);
    LiveLink link;
    LineLog log;
    const LivePassOutcome outcome = link.pass(logPath(), LiveSending{}, log, {});
    sqlite3_commit_hook(race.db().handle(), nullptr, nullptr);
    EXPECT_EQ(outcome.handled, kLines);
    EXPECT_LE(commits, 5);
    EXPECT_EQ(splits(10), everySplit);
}

// A long log in the window: a pass books a chunk of lines, says how far it
// is and lets the window paint and take input before the next; the slider
// set to 0 between two stops it there, and the link switched on again books
// the rest, each line once.
TEST_F(LiveLinkTest, TheWindowReadsALongLogInSlicesSayingHowFarItIs)
{
    QByteArray lines;
    for (int i = 0; i < 2500; ++i)
        lines += "7;" + QByteArray::number(1800000 + i) + ";1790000;" + QByteArray::number(1000 + i) + ";L" +
                 QByteArray::number(i) + "\r\n";
    writeLog(lines);
    const auto markCount = [&] { return rows(race.db(), QStringLiteral("SELECT COUNT(*) FROM Direkteinbuchung")); };
    auto *stand = control<QLabel>(window, QStringLiteral("lblDirektStand"));
    auto *slider = control<QSlider>(window, QStringLiteral("sliDirektInterval"));
    control<QCheckBox>(window, QStringLiteral("chkDirektLink"))->setChecked(false);
    window->setLiveSliceMs(0);

    window->timDirekt_Timer();
    EXPECT_EQ(stand->text(), QStringLiteral("Stoppuhr Datei: Zeile 1000 von 2500 eingelesen"));
    EXPECT_EQ(markCount(), QStringList{"1000"}) << "each chunk in the file before the window goes on";
    EXPECT_TRUE(window->liveLinkBusy());
    slider->setValue(0);
    settle();
    EXPECT_EQ(markCount(), QStringList{"1000"});
    EXPECT_TRUE(stand->text().isEmpty());

    slider->setValue(5);
    window->setLiveSliceMs(10000);
    pass();
    EXPECT_EQ(markCount(), QStringList{"2500"});
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT COUNT(DISTINCT DE_Kennung) FROM Direkteinbuchung")),
              QStringList{"2500"});
    EXPECT_TRUE(stand->text().isEmpty());
}

namespace {

// What can follow the booking of the log's lines; the event of the entries
// afterwards is Stadtlauf's or, made current first, Herbstlauf's.
struct AfterBooking {
    const char *name;
    bool otherEventCurrent; // Herbstlauf made current before
    enum class Then { WindowOpenedAgain, ProgramStartedAgain, EverythingSentAgain } then;
};
void PrintTo(const AfterBooking &c, std::ostream *os)
{
    *os << c.name;
}

class LiveLinkAfterBooking : public LiveLinkTest, public ::testing::WithParamInterface<AfterBooking> {};

} // namespace

// Stadtlauf's lines booked, a time then corrected by hand and the event
// ranked: whatever follows, the lines are not booked again (not into
// Herbstlauf either), nothing in the file changes and nothing is sent again;
// a new line of the log goes into the event current now.
TEST_P(LiveLinkAfterBooking, ALineChangesTheFileOnce)
{
    const AfterBooking &c = GetParam();
    // Start number 101 is entry 1 of Stadtlauf and entry 9 of Herbstlauf, 57 entries 10 and 11.
    writeLog("7;183500;182500;57;S1\r\n7;2300000;2290000;101;S2\r\n");
    pass();
    ASSERT_EQ(entry(10), QStringLiteral("183500|182500|00:03:04|00:03:02|184|182"));
    race->execute(QStringLiteral("UPDATE Wertung SET WT_Zeit = '00:45:00', WT_Sekunden = 2700, WT_MillSek = 2700000 "
                                 "WHERE WT_REF = 10"));
    PRJ_SetPlatzierung(nullptr, false, 1);
    const auto fileState = [&] {
        return rows(race.db(), QStringLiteral("SELECT WT_REF, WT_Zeit, WT_Sekunden, WT_MillSek, WT_ZeitNetto, "
                                              "WT_SekundenNetto, WT_MillSekNetto, WT_Platz FROM Wertung ORDER BY "
                                              "WT_REF")) +
               rows(race.db(), QStringLiteral("SELECT ZZ_REF, WT_REF, ZZ_MillSek FROM Zwischenzeit ORDER BY ZZ_REF")) +
               marks();
    };
    const QStringList before = fileState();
    const qsizetype sent = portal.liveRequests().size();
    ASSERT_EQ(sent, 2);

    if (c.otherEventCurrent)
        saveCurrentEvent(2);
    switch (c.then) {
    case AfterBooking::Then::WindowOpenedAgain:
        reopenWindow();
        break;
    case AfterBooking::Then::ProgramStartedAgain:
        restartProgram();
        break;
    case AfterBooking::Then::EverythingSentAgain:
        upload(ui::Yes);
        break;
    }
    pass();
    pass();
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(portal.liveRequests().size(), sent);
    EXPECT_TRUE(logLines().filter(QStringLiteral("Startnummer: ")).isEmpty()) << logLines().join(u'\n').toStdString();

    appendLog("7;190000;189000;57;S3\r\n");
    pass();
    const int current = c.otherEventCurrent ? 11 : 10;
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = ?"), {current}).toInt(),
              190000);
    EXPECT_TRUE(marks().contains(QStringLiteral("57/S3|%1|0").arg(c.otherEventCurrent ? 2 : 1)));
    EXPECT_EQ(portal.liveRequests().size(), sent + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LiveLinkAfterBooking,
    ::testing::Values(
        AfterBooking{"the window opened again", false, AfterBooking::Then::WindowOpenedAgain},
        AfterBooking{"the program started again", false, AfterBooking::Then::ProgramStartedAgain},
        AfterBooking{"another event current, the window opened again", true, AfterBooking::Then::WindowOpenedAgain},
        AfterBooking{"another event current, the program started again", true, AfterBooking::Then::ProgramStartedAgain},
        AfterBooking{"the results upload told to send everything again", false,
                     AfterBooking::Then::EverythingSentAgain}),
    [](const ::testing::TestParamInfo<AfterBooking> &info) { return std::to_string(info.index); });

// A new event's log may repeat the numbers and stamps of an old one (an empty
// stamp, the same stopwatch): its lines are other lines and are booked into
// it. Within an event a number and stamp count once, and the repeat passed
// over there is not booked later into another event.
TEST_F(LiveLinkTest, ANewLogWithTheNumbersAndStampsOfAnOldOneIsBookedIntoItsEvent)
{
    writeLog("7;183500;182500;57;\r\n7;185000;184000;57;\r\n");
    pass();
    const QString first = QStringLiteral("183500|182500|00:03:04|00:03:02|184|182");
    EXPECT_EQ(entry(10), first);
    EXPECT_EQ(splits(10), QStringList{QStringLiteral("183500")});

    saveCurrentEvent(2);
    pass();
    EXPECT_EQ(entry(11), kUntouched) << "no line of the old log goes into the event current now";
    restartProgram();
    pass();
    EXPECT_EQ(entry(11), kUntouched);

    writeLog("1;201500;200500;57;\r\n");
    pass();
    EXPECT_EQ(entry(11), QStringLiteral("201500|200500|00:03:22|00:03:20|202|200"));
    EXPECT_EQ(splits(11), QStringList{QStringLiteral("201500")});
    EXPECT_EQ(entry(10), first);
    EXPECT_EQ(splits(10), QStringList{QStringLiteral("183500")});
    EXPECT_EQ(marks(), (QStringList{"57/|1|0", "57/|1|0", "57/|2|0"}));
    EXPECT_EQ(portal.liveRequests().size(), 2);
}

namespace {

// What happens to the file between two passes of the open link.
struct FileChange {
    const char *name;
    enum class Kind {
        DeletedAllThenNewLog,   // "Alle Tabellen löschen", a new event 1, a new log
        DeletedAllThenLogGrows, // the same, the old log grown by a line
        AnotherFile,            // the program works on another file
        AnotherFileAsManyMarks, // the same, that file holding as many marks as the first
    } kind;
    QStringList entries; // WT_REF|gross|net of the start numbers 57 and 58 afterwards
    QStringList splits;  // WT_REF|ms of their split times
    QStringList marks;
    int sent;         // requests after the first line's
    int passesBefore; // over the first line; from the second on, the link has read its mark
};
void PrintTo(const FileChange &c, std::ostream *os)
{
    *os << c.name;
}

class LiveLinkFileChange : public LiveLinkTest, public ::testing::WithParamInterface<FileChange> {
protected:
    // After "Alle Tabellen löschen", as the user makes it: event 1 with start
    // numbers 57 (entry 1) and 58 (entry 2), current.
    void newEventAfterDeletingAll()
    {
        LineLog report;
        ASSERT_TRUE(deleteAllData(report)) << report.lines.join(u'\n').toStdString();
        for (const char *sql : {
                 "INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF) VALUES (1, 'Neujahrslauf', 1, 1)",
                 "INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                 "VALUES (1, '10 km', 1, 0, 1, 999)",
                 "INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, "
                 "KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (1, 1, 1, 'M', 'Männer', 'm', 1900, 2020, 0)",
                 "INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (1, '10', 1, '10 km Lauf')",
                 "INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Geschlecht) "
                 "VALUES (1, 'Albers', 1, 'Jan', 1990, 'm'), (2, 'Carstens', 1, 'Ole', 1992, 'm')",
             })
            race->execute(QString::fromUtf8(sql));
        race.addEntry({1, 1, 1, 1, 1, 57, 0, 0, 0});
        race.addEntry({2, 1, 1, 1, 2, 58, 0, 0, 0});
        saveCurrentEvent(1);
    }
};

} // namespace

// The open link knows what the file's marks say, and nothing else: once "Alle
// Tabellen löschen" has emptied them, or it books into another file, it books
// what a window opened anew books there, each line once; a line it passes
// over as booked is one it booked in that file.
TEST_P(LiveLinkFileChange, TheOpenLinkFollowsTheFilesMarks)
{
    const FileChange &c = GetParam();
    const QString before = copyOfFile();
    writeLog("7;183500;182500;57;S1\r\n");
    // Booked; its mark read back at a second pass.
    for (int i = 0; i < c.passesBefore; ++i)
        pass();
    ASSERT_EQ(entry(10), QStringLiteral("183500|182500|00:03:04|00:03:02|184|182"));
    const qsizetype sent = portal.liveRequests().size();

    switch (c.kind) {
    case FileChange::Kind::DeletedAllThenNewLog:
        newEventAfterDeletingAll();
        writeLog("1;201500;200500;57;S1\r\n");
        break;
    case FileChange::Kind::DeletedAllThenLogGrows:
        newEventAfterDeletingAll();
        appendLog("7;205000;204000;58;H1\r\n");
        break;
    case FileChange::Kind::AnotherFile:
    case FileChange::Kind::AnotherFileAsManyMarks:
        reopened = openProgramDatabase(before, PageCheck::Skipped);
        gDatenbank = reopened.get();
        // A mark of another line, under the number of the first file's mark.
        if (c.kind == FileChange::Kind::AnotherFileAsManyMarks)
            reopened->execute(QStringLiteral("INSERT INTO Direkteinbuchung (DE_REF, DE_Kennung, DE_Brutto, DE_Netto, "
                                             "VA_REF) VALUES (1, '58/X1', 100000, 99000, 1)"));
        break;
    }
    pass();
    pass();
    dao::Database &db = workingDatabase();
    EXPECT_EQ(rows(db, QStringLiteral("SELECT WT_REF, WT_MillSek, WT_MillSekNetto FROM Wertung "
                                      "WHERE WT_StartNr IN (57, 58) ORDER BY WT_REF")),
              c.entries);
    EXPECT_EQ(rows(db, QStringLiteral("SELECT WT_REF, ZZ_MillSek FROM Zwischenzeit WHERE WT_REF IN "
                                      "(SELECT WT_REF FROM Wertung WHERE WT_StartNr IN (57, 58)) ORDER BY ZZ_REF")),
              c.splits);
    EXPECT_EQ(rows(db, QStringLiteral("SELECT DE_Kennung, VA_REF, DE_SendenOffen FROM Direkteinbuchung "
                                      "ORDER BY DE_Kennung")),
              c.marks);
    EXPECT_EQ(portal.liveRequests().size(), sent + c.sent);

    if (c.kind == FileChange::Kind::AnotherFile || c.kind == FileChange::Kind::AnotherFileAsManyMarks) {
        // Back on the first file: its line is booked there already.
        gDatenbank = &race.db();
        pass();
        EXPECT_EQ(entry(10), QStringLiteral("183500|182500|00:03:04|00:03:02|184|182"));
        EXPECT_EQ(splits(10), QStringList{QStringLiteral("183500")});
        EXPECT_EQ(portal.liveRequests().size(), sent + c.sent);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LiveLinkFileChange,
    ::testing::Values(FileChange{"all tables deleted, then a new log with the old number and stamp",
                                 FileChange::Kind::DeletedAllThenNewLog,
                                 {"1|201500|200500", "2|0|0"},
                                 {"1|201500"},
                                 {"57/S1|1|0"},
                                 1,
                                 2},
                      FileChange{"all tables deleted before the link read its mark back, then a new log",
                                 FileChange::Kind::DeletedAllThenNewLog,
                                 {"1|201500|200500", "2|0|0"},
                                 {"1|201500"},
                                 {"57/S1|1|0"},
                                 1,
                                 1},
                      // The old log's line goes into the new entries, as README says.
                      FileChange{"all tables deleted, then the old log grown by a line",
                                 FileChange::Kind::DeletedAllThenLogGrows,
                                 {"1|183500|182500", "2|205000|204000"},
                                 {"1|183500", "2|205000"},
                                 {"57/S1|1|0", "58/H1|1|0"},
                                 2,
                                 2},
                      FileChange{"all tables deleted before the link read its mark back, then the old log grown",
                                 FileChange::Kind::DeletedAllThenLogGrows,
                                 {"1|183500|182500", "2|205000|204000"},
                                 {"1|183500", "2|205000"},
                                 {"57/S1|1|0", "58/H1|1|0"},
                                 2,
                                 1},
                      FileChange{"another file",
                                 FileChange::Kind::AnotherFile,
                                 {"10|183500|182500", "11|0|0"},
                                 {"10|183500"},
                                 {"57/S1|1|0"},
                                 1,
                                 2},
                      // Told apart by more than the count of its marks.
                      FileChange{"another file with as many marks",
                                 FileChange::Kind::AnotherFileAsManyMarks,
                                 {"10|183500|182500", "11|0|0"},
                                 {"10|183500"},
                                 {"57/S1|1|0", "58/X1|1|0"},
                                 1,
                                 2}),
    [](const ::testing::TestParamInfo<FileChange> &info) { return std::to_string(info.index); });

namespace {

// Bytes added to the log, then a pass; event: made current first (0: as it is).
struct LogGrowth {
    QByteArray bytes;
    int event = 0;
};
struct LineNaming {
    const char *name;
    std::vector<LogGrowth> growths;
    QStringList entries; // WT_REF|gross|net of entries 1 and 9 (#101), 2 (#102), 3 (#103), 10 and 11 (#57)
    QStringList splits;  // WT_REF|ms of the split times added
    int sent;
};
void PrintTo(const LineNaming &c, std::ostream *os)
{
    *os << c.name;
}

class LiveLinkLineNames : public LiveLinkTest, public ::testing::WithParamInterface<LineNaming> {};

const QByteArray kBrueckeUtf8 = "7;2410000;2400000;101;Br\xC3\xBC"
                                "cke\r\n";
// Entries 2 and 3 as the race day has them.
const QString k102 = QStringLiteral("2|2500000|2380000");
const QString k103 = QStringLiteral("3|1000|1001");

} // namespace

// A line is named by its own bytes, whatever else the log holds at a pass: a
// line in another code appended, a pass that reads up to the middle of a
// letter or of a number, stamps the settings store would make one. The log is
// cut into lines first and each reads from its own bytes alone: a mark
// between a line's CR and its LF moves no line onto another, and a line of
// Latin letters that would read as a Windows-1252 pair reads as itself beside
// a Windows-1252 line. Each line is booked once, into the event current when
// it came; no time of one event goes into another.
TEST_P(LiveLinkLineNames, EachLineIsBookedOnceWhateverTheRestOfTheLogIs)
{
    const LineNaming &c = GetParam();
    writeLog("");
    for (const LogGrowth &growth : c.growths) {
        if (growth.event != 0)
            saveCurrentEvent(growth.event);
        appendLog(growth.bytes);
        pass();
        pass();
    }
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT WT_REF, WT_MillSek, WT_MillSekNetto FROM Wertung "
                                             "WHERE WT_REF IN (1, 2, 3, 9, 10, 11) ORDER BY WT_REF")),
              c.entries);
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT WT_REF, ZZ_MillSek FROM Zwischenzeit WHERE ZZ_REF > 5 "
                                             "ORDER BY ZZ_REF")),
              c.splits);
    EXPECT_EQ(portal.liveRequests().size(), c.sent);
    EXPECT_EQ(logLines().filter(QStringLiteral("Startnummer: ")).size(), c.sent)
        << logLines().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Logs, LiveLinkLineNames,
    ::testing::Values(
        LineNaming{"a UTF-8 log grown by a Windows-1252 line, Herbstlauf current",
                   {{kBrueckeUtf8, 0}, {"7;190000;189000;57;Z\xFCrich\r\n", 2}},
                   {"1|2410000|2400000", k102, k103, "9|2450000|2440000", "10|0|0", "11|190000|189000"},
                   {"1|2410000", "11|190000"},
                   2},
        LineNaming{"a pass that reads up to the middle of a letter",
                   {{kBrueckeUtf8, 0},
                    {"7;190000;189000;57;Br\xC3", 0},
                    {"\xBC"
                     "cke\r\n",
                     0}},
                   {"1|2410000|2400000", k102, k103, "9|2450000|2440000", "10|190000|189000", "11|0|0"},
                   {"1|2410000", "10|190000"},
                   2},
        // Start number 1012 has no entry: logged, sent and marked, nothing booked.
        LineNaming{"a last line written in two halves",
                   {{"7;2412000;2402000;101", 0}, {"2;S4\r\n", 0}},
                   {"1|2400000|2395000", k102, k103, "9|2450000|2440000", "10|0|0", "11|0|0"},
                   {},
                   1},
        LineNaming{"the stamps A/B, A_B and A\\B",
                   {{"7;183500;182500;57;A/B\r\n7;190000;189000;57;A_B\r\n7;195000;194000;57;A\\B\r\n", 0}},
                   {"1|2400000|2395000", k102, k103, "9|2450000|2440000", "10|195000|194000", "11|0|0"},
                   {"10|183500", "10|190000", "10|195000"},
                   3},
        LineNaming{
            "a byte-order mark between a line's CR and its LF",
            {{"7;2410000;2400000;101;A\r\xEF\xBB\xBF\n7;2420000;2410000;102;B\r\n"
              "7;2430000;2420000;103;C\r\n",
              0}},
            {"1|2410000|2400000", "2|2420000|2410000", "3|2430000|2420000", "9|2450000|2440000", "10|0|0", "11|0|0"},
            {"1|2410000", "2|2420000", "3|2430000"},
            3},
        LineNaming{"a line of U+0100-U+013F letters after a Windows-1252 line",
                   {{"7;190000;189000;57;Z\xFCrich\r\n7;2410000;2400000;101;\xC4\x90"
                     "akovo\r\n",
                     0}},
                   {"1|2410000|2400000", k102, k103, "9|2450000|2440000", "10|190000|189000", "11|0|0"},
                   {"10|190000", "1|2410000"},
                   2},
        // A line that waits for its LF reads the same once it came.
        LineNaming{"lines ended by a CR alone",
                   {{"7;2410000;2400000;101;S1\r7;190000;189000;57;S2\r", 0}, {"\n7;195000;194000;57;S3\r", 0}},
                   {"1|2410000|2400000", k102, k103, "9|2450000|2440000", "10|195000|194000", "11|0|0"},
                   {"1|2410000", "10|190000", "10|195000"},
                   3},
        // Its key reads UTF-8 though the line, with a Windows-1252 first field, does not.
        LineNaming{"a line again whose first field alone is Windows-1252",
                   {{"7;183500;182500;57;Br\xC3\xBC"
                     "cke\r\nZ\xFC;183500;182500;57;Br\xC3\xBC"
                     "cke\r\n",
                     0}},
                   {"1|2400000|2395000", k102, k103, "9|2450000|2440000", "10|183500|182500", "11|0|0"},
                   {"10|183500"},
                   1}),
    [](const ::testing::TestParamInfo<LineNaming> &info) { return std::to_string(info.index); });

// The marks a program wrote before lines were named by their own bytes name
// them by the settings store's form of the key (lower case, "/" as "_"), read
// as the whole log was then, and keep them booked once: a line marked is not
// booked again, a time owed goes once more, a repeat of a marked key in its
// event is passed over.
TEST_F(LiveLinkTest, AnOlderProgramsMarksKeepTheirLinesBookedOnce)
{
    const struct {
        const char *line;
        const char *key; // the older mark's, in event 1
        qint64 gross, net;
        bool sendOwed;
    } older[] = {
        {"7;183500;182500;57;T1", "57_t1", 183500, 182500, false},
        {"7;190000;189000;57;T2", "57_t2", 190000, 189000, true},
        // A UTF-8 stamp, marked when a Windows-1252 line made the whole log read so.
        {"7;195000;194000;57;Br\xC3\xBC"
         "cke",
         "57_br\xC3\xA3\xC2\xBC"
         "cke",
         195000, 194000, false},
    };
    QByteArray log;
    for (const auto &o : older) {
        race->execute(QStringLiteral("INSERT INTO Direkteinbuchung (DE_Kennung, DE_Brutto, DE_Netto, VA_REF, "
                                     "DE_SendenOffen) VALUES (?1, ?2, ?3, 1, ?4)"),
                      {QString::fromUtf8(o.key), o.gross, o.net, o.sendOwed ? 1 : 0});
        log += QByteArray(o.line) + "\r\n";
    }
    // Number and stamp of a marked line with other times: a repeat in its event.
    writeLog(log + "7;200000;199000;57;T1\r\n");
    pass();
    pass();
    EXPECT_EQ(entry(10), kUntouched);
    EXPECT_TRUE(splits(10).isEmpty());
    EXPECT_EQ(portal.liveRequests(), QStringList{QStringLiteral("57/190000/189000/0/VDI=")});
    EXPECT_EQ(logLines().filter(QStringLiteral("Startnummer: ")), QStringList());
    EXPECT_EQ(marks(), (QStringList{"57/T1|1|0", QStringLiteral("57_br\u00E3\u00BC") + QStringLiteral("cke|1|0"),
                                    "57_t1|1|0", "57_t2|1|0"}));
}

// The marks of an older table, which kept no times, still keep their lines
// out of every event once the start has made the table anew.
TEST_F(LiveLinkTest, AnOlderTablesMarksKeepTheirLinesOutOfEveryEvent)
{
    race->execute(QStringLiteral("DROP TABLE Direkteinbuchung"));
    race->execute(QStringLiteral("CREATE TABLE Direkteinbuchung (DE_REF INTEGER PRIMARY KEY, DE_Kennung TEXT NOT NULL "
                                 "UNIQUE, VA_REF INTEGER NOT NULL, DE_SendenOffen INTEGER NOT NULL DEFAULT 0)"));
    race->execute(QStringLiteral("INSERT INTO Direkteinbuchung (DE_Kennung, VA_REF) VALUES ('57_s1', 2)"));
    restartProgram();

    writeLog("7;183500;182500;57;S1\r\n7;190000;189000;57;S2\r\n");
    pass();
    EXPECT_EQ(entry(10), QStringLiteral("190000|189000|00:03:10|00:03:09|190|189"));
    EXPECT_EQ(splits(10), QStringList{QStringLiteral("190000")});
    EXPECT_EQ(entry(11), kUntouched);
}

// The program killed while a line is booked, at any point of the pass (a
// step of the engine before or after the booking's commit, the commit itself,
// after it while the portal had not answered): the file holds the line's
// times, split time and mark together or none of them. Started again, the
// link books a line not marked and leaves a marked one alone (a correction by
// hand meanwhile stays); the time the portal had not confirmed goes once.
TEST_F(LiveLinkTest, AKillWhileALineIsBookedLeavesItBookedOnce)
{
    writeLog("7;183500;182500;57;T1\r\n");
    QTemporaryDir copies;
    const QString original = copies.filePath(QStringLiteral("Vorher.mdb"));
    for (const char *side : {"", "-wal"}) {
        if (QFile::exists(gDatenbankPfad + QLatin1String(side))) {
            ASSERT_TRUE(QFile::copy(gDatenbankPfad + QLatin1String(side), original + QLatin1String(side)));
        }
    }
    const QString copy = copies.filePath(QStringLiteral("Lauf.mdb"));
    const auto freshCopy = [&] {
        for (const char *side : {"", "-wal", "-shm"}) {
            QFile::remove(copy + QLatin1String(side));
            if (QFile::exists(original + QLatin1String(side)) &&
                !QFile::copy(original + QLatin1String(side), copy + QLatin1String(side)))
                return false;
        }
        return true;
    };
    LiveSending sending;
    sending.on = true;
    sending.link = portal.liveLink();
    // One pass of a link of its own, as a program just started makes it, its
    // times sent after it.
    const auto passOn = [&](dao::Database &db, const std::function<void()> &whileSending) {
        dao::Database *previous = gDatenbank;
        gDatenbank = &db;
        LiveLink link;
        LineLog log;
        LiveSender sender(link, log, [&](const QString &, const PortalAnswer &answer) {
            whileSending();
            answer(QStringLiteral("-I- OK-II-"));
            return std::unique_ptr<QObject>();
        });
        sender.send(link.pass(logPath(), sending, log, {}).owed, sending);
        gDatenbank = previous;
    };

    // Where the booking commits among the steps of a whole pass: the last
    // commit before the time is sent (the logs followed are written first).
    struct Commits {
        KillAtStep *counter = nullptr;
        qint64 step = 0; // of the last commit
        int count = 0;
        int killAt = 0;            // the commit that kills the program; 0: none
        std::vector<qint64> steps; // of each commit
    };
    qint64 steps = 0;
    Commits counted;
    std::pair<qint64, int> commit{0, 0}; // the booking's step and its place among the commits
    {
        ASSERT_TRUE(freshCopy());
        auto db = openProgramDatabase(copy, PageCheck::Skipped);
        KillAtStep counter(*db, 0);
        counted.counter = &counter;
        sqlite3_commit_hook(
            db->handle(),
            [](void *at) {
                auto *c = static_cast<Commits *>(at);
                c->step = c->counter->steps();
                c->steps.push_back(c->step);
                ++c->count;
                return 0;
            },
            &counted);
        passOn(*db, [&] {
            if (commit.second == 0)
                commit = {counted.step, counted.count};
        });
        sqlite3_commit_hook(db->handle(), nullptr, nullptr);
        // Up to the portal's confirmation written.
        ASSERT_GT(counted.steps.size(), std::size_t(commit.second));
        steps = counted.steps[std::size_t(commit.second)];
    }
    ASSERT_GT(commit.first, 0);
    ASSERT_GT(steps, commit.first);

    struct KillPoint {
        QString where;
        qint64 step = 0;          // 0: none
        bool atCommit = false;    // in the commit of the booking
        bool beforeReply = false; // while the portal is asked
        bool booked = false;      // what the file holds afterwards
    };
    std::vector<KillPoint> kills = {{QStringLiteral("at the commit"), 0, true, false, false},
                                    {QStringLiteral("before the portal's reply"), 0, false, true, true}};
    for (int i = 1; i <= 8; ++i)
        kills.push_back({QStringLiteral("step %1 before the commit").arg(i), commit.first * i / 9});
    // Few steps follow the commit up to the portal's confirmation written: each of them, up to four.
    for (int i = 1; i <= 4 && i <= steps - commit.first; ++i)
        kills.push_back({QStringLiteral("step %1 after the commit").arg(i),
                         commit.first + std::max<qint64>(i, (steps - commit.first) * i / 4), false, false, true});
    for (const KillPoint &k : kills) {
        SCOPED_TRACE(k.where.toStdString());
        ASSERT_TRUE(freshCopy());
        EXPECT_EQ(inChildProcess([&] {
                      auto db = openProgramDatabase(copy, PageCheck::Skipped);
                      KillAtStep kill(*db, k.step);
                      Commits commits;
                      commits.killAt = commit.second;
                      if (k.atCommit)
                          sqlite3_commit_hook(
                              db->handle(),
                              [](void *at) {
                                  auto *c = static_cast<Commits *>(at);
                                  return ++c->count == c->killAt ? ::raise(SIGKILL) : 0;
                              },
                              &commits);
                      passOn(*db, [&] {
                          if (k.beforeReply)
                              ::raise(SIGKILL);
                      });
                      return 0;
                  }),
                  -1);

        auto db = openProgramDatabase(copy, PageCheck::Whole);
        const auto read = [&](const char *sql) { return rows(*db, QString::fromLatin1(sql)); };
        const QStringList booked{QStringLiteral("183500|182500"), QStringLiteral("183500"), QStringLiteral("57/T1|1")};
        const QStringList none{QStringLiteral("0|0")};
        EXPECT_EQ(read("SELECT WT_MillSek, WT_MillSekNetto FROM Wertung WHERE WT_REF = 10") +
                      read("SELECT ZZ_MillSek FROM Zwischenzeit WHERE WT_REF = 10") +
                      read("SELECT DE_Kennung, VA_REF FROM Direkteinbuchung"),
                  k.booked ? booked : none);
        if (k.booked)
            db->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 180000 WHERE WT_REF = 10"));

        int sends = 0;
        passOn(*db, [&] { ++sends; });
        EXPECT_EQ(read("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 10"),
                  QStringList{k.booked ? QStringLiteral("180000") : QStringLiteral("183500")});
        EXPECT_EQ(read("SELECT ZZ_MillSek FROM Zwischenzeit WHERE WT_REF = 10"), QStringList{"183500"});
        EXPECT_EQ(read("SELECT DE_Kennung, VA_REF, DE_SendenOffen FROM Direkteinbuchung"), QStringList{"57/T1|1|0"});
        EXPECT_EQ(sends, 1);
    }
}

// Where the link cannot mark what it books (the file lacks the table of
// marks) or has no event to book into, it books nothing, says so once and
// leaves the lines waiting; put right, it books them once.
TEST_F(LiveLinkTest, ALineThatCannotBeMarkedWaits)
{
    const struct {
        const char *name;
        std::function<void()> fault;
        std::function<void()> putRight;
        QString line;
    } cases[] = {
        {"the table of marks missing", [&] { race->execute(QStringLiteral("DROP TABLE Direkteinbuchung")); },
         [&] { restartProgram(); },
         QStringLiteral("-E- Direkteinbuchung angehalten: Die Datenbank kann nicht vermerken, welche Zeilen der "
                        "Stoppuhr Datei eingebucht sind (die Tabelle Direkteinbuchung fehlt), es wird nichts "
                        "eingebucht. Bitte das Programm neu starten.")},
        // A start that could not remake it would have named why (see the start's tests).
        {"an older table of marks",
         [&] {
             race->execute(QStringLiteral("DROP TABLE Direkteinbuchung"));
             race->execute(QStringLiteral("CREATE TABLE Direkteinbuchung (DE_REF INTEGER PRIMARY KEY, DE_Kennung "
                                          "TEXT NOT NULL UNIQUE, VA_REF INTEGER NOT NULL, DE_SendenOffen INTEGER "
                                          "NOT NULL DEFAULT 0)"));
         },
         [&] { restartProgram(); },
         QStringLiteral("-E- Direkteinbuchung angehalten: Die Datenbank kann nicht vermerken, welche Zeilen der "
                        "Stoppuhr Datei eingebucht sind (die Tabelle Direkteinbuchung hat noch die Form einer älteren "
                        "Version), es wird nichts eingebucht. Bitte das Programm neu starten.")},
        {"no current event", [&] { saveCurrentEvent(0); }, [&] { saveCurrentEvent(1); },
         QStringLiteral("-E- Direkteinbuchung angehalten: Keine aktuelle Veranstaltung gewählt, die neuen Zeilen der "
                        "Stoppuhr Datei warten.")},
        {"the current event deleted", [&] { saveCurrentEvent(99); }, [&] { saveCurrentEvent(1); },
         QStringLiteral("-E- Direkteinbuchung angehalten: Keine aktuelle Veranstaltung gewählt, die neuen Zeilen der "
                        "Stoppuhr Datei warten.")},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray stamp = "T" + QByteArray::number(++number);
        // A time of its own each time: a split time is added once per time.
        const int gross = 183500 + number;
        race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 0 WHERE WT_REF = 10"));
        // The line comes after the fault: one written before a change of the
        // current event goes into the event current when it was written.
        c.fault();
        writeLog("7;" + QByteArray::number(gross) + ";182500;57;" + stamp + "\r\n");
        const qsizetype sent = portal.liveRequests().size();
        const qsizetype splitsBefore = splits(10).size();
        const qsizetype logged = logLines().size();
        pass();
        pass();
        EXPECT_EQ(value(race.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 10")).toInt(), 0);
        EXPECT_EQ(portal.liveRequests().size(), sent);
        EXPECT_EQ(logLines().mid(logged), QStringList{c.line});

        c.putRight();
        pass();
        pass();
        EXPECT_EQ(value(race.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 10")).toInt(), gross);
        EXPECT_EQ(splits(10).size(), splitsBefore + 1);
        EXPECT_EQ(portal.liveRequests().size(), sent + 1);
        EXPECT_TRUE(marks().contains(QStringLiteral("57/") + QString::fromLatin1(stamp) + QStringLiteral("|1|0")));
    }
}

namespace {

// What lies between the old log's last line and the first pass that sees the
// stopwatch program name a new log.
struct LogSwitch {
    const char *name;
    enum class Between {
        OneMoment,    // the settings file rewritten in the second it was read, at its size
        SecondsApart, // the line 5.5 s before the switch, at "10 Sekunden"
        WindowOpenedAgain,
        ProgramStartedAgain,
        AnotherFile,    // the window opened again on a file that booked nothing of the old log
        NoEventAtFirst, // the first pass after it finds no current event
    } between;
    QStringList marks; // of the file worked on afterwards
    QString oldLog;    // what the switch's line says of the old log; empty: none
    int sent;          // requests after the switch
};
void PrintTo(const LogSwitch &c, std::ostream *os)
{
    *os << c.name;
}

class LiveLinkLogSwitch : public LiveLinkTest, public ::testing::WithParamInterface<LogSwitch> {};

const QString kReadToItsEnd = QStringLiteral(" ist bis zur letzten Zeile eingelesen");

} // namespace

// The stopwatch program writes a line to its log B and then names a new log
// C: the next pass reads B to its last whole line first, then C, and the
// window's log names both. Each line is booked once, also by later passes; a
// switch while no window was open is one as well, but only in the file that
// followed B.
TEST_P(LiveLinkLogSwitch, TheOldLogsLastLinesAreBookedBeforeTheNewOnes)
{
    const LogSwitch &c = GetParam();
    const QString b = logPath();
    const QString newLog = folder.filePath(QStringLiteral("stoppuhc.log")); // as long as B's name
    const QString beforeBooking = copyOfFile();
    const QDateTime read(QDate(2026, 5, 1), QTime(9, 30, 0));
    nameLog(b, read);
    writeLog("7;183500;182500;57;B14\r\n");
    pass();
    ASSERT_EQ(marks(), QStringList{QStringLiteral("57/B14|1|0")});

    // Lines written while no event is current wait for the one chosen.
    if (c.between == LogSwitch::Between::NoEventAtFirst)
        saveCurrentEvent(0);
    appendLog("7;2410000;2400000;101;B15\r\n");
    writePlain(newLog, "7;2420000;2410000;102;C16\r\n");
    switch (c.between) {
    case LogSwitch::Between::OneMoment:
        nameLog(newLog, read);
        break;
    case LogSwitch::Between::SecondsApart:
        setFileTime(b, read.addMSecs(4500));
        nameLog(newLog, read.addSecs(10));
        break;
    case LogSwitch::Between::WindowOpenedAgain:
        closeWindow();
        nameLog(newLog);
        window = openWindow();
        switchLinkOn();
        break;
    case LogSwitch::Between::ProgramStartedAgain:
        nameLog(newLog);
        restartProgram();
        break;
    case LogSwitch::Between::NoEventAtFirst:
        nameLog(newLog);
        pass();
        saveCurrentEvent(1);
        break;
    case LogSwitch::Between::AnotherFile:
        closeWindow();
        nameLog(newLog);
        reopened = openProgramDatabase(beforeBooking, PageCheck::Skipped);
        gDatenbank = reopened.get();
        window = openWindow();
        switchLinkOn();
        break;
    }
    const qsizetype logged = logLines().size();
    const qsizetype sent = portal.liveRequests().size();
    pass();
    pass();
    EXPECT_EQ(rows(workingDatabase(), QStringLiteral("SELECT DE_Kennung, VA_REF, DE_SendenOffen FROM Direkteinbuchung "
                                                     "ORDER BY DE_Kennung")),
              c.marks);
    QStringList expected;
    if (!c.oldLog.isEmpty())
        expected << QStringLiteral("Startnummer: 101 Zeit (brutto): 00:40:10 Zeit (netto): 00:40:00")
                 << QStringLiteral("-I- Stoppuhr Datei gewechselt: ") + b + c.oldLog + QStringLiteral(", weiter mit ") +
                        newLog + QStringLiteral(".");
    expected << QStringLiteral("Startnummer: 102 Zeit (brutto): 00:40:20 Zeit (netto): 00:40:10");
    EXPECT_EQ(
        logLines().mid(logged).filter(QRegularExpression(QStringLiteral("^Startnummer: |Stoppuhr Datei gewechselt"))),
        expected);
    EXPECT_EQ(portal.liveRequests().size() - sent, c.sent);
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtDirektFilename"))->text(), newLog);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, LiveLinkLogSwitch,
    ::testing::Values(LogSwitch{"in one moment, the settings file keeping its size and time",
                                LogSwitch::Between::OneMoment,
                                {"101/B15|1|0", "102/C16|1|0", "57/B14|1|0"},
                                kReadToItsEnd,
                                2},
                      LogSwitch{"seconds apart",
                                LogSwitch::Between::SecondsApart,
                                {"101/B15|1|0", "102/C16|1|0", "57/B14|1|0"},
                                kReadToItsEnd,
                                2},
                      LogSwitch{"the window opened again between",
                                LogSwitch::Between::WindowOpenedAgain,
                                {"101/B15|1|0", "102/C16|1|0", "57/B14|1|0"},
                                kReadToItsEnd,
                                2},
                      LogSwitch{"the program started again between",
                                LogSwitch::Between::ProgramStartedAgain,
                                {"101/B15|1|0", "102/C16|1|0", "57/B14|1|0"},
                                kReadToItsEnd,
                                2},
                      LogSwitch{"no current event at the first pass after it",
                                LogSwitch::Between::NoEventAtFirst,
                                {"101/B15|1|0", "102/C16|1|0", "57/B14|1|0"},
                                kReadToItsEnd,
                                2},
                      // That file never followed the old log: nothing of it is said there.
                      LogSwitch{
                          "another file opened between", LogSwitch::Between::AnotherFile, {"102/C16|1|0"}, {}, 1}),
    [](const ::testing::TestParamInfo<LogSwitch> &info) { return std::to_string(info.index); });

// The stopwatch program names C, then B again, then C again, each log
// growing meanwhile: every line is booked once.
TEST_F(LiveLinkTest, BackAndForthBetweenTwoLogsBooksEachLineOnce)
{
    const QString b = logPath();
    const QString c = folder.filePath(QStringLiteral("stoppuhc.log"));
    writeLog("7;183500;182500;57;B1\r\n");
    pass();
    appendTo(b, "7;2410000;2400000;101;B2\r\n");
    appendTo(c, "7;2420000;2410000;102;C1\r\n");
    nameLog(c);
    pass();
    appendTo(c, "7;2430000;2420000;103;C2\r\n");
    nameLog(b);
    appendTo(b, "7;190000;189000;57;B3\r\n");
    pass();
    appendTo(b, "7;195000;194000;57;B4\r\n");
    nameLog(c);
    pass();
    pass();
    EXPECT_EQ(marks(), (QStringList{"101/B2|1|0", "102/C1|1|0", "103/C2|1|0", "57/B1|1|0", "57/B3|1|0", "57/B4|1|0"}));
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT WT_REF, ZZ_MillSek FROM Zwischenzeit WHERE ZZ_REF > 5 "
                                             "ORDER BY ZZ_REF")),
              (QStringList{"10|183500", "1|2410000", "2|2420000", "3|2430000", "10|190000", "10|195000"}));
    EXPECT_EQ(portal.liveRequests().size(), 6);
    EXPECT_EQ(logLines().filter(QStringLiteral("Stoppuhr Datei gewechselt")),
              (QStringList{QStringLiteral("-I- Stoppuhr Datei gewechselt: ") + b + kReadToItsEnd +
                               QStringLiteral(", weiter mit ") + c + QStringLiteral("."),
                           QStringLiteral("-I- Stoppuhr Datei gewechselt: ") + c + kReadToItsEnd +
                               QStringLiteral(", weiter mit ") + b + QStringLiteral("."),
                           QStringLiteral("-I- Stoppuhr Datei gewechselt: ") + b + kReadToItsEnd +
                               QStringLiteral(", weiter mit ") + c + QStringLiteral(".")}));
}

// An old log that is not there at the next pass (a drive away for a moment,
// the file opened on another computer without the stopwatch program's
// folder) or cannot be read (a folder in its place) waits, said once, and is
// read when it is there again: its last line is booked then, once. The new
// log's lines go on meanwhile when it is there.
TEST_F(LiveLinkTest, AnOldLogThatIsNotThereOrCannotBeReadWaitsUntilItIs)
{
    enum class Away { Gone, FolderInPlace, WholeFolder };
    const struct {
        const char *name;
        Away away;
        QString said; // after "Stoppuhr Datei gewechselt: <B>", a pattern: the reason is the system's
    } cases[] = {
        {"gone for a while", Away::Gone,
         QRegularExpression::escape(
             QStringLiteral(" ist nicht da, ihre letzten Zeilen warten, bis sie wieder da ist"))},
        {"a folder in its place for a while", Away::FolderInPlace,
         QStringLiteral(" kann nicht gelesen werden \\(.+\\), ihre letzten Zeilen warten")},
        {"the stopwatch program's folder not there", Away::WholeFolder,
         QRegularExpression::escape(
             QStringLiteral(" ist nicht da, ihre letzten Zeilen warten, bis sie wieder da ist"))},
    };
    const QString b = logPath();
    const QString c = folder.filePath(QStringLiteral("stoppuhc.log"));
    const QString aside = folder.filePath(QStringLiteral("beiseite.log"));
    const QString folderAside = copies.filePath(QStringLiteral("Stoppuhr"));
    int number = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const QByteArray n = QByteArray::number(++number);
        writeLog("7;18350" + n + ";182500;57;B" + n + "\r\n");
        nameLog(b);
        pass();
        ASSERT_TRUE(marks().contains(QStringLiteral("57/B%1|1|0").arg(number)));
        appendLog("7;24100" + n + "0;2400000;101;B" + n + "b\r\n");
        writePlain(c, "7;24200" + n + "0;2410000;102;C" + n + "\r\n");
        nameLog(c);
        switch (k.away) {
        case Away::Gone:
            ASSERT_TRUE(QFile::rename(b, aside));
            break;
        case Away::FolderInPlace:
            ASSERT_TRUE(QFile::rename(b, aside));
            ASSERT_TRUE(QDir().mkdir(b));
            break;
        case Away::WholeFolder:
            ASSERT_TRUE(QDir().rename(folder.path(), folderAside));
            break;
        }
        const qsizetype logged = logLines().size();
        pass();
        pass();
        pass();
        const QRegularExpression line(
            QStringLiteral("^") + QRegularExpression::escape(QStringLiteral("-E- Stoppuhr Datei gewechselt: ") + b) +
            k.said + QRegularExpression::escape(QStringLiteral(", weiter mit ") + c + QStringLiteral(".")) +
            QStringLiteral("$"));
        const QStringList said = logLines().mid(logged).filter(QStringLiteral("Stoppuhr Datei gewechselt"));
        ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
        EXPECT_TRUE(line.match(said.front()).hasMatch()) << said.front().toStdString();
        EXPECT_EQ(marks().contains(QStringLiteral("102/C%1|1|0").arg(number)), k.away != Away::WholeFolder);
        EXPECT_FALSE(marks().contains(QStringLiteral("101/B%1b|1|0").arg(number)));

        // The log back where it was.
        switch (k.away) {
        case Away::FolderInPlace:
            ASSERT_TRUE(QDir().rmdir(b));
            [[fallthrough]];
        case Away::Gone:
            ASSERT_TRUE(QFile::rename(aside, b));
            break;
        case Away::WholeFolder:
            ASSERT_TRUE(QDir().rename(folderAside, folder.path()));
            break;
        }
        pass();
        pass();
        EXPECT_EQ(marks().filter(QStringLiteral("101/B%1b|").arg(number)),
                  QStringList{QStringLiteral("101/B%1b|1|0").arg(number)});
        EXPECT_EQ(marks().filter(QStringLiteral("102/C%1|").arg(number)),
                  QStringList{QStringLiteral("102/C%1|1|0").arg(number)});
        EXPECT_EQ(logLines().mid(logged).filter(QStringLiteral("Stoppuhr Datei gewechselt")),
                  (QStringList{said.front(), QStringLiteral("-I- Stoppuhr Datei gewechselt: ") + b +
                                                 QStringLiteral(" ist bis zur letzten Zeile eingelesen, weiter mit ") +
                                                 c + QStringLiteral(".")}));
    }
}

namespace {

const QString kSwitched = QStringLiteral("Stoppuhr Datei gewechselt: ");

// The window's line on an old log, the log named now after it.
QString switchSaid(const QString &kind, const QString &old, const QString &what, const QString &named)
{
    return kind + kSwitched + old + what + QStringLiteral(", weiter mit ") + named + QStringLiteral(".");
}

const QString kWaitsForItsEnd =
    QStringLiteral(" ist bis auf ihre letzte Zeile eingelesen, die noch nicht zu Ende geschrieben ist und wartet");

} // namespace

// The stopwatch program names a new log while the old one's last line lacks
// its end (or has only its leading blanks): the old log waits, said once, and
// is read at each pass until the line is whole; then the line is booked once
// and the log is said to be read to its end, also when the window or the
// program was started anew between.
TEST_F(LiveLinkTest, AnOldLogsLastLineWithoutItsEndWaitsUntilItIsWritten)
{
    enum class Between { Nothing, WindowOpenedAgain, ProgramStartedAgain };
    const struct {
        const char *name;
        Between between;
        qsizetype atSwitch; // bytes of the last line written at the switch; -1: all but its end
    } cases[] = {
        {"ended at a later pass", Between::Nothing, -1},
        {"ended after the window was opened again", Between::WindowOpenedAgain, -1},
        {"ended after the program was started again", Between::ProgramStartedAgain, -1},
        {"only its leading blanks at the switch", Between::Nothing, 2},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray n = QByteArray::number(++number);
        const QString old = folder.filePath(QStringLiteral("alt%1.log").arg(number));
        const QString named = folder.filePath(QStringLiteral("neu%1.log").arg(number));
        writePlain(old, "7;18350" + n + ";182500;57;A" + n + "\r\n");
        nameLog(old);
        pass();
        ASSERT_TRUE(marks().contains(QStringLiteral("57/A%1|1|0").arg(number)));

        // In one moment: the last line without its end, and the new log named.
        const QByteArray last = "  7;24100" + n + "0;2400000;101;A" + n + "b";
        appendTo(old, c.atSwitch < 0 ? last : last.first(c.atSwitch));
        writePlain(named, "7;24200" + n + "0;2410000;102;N" + n + "\r\n");
        nameLog(named);
        const qsizetype logged = logLines().size();
        pass();
        pass();
        EXPECT_EQ(logLines().mid(logged).filter(kSwitched),
                  QStringList{switchSaid(QStringLiteral("-I- "), old, kWaitsForItsEnd, named)});
        EXPECT_TRUE(marks().contains(QStringLiteral("102/N%1|1|0").arg(number)));
        EXPECT_TRUE(marks().filter(QStringLiteral("101/A%1b|").arg(number)).isEmpty());

        if (c.between == Between::WindowOpenedAgain)
            reopenWindow();
        else if (c.between == Between::ProgramStartedAgain)
            restartProgram();
        appendTo(old, (c.atSwitch < 0 ? QByteArray() : last.sliced(c.atSwitch)) + "\r\n");
        const qsizetype ended = logLines().size();
        pass();
        pass();
        EXPECT_EQ(marks().filter(QStringLiteral("101/A%1b|").arg(number)),
                  QStringList{QStringLiteral("101/A%1b|1|0").arg(number)});
        EXPECT_EQ(value(race.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 1")).toLongLong(),
                  2410000 + 10 * number);
        EXPECT_EQ(value(race.db(),
                        QStringLiteral("SELECT COUNT(*) FROM Zwischenzeit WHERE WT_REF = 1 AND ZZ_MillSek = ?"),
                        {2410000 + 10 * number})
                      .toInt(),
                  1);
        EXPECT_EQ(logLines().mid(ended).filter(kSwitched),
                  QStringList{switchSaid(QStringLiteral("-I- "), old, kReadToItsEnd, named)});
    }
}

namespace {

// The logs the link followed, as the next opening of the file finds them.
struct FollowedLogs {
    const char *name;
    enum class Before {
        OldLogWaiting, // an old log that cannot be read, then a second switch
        NothingBooked, // a log passed once with nothing in it yet, a line appended, a switch
    } before;
    enum class Opening { WindowOpenedAgain, ProgramStartedAgain } opening;
};
void PrintTo(const FollowedLogs &c, std::ostream *os)
{
    *os << c.name;
}

class LiveLinkFollowedLogs : public LiveLinkTest, public ::testing::WithParamInterface<FollowedLogs> {};

} // namespace

// Whatever was switched before the window or the program ended, the next
// opening of the file knows each log the link followed or still has to
// finish there, reads each to its end and books every line once; a log of
// the file is never passed over as another file's.
TEST_P(LiveLinkFollowedLogs, TheNextOpeningFinishesEveryLogOfTheFile)
{
    const FollowedLogs &c = GetParam();
    const QString b = logPath();
    const QString cLog = folder.filePath(QStringLiteral("stoppuhc.log"));
    const QString d = folder.filePath(QStringLiteral("stoppuhd.log"));
    const QString aside = folder.filePath(QStringLiteral("beiseite.log"));
    QStringList expected;
    switch (c.before) {
    case FollowedLogs::Before::OldLogWaiting:
        writeLog("7;183500;182500;57;B1\r\n");
        pass();
        appendLog("7;2410000;2400000;101;B2\r\n");
        // A folder in its place for a while: it cannot be read.
        ASSERT_TRUE(QFile::rename(b, aside));
        ASSERT_TRUE(QDir().mkdir(b));
        writePlain(cLog, "7;2420000;2410000;102;C1\r\n7;2430000;2420000;103;C2\r\n");
        nameLog(cLog);
        pass();
        ASSERT_TRUE(marks().contains(QStringLiteral("103/C2|1|0")));
        appendTo(cLog, "7;2440000;2430000;104;C3\r\n");
        writePlain(d, "7;2450000;2440000;105;D1\r\n");
        nameLog(d);
        expected = QStringList{"101/B2|1|0", "102/C1|1|0", "103/C2|1|0", "104/C3|1|0", "105/D1|1|0", "57/B1|1|0"};
        break;
    case FollowedLogs::Before::NothingBooked:
        writeLog("");
        pass();
        appendLog("7;2410000;2400000;101;B2\r\n");
        writePlain(cLog, "7;2420000;2410000;102;C1\r\n");
        nameLog(cLog);
        expected = QStringList{"101/B2|1|0", "102/C1|1|0"};
        break;
    }
    if (c.opening == FollowedLogs::Opening::WindowOpenedAgain)
        reopenWindow();
    else
        restartProgram();
    const qsizetype logged = logLines().size();
    pass();
    pass();
    if (c.before == FollowedLogs::Before::OldLogWaiting) {
        // The log back where it was: its line is booked now.
        ASSERT_TRUE(QDir().rmdir(b));
        ASSERT_TRUE(QFile::rename(aside, b));
        pass();
    }
    pass();
    EXPECT_EQ(rows(workingDatabase(), QStringLiteral("SELECT DE_Kennung, VA_REF, DE_SendenOffen FROM Direkteinbuchung "
                                                     "ORDER BY DE_Kennung")),
              expected);
    const QStringList said = logLines().mid(logged).filter(kSwitched);
    EXPECT_TRUE(said.filter(QStringLiteral("-I- ")).filter(QStringLiteral("hat keine Zeile")).isEmpty())
        << said.join(u'\n').toStdString();
    if (c.before == FollowedLogs::Before::NothingBooked)
        EXPECT_EQ(said, QStringList{switchSaid(QStringLiteral("-I- "), b, kReadToItsEnd, cLog)});
    else
        EXPECT_EQ(said.filter(kReadToItsEnd), (QStringList{switchSaid(QStringLiteral("-I- "), cLog, kReadToItsEnd, d),
                                                           switchSaid(QStringLiteral("-I- "), b, kReadToItsEnd, d)}));
    EXPECT_EQ(portal.liveRequests().size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Openings, LiveLinkFollowedLogs,
    ::testing::Values(FollowedLogs{"an old log waiting, a second switch, the window opened again",
                                   FollowedLogs::Before::OldLogWaiting, FollowedLogs::Opening::WindowOpenedAgain},
                      FollowedLogs{"an old log waiting, a second switch, the program started again",
                                   FollowedLogs::Before::OldLogWaiting, FollowedLogs::Opening::ProgramStartedAgain},
                      FollowedLogs{"nothing booked yet, the window opened again", FollowedLogs::Before::NothingBooked,
                                   FollowedLogs::Opening::WindowOpenedAgain},
                      FollowedLogs{"nothing booked yet, the program started again", FollowedLogs::Before::NothingBooked,
                                   FollowedLogs::Opening::ProgramStartedAgain}),
    [](const ::testing::TestParamInfo<FollowedLogs> &info) { return std::to_string(info.index); });

// The settings disk is full while the database's has room: the log the link
// followed is in the file all the same, and the program started again after
// a switch reads it to its end. (The links of their own: a child process
// paints no window.)
TEST_F(LiveLinkTest, AFullSettingsDiskLosesNoLogFollowed)
{
    const QString b = logPath();
    const QString cLog = folder.filePath(QStringLiteral("stoppuhc.log"));
    const int result = withUnwritableSettings(UnwritableSettings::FullDisk, [&] {
        // The stopwatch program writes its own settings on that disk: room
        // is made for it and taken again.
        const QString filler = QDir(settings::storeFolder()).filePath(QStringLiteral("Fueller"));
        const auto stopwatchNames = [&](const QString &path) {
            QFile::remove(filler);
            nameLog(path);
            writePlain(filler, QByteArray());
            fillUp(filler);
        };
        LineLog said;
        const auto passOfANewLink = [&] {
            LiveLink link;
            link.pass(stopwatchLogPath(), LiveSending{}, said, {});
        };
        stopwatchNames(b);
        writeLog("7;183500;182500;57;B1\r\n");
        passOfANewLink();
        if (marks() != QStringList{"57/B1|1|0"})
            return 1;
        appendLog("7;2410000;2400000;101;B2\r\n");
        writePlain(cLog, "7;2420000;2410000;102;C1\r\n");
        stopwatchNames(cLog);
        // The program ends: what its settings store could not write is gone;
        // started again, it opens the file anew.
        settings::setStoreFolder(settings::storeFolder());
        reopened = openProgramDatabase(gDatenbankPfad, PageCheck::Whole);
        gDatenbank = reopened.get();
        DB_UpgradeSchema(*reopened);
        passOfANewLink();
        if (marks() != QStringList{"101/B2|1|0", "102/C1|1|0", "57/B1|1|0"})
            return 2;
        if (said.lines.filter(kSwitched) != QStringList{switchSaid(QStringLiteral("-I- "), b, kReadToItsEnd, cLog)})
            return 3;
        return 0;
    });
    if (result == kNoFullDiskHere)
        GTEST_SKIP() << "no disk of its own can be made here";
    EXPECT_EQ(result, 0);
}

// A file from before the logs were kept in it: the log an older program
// followed was kept in the settings store, for whatever file was open. It is
// read once, into the file that holds marks of its lines; another file says
// it has none of them and books nothing of it; afterwards the file knows its
// logs and the setting is not read again.
TEST_F(LiveLinkTest, TheLogAnOlderProgramFollowedIsFinishedOnceInTheFileThatBookedFromIt)
{
    const struct {
        const char *name;
        bool marked; // the file holds a mark of one of the old log's lines
        QStringList marks;
        QString said;
    } cases[] = {
        {"the file that booked from it", true, {"101/B2|1|0", "102/C1|1|0", "57/B1|1|0"}, kReadToItsEnd},
        {"another file",
         false,
         {"102/C1|1|0"},
         QStringLiteral(" hat keine Zeile in dieser Datenbank und wird nicht eingelesen")},
        // The log gone meanwhile: a file that never booked a line is told of no loss.
        {"another file, the log gone", false, {"102/C1|1|0"}, QString()},
    };
    const QString b = logPath();
    const QString cLog = folder.filePath(QStringLiteral("stoppuhc.log"));
    const QString before = copyOfFile();
    const QString untouched = copyOfFile(QStringLiteral("Unberuehrt.mdb"));
    writeLog("7;183500;182500;57;B1\r\n");
    pass();
    ASSERT_EQ(marks(), QStringList{QStringLiteral("57/B1|1|0")});
    closeWindow();
    appendLog("7;2410000;2400000;101;B2\r\n");
    writePlain(cLog, "7;2420000;2410000;102;C1\r\n");
    nameLog(cLog);
    storeSetting(kOnlineSection, QStringLiteral("DirektDatei"), b);
    const QString after = copyOfFile(QStringLiteral("Nachher.mdb"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.said.isEmpty())
            QFile::remove(b);
        reopened = openProgramDatabase(c.marked ? after : c.said.isEmpty() ? untouched : before, PageCheck::Skipped);
        gDatenbank = reopened.get();
        // As the older program left it: no log kept in the file.
        reopened->execute(QStringLiteral("DELETE FROM DirektDateien"));
        DB_UpgradeSchema(*reopened);
        window = openWindow();
        switchLinkOn();
        pass();
        pass();
        EXPECT_EQ(rows(workingDatabase(), QStringLiteral("SELECT DE_Kennung, VA_REF, DE_SendenOffen FROM "
                                                         "Direkteinbuchung ORDER BY DE_Kennung")),
                  c.marks);
        EXPECT_EQ(logLines().filter(kSwitched),
                  c.said.isEmpty() ? QStringList() : QStringList{switchSaid(QStringLiteral("-I- "), b, c.said, cLog)});

        // Once: a later opening finds the logs in the file.
        closeWindow();
        window = openWindow();
        switchLinkOn();
        pass();
        EXPECT_TRUE(logLines().filter(kSwitched).isEmpty());
        EXPECT_EQ(rows(workingDatabase(), QStringLiteral("SELECT DE_Kennung, VA_REF, DE_SendenOffen FROM "
                                                         "Direkteinbuchung ORDER BY DE_Kennung")),
                  c.marks);
        closeWindow();
    }
    window = openWindow();
}

// The current event changed and the window closed before the next pass: the
// closing pass books into the event before; a line it could not book is said
// in the window's log, and the window stays open to show it; the next close
// ends it.
TEST_F(LiveLinkTest, AClosingPassThatCouldNotBookALineKeepsTheWindowOpenToSaySo)
{
    writeLog("");
    pass();
    appendLog("7;25000000;24999000;57;Z1\r\n");
    saveCurrentEvent(2);
    const qsizetype logged = logLines().size();
    press(window, QStringLiteral("cmdBeenden"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(logLines().mid(logged).filter(QStringLiteral("-E- Zeile 1: Bruttozeit '25000000'")).size(), 1);
    closeWindow();
    window = openWindow();
}

namespace {

// A step of the stopwatch program or of the user between two passes.
struct EventStep {
    enum class Kind {
        Line,          // a whole line for start number 57 in the log named now, meant for event
        HalfLine,      // the same, its end not written yet
        LineEnd,       // the end of the half line, in its log
        WrittenOver,   // the log's first line written over in place (its first field, which no key reads)
        Emptied,       // the log emptied, the stopwatch program starting it anew
        Change,        // event made current, as a download or the basic settings' plain write does
        CheckedChange, // the same under a check, as the events window and the settings dialogs save it
        BusyChange,    // the same while another run holds the file
        Pass,          // a pass of the link
        NewLog,        // the stopwatch program names a new log
        LogAway,       // the log named now gone for a while (a drive away)
        FolderInPlace, // the same, a folder in its place
        LogBack,       // the log back where it was
        LinkOff,       // the slider at 0
        LinkOn,        // the slider at 5 s
        Closed,        // the window closed
        Opened,        // the window opened, the link switched on
        Killed,        // the program killed, started again, the window opened and the link on
        BusyClose,     // the window closed while another run holds the file, opened and closed again, opened
    } kind;
    int event = 0;
};
struct EventChangeCase {
    const char *name;
    std::vector<EventStep> steps;
};
void PrintTo(const EventChangeCase &c, std::ostream *os)
{
    *os << c.name;
}

class LiveLinkEventChange : public LiveLinkTest, public ::testing::WithParamInterface<EventChangeCase> {};

} // namespace

// The current event changes while the link is on: each line the stopwatch
// program wrote before the change goes into the event current then, as the
// pass then would have booked it, each line after into the new one; also
// when the window closes before the next pass, the program is killed, a
// log cannot be read at the change, or an earlier line of it is written over
// in place after it. With the link off or the window closed
// no change is noted: the lines go into the event current when it is
// switched on. Start number 57 is entry 10 of Stadtlauf (1) and entry 11 of
// Herbstlauf (2).
TEST_P(LiveLinkEventChange, ALineGoesIntoTheEventItWasWrittenFor)
{
    const EventChangeCase &c = GetParam();
    QString named = logPath();
    QString halfIn;
    const QString aside = folder.filePath(QStringLiteral("beiseite.log"));
    int logs = 0;
    writeLog("");
    pass();
    QStringList expected;
    QMap<int, qint64> lastTime; // event → the gross time of its last line
    int line = 0;
    for (const EventStep &step : c.steps) {
        switch (step.kind) {
        case EventStep::Kind::Line:
        case EventStep::Kind::HalfLine: {
            ++line;
            const qint64 gross = 180000 + 1000 * line;
            appendTo(named, "7;" + QByteArray::number(gross) + ";" + QByteArray::number(gross - 500) + ";57;E" +
                                QByteArray::number(line) + (step.kind == EventStep::Kind::Line ? "\r\n" : ""));
            expected << QStringLiteral("57/E%1|%2|0").arg(line).arg(step.event);
            lastTime[step.event] = gross;
            if (step.kind == EventStep::Kind::HalfLine)
                halfIn = named;
            break;
        }
        case EventStep::Kind::LineEnd:
            appendTo(halfIn, "\r\n");
            break;
        case EventStep::Kind::Emptied:
            writePlain(named, "");
            break;
        case EventStep::Kind::WrittenOver: {
            QFile file(named);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_EQ(file.write("8"), 1);
            break;
        }
        case EventStep::Kind::Change:
            saveCurrentEvent(step.event);
            break;
        case EventStep::Kind::CheckedChange: {
            settings::CheckedWrites writes;
            writes.save({currentEventEntry(step.event)});
            ASSERT_FALSE(writes.commit().has_value());
            break;
        }
        case EventStep::Kind::BusyChange: {
            dao::Transaction other(workingDatabase());
            saveCurrentEvent(step.event);
            other.commit();
            break;
        }
        case EventStep::Kind::Pass:
            pass();
            break;
        case EventStep::Kind::NewLog:
            named = folder.filePath(QStringLiteral("neu%1.log").arg(++logs));
            writePlain(named, "");
            nameLog(named);
            break;
        case EventStep::Kind::LogAway:
        case EventStep::Kind::FolderInPlace:
            ASSERT_TRUE(QFile::rename(named, aside));
            if (step.kind == EventStep::Kind::FolderInPlace) {
                ASSERT_TRUE(QDir().mkdir(named));
            }
            break;
        case EventStep::Kind::LogBack:
            QDir().rmdir(named);
            ASSERT_TRUE(QFile::rename(aside, named));
            break;
        case EventStep::Kind::LinkOff:
            control<QSlider>(window, QStringLiteral("sliDirektInterval"))->setValue(0);
            break;
        case EventStep::Kind::LinkOn:
            switchLinkOn();
            break;
        case EventStep::Kind::Closed:
            closeWindow();
            break;
        case EventStep::Kind::Opened:
            window = openWindow();
            switchLinkOn();
            break;
        case EventStep::Kind::Killed:
            killProgram();
            break;
        case EventStep::Kind::BusyClose: {
            {
                dao::Transaction other(workingDatabase());
                closeWindow();
            }
            window = openWindow();
            switchLinkOn();
            closeWindow();
            window = openWindow();
            switchLinkOn();
            break;
        }
        }
    }
    pass();
    pass();
    expected.sort();
    EXPECT_EQ(marks(), expected);
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 10")).toLongLong(),
              lastTime.value(1, 0));
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 11")).toLongLong(),
              lastTime.value(2, 0));
    EXPECT_EQ(portal.liveRequests().size(), expected.size());
    // Done with once its lines were read.
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM DirektWechsel")).toInt(), 0);
}

using Step = EventStep;
using Kind = EventStep::Kind;
INSTANTIATE_TEST_SUITE_P(
    Changes, LiveLinkEventChange,
    ::testing::Values(
        EventChangeCase{"a plain write", {{Kind::Line, 1}, {Kind::Change, 2}, {Kind::Line, 2}}},
        EventChangeCase{"a checked write", {{Kind::Line, 1}, {Kind::CheckedChange, 2}, {Kind::Line, 2}}},
        EventChangeCase{"the window closed before the next pass",
                        {{Kind::Line, 1}, {Kind::Change, 2}, {Kind::Line, 2}, {Kind::Closed}, {Kind::Opened}}},
        EventChangeCase{"the program killed after the change was heard",
                        {{Kind::Line, 1}, {Kind::Change, 2}, {Kind::Line, 2}, {Kind::Killed}}},
        EventChangeCase{"the file busy at closing and the window closed again",
                        {{Kind::Line, 1}, {Kind::Change, 2}, {Kind::Line, 2}, {Kind::BusyClose}}},
        EventChangeCase{"heard while another run holds the file",
                        {{Kind::Line, 1}, {Kind::BusyChange, 2}, {Kind::Line, 2}}},
        EventChangeCase{"a line half written at the change",
                        {{Kind::HalfLine, 1}, {Kind::Change, 2}, {Kind::LineEnd}, {Kind::Line, 2}}},
        EventChangeCase{"an earlier line written over in place after the change",
                        {{Kind::Line, 1}, {Kind::Line, 1}, {Kind::Change, 2}, {Kind::WrittenOver}, {Kind::Line, 2}}},
        EventChangeCase{"an earlier line written over in place, the program killed",
                        {{Kind::Line, 1},
                         {Kind::Line, 1},
                         {Kind::Change, 2},
                         {Kind::Line, 2},
                         {Kind::WrittenOver},
                         {Kind::Killed}}},
        EventChangeCase{
            "the log started anew after the change, read before it",
            {{Kind::Line, 1}, {Kind::Pass}, {Kind::Change, 2}, {Kind::Emptied}, {Kind::Line, 2}, {Kind::Line, 2}}},
        EventChangeCase{"changed and changed back",
                        {{Kind::Line, 1}, {Kind::Change, 2}, {Kind::Line, 2}, {Kind::Change, 1}, {Kind::Line, 1}}},
        EventChangeCase{"no event current at first: its lines wait for the one chosen",
                        {{Kind::Change, 0}, {Kind::Line, 2}, {Kind::Change, 2}, {Kind::Line, 2}}},
        EventChangeCase{"before the window's first pass, the file with a log to finish",
                        {{Kind::Line, 1},
                         {Kind::Pass},
                         {Kind::HalfLine, 1},
                         {Kind::NewLog},
                         {Kind::Pass},
                         {Kind::Closed},
                         {Kind::LineEnd},
                         {Kind::Opened},
                         {Kind::Change, 2},
                         {Kind::Line, 2}}},
        EventChangeCase{"the log named at the change not read yet",
                        {{Kind::Line, 1}, {Kind::Pass}, {Kind::NewLog}, {Kind::Line, 1}, {Kind::Change, 2}}},
        EventChangeCase{
            "the log away at the change",
            {{Kind::Line, 1}, {Kind::LogAway}, {Kind::Change, 2}, {Kind::LogBack}, {Kind::Pass}, {Kind::Line, 2}}},
        EventChangeCase{"a folder in the log's place at the change",
                        {{Kind::Line, 1},
                         {Kind::FolderInPlace},
                         {Kind::Change, 2},
                         {Kind::LogBack},
                         {Kind::Pass},
                         {Kind::Line, 2}}},
        EventChangeCase{
            "the log away at the pass after the change",
            {{Kind::Line, 1}, {Kind::Change, 2}, {Kind::LogAway}, {Kind::Pass}, {Kind::LogBack}, {Kind::Line, 2}}},
        EventChangeCase{"the link off at the change, the window open",
                        {{Kind::Line, 2}, {Kind::LinkOff}, {Kind::Change, 2}, {Kind::LinkOn}, {Kind::Line, 2}}},
        EventChangeCase{"the window closed at the change",
                        {{Kind::Line, 2}, {Kind::Closed}, {Kind::Change, 2}, {Kind::Opened}, {Kind::Line, 2}}}),
    [](const ::testing::TestParamInfo<EventChangeCase> &info) { return std::to_string(info.index); });

// An old log that could not be read at the switch is read later: its line for
// a number whose time a later log booked is marked and said, and the entry
// keeps the later time and its split times in their order; its line for
// another number is booked. Also when the program was started again between.
TEST_F(LiveLinkTest, AnOldLogReadLateNeverTakesThePlaceOfALaterLogsTime)
{
    const struct {
        const char *name;
        bool restart;
    } cases[] = {{"read at a later pass", false}, {"read after the program was started again", true}};
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray n = QByteArray::number(++number);
        const QString b = folder.filePath(QStringLiteral("b%1.log").arg(number));
        const QString cLog = folder.filePath(QStringLiteral("c%1.log").arg(number));
        const QString aside = folder.filePath(QStringLiteral("beiseite%1.log").arg(number));
        race->execute(QStringLiteral("DELETE FROM Zwischenzeit WHERE WT_REF = 10"));
        writePlain(b, "7;10" + n + "000;10" + n + "000;57;B" + n + "a\r\n");
        nameLog(b);
        pass();
        // Written before the switch: an earlier passage of 57, and 102's finish.
        appendTo(b, "7;20" + n + "000;20" + n + "000;57;B" + n + "b\r\n7;24" + n + "0000;24" + n + "0000;102;B" + n +
                        "c\r\n");
        ASSERT_TRUE(QFile::rename(b, aside));
        ASSERT_TRUE(QDir().mkdir(b));
        writePlain(cLog, "7;30" + n + "000;30" + n + "000;57;C" + n + "\r\n");
        nameLog(cLog);
        pass();
        const QString later = QString::fromLatin1("30" + n + "000");
        ASSERT_EQ(entry(10).section(u'|', 0, 0), later);
        if (c.restart)
            restartProgram();
        ASSERT_TRUE(QDir().rmdir(b));
        ASSERT_TRUE(QFile::rename(aside, b));
        const qsizetype logged = logLines().size();
        pass();
        pass();
        EXPECT_EQ(entry(10).section(u'|', 0, 1), later + u'|' + later);
        EXPECT_EQ(splits(10), (QStringList{QString::fromLatin1("10" + n + "000"), later}));
        EXPECT_EQ(value(race.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 2")).toLongLong(),
                  QByteArray("24" + n + "0000").toLongLong());
        EXPECT_TRUE(marks().contains(QStringLiteral("57/B%1b|1|0").arg(number)));
        EXPECT_EQ(logLines().mid(logged).filter(QStringLiteral("-E- Startnummer")),
                  QStringList{QStringLiteral("-E- Startnummer 57 nicht eingebucht (Zeile 2 in %1, Zeit (brutto): "
                                             "%2 Zeit (netto): %2): sie hat schon eine Zeit aus einer später "
                                             "genannten Stoppuhr Datei.")
                                  .arg(b, timeForms(QByteArray("20" + n + "000").toLongLong()).text)});
        EXPECT_EQ(logLines().mid(logged).filter(kSwitched),
                  QStringList{switchSaid(QStringLiteral("-I- "), b, kReadToItsEnd, cLog)});
    }
}

// Only a later log's line that put a time into an entry bars an old log's
// line read late: one that found no entry for its number, or one the entry
// refused, leaves the number free for the old log's line.
TEST_F(LiveLinkTest, ALaterLogsLineThatBookedNoTimeNeverBarsAnOldLogsLine)
{
    const struct {
        const char *name;
        bool refused; // else no entry had the number when the later line came
    } cases[] = {{"no entry had its number", false}, {"its entry refused it", true}};
    int number = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const QByteArray n = QByteArray::number(++number);
        const QByteArray startNr = QByteArray::number(70 + number);
        const QString b = folder.filePath(QStringLiteral("b%1.log").arg(number));
        const QString cLog = folder.filePath(QStringLiteral("c%1.log").arg(number));
        const QString aside = folder.filePath(QStringLiteral("beiseite%1.log").arg(number));
        race->execute(QStringLiteral("UPDATE Wertung SET WT_StartNr = 57 WHERE WT_REF = 10"));
        writePlain(b, "");
        nameLog(b);
        pass();
        // Written before the switch; the log cannot be read at it.
        appendTo(b, "7;20" + n + "000;20" + n + "000;" + startNr + ";B" + n + "\r\n");
        ASSERT_TRUE(QFile::rename(b, aside));
        ASSERT_TRUE(QDir().mkdir(b));
        if (k.refused) {
            race->execute(QStringLiteral("UPDATE Wertung SET WT_StartNr = %1 WHERE WT_REF = 10").arg(70 + number));
            // The entry refuses its times as a key taken twice is refused.
            race->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF WT_MillSek ON Wertung BEGIN "
                                         "INSERT INTO Wertung (WT_REF) VALUES (NEW.WT_REF); END"));
        }
        writePlain(cLog, "7;30" + n + "000;30" + n + "000;" + startNr + ";C" + n + "\r\n");
        nameLog(cLog);
        pass();
        ASSERT_TRUE(marks().contains(QStringLiteral("%1/C%2|1|0").arg(70 + number).arg(number)))
            << marks().join(u' ').toStdString() << logLines().join(u'\n').toStdString();
        EXPECT_EQ(logLines().filter(QStringLiteral("konnte nicht eingebucht werden")).size(), k.refused ? 1 : 0);
        if (k.refused)
            race->execute(QStringLiteral("DROP TRIGGER refuse"));
        else
            race->execute(QStringLiteral("UPDATE Wertung SET WT_StartNr = %1 WHERE WT_REF = 10").arg(70 + number));
        ASSERT_EQ(entry(10).section(u'|', 0, 0), QStringLiteral("0"));

        ASSERT_TRUE(QDir().rmdir(b));
        ASSERT_TRUE(QFile::rename(aside, b));
        const qsizetype logged = logLines().size();
        pass();
        const QString old = QString::fromLatin1("20" + n + "000");
        EXPECT_EQ(entry(10).section(u'|', 0, 1), old + u'|' + old);
        EXPECT_TRUE(logLines().mid(logged).filter(QStringLiteral("-E- Startnummer")).isEmpty())
            << logLines().mid(logged).join(u'\n').toStdString();
        race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 0, WT_MillSekNetto = 0 WHERE WT_REF = 10"));
    }
}

// A time of an old log the portal did not confirm is sent again after the
// switch, as its line said: the old log is said once to be read to its end,
// its lines being booked, and is read until the portal has the time; the
// time waits while sending is off.
TEST_F(LiveLinkTest, AnOldLogsTimeThePortalOwesIsSentAfterTheSwitch)
{
    const QString cLog = folder.filePath(QStringLiteral("stoppuhc.log"));
    writeLog("7;183500;182500;57;T1\r\n");
    portal.queue({""});
    pass();
    ASSERT_EQ(marks(), QStringList{QStringLiteral("57/T1|1|1")});
    writePlain(cLog, "");
    nameLog(cLog);
    auto *sending = control<QCheckBox>(window, QStringLiteral("chkDirektLink"));
    sending->setChecked(false);
    const qsizetype logged = logLines().size();
    pass();
    pass();
    EXPECT_EQ(portal.liveRequests().size(), 1);
    EXPECT_EQ(marks(), QStringList{QStringLiteral("57/T1|1|1")});
    const QString switched = switchSaid(QStringLiteral("-I- "), logPath(), kReadToItsEnd, cLog);
    EXPECT_EQ(logLines().mid(logged), QStringList{switched});

    sending->setChecked(true);
    pass();
    pass();
    EXPECT_EQ(portal.liveRequests().size(), 2);
    EXPECT_EQ(marks(), QStringList{QStringLiteral("57/T1|1|0")});
    EXPECT_EQ(logLines().mid(logged), (QStringList{switched, QStringLiteral("-I- OK")}));
    EXPECT_EQ(splits(10).size(), 1);
}

// Only a log the link read waits when it is gone, said once: a path the
// stopwatch program's settings named while it wrote them ("…/q" of
// "…/q.log") was never a file, and nothing is said of it.
TEST_F(LiveLinkTest, OnlyALogThatWasReadWaitsWhenGone)
{
    const struct {
        const char *name;
        bool read; // the link read the log before it went
        QStringList said;
    } cases[] = {
        {"a path that never named a file", false, {}},
        {"a log read, then gone",
         true,
         {QStringLiteral("-E- ") + kSwitched +
          QStringLiteral("%1 ist nicht da, ihre letzten Zeilen warten, bis sie wieder da ist, weiter mit %2.")}},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray n = QByteArray::number(++number);
        const QString half = folder.filePath(QStringLiteral("q%1").arg(number));
        const QString whole = half + QStringLiteral(".log");
        if (c.read)
            writePlain(half, "7;18350" + n + ";182500;57;Q" + n + "\r\n");
        nameLog(half);
        pass();
        QFile::remove(half);
        writePlain(whole, "7;19000" + n + ";189000;57;W" + n + "\r\n");
        nameLog(whole);
        const qsizetype logged = logLines().size();
        pass();
        pass();
        QStringList said;
        for (const QString &line : c.said)
            said << line.arg(half, whole);
        EXPECT_EQ(logLines().mid(logged).filter(kSwitched), said);
        EXPECT_TRUE(logLines().mid(logged).filter(QStringLiteral("-E- ")).size() == said.size());
        EXPECT_TRUE(marks().contains(QStringLiteral("57/W%1|1|0").arg(number)));
    }
}

// A line's number in the log counts every line, blank ones and lines of
// blanks too, whatever ends them: it is the line an editor shows.
TEST_F(LiveLinkTest, TheLineNumberOfAFaultCountsBlankLines)
{
    const struct {
        const char *name;
        QByteArray log;
        int line;
        QByteArray later = {}; // written after a pass
    } cases[] = {
        {"a blank line before", "7;183500;182500;57;T1\r\n\r\n7;abc;1;57;T2\r\n", 3},
        {"a line of blanks before", "   \r\n\t\r\n7;abc;1;57;T3\r\n", 3},
        {"blank lines ended by CR, CR LF and LF", "\r\r\n\n7;abc;1;57;T4\r\n", 4},
        {"a line without a separator, then a blank one", "Stoppuhr\r\n\r\n7;abc;1;57;T5\r\n", 3},
        {"a CR LF whose LF came after a pass", "7;183600;182600;57;T6\r", 2, "\n7;abc;1;57;T7\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeLog(c.log);
        if (!c.later.isEmpty()) {
            pass();
            appendLog(c.later);
        }
        const qsizetype logged = logLines().size();
        pass();
        EXPECT_EQ(logLines().mid(logged).filter(QStringLiteral("-E- ")),
                  QStringList{QStringLiteral("-E- Zeile %1: Bruttozeit 'abc' ist keine Zahl!").arg(c.line)});
    }
}

namespace {

// A step of the stopwatch program, or in its folder, between passes.
struct PathStep {
    enum class Kind {
        Name,   // the stopwatch program names the log at path
        Write,  // a line for start number 57 with the stamp text appended to the log at path
        Remove, // the file at path deleted
        Link,   // a link at path to the file text names
        Pass,
    } kind;
    const char *path = "";
    const char *text = "";
};
// What the window's log says of an old log: kind, the old log, what, the log named then.
struct SwitchSaid {
    const char *kind;
    const char *old;
    QString what;
    const char *named;
};
struct PathCase {
    const char *name;
    std::vector<PathStep> steps;
    QStringList stamps; // of the lines booked
    std::vector<SwitchSaid> said;
};
void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.name;
}

class LiveLinkPaths : public LiveLinkTest, public ::testing::WithParamInterface<PathCase> {};

} // namespace

// Two paths are one log when they are one path, or both name one file: two
// paths that name no file yet are two logs, each read when it is made, and a
// path named after a log was deleted never takes that log's row in the file
// with what the link read of it.
TEST_P(LiveLinkPaths, TwoPathsAreOneLogOnlyWhenTheyNameOneFile)
{
    const PathCase &c = GetParam();
    const auto at = [&](const char *path) { return folder.filePath(QString::fromUtf8(path)); };
    int line = 0;
    for (const PathStep &step : c.steps) {
        switch (step.kind) {
        case PathStep::Kind::Name:
            nameLog(at(step.path));
            break;
        case PathStep::Kind::Write:
            ++line;
            appendTo(at(step.path),
                     "7;" + QByteArray::number(180000 + 1000 * line) + ";179000;57;" + step.text + "\r\n");
            break;
        case PathStep::Kind::Remove:
            ASSERT_TRUE(QFile::remove(at(step.path)));
            break;
        case PathStep::Kind::Link:
            ASSERT_TRUE(QFile::link(at(step.text), at(step.path)));
            break;
        case PathStep::Kind::Pass:
            pass();
            break;
        }
    }
    QStringList booked;
    for (const QString &stamp : c.stamps)
        booked << QStringLiteral("57/") + stamp + QStringLiteral("|1|0");
    EXPECT_EQ(marks(), booked);
    QStringList said;
    for (const SwitchSaid &s : c.said)
        said << switchSaid(QString::fromLatin1(s.kind), at(s.old), s.what, at(s.named));
    EXPECT_EQ(logLines().filter(kSwitched), said);
}

using PathKind = PathStep::Kind;
INSTANTIATE_TEST_SUITE_P(Paths, LiveLinkPaths,
                         ::testing::Values(
                             // The first is given up without a word; the second, made and then
                             // left for a third, is read to its end.
                             PathCase{"two paths that name no file yet",
                                      {{PathKind::Name, "a.log"},
                                       {PathKind::Pass},
                                       {PathKind::Name, "b.log"},
                                       {PathKind::Pass},
                                       {PathKind::Write, "b.log", "B1"},
                                       {PathKind::Write, "c.log", "C1"},
                                       {PathKind::Name, "c.log"},
                                       {PathKind::Pass},
                                       {PathKind::Pass}},
                                      {"B1", "C1"},
                                      {{"-I- ", "b.log", kReadToItsEnd, "c.log"}}},
                             // The path never was a file: nothing is said of it.
                             PathCase{"a path named after a log was deleted",
                                      {{PathKind::Write, "a.log", "A1"},
                                       {PathKind::Name, "a.log"},
                                       {PathKind::Pass},
                                       {PathKind::Write, "b.log", "B1"},
                                       {PathKind::Name, "b.log"},
                                       {PathKind::Pass},
                                       {PathKind::Remove, "a.log"},
                                       {PathKind::Name, "n.log"},
                                       {PathKind::Pass},
                                       {PathKind::Write, "c.log", "C1"},
                                       {PathKind::Name, "c.log"},
                                       {PathKind::Pass},
                                       {PathKind::Pass}},
                                      {"A1", "B1", "C1"},
                                      {{"-I- ", "a.log", kReadToItsEnd, "b.log"},
                                       {"-I- ", "b.log", kReadToItsEnd, "n.log"}}},
                             // The same file under another path: no switch, each line once.
                             PathCase{"a link to the log followed",
                                      {{PathKind::Write, "a.log", "A1"},
                                       {PathKind::Name, "a.log"},
                                       {PathKind::Pass},
                                       {PathKind::Link, "l.log", "a.log"},
                                       {PathKind::Write, "a.log", "A2"},
                                       {PathKind::Name, "l.log"},
                                       {PathKind::Pass},
                                       {PathKind::Pass}},
                                      {"A1", "A2"},
                                      {}}),
                         [](const ::testing::TestParamInfo<PathCase> &info) { return std::to_string(info.index); });

// A start number corrected in an earlier line of the log, the line as long as
// before (104 to 105 in line 2 of 4): every byte before where the link read to
// counts, so the log is read again from its start. The corrected line is
// booked; the lines booked before keep their marks and are neither booked
// nor sent again.
TEST_F(LiveLinkTest, ALineCorrectedBeforeTheReadPointIsReadAgain)
{
    const struct {
        const char *name;
        bool inPlace;        // the byte written over where it stands; else the log written anew
        QByteArray appended; // with the correction
    } cases[] = {
        {"a byte written over in place", true, {}},
        {"the log written anew with a line more", false, "7;195000;194000;57;K2e\r\n"},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray n = QByteArray::number(++number);
        const QByteArray log = "7;18350" + n + ";182500;57;K" + n + "a\r\n7;24100" + n + "0;2400000;104;K" + n +
                               "b\r\n7;24200" + n + "0;2410000;102;K" + n + "c\r\n7;24300" + n + "0;2420000;103;K" + n +
                               "d\r\n";
        writeLog(log);
        pass();
        ASSERT_EQ(marks().filter(QStringLiteral("/K%1").arg(number)).size(), 4);
        const qsizetype sent = portal.liveRequests().size();
        const qsizetype split = splits(10).size();

        const qsizetype digit = log.indexOf(";104;") + 3;
        if (c.inPlace) {
            QFile file(logPath());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek(digit));
            ASSERT_EQ(file.write("5"), 1);
        } else {
            QByteArray corrected = log;
            corrected[digit] = '5';
            writeLog(corrected + c.appended);
        }
        const qsizetype logged = logLines().size();
        pass();
        pass();
        EXPECT_TRUE(marks().contains(QStringLiteral("105/K%1b|1|0").arg(number))) << marks().join(u' ').toStdString();
        EXPECT_EQ(value(race.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 5")).toLongLong(),
                  QByteArray("24100" + n + "0").toLongLong());
        QStringList booked{QStringLiteral("Startnummer: 105 Zeit (brutto): 00:40:10 Zeit (netto): 00:40:00")};
        if (!c.appended.isEmpty())
            booked << QStringLiteral("Startnummer: 57 Zeit (brutto): 00:03:15 Zeit (netto): 00:03:14");
        EXPECT_EQ(logLines().mid(logged).filter(QStringLiteral("Startnummer: ")), booked);
        EXPECT_EQ(portal.liveRequests().size() - sent, booked.size());
        EXPECT_EQ(splits(10).size() - split, c.appended.isEmpty() ? 0 : 1);
    }
}

TEST(LiveLine, FieldsAndTheirLimits)
{
    const LiveLine read = readLiveLine("  7;183500.5;182500;057;T 1  ");
    ASSERT_EQ(read.kind, LiveLine::Kind::Time);
    EXPECT_EQ(read.time.grossMs, 183500); // a half rounds to the even number
    EXPECT_EQ(read.time.startNr, 57);
    EXPECT_EQ(read.time.key(), QStringLiteral("057/T 1")); // the number as the log writes it
    EXPECT_EQ(readLiveLine("7;1;1;2147483648;A").kind, LiveLine::Kind::Malformed);
    EXPECT_EQ(readLiveLine("7;1;1;57;A\x01").kind, LiveLine::Kind::Malformed);
    EXPECT_EQ(readLiveLine("7;1;1;57;" + QByteArray(81, 'A')).kind, LiveLine::Kind::Malformed);
    EXPECT_EQ(readLiveLine("7;1;1;0.4;A").kind, LiveLine::Kind::Ignored);
    // A byte-order mark is no part of a field; the stamp reads as outside text.
    const LiveLine marked = readLiveLine("\xEF\xBB\xBF"
                                         "7;1000;900;\xEF\xBB\xBF"
                                         "57;T\xC3\xBC");
    ASSERT_EQ(marked.kind, LiveLine::Kind::Time);
    EXPECT_EQ(marked.time.key(), QStringLiteral("57/Tü"));
}

// A byte-order mark is no part of a line's key, wherever it stands: the
// same line with and without one is one line.
TEST(LiveLine, AByteOrderMarkIsNoPartOfTheKey)
{
    const struct {
        const char *name;
        QByteArray line;
        QString key;
    } cases[] = {
        {"before the stamp",
         "7;1000;900;57;\xEF\xBB\xBF"
         "T1",
         QStringLiteral("57/T1")},
        {"inside the stamp",
         "7;1000;900;57;T\xEF\xBB\xBF"
         "1",
         QStringLiteral("57/T1")},
        {"after the number", "7;1000;900;57\xEF\xBB\xBF;T1", QStringLiteral("57/T1")},
        {"inside the number",
         "7;1000;900;5\xEF\xBB\xBF"
         "7;T1",
         QStringLiteral("57/T1")},
        {"one mark split by another",
         "7;1000;900;57;\xEF\xBB\xEF\xBB\xBF\xBF"
         "T1",
         QStringLiteral("57/T1")},
        {"before a Windows-1252 stamp",
         "7;1000;900;57;\xEF\xBB\xBF"
         "Z\xFCrich",
         QStringLiteral("57/Zürich")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LiveLine read = readLiveLine(c.line);
        ASSERT_EQ(read.kind, LiveLine::Kind::Time);
        EXPECT_EQ(read.time.key(), c.key);
    }
}
