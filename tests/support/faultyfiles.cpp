/*
 * Makes damaged, foreign or locked database files, and runs test code under faults that must not
 * touch the test process itself. inChildProcess is the base for the latter: it forks, runs the
 * body in the child and hands back its exit code. Full and read-only disks are memory file systems
 * in the child's own mount namespace, so they end with it. The settings and temporary-folder
 * helpers prepare files and rights in the parent, then start such a child.
 */
#include "support/faultyfiles.h"

#include "platform/base/apptitle.h"
#include "platform/base/errors.h"
#include "platform/base/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlcipher/sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kPassword = QString::fromLatin1(dao::kPassword);
constexpr qint64 kPage = 1024; // the engine's page size of our files

} // namespace

void makeStub(const QString &path)
{
    auto db = dao::Database::create(path, kPassword);
    db->createQueryDef(QStringLiteral("pS_Version"), QStringLiteral("SELECT * FROM Version"));
}

// Zeroes 64 bytes a quarter into the page at half the page count: in a file of 10 pages at 5 *
// 1024 + 256 = 5376. A failed ASSERT leaves only this function; the caller goes on.
void damageMiddlePage(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pages = f.size() / kPage;
    ASSERT_GT(pages, 4);
    f.seek((pages / 2) * kPage + kPage / 4);
    f.write(QByteArray(64, '\0'));
}

void cutInHalf(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Integer division drops the odd page: 11 pages (11264 bytes) become 5 (5120 bytes).
    ASSERT_TRUE(f.resize((f.size() / kPage / 2) * kPage));
}

void cutInsideLastPage(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), kPage);
    ASSERT_TRUE(f.resize(f.size() - 300));
}

void damageLastPage(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 at = f.size() - kPage / 2;
    ASSERT_GT(at, kPage);
    f.seek(at);
    QByteArray bytes = f.read(64);
    // Inverting changes each byte whatever it held, which writing a fixed value would not ensure.
    for (char &b : bytes)
        b = char(~b);
    f.seek(at);
    f.write(bytes);
}

void makePlainDatabase(const QString &path)
{
    QFile::remove(path);
    // Straight through the engine without a key, as another program writes
    // its file: the program's own layer would refuse a file without our key.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, "CREATE TABLE Adressen (Name TEXT); INSERT INTO Adressen VALUES ('Anna');", nullptr,
                                nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_EQ(f.read(16), QByteArray("SQLite format 3", 16)) << "a plain file shows its header";
}

QByteArray randomBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 20240512;
    for (char &b : bytes) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        b = char(state >> 24);
    }
    return bytes;
}

void writeRandomBytes(const QString &path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(randomBytes(size));
}

OtherProgram::OtherProgram(const QString &path, Holding holding) : m_db(dao::Database::open(path, kPassword))
{
    m_db->beginTrans(holding == Holding::Locking ? dao::Lock::Exclusive : dao::Lock::Deferred);
    // A deferred transaction holds no lock until it first touches the file, so this read makes the
    // connection a reader; the uncommitted table below makes it a writer.
    m_db->openRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (holding == Holding::Writing)
        m_db->execute(QStringLiteral("CREATE TABLE AndereDaten (A)"));
}

OtherProgram::~OtherProgram()
{
    if (m_db && m_db->transactionDepth() > 0)
        m_db->rollback();
}

void OtherProgram::finish()
{
    m_db->commitTrans();
    m_db.reset();
}

KillAtStep::KillAtStep(dao::Database &db, qint64 killAt) : m_db(db), m_killAt(killAt)
{
    // An interval of 1 calls onStep about once per instruction of SQLite's virtual machine. A
    // connection has one such handler, so this replaces an earlier one.
    sqlite3_progress_handler(m_db.handle(), 1, &KillAtStep::onStep, this);
}

KillAtStep::~KillAtStep()
{
    sqlite3_progress_handler(m_db.handle(), 0, nullptr, nullptr);
}

int KillAtStep::onStep(void *self)
{
    auto *counter = static_cast<KillAtStep *>(self);
    // The first call counts 1, so a killAt of 0 or less never matches and the run only counts;
    // steps() then tells how many steps there are to kill at.
    if (++counter->m_steps == counter->m_killAt)
        ::raise(SIGKILL);
    return 0;
}

// Besides body's own code the child can exit with 98 (user not changed) or 97 (exception); -2
// means that fork or wait failed. Only the low eight bits of a code survive, so -3 from body
// arrives as 253. A failed EXPECT in the child is not counted in the parent, so body must report
// through its code.
int inChildProcess(const std::function<int()> &body, bool asOtherUser)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 99;
        // The group goes first: once the user is changed, the process has no right left to change
        // its group.
        if (asOtherUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(98);
        // The child leaves through _exit below, which skips the destructors it inherited, so a
        // QTemporaryDir of the parent is not deleted under it.
        try {
            code = body();
        } catch (...) {
            code = 97;
        }
        ::_exit(code);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

bool writeText(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY);
    // One write for the whole text: the kernel takes a user map only once and in a single write.
    const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}

// A mount namespace of this process's own, as the superuser or, for another
// user, inside a user namespace that maps the user to its superuser.
bool ownMountNamespace()
{
    if (::geteuid() == 0)
        return ::unshare(CLONE_NEWNS) == 0;
    // Read before unshare, since in the new user namespace the ids are unmapped until the maps are
    // written. User 1000 gives "0 1000 1": 0 inside is 1000 outside. Without privileges, gid_map
    // is refused until setgroups is denied.
    const QByteArray uid = QByteArray::number(::geteuid()), gid = QByteArray::number(::getegid());
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeText("/proc/self/setgroups", "deny") &&
           writeText("/proc/self/uid_map", "0 " + uid + " 1") && writeText("/proc/self/gid_map", "0 " + gid + " 1");
}

} // namespace

int onAFullDisk(const QString &path, qint64 freeBytes, const std::function<int(const QString &copy)> &body)
{
    const QString disk = QFileInfo(path).absolutePath() + QStringLiteral("/voll");
    if (!QDir().mkpath(disk))
        return -3;
    return inChildProcess([&] {
        constexpr qint64 kBlock = 4096;
        // Whole blocks for the copy, freeBytes and some rounding. A file of 10240 bytes with
        // freeBytes 8192 gives 26624 / 4096 = 6 blocks: the copy takes 3, the filler 3, and
        // shortening the filler by 8192 frees 2 again.
        const qint64 size = (QFileInfo(path).size() + freeBytes + 2 * kBlock) / kBlock * kBlock;
        const QByteArray diskPath = QFile::encodeName(disk);
        // Mounts are made private first, so the memory disk does not spread to the parent's
        // namespace.
        if (!ownMountNamespace() || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", diskPath.constData(), "tmpfs", 0,
                    QByteArray("size=" + QByteArray::number(size)).constData()) != 0)
            return kNoFullDiskHere;
        const QString copy = disk + QLatin1Char('/') + QFileInfo(path).fileName();
        if (!QFile::copy(path, copy))
            return 96;
        // The rest of the disk taken up, then as much given back as asked.
        const QString filler = disk + QStringLiteral("/Fueller");
        const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT, 0644);
        const QByteArray block(int(kBlock), 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const off_t filled = ::lseek(fd, 0, SEEK_END);
        if (::ftruncate(fd, std::max<off_t>(0, filled - off_t(freeBytes))) != 0)
            return 95;
        ::close(fd);
        return body(copy);
    });
}

void allowEveryone(const QString &folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 0777);
}

// Whole blocks first, then single bytes for what a block no longer fits in. The filler must exist:
// open has no O_CREAT, and without the file nothing is filled.
void fillUp(const QString &filler)
{
    const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_APPEND);
    const QByteArray block(4096, 'x');
    while (fd >= 0 && ::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    while (fd >= 0 && ::write(fd, block.constData(), 1) > 0) {
    }
    if (fd >= 0)
        ::close(fd);
}

namespace {

// Room for a file once the filler of a full disk goes.
constexpr qint64 kRoomLater = 512 * 1024;

} // namespace

int withUnwritableSettings(UnwritableSettings kind, const std::function<int()> &body)
{
    const QString folder = settings::storeFolder();
    const QString file = QDir(folder).filePath(appTitle() + QStringLiteral(".ini"));
    QDir().mkpath(folder);
    if (!QFileInfo::exists(file)) {
        QFile made(file);
        if (!made.open(QIODevice::WriteOnly))
            return -3;
    }
    if (kind == UnwritableSettings::FullDisk) {
        // onAFullDisk leaves 512 KiB free and fillUp takes them into the filler, so removing the
        // filler gives them back. The store folder changes in the child only.
        return onAFullDisk(file, kRoomLater, [&](const QString &copy) {
            const QString folder = QFileInfo(copy).absolutePath();
            fillUp(folder + QStringLiteral("/Fueller"));
            settings::setStoreFolder(folder);
            return body();
        });
    }
    allowEveryone(QFileInfo(folder).absolutePath());
    const QByteArray name = QFile::encodeName(folder);
    ::chmod(name.constData(), 0555);
    // The parent waits here, so the folder's rights come back even when the child died. Root would
    // ignore the 0555, hence the other user.
    const int result = inChildProcess(body, true);
    ::chmod(name.constData(), 0755);
    return result;
}

void forEachUnwritableSettings(const std::function<int(const UnwritableSettingsCase &way)> &body)
{
    const UnwritableSettingsCase ways[] = {
        {"read-only folder", UnwritableSettings::ReadOnlyFolder, err::PathFileAccess,
         QStringLiteral("(keine Berechtigung)")},
        {"full disk", UnwritableSettings::FullDisk, err::DiskFull, QStringLiteral("(der Datenträger ist voll)")},
    };
    for (const UnwritableSettingsCase &way : ways) {
        SCOPED_TRACE(way.name);
        const int result = withUnwritableSettings(way.kind, [&] { return body(way); });
        // GTEST_SKIP returns from this function, so a way listed after the full disk would be left
        // out too.
        if (result == kNoFullDiskHere)
            GTEST_SKIP() << "no disk of its own can be made here";
        EXPECT_EQ(result, 0);
    }
}

std::vector<FolderFaultCase> folderFaults()
{
    return {
        {"missing folder", FolderFault::Missing, err::PathNotFound, QStringLiteral("(der Ordner ist nicht vorhanden)")},
        {"no permission", FolderFault::NoPermission, err::PathFileAccess, QStringLiteral("(keine Berechtigung)")},
        {"read-only medium", FolderFault::ReadOnlyMedium, err::PathFileAccess,
         QStringLiteral("(der Datenträger ist schreibgeschützt)")},
        {"full disk", FolderFault::FullDisk, err::DiskFull, QStringLiteral("(der Datenträger ist voll)")},
    };
}

int inUnwritableFolder(FolderFault kind, const std::function<int(const QString &folder)> &body)
{
    QTemporaryDir tmp;
    const QString old = tmp.filePath(QStringLiteral("alt.txt"));
    {
        QFile made(old);
        if (!made.open(QIODevice::WriteOnly) || made.write("alt") != 3)
            return -3;
    }
    switch (kind) {
    case FolderFault::Missing: {
        // A file where a folder of the path should be: no one can make it.
        const QString inTheWay = tmp.filePath(QStringLiteral("fehlt"));
        QFile made(inTheWay);
        if (!made.open(QIODevice::WriteOnly))
            return -3;
        return inChildProcess([&] { return body(inTheWay + QStringLiteral("/ordner")); });
    }
    case FolderFault::NoPermission: {
        allowEveryone(tmp.path());
        ::chmod(QFile::encodeName(old).constData(), 0);
        const QByteArray name = QFile::encodeName(tmp.path());
        ::chmod(name.constData(), 0555);
        // The folder gets 0700 back so that QTemporaryDir can delete it; alt.txt may stay at 0, as
        // deleting a file takes rights on its folder only.
        const int result = inChildProcess([&] { return body(tmp.path()); }, true);
        ::chmod(name.constData(), 0700);
        return result;
    }
    case FolderFault::ReadOnlyMedium:
        return inChildProcess([&] {
            const QByteArray folder = QFile::encodeName(tmp.path());
            if (!ownMountNamespace() || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=1m") != 0)
                return kNoFullDiskHere;
            QFile made(old);
            if (!made.open(QIODevice::WriteOnly) || made.write("alt") != 3)
                return 96;
            // A file still open for writing would make the read-only remount fail.
            made.close();
            if (::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return kNoFullDiskHere;
            return body(tmp.path());
        });
    case FolderFault::FullDisk:
        return onAFullDisk(old, kRoomLater, [&](const QString &copy) {
            const QString folder = QFileInfo(copy).absolutePath();
            fillUp(folder + QStringLiteral("/Fueller"));
            return body(folder);
        });
    }
    return -3;
}

namespace {

// The file read-only for this process whatever its rights allow it.
bool readOnlyHere(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Enough for an ordinary user. A superuser, also one inside its own user namespace, passes
    // this check despite the 0444 and needs the mounts below.
    if (::access(name.constData(), W_OK) != 0)
        return true;
    // Linux ignores the read-only flag on the bind itself, so a second mount call sets it; the
    // last access confirms the result.
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, name.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0 &&
           ::access(name.constData(), W_OK) != 0;
}

// Runs run with the file at path without write permission (its folder opened
// to every user), and gives the file its rights back afterwards.
int withReadOnlyFile(const QString &path, const std::function<int()> &run)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0)
        return -3;
    allowEveryone(QFileInfo(path).absolutePath());
    ::chmod(name.constData(), 0444);
    const int result = run();
    ::chmod(name.constData(), before.st_mode & 07777);
    return result;
}

// In the child: body with folder as the temporary folder and the file at path
// read-only, started in the file's folder.
int withTemporaryFolderHere(const QString &path, const QString &folder,
                            const std::function<int(const QString &folder)> &body)
{
    if (!readOnlyHere(path))
        return kNoFullDiskHere;
    qputenv("TMPDIR", QFile::encodeName(folder));
    if (!QDir::setCurrent(QFileInfo(path).absolutePath()))
        return -3;
    return body(folder);
}

} // namespace

int withUnwritableTemporaryFolder(FolderFault kind, const QString &path,
                                  const std::function<int(const QString &folder)> &body)
{
    // The parent changes the file's rights before the fork; the innermost step runs in the child,
    // where TMPDIR and the current folder end with it.
    return withReadOnlyFile(path, [&] {
        return inUnwritableFolder(kind,
                                  [&](const QString &folder) { return withTemporaryFolderHere(path, folder, body); });
    });
}

int withTemporaryFolderOfRoom(const QString &path, qint64 freeBytes,
                              const std::function<int(const QString &folder)> &body)
{
    // Room for the program's private copy of the file and of the side files it has.
    qint64 copy = QFileInfo(path).size();
    // A missing side file has size 0 and adds nothing. A file of 10240 bytes with a -wal of 4096
    // and freeBytes 8192 asks for 22528 bytes.
    for (const char *side : {"-wal", "-journal"})
        copy += QFileInfo(path + QLatin1String(side)).size();
    return withReadOnlyFile(path, [&] {
        // onAFullDisk makes room for its own copy separately; here that copy only serves to find
        // the disk's folder.
        return onAFullDisk(path, copy + freeBytes, [&](const QString &onDisk) {
            return withTemporaryFolderHere(path, QFileInfo(onDisk).absolutePath(), body);
        });
    });
}
