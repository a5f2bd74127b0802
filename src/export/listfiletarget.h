#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace files {
class AtomicFile;
}

// The target of a list file (HTML or CSV): asks before an existing file is
// replaced ("Es gibt schon ein <kind> File!" with its date and time), then
// makes the atomic file that only a commit puts in place. nullptr when the user
// keeps the old file (nothing is said) or the file cannot be made (its German
// reason is shown).
std::unique_ptr<files::AtomicFile> openListFileTarget(const QString &path, const QString &kind);

// What an HTML list file keeps before it goes to the temporary file: a list of
// many thousand rows is written in pieces of this size. A CSV list keeps its
// lines until the close, where its code is known (csvlistfile.h).
inline constexpr qsizetype kListFileChunk = 64 * 1024;

// Hands the buffer to the file once it holds a piece, and empties it. Throws
// AppError with the German reason when the write fails.
void flushListFileChunk(files::AtomicFile &file, QByteArray &buffer);

// Writes the rest of the buffer and puts the file in place. Throws AppError
// with the German reason when that fails; the temporary file is dropped then
// and the old file stays.
void commitListFile(std::unique_ptr<files::AtomicFile> file, QByteArray &buffer);
