#pragma once

#include <functional>

class QObject;

// Times booked outside the results screen (the live link of the online window)
// change places. The results screen, while it is open, registers what it does
// on a re-rank; whoever booked the times calls reRankOpenScreens. With no
// screen registered nothing happens. A re-rank asks nothing (it runs on the
// booker's timer); its failure is thrown to the caller.

// Registers the re-rank of `screen` until the screen is destroyed.
void registerReRank(QObject *screen, std::function<void()> reRank);
// Runs every registered re-rank once, in the order registered.
void reRankOpenScreens();
