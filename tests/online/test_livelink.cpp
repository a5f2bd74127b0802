#include "onlinetesting.h"

#include "core/timetext.h"
#include "gui/rerankhook.h"
#include "online/livelink.h"
#include "raceday/entriesgrid.h"
#include "raceday/frmWertungErfassen.h"
#include "support/tablereads.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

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
        control<QLineEdit>(window, QStringLiteral("edtDirektLink"))->setText(portal.liveLink());
        control<QCheckBox>(window, QStringLiteral("chkDirektLink"))->setChecked(true);
        control<QSlider>(window, QStringLiteral("sliDirektInterval"))->setValue(5);
    }

    QString logPath() const { return folder.filePath(QStringLiteral("stoppuhr.log")); }
    void writeLog(const QByteArray &lines) { writePlain(logPath(), lines); }
    void appendLog(const QByteArray &lines) { writePlain(logPath(), readAll(logPath()) + lines); }
    void pass() { window->timDirekt_Timer(); }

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
    QStringList doneMarks() const
    {
        QStringList keys = settings::GetAllKeys(appTitle(), kUploadMarksSection);
        keys.sort();
        return keys;
    }

    QTemporaryDir folder;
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
    EXPECT_EQ(storedSetting(kUploadMarksSection, QStringLiteral("57/T1")), QStringLiteral("False"));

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
    EXPECT_EQ(doneMarks(), (QStringList{"57_T1", "57_T2"}));

    // The results upload told to send everything again deletes the marks: the
    // next pass handles every line anew, without a split time twice.
    deleteUploadMarks();
    pass();
    EXPECT_EQ(portal.liveRequests().size(), 4);
    EXPECT_EQ(splits(10).size(), 2);
    EXPECT_EQ(doneMarks(), (QStringList{"57_T1", "57_T2"}));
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
    EXPECT_TRUE(doneMarks().isEmpty());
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
    EXPECT_EQ(doneMarks(), QStringList{QStringLiteral("57_T9")});
}

TEST_F(LiveLinkTest, AFailedSendIsRetriedOnTheNextPassWithoutBookingAgain)
{
    writeLog("7;183500;182500;57;T1\r\n");
    portal.queue({""});
    pass();
    EXPECT_EQ(splits(10).size(), 1);
    EXPECT_TRUE(doneMarks().isEmpty());
    ASSERT_EQ(logLines().size(), 3);
    EXPECT_TRUE(logLines().at(2).startsWith(QStringLiteral("-E- Startnummer 57: Die Zeit ist nicht beim Portal")));

    // Meanwhile a correction of the entry by hand is not overwritten by the retry.
    race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 180000 WHERE WT_REF = 10"));
    pass();
    EXPECT_EQ(portal.liveRequests(), (QStringList{"57/183500/182500/0/VDE=", "57/183500/182500/0/VDE="}));
    EXPECT_EQ(splits(10).size(), 1);
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 10")).toInt(), 180000);
    EXPECT_EQ(logLines().last(), QStringLiteral("-I- OK"));
    EXPECT_EQ(doneMarks(), QStringList{QStringLiteral("57_T1")});

    pass();
    EXPECT_EQ(portal.liveRequests().size(), 2);
}

TEST_F(LiveLinkTest, SendingOffMarksWithoutSendingAndAnEmptyStampSendsTheClock)
{
    control<QCheckBox>(window, QStringLiteral("chkDirektLink"))->setChecked(false);
    writeLog("7;183500;182500;57;T1\r\n");
    pass();
    EXPECT_TRUE(portal.liveRequests().isEmpty());
    EXPECT_EQ(doneMarks(), QStringList{QStringLiteral("57_T1")});

    // Ticked later: the line handled meanwhile stays unsent; a new one goes out.
    control<QCheckBox>(window, QStringLiteral("chkDirektLink"))->setChecked(true);
    appendLog("7;200000;199000;57;\r\n");
    pass();
    const QString clock = QString::fromLatin1(QByteArray("01.05.2026 10:00:00").toBase64());
    EXPECT_EQ(portal.liveRequests(), QStringList{QStringLiteral("57/200000/199000/0/") + clock});
    EXPECT_EQ(doneMarks(), (QStringList{"57_", "57_T1"}));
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

// The results screen open with two split times counted: each booked line
// ranks the event and refills the screen without a question (the user may be
// typing, and a "Ja" would make every entry's split times its finish times),
// and the other entries keep their times. A hidden screen does nothing.
TEST_F(LiveLinkTest, AVisibleResultsScreenReRanksEachLineWithoutAQuestion)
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
    EXPECT_EQ(ticks, 3);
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
    };
    for (const Case &c : {Case{ui::Yes, "Paulus"}, Case{ui::No, "Paul"}}) {
        SCOPED_TRACE(c.firstName);
        race->execute(QStringLiteral("UPDATE Wertung SET WT_Zeit = '00:00:00', WT_Sekunden = 0, WT_MillSek = 0, "
                                     "WT_ZeitNetto = '00:00:00', WT_SekundenNetto = 0, WT_MillSekNetto = 0, "
                                     "WT_Platz = 0 WHERE WT_REF = 10"));
        race->execute(QStringLiteral("DELETE FROM Zwischenzeit WHERE WT_REF = 10"));
        // No start pass to ask about when the name changes.
        race->execute(
            QStringLiteral("UPDATE Teilnehmer SET TN_StartpassNr = '-', TN_Zuname = 'Paul' WHERE TN_REF = 7"));
        deleteUploadMarks();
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

        writeLog("7;2520000;2519000;57;T1\r\n");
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
        const QStringList marksBefore = doneMarks();
        const qsizetype sentBefore = portal.liveRequests().size();
        appendLog(run.line);
        {
            dao::Transaction other(race.db());
            pass();
            EXPECT_EQ(entry(10), before);
            EXPECT_EQ(doneMarks(), marksBefore);
            EXPECT_EQ(portal.liveRequests().size(), sentBefore);
            if (run.committed)
                other.commit();
        }
        pass();
        EXPECT_EQ(entry(10), run.booked);
        EXPECT_EQ(doneMarks().size(), marksBefore.size() + 1);
        EXPECT_EQ(portal.liveRequests().size(), sentBefore + 1);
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
