#pragma once

#include <QString>

class QFileDevice;

// Why a file could not be read or written, in the words of the German
// messages it goes into.
namespace files {

// The reason for a system error number: the common ones (a missing folder, no
// permission, a read-only medium, a full disk, the user's quota used up) in
// German, any other in the system's own text.
QString systemReason(int number);
// The same for a QFile or QSaveFile that failed: Qt keeps the system's text of
// the error only, which is matched against the common ones.
QString systemReason(const QFileDevice &file);
// The same for the system's text of an error as Qt keeps it elsewhere
// (QTemporaryDir::errorString).
QString systemReasonOfText(const QString &text);

} // namespace files
