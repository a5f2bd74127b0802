#pragma once

#include <QString>
#include <vector>

// Writing several values of the settings store at once: each write locks and
// syncs the store's file, so a run that sets many values writes them together.
namespace settings {

// One value for the store, with its section.
struct Entry {
    QString section;
    QString key;
    QString value;
};
// Writes values of several sections with one write of the store; a later
// value of the same key wins.
void SaveSettings(const QString &appTitle, const std::vector<Entry> &values);

} // namespace settings

// The program's own store: the call above under the application title.
void saveAppSettings(const std::vector<settings::Entry> &values);
