#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// A zip archive built in memory for tests: each entry with its stored path and
// bytes; a path ending in "/" is stored as a folder. Entries are stored without
// compression, so a test finds their bytes in the archive to damage them.
QByteArray zipArchive(const std::vector<std::pair<QString, QByteArray>> &entries);
