/*
 * Opens, starts and creates program files that are damaged, held by others, read-only or half
 * made, and checks the error number, the bytes on disk and what remains in the folder. programFile
 * supplies a closed copy at the current schema, which a test spoils or lets OtherProgram hold
 * before it calls openProgramDatabase. errorOf turns the outcome into a number, 0 meaning no
 * error. Work that has to be killed or run as another user goes into a child process, which
 * reports back by its result. The last test checks the wording of refused values instead.
 */
#include "db/createdatabase.h"
#include "db/fieldlabels.h"
#include "db/layoutsdefaults.h"
#include "db/querydefs.h"
#include "db/upgrade.h"
#include "db/workingdatabase.h"
#include "platform/dao/maintenance.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPassword = QString::fromLatin1(dao::kPassword);

// A closed file of the program, brought to the current schema.
QString programFile(TempFolder &folder, const QString &name = QStringLiteral("Lauf.mdb"))
{
    TestDatabase t(TestDatabase::Schema::Upgraded);
    const QString path = folder.file(name);
    // Closed before the copy, because only the main file is copied: the content has to be complete
    // in it. QFile::copy does not overwrite, so the name must be new in the folder.
    t.db().close();
    EXPECT_TRUE(QFile::copy(t.path(), path));
    return path;
}

// What the program does with the file at every start once it is open.
void startSteps(const QString &path)
{
    std::unique_ptr<dao::Database> db = openProgramDatabase(path, PageCheck::Whole);
    // ensureDefaultRecords takes no database argument, so the global has to point to this one
    // before the steps run. It is put back before db goes out of scope and closes the file.
    dao::Database *previous = gDatenbank;
    gDatenbank = db.get();
    CreateQueryDefs(*db);
    DB_UpgradeSchema(*db);
    ensureDefaultRecords();
    gDatenbank = previous;
}

} // namespace

TEST(OpenProgramDatabase, EachFaultOfTheFileHasItsOwnNumberAndTheFileStaysAsItWas)
{
    ShortLockWait shortWait;
    struct Case {
        const char *name;
        std::function<void(const QString &)> arrange;
        int expected;
    };
    // Each case spoils a fresh copy in its own folder. Length and content give different numbers:
    // 1,000 random bytes are expected as truncated, but 20,000 random bytes and the text of 17 x
    // 200 = 3,400 bytes as a wrong format.
    const Case cases[] = {
        // The first opening switches a sound file to the write-ahead mode once;
        // every later one leaves its bytes alone.
        {"sound", [](const QString &p) { openProgramDatabase(p, PageCheck::Whole); }, 0},
        {"a stub of a creation that broke off",
         [](const QString &p) {
             QFile::remove(p);
             makeStub(p);
         },
         err::InvalidFileFormat},
        {"a page in the middle damaged", [](const QString &p) { damageMiddlePage(p); }, err::DatabaseDamaged},
        {"the last page damaged", [](const QString &p) { damageLastPage(p); }, err::DatabaseDamaged},
        {"cut in half", [](const QString &p) { cutInHalf(p); }, err::FileTruncated},
        {"cut inside a page", [](const QString &p) { cutInsideLastPage(p); }, err::FileTruncated},
        {"an empty file", [](const QString &p) { writePlain(p, QByteArray()); }, err::FileTruncated},
        {"1,000 bytes", [](const QString &p) { writeRandomBytes(p, 1000); }, err::FileTruncated},
        {"a text file", [](const QString &p) { writePlain(p, QByteArray("keine Datenbank\r\n").repeated(200)); },
         err::InvalidFileFormat},
        {"a plain database of another program", [](const QString &p) { makePlainDatabase(p); }, err::InvalidFileFormat},
        {"random bytes", [](const QString &p) { writeRandomBytes(p, 20000); }, err::InvalidFileFormat},
        {"another key",
         [](const QString &p) {
             // The old file has to go first, so that the new one is made entirely with the other
             // password.
             QFile::remove(p);
             dao::Database::create(p, QStringLiteral("anderes"))->execute(QStringLiteral("CREATE TABLE t (a)"));
         },
         err::NotAValidPassword},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = programFile(folder);
        c.arrange(path);
        // Read after arrange, so that only changes made by the opening under test count. In the
        // sound case the switch of mode is already done by then.
        const QByteArray before = readAll(path);
        EXPECT_EQ(errorOf([&] { openProgramDatabase(path, PageCheck::Whole); }), c.expected);
        EXPECT_EQ(readAll(path), before);
        // No side file may stay behind, whether the opening failed or succeeded and was closed
        // again.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Lauf.mdb")});
    }
}

// Only another program that writes the file, or holds all of it, makes it
// "in use"; one that only reads it is no hindrance, also when it began first.
TEST(OpenProgramDatabase, AnotherProgramWritingTheFileIsInUseOneReadingItIsNot)
{
    ShortLockWait shortWait;
    TempFolder folder;
    const QString path = programFile(folder);
    const std::pair<OtherProgram::Holding, int> cases[] = {
        {OtherProgram::Holding::Reading, 0},
        {OtherProgram::Holding::Writing, err::FileInUse},
        {OtherProgram::Holding::Locking, err::FileInUse},
    };
    for (const auto &[holding, expected] : cases) {
        SCOPED_TRACE(int(holding));
        // Lives until the end of the pass, so its hold covers both the opening and the comparison,
        // and is gone before the next case. Beside a reader the opening succeeds, yet even then
        // the bytes must not change.
        OtherProgram other(path, holding);
        const QByteArray before = readAll(path);
        EXPECT_EQ(errorOf([&] { openProgramDatabase(path, PageCheck::Whole); }), expected);
        EXPECT_EQ(readAll(path), before);
    }
    // Opened by the program, readers and the program no longer wait for one another.
    std::unique_ptr<dao::Database> db = openProgramDatabase(path, PageCheck::Whole);
    // db stays open from here on: a second opening and a write through db must both succeed while
    // the reader is active.
    OtherProgram reader(path, OtherProgram::Holding::Reading);
    EXPECT_EQ(errorOf([&] { openProgramDatabase(path, PageCheck::Whole); }), 0);
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO Verein (VE_Name) VALUES ('LG Nordheide')")); }), 0);
}

TEST(FileFaults, AStartThatChangesNothingWritesNothingAndWorksOnAReadOnlyFile)
{
    ScriptedUiGuard ui;
    TempFolder folder;
    const QString path = programFile(folder);
    startSteps(path); // the first start may complete the file
    const QByteArray settled = readAll(path);
    const QDateTime written = QFileInfo(path).lastModified();

    // The bytes alone would not show a rewrite with the same content, so the time of the last
    // change is compared as well.
    startSteps(path);
    EXPECT_EQ(readAll(path), settled);
    EXPECT_EQ(QFileInfo(path).lastModified(), written);

    // The same start as a user who may not write the file: nothing is refused.
    allowEveryone(folder.path());
    ::chmod(QFile::encodeName(path).constData(), 0444);
    // Expectations that fail in a child process do not reach this one, so the outcome is coded: 0
    // opened read-only, 1 opened writable, 2 a step was refused because the file is read-only, 3
    // another AppError.
    const int result = inChildProcess(
        [&] {
            try {
                startSteps(path);
            } catch (const AppError &e) {
                return e.number == err::DatabaseReadOnly ? 2 : 3;
            }
            return openProgramDatabase(path, PageCheck::Whole)->isReadOnly() ? 0 : 1;
        },
        true);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readAll(path), settled);
    EXPECT_TRUE(ui->shown().empty());
}

TEST(FileFaults, ACreationKilledHalfWayLeavesNoFileAtTheTargetAndTheNextOneSucceeds)
{
    ScriptedUiGuard ui;
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Neu.mdb"));
    for (const int killedAt : {1, 120, 240}) {
        SCOPED_TRACE(killedAt);
        const int result = inChildProcess([&] {
            // Counts the progress calls of the creation. SIGKILL cannot be caught, so no
            // destructor or cleanup runs in the child. If a creation made fewer than 240 calls,
            // the last child would finish with 0 and the check below would fail.
            int written = 0;
            DB_CreateDatabase(path, [&](const QString &) {
                if (++written == killedAt)
                    ::raise(SIGKILL);
            });
            return 0;
        });
        EXPECT_EQ(result, -1); // killed
        // The target name may appear only once the file is complete. The three runs share the
        // folder, so each later one also starts among the remains of the earlier ones.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    // What the killed runs left beside it is cleared away by the next creation.
    ASSERT_TRUE(DB_CreateDatabase(path));
    // Releases the new database held in the global before the folder is listed and the file opened
    // again.
    gDatenbankNeu.reset();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Neu.mdb")});
    EXPECT_EQ(errorOf([&] { openProgramDatabase(path, PageCheck::Whole); }), 0);
    EXPECT_TRUE(ui->shown().empty());
}

TEST(FileFaults, ARefusedValueNamesItsFieldInTheProgramsWords)
{
    TestDatabase t(TestDatabase::Schema::Upgraded);
    installFieldLabels();
    // The second case below selects from Verein; without a row there it would insert nothing and
    // so not be refused.
    t.db().execute(QStringLiteral("INSERT INTO Verein (VE_Name) VALUES ('LG Nordheide')"));
    // Windows write an emptied text box as Null.
    const struct {
        const char *sql;
        int number;
        const char *label;
    } cases[] = {
        {"INSERT INTO Verein (VE_Name) VALUES (NULL)", err::FieldRequired, "\"Vereinsname\""},
        {"INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang) SELECT '', VE_REF, 'Anna', 1980 "
         "FROM Verein",
         err::ZeroLengthNotAllowed, "\"Name\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            t.db().execute(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "not refused";
        } catch (const AppError &e) {
            // NULL and '' are refused with different numbers. The description carries the label
            // but neither SQL nor the word "constraint"; the statement itself is kept in detail.
            EXPECT_EQ(e.number, c.number);
            EXPECT_TRUE(e.description.contains(QString::fromUtf8(c.label))) << e.description.toStdString();
            EXPECT_FALSE(e.description.contains(QStringLiteral("constraint"), Qt::CaseInsensitive));
            EXPECT_FALSE(e.description.contains(QStringLiteral("INSERT")));
            EXPECT_TRUE(e.detail.contains(QStringLiteral("INSERT INTO")));
        }
    }
    // Lookup ignores case, as wertung.la_ref shows. TN_Zuname is labelled "Vorname", while
    // TN_Vorname above is labelled "Name".
    EXPECT_EQ(fieldLabel(QStringLiteral("Mannschaften.MA_Beschreibung")), QStringLiteral("Beschreibung"));
    EXPECT_EQ(fieldLabel(QStringLiteral("Teilnehmer.TN_Zuname")), QStringLiteral("Vorname"));
    EXPECT_EQ(fieldLabel(QStringLiteral("wertung.la_ref")), QStringLiteral("Lauf"));
    EXPECT_EQ(fieldLabel(QStringLiteral("Veranstaltung.VA_Ort")), QStringLiteral("Ort"));
}
