/*
 * Drives the program's self-update end to end: a version list comes from a loopback HTTP server,
 * the user's answers come from a script, and the package is installed into a temporary program
 * folder. The ProgramUpdate fixture prepares folder, server and settings before each test; offer
 * and package decide what the server hands out, and expectUntouched states what must hold after a
 * decline or a failure. Scripted answers have to be queued before the routine runs. The
 * UpdateAddress tests do without the fixture and check the choice of base address and the name of
 * the backup file.
 */
#include "shell/update.h"

#include "core/programfolder.h"
#include "gui/frmAbout.h"
#include "support/LockedPath.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/testhelpers.h"
#include "support/testzip.h"

#include <QDir>
#include <QPushButton>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Closing part of the version offers. Scripted answers match on a part of the message, so this
// text alone fits an offer of whichever version.
const QString kQuestion = QStringLiteral("Soll diese Programm Version installiert werden?");
const QString kRestart = QStringLiteral("Bitte starten Sie das Programm neu, damit die Änderungen aktiv werden!");
// Last sentence of the failure messages that follow a yes; the failure cases check that the text
// ends with it.
const QString kKept = QStringLiteral("Die installierte Programmversion bleibt erhalten.");

// A repeatable pattern that differs by seed: i * 13 % 251 takes 251 different values before it
// repeats, because 251 is prime. For seed 'a' (97) and i = 20 it gives 260 % 251 = 9, so the byte
// is 106, 'j'. Sums beyond the range of char wrap in the cast.
QByteArray programOf(char seed, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 13 % 251);
    return bytes;
}

// The names in a folder, sorted.
QStringList namesIn(const QString &folder)
{
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would also
    // make a comparison fail.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A program folder with an installed program file, an update server on the
// loopback address and the settings pointing at it. The scripted clock stands at
// 01.05.2026 10:00:00.
class ProgramUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        setProgramFolder(folder);
        writePlain(program, oldProgram);
        // The old file carries the execute right, so that the test of a successful update can
        // require it of the new file.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup);
        storeSetting(QStringLiteral("Update"), QStringLiteral("Basisadresse"),
                     server.url(QStringLiteral("quarvel/files/")));
    }
    void TearDown() override
    {
        // Program folder and test mode outlive the fixture, so both are reset here for the tests
        // that follow.
        setProgramFolder(QString());
        setTestMode(false);
    }

    void offer(const QByteArray &versionList)
    {
        // Serving a path again replaces its earlier content; the loops below rely on this to
        // change the list or the package from case to case.
        server.serve(QStringLiteral("/quarvel/files/versions.txt"), versionList);
    }
    void package(const QByteArray &zip) { server.serve(QStringLiteral("/quarvel/files/merix.zip"), zip); }
    int packageRequests() const { return server.requestCount(QStringLiteral("/quarvel/files/merix.zip")); }

    // After a failure: the old program file in place, byte for byte, and nothing beside it.
    void expectUntouched()
    {
        EXPECT_EQ(readAll(program), oldProgram);
        EXPECT_EQ(namesIn(folder), QStringList{QStringLiteral("merix")});
    }

    // The order of these members matters: they are initialised from top to bottom, folder needs
    // tmp, program needs folder, and backup needs program. In reverse, tmp is destroyed last,
    // after everything that works inside it.
    TempFolder tmp;
    LoopbackHttpServer server;
    // Shares its name with the namespace ui. Both can be used side by side because only namespaces
    // and types are looked up in front of "::".
    ScriptedUiGuard ui;
    const QString folder = tmp.file(QStringLiteral("Programm"));
    const QString program = folder + QStringLiteral("/merix");
    // The scripted time 01.05.2026 10:00:00, written as year, month, day, hour, minute and second.
    const QString backup = program + QStringLiteral("_20260501100000");
    const QByteArray oldProgram = programOf('a', 40000);
    const QByteArray newProgram = programOf('z', 90000);
};

} // namespace

TEST_F(ProgramUpdate, EveryRowOfThisProgramIsOfferedAndADeclineFetchesNothing)
{
    // The first field is compared as a number: "00", "0.0" and " 0" count as 0 just like "0",
    // while "abc" and a row without "#" are passed over. Four rows therefore lead to an offer.
    offer("0#5.1.0\r\n"      // the carriage return stays part of the version
          "1#9.9.9\n"        // another program of the maker
          "00#5.0.59#Beta\n" // an older or equal version is offered as well; a third field is ignored
          "0.0#4.0\n"
          "abc#1.0\n" // no number
          "0 ohne Versionsfeld\n"
          " 0#5.2\n"
          "\n");
    for (const QString &version :
         {QStringLiteral("5.1.0\r"), QStringLiteral("5.0.59"), QStringLiteral("4.0"), QStringLiteral("5.2")})
        ui->answerMessage(ui::No, QStringLiteral("Auf unserer Homepage steht die Version ") + version +
                                      QStringLiteral(" für Sie bereit!\r") + kQuestion);

    EXPECT_FALSE(PRJ_CheckUpdate());
    EXPECT_EQ(ui->messages().size(), 4u);
    EXPECT_EQ(ui->shown().front().style, ui::YesNo | ui::Information);
    EXPECT_EQ(packageRequests(), 0);
    expectUntouched();
}

TEST_F(ProgramUpdate, AnAcceptedVersionReplacesTheProgramAndKeepsTheOldOne)
{
    // The program file lies in a subfolder of the package and is still found by its name.
    offer("0#5.1.0\n");
    package(zipArchive({{QStringLiteral("merix-5.1.0/"), QByteArray()},
                        {QStringLiteral("merix-5.1.0/merix"), newProgram},
                        {QStringLiteral("merix-5.1.0/Hilfe.txt"), "neue Hilfe"}}));
    // checkNewVersion adds the restart message after the installation; the tests that call
    // PRJ_CheckUpdate directly script no answer for it.
    ui->answerMessage(ui::Yes, kQuestion).answerMessage(ui::Ok, kRestart);

    checkNewVersion();

    EXPECT_EQ(readAll(program), newProgram);
    EXPECT_EQ(readAll(backup), oldProgram);
    // Only the program file is installed: nothing else of the package, no temporary file.
    EXPECT_EQ(namesIn(folder), (QStringList{QStringLiteral("merix"), QStringLiteral("merix_20260501100000")}));
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Information);
}

// Two rows accepted within one second: the backup keeps the program from before
// the first installation, and the second installation replaces the first.
TEST_F(ProgramUpdate, TwoAcceptedRowsLeaveOneBackupOfTheOldProgram)
{
    offer("0#5.1.0\n0#5.1.1\n");
    package(zipArchive({{QStringLiteral("merix"), newProgram}}));
    ui->answerMessage(ui::Yes, QStringLiteral("5.1.0")).answerMessage(ui::Yes, QStringLiteral("5.1.1"));

    EXPECT_TRUE(PRJ_CheckUpdate());
    // The package is fetched once for each accepted row, although the address is the same both
    // times.
    EXPECT_EQ(packageRequests(), 2);
    EXPECT_EQ(readAll(program), newProgram);
    // The clock stands still, so both installations arrive at the same backup name. If the second
    // one wrote its backup over the first, this file would hold newProgram.
    EXPECT_EQ(readAll(backup), oldProgram);
    EXPECT_EQ(namesIn(folder), (QStringList{QStringLiteral("merix"), QStringLiteral("merix_20260501100000")}));
}

TEST_F(ProgramUpdate, NoUsableVersionListIsToldAndNothingChanges)
{
    // Port 0 lets the system pick a free port. Its number has to be read before close, and
    // afterwards a connection to it finds no listener.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString deadServer = QStringLiteral("http://127.0.0.1:%1/quarvel/files/").arg(probe.serverPort());
    probe.close();

    const struct {
        const char *name;
        std::optional<QByteArray> versionList; // nothing: the server has none
        // Empty means the fixture's own server.
        QString base;
        QString message;
    } cases[] = {
        {"server down", QByteArray("0#5.1.0\n"), deadServer,
         QStringLiteral("Keine Versionsinformationen im Internet gefunden!")},
        {"empty list", QByteArray(), QString(), QStringLiteral("Keine Versionsinformationen im Internet gefunden!")},
        {"no list on the server", std::nullopt, QString(), QStringLiteral("Keine Versions Informationen gefunden!")},
        {"error page with rows behind it", QByteArray("<title>404 not FOUND</title>\n0#5.1.0\n"), QString(),
         QStringLiteral("Keine Versions Informationen gefunden!")},
        {"no row of this program", QByteArray("1#5.1.0\n2#3.0\n"), QString(),
         QStringLiteral("Keine Versionsinformationen für dieses Programm gefunden!")},
        {"blank lines only", QByteArray("\xEF\xBB\xBF\r\n\r\n"), QString(),
         QStringLiteral("Keine Versionsinformationen für dieses Programm gefunden!")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.versionList)
            offer(*c.versionList);
        else
            server.forget(QStringLiteral("/quarvel/files/versions.txt"));
        // Stored again in each round, since the first case leaves the dead address in the
        // settings.
        storeSetting(QStringLiteral("Update"), QStringLiteral("Basisadresse"),
                     c.base.isEmpty() ? server.url(QStringLiteral("quarvel/files/")) : c.base);
        // A script for this case alone, so that the count of shown messages below starts at zero.
        ScriptedUiGuard script;
        script->answerMessage(ui::Ok, c.message);
        EXPECT_FALSE(PRJ_CheckUpdate());
        // Ends the test if nothing was shown, because back() on an empty list is undefined.
        ASSERT_EQ(script->shown().size(), 1u);
        // The whole text is compared: two of the messages differ merely in "Versionsinformationen"
        // and "Versions Informationen", and each belongs to different causes.
        EXPECT_EQ(script->shown().back().text, c.message);
        expectUntouched();
    }
    EXPECT_EQ(packageRequests(), 0);
}

// A failure after the user said yes: its message names the step, the old program
// file stays byte for byte, and no later success is claimed.
TEST_F(ProgramUpdate, AFailedInstallationKeepsTheOldProgram)
{
    offer("0#5.1.0\n");
    QByteArray damaged = zipArchive({{QStringLiteral("merix"), newProgram}});
    // Flips four bits of one byte and leaves the length as it was, so the damage shows in the
    // content and not in the size.
    damaged[damaged.indexOf(newProgram.left(64)) + 100] ^= 0x55;
    // Files an earlier run left in the temporary folder are never taken.
    const QString temp = tmp.file(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("/entpackt")));
    writePlain(temp + QStringLiteral("/merix"), newProgram);
    writePlain(temp + QStringLiteral("/entpackt/merix"), newProgram);
    // Keeps "not set" apart from "set but empty", so that the end of the test can restore either
    // state.
    const std::optional<QByteArray> previousTemp =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    // Qt takes its temporary folder from TMPDIR on Unix, so the routine now works beside the two
    // planted files. Picking up one of them would install newProgram and fail expectUntouched.
    qputenv("TMPDIR", QFile::encodeName(temp));

    // In the last case neither a name with other capitals and an ending nor a folder called
    // "merix" counts as the program file.
    const struct {
        const char *name;
        std::optional<QByteArray> zip; // nothing: the server has no package
        QString message;
    } cases[] = {
        {"no package on the server", std::nullopt, QStringLiteral("konnte nicht heruntergeladen werden!")},
        {"damaged package", damaged,
         QStringLiteral("konnte nicht entpackt werden:\rDie komprimierte Datei ist beschädigt.")},
        {"a page instead of a package", QByteArray("<html>Wartung</html>"),
         QStringLiteral("konnte nicht entpackt werden:\rDie Datei ist kein Zip-Archiv.")},
        {"package without the program file",
         zipArchive({{QStringLiteral("Merix.exe"), newProgram}, {QStringLiteral("bin/merix/"), QByteArray()}}),
         QStringLiteral("enthält keine Programmdatei \"merix\"!")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.zip)
            package(*c.zip);
        else
            server.forget(QStringLiteral("/quarvel/files/merix.zip"));
        ScriptedUiGuard script;
        script->answerMessage(ui::Yes, kQuestion).answerMessage(ui::Ok, c.message);
        EXPECT_FALSE(PRJ_CheckUpdate());
        EXPECT_TRUE(script->shown().back().text.endsWith(kKept)) << script->shown().back().text.toStdString();
        EXPECT_EQ(script->shown().back().style, ui::OkOnly | ui::Exclamation);
        expectUntouched();
    }
    // The private temporary folders are gone; what was there before is still there.
    EXPECT_EQ(namesIn(temp), (QStringList{QStringLiteral("entpackt"), QStringLiteral("merix")}));
    // The environment belongs to the whole process and would otherwise point later tests at a
    // deleted folder.
    if (previousTemp)
        qputenv("TMPDIR", *previousTemp);
    else
        qunsetenv("TMPDIR");
}

TEST_F(ProgramUpdate, AProgramFolderThatCannotBeWrittenIsRefused)
{
    offer("0#5.1.0\n");
    package(zipArchive({{QStringLiteral("merix"), newProgram}}));
    // Released at the end of the test body, before the fixture removes the temporary folder, which
    // needs the write rights back.
    const LockedPath locked(folder);
    if (!locked.locked())
        GTEST_SKIP() << "this system lets the test write into any folder";

    // The button asks for the rights first and fetches nothing without them.
    ui->answerMessage(ui::Ok, QStringLiteral("Sie benötigen Admin-Brechtigung für diese Funktion!!!"));
    checkNewVersion();
    // Covers every path, so not even the version list was asked for.
    EXPECT_TRUE(server.requests().isEmpty());

    // The routine itself fails at writing beside the program file.
    ui->answerMessage(ui::Yes, kQuestion).answerMessage(ui::Ok, QStringLiteral("konnte nicht in den Programmordner"));
    EXPECT_FALSE(PRJ_CheckUpdate());
    expectUntouched();
}

TEST_F(ProgramUpdate, TheAboutWindowRunsTheInstalledRoutine)
{
    // Comes before the window is built, because the button's state is checked right after
    // construction.
    installProgramUpdate();
    offer("0#5.1.0\n");
    {
        frmAbout about;
        // click() does nothing on a disabled button, so the test stops here instead of going on
        // without an update.
        ASSERT_TRUE(about.cmdCheckNewVersion()->isEnabled());
        ui->answerMessage(ui::No, kQuestion);
        about.cmdCheckNewVersion()->click();
    }
    // The routine is held by the class, not by the window, and would stay set for later tests.
    frmAbout::setUpdateRoutine({});
    expectUntouched();
}

TEST(UpdateAddress, OnlyTheExactTestWordSwitchesToTheLocalServer)
{
    TempFolder tmp;
    const struct {
        QStringList arguments;
        bool testMode;
    } cases[] = {
        {{QStringLiteral("QZVK")}, true},
        {{QStringLiteral("qzvk")}, false},
        {{QStringLiteral("Qzvk")}, false},
        {{QStringLiteral("QZVK"), QStringLiteral("x")}, false},
        {{QStringLiteral("x"), QStringLiteral("QZVK")}, false},
        {{QStringLiteral("QZVK ")}, false},
        {{}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u'|').toStdString());
        setTestMode(isTestModeCommandLine(c.arguments));
        EXPECT_EQ(testMode(), c.testMode);
        // Outside test mode the built-in address is expected here because no folder is configured
        // yet; the setting is stored after the loop.
        EXPECT_EQ(updateBaseAddress(), c.testMode ? QStringLiteral("http://localhost/files/") : kUpdateBaseAddress);
    }
    EXPECT_TRUE(kUpdateBaseAddress.startsWith(QStringLiteral("https://")));
    // The closing slash is needed because the file names are appended directly, as in
    // "/quarvel/files/" and "versions.txt".
    EXPECT_TRUE(kUpdateBaseAddress.endsWith(QStringLiteral("/quarvel/files/")));

    // A configured folder serves outside test mode only.
    storeSetting(QStringLiteral("Update"), QStringLiteral("Basisadresse"), QStringLiteral("http://intern/merix/"));
    setTestMode(false);
    EXPECT_EQ(updateBaseAddress(), QStringLiteral("http://intern/merix/"));
    setTestMode(true);
    EXPECT_EQ(updateBaseAddress(), kTestModeUpdateAddress);
    // No TearDown resets the mode for this test, so it does so itself.
    setTestMode(false);
}

TEST(UpdateAddress, TheBackupNameCarriesTheMomentOfInstallation)
{
    // The single-digit month is padded to "01" and the hour counts to 24, which keeps the stamp at
    // 14 digits.
    EXPECT_EQ(programBackupPath(QStringLiteral("/opt/merix/merix"), QDateTime(QDate(2024, 1, 31), QTime(15, 45, 0))),
              QStringLiteral("/opt/merix/merix_20240131154500"));
}
