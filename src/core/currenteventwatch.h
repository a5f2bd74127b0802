#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

namespace settings {
class KeyWatch;
}

// While it lives, told when a write (of any window, a download, a settings
// dialog) changes the current event ("Default VA" of LastUser, lastuser.h),
// with the key it had until then, read as currentEventKey reads it: whoever
// books into the current event as things happen finishes what came before
// the change in the event it came for.
class CurrentEventWatch {
public:
    explicit CurrentEventWatch(std::function<void(qint32 before)> changed);
    ~CurrentEventWatch();
    CurrentEventWatch(const CurrentEventWatch &) = delete;
    CurrentEventWatch &operator=(const CurrentEventWatch &) = delete;

private:
    std::unique_ptr<settings::KeyWatch> m_watch;
};
