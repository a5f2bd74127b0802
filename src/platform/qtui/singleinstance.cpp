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
#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace ui {
namespace {

bool processRunning(qint64 pid)
{
#ifdef Q_OS_WIN
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
#else
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

enum class Holder {
    Gone,     // no lock
    Starting, // written only in part a moment ago: a copy is making it
    Running,  // its copy runs here, or on another computer
    Ended,    // its copy ended, or it was written only in part long ago
};

// How long a copy may take from making its lock to having written it.
constexpr qint64 kWritingSeconds = 5;

// Who holds the lock at path, by what the lock says of itself as Qt writes it
// (process id, program, host name, machine id, boot id; one a line) and the way
// Qt judges it.
Holder holderOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo::exists(path) ? Holder::Running : Holder::Gone;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    if (lines.size() < 4 || !ok || pid <= 0) {
        const QDateTime written = QFileInfo(file).lastModified();
        return std::abs(written.secsTo(QDateTime::currentDateTime())) > kWritingSeconds ? Holder::Ended
                                                                                        : Holder::Starting;
    }
    const QByteArray host = lines[2];
    const QByteArray hostId = lines.value(3);
    const QByteArray bootId = lines.value(4);
    bool here = host.isEmpty() || QString::fromUtf8(host) == QSysInfo::machineHostName();
    // Two computers may bear one name; the machine's own id tells them apart.
    if (!hostId.isEmpty() && !QSysInfo::machineUniqueId().isEmpty())
        here = hostId == QSysInfo::machineUniqueId();
    // Whether a copy on another computer still runs cannot be seen from here.
    if (!here)
        return Holder::Running;
    if (!bootId.isEmpty() && bootId != QSysInfo::bootUniqueId())
        return Holder::Ended; // written before this computer last started
    return processRunning(pid) ? Holder::Running : Holder::Ended;
}

enum class Removal {
    Done,       // removed, or replaced meanwhile: look again
    Busy,       // another start removes it this moment
    Held,       // a process still holds it: its copy runs
    Impossible, // it cannot be removed here
};

// Removes the lock at path of a copy that ended, under the same guard Qt takes
// for that work, so that two starts never remove a lock one of them has just
// made.
Removal removeEnded(QLockFile &lock)
{
    QLockFile guard(lock.fileName() + QStringLiteral(".rmlock"));
    if (!guard.tryLock(0))
        return guard.error() == QLockFile::LockFailedError ? Removal::Busy : Removal::Impossible;
    if (holderOf(lock.fileName()) != Holder::Ended)
        return Removal::Done;
#ifdef Q_OS_WIN
    return lock.removeStaleLockFile() ? Removal::Done : Removal::Impossible;
#else
    const QByteArray path = QFile::encodeName(lock.fileName());
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Removal::Done : Removal::Impossible;
    // A running copy keeps its lock locked for the system too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Removal::Held;
    }
    const bool removed = ::unlink(path.constData()) == 0 || errno == ENOENT;
    ::close(fd);
    return removed ? Removal::Done : Removal::Impossible;
#endif
}

enum class Taken { Held, OtherCopy, NotHere };

Taken take(QLockFile &lock)
{
    // Starts that meet at a lock to replace take turns; a few hundred turns
    // are far more than two or three starts need.
    for (int turn = 0; turn < 200; ++turn) {
        if (lock.tryLock(0))
            return Taken::Held;
        if (lock.error() != QLockFile::LockFailedError)
            return Taken::NotHere;
        switch (holderOf(lock.fileName())) {
        case Holder::Gone:
            continue; // given back meanwhile
        case Holder::Starting:
        case Holder::Running:
            return Taken::OtherCopy;
        case Holder::Ended:
            break;
        }
        // Qt replaces the lock of a copy that ended itself; this one is still
        // there: another start replaces it this moment, or it cannot be
        // replaced here.
        switch (removeEnded(lock)) {
        case Removal::Done:
            break;
        case Removal::Busy:
            QThread::msleep(1);
            break;
        case Removal::Held:
            return Taken::OtherCopy;
        case Removal::Impossible:
            return Taken::NotHere;
        }
    }
    return Taken::OtherCopy;
}

} // namespace

InstanceLock::InstanceLock() = default;
InstanceLock::~InstanceLock() = default;

SingleInstance InstanceLock::acquire(const QString &appTitle, const QString &databaseFolder)
{
    if (m_held)
        return SingleInstance::Held;
    const QString own = QDir(settings::storeFolder()).absolutePath();
    QDir().mkpath(own);
    // Outside the settings folder the name tells the settings folders apart:
    // another user of the machine runs a copy of their own.
    const QString shared =
        appTitle + QLatin1Char('-') +
        QString::fromLatin1(QCryptographicHash::hash(own.toUtf8(), QCryptographicHash::Sha1).toHex().left(8)) +
        QStringLiteral(".lock");
    QStringList places = {QDir(own).filePath(appTitle + QStringLiteral(".lock"))};
    // Qt names no temporary folder where the one set does not exist.
    for (const QString &folder : {databaseFolder, QDir::tempPath()})
        if (!folder.isEmpty())
            places << QDir(QDir(folder).absolutePath()).filePath(shared);
    places.removeDuplicates();
    for (qsizetype place = 0; place < places.size(); ++place) {
        auto lock = std::make_unique<QLockFile>(places[place]);
        lock->setStaleLockTime(0);
        switch (take(*lock)) {
        case Taken::NotHere:
            continue;
        case Taken::OtherCopy:
            return SingleInstance::OtherCopy;
        case Taken::Held:
            // A copy started while this place could hold no lock holds one
            // further on.
            for (qsizetype later = place + 1; later < places.size(); ++later) {
                const Holder holder = holderOf(places[later]);
                if (holder == Holder::Starting || holder == Holder::Running)
                    return SingleInstance::OtherCopy;
            }
            m_held = std::move(lock);
            return SingleInstance::Held;
        }
    }
    return SingleInstance::NoLock;
}

} // namespace ui
