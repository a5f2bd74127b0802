#pragma once

#include <QString>
#include <functional>

// What a window that shows stored places does before it reads them (when the
// user opens, refreshes or asks it): ranks what its event owes
// (rankOwedPlaces, db/placement.h). A ranking that fails leaves the places as
// the file holds them; the window says so in one message, and not again until
// one of its rankings has succeeded. A timer's pass shows no box: it calls
// rankOwedPlaces itself while the file is free (workingDatabaseFree) and puts
// a failure in its window's status line.
class OwedPlacesRanking {
public:
    // The event's owed classes; true when its places are right.
    bool rankEvent(qint32 eventKey);
    // Every event that owes a ranking (a window of the entries of every event).
    bool rankEveryEvent();

private:
    bool run(const std::function<void()> &rank);

    bool m_failureTold = false;
};
