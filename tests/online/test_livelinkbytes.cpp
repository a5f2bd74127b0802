// Lines whose bytes Windows-1252 could not have written (81, 8D, 8F, 90, 9D)
// but UTF-8 did, through the readers that take them: the live link, which
// reads each log line from its own bytes, and a registration file read whole.
#include "onlinetesting.h"

#include "core/logsink.h"
#include "imports/registrationfiles.h"
#include "support/tablereads.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>

namespace {

// The online window with the live link on over a log the test writes; start
// number 57 has entry 10 in the current event.
class LiveLinkBytes : public OnlineWindowTest {
protected:
    void SetUp() override
    {
        race.addEntry({10, 1, 1, 1, 7, 57, 0, 0, 0});
        settings::SaveSetting(kStopwatchTitle, kStopwatchSection, kStopwatchLogKey, logPath());
        OnlineWindowTest::SetUp();
        control<QLineEdit>(window, QStringLiteral("edtDirektLink"))->setText(portal.liveLink());
        control<QCheckBox>(window, QStringLiteral("chkDirektLink"))->setChecked(true);
        control<QSlider>(window, QStringLiteral("sliDirektInterval"))->setValue(5);
    }

    QString logPath() const { return folder.filePath(QStringLiteral("stoppuhr.log")); }

    QTemporaryDir folder;
};

} // namespace

// A stamp of one Hebrew or Arabic letter is UTF-8 (D7 90, D9 81), not a
// Windows-1252 pair with a byte that code leaves undefined: each line is booked
// once under its own stamp, and none is refused as unreadable.
TEST_F(LiveLinkBytes, AStampWhoseBytesWindows1252LeavesUndefinedIsBookedOnce)
{
    writePlain(logPath(), "7;183500;182500;57;\xD7\x90\r\n"
                          "7;190000;189000;57;\xD9\x81\r\n");
    liveTick(window);
    liveTick(window);
    EXPECT_TRUE(logLines().filter(QRegularExpression(QStringLiteral("^-E-"))).isEmpty())
        << logLines().join(u'\n').toStdString();
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT ZZ_MillSek FROM Zwischenzeit WHERE WT_REF = 10 ORDER BY ZZ_REF")),
              (QStringList{"183500", "190000"}));
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT WT_MillSek, WT_MillSekNetto FROM Wertung WHERE WT_REF = 10")),
              QStringList{"190000|189000"});
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT DE_Kennung FROM Direkteinbuchung ORDER BY DE_REF")),
              (QStringList{QStringLiteral("57/\u05D0"), QStringLiteral("57/\u0641")}));
    EXPECT_EQ(portal.liveRequests().size(), 2);
}

// A registration file pasted together from a Windows-1252 line and a UTF-8
// line whose Latin letters read in both codes but for one byte Windows-1252
// leaves undefined ("č" is C4 8D, "Đ" C4 90): each line is stored as written.
TEST_F(LiveLinkBytes, ARegistrationFileStoresSuchALineAsWritten)
{
    const QString path = folder.filePath(QStringLiteral("anmeldung.csv"));
    writePlain(path, "M\xFCller;Eva;1988;w;TuS S\xFC"
                     "d;10 km\r\n"
                     "Kova\xC4\x8D;Ana;1990;w;TK \xC4\x90"
                     "akovo;10 km\r\n");
    RegistrationRun run;
    run.vaRef = 1;
    LineLog log;
    EXPECT_EQ(ReadCSVDatei(path, CsvColumns{0, 1, 2, 3, 4, 5}, run, log).stored, 2) << log.lines.join(u'\n').toStdString();
    EXPECT_EQ(rows(race.db(), QStringLiteral("SELECT TRIM(AM_Name), TRIM(AM_Vorname), TRIM(AM_Verein) FROM Anmeldung ORDER BY AM_REF")),
              (QStringList{QStringLiteral("Müller|Eva|TuS Süd"), QStringLiteral("Kovač|Ana|TK Đakovo")}));
}
