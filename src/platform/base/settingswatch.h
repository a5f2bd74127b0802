#pragma once

#include <QString>
#include <functional>

namespace settings {

// While it lives, told after a write of the program's store (plain or
// checked, at its save and when it is taken back) changed what a read of the
// key gives, with what a read gave before: whoever acts on a setting as
// things happen learns of its change at once, whichever window wrote it.
// Told after the store's work, so the change may read the store.
class KeyWatch {
public:
    KeyWatch(const QString &appTitle, const QString &section, const QString &key,
             std::function<void(const QString &before)> changed);
    ~KeyWatch();
    KeyWatch(const KeyWatch &) = delete;
    KeyWatch &operator=(const KeyWatch &) = delete;

    const QString title;
    const QString section;
    const QString key;
    const std::function<void(const QString &before)> changed;
};

} // namespace settings
