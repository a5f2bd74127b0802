#include "core/programfolder.h"
#include "db/layoutsdefaults.h"
#include "db/workingdatabase.h"
#include "eventdata/eventstructure.h"
#include "labels/labeldesign.h"
#include "online/downloadtesting.h"
#include "online/frmOnline.h"
#include "online/livelink.h"
#include "platform/base/settings.h"
#include "shell/datacleanup.h"
#include "shell/mdiMerix.h"
#include "support/FakePortal.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QSlider>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>

namespace {

// The live link on while the user works in another window: the stopwatch log
// holds a finish time for start number 105 (entry 5, no time yet), and every
// box that comes up lets the link's timer tick, as a box's event loop does.
class LiveLinkWhileAWriteAsks : public ::testing::Test {
protected:
    void SetUp() override
    {
        race->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) "
                                     "VALUES (3, 'Stadtlauf 2025', 2, 1, '21244/Buchholz')"));
        settings::SaveSetting(kStopwatchTitle, kStopwatchSection, kStopwatchLogKey, logPath());
        online = new frmOnline;
        host.area.addSubWindow(online);
        online->show();
        control<QSlider>(online, QStringLiteral("sliDirektInterval"))->setValue(5);
        ui->whileErrorShows = [this](const QString &) { tick(); };
    }
    void TearDown() override
    {
        ui->whileMessageShows = nullptr;
        ui->whileErrorShows = nullptr;
    }

    QString logPath() const { return folder.filePath(QStringLiteral("stoppuhr.log")); }
    void tick()
    {
        if (online)
            online->timDirekt_Timer();
    }
    qint64 bookedTime()
    {
        return value(race.db(), QStringLiteral("SELECT WT_MillSek FROM Wertung WHERE WT_REF = 5")).toLongLong();
    }

    QTemporaryDir folder;
    ScriptedUiGuard ui;
    RaceDayFixture race;
    WindowHost host;
    QPointer<frmOnline> online;
};

// Keeps the organiser text of a test from leaking into the next one.
struct OrganiserGuard {
    OrganiserGuard() : previous(gVeranstalterVerein) { gVeranstalterVerein = QStringLiteral("LG Nordheide"); }
    ~OrganiserGuard() { gVeranstalterVerein = previous; }
    QString previous;
};

} // namespace

// GIVEN a write that shows a box (a refusal, a failure of its own) and may
// then be rolled back, WHEN the live link's timer fires while that box is
// open, THEN the box comes only after the write's transaction has ended (the
// scripted boxes fail the test otherwise), and the time the link booked is in
// the file after the write and the next tick.
TEST_F(LiveLinkWhileAWriteAsks, ATimeBookedWhileAWriteAsksStaysInTheFile)
{
    const struct {
        const char *name;
        std::function<void()> run;
    } writes[] = {
        {"structure copy: a race refused",
         [this] {
             // A second "5 km" is refused as a duplicate: the row's refusal, not a fault of the file.
             race->execute(QStringLiteral("CREATE UNIQUE INDEX one_5km ON Lauf (LA_Name) WHERE LA_Name = '5 km'"));
             const StructureCopy copy = copyEventStructure(1, 3, [](const QString &) {});
             EXPECT_EQ(copy.refused(), 1);
             EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Lauf WHERE VA_REF = 3")).toInt(), 1);
         }},
        {"label designer: a line for a layout that is gone",
         [this] {
             LabelzeileSatz orphan;
             orphan.LBZ_Zeile = 1;
             ui->answerMessage(ui::Ok, QStringLiteral("Labelzeile 1 konnte nicht gespeichert werden!"));
             EXPECT_FALSE(SaveLabelzeile(999, orphan, {}));
         }},
        {"label designer: a line the file refuses at the commit",
         [this] {
             // The layout's key is checked only as the save commits.
             race->execute(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
             LabelzeileSatz orphan;
             orphan.LBZ_Zeile = 1;
             ui->answerMessage(ui::Ok, QStringLiteral("Labelzeile 1 konnte nicht gespeichert werden!"));
             EXPECT_FALSE(SaveLabelzeile(999, orphan, {}));
             EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Labelzeilen")).toInt(), 0);
         }},
        {"delete all: the default layout refused",
         [this] {
             const OrganiserGuard organiser;
             // The question comes before anything is written; the link ticks at the boxes after it.
             ui->whileMessageShows = [this](const QString &text) {
                 if (!text.startsWith(QLatin1String("Wirkliche")))
                     tick();
             };
             race->execute(QStringLiteral("CREATE TRIGGER refuse_layout BEFORE INSERT ON Urkunde "
                                          "BEGIN SELECT RAISE(IGNORE); END"));
             ui->answerMessage(ui::Yes, QStringLiteral("Wirkliche alle Daten löschen?"))
                 .answerMessage(ui::Ok, QStringLiteral("Urkunde (Default Urkunde) konnte nicht angelegt werden!"));
             DB_DeleteAllData();
             EXPECT_EQ(value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Wertung")).toInt(), 9);
         }},
    };
    int stamp = 0;
    for (const auto &write : writes) {
        SCOPED_TRACE(write.name);
        ui->whileMessageShows = [this](const QString &) { tick(); };
        race->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 0 WHERE WT_REF = 5"));
        // A line of its own each time: the link books a line once.
        writePlain(logPath(), "7;183500;182500;105;T" + QByteArray::number(++stamp) + "\r\n");
        write.run();
        tick();
        EXPECT_EQ(race->transactionDepth(), 0);
        EXPECT_EQ(bookedTime(), 183500);
        EXPECT_TRUE(ui->allAnswersUsed());
    }
}

// GIVEN a window holding typed input (the results screen: "Meier" typed over
// as "Meierneu", not saved) and an event download under way in the online
// window, WHEN the main window is asked to close (its close box, Alt+F4) while
// the download holds the file, THEN no box comes while the download runs (the
// scripted boxes fail the test otherwise); the download stops at its next
// record, keeps what it booked and says so; only then the windows close, and
// the typed window's question, answered "Ja", saves on its own, not inside
// the download's transaction.
TEST(OneWriter, AMainWindowCloseWaitsForTheDownloadAndEachWindowAsksAfterIt)
{
    ScriptedUiGuard ui;
    TempFolder folder;
    setProgramFolder(folder.path());
    RaceDayFixture race;
    FakePortal portal;
    race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Vorname = 'Meier' WHERE TN_REF = 1"));
    QStringList records = {downloadEventRecord(QStringLiteral("Portallauf 2026")), raceRecord(QStringLiteral("10 km")),
                           classRecord(QStringLiteral("Männer"), QStringLiteral("M"), QStringLiteral("m")),
                           disciplineRecord(QStringLiteral("10 km Lauf"))};
    constexpr int kEntries = 50;
    for (int i = 1; i <= kEntries; ++i)
        records << meldungRecord({QStringLiteral("Läufer %1").arg(i), QStringLiteral("Max"), QStringLiteral("m"),
                                  QStringLiteral("1990"), QString::number(100 + i), QStringLiteral("SV Portal")});
    portal.serveEvent(QStringLiteral("gross"), portalReply(records));
    {
        mdiMerix main;
        main.resize(1000, 700);
        main.show();
        auto *typing = new MdiChild;
        auto *surname = new QLineEdit(QStringLiteral("Meierneu"), typing);
        typing->body()->addWidget(surname);
        std::optional<int> depthAtSave;
        typing->setTypedInput({[&] { return !depthAtSave; },
                               [&] {
                                   depthAtSave = race->transactionDepth();
                                   race->execute(
                                       QStringLiteral("UPDATE Teilnehmer SET TN_Vorname = ? WHERE TN_REF = 1"),
                                       {surname->text()});
                                   return true;
                               },
                               [] {}});
        main.mdiArea()->addSubWindow(typing)->show();
        QPointer<frmOnline> online = new frmOnline;
        main.mdiArea()->addSubWindow(online)->show();
        control<QLineEdit>(online, QStringLiteral("edtVALink"))->setText(portal.eventKey(QStringLiteral("gross")));

        // Asked as the download opens its transaction: taken at its first record.
        bool askedWhileHeld = false;
        ui->whileProgressStarts = [&](int) {
            askedWhileHeld = !workingDatabaseFree();
            QCoreApplication::postEvent(main.windowHandle(), new QCloseEvent);
        };
        ui->answerMessage(ui::Ok, QStringLiteral("Abgleich abgebrochen!"))
            .answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
        press(online, QStringLiteral("cmdRetrVA"));
        ui->whileProgressStarts = nullptr;
        EXPECT_TRUE(askedWhileHeld);
        EXPECT_TRUE(main.isVisible()) << "the close follows the run";
        QCoreApplication::sendPostedEvents();

        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_FALSE(main.isVisible());
        EXPECT_EQ(depthAtSave, std::optional<int>(0));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(value(race.db(), QStringLiteral("SELECT TN_Vorname FROM Teilnehmer WHERE TN_REF = 1")).toString(),
              QStringLiteral("Meierneu"));
    // Stopped at a record boundary: the event is booked, not all of its entries, and it is not the current one.
    const int booked =
        value(race.db(), QStringLiteral("SELECT COUNT(*) FROM Wertung JOIN Lauf USING (LA_REF) JOIN "
                                        "Veranstaltung USING (VA_REF) WHERE VA_Name = 'Portallauf 2026'"))
            .toInt();
    EXPECT_LT(booked, kEntries);
    EXPECT_EQ(storedSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA")), QStringLiteral("1"));
    EXPECT_EQ(race->transactionDepth(), 0);
    setProgramFolder(QString());
}
