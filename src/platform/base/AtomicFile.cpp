/*
 * Replaces a file in one step: the bytes go to a temporary file beside the target, and a rename
 * then puts it in the target's place. AtomicFile goes through open, write and commit, where write
 * and commit open on demand and small writes gather in m_pending. The first failure is kept and
 * stops the later steps; the calls return false, and raise turns the kept error into an AppError.
 * discard, which the destructor runs too, drops whatever was not committed. The free functions
 * offer one-call writing and reading and clear away temporaries that ended processes left behind.
 */
#include "platform/base/AtomicFile.h"

#include "platform/base/AppError.h"
#include "platform/base/codec1252.h"
#include "platform/base/filereasons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {
const QString source = QStringLiteral("files");
const QString kMark = QStringLiteral(".~merix-");

bool isDiskFull(int systemError)
{
    // A used-up quota counts as a full disk, too.
    return systemError == ENOSPC || systemError == EDQUOT;
}

int pathFault(const QString &path)
{
    // The folder decides: if it is missing the number is PathNotFound, otherwise PathFileAccess.
    return QFileInfo(path).absoluteDir().exists() ? err::PathFileAccess : err::PathNotFound;
}

QString failureText(const QString &path, const QString &reason)
{
    return QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden (%2).")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Writes every byte, going on after a short write (the disk may take a part,
// then refuse the rest); false with errno set when the system refuses.
bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            // A signal came before any byte was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        // Without progress the loop would never end, so zero bytes count as a full disk.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// The file that is written in the end: the target of a link, as a rename over
// the link would put a file in its place.
QString finalPath(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

// A new temporary file beside target, made with the rights a new file gets
// (the umask applies); -1 and errno when it cannot be made.
int createTemporary(const QString &target, QString &name)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The process number in the name tells removeLeftoverTemporaries whose file it is, as in
    // "a.txt.~merix-4711-Ab3xY9".
    const QString prefix = target + kMark + QString::number(::getpid()) + QLatin1Char('-');
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString candidate = prefix;
        for (int i = 0; i < 6; ++i)
            candidate += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses a name already taken with EEXIST, and only then is another name tried;
        // other errors go back at once as -1.
        if (fd >= 0 || errno != EEXIST) {
            name = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Whether a process of that number runs.
bool processRuns(qint64 pid)
{
    // Signal 0 sends nothing and only checks; EPERM means the process exists but belongs to
    // another user. The range test comes first, as kill takes 0 and negative numbers for process
    // groups and a larger number would be cut to a different one.
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}
} // namespace

QString toCrLf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            out += QStringLiteral("\r\n");
            // The line feed of a pair is skipped, so "a\r\nb\rc\n" becomes "a\r\nb\r\nc\r\n" and
            // text already in this form stays unchanged.
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

AtomicFile::AtomicFile(const QString &path) : m_path(path) {}

AtomicFile::~AtomicFile()
{
    discard();
}

void AtomicFile::fail(const QString &reason)
{
    // The first failure is the one told; later ones would hide the cause.
    if (m_errorNumber != 0)
        return;
    m_errorNumber = pathFault(m_path);
    m_reason = reason;
    m_error = failureText(m_path, reason);
}

void AtomicFile::failWith(int number)
{
    // fail has this test as well, but without it here a later full disk would overwrite the number
    // of an earlier error.
    if (m_errorNumber != 0)
        return;
    fail(systemReason(number));
    if (isDiskFull(number))
        m_errorNumber = err::DiskFull;
}

bool AtomicFile::open()
{
    if (m_open)
        return true;
    // After commit or discard the object cannot be used again; another file needs another
    // AtomicFile.
    if (m_finished) {
        fail(QStringLiteral("der Schreibvorgang ist schon beendet"));
        return false;
    }
    if (m_errorNumber != 0)
        return false;
    if (m_path.isEmpty()) {
        fail(QStringLiteral("kein Dateiname"));
        return false;
    }
    if (QFileInfo(m_path).isDir()) {
        fail(QStringLiteral("ein Ordner dieses Namens besteht"));
        return false;
    }
    const QString target = finalPath(m_path);
    const QFileInfo existing(target);
    // Asked of the system, which names why: no permission, a read-only medium.
    if (existing.exists() && ::access(QFile::encodeName(target).constData(), W_OK) != 0) {
        failWith(errno);
        return false;
    }
    removeLeftoverTemporaries(existing.absolutePath(), existing.fileName());
    // Made in the target's own folder, so that the rename in commit stays within one file system.
    const int fd = createTemporary(target, m_temporary);
    if (fd < 0) {
        failWith(errno);
        return false;
    }
    // The new content keeps the rights of the file it replaces.
    if (existing.exists()) {
        struct stat old {};
        // fchmod is not subject to the umask, unlike the mode given to open; the mask drops the
        // file type bits from st_mode.
        if (::stat(QFile::encodeName(target).constData(), &old) == 0)
            ::fchmod(fd, old.st_mode & 07777);
    }
    m_fd = fd;
    m_open = true;
    return true;
}

bool AtomicFile::write(QByteArrayView bytes)
{
    if (!m_open && !open())
        return false;
    if (m_errorNumber != 0)
        return false;
    // Writers of many small records (the master-data export) go to the
    // system once per piece, not once per record.
    constexpr qsizetype kPiece = 64 * 1024;
    // With 65000 bytes pending, 600 more make 65600, which is over 65536: the pending bytes go out
    // and the 600 start the next piece.
    if (m_pending.size() + bytes.size() < kPiece) {
        m_pending.append(bytes);
        return true;
    }
    if (!writePending())
        return false;
    // The pending bytes are already out, so the order holds and a large block needs no copy.
    if (bytes.size() >= kPiece)
        return writeBytes(bytes);
    m_pending.append(bytes);
    return true;
}

bool AtomicFile::writeBytes(QByteArrayView bytes)
{
    if (!writeAll(m_fd, bytes.constData(), bytes.size())) {
        failWith(errno);
        return false;
    }
    return true;
}

bool AtomicFile::writePending()
{
    const bool written = writeBytes(m_pending);
    m_pending.clear();
    return written;
}

bool AtomicFile::commit()
{
    // A commit with no write before it opens here and so produces an empty file.
    if (!m_open && !open())
        return false;
    if (m_errorNumber != 0 || !writePending()) {
        discard();
        return false;
    }
    m_finished = true;
    // A file system that allocates late reports a full disk only here.
    const bool synced = ::fsync(m_fd) == 0;
    // Saved at once, as close may set errno anew.
    const int syncError = errno;
    const bool closed = ::close(m_fd) == 0;
    const int closeError = errno;
    // From here on discard finds nothing open, so the destructor neither closes the descriptor
    // again nor removes a file.
    m_fd = -1;
    m_open = false;
    const QByteArray temporary = QFile::encodeName(m_temporary);
    if (!synced || !closed) {
        failWith(!synced ? syncError : closeError);
        ::unlink(temporary.constData());
        return false;
    }
    // The link is resolved here as in open, so that the link itself stays and its target is
    // replaced.
    if (::rename(temporary.constData(), QFile::encodeName(finalPath(m_path)).constData()) != 0) {
        failWith(errno);
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

void AtomicFile::discard()
{
    // Can be called repeatedly; after a commit it returns at the test below and leaves the written
    // file alone.
    m_finished = true;
    m_pending.clear();
    if (!m_open)
        return;
    ::close(m_fd);
    m_fd = -1;
    m_open = false;
    ::unlink(QFile::encodeName(m_temporary).constData());
}

void AtomicFile::raise() const
{
    throw AppError(m_errorNumber != 0 ? m_errorNumber : err::PathFileAccess, source, m_error);
}

AtomicFileDevice::AtomicFileDevice(AtomicFile &file) : m_file(file)
{
    // Opens only the Qt device; the temporary file is made when the first bytes reach m_file.
    QIODevice::open(QIODevice::WriteOnly);
}

qint64 AtomicFileDevice::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFileDevice::writeData(const char *data, qint64 size)
{
    // Reports all bytes or failure, never a part. Success may mean the bytes are still in
    // m_pending, so the result of commit has to be checked as well.
    return m_file.write(QByteArrayView(data, size)) ? size : -1;
}

AppError writeError(const QString &path, int systemErrorNumber)
{
    return AppError(isDiskFull(systemErrorNumber) ? err::DiskFull : pathFault(path), source,
                    failureText(path, systemReason(systemErrorNumber)));
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    AtomicFile file(path);
    // When raise throws, the destructor of file still removes a temporary left open by a failed
    // write.
    if (!file.write(bytes) || !file.commit())
        file.raise();
}

TextCode writeTextFileAtomically(const QString &path, const QString &text)
{
    TextCode code = TextCode::Windows1252;
    writeFileAtomically(path, textFileBytes(toCrLf(text), &code));
    return code;
}

void removeLeftoverTemporaries(const QString &folder, const QString &target)
{
    // An empty target selects the temporaries of every file in the folder.
    const QString name = target.isEmpty() ? QStringLiteral(".+") : QRegularExpression::escape(target);
    // "a.txt.~merix-4711-Ab3xY9" matches and captures 4711, while "a.txt.~merix-old" passes the
    // looser listing below but is kept. Escaping makes the dots of the name match only dots.
    const QRegularExpression ours(
        QStringLiteral("^%1%2(\\d{1,10})-[A-Za-z0-9]{6}$").arg(name, QRegularExpression::escape(kMark)));
    const QDir dir(folder);
    const QStringList candidates = dir.entryList({QStringLiteral("*") + kMark + QStringLiteral("*")},
                                                 QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &entry : candidates) {
        const QRegularExpressionMatch match = ours.match(entry);
        if (!match.hasMatch())
            continue;
        // A writer that still runs (this program in another window, another
        // start of it) is not disturbed.
        const qint64 pid = match.captured(1).toLongLong();
        // If the system has given the number to a new process, the file stays until a later call
        // finds that number unused.
        if (pid == ::getpid() || processRuns(pid))
            continue;
        QFile::remove(dir.filePath(entry));
    }
}

QByteArray readWholeFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        throw AppError(err::FileNotFound, source,
                       QStringLiteral("Datei nicht gefunden: \"%1\"").arg(QDir::toNativeSeparators(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(err::PathFileAccess, source,
                       QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden (%2).")
                           .arg(QDir::toNativeSeparators(path), systemReason(file)));
    QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading breaks off, so only the error state tells a
    // short result from a whole file.
    if (file.error() != QFileDevice::NoError)
        throw AppError(err::PathFileAccess, source,
                       QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden (%2).")
                           .arg(QDir::toNativeSeparators(path), systemReason(file)));
    return bytes;
}

} // namespace files
