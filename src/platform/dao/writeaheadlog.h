#pragma once

#include <QSet>
#include <QString>

namespace dao {

// The pages the write-ahead log beside the file at path holds for it: those of
// every frame up to its last whole commit, as the engine reads them at its next
// opening. Frames the engine would not take (another round of the log, a
// wrong checksum, a frame cut short) end the reading, as they end the engine's.
QSet<qint64> pagesInLog(const QString &path);

} // namespace dao
