#pragma once

#include "platform/base/ui.h"

#include <QString>
#include <memory>
#include <optional>

namespace ui {

class HeldLockFile;

// The locks that keep a second copy of the program from running, held while
// it lives: one per settings folder (one copy per user) and one per database
// file, keyed by the file's canonical path so that every user and every path
// to the file finds it. A copy runs only while it holds both: a lock whose copy
// ended is replaced, also one written only in part long ago, and two copies
// that replace it together end with one holder. A lock another computer wrote
// (a shared folder) keeps the start out until the user says its copy no
// longer runs.
class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // The settings folder's lock lies in it, the file's beside the file; each
    // in the temporary folder where its own place can hold none (a folder the
    // user may not write, a full disk, a lock there that cannot be replaced).
    // Held again for a copy that holds them already; a copy that moves to
    // another file gives the old file's lock back once it holds the new one's.
    InstanceFound acquire(const QString &appTitle, const QString &databasePath, const std::optional<QString> &endedOn);

private:
    std::unique_ptr<HeldLockFile> m_settings;
    bool m_settingsMissing = false;
    std::unique_ptr<HeldLockFile> m_database;
    QString m_databaseKey;
};

} // namespace ui
