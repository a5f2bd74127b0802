#include "core/programfolder.h"
#include "db/createdatabase.h"
#include "db/livemarks.h"
#include "db/maintenance.h"
#include "db/owedrankings.h"
#include "db/workingdatabase.h"
#include "online/livelink.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/dao/dao.h"
#include "platform/menu/CommandBar.h"
#include "shell/dispatcher.h"
#include "shell/frmGetDatabase.h"
#include "shell/mdiMerix.h"
#include "shell/startup.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSysInfo>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>
#include <sys/stat.h>

// Readable texts in failure messages.
namespace {

const QString kApp = appTitle();

QString lastUser(const QString &key)
{
    return storedSetting(QStringLiteral("LastUser"), key);
}

void setLastUser(const QString &key, const QString &value)
{
    storeSetting(QStringLiteral("LastUser"), key, value);
}

// What the chooser looked like when start-up opened it, and what the user did.
struct ChooserVisit {
    bool opened = false;
    bool onRequest = false;
    QString shownPath;
};

class Startup : public ::testing::Test {
protected:
    // Two events of one club, "Stadtlauf" (1) and "Waldlauf" (2), each with
    // race, age class M30 and discipline of its own number, and no entry.
    static void insertTwoEvents(dao::Database &db)
    {
        for (const char *sql : {
                 "INSERT INTO Verein (VE_REF, VE_Name) VALUES (101, 'LG Nord')",
                 "INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) VALUES (101, 'U', 'U', 0)",
                 "INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF) VALUES (1, 'Stadtlauf', 101, 101)",
                 "INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF) VALUES (2, 'Waldlauf', 101, 101)",
             })
            db.execute(QString::fromUtf8(sql));
        for (int event : {1, 2})
            for (const QString &sql :
                 {QStringLiteral("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                                 "VALUES (%1, '10 km', %1, 0, 1, 999)"),
                  QStringLiteral("INSERT INTO Altersklasse (KL_REF, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, "
                                 "KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (%1, %1, 'M30', 'M30', 'm', 1900, 2020, 0)"),
                  QStringLiteral("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (%1, 'D', %1, 'D')")})
                db.execute(sql.arg(event));
    }

    void SetUp() override
    {
        setProgramFolder(folder.path());
        // The shipped help texts, so that start-up has nothing to say about them.
        const QString help = QDir(qEnvironmentVariable("MERIX_RESOURCE_DIR")).filePath(QStringLiteral("Hilfe.txt"));
        ASSERT_TRUE(QFile::copy(help, folder.file(QStringLiteral("Hilfe.txt"))));
        setLastUser(QStringLiteral("Splashscreen"), QStringLiteral("0"));
    }
    void TearDown() override
    {
        frmGetDatabase::setModalRunner({});
        closeWorkingDatabase();
        gDatenbankPfad.clear();
        setProgramFolder(QString());
    }

    // A database file as the program makes it.
    QString makeDatabase(const QString &name = QStringLiteral("Merix.mdb"))
    {
        const QString path = folder.file(name);
        EXPECT_TRUE(DB_CreateDatabase(path));
        gDatenbankNeu.reset();
        return path;
    }
    // A file with this database in use, ended cleanly last time, nothing pending.
    QString useDatabase(const QString &name = QStringLiteral("Merix.mdb"))
    {
        const QString path = makeDatabase(name);
        setLastUser(QStringLiteral("Datenbank"), path);
        setLastUser(QStringLiteral("Unload"), QStringLiteral("1"));
        setLastUser(QStringLiteral("DBStartupAction"), QStringLiteral("0"));
        return path;
    }
    // The chooser records its look; pickFile browses (the test queues the file
    // dialog's answer), confirm presses "&weitermachen", else it is closed.
    void onChooser(bool confirm, bool pickFile = false)
    {
        frmGetDatabase::setModalRunner([this, confirm, pickFile](frmGetDatabase &chooser) {
            visit.opened = true;
            visit.onRequest = chooser.onRequest();
            visit.shownPath = chooser.edtDatabase()->text();
            if (pickFile)
                chooser.cmdSelDatabase_Click();
            if (confirm)
                chooser.cmdOK_Click();
        });
    }

    // A start on a copy of the file on a disk with freeBytes left (a child
    // process): its one message holds said and is answered; then check runs
    // in that run and gives the child's code (0 when right; not 1, 2 or 6).
    // The file as the run left it is copied to roomy. kNoFullDiskHere where
    // no such disk can be made.
    int startOnAFullDisk(const QString &path, qint64 freeBytes, const QString &said, const QString &roomy,
                         const std::function<int(mdiMerix &main)> &check)
    {
        return onAFullDisk(path, freeBytes, [&](const QString &copy) {
            setLastUser(QStringLiteral("Datenbank"), copy);
            ui->answerMessage(ui::Ok, said);
            const size_t shownBefore = ui->shown().size();
            int code = 0;
            {
                mdiMerix main;
                MDIForm_Load(main);
                if (!gDatenbank)
                    return 1;
                if (ui->shown().size() - shownBefore != 1 || !ui->allAnswersUsed() || !ui->errors().empty())
                    return 2;
                code = check(main);
            }
            closeWorkingDatabase();
            return QFile::copy(copy, roomy) ? code : 6;
        });
    }
    // A start on the file at path that says nothing.
    void startWithoutAWord(mdiMerix &main, const QString &path)
    {
        setLastUser(QStringLiteral("Datenbank"), path);
        const size_t shownBefore = ui->shown().size();
        MDIForm_Load(main);
        ASSERT_NE(gDatenbank, nullptr);
        EXPECT_EQ(ui->shown().size(), shownBefore);
        EXPECT_TRUE(ui->errors().empty());
    }

    ScriptedUiGuard ui;
    TempFolder folder;
    ScopedEnvironment dataHome{"XDG_DATA_HOME", folder.file(QStringLiteral("daten"))};
    ChooserVisit visit;
};

qint64 rowCount(const QString &sql)
{
    dao::Recordset rs = gDatenbank->openRecordset(sql);
    return rs.eof() ? 0 : rs.field(0).toLongLong();
}

// Room left beside a dated copy of a bloated file: enough to open the file,
// not enough to compact it.
constexpr qint64 kRoomBesideTheCopy = 160 * 1024;

// Makes the file large with data that is then deleted: only a compaction gives
// the room back.
void bloat(const QString &path)
{
    auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
    db->execute(QStringLiteral("CREATE TABLE Ballast (B BLOB)"));
    for (int i = 0; i < 40; ++i)
        db->execute(QStringLiteral("INSERT INTO Ballast VALUES (zeroblob(50000))"));
    db->execute(QStringLiteral("DROP TABLE Ballast"));
}

// Bloats the file at path and keeps a template of it beside it, which each case
// of a table starts from (startFrom).
QString bloatedTemplate(const QString &path)
{
    bloat(path);
    const QString bloated = QFileInfo(path).absoluteDir().filePath(QStringLiteral("Vorlage.mdb"));
    EXPECT_TRUE(QFile::copy(path, bloated));
    return bloated;
}

// The bloated file at path as each case of a table starts from it: put back
// from the template, with no dated copy of the day beside it (its path given).
QString startFrom(const QString &bloated, const QString &path, const QDate &day)
{
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(bloated, path));
    const QString copy = datedCopyPath(path, day);
    QFile::remove(copy);
    return copy;
}

} // namespace

TEST_F(Startup, FirstStartOnAnEmptyFolderCreatesTheProposedFileAndAsksForARestart)
{
    onChooser(true);
    ui->answerMessage(ui::Ok, QStringLiteral("Datenbank erfolgreich angelegt!"));
    ui->answerMessage(ui::Ok, QStringLiteral("Quarvel Merix wird jetzt beendet, bitte neu starten!"));
    {
        mdiMerix main;
        EXPECT_THROW(MDIForm_Load(main), ui::ProgramEnded);
    }
    EXPECT_TRUE(visit.opened);
    EXPECT_FALSE(visit.onRequest);
    // Not the program folder, which an installed program may not write: the
    // user's own data folder, made for it.
    const QString proposed = folder.file(QStringLiteral("daten/%1/Merix.mdb").arg(QCoreApplication::applicationName()));
    EXPECT_EQ(visit.shownPath, proposed);
    EXPECT_TRUE(QFile::exists(proposed));
    EXPECT_EQ(lastUser(QStringLiteral("Datenbank")), proposed);
    EXPECT_EQ(lastUser(QStringLiteral("DBStartupAction")), QStringLiteral("1"));
    EXPECT_EQ(gDatenbank, nullptr);
    // The run ended before its window was activated: the clean-end mark stays absent.
    EXPECT_EQ(lastUser(QStringLiteral("Unload")), QStringLiteral("<absent>"));

    // The restart works on the new file; the pending compaction is done and reset.
    mdiMerix main;
    MDIForm_Load(main);
    ASSERT_NE(gDatenbank, nullptr);
    EXPECT_EQ(gDatenbankPfad, proposed);
    EXPECT_EQ(lastUser(QStringLiteral("DBStartupAction")), QStringLiteral("0"));
    EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM Verein WHERE VE_Name = 'ohne Verein'")), 1);
}

TEST_F(Startup, NormalStartOpensUpgradesEnsuresDefaultsAndTheRunEndsCleanly)
{
    const QString path = useDatabase();
    dao::Database::open(path, QString::fromLatin1(dao::kPassword))
        ->deleteQueryDef(QStringLiteral("pS_VE_GetAllValues"));
    setLastUser(QStringLiteral("Splashscreen"), QStringLiteral("True"));
    setLastUser(QStringLiteral("Abfragen Filetime"), QStringLiteral("0"));
    mdiMerix main;
    MDIForm_Load(main);

    ASSERT_NE(gDatenbank, nullptr);
    EXPECT_EQ(gDatenbank->path(), path);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Quarvel Merix V 5.0.59"));
    EXPECT_EQ(main.panelText(2), QDir::toNativeSeparators(path));
    EXPECT_EQ(lastUser(QStringLiteral("AppPath")), folder.path());
    EXPECT_EQ(lastUser(QStringLiteral("DBStartupAction")), QStringLiteral("0"));
    EXPECT_EQ(gTemplatePath, folder.file(QStringLiteral("Template.html")));
    {
        dao::Recordset v =
            gDatenbank->openRecordset(QStringLiteral("SELECT VER_Database, VER_SQLQueries FROM Version"));
        ASSERT_FALSE(v.eof());
        EXPECT_DOUBLE_EQ(v.field(0).toDouble(), 1.4);
        EXPECT_DOUBLE_EQ(v.field(1).toDouble(), 1.4);
    }
    EXPECT_TRUE(gDatenbank->fieldExists(QStringLiteral("Wertung"), QStringLiteral("WT_ZeitNetto")));
    EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM Verein WHERE VE_Name = 'ohne Verein'")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM Urkunde WHERE UK_Name = 'Default Urkunde'")), 1);
    // The stored query lost from the file is installed again, and the start marks it.
    EXPECT_TRUE(gDatenbank->hasQueryDef(QStringLiteral("pS_VE_GetAllValues")));
    EXPECT_EQ(lastUser(QStringLiteral("Abfragen Filetime")), QStringLiteral("1"));

    // Working: the run counts as not ended cleanly until the window closes.
    main.MDIForm_Activate();
    EXPECT_EQ(lastUser(QStringLiteral("Unload")), QStringLiteral("0"));
    main.resize(800, 600);
    EXPECT_TRUE(main.close());
    EXPECT_EQ(lastUser(QStringLiteral("Unload")), QStringLiteral("1"));
    EXPECT_EQ(lastUser(QStringLiteral("MDILastWidth")), QStringLiteral("12000"));
    EXPECT_EQ(lastUser(QStringLiteral("MDILastHeight")), QStringLiteral("9000"));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("USERLAYOUT.TB"))));
}

TEST_F(Startup, FirstStartWithTheChooserClosedSaysSoBeforeTheEnd)
{
    onChooser(false);
    ui->answerMessage(ui::Ok, QStringLiteral("Keine Datenbank gewählt."));
    mdiMerix main;
    EXPECT_THROW(MDIForm_Load(main), ui::ProgramEnded);
    EXPECT_TRUE(visit.opened);
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Information);
    EXPECT_EQ(lastUser(QStringLiteral("Datenbank")), QStringLiteral("<absent>"));
    EXPECT_EQ(gDatenbank, nullptr);
}

TEST_F(Startup, DatabaseThatCannotBeOpenedEndsTheRunAfterTheChooser)
{
    struct Case {
        const char *name;
        const char *kind; // "password", "text", "missing", "nofolder", "empty"
        bool confirm;
        const char *message; // what the start says before the chooser
    };
    const Case cases[] = {
        {"other password, chooser closed", "password", false, "Keine gültige Datenbank! (Passwort stimmt nicht)"},
        {"other password, chooser confirmed", "password", true, "Keine gültige Datenbank! (Passwort stimmt nicht)"},
        {"not a database", "text", false, "ist keine Datenbank von Quarvel Merix."},
        {"missing file", "missing", false, nullptr},
        {"missing file, chooser confirmed", "missing", true, nullptr},
        {"missing folder", "nofolder", false, nullptr},
        {"empty stored path", "empty", false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString kind = QString::fromLatin1(c.kind);
        QString path = folder.file(QStringLiteral("Lauf.mdb"));
        QFile::remove(path);
        if (kind == QStringLiteral("password")) {
            dao::Database::create(path, QStringLiteral("anderes"));
        } else if (kind == QStringLiteral("text")) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("keine Datenbank\r\n").repeated(200));
        } else if (kind == QStringLiteral("nofolder")) {
            path = folder.file(QStringLiteral("fehlt/Lauf.mdb"));
        } else if (kind == QStringLiteral("empty")) {
            path.clear();
        }
        setLastUser(QStringLiteral("Datenbank"), path);
        setLastUser(QStringLiteral("Unload"), QStringLiteral("1"));
        setLastUser(QStringLiteral("DBStartupAction"), QStringLiteral("0"));
        // The chooser stores the proposed new file when confirmed.
        const QString other = folder.file(QStringLiteral("Neu.mdb"));
        QFile::remove(other);
        visit = {};
        onChooser(c.confirm, c.confirm);
        if (c.message)
            ui->answerMessage(ui::Ok, QString::fromUtf8(c.message));
        // A chooser closed where no message said why ends with a word.
        if (!c.confirm && !c.message)
            ui->answerMessage(ui::Ok, QStringLiteral("Keine Datenbank gewählt."));
        if (c.confirm) {
            ui->answerFile(other);
            ui->answerMessage(ui::Ok, QStringLiteral("Datenbank erfolgreich angelegt!"));
            ui->answerMessage(ui::Ok, QStringLiteral("bitte neu starten!"));
        }
        const size_t shownBefore = ui->shown().size();
        mdiMerix main;
        EXPECT_THROW(MDIForm_Load(main), ui::ProgramEnded);
        EXPECT_TRUE(visit.opened);
        EXPECT_FALSE(visit.onRequest);
        EXPECT_EQ(gDatenbank, nullptr);
        EXPECT_EQ(lastUser(QStringLiteral("DBStartupAction")), QStringLiteral("1"));
        EXPECT_EQ(lastUser(QStringLiteral("Datenbank")), c.confirm ? other : path);
        if (c.message) {
            ASSERT_GT(ui->shown().size(), shownBefore);
            EXPECT_EQ(ui->shown()[shownBefore].style, ui::OkOnly | ui::Critical);
        }
        EXPECT_TRUE(ui->allAnswersUsed());
    }
}

// Each fault of the file gets one message of its own, also after an unclean end
// (the compaction that runs first says nothing about a file it cannot work on),
// and the file keeps its bytes.
TEST_F(Startup, EachFaultOfTheFileGetsExactlyOneMessageAndTheFileStaysAsItWas)
{
    ShortLockWait shortWait;
    struct Case {
        const char *name;
        std::function<void(const QString &)> arrange;
        OtherProgram::Holding *holding;
        const char *message;
        bool chooser;
    };
    OtherProgram::Holding writing = OtherProgram::Holding::Writing;
    OtherProgram::Holding locking = OtherProgram::Holding::Locking;
    const char *notOurs = "ist keine Datenbank von Quarvel Merix.";
    const char *cutShort = "ist leer oder unvollständig";
    const Case cases[] = {
        {"another key",
         [](const QString &p) {
             QFile::remove(p);
             dao::Database::create(p, QStringLiteral("anderes"))->execute(QStringLiteral("CREATE TABLE t (a)"));
         },
         nullptr, "Keine gültige Datenbank! (Passwort stimmt nicht)", true},
        {"a plain database of another program", [](const QString &p) { makePlainDatabase(p); }, nullptr, notOurs, true},
        {"random bytes", [](const QString &p) { writeRandomBytes(p, 20000); }, nullptr, notOurs, true},
        {"a text file", [](const QString &p) { writePlain(p, QByteArray("keine Datenbank\r\n").repeated(200)); },
         nullptr, notOurs, true},
        {"a stub of a creation that broke off",
         [](const QString &p) {
             QFile::remove(p);
             makeStub(p);
         },
         nullptr, notOurs, true},
        {"an empty file", [](const QString &p) { writePlain(p, QByteArray()); }, nullptr, cutShort, true},
        {"1,000 bytes", [](const QString &p) { writeRandomBytes(p, 1000); }, nullptr, cutShort, true},
        {"a copy cut in half", [](const QString &p) { cutInHalf(p); }, nullptr, cutShort, true},
        {"cut inside a page", [](const QString &p) { cutInsideLastPage(p); }, nullptr, cutShort, true},
        {"a page in the middle damaged, no repair", [](const QString &p) { damageMiddlePage(p); }, nullptr,
         "ist beschädigt.", true},
        {"the last page damaged, no repair", [](const QString &p) { damageLastPage(p); }, nullptr, "ist beschädigt.",
         true},
        {"another program writing", [](const QString &) {}, &writing, "von einem anderen Programm benutzt", false},
        {"another program holding the file", [](const QString &) {}, &locking, "von einem anderen Programm benutzt",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        closeWorkingDatabase();
        const QString path = folder.file(QStringLiteral("Lauf.mdb"));
        QFile::remove(path);
        useDatabase(QStringLiteral("Lauf.mdb"));
        setLastUser(QStringLiteral("Unload"), QStringLiteral("0"));
        c.arrange(path);
        std::unique_ptr<OtherProgram> other;
        if (c.holding)
            other = std::make_unique<OtherProgram>(path, *c.holding);
        const QByteArray before = readAll(path);
        visit = {};
        onChooser(false);
        ui->answerMessage(c.chooser && QString::fromUtf8(c.message).contains(QStringLiteral("beschädigt")) ? ui::No
                                                                                                           : ui::Ok,
                          QString::fromUtf8(c.message));
        const size_t shownBefore = ui->shown().size();
        mdiMerix main;
        EXPECT_THROW(MDIForm_Load(main), ui::ProgramEnded);
        EXPECT_EQ(ui->shown().size() - shownBefore, 1u);
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(visit.opened, c.chooser);
        EXPECT_EQ(gDatenbank, nullptr);
        EXPECT_EQ(readAll(path), before);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("_new")));
    }
}

// Another program that only reads the file (a backup, a database shell) does
// not keep the program out: the start completes without a word, also after
// an unclean end (its compaction included).
TEST_F(Startup, AnotherProgramReadingTheFileDoesNotStopTheStart)
{
    ShortLockWait shortWait;
    const QString path = useDatabase(QStringLiteral("Lauf.mdb"));
    {
        mdiMerix first; // the first start completes the file
        MDIForm_Load(first);
    }
    for (const char *lastEnd : {"1", "0"}) {
        SCOPED_TRACE(lastEnd);
        closeWorkingDatabase();
        setLastUser(QStringLiteral("Unload"), QString::fromLatin1(lastEnd));
        OtherProgram reader(path, OtherProgram::Holding::Reading);
        mdiMerix main;
        MDIForm_Load(main);
        ASSERT_NE(gDatenbank, nullptr);
        EXPECT_TRUE(ui->shown().empty());
        EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM Verein WHERE VE_Name = 'ohne Verein'")), 1);
    }
}

TEST_F(Startup, ADamagedFileThatCannotBeRepairedSaysSoAndOffersAnotherFile)
{
    const QString path = useDatabase(QStringLiteral("Lauf.mdb"));
    damageMiddlePage(path);
    const QByteArray before = readAll(path);
    onChooser(false);
    ui->answerMessage(ui::Yes, QStringLiteral("ist beschädigt.\n\nSoll sie jetzt repariert werden?"));
    ui->answerMessage(ui::Ok, QStringLiteral("konnte nicht repariert werden"));
    mdiMerix main;
    EXPECT_THROW(MDIForm_Load(main), ui::ProgramEnded);
    EXPECT_TRUE(visit.opened);
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_EQ(readAll(path), before);
}

// Also after an unclean end: the compaction that runs first does not rebuild
// the index without a word, and the opening after it checks the file itself.
TEST_F(Startup, ADamagedIndexIsRepairedOnRequestAndTheStartGoesOn)
{
    for (const char *lastEnd : {"1", "0"}) {
        SCOPED_TRACE(lastEnd);
        closeWorkingDatabase();
        const QString path = folder.file(QStringLiteral("Lauf.mdb"));
        QFile::remove(path);
        useDatabase(QStringLiteral("Lauf.mdb"));
        setLastUser(QStringLiteral("Unload"), QString::fromLatin1(lastEnd));
        {
            // The index entries were made for another column than the one the index claims.
            auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
            db->execute(QStringLiteral("INSERT INTO Verein (VE_Name) VALUES ('LG Nordheide')"));
            db->execute(QStringLiteral("PRAGMA writable_schema = ON"));
            db->execute(QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX \"VE_Index_3\" ON \"Verein\" "
                                       "(\"VE_Ort\")' WHERE name = 'VE_Index_3'"));
        }
        ui->answerMessage(ui::Yes, QStringLiteral("ist beschädigt."));
        ui->answerMessage(ui::Ok, QStringLiteral("Reperatur der Datenbank abgeschlossen!"));
        mdiMerix main;
        MDIForm_Load(main);
        ASSERT_NE(gDatenbank, nullptr);
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_TRUE(ui->errors().empty());
        EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM Verein WHERE VE_Name = 'LG Nordheide'")), 1);
        EXPECT_EQ(gDatenbank->openRecordset(QStringLiteral("PRAGMA integrity_check")).field(0).toString(),
                  QStringLiteral("ok"));
    }
}

// A read-only file: one message that nothing can be saved and what helps; the
// start completes and writes nothing. The tests may run as root, for whom no
// file is read-only: the start runs as another user then.
TEST_F(Startup, AReadOnlyFileGetsOneMessageTheStartCompletesAndNothingIsWritten)
{
    const QString path = useDatabase(QStringLiteral("Lauf.mdb"));
    {
        mdiMerix first; // the first start completes the file
        MDIForm_Load(first);
    }
    closeWorkingDatabase();
    setLastUser(QStringLiteral("Unload"), QStringLiteral("0"));
    const QByteArray before = readAll(path);
    allowEveryone(folder.path());
    ::chmod(QFile::encodeName(path).constData(), 0444);
    const size_t shownBefore = ui->shown().size();
    const int result = inChildProcess(
        [&] {
            ui->answerMessage(ui::Ok,
                              QStringLiteral("ist schreibgeschützt: Änderungen können nicht gespeichert werden."));
            mdiMerix main;
            MDIForm_Load(main);
            if (!gDatenbank || !gDatenbank->isReadOnly())
                return 1;
            if (ui->shown().size() - shownBefore != 1 || !ui->allAnswersUsed())
                return 2;
            return ui->errors().empty() ? 0 : 3;
        },
        true);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readAll(path), before);
}

// A second copy ends before anything else: of the same user with the words
// every start has always said, on a file another copy works on (another user)
// naming that file and its lock, and one another computer runs naming that
// computer.
TEST_F(Startup, SecondInstanceIsRefusedBeforeAnythingElse)
{
    const QString path = useDatabase();
    const QString lock = folder.file(QStringLiteral("Merix.mdb.lock"));
    const struct {
        const char *name;
        ui::InstanceFound found;
        QString text;
    } cases[] = {
        {"the same user",
         {ui::SingleInstance::OtherCopy, ui::InstanceLockOf::Settings, lock},
         QStringLiteral("Quarvel Merix läuft bereits!")},
        {"another user on the file",
         {ui::SingleInstance::OtherCopy, ui::InstanceLockOf::Database, lock},
         QStringLiteral("Quarvel Merix läuft bereits!\n\nDie Datenbank \"%1\" ist schon geöffnet, vielleicht von "
                        "einem anderen Benutzer dieses Rechners (Sperrdatei \"%2\").")
             .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(lock))},
        {"a copy on another computer that runs",
         {ui::SingleInstance::OtherCopy, ui::InstanceLockOf::Database, lock, QStringLiteral("rechner-buero")},
         QStringLiteral("Quarvel Merix läuft bereits auf dem Rechner \"rechner-buero\"!\n\nDie Sperrdatei \"%1\" "
                        "ist dort noch in Gebrauch.")
             .arg(QDir::toNativeSeparators(lock))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setLastUser(QStringLiteral("Unload"), QStringLiteral("0"));
        settings::DeleteSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("AppPath"));
        const size_t shownBefore = ui->shown().size();
        ui->instance = c.found;
        ui->answerMessage(ui::Ok, QStringLiteral("Quarvel Merix läuft bereits"));
        mdiMerix main;
        EXPECT_THROW(MDIForm_Load(main), ui::ProgramEnded);
        ASSERT_EQ(ui->shown().size(), shownBefore + 1);
        EXPECT_EQ(ui->shown().back().text, c.text);
        EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Information);
        EXPECT_EQ(gDatenbank, nullptr);
        EXPECT_EQ(lastUser(QStringLiteral("AppPath")), QStringLiteral("<absent>"));
        EXPECT_EQ(lastUser(QStringLiteral("Unload")), QStringLiteral("0"));
        EXPECT_EQ(ui->instancesTaken.back().databasePath, path);
    }
}

// GIVEN a lock another computer wrote, WHEN the program starts, THEN it asks,
// naming the computer, the lock and the file, with "Nein" proposed: "Nein"
// ends the start before anything else; "Ja" takes the locks again with that
// computer said to have ended, and the start goes on.
TEST_F(Startup, AnotherComputersLockIsAskedAboutAndOnlyJaStarts)
{
    const QString path = useDatabase();
    const QString lock = folder.file(QStringLiteral("Merix.mdb.lock"));
    const struct {
        const char *name;
        ui::InstanceLockOf of;
        QString computer;
        ui::Answer answer;
        QString says;
    } cases[] = {
        {"the file's lock, Nein", ui::InstanceLockOf::Database, QStringLiteral("rechner-buero"), ui::No,
         QStringLiteral("Die Datenbank \"%1\" wurde auf dem Rechner \"rechner-buero\" mit Quarvel Merix geöffnet "
                        "(Sperrdatei \"%2\").")
             .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(lock))},
        {"the file's lock, Ja", ui::InstanceLockOf::Database, QStringLiteral("rechner-buero"), ui::Yes,
         QStringLiteral("auf dem Rechner \"rechner-buero\"")},
        {"the settings folder's lock", ui::InstanceLockOf::Settings, QStringLiteral("rechner-buero"), ui::Yes,
         QStringLiteral("Quarvel Merix wurde auf dem Rechner \"rechner-buero\" mit denselben Einstellungen "
                        "gestartet (Sperrdatei \"%1\").")
             .arg(QDir::toNativeSeparators(lock))},
        {"a computer of this computer's name", ui::InstanceLockOf::Database, QSysInfo::machineHostName(), ui::Yes,
         QStringLiteral("auf einem anderen Rechner namens \"%1\"").arg(QSysInfo::machineHostName())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        closeWorkingDatabase();
        setLastUser(QStringLiteral("Unload"), QStringLiteral("1"));
        settings::DeleteSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("AppPath"));
        ui->instancesTaken.clear();
        const size_t shownBefore = ui->shown().size();
        ui->instance = {ui::SingleInstance::OtherComputer, c.of, lock, c.computer};
        ui->answerMessage(c.answer, c.says);
        mdiMerix main;
        if (c.answer == ui::No) {
            EXPECT_THROW(MDIForm_Load(main), ui::ProgramEnded);
            EXPECT_EQ(gDatenbank, nullptr);
            EXPECT_EQ(lastUser(QStringLiteral("AppPath")), QStringLiteral("<absent>"));
            ASSERT_EQ(ui->instancesTaken.size(), 1u);
        } else {
            MDIForm_Load(main);
            EXPECT_NE(gDatenbank, nullptr);
            ASSERT_EQ(ui->instancesTaken.size(), 2u);
            EXPECT_EQ(ui->instancesTaken[1].databasePath, path);
            EXPECT_EQ(ui->instancesTaken[1].endedOn, c.computer);
        }
        EXPECT_EQ(ui->instancesTaken[0].endedOn, std::nullopt);
        ASSERT_EQ(ui->shown().size(), shownBefore + 1) << "one question, and nothing else said";
        const ScriptedUi::Shown &asked = ui->shown().back();
        EXPECT_EQ(asked.style, ui::YesNo | ui::Question | ui::DefaultButton2);
        EXPECT_TRUE(asked.text.endsWith(QStringLiteral("Quarvel Merix trotzdem starten?")));
    }
}

// Where a lock can be made nowhere, nothing tells whether another copy runs:
// the start says so, naming the folders it tried for that lock, and goes on.
// The file's lock is taken for the file the start opens.
TEST_F(Startup, NoLockAnywhereIsSaidAndTheStartGoesOn)
{
    const QString path = useDatabase();
    const QString settingsFolder = QStringLiteral("/home/anna/.config/QuarvelMerix");
    const QString temporary = QStringLiteral("/tmp");
    const QString databaseFolder = QFileInfo(path).absolutePath();
    const struct {
        ui::InstanceLockOf of;
        QStringList folders;
        QString says;
    } cases[] = {
        {ui::InstanceLockOf::Settings,
         {settingsFolder, temporary},
         QStringLiteral("weder im Ordner der Einstellungen \"%1\" noch im Ordner für temporäre Dateien \"%2\" lässt "
                        "sich eine Sperrdatei anlegen.")
             .arg(settingsFolder, temporary)},
        {ui::InstanceLockOf::Database,
         {databaseFolder, temporary},
         QStringLiteral("weder im Ordner der Datenbank \"%1\" noch im Ordner für temporäre Dateien \"%2\" lässt sich "
                        "eine Sperrdatei anlegen.")
             .arg(QDir::toNativeSeparators(databaseFolder), temporary)},
        {ui::InstanceLockOf::Both,
         {settingsFolder, databaseFolder, temporary},
         QStringLiteral("weder im Ordner der Einstellungen \"%1\" noch im Ordner der Datenbank \"%2\" noch im Ordner "
                        "für temporäre Dateien \"%3\" lässt sich eine Sperrdatei anlegen.")
             .arg(settingsFolder, QDir::toNativeSeparators(databaseFolder), temporary)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.of));
        closeWorkingDatabase();
        setLastUser(QStringLiteral("Unload"), QStringLiteral("1"));
        const size_t shownBefore = ui->shown().size();
        ui->instance = {ui::SingleInstance::NoLock, c.of, {}, {}, c.folders};
        ui->answerMessage(ui::Ok, QStringLiteral("Quarvel Merix kann nicht erkennen, ob es bereits läuft"));
        mdiMerix main;
        MDIForm_Load(main);
        ASSERT_NE(gDatenbank, nullptr);
        EXPECT_TRUE(ui->allAnswersUsed());
        ASSERT_EQ(ui->shown().size(), shownBefore + 1);
        EXPECT_TRUE(ui->shown().back().text.contains(c.says)) << ui->shown().back().text.toStdString();
        EXPECT_EQ(ui->shown().back().style, ui::OkOnly | ui::Exclamation);
        EXPECT_EQ(ui->instancesTaken.back().databasePath, path);
    }
}

// The chooser at the start names another file: the start takes that file's
// lock before it opens it, and ends where another copy works on it.
TEST_F(Startup, AFileChosenAtTheStartIsLockedBeforeItIsOpened)
{
    const QString path = useDatabase();
    const QString other = makeDatabase(QStringLiteral("Zweite.mdb"));
    for (const bool inUse : {false, true}) {
        SCOPED_TRACE(inUse ? "in use" : "free");
        closeWorkingDatabase();
        setLastUser(QStringLiteral("Unload"), QStringLiteral("1"));
        setLastUser(QStringLiteral("Datenbank"), path);
        ui->instancesTaken.clear();
        ui->instanceFor = [&](const QString &database) -> ui::InstanceFound {
            if (inUse && database == other)
                return {ui::SingleInstance::OtherCopy, ui::InstanceLockOf::Database, other + QStringLiteral(".lock")};
            return {};
        };
        ui->shift = true;
        onChooser(true, true);
        ui->answerFile(other);
        if (inUse)
            ui->answerMessage(ui::Ok, QStringLiteral("Quarvel Merix läuft bereits!\n\nDie Datenbank"));
        mdiMerix main;
        if (inUse) {
            EXPECT_THROW(MDIForm_Load(main), ui::ProgramEnded);
            EXPECT_EQ(gDatenbank, nullptr);
        } else {
            MDIForm_Load(main);
            ASSERT_NE(gDatenbank, nullptr);
            EXPECT_EQ(gDatenbank->path(), other);
        }
        ASSERT_EQ(ui->instancesTaken.size(), 2u);
        EXPECT_EQ(ui->instancesTaken[0].databasePath, path);
        EXPECT_EQ(ui->instancesTaken[1].databasePath, other);
    }
}

TEST_F(Startup, CtrlHeldOffersToDeleteTheMenuLayout)
{
    useDatabase();
    struct Case {
        bool fileThere;
        ui::Answer answer;
        bool fileAfter;
    };
    const Case cases[] = {{true, ui::Yes, false}, {true, ui::No, true}, {false, ui::Yes, false}};
    const QString layout = folder.file(QStringLiteral("USERLAYOUT.TB"));
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileThere << " " << c.answer);
        closeWorkingDatabase();
        QFile::remove(layout);
        if (c.fileThere) {
            mdiMerix saver;
            saver.commandBar()->setToolCaption(QStringLiteral("bndDatei"), 10030, QStringLiteral("Eigener Text"));
            saver.saveMenuLayout();
        }
        ui->ctrl = true;
        ui->answerMessage(c.answer, QStringLiteral("Menu-Einstellungen löschen?"));
        mdiMerix main;
        MDIForm_Load(main);
        EXPECT_EQ(QFile::exists(layout), c.fileAfter);
        // A kept layout is loaded at the end of the start.
        EXPECT_EQ(main.commandBar()->band(QStringLiteral("bndDatei"))->tool(10030)->caption,
                  c.fileAfter ? QStringLiteral("Eigener Text") : QStringLiteral("Text-Datei einlesen"));
        EXPECT_EQ(ui->shown().back().style, ui::YesNo | ui::Question);
    }
}

TEST_F(Startup, ShiftHeldChoosesAnotherFileThatIsUsedAndCompactedInTheSameStart)
{
    useDatabase();
    const QString other = makeDatabase(QStringLiteral("Zweite.mdb"));
    bloat(other);
    const qint64 before = QFileInfo(other).size();
    ui->shift = true;
    onChooser(true, true);
    ui->answerFile(other);
    mdiMerix main;
    MDIForm_Load(main);
    EXPECT_TRUE(visit.onRequest);
    ASSERT_NE(gDatenbank, nullptr);
    EXPECT_EQ(gDatenbank->path(), other);
    EXPECT_EQ(lastUser(QStringLiteral("Datenbank")), other);
    EXPECT_EQ(lastUser(QStringLiteral("DBStartupAction")), QStringLiteral("0"));
    EXPECT_LT(QFileInfo(other).size(), before / 2);
}

// The chooser opened at the start asks for a compaction of the file chosen;
// a dated copy asked for in the last run is still made, before it.
TEST_F(Startup, TheChooserAtTheStartKeepsACopyAskedForBefore)
{
    const QString path = useDatabase();
    bloat(path);
    setLastUser(QStringLiteral("DBStartupAction"), QStringLiteral("3"));
    const qint64 before = QFileInfo(path).size();
    ui->shift = true;
    onChooser(true);
    mdiMerix main;
    MDIForm_Load(main);
    ASSERT_NE(gDatenbank, nullptr);
    const QString copy = datedCopyPath(path, ui->clock.date());
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_EQ(QFileInfo(copy).size(), before);
    EXPECT_LT(QFileInfo(path).size(), before / 2);
    EXPECT_EQ(lastUser(QStringLiteral("DBStartupAction")), QStringLiteral("0"));
}

TEST_F(Startup, ShiftHeldAndChooserClosedGoesOnWithTheStoredFile)
{
    const QString path = useDatabase();
    ui->shift = true;
    onChooser(false);
    mdiMerix main;
    MDIForm_Load(main);
    EXPECT_TRUE(visit.opened);
    ASSERT_NE(gDatenbank, nullptr);
    EXPECT_EQ(gDatenbank->path(), path);
}

TEST_F(Startup, MaintenanceCarriesOutThePendingActionAndResetsIt)
{
    struct Case {
        const char *name;
        const char *unload;
        const char *autoKomp;
        const char *action;
        bool compacted;
        bool copy;
        bool repairMessage;
    };
    const Case cases[] = {
        {"clean end, nothing pending", "1", "0", "0", false, false, false},
        {"unclean end", "0", "0", "0", true, false, false},
        {"clean end, automatic compaction", "-1", "-1", "0", true, false, false},
        {"compact", "1", "0", "1", true, false, false},
        {"repair", "1", "0", "2", true, false, true},
        {"dated copy", "1", "0", "3", false, true, false},
        {"dated copy and compact", "1", "0", "4", true, true, false},
        {"dated copy and repair", "1", "0", "5", true, true, true},
        {"unknown action", "1", "0", "7", false, false, false},
    };
    const QString path = useDatabase();
    const QString bloated = bloatedTemplate(path);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = startFrom(bloated, path, ui->clock.date());
        const qint64 before = QFileInfo(path).size();
        setLastUser(QStringLiteral("Unload"), QString::fromLatin1(c.unload));
        setLastUser(QStringLiteral("AutoKomp"), QString::fromLatin1(c.autoKomp));
        setLastUser(QStringLiteral("DBStartupAction"), QString::fromLatin1(c.action));
        if (c.repairMessage)
            ui->answerMessage(ui::Ok, QStringLiteral("Reperatur der Datenbank abgeschlossen!"));
        gDatenbankPfad = path;
        MDI_StartupMaintenance();
        EXPECT_EQ(QFileInfo(path).size() < before / 2, c.compacted);
        EXPECT_EQ(QFile::exists(copy), c.copy);
        // The copy is made first: it holds the file as it was.
        if (c.copy) {
            EXPECT_EQ(QFileInfo(copy).size(), before);
        }
        EXPECT_EQ(lastUser(QStringLiteral("DBStartupAction")), QStringLiteral("0"));
        EXPECT_TRUE(ui->allAnswersUsed());
        // The file still opens with the program's password.
        EXPECT_NO_THROW(dao::Database::open(path, QString::fromLatin1(dao::kPassword)));
    }
}

// GIVEN "Backup erstellen" and "Komprimieren" chosen in a run, in either
// order, both confirmed, WHEN the program starts next, THEN it makes the dated
// copy of the file as it was, compacts the file, and nothing is left pending.
TEST_F(Startup, ACopyAndACompactionAskedForInOneRunAreBothDoneAtTheNextStart)
{
    const QString copied =
        QStringLiteral("Beim nächsten Programmstart wird eine Sicherungskopie der Datenbank angelegt!");
    const QString compacted = QStringLiteral("Beim nächsten Programmstart wird die Datenbank komprimiert!");
    const struct {
        const char *name;
        int first, second;
        QString firstMessage, secondMessage;
    } cases[] = {
        {"copy, then compact", 20025, 20020, copied, compacted},
        {"compact, then copy", 20020, 20025, compacted, copied},
    };
    const QString path = useDatabase();
    const QString bloated = bloatedTemplate(path);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = startFrom(bloated, path, ui->clock.date());
        {
            mdiMerix main;
            installDispatcher(main);
            MDIForm_Load(main);
            ui->answerMessage(ui::Ok, c.firstMessage);
            ui->answerMessage(ui::Ok, c.secondMessage);
            main.commandBar()->click(c.first);
            main.commandBar()->click(c.second);
            ASSERT_TRUE(ui->allAnswersUsed());
            closeWorkingDatabase();
        }
        setLastUser(QStringLiteral("Unload"), QStringLiteral("1")); // a clean end: no compaction of its own
        const qint64 before = QFileInfo(path).size();
        mdiMerix next;
        MDIForm_Load(next);
        ASSERT_NE(gDatenbank, nullptr);
        EXPECT_TRUE(ui->errors().empty());
        ASSERT_TRUE(QFile::exists(copy));
        EXPECT_EQ(QFileInfo(copy).size(), before);
        EXPECT_NO_THROW(dao::Database::open(copy, QString::fromLatin1(dao::kPassword)));
        EXPECT_LT(QFileInfo(path).size(), before / 2);
        EXPECT_EQ(lastUser(QStringLiteral("DBStartupAction")), QStringLiteral("0"));
        closeWorkingDatabase();
    }
}

// "Backup erstellen" and "Komprimieren" asked for in one run, and at the next
// start a disk with room for the dated copy but not for the compaction as
// well, or for neither: what could be done is done, the copy first; once the
// file is open the start says what could not be done and why, names a copy
// made, and keeps the rest asked for; the file stays as it was. The next
// start with room does what was kept, without a word.
TEST_F(Startup, WorkAskedForThatTheDiskHasNoRoomForIsSaidAndStaysAskedFor)
{
    const QString path = useDatabase(QStringLiteral("Lauf.mdb"));
    {
        mdiMerix first; // the first start completes the file
        MDIForm_Load(first);
    }
    closeWorkingDatabase();
    const QString bloated = bloatedTemplate(path);
    const qint64 before = QFileInfo(bloated).size();
    const struct {
        const char *name;
        qint64 freeBytes;
        const char *said;
        bool copied;
        const char *kept;
    } cases[] = {
        {"room for the copy only", before + kRoomBesideTheCopy,
         "Die für diesen Start angeforderte Komprimierung der Datenbank", true, "1"},
        {"room for neither", kRoomBesideTheCopy,
         "Die für diesen Start angeforderte Sicherungskopie und Komprimierung der Datenbank", false, "4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startFrom(bloated, path, ui->clock.date());
        setLastUser(QStringLiteral("DBStartupAction"), QStringLiteral("4"));
        const QString roomy = folder.file(QStringLiteral("Platz.mdb"));
        QFile::remove(roomy);
        const int result = startOnAFullDisk(path, c.freeBytes, QString::fromUtf8(c.said), roomy, [&](mdiMerix &) {
            const QString copy = datedCopyPath(gDatenbankPfad, ui->clock.date());
            if (QFile::exists(copy) != c.copied || (c.copied && QFileInfo(copy).size() != before))
                return 10;
            if (QFileInfo(gDatenbankPfad).size() != before)
                return 11; // not compacted
            const QString text = ui->shown().back().text;
            // The compaction's reason, and the copy's where it was not made.
            if (!text.contains(QStringLiteral("\nDer Datenträger ist voll.\n")) ||
                text.contains(QStringLiteral("konnte nicht angelegt werden (der Datenträger ist voll).")) == c.copied ||
                text.contains(QStringLiteral("wurde angelegt")) != c.copied ||
                !text.contains(QStringLiteral("beim nächsten Start wieder versucht.")))
                return 12;
            return lastUser(QStringLiteral("DBStartupAction")) == QString::fromLatin1(c.kept) ? 0 : 13;
        });
        if (result == kNoFullDiskHere)
            GTEST_SKIP() << "no disk of its own can be made here";
        ASSERT_EQ(result, 0);

        // What the start kept asked for, done where there is room.
        setLastUser(QStringLiteral("DBStartupAction"), QString::fromLatin1(c.kept));
        const QString roomyCopy = datedCopyPath(roomy, ui->clock.date());
        QFile::remove(roomyCopy);
        {
            mdiMerix next;
            startWithoutAWord(next, roomy);
        }
        closeWorkingDatabase();
        EXPECT_LT(QFileInfo(roomy).size(), before / 2);
        EXPECT_EQ(QFile::exists(roomyCopy), !c.copied);
        EXPECT_EQ(lastUser(QStringLiteral("DBStartupAction")), QStringLiteral("0"));
    }
}

// Each part of the work asked for that a start could not do is said in one
// box, with why, and stays asked for; what was done is not asked again.
TEST(StartupWork, TheBoxSaysWhatWasNotDoneAndWhatWas)
{
    const QString full = QStringLiteral("(der Datenträger ist voll)");
    const QString inUse = QStringLiteral("Die Datenbank wird von einem anderen Programm benutzt.");
    const struct {
        const char *name;
        StartupMaintenance done;
        QString text;
    } cases[] = {
        {"all done", {true, QStringLiteral("/d/Lauf_01.05.2026.mdb"), {}, {}, {}}, QString()},
        {"the compaction beside a copy",
         {false, QStringLiteral("/d/Lauf_01.05.2026.mdb"), {false, StartupAction::Compact}, {}, full},
         QStringLiteral("Die für diesen Start angeforderte Komprimierung der Datenbank \"/d/Lauf.mdb\" konnte nicht "
                        "ausgeführt werden:\n(der Datenträger ist voll)\n\nDie Datei bleibt unverändert. Die "
                        "Sicherungskopie \"/d/Lauf_01.05.2026.mdb\" wurde angelegt. Sie wird beim nächsten Start "
                        "wieder versucht.")},
        {"the copy alone",
         {false, QString(), {true, StartupAction::None}, full, {}},
         QStringLiteral("Die für diesen Start angeforderte Sicherungskopie der Datenbank \"/d/Lauf.mdb\" konnte nicht "
                        "angelegt werden:\n(der Datenträger ist voll)\n\nSie wird beim nächsten Start wieder "
                        "versucht.")},
        {"both, for two reasons",
         {false, QString(), {true, StartupAction::Compact}, full, inUse},
         QStringLiteral("Die für diesen Start angeforderte Sicherungskopie und Komprimierung der Datenbank "
                        "\"/d/Lauf.mdb\" konnten nicht ausgeführt werden:\n(der Datenträger ist voll)\nDie Datenbank "
                        "wird von einem anderen Programm benutzt.\n\nDie Datei bleibt unverändert. Beides wird beim "
                        "nächsten Start wieder versucht.")},
        {"both, for one reason",
         {false, QString(), {true, StartupAction::Compact}, full, full},
         QStringLiteral("Die für diesen Start angeforderte Sicherungskopie und Komprimierung der Datenbank "
                        "\"/d/Lauf.mdb\" konnten nicht ausgeführt werden:\n(der Datenträger ist voll)\n\nDie Datei "
                        "bleibt unverändert. Beides wird beim nächsten Start wieder versucht.")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(unkeptStartupWorkText(c.done, QStringLiteral("/d/Lauf.mdb")), c.text) << c.name;
}

namespace {

// The engine's whole-file checks run on any connection the process opens.
int gPageChecks = 0;

int countPageCheck(unsigned, void *, void *statement, void *)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (sql && QByteArray(sql).trimmed().toLower().startsWith("pragma integrity_check"))
        ++gPageChecks;
    return 0;
}

int addPageCheckCounter(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &countPageCheck, nullptr);
    return SQLITE_OK;
}

// While it lives, every connection opened counts its whole-file checks.
class PageCheckCounter {
public:
    PageCheckCounter()
    {
        gPageChecks = 0;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&addPageCheckCounter));
    }
    ~PageCheckCounter() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&addPageCheckCounter)); }
    PageCheckCounter(const PageCheckCounter &) = delete;
    PageCheckCounter &operator=(const PageCheckCounter &) = delete;
    int checks() const { return gPageChecks; }
};

} // namespace

// Each start reads the whole file for damage once: where the maintenance has
// just checked and rewritten it, the opening takes it as checked and still
// switches it to the write-ahead mode; the rewrite still happens.
TEST_F(Startup, EachStartChecksTheWholeFileOnceWhateverTheMaintenanceDoes)
{
    const struct {
        const char *name;
        const char *unload;
        const char *autoKomp;
        const char *action;
        bool compacted;
        const char *message;
    } cases[] = {
        {"a clean end", "1", "0", "0", false, nullptr},
        {"an unclean end", "0", "0", "0", true, nullptr},
        {"automatic compaction", "1", "-1", "0", true, nullptr},
        {"a compaction asked for", "1", "0", "1", true, nullptr},
        {"a repair asked for", "1", "0", "2", true, "Reperatur der Datenbank abgeschlossen!"},
    };
    const QString path = useDatabase();
    const QString bloated = bloatedTemplate(path);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        closeWorkingDatabase();
        startFrom(bloated, path, ui->clock.date());
        const qint64 before = QFileInfo(path).size();
        setLastUser(QStringLiteral("Unload"), QString::fromLatin1(c.unload));
        setLastUser(QStringLiteral("AutoKomp"), QString::fromLatin1(c.autoKomp));
        setLastUser(QStringLiteral("DBStartupAction"), QString::fromLatin1(c.action));
        if (c.message)
            ui->answerMessage(ui::Ok, QString::fromUtf8(c.message));
        const size_t shownBefore = ui->shown().size();
        PageCheckCounter counter;
        mdiMerix main;
        MDIForm_Load(main);
        ASSERT_NE(gDatenbank, nullptr);
        EXPECT_EQ(counter.checks(), 1);
        EXPECT_EQ(QFileInfo(path).size() < before / 2, c.compacted);
        EXPECT_EQ(ui->shown().size() - shownBefore, c.message ? 1u : 0u);
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_TRUE(ui->errors().empty());
        EXPECT_EQ(gDatenbank->openRecordset(QStringLiteral("PRAGMA journal_mode")).field(0).toString(),
                  QStringLiteral("wal"));
    }
}

TEST_F(Startup, AStartAfterAnUncleanEndRanksTheCurrentEventAgain)
{
    // A save committed a faster time for entry 2, then the run ended before its
    // class was ranked: the stored places still say 1, 2.
    const QString path = useDatabase();
    {
        auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
        for (const char *sql : {
                 "INSERT INTO Verein (VE_REF, VE_Name) VALUES (1, 'LG Nord')",
                 "INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) VALUES (1, 'U', 'U', 0)",
                 "INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF) VALUES (1, 'Stadtlauf', 1, 1)",
                 "INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                 "VALUES (1, '10 km', 1, 0, 1, 999)",
                 "INSERT INTO Altersklasse (KL_REF, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, "
                 "KL_JGbis, KL_Startgeld) VALUES (1, 1, 'M30', 'M30', 'm', 1900, 2020, 0)",
                 "INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (1, 'D', 1, 'D')",
                 "INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang) "
                 "VALUES (1, 'Albers', 1, 'Jan', 1990)",
                 "INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang) "
                 "VALUES (2, 'Brandt', 1, 'Ole', 1990)",
             })
            db->execute(QString::fromUtf8(sql));
        const char *entry = "INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, "
                            "WT_Sekunden, WT_MillSek) VALUES (?1, 1, 1, 1, ?1, ?1, ?1, ?2, ?3)";
        db->execute(QString::fromUtf8(entry), {1, 2400, 2400000});
        db->execute(QString::fromUtf8(entry), {2, 2300, 2300000});
    }
    setLastUser(QStringLiteral("Default VA"), QStringLiteral("1"));
    const struct {
        const char *name;
        const char *unload;
        const char *places;
    } cases[] = {
        {"a clean end leaves the places", "1", "1|2"},
        {"an unclean end ranks the event", "0", "2|1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setLastUser(QStringLiteral("Unload"), QString::fromLatin1(c.unload));
        mdiMerix main;
        MDIForm_Load(main);
        ASSERT_NE(gDatenbank, nullptr);
        EXPECT_EQ(rows(*gDatenbank, QStringLiteral("SELECT WT_Platz FROM Wertung ORDER BY WT_REF")).join(u'|'),
                  QString::fromLatin1(c.places));
        EXPECT_TRUE(ui->errors().empty());
        closeWorkingDatabase();
    }
}

namespace {

// A file of two events, each with a race, a class and two runners whose
// places are right and owe nothing: "Stadtlauf" (1, current) and "Waldlauf"
// (2, an older one), race n of event n, entries 10n+1 and 10n+2. The first
// start brought it to the program's schema.
class OwedRankings : public Startup {
protected:
    QString twoEvents(const QString &name = QStringLiteral("Lauf.mdb"))
    {
        const QString path = useDatabase(name);
        {
            mdiMerix first;
            MDIForm_Load(first);
        }
        closeWorkingDatabase();
        auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
        insertTwoEvents(*db);
        for (int event : {1, 2}) {
            for (int n = 1; n <= 2; ++n) {
                const int key = event * 10 + n;
                db->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, "
                                           "TN_Jahrgang) VALUES (?1, 'Albers', 101, 'Jan', 1990)"),
                            QVariantList{key});
                db->execute(QStringLiteral("INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, "
                                           "WT_Platz, WT_Sekunden, WT_MillSek) VALUES (?1, ?2, ?2, ?2, ?3, ?1, ?3, "
                                           "?4 / 1000, ?4)"),
                            {key, event, n, 2'000'000 + n * 1000});
            }
        }
        db->execute(QStringLiteral("DELETE FROM PlatzierungOffen"));
        setLastUser(QStringLiteral("Default VA"), QStringLiteral("1"));
        return path;
    }

    // A faster time for the second runner of the event, booked without its ranking.
    static void bookWithoutRanking(dao::Database &db, int event)
    {
        db.execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = 1900000, WT_Sekunden = 1900 WHERE WT_REF = ?1"),
                   QVariantList{event * 10 + 2});
    }

    static QString placesOf(int event)
    {
        return rows(*gDatenbank, QStringLiteral("SELECT WT_Platz FROM Wertung WHERE LA_REF = ?1 ORDER BY WT_REF"),
                    {event})
            .join(u'|');
    }

    // The file as one that never had the marks, or lost some: the objects
    // named go (the table last).
    static void dropMarks(const QString &path, const QStringList &names)
    {
        dropOwedRankingMarks(*dao::Database::open(path, QString::fromLatin1(dao::kPassword)), names);
    }

    // A run that booked a faster time into the event and was killed before it
    // ranked it; the settings say the run did not end cleanly.
    static void bookAndKill(const QString &path, int event)
    {
        EXPECT_EQ(inChildProcess([&] {
                      auto db = openProgramDatabase(path, PageCheck::Whole);
                      bookWithoutRanking(*db, event);
                      ::raise(SIGKILL);
                      return 0;
                  }),
                  -1);
        setLastUser(QStringLiteral("Unload"), QStringLiteral("0"));
    }
};

} // namespace

// A place typed by hand into both events stays wherever no ranking is owed: a
// start ranks the events the file marks, and after an unclean end the current
// one; a copy of the file started on another computer (a settings folder that
// knows only where the file is) ranks nothing.
TEST_F(OwedRankings, AStartRanksWhatTheFileOwesAndNothingElse)
{
    const struct {
        const char *name;
        const char *unload; // nullptr: no settings of this computer
        int booked;         // the event of a booking that was not ranked; 0 none
        const char *current;
        const char *older;
    } cases[] = {
        {"a clean end, nothing owed", "1", 0, "7|7", "7|7"},
        {"an unclean end ranks the current event", "0", 0, "1|2", "7|7"},
        {"a clean end after a booking into the older event", "1", 2, "7|7", "2|1"},
        {"an unclean end after a booking into the older event", "0", 2, "1|2", "2|1"},
        {"a clean end after a booking into the current event", "1", 1, "2|1", "7|7"},
        {"a copy on another computer", nullptr, 0, "7|7", "7|7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = twoEvents(QString::fromLatin1(c.name) + QStringLiteral(".mdb"));
        {
            auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
            db->execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 7"));
            if (c.booked != 0)
                bookWithoutRanking(*db, c.booked);
        }
        std::optional<TempFolder> otherComputer;
        if (c.unload) {
            setLastUser(QStringLiteral("Unload"), QString::fromLatin1(c.unload));
        } else {
            otherComputer.emplace();
            setLastUser(QStringLiteral("Datenbank"), path);
            setLastUser(QStringLiteral("Splashscreen"), QStringLiteral("0"));
        }
        mdiMerix main;
        MDIForm_Load(main);
        ASSERT_NE(gDatenbank, nullptr);
        EXPECT_EQ(placesOf(1), QString::fromLatin1(c.current));
        EXPECT_EQ(placesOf(2), QString::fromLatin1(c.older));
        EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM PlatzierungOffen")), 0);
        EXPECT_TRUE(ui->errors().empty());
        closeWorkingDatabase();
    }
}

// A fault of the file while the places are written: the marks stay, one
// message names both events, the start goes on; the next start ranks them.
TEST_F(OwedRankings, ARankingThatFailsAtStartKeepsItsMarkIsSaidOnceAndIsDoneNextTime)
{
    const QString path = twoEvents();
    {
        auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
        bookWithoutRanking(*db, 1);
        bookWithoutRanking(*db, 2);
        db->execute(QStringLiteral("CREATE TRIGGER refuse_place BEFORE UPDATE OF WT_Platz ON Wertung "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    ui->answerMessage(ui::Ok, QStringLiteral("Die Platzierungen der Veranstaltungen \"Waldlauf\", \"Stadtlauf\" "
                                             "konnten nicht berechnet werden und sind noch nicht richtig."));
    const size_t shownBefore = ui->shown().size();
    {
        mdiMerix main;
        MDIForm_Load(main);
        ASSERT_NE(gDatenbank, nullptr);
        EXPECT_EQ(ui->shown().size() - shownBefore, 1u);
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(placesOf(1) + QLatin1Char('/') + placesOf(2), QStringLiteral("1|2/1|2"));
        EXPECT_EQ(rows(*gDatenbank, QStringLiteral("SELECT DISTINCT VA_REF FROM PlatzierungOffen ORDER BY VA_REF")),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        gDatenbank->execute(QStringLiteral("DROP TRIGGER refuse_place"));
    }
    closeWorkingDatabase();

    mdiMerix main;
    MDIForm_Load(main);
    ASSERT_NE(gDatenbank, nullptr);
    EXPECT_EQ(ui->shown().size() - shownBefore, 1u);
    EXPECT_EQ(placesOf(1) + QLatin1Char('/') + placesOf(2), QStringLiteral("2|1/2|1"));
    EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM PlatzierungOffen")), 0);
    EXPECT_TRUE(ui->errors().empty());
}

// A file that kept no marks (from before them, or one whose upgrade could not
// add one of them) after a run killed between a booking into an event that is
// not the current one and its ranking: what that run owes is unknown, so the
// start ranks every event; the file gets its marks and owes nothing after.
TEST_F(OwedRankings, AFileWithoutMarksHasEveryEventRankedAfterAnUncleanEnd)
{
    const struct {
        const char *name;
        QStringList dropped;
    } cases[] = {
        {"a file from before the marks", kOwedRankingMarks},
        {"a file that lost a trigger", {QStringLiteral("PlatzierungOffen:Wertung:u")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = twoEvents(QString::fromLatin1(c.name) + QStringLiteral(".mdb"));
        dropMarks(path, c.dropped);
        bookAndKill(path, 2);

        mdiMerix main;
        MDIForm_Load(main);
        ASSERT_NE(gDatenbank, nullptr);
        EXPECT_EQ(placesOf(1), QStringLiteral("1|2"));
        EXPECT_EQ(placesOf(2), QStringLiteral("2|1"));
        EXPECT_TRUE(owedRankingsKnown(*gDatenbank));
        EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM PlatzierungOffen")), 0);
        EXPECT_TRUE(ui->shown().empty());
        EXPECT_TRUE(ui->errors().empty());
        closeWorkingDatabase();
    }
}

namespace {

void killNow(sqlite3_context *, int, sqlite3_value **)
{
    ::raise(SIGKILL);
}

// Gives every connection the process opens the function test_kill(), which
// ends the process as a kill -9 would.
int addKillFunction(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    return sqlite3_create_function(db, "test_kill", 0, SQLITE_UTF8, nullptr, &killNow, nullptr, nullptr);
}

} // namespace

// The same file, and the start killed again as it writes the first place:
// the unclean end it found is not lost with it. The file owes every event
// from the moment its marks exist, and the start after ranks them all.
TEST_F(OwedRankings, AStartKilledBeforeItRanksAFileWithoutMarksLeavesTheDebtInTheFile)
{
    const QString path = twoEvents();
    dropMarks(path, kOwedRankingMarks);
    bookAndKill(path, 2);
    {
        auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
        db->execute(QStringLiteral("CREATE TRIGGER kill_at_place BEFORE UPDATE OF WT_Platz ON Wertung "
                                   "BEGIN SELECT test_kill(); END"));
    }
    EXPECT_EQ(inChildProcess([] {
                  sqlite3_auto_extension(reinterpret_cast<void (*)()>(&addKillFunction));
                  mdiMerix main;
                  MDIForm_Load(main);
                  return 0;
              }),
              -1);
    {
        auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
        db->execute(QStringLiteral("DROP TRIGGER kill_at_place"));
        EXPECT_EQ(rows(*db, QStringLiteral("SELECT DISTINCT VA_REF FROM PlatzierungOffen ORDER BY VA_REF")),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    }

    mdiMerix main;
    MDIForm_Load(main);
    ASSERT_NE(gDatenbank, nullptr);
    EXPECT_EQ(placesOf(1) + QLatin1Char('/') + placesOf(2), QStringLiteral("1|2/2|1"));
    EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM PlatzierungOffen")), 0);
    EXPECT_TRUE(ui->shown().empty());
    EXPECT_TRUE(ui->errors().empty());
}

namespace {

// The engine's steps on every connection the process opens, counted by the
// hundred; at count gKillAt (when positive) the process dies, as a kill -9
// would take it.
qint64 gSteps = 0;
qint64 gKillAt = 0;

int countStep(void *)
{
    if (++gSteps == gKillAt)
        ::raise(SIGKILL);
    return 0;
}

int addStepCounter(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_progress_handler(db, 100, &countStep, nullptr);
    return SQLITE_OK;
}

// Counts the steps of body on every connection it opens.
qint64 stepsOf(const std::function<void()> &body)
{
    gSteps = 0;
    gKillAt = 0;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&addStepCounter));
    body();
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&addStepCounter));
    return gSteps;
}

} // namespace

// A start after an unclean end killed anywhere in its compaction, its opening
// of the file, its upgrade or its rankings: the next start opens the file
// without a word, and every place is right.
TEST_F(OwedRankings, AStartAfterAnUncleanEndKilledAnywhereLeavesAFileTheNextStartOpensWithEveryPlaceRight)
{
    const QString path = twoEvents();
    bookAndKill(path, 1);
    {
        auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
        bookWithoutRanking(*db, 2);
    }
    bloat(path);
    const QString crashed = folder.file(QStringLiteral("Absturz.mdb"));
    for (const char *side : {"", "-wal", "-shm"}) {
        if (QFile::exists(path + QLatin1String(side))) {
            ASSERT_TRUE(QFile::copy(path + QLatin1String(side), crashed + QLatin1String(side)));
        }
    }
    const QString started = folder.file(QStringLiteral("Start.mdb"));
    const auto fromCrashed = [&] {
        for (const char *side : {"", "-wal", "-shm"}) {
            QFile::remove(started + QLatin1String(side));
            if (QFile::exists(crashed + QLatin1String(side)) &&
                !QFile::copy(crashed + QLatin1String(side), started + QLatin1String(side)))
                return false;
        }
        return true;
    };
    setLastUser(QStringLiteral("Datenbank"), started);

    ASSERT_TRUE(fromCrashed());
    const qint64 steps = stepsOf([] {
        mdiMerix main;
        MDIForm_Load(main);
        closeWorkingDatabase();
    });
    ASSERT_GT(steps, 100);
    constexpr int kKills = 25;
    for (int i = 1; i < kKills; ++i) {
        const qint64 killAt = steps * i / kKills;
        SCOPED_TRACE(killAt);
        ASSERT_TRUE(fromCrashed());
        EXPECT_EQ(inChildProcess([killAt] {
                      gSteps = 0;
                      gKillAt = killAt;
                      sqlite3_auto_extension(reinterpret_cast<void (*)()>(&addStepCounter));
                      mdiMerix main;
                      MDIForm_Load(main);
                      return 0;
                  }),
                  -1);
        const size_t shownBefore = ui->shown().size();
        mdiMerix main;
        MDIForm_Load(main);
        ASSERT_NE(gDatenbank, nullptr);
        EXPECT_EQ(ui->shown().size(), shownBefore);
        EXPECT_TRUE(ui->errors().empty());
        EXPECT_EQ(placesOf(1) + QLatin1Char('/') + placesOf(2), QStringLiteral("2|1/2|1"));
        EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM PlatzierungOffen")), 0);
        closeWorkingDatabase();
    }
}

// A disk with room for the file to open but neither for the marks nor for the
// places of the event the killed run booked into: the start says both in one
// message and goes on; the run's end is not marked clean, since nothing in the
// file keeps that ranking owed; the next start with room adds the marks and
// ranks every event.
TEST_F(OwedRankings, AStartThatCannotAddTheMarksSaysSoOnceAndTheNextStartWithRoomAddsThem)
{
    const QString path = twoEvents();
    dropMarks(path, kOwedRankingMarks);
    bookAndKill(path, 2);
    // What the killed run left in the log goes into the file, which alone is copied.
    dao::Database::open(path, QString::fromLatin1(dao::kPassword))->close();
    const QString roomy = folder.file(QStringLiteral("Platz.mdb"));
    const int result = startOnAFullDisk(
        path, 32 * 1024,
        QStringLiteral("konnte nicht erweitert werden, damit sie sich offene Platzierungen merkt, und die "
                       "Platzierungen der Veranstaltung \"Waldlauf\" konnten nicht berechnet werden"),
        roomy, [&](mdiMerix &main) {
            if (owedRankingsKnown(*gDatenbank))
                return 3;
            if (placesOf(1) + QLatin1Char('/') + placesOf(2) != QStringLiteral("1|2/1|2"))
                return 4;
            main.MDIForm_Unload();
            return lastUser(QStringLiteral("Unload")) != QStringLiteral("0") ? 5 : 0;
        });
    if (result == kNoFullDiskHere)
        GTEST_SKIP() << "no disk of its own can be made here";
    ASSERT_EQ(result, 0);

    mdiMerix main;
    startWithoutAWord(main, roomy);
    EXPECT_TRUE(owedRankingsKnown(*gDatenbank));
    EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM PlatzierungOffen")), 0);
    EXPECT_EQ(placesOf(1) + QLatin1Char('/') + placesOf(2), QStringLiteral("1|2/2|1"));
    main.MDIForm_Unload();
    EXPECT_EQ(lastUser(QStringLiteral("Unload")), QStringLiteral("1"));
}

// A run whose start could not add the marks (no room then), in which room is
// made and times are booked into both events without a ranking (as the live
// link books with no results screen open), and which then ends through the
// main window: the next start, with room, ranks what that run left owed.
TEST_F(OwedRankings, ARunWithoutMarksThatEndsCleanlyLeavesItsBookingsOwed)
{
    const QString path = twoEvents();
    dropMarks(path, kOwedRankingMarks);
    const QString roomy = folder.file(QStringLiteral("Platz.mdb"));
    // The child's exit code: 10 plus 1 when the run left its end marked clean.
    const int result = startOnAFullDisk(
        path, 32 * 1024, QStringLiteral("konnte nicht erweitert werden, damit sie sich offene Platzierungen merkt."),
        roomy, [&](mdiMerix &main) {
            if (owedRankingsKnown(*gDatenbank))
                return 3;
            if (!QFile::remove(QFileInfo(gDatenbankPfad).absolutePath() + QStringLiteral("/Fueller")))
                return 4;
            bookWithoutRanking(*gDatenbank, 1);
            bookWithoutRanking(*gDatenbank, 2);
            main.MDIForm_Unload();
            return lastUser(QStringLiteral("Unload")) != QStringLiteral("0") ? 11 : 10;
        });
    if (result == kNoFullDiskHere)
        GTEST_SKIP() << "no disk of its own can be made here";
    ASSERT_TRUE(result == 10 || result == 11) << result;

    setLastUser(QStringLiteral("Unload"), result == 11 ? QStringLiteral("1") : QStringLiteral("0"));
    mdiMerix main;
    startWithoutAWord(main, roomy);
    EXPECT_TRUE(owedRankingsKnown(*gDatenbank));
    EXPECT_EQ(placesOf(1) + QLatin1Char('/') + placesOf(2), QStringLiteral("2|1/2|1"));
    EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM PlatzierungOffen")), 0);
    main.MDIForm_Unload();
    EXPECT_EQ(lastUser(QStringLiteral("Unload")), QStringLiteral("1"));
}

// A file whose live link table has the older form (marks without times), on
// a disk without room to remake it: the start says so and why, once, and goes
// on; the live link books nothing and names the same reason; the next start
// with room remakes the table and keeps its marks, without a word.
TEST_F(Startup, AStartThatCannotRemakeTheLiveLinksTableSaysWhyAndTheLinkNamesIt)
{
    const QString path = useDatabase(QStringLiteral("Lauf.mdb"));
    {
        mdiMerix first;
        MDIForm_Load(first);
    }
    closeWorkingDatabase();
    {
        auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
        db->execute(QStringLiteral("DROP TABLE Direkteinbuchung"));
        db->execute(QStringLiteral("CREATE TABLE Direkteinbuchung (DE_REF INTEGER PRIMARY KEY, DE_Kennung TEXT NOT "
                                   "NULL UNIQUE, VA_REF INTEGER NOT NULL, DE_SendenOffen INTEGER NOT NULL DEFAULT 0)"));
        // More marks than the room left takes once they are copied.
        dao::Transaction marks(*db);
        for (int i = 1; i <= 3000; ++i)
            db->execute(QStringLiteral("INSERT INTO Direkteinbuchung (DE_Kennung, VA_REF) VALUES (?1, 1)"),
                        {QStringLiteral("%1_stoppuhr-lauf-%1").arg(i)});
        marks.commit();
    }
    const QString log = folder.file(QStringLiteral("stoppuhr.log"));
    writePlain(log, "7;183500;182500;1;T1\r\n");
    const QString roomy = folder.file(QStringLiteral("Platz.mdb"));
    const int result = startOnAFullDisk(
        path, 32 * 1024,
        QStringLiteral("konnte nicht umgestellt werden, damit sich die Direkteinbuchung merkt, welche Zeilen der "
                       "Stoppuhr Datei eingebucht sind.\n\nDer Datenträger ist voll."),
        roomy, [&](mdiMerix &) {
            LiveLink link;
            LineLog lines;
            link.pass(log, LiveSending{}, lines, {});
            return lines.lines == QStringList{QStringLiteral(
                                      "-E- Direkteinbuchung angehalten: Die Datenbank kann nicht vermerken, welche "
                                      "Zeilen der Stoppuhr Datei eingebucht sind (die Tabelle Direkteinbuchung konnte "
                                      "beim Start nicht umgestellt werden: Der Datenträger ist voll), es wird nichts "
                                      "eingebucht. Bitte das Programm neu starten.")}
                       ? 0
                       : 3;
        });
    if (result == kNoFullDiskHere)
        GTEST_SKIP() << "no disk of its own can be made here";
    ASSERT_EQ(result, 0);

    mdiMerix main;
    startWithoutAWord(main, roomy);
    EXPECT_TRUE(gDatenbank->fieldExists(kLiveMarksTable, QStringLiteral("DE_Brutto")));
    EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM Direkteinbuchung")), 3000);
}

// A run killed while it booked times into an event that is not the current
// one: the commit is in the write-ahead log beside the file, not yet in the
// file (a reader kept the checkpoint back), and no class was ranked. The next
// start on the file and its log as the kill left them opens it without a
// word, compacts it and ranks the event the booking marked.
TEST_F(Startup, AStartAfterAKillBeforeTheCheckpointOpensTheFileAndRanksTheBookedEvent)
{
    const QString path = useDatabase(QStringLiteral("Lauf.mdb"));
    {
        mdiMerix first; // the first start switches the file to the write-ahead mode
        MDIForm_Load(first);
    }
    closeWorkingDatabase();
    constexpr int kBooked = 300;
    const QString crashed = folder.file(QStringLiteral("Absturz.mdb"));
    {
        auto db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
        insertTwoEvents(*db);
        const QString participant = QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, "
                                                   "TN_Jahrgang) VALUES (?1, ?2, 101, 'Jan', 1990)");
        // Entries of event 1 and 2 as booked and ranked, their places right.
        const QString entry = QStringLiteral("INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, "
                                             "TN_REF, WT_Platz, WT_Sekunden, WT_MillSek) "
                                             "VALUES (?1, ?2, ?2, ?2, ?3, ?1, ?4, ?5 / 1000, ?5)");
        for (int n = 1; n <= 2; ++n) {
            db->execute(participant, {n, QStringLiteral("Albers %1").arg(n)});
            db->execute(entry, {n, 1, n, n, 2'000'000 + n * 1000});
        }

        // The killed run: another program reads the file, so the checkpoint
        // after the commits cannot write them into it.
        OtherProgram reader(path, OtherProgram::Holding::Reading);
        {
            dao::Transaction booking(*db);
            db->execute(QStringLiteral("CREATE TABLE Ballast (B BLOB)"));
            db->execute(QStringLiteral("INSERT INTO Ballast VALUES (zeroblob(200000))"));
            // Event 2 gets times, each faster than the one booked before; the
            // stored places are those of before.
            for (int n = 1; n <= kBooked; ++n) {
                db->execute(participant, {100 + n, QStringLiteral("Brandt %1").arg(n)});
                db->execute(entry, {100 + n, 2, n, n, 3'000'000 - n * 1000});
            }
            booking.commit();
        }
        db->execute(QStringLiteral("DROP TABLE Ballast"));
        const qint64 pageSize = db->openRecordset(QStringLiteral("PRAGMA page_size")).field(0).toLongLong();
        const qint64 pages = db->openRecordset(QStringLiteral("PRAGMA page_count")).field(0).toLongLong();
        ASSERT_GT(pages * pageSize, QFileInfo(path).size()) << "the commits are not only in the log";
        for (const char *side : {"", "-wal", "-shm"})
            ASSERT_TRUE(QFile::copy(path + QLatin1String(side), crashed + QLatin1String(side)));
    }

    setLastUser(QStringLiteral("Datenbank"), crashed);
    setLastUser(QStringLiteral("Default VA"), QStringLiteral("1"));
    setLastUser(QStringLiteral("Unload"), QStringLiteral("0"));
    mdiMerix main;
    MDIForm_Load(main);
    ASSERT_NE(gDatenbank, nullptr);
    EXPECT_EQ(gDatenbank->path(), crashed);
    EXPECT_TRUE(ui->shown().empty());
    EXPECT_TRUE(ui->errors().empty());
    // The compaction ran: the pages of the dropped table are given back.
    EXPECT_EQ(rowCount(QStringLiteral("PRAGMA freelist_count")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM Wertung WHERE LA_REF = 2")), kBooked);
    EXPECT_EQ(
        rows(*gDatenbank, QStringLiteral("SELECT WT_Platz FROM Wertung WHERE LA_REF = 1 ORDER BY WT_REF")).join(u'|'),
        QStringLiteral("1|2"));
    EXPECT_EQ(rowCount(QStringLiteral("SELECT COUNT(*) FROM Wertung WHERE LA_REF = 2 AND WT_Platz = %1 - WT_StartNr")
                           .arg(kBooked + 1)),
              kBooked);
}

// A disk with no room, or a few kilobytes: the file cannot be opened, which is
// said as a full disk, once, with no repair offered; the file stays as it was.
// A read-only file is read from a private copy in the temporary folder. A
// folder that takes no copy (not writable, full, or with room for the copy
// but not for the side files the engine makes beside it) is named with its
// reason in the start's one box, not the read-only file nor its disk; the
// chooser comes then. Also after an unclean end, whose compaction says
// nothing of its own.
TEST_F(Startup, AReadOnlyFileWhoseCopyFindsNoRoomNamesTheTemporaryFolderAndWhy)
{
    const QString path = useDatabase(QStringLiteral("Lauf.mdb"));
    {
        mdiMerix first; // the first start completes the file
        MDIForm_Load(first);
    }
    closeWorkingDatabase();
    setLastUser(QStringLiteral("Unload"), QStringLiteral("0"));
    const QByteArray before = readAll(path);
    using Body = std::function<int(const QString &temporary)>;
    struct Way {
        std::string name;
        std::function<int(const Body &)> run;
        QString reason;
    };
    std::vector<Way> ways;
    for (const FolderFaultCase &fault : folderFaults())
        if (fault.kind == FolderFault::NoPermission || fault.kind == FolderFault::FullDisk)
            ways.push_back({fault.name,
                            [&path, kind = fault.kind](const Body &body) {
                                return withUnwritableTemporaryFolder(kind, path, body);
                            },
                            fault.reason});
    ways.push_back({"room for the copy only",
                    [&path](const Body &body) { return withTemporaryFolderOfRoom(path, 4096, body); },
                    QStringLiteral("(der Datenträger ist voll)")});
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        const int result = way.run([&](const QString &temporary) {
            visit = {};
            onChooser(false);
            ui->answerError(QStringLiteral("w"), QStringLiteral("MDIForm_Load"));
            const size_t shownBefore = ui->shown().size();
            const size_t errorsBefore = ui->errors().size();
            mdiMerix main;
            try {
                MDIForm_Load(main);
                return 1;
            } catch (const ui::ProgramEnded &) {
            }
            if (ui->shown().size() - shownBefore != 1 || ui->errors().size() - errorsBefore != 1 ||
                !ui->allAnswersUsed())
                return 2;
            const QString said = ui->errors().back().description;
            if (!said.contains(QStringLiteral("im temporären Ordner \"%1\"").arg(QDir(temporary).canonicalPath())) ||
                !said.contains(way.reason))
                return 3;
            return visit.opened && gDatenbank == nullptr ? 0 : 4;
        });
        if (result == kNoFullDiskHere)
            continue; // no disk of its own can be made here
        EXPECT_EQ(result, 0);
        EXPECT_EQ(readAll(path), before);
    }
}

TEST_F(Startup, AFullDiskIsNamedAsAFullDiskAndNoRepairIsOffered)
{
    const QString path = useDatabase(QStringLiteral("Lauf.mdb"));
    {
        mdiMerix first; // the first start switches the file to the write-ahead mode
        MDIForm_Load(first);
    }
    closeWorkingDatabase();
    const struct {
        const char *name;
        qint64 freeBytes;
        const char *unload;
    } cases[] = {
        {"no room, after an unclean end", 0, "0"},
        {"8 KB free, after a clean end", 8192, "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int result = onAFullDisk(path, c.freeBytes, [&](const QString &copy) {
            const QByteArray before = readAll(copy);
            setLastUser(QStringLiteral("Datenbank"), copy);
            setLastUser(QStringLiteral("Unload"), QString::fromLatin1(c.unload));
            onChooser(false);
            ui->answerMessage(ui::Ok, QStringLiteral("ist voll: die Datenbank kann nicht geöffnet werden."));
            const size_t shownBefore = ui->shown().size();
            mdiMerix main;
            try {
                MDIForm_Load(main);
                return 1;
            } catch (const ui::ProgramEnded &) {
            }
            if (ui->shown().size() - shownBefore != 1 || !ui->allAnswersUsed())
                return 2;
            if (gDatenbank != nullptr || visit.opened)
                return 3;
            return readAll(copy) == before ? 0 : 4;
        });
        if (result == kNoFullDiskHere)
            GTEST_SKIP() << "no disk of its own can be made here";
        EXPECT_EQ(result, 0);
    }
}

TEST_F(Startup, OtherFailureGoesToTheErrorDialogAndResumesOrEnds)
{
    useDatabase();
    QFile garbage(folder.file(QStringLiteral("USERLAYOUT.TB")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("kein Layout");
    garbage.close();

    {
        ui->answerError(QStringLiteral("w"), QStringLiteral("MDIForm_Load"));
        mdiMerix main;
        MDIForm_Load(main);
        ASSERT_EQ(ui->errors().size(), 1u);
        EXPECT_EQ(ui->errors()[0].procedure, QStringLiteral("MDIForm_Load"));
        EXPECT_TRUE(ui->errors()[0].message.isEmpty());
        // The layout is skipped, the start completes on the built-in one.
        ASSERT_NE(gDatenbank, nullptr);
        EXPECT_EQ(main.commandBar()->band(QStringLiteral("bndDatei"))->tool(10030)->caption,
                  QStringLiteral("Text-Datei einlesen"));
    }
    closeWorkingDatabase();
    ui->answerError(QStringLiteral("e"), QStringLiteral("MDIForm_Load"));
    mdiMerix main;
    EXPECT_THROW(MDIForm_Load(main), ui::ProgramEnded);
}

TEST_F(Startup, ErrorThatEscapedAWindowIsShownAndTheRunGoesOn)
{
    struct Case {
        const char *name;
        std::function<bool()> deliver;
        int number; // 0: nothing escaped, no dialog
        QString description;
    };
    const Case cases[] = {
        {"handled event", [] { return true; }, 0, QString()},
        {"error of the program",
         []() -> bool { throw AppError(3022, QStringLiteral("DAO"), QStringLiteral("doppelter Schlüssel")); }, 3022,
         QStringLiteral("doppelter Schlüssel")},
        {"fault of the library", []() -> bool { throw std::out_of_range("vector::_M_range_check"); }, 3000,
         QStringLiteral("vector::_M_range_check")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = ui->errors().size();
        if (c.number)
            ui->answerError(QStringLiteral("w"), QStringLiteral("frmPrefsVA"));
        bool handled = false;
        EXPECT_NO_THROW(handled = deliverGuarded(c.deliver, QStringLiteral("frmPrefsVA")));
        EXPECT_EQ(handled, c.number == 0);
        ASSERT_EQ(ui->errors().size() - before, c.number ? 1u : 0u);
        if (c.number) {
            EXPECT_EQ(ui->errors().back().number, c.number);
            EXPECT_EQ(ui->errors().back().description, c.description);
            EXPECT_EQ(ui->errors().back().procedure, QStringLiteral("frmPrefsVA"));
        }
        EXPECT_TRUE(ui->allAnswersUsed());
    }
}
