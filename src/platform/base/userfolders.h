#pragma once

#include <QString>

// The user's documents folder, where proposed file names point. A fresh
// account may have none (no ~/Documents): then the home folder, so that a
// proposal names a folder that exists and a file written there is written.
QString documentsFolder();
// A file of that folder.
QString documentsFile(const QString &name);
