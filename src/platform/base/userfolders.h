#pragma once

#include <QString>

// The user's documents folder, where proposed file names point. A fresh
// account may have none (no ~/Documents): then the home folder, so that a
// proposal names a folder that exists and a file written there is written.
QString documentsFolder();
// A file of that folder.
QString documentsFile(const QString &name);

// The user's own data folder of the program (QStandardPaths::AppDataLocation),
// made when it is missing: where a new database belongs, since an installed
// program's folder may not be written. The documents folder when it cannot be
// made.
QString dataFolder();
// A file of that folder.
QString dataFile(const QString &name);
