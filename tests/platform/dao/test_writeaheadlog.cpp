#include "platform/dao/dao.h"
#include "platform/dao/writeaheadlog.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <vector>
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

// The logs a crash or a damaged disk leaves beside a file, each judged by the
// walk at opening and by the engine itself. The engine's judgement is read
// from its own index of the log (the "-shm" file it makes at opening): the
// frames it took and the page of each.

namespace {

const QString kPassword = QString::fromLatin1(dao::kPassword);

constexpr qsizetype kLogHeader = 32, kFrameHeader = 24;

quint32 get32(const QByteArray &bytes, qsizetype at)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData()) + at;
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
}

void put32(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

struct Frame {
    quint32 page = 0;
    quint32 commitSize = 0; // the database's pages after the commit; 0 for no commit
    QByteArray content;
};

// A log as its fields, written with every checksum right by logBytes.
struct Log {
    quint32 magic = 0, version = 0, pageSize = 0, sequence = 0, salt1 = 0, salt2 = 0;
    std::vector<Frame> frames;
};

Log parsed(const QByteArray &bytes)
{
    Log log;
    log.magic = get32(bytes, 0);
    log.version = get32(bytes, 4);
    log.pageSize = get32(bytes, 8);
    log.sequence = get32(bytes, 12);
    log.salt1 = get32(bytes, 16);
    log.salt2 = get32(bytes, 20);
    const qsizetype frameSize = kFrameHeader + log.pageSize;
    for (qsizetype at = kLogHeader; at + frameSize <= bytes.size(); at += frameSize)
        log.frames.push_back({get32(bytes, at), get32(bytes, at + 4), bytes.mid(at + kFrameHeader, log.pageSize)});
    return log;
}

// The running checksum of the log's format: pairs of 32-bit words in the byte
// order the magic's lowest bit names.
void addChecksum(bool bigEndianWords, const QByteArray &bytes, qsizetype from, qsizetype size, quint32 sum[2])
{
    for (qsizetype at = from; at + 8 <= from + size; at += 8) {
        quint32 word[2];
        for (int w = 0; w < 2; ++w) {
            const quint32 stored = get32(bytes, at + 4 * w);
            word[w] = bigEndianWords
                          ? stored
                          : (stored >> 24) | ((stored >> 8) & 0xff00u) | ((stored << 8) & 0xff0000u) | (stored << 24);
        }
        sum[0] += word[0] + sum[1];
        sum[1] += word[1] + sum[0];
    }
}

QByteArray logBytes(const Log &log)
{
    QByteArray bytes(kLogHeader, '\0');
    put32(bytes, 0, log.magic);
    put32(bytes, 4, log.version);
    put32(bytes, 8, log.pageSize);
    put32(bytes, 12, log.sequence);
    put32(bytes, 16, log.salt1);
    put32(bytes, 20, log.salt2);
    const bool bigEndianWords = log.magic & 1u;
    quint32 sum[2] = {0, 0};
    addChecksum(bigEndianWords, bytes, 0, 24, sum);
    put32(bytes, 24, sum[0]);
    put32(bytes, 28, sum[1]);
    for (const Frame &frame : log.frames) {
        const qsizetype at = bytes.size();
        bytes += QByteArray(kFrameHeader, '\0') + frame.content;
        put32(bytes, at, frame.page);
        put32(bytes, at + 4, frame.commitSize);
        put32(bytes, at + 8, log.salt1);
        put32(bytes, at + 12, log.salt2);
        addChecksum(bigEndianWords, bytes, at, 8, sum);
        addChecksum(bigEndianWords, bytes, at + kFrameHeader, frame.content.size(), sum);
        put32(bytes, at + 16, sum[0]);
        put32(bytes, at + 20, sum[1]);
    }
    return bytes;
}

sqlite3 *engineOpen(const QString &path, const QString &password, int flags)
{
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr), SQLITE_OK);
    if (!password.isNull()) {
        const QByteArray key = password.toUtf8();
        EXPECT_EQ(sqlite3_key(db, key.constData(), key.size()), SQLITE_OK);
    }
    return db;
}

void engineRun(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << sql << ": " << (message ? message : "");
    sqlite3_free(message);
}

// The first column of the first row, or the error code as text.
QString engineValue(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    QString value;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    value = rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)))
                             : QStringLiteral("error %1").arg(rc);
    sqlite3_finalize(stmt);
    return value;
}

// What the engine makes of a file and its log when it opens them: the pages
// it takes from the log, the file's page count and whether every page reads.
struct EngineView {
    QSet<qint64> logPages;
    qint64 pageCount = 0;
    bool everyPageReads = false;
};

// Read only, so the engine writes nothing of the log into the file on closing.
EngineView engineView(const QString &path, const QString &password, bool checkEveryPage = true)
{
    EngineView view;
    sqlite3 *db = engineOpen(path, password, SQLITE_OPEN_READONLY);
    view.pageCount = engineValue(db, "PRAGMA page_count").toLongLong();
    if (checkEveryPage)
        view.everyPageReads = engineValue(db, "PRAGMA quick_check") == QStringLiteral("ok");
    // The index of the log: its header holds the last frame taken, then
    // follow the frames' page numbers, in the machine's byte order.
    const QByteArray index = readAll(path + QStringLiteral("-shm"));
    constexpr qsizetype kIndexHeader = 136;
    quint32 lastFrame = 0;
    if (index.size() >= kIndexHeader)
        memcpy(&lastFrame, index.constData() + 16, 4);
    for (quint32 frame = 0; frame < lastFrame; ++frame) {
        quint32 page = 0;
        memcpy(&page, index.constData() + kIndexHeader + 4 * frame, 4);
        view.logPages.insert(page);
    }
    sqlite3_close_v2(db);
    return view;
}

// A file of ours as a killed run leaves it: the file as it was before two
// commits, both only in the log beside it. Each commit adds pages, the second
// also changes pages the file holds; the pages of one table no commit touches.
struct Crashed {
    QByteArray file;
    QByteArray log;
    qint64 filePages = 0;
};

Crashed crashedFile(const TempFolder &folder)
{
    const QString path = folder.file(QStringLiteral("Vorlage.mdb"));
    {
        auto db = dao::Database::create(path, kPassword);
        db->execute(QStringLiteral("CREATE TABLE Verein (VE_REF INTEGER PRIMARY KEY, VE_Name VARCHAR)"));
        db->execute(QStringLiteral("CREATE TABLE Landesverband (LV_Name VARCHAR)"));
        dao::Transaction t(*db);
        // Pages no commit touches.
        for (int i = 0; i < 20; ++i)
            db->execute(QStringLiteral("INSERT INTO Landesverband VALUES (?1)"), {QString(200, QChar(u'A' + i))});
        for (int i = 0; i < 60; ++i)
            db->execute(QStringLiteral("INSERT INTO Verein (VE_Name) VALUES (?1)"),
                        {QStringLiteral("Verein %1 ").arg(i).repeated(8)});
        t.commit();
    }
    Crashed crashed;
    sqlite3 *db = engineOpen(path, kPassword, SQLITE_OPEN_READWRITE);
    engineRun(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
    crashed.filePages = QFileInfo(path).size() / 1024;
    engineRun(db, "INSERT INTO Verein (VE_Name) SELECT VE_Name || 'A' FROM Verein WHERE VE_REF <= 30");
    engineRun(db, "BEGIN; UPDATE Verein SET VE_Name = 'B' || VE_Name WHERE VE_REF % 7 = 0;"
                  "INSERT INTO Verein (VE_Name) SELECT VE_Name || 'B' FROM Verein WHERE VE_REF <= 30; COMMIT");
    crashed.file = readAll(path);
    crashed.log = readAll(path + QStringLiteral("-wal"));
    sqlite3_close_v2(db);
    return crashed;
}

} // namespace

// Each log is judged as the engine judges it: the walk counts exactly the
// pages the engine takes from the log, and the file opens exactly when the
// engine reads every page. Each case is told apart by one check of the walk.
TEST(WriteAheadLog, TheWalkTakesThePagesTheEngineTakesFromEachLogACrashOrADamagedDiskLeaves)
{
    ShortLockWait shortWait;
    TempFolder folder;
    const Crashed crashed = crashedFile(folder);
    const Log sound = parsed(crashed.log);
    ASSERT_EQ(logBytes(sound), crashed.log) << "the test writes logs as the engine does";

    std::vector<qsizetype> commitEnds; // the frame after each commit frame
    for (std::size_t i = 0; i < sound.frames.size(); ++i)
        if (sound.frames[i].commitSize != 0)
            commitEnds.push_back(qsizetype(i) + 1);
    ASSERT_EQ(commitEnds.size(), 2u);
    const qsizetype firstCommit = commitEnds[0], allFrames = commitEnds[1];
    ASSERT_EQ(allFrames, qsizetype(sound.frames.size()));
    ASSERT_GT(sound.frames[allFrames - 1].commitSize, sound.frames[firstCommit - 1].commitSize);
    ASSERT_GT(sound.frames[firstCommit - 1].commitSize, crashed.filePages) << "the pages added are in the log alone";
    ASSERT_GE(allFrames - firstCommit, 3) << "the second commit has a middle";
    const qsizetype middleOfSecond = firstCommit + 1;
    auto frameAt = [&](qsizetype frame) { return kLogHeader + frame * (kFrameHeader + sound.pageSize); };

    // The last page of the file that no frame holds: cut there, the file lacks it.
    QSet<qint64> logged;
    for (const Frame &f : sound.frames)
        logged.insert(f.page);
    qint64 lostPage = crashed.filePages;
    while (logged.contains(lostPage))
        --lostPage;
    ASSERT_GT(lostPage, 1);

    struct Case {
        const char *name;
        std::function<void(Log &)> change;         // on the log's fields, every checksum then right
        std::function<void(QByteArray &)> damage;  // on the log's bytes, as written
        std::function<void(QByteArray &)> cutFile; // on the file's bytes
        qsizetype framesTaken;                     // the frames, from the first, whose pages the engine takes
        int opening;                               // the error opening the file gives; 0: it opens
    };
    const auto none = [](auto &) {};
    const Case cases[] = {
        {"a sound log with two commits", none, none, none, allFrames, 0},
        {"frames after the last commit", [&](Log &l) { l.frames[allFrames - 1].commitSize = 0; }, none, none,
         firstCommit, 0},
        {"a frame of another round of the log (its salt)", none,
         [&](QByteArray &b) { b[frameAt(middleOfSecond) + 8] = char(b[frameAt(middleOfSecond) + 8] ^ 1); }, none,
         firstCommit, 0},
        {"a bad checksum in the middle", none,
         [&](QByteArray &b) {
             const qsizetype at = frameAt(middleOfSecond) + kFrameHeader + 100;
             b[at] = char(b[at] ^ 0x40);
         },
         none, firstCommit, 0},
        {"a frame for page 0", [&](Log &l) { l.frames[middleOfSecond].page = 0; }, none, none, firstCommit, 0},
        {"a header with a wrong magic", [](Log &l) { l.magic = 0x377f0692u; }, none, none, 0, 0},
        {"a header whose checksum is wrong", none, [](QByteArray &b) { b[27] = char(b[27] ^ 1); }, none, 0, 0},
        {"a page size no power of two",
         [](Log &l) {
             l.pageSize = 1000;
             for (Frame &f : l.frames)
                 f.content.truncate(1000);
         },
         none, none, 0, 0},
        {"a page size below the smallest",
         [](Log &l) {
             l.pageSize = 256;
             for (Frame &f : l.frames)
                 f.content.truncate(256);
         },
         none, none, 0, 0},
        // The page's lost end is zeros: a walk that read the missing bytes as
        // zeros would take the frame.
        {"a log shorter than one frame",
         [](Log &l) {
             l.frames.resize(1);
             l.frames[0].commitSize = 1;
             l.frames[0].content.replace(500, l.pageSize - 500, QByteArray(l.pageSize - 500, '\0'));
         },
         [](QByteArray &b) { b.truncate(kLogHeader + kFrameHeader + 500); }, none, 0, 0},
        {"a sound log beside a file cut short", none, none,
         [&](QByteArray &file) { file.truncate((lostPage - 1) * 1024); }, allFrames, err::FileTruncated},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Log log = sound;
        c.change(log);
        QByteArray written = logBytes(log);
        c.damage(written);
        QByteArray file = crashed.file;
        c.cutFile(file);
        const QString path = folder.file(QStringLiteral("Lauf.mdb"));
        writePlain(path, file);
        writePlain(path + QStringLiteral("-wal"), written);
        QFile::remove(path + QStringLiteral("-shm"));

        QSet<qint64> expected;
        for (qsizetype i = 0; i < c.framesTaken; ++i)
            expected.insert(sound.frames[i].page);
        const qint64 expectedPages =
            c.framesTaken > 0 ? qint64(sound.frames[c.framesTaken - 1].commitSize) : crashed.filePages;

        const QSet<qint64> walked = dao::pagesInLog(path);
        const EngineView engine = engineView(path, kPassword);
        EXPECT_EQ(engine.logPages, expected) << "the case is the one named";
        EXPECT_EQ(engine.pageCount, expectedPages);
        EXPECT_EQ(walked, engine.logPages);
        EXPECT_EQ(engine.everyPageReads, c.opening == 0);
        EXPECT_EQ(errorOf([&] { dao::Database::open(path, kPassword); }), c.opening);
        for (const char *side : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(side));
    }
}

// The engine never uses the page that holds the file's lock bytes at 1 GiB: a
// file whose pages go past it lacks that page rightly. Sparse, so the test
// writes a few pages only.
TEST(WriteAheadLog, AFilePastOneGibibyteLacksTheEnginesLockPageRightly)
{
    ShortLockWait shortWait;
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Athleten.db"));
    constexpr qint64 kPage = 1024, kGibibyte = qint64(1) << 30, kLockPage = kGibibyte / kPage + 1;
    {
        sqlite3 *db = engineOpen(path, QString(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        engineRun(db, "PRAGMA page_size = 1024; CREATE TABLE Athlet (Daten BLOB)");
        sqlite3_close_v2(db);
    }
    {
        // The file as if it held pages up to 1 GiB: its header counts them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray header = file.read(100);
        ASSERT_EQ(get32(header, 24), get32(header, 92)) << "the header's count is valid";
        put32(header, 28, quint32(kGibibyte / kPage));
        file.seek(0);
        file.write(header);
        ASSERT_TRUE(file.resize(kGibibyte));
    }
    // The commit that goes past 1 GiB is killed before the log is written into the file.
    ASSERT_EQ(inChildProcess([&] {
                  sqlite3 *db = engineOpen(path, QString(), SQLITE_OPEN_READWRITE);
                  engineRun(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                                "INSERT INTO Athlet VALUES (randomblob(5000))");
                  return 0;
              }),
              0);
    ASSERT_EQ(QFileInfo(path).size(), kGibibyte);

    const QSet<qint64> walked = dao::pagesInLog(path);
    const EngineView engine = engineView(path, QString(), false);
    EXPECT_GT(engine.pageCount, kLockPage);
    EXPECT_FALSE(engine.logPages.contains(kLockPage));
    EXPECT_EQ(walked, engine.logPages);
    EXPECT_EQ(errorOf([&] {
                  auto db = dao::Database::openPlain(path, dao::Database::Access::ReadOnly);
                  EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT length(Daten) FROM Athlet")).field(0).toInt(),
                            5000);
              }),
              0);
}
