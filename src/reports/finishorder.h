#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The finishers of a race in the order of their times, as the finish-order
// view shows them: grid rows of seven cells and the lines of a tree (race,
// age class, entry) built from the same rows.

struct FinishOrder {
    std::vector<QStringList> rows;
    // Text and level: 1 the race (of the first row), 2 an age class, 3 an entry.
    std::vector<std::pair<QString, int>> tree;
};

// The entries with a time of the scoring basis in race laRef of event vaRef
// (race 0: every race of that event, never of another one), by the tab shown
// ("Übersicht": ordered by race and class first, FinisherSelection::BySex;
// else by time alone, Overall). The time shown is the gross time text, the
// place the stored class place; a class heading starts wherever the class
// changes from one row to the next. Throws the database's AppError.
FinishOrder loadFinishOrder(qint32 vaRef, qint32 laRef, bool overview, bool gross);
