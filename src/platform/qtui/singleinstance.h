#pragma once

#include "platform/base/ui.h"

#include <QString>
#include <memory>

class QLockFile;

namespace ui {

// The lock that keeps a second copy of the program from running for one user
// (one settings folder), held while it lives. A copy runs only while it holds
// it: a lock whose copy ended is replaced, also one written only in part long
// ago, and two copies that replace it together end with one holder. A lock of
// another computer (a shared home folder) keeps every start out, whatever runs
// here.
class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Tries the settings folder, then databaseFolder, then the temporary
    // folder, each in turn where the one before can hold no lock (a folder the
    // user may not write, a full disk, a lock there that cannot be replaced).
    // Held again for a copy that holds it already.
    SingleInstance acquire(const QString &appTitle, const QString &databaseFolder);

private:
    std::unique_ptr<QLockFile> m_held;
};

} // namespace ui
