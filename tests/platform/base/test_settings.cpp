#include "platform/base/apptitle.h"
#include "platform/base/errors.h"
#include "platform/base/settings.h"
#include "platform/base/settingswatch.h"
#include "platform/base/settingswrites.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace settings;

TEST(Settings, SectionAndKeyCompareWithoutCase)
{
    TempFolder tmp;
    SaveSetting(appTitle(), "LastUser", "Auflösung", "HundSek");
    EXPECT_EQ(GetSetting(appTitle(), "LASTUSER", "auflösung", "Sek"), "HundSek");
    // A write under another spelling replaces the value, it does not add a key.
    SaveSetting(appTitle(), "lastuser", "AUFLÖSUNG", "Sek");
    EXPECT_EQ(GetSetting(appTitle(), "LastUser", "Auflösung"), "Sek");
    EXPECT_EQ(GetAllKeys(appTitle(), "LastUser"), QStringList{"Auflösung"});
}

TEST(Settings, MissingGivesDefaultAndDeleteRemoves)
{
    TempFolder tmp;
    EXPECT_EQ(GetSetting(appTitle(), "Grid", "Font", "Arial"), "Arial");
    SaveSetting(appTitle(), "frmPrefsVA", "Form Top", "120");
    SaveSetting(appTitle(), "frmPrefsVA", "ColWith0", "900");
    DeleteSetting(appTitle(), "FRMPREFSVA", "form top");
    EXPECT_EQ(GetSetting(appTitle(), "frmPrefsVA", "Form Top", "x"), "x");
    EXPECT_EQ(GetSetting(appTitle(), "frmPrefsVA", "ColWith0"), "900");
    DeleteSetting(appTitle(), "frmPrefsVA");
    EXPECT_TRUE(GetAllKeys(appTitle(), "frmPrefsVA").isEmpty());
}

TEST(Settings, ValuesStayTextAndSurviveReopen)
{
    TempFolder tmp;
    const QStringList values{"a, b", "-1", "", "C:\\Merix\\Merix.mdb", "x=y;z", "@Invalid()"};
    for (int i = 0; i < values.size(); ++i)
        SaveSetting(appTitle(), "Test", QString("K%1").arg(i), values[i]);
    setStoreFolder(storeFolder()); // drop the cache: read back from the file
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(GetSetting(appTitle(), "Test", QString("K%1").arg(i), "default"), values[i]) << i;
}

TEST(Settings, FlagsReadAsBooleans)
{
    const struct {
        const char *stored;
        bool expected;
    } cases[] = {{"-1", true}, {"0", false}, {"1", true}, {"True", true}, {"False", false}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(toBool(c.stored), c.expected) << c.stored;
    EXPECT_TRUE(toBool("kaputt", true));
    EXPECT_EQ(fromBool(true), "-1");
    EXPECT_EQ(fromBool(false), "0");
}

namespace {

// The store's file as it lies on the disk (the store's own reads may come
// from what it holds in memory).
QByteArray storeFile()
{
    return readAll(QDir(storeFolder()).filePath(appTitle() + QStringLiteral(".ini")));
}

} // namespace

// Another program's setting is read from its file at every call: that
// program rewrites the file while this one runs, also within one tick of the
// file system's clock and at the same size, or removes it. What this
// program's store holds and keeps waiting stays as it is meanwhile.
TEST(Settings, AnotherProgramsSettingIsReadAfreshFromItsFileAtEveryCall)
{
    TempFolder tmp;
    const QString other = QStringLiteral("Quarvel Stoppuhr");
    const QString file = QDir(storeFolder()).filePath(other + QStringLiteral(".ini"));
    const auto read = [&] { return otherProgramSetting(other, "frmStoppuhr", "LogDatei", "keine"); };
    EXPECT_EQ(read(), "keine");
    // As this process wrote it once: its store holds the file now.
    SaveSetting(other, "frmStoppuhr", "LogDatei", "/daten/lauf1.log");
    EXPECT_EQ(read(), "/daten/lauf1.log");

    CheckedWrites check;
    check.save({{"LastUser", "AktVA", "7"}});
    enum class Rewrite {
        Plain,
        TimeKept, // the same size, and the time the file had: Qt takes it as unchanged
        Removed,
    };
    const struct {
        Rewrite how;
        const char *file; // as the other program writes it
        const char *value;
    } rewrites[] = {
        {Rewrite::Plain, "[frmStoppuhr]\nLogDatei=/daten/lauf2.log\n", "/daten/lauf2.log"},
        {Rewrite::TimeKept, "[frmStoppuhr]\nLogDatei=/daten/lauf3.log\n", "/daten/lauf3.log"},
        // Section and key compare as in the store; the value in the store's form.
        {Rewrite::Plain, "[FRMSTOPPUHR]\nlogdatei=\"C:\\\\Lauf 4\\\\a;b.log\"\n", "C:\\Lauf 4\\a;b.log"},
        // A file gone gives the default, never the value read last.
        {Rewrite::Removed, "", "keine"},
        {Rewrite::Plain, "[frmStoppuhr]\nLogDatei=/daten/lauf5.log\n", "/daten/lauf5.log"},
        {Rewrite::Plain, "[frmStoppuhr]\nAnderes=1\n", "keine"},
    };
    for (const auto &r : rewrites) {
        SCOPED_TRACE(r.file);
        const qint64 sizeWas = QFileInfo(file).size();
        const QDateTime timeWas = QFileInfo(file).lastModified();
        if (r.how == Rewrite::Removed)
            ASSERT_TRUE(QFile::remove(file));
        else
            writePlain(file, r.file);
        if (r.how == Rewrite::TimeKept) {
            ASSERT_EQ(QFileInfo(file).size(), sizeWas);
            QFile rewritten(file);
            ASSERT_TRUE(rewritten.open(QIODevice::ReadWrite));
            ASSERT_TRUE(rewritten.setFileTime(timeWas, QFileDevice::FileModificationTime));
        }
        EXPECT_EQ(read(), QString::fromUtf8(r.value));
    }
    QFile::remove(file);
    EXPECT_EQ(read(), "keine");

    EXPECT_EQ(GetSetting(appTitle(), "LastUser", "AktVA"), "7");
    EXPECT_EQ(waitingChanges(appTitle()), 1u);
    EXPECT_FALSE(check.commit());
    EXPECT_TRUE(storeFile().contains("AktVA=7"));
}

// Values written under a check reach the file together, at its commit.
TEST(Settings, CheckedWritesReachTheFileTogetherAtTheCommit)
{
    TempFolder tmp;
    SaveSetting(appTitle(), "LastUser", "Default VA", "1");
    CheckedWrites writes;
    writes.save(appTitle(), {{"LastUser", "Default VA", "2"}, {"Listendruck", "Headertext", "Stadtlauf Buchholz"}});
    EXPECT_FALSE(storeFile().contains("Stadtlauf Buchholz"));
    EXPECT_FALSE(writes.commit().has_value());
    EXPECT_TRUE(storeFile().contains("Default%20VA=2"));
    EXPECT_TRUE(storeFile().contains("Headertext=Stadtlauf Buchholz"));
    EXPECT_EQ(GetSetting(appTitle(), "LastUser", "Default VA"), "2");
}

// A store whose file cannot be written: the check names why (a full disk as
// one), the values written under it go back to what the file holds, and no
// later write takes them there. A plain write the file could not take is
// kept, and goes with the next write that finds room.
TEST(Settings, ACheckedWriteThatMissedTheFileIsNamedAndTakenBack)
{
    TempFolder tmp;
    SaveSetting(appTitle(), "LastUser", "Default VA", "1");
    forEachUnwritableSettings([&](const UnwritableSettingsCase &way) {
        const QByteArray before = storeFile();
        // A plain write the file cannot take: kept and read as written, said to no one.
        SaveSetting(appTitle(), "Grid", "FontName", "Arial");
        if (GetSetting(appTitle(), "Grid", "FontName") != QStringLiteral("Arial"))
            return 7;
        CheckedWrites writes;
        writes.save(appTitle(), {{"LastUser", "Default VA", "2"}});
        writes.save(appTitle(), {{"LastUser", "DBStartupAction", "2"}}); // a key not there before
        const std::optional<AppError> fault = writes.commit();
        if (!fault)
            return 1;
        if (fault->number != way.number || !fault->description.contains(way.reason) ||
            !fault->description.contains(appTitle() + QStringLiteral(".ini")))
            return 2;
        if (GetSetting(appTitle(), "LastUser", "Default VA") != QStringLiteral("1") ||
            GetSetting(appTitle(), "LastUser", "DBStartupAction", "keiner") != QStringLiteral("keiner"))
            return 3;
        if (storeFile() != before)
            return 4;
        if (way.kind != UnwritableSettings::FullDisk)
            return 0;
        // Room again: the next check reaches the file with the plain write
        // kept, and what was taken back stays out of it.
        QFile::remove(QDir(storeFolder()).filePath(QStringLiteral("Fueller")));
        CheckedWrites again;
        again.save(appTitle(), {{"LastUser", "AutoKomp", "0"}});
        if (again.commit())
            return 5;
        const QByteArray after = storeFile();
        return after.contains("Default%20VA=1") && !after.contains("DBStartupAction") && after.contains("AutoKomp=0") &&
                       after.contains("FontName=Arial")
                   ? 0
                   : 6;
    });
}

// Only the writes handed to a check wait for its commit: a write made
// elsewhere while it lives (a timer's mark) reaches the file at once, does not
// take the check's values with it, and stays when the check is taken back.
TEST(Settings, AWriteNotHandedToALiveCheckIsAPlainOne)
{
    TempFolder tmp;
    SaveSetting(appTitle(), "LastUser", "Default VA", "1");
    {
        CheckedWrites writes;
        writes.save(appTitle(), {{"LastUser", "Default VA", "2"}});
        SaveSetting(appTitle(), "Hochgeladen", "WT7", "2024-05-12 10:07");
        EXPECT_TRUE(storeFile().contains("WT7=2024-05-12 10:07"));
        EXPECT_TRUE(storeFile().contains("Default%20VA=1"));
        EXPECT_EQ(GetSetting(appTitle(), "LastUser", "Default VA"), "2");
    }
    EXPECT_EQ(GetSetting(appTitle(), "LastUser", "Default VA"), "1");
    EXPECT_EQ(GetSetting(appTitle(), "Hochgeladen", "WT7"), "2024-05-12 10:07");
    EXPECT_TRUE(storeFile().contains("WT7=2024-05-12 10:07"));
    EXPECT_EQ(waitingChanges(appTitle()), 0u);
}

// A second check while one lives is refused in every build; the first keeps
// its writes to itself and commits them, and once it ended a new one may open.
TEST(Settings, ASecondCheckWhileOneLivesIsRefused)
{
    TempFolder tmp;
    SaveSetting(appTitle(), "Grid", "FontSize", "8");
    CheckedWrites writes;
    writes.save(appTitle(), {{"LastUser", "Default VA", "2"}});
    try {
        CheckedWrites nested;
        nested.save(appTitle(), {{"LastUser", "AutoKomp", "1"}});
        ADD_FAILURE() << "a nested check was opened";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, err::InvalidProcedureCall);
    }
    EXPECT_EQ(GetSetting(appTitle(), "LastUser", "Default VA"), "2");
    EXPECT_FALSE(storeFile().contains("Default%20VA"));
    EXPECT_FALSE(writes.commit().has_value());
    EXPECT_TRUE(storeFile().contains("Default%20VA=2"));
    EXPECT_FALSE(storeFile().contains("AutoKomp"));
    CheckedWrites next;
    next.save(appTitle(), {{"LastUser", "AutoKomp", "0"}});
    EXPECT_FALSE(next.commit().has_value());
    EXPECT_TRUE(storeFile().contains("AutoKomp=0"));
}

// A disk with room for a part of the file: Qt's save would replace the file
// with what fit (nothing, here) and call it done. The store does not hand it
// the write: the file keeps every setting, the value is kept for a later
// write, and a check names the full disk.
TEST(Settings, ADiskWithRoomForAPartNeverCutsTheFile)
{
    TempFolder tmp;
    std::vector<std::pair<QString, QString>> marks;
    for (int i = 0; i < 400; ++i)
        marks.emplace_back(QStringLiteral("WT%1").arg(i), QStringLiteral("2024-05-12 10:%1").arg(i));
    SaveSettings(appTitle(), "Hochgeladen", marks);
    const QString file = QDir(storeFolder()).filePath(appTitle() + QStringLiteral(".ini"));
    const int result = onAFullDisk(file, 8192, [&](const QString &copy) {
        setStoreFolder(QFileInfo(copy).absolutePath());
        const QByteArray before = storeFile();
        SaveSetting(appTitle(), "LastUser", "Default VA", "2");
        if (storeFile() != before)
            return 1;
        if (GetSetting(appTitle(), "LastUser", "Default VA") != QStringLiteral("2") ||
            GetAllKeys(appTitle(), "Hochgeladen").size() != 400)
            return 2;
        CheckedWrites writes;
        writes.save(appTitle(), {{"LastUser", "DBStartupAction", "2"}});
        const std::optional<AppError> fault = writes.commit();
        if (!fault || fault->number != err::DiskFull)
            return 3;
        return storeFile() == before ? 0 : 4;
    });
    if (result == kNoFullDiskHere)
        GTEST_SKIP() << "no disk of its own can be made here";
    EXPECT_EQ(result, 0);
}

// A check left without its commit (a step after the writes failed) takes its values back.
TEST(Settings, ACheckLeftWithoutItsCommitTakesItsValuesBack)
{
    TempFolder tmp;
    SaveSetting(appTitle(), "LastUser", "Default VA", "1");
    {
        CheckedWrites writes;
        writes.save(appTitle(), {{"LastUser", "Default VA", "2"}});
        writes.remove(appTitle(), "LastUser", "Default VA");
        writes.save(appTitle(), {{"Listendruck", "Headertext", "neu"}});
    }
    EXPECT_EQ(GetSetting(appTitle(), "LastUser", "Default VA"), "1");
    EXPECT_EQ(GetSetting(appTitle(), "Listendruck", "Headertext", "keiner"), "keiner");
    SaveSetting(appTitle(), "Grid", "FontSize", "8");
    EXPECT_TRUE(storeFile().contains("Default%20VA=1"));
    EXPECT_FALSE(storeFile().contains("Headertext"));
}

// A watch of a key hears of every write that changes what a read of it gives,
// with what it gave before: a plain write, a section deleted, a checked save
// and its taking back; a write of the same value, of another key, or after
// the watch ended tells nothing.
TEST(Settings, AWatchHearsOfEachChangeOfItsKeyWithTheValueBefore)
{
    TempFolder tmp;
    SaveSetting(appTitle(), "LastUser", "Default VA", "1");
    QStringList heard;
    std::optional<KeyWatch> watch;
    watch.emplace(appTitle(), "lastuser", "default va", [&](const QString &before) {
        // Told after the store's work: a read gives the new value.
        heard << before + QStringLiteral("->") + GetSetting(appTitle(), "LastUser", "Default VA", "-");
    });
    const struct {
        const char *name;
        std::function<void()> write;
        QStringList heard;
    } cases[] = {
        {"a plain write", [] { SaveSetting(appTitle(), "LastUser", "Default VA", "2"); }, {"1->2"}},
        {"the same value again", [] { SaveSetting(appTitle(), "LastUser", "Default VA", "2"); }, {}},
        {"another key", [] { SaveSetting(appTitle(), "LastUser", "AnzZZ", "2"); }, {}},
        {"another program's key",
         [] { SaveSetting(QStringLiteral("Quarvel Stoppuhr"), "LastUser", "Default VA", "7"); },
         {}},
        {"the section deleted", [] { DeleteSetting(appTitle(), "LastUser"); }, {"2->-"}},
        {"a checked write committed",
         [] {
             CheckedWrites writes;
             writes.save({{"LastUser", "Default VA", "3"}});
             EXPECT_FALSE(writes.commit().has_value());
         },
         {"->3"}},
        {"a checked write left without its commit",
         [] {
             CheckedWrites writes;
             writes.save({{"LastUser", "Default VA", "4"}});
         },
         {"3->4", "4->3"}},
        {"after the watch ended",
         [&] {
             watch.reset();
             SaveSetting(appTitle(), "LastUser", "Default VA", "5");
         },
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        c.write();
        EXPECT_EQ(heard, c.heard);
    }
}

// Whatever keeps the file from being written, the check names the cause in
// the German of its message, and the file the message is about.
TEST(Settings, ACheckedWriteNamesWhyInGerman)
{
    TempFolder tmp;
    for (const FolderFaultCase &way : folderFaults()) {
        SCOPED_TRACE(way.name);
        const int result = inUnwritableFolder(way.kind, [&](const QString &folder) {
            setStoreFolder(folder);
            CheckedWrites writes;
            writes.save(appTitle(), {{"LastUser", "Default VA", "2"}});
            const std::optional<AppError> fault = writes.commit();
            if (!fault)
                return 1;
            if (fault->number != way.number)
                return 2;
            if (!fault->description.contains(way.reason) || !fault->description.contains(appTitle() + ".ini"))
                return 3;
            return GetSetting(appTitle(), "LastUser", "Default VA", "keiner") == QStringLiteral("keiner") ? 0 : 4;
        });
        if (result == kNoFullDiskHere)
            continue; // no disk of its own can be made here
        EXPECT_EQ(result, 0);
    }
}

// A store that cannot write keeps, of the many plain writes of a key, only
// the latest, reads what was written last, and says once (to whoever the
// windows installed) that nothing is kept. Given room again, the file takes
// the latest of each.
TEST(Settings, PlainWritesThatCannotBeKeptWaitOncePerKeyAndAreSaidOnce)
{
    TempFolder tmp;
    for (const FolderFaultCase &way : folderFaults()) {
        SCOPED_TRACE(way.name);
        const int result = inUnwritableFolder(way.kind, [&](const QString &folder) {
            setStoreFolder(folder);
            std::vector<QString> told;
            setUnkeptWriteNotice([&](const AppError &fault) { told.push_back(fault.description); });
            SaveSettings(appTitle(), "Hochgeladen", {{"WT1", "alt"}, {"WT2", "alt"}});
            for (int i = 0; i < 2000; ++i)
                SaveSetting(appTitle(), "frmOnline", "Zaehler", QString::number(i));
            DeleteSetting(appTitle(), "Hochgeladen");
            SaveSetting(appTitle(), "Hochgeladen", "WT2", "neu");
            setUnkeptWriteNotice(nullptr);
            if (told.size() != 1 || !told.front().contains(way.reason))
                return 1;
            // The counter, the section's deletion and its one key set again.
            if (waitingChanges(appTitle()) != 3)
                return 2;
            if (GetSetting(appTitle(), "frmOnline", "Zaehler") != QStringLiteral("1999") ||
                GetSetting(appTitle(), "Hochgeladen", "WT1", "weg") != QStringLiteral("weg") ||
                GetSetting(appTitle(), "Hochgeladen", "WT2") != QStringLiteral("neu") ||
                GetAllKeys(appTitle(), "Hochgeladen") != QStringList{QStringLiteral("WT2")})
                return 3;
            if (way.kind != FolderFault::FullDisk)
                return 0;
            QFile::remove(QDir(folder).filePath(QStringLiteral("Fueller")));
            SaveSetting(appTitle(), "LastUser", "AutoKomp", "0");
            if (waitingChanges(appTitle()) != 0)
                return 4;
            const QByteArray file = storeFile();
            return file.contains("Zaehler=1999") && file.contains("WT2=neu") && !file.contains("WT1") &&
                           file.contains("AutoKomp=0")
                       ? 0
                       : 5;
        });
        if (result == kNoFullDiskHere)
            continue;
        EXPECT_EQ(result, 0);
    }
}
