#include "platform/qtui/singleinstance.h"

#include "platform/base/settings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ui {

// A lock file this copy made and holds: it stays locked for the system too
// while the copy lives, and goes when the copy gives it back.
class HeldLockFile {
public:
    HeldLockFile(QString path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    ~HeldLockFile()
    {
        // Only the file made: one that took its place meanwhile is another's.
        const QByteArray name = QFile::encodeName(m_path);
        struct stat held = {}, there = {};
        if (::fstat(m_fd, &held) == 0 && ::stat(name.constData(), &there) == 0 && held.st_dev == there.st_dev &&
            held.st_ino == there.st_ino)
            ::unlink(name.constData());
        ::close(m_fd);
    }
    HeldLockFile(const HeldLockFile &) = delete;
    HeldLockFile &operator=(const HeldLockFile &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
    int m_fd;
};

namespace {

// The name of the program a process runs, "" where it cannot be read (a
// process of another user).
QByteArray programOf(qint64 pid)
{
    char target[4096];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    if (length <= 0 || size_t(length) >= sizeof target)
        return {};
    QByteArray name = QByteArray(target, qsizetype(length));
    // A program file replaced while it runs (an update) is still the program.
    if (name.endsWith(" (deleted)"))
        name.chop(10);
    return name.mid(name.lastIndexOf('/') + 1);
}

// Whether the process of that id runs here as a copy of program: an id taken
// again by another program is no copy.
bool processRunning(qint64 pid, const QByteArray &program)
{
    // An id no process can have names none: cut to the system's width it
    // would name another one (4294967297 process 1).
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    const QByteArray running = programOf(pid);
    return running.isEmpty() || program.isEmpty() || running == program;
}

// When this computer last started, by its own clock.
QDateTime startedAt()
{
    timespec up = {};
    if (::clock_gettime(CLOCK_BOOTTIME, &up) != 0)
        return {};
    return QDateTime::currentDateTime().addMSecs(-(qint64(up.tv_sec) * 1000 + up.tv_nsec / 1000000));
}

// A computer's name as a lock file gives it, fit to be shown.
QString shownName(const QByteArray &host)
{
    QString name;
    for (const QChar c : QString::fromUtf8(host).left(64))
        if (c.isPrint())
            name += c;
    return name;
}

struct Holder {
    enum State {
        Gone,          // no lock
        Starting,      // written only in part a moment ago: a copy is making it
        Running,       // its copy runs here
        OtherComputer, // another computer wrote it: whether its copy runs cannot be seen
        Ended,         // its copy ended, or it was written only in part long ago
    } state;
    QString computer = {}; // the name the lock gives, where it is another computer
};

// How long a copy may take from making its lock to having written it.
constexpr qint64 kWritingSeconds = 5;
// How far the clock of a shared folder's server may be from this computer's.
constexpr qint64 kClockSkewSeconds = 10;

// Who holds the lock at path, by what the lock says of itself (process id,
// program, host name, machine id, boot id; one a line). endedOn: the user said
// the copy on that computer no longer runs.
Holder holderOf(const QString &path, const std::optional<QString> &endedOn)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QFileInfo::exists(path) ? Holder::Running : Holder::Gone};
    const QList<QByteArray> lines = file.read(4096).split('\n');
    const QDateTime written = QFileInfo(file).lastModified();
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    if (lines.size() < 4 || !ok || pid <= 0)
        return {std::abs(written.secsTo(QDateTime::currentDateTime())) > kWritingSeconds ? Holder::Ended
                                                                                         : Holder::Starting};
    const QByteArray host = lines[2];
    const QByteArray machineId = lines.value(3);
    const QByteArray bootId = lines.value(4);
    const auto anotherComputer = [&]() -> Holder {
        const QString computer = shownName(host);
        if (endedOn && *endedOn == computer)
            return {Holder::Ended, computer};
        return {Holder::OtherComputer, computer};
    };
    // Two computers may bear one name, and a copied system bears another's
    // machine id: this computer is the one of both.
    const QByteArray ownId = QSysInfo::machineUniqueId();
    if ((!host.isEmpty() && QString::fromUtf8(host) != QSysInfo::machineHostName()) ||
        (!machineId.isEmpty() && !ownId.isEmpty() && machineId != ownId))
        return anotherComputer();
    const QByteArray ownBoot = QSysInfo::bootUniqueId();
    if (!bootId.isEmpty() && !ownBoot.isEmpty() && bootId != ownBoot) {
        // Written before this computer last started; written since, it is of a
        // computer that runs a copy of this one's system.
        const QDateTime started = startedAt();
        if (started.isValid() && written.isValid() && written > started.addSecs(kClockSkewSeconds))
            return anotherComputer();
        return {Holder::Ended};
    }
    return {processRunning(pid, lines[1]) ? Holder::Running : Holder::Ended};
}

enum class Made { Held, Exists, NotHere };

// What a lock says of its copy, as Qt's lock files say it, so that the
// program's earlier copies read it too.
QByteArray lockContent()
{
    const qint64 pid = ::getpid();
    return QByteArray::number(pid) + '\n' + programOf(pid) + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
           QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

// Makes the lock at path where none is. Made in full or not at all: one the
// disk has no room for is taken away again.
Made make(const QString &path, std::unique_ptr<HeldLockFile> &held)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? Made::Exists : Made::NotHere;
    // Readable by every user, whatever the user's mask: another user's start
    // must tell whether its copy runs.
    (void)::fchmod(fd, 0644);
    // Locked before it says anything: a lock being written is never free.
    // A file system that locks nothing leaves the process id to tell.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    const QByteArray content = lockContent();
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t step = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            ::unlink(name.constData());
            ::close(fd);
            return Made::NotHere;
        }
        done += step;
    }
    held = std::make_unique<HeldLockFile>(path, fd);
    return Made::Held;
}

enum class Removal {
    Done,       // removed, or replaced meanwhile: look again
    Busy,       // another start removes it this moment
    Held,       // a process still holds it: its copy runs
    Impossible, // it cannot be removed here
};

// Removes the lock at path of a copy that ended, under a guard every start
// takes for that work, so that two starts never remove a lock one of them has
// just made.
Removal removeEnded(const QString &path, const std::optional<QString> &endedOn)
{
    QLockFile guard(path + QStringLiteral(".rmlock"));
    if (!guard.tryLock(0))
        return guard.error() == QLockFile::LockFailedError ? Removal::Busy : Removal::Impossible;
    if (holderOf(path, endedOn).state != Holder::Ended)
        return Removal::Done;
    const QByteArray name = QFile::encodeName(path);
    // Read access is enough to lock it: the lock of another user's copy that
    // ended is replaced too, in a folder both may write.
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Removal::Done : Removal::Impossible;
    // A running copy keeps its lock locked for the system too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return Removal::Held;
    }
    const bool removed = ::unlink(name.constData()) == 0 || errno == ENOENT;
    ::close(fd);
    return removed ? Removal::Done : Removal::Impossible;
}

struct Taken {
    SingleInstance found = SingleInstance::NoLock; // NoLock: none can be made at that place
    QString lockFile = {};
    QString computer = {};
    std::unique_ptr<HeldLockFile> held = {};
};

Taken take(const QString &path, const std::optional<QString> &endedOn)
{
    // Starts that meet at a lock to replace take turns; a few hundred turns
    // are far more than two or three starts need.
    for (int turn = 0; turn < 200; ++turn) {
        Taken taken{SingleInstance::Held, path};
        switch (make(path, taken.held)) {
        case Made::Held:
            return taken;
        case Made::NotHere:
            return {};
        case Made::Exists:
            break;
        }
        const Holder holder = holderOf(path, endedOn);
        switch (holder.state) {
        case Holder::Gone:
            continue; // given back meanwhile
        case Holder::Starting:
        case Holder::Running:
            return {SingleInstance::OtherCopy, path};
        case Holder::OtherComputer:
            return {SingleInstance::OtherComputer, path, holder.computer};
        case Holder::Ended:
            break;
        }
        switch (removeEnded(path, endedOn)) {
        case Removal::Done:
            break;
        case Removal::Busy:
            QThread::msleep(1);
            break;
        case Removal::Held:
            // Said to have ended, yet held: it runs, on the computer named if any.
            return {SingleInstance::OtherCopy, path, holder.computer};
        case Removal::Impossible:
            return {};
        }
    }
    return {SingleInstance::OtherCopy, path};
}

// Takes the lock at the first of places that can hold one. A copy that took
// it elsewhere while that place could hold none (or another user, for whom it
// could) keeps the start out as well.
Taken takeOne(const QStringList &places, const std::optional<QString> &endedOn)
{
    for (qsizetype place = 0; place < places.size(); ++place) {
        Taken taken = take(places[place], endedOn);
        if (taken.found != SingleInstance::Held) {
            if (taken.found == SingleInstance::NoLock)
                continue;
            return taken;
        }
        for (qsizetype other = 0; other < places.size(); ++other) {
            if (other == place)
                continue;
            const Holder holder = holderOf(places[other], endedOn);
            if (holder.state == Holder::Starting || holder.state == Holder::Running)
                return {SingleInstance::OtherCopy, places[other]};
            if (holder.state == Holder::OtherComputer)
                return {SingleInstance::OtherComputer, places[other], holder.computer};
        }
        return taken;
    }
    return {};
}

// A path as every way to it names it: links resolved as far as it exists.
QString canonicalKey(const QString &path)
{
    QFileInfo file(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QStringList rest;
    while (!file.exists() && !file.isRoot() && file.fileName() != file.filePath()) {
        rest.prepend(file.fileName());
        file = QFileInfo(file.absolutePath());
    }
    QString key = file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    for (const QString &part : std::as_const(rest))
        key = QDir(key).filePath(part);
    return key;
}

// Where the lock of what key names lies when its own place can hold none.
QString temporaryPlace(const QString &appTitle, const QString &key)
{
    QString temporary = QDir::tempPath();
    // Qt names no temporary folder where the one set does not exist: the lock
    // is tried there all the same, so that a start can say where.
    if (temporary.isEmpty())
        temporary = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
    return QDir(QDir(temporary).absolutePath())
        .filePath(
            appTitle + QLatin1Char('-') +
            QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(8)) +
            QStringLiteral(".lock"));
}

} // namespace

InstanceLock::InstanceLock() = default;
InstanceLock::~InstanceLock() = default;

InstanceFound InstanceLock::acquire(const QString &appTitle, const QString &databasePath,
                                    const std::optional<QString> &endedOn)
{
    // Where no lock could be made: each lock's own place, then the temporary folder.
    QStringList missing;
    QString temporaryMissing;
    bool settingsMissing = false;
    if (!m_settings && !m_settingsMissing) {
        const QString own = QDir(settings::storeFolder()).absolutePath();
        QDir().mkpath(own);
        const QStringList places = {QDir(own).filePath(appTitle + QStringLiteral(".lock")),
                                    temporaryPlace(appTitle, canonicalKey(own))};
        Taken taken = takeOne(places, endedOn);
        switch (taken.found) {
        case SingleInstance::Held:
            m_settings = std::move(taken.held);
            break;
        case SingleInstance::OtherCopy:
        case SingleInstance::OtherComputer:
            return {taken.found, InstanceLockOf::Settings, taken.lockFile, taken.computer};
        case SingleInstance::NoLock:
            // Said once: a copy that moves to another file does not look again.
            m_settingsMissing = settingsMissing = true;
            missing << own;
            temporaryMissing = QFileInfo(places[1]).absolutePath();
            break;
        }
    }
    bool databaseMissing = false;
    const QString key = canonicalKey(databasePath);
    if (!databasePath.isEmpty() && (!m_database || key != m_databaseKey)) {
        const QFileInfo file(key);
        const QStringList places = {QDir(file.absolutePath()).filePath(file.fileName() + QStringLiteral(".lock")),
                                    temporaryPlace(appTitle, key)};
        Taken taken = takeOne(places, endedOn);
        switch (taken.found) {
        case SingleInstance::Held:
            m_database = std::move(taken.held);
            m_databaseKey = key;
            break;
        case SingleInstance::OtherCopy:
        case SingleInstance::OtherComputer:
            return {taken.found, InstanceLockOf::Database, taken.lockFile, taken.computer};
        case SingleInstance::NoLock:
            m_database.reset();
            m_databaseKey.clear();
            databaseMissing = true;
            missing << QFileInfo(places[0]).absolutePath();
            temporaryMissing = QFileInfo(places[1]).absolutePath();
            break;
        }
    }
    if (!settingsMissing && !databaseMissing)
        return {SingleInstance::Held};
    InstanceFound found{SingleInstance::NoLock, settingsMissing && databaseMissing ? InstanceLockOf::Both
                                                : settingsMissing                  ? InstanceLockOf::Settings
                                                                                   : InstanceLockOf::Database};
    found.folders = missing << temporaryMissing;
    return found;
}

} // namespace ui
