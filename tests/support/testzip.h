#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// A zip archive built in memory for tests: each entry with its stored path and
// bytes; a path ending in "/" is stored as a folder. Entries are stored without
// compression, so a test finds their bytes in the archive to damage them.
QByteArray zipArchive(const std::vector<std::pair<QString, QByteArray>> &entries);

// A zip archive of one stored entry whose headers claim `claimedSize` bytes of
// content (in zip64 fields, so beyond 4 GB), whatever it really holds; with the
// archive comment given.
QByteArray zipClaimingSize(const QString &path, const QByteArray &bytes, quint64 claimedSize,
                           const QByteArray &comment);
