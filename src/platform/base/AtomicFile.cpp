#include "platform/base/AtomicFile.h"

#include "platform/base/AppError.h"
#include "platform/base/codec1252.h"

#include <QDir>
#include <QFileInfo>

namespace files {

namespace {
const QString source = QStringLiteral("files");
}

QString toCrLf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            out += QStringLiteral("\r\n");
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

AtomicFile::AtomicFile(const QString &path) : m_path(path), m_file(path)
{
    // A failed write must never leave a half-written target behind.
    m_file.setDirectWriteFallback(false);
}

AtomicFile::~AtomicFile()
{
    discard();
}

void AtomicFile::fail(const QString &reason)
{
    if (m_errorNumber != 0)
        return;
    const QFileInfo info(m_path);
    m_errorNumber = info.absoluteDir().exists() ? err::PathFileAccess : err::PathNotFound;
    m_error = QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden (%2).")
                  .arg(QDir::toNativeSeparators(m_path), reason);
}

bool AtomicFile::open()
{
    if (m_open)
        return true;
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
    if (!m_file.open(QIODevice::WriteOnly)) {
        fail(m_file.errorString());
        return false;
    }
    m_open = true;
    return true;
}

bool AtomicFile::write(const QByteArray &bytes)
{
    if (!m_open && !open())
        return false;
    if (m_errorNumber != 0)
        return false;
    if (m_file.write(bytes) != bytes.size()) {
        fail(m_file.errorString());
        return false;
    }
    return true;
}

bool AtomicFile::writeText(const QString &text)
{
    // A CR LF split over two calls is still one line break.
    QStringView rest(text);
    if (m_endedWithCr && rest.startsWith(u'\n'))
        rest = rest.mid(1);
    if (!text.isEmpty())
        m_endedWithCr = text.endsWith(u'\r');
    return write(toWindows1252(toCrLf(rest.toString())));
}

bool AtomicFile::commit()
{
    if (!m_open && !open())
        return false;
    if (m_errorNumber != 0) {
        discard();
        return false;
    }
    m_open = false;
    m_finished = true;
    if (!m_file.commit()) {
        fail(m_file.errorString());
        return false;
    }
    return true;
}

void AtomicFile::discard()
{
    m_finished = true;
    if (!m_open)
        return;
    m_open = false;
    // A cancelled save file removes its temporary file on commit and leaves the target alone.
    m_file.cancelWriting();
    m_file.commit();
}

void AtomicFile::raise() const
{
    throw AppError(m_errorNumber != 0 ? m_errorNumber : err::PathFileAccess, source, m_error);
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    AtomicFile file(path);
    if (!file.write(bytes) || !file.commit())
        file.raise();
}

void writeTextFileAtomically(const QString &path, const QString &text)
{
    AtomicFile file(path);
    if (!file.writeText(text) || !file.commit())
        file.raise();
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
                           .arg(QDir::toNativeSeparators(path), file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(err::PathFileAccess, source,
                       QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden (%2).")
                           .arg(QDir::toNativeSeparators(path), file.errorString()));
    return bytes;
}

} // namespace files
