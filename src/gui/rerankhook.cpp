/*
 * Keeps one program-wide list of callbacks, each tied to a screen's lifetime, and runs them on
 * request.
 */
#include "gui/rerankhook.h"

#include <QObject>
#include <QPointer>
#include <vector>

namespace {

struct Registered {
    QPointer<QObject> screen;
    std::function<void()> reRank;
};

std::vector<Registered> &registered()
{
    static std::vector<Registered> all;
    return all;
}

} // namespace

void registerReRank(QObject *screen, std::function<void()> reRank)
{
    registered().push_back({screen, std::move(reRank)});
    QObject::connect(screen, &QObject::destroyed, [screen] {
        // Also matches cleared pointers, since QPointer is already null when destroyed is emitted.
        std::erase_if(registered(), [screen](const Registered &r) { return r.screen.isNull() || r.screen == screen; });
    });
}

void reRankOpenScreens()
{
    // A copy: a re-rank may open or close a screen meanwhile.
    const std::vector<Registered> now = registered();
    // Skips screens destroyed since the copy; ones registered meanwhile wait for the next call.
    for (const Registered &r : now)
        if (r.screen)
            r.reRank();
}
