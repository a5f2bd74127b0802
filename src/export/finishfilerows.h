#pragma once

#include "core/ergebnis.h"
#include "lists/classcolumns.h"
#include "lists/finisherselection.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <unordered_map>

struct ListFileRequest;

// The rows of the finish list files, HTML and CSV alike: selected here, only
// written by each format's writer.

// The finishers of the list by age class: the request's race in the event
// vaRef (none for event and race 0, where the query would take every event
// of the file) that pass its filter, by gross or net time as the scoring basis says,
// class after class (class key, fastest first), the places counted among the
// kept rows of each class. The writers count them first (count()), then write
// each as it is read (visit()): a list of any length holds one finisher.
FinisherSelection classListSelection(const ListFileRequest &request, qint32 vaRef);

// The finishers of the overall list of all, men or women (the request's sex
// "-", "m", "w") in order of the reduced time, equal times in the query's order
// (race, class), with the stored places while no filter narrows the list and
// places counted among the kept rows otherwise (listShowsStoredPlaces).
TeilnehmerErgebnisse overallFinishers(const ListFileRequest &request, qint32 vaRef);

// What both overall list files show: the request's event, its class columns and
// its finishers; nothing after "Keine Daten für die Gesamteinlaufliste
// gefunden!" when no finisher is left.
struct OverallListRows {
    qint32 vaRef = 0;
    ClassColumns columns;
    TeilnehmerErgebnisse rows;
};
std::optional<OverallListRows> overallListRows(const ListFileRequest &request);

// Classes outside the ranking (sort index above 100) and entries without a time
// are left out of the overall list files; their running numbers stay unused.
inline bool leftOutOfOverallList(const TeilnehmerErgebnis &r)
{
    return r.KL_SortIndex > 100 || r.MillSekBasis <= 0;
}

// The split times behind a finish list's time: "AnzZZ" of them per entry, read
// once for the event.
class SplitTimeSuffix {
public:
    explicit SplitTimeSuffix(qint32 vaRef);

    // " (a, b, )" for an entry, an empty text for each split time it lacks;
    // nothing while "AnzZZ" is 0 or less.
    QString of(qint32 wtRef) const;

private:
    int m_count;
    std::unordered_map<qint32, QStringList> m_splits;
};
