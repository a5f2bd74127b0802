#pragma once

#include "platform/base/AppError.h"
#include "platform/base/codec1252.h"
#include "platform/base/errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

// Writing a file so that it is either replaced whole or not at all: the bytes go
// to a temporary file beside the target, which is renamed over the target only
// when everything was written. On any failure the old file stays as it was and
// the temporary file is removed. A run killed while it wrote leaves its
// temporary file ("<target>.~merix-<process>-XXXXXX"); the next write of that
// target removes it.
namespace files {

// Every line break (CR LF, LF or a lone CR) becomes CR LF.
QString toCrLf(const QString &text);

// The RAII writer: nothing reaches the target until commit() succeeds; a writer
// destroyed without commit() leaves the target untouched.
class AtomicFile {
public:
    explicit AtomicFile(const QString &path);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Creates the temporary file; false (see errorString) when that is refused.
    bool open();
    bool write(QByteArrayView bytes);
    // Renames the temporary file over the target. False when any step failed;
    // the target then keeps its old content.
    bool commit();
    // Drops what was written; the target keeps its old content. The writer is
    // finished then: a later write or commit fails.
    void discard();

    QString path() const { return m_path; }
    // A German message naming the file and the reason of the first failure.
    QString errorString() const { return m_error; }
    // The reason alone, for a caller that words its own message.
    QString reason() const { return m_reason; }
    // The first failure was a full disk (error 61).
    bool diskFull() const { return m_errorNumber == err::DiskFull; }
    // Throws the first failure as AppError.
    [[noreturn]] void raise() const;

private:
    void fail(const QString &reason);
    // The system's error number as the reason; a full disk named as such.
    void failWith(int number);
    bool writeBytes(QByteArrayView bytes);
    bool writePending();

    QString m_path;
    QString m_temporary;
    int m_fd = -1;
    QByteArray m_pending; // written in pieces
    bool m_open = false;
    bool m_finished = false; // committed or discarded: the writer takes nothing more
    QString m_error;
    QString m_reason;
    int m_errorNumber = 0;
};

// An AtomicFile for a writer that takes a QIODevice (the PDF writer): what it
// writes goes into the file, whose commit() still decides. Open for writing
// from the start; nothing is ever read back.
class AtomicFileDevice final : public QIODevice {
public:
    explicit AtomicFileDevice(AtomicFile &file);
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 size) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    AtomicFile &m_file;
};

// The error of a file that could not be written, for a writer that got the
// system's error number of it, worded as AtomicFile words its own: 61 when
// the disk is full (named as such), else 75, or 76 when its folder is missing.
AppError writeError(const QString &path, int systemErrorNumber);

// Replace the file at path with bytes; throws AppError (61 on a full disk, else
// 75, 76) on failure and keeps the old file.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
// Replace the file at path with text with CR LF line breaks, in the code of
// files for others to read (TextFileBytes: Windows-1252 while it fits, else
// UTF-8 behind a byte-order mark); answers the code written.
TextCode writeTextFileAtomically(const QString &path, const QString &text);

// Removes the temporary files that writers of this program left in folder when
// they were killed: those of target (a file name) only, or all when target is
// empty. A file of another name, or one whose writer still runs, stays.
void removeLeftoverTemporaries(const QString &folder, const QString &target = QString());

// The whole content of a file; throws AppError 53 when it does not exist, 75 when
// it cannot be read.
QByteArray readWholeFile(const QString &path);

} // namespace files
