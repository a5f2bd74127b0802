#pragma once

#include "core/ranking.h"

#include <QString>

struct ListFilter;

// Class places of rows taken in ranking order (class after class, each class
// fastest first), counted among the rows a list keeps by the one ranking rule
// (Ranking): a class begins where the class key differs from the previous
// row's; a row whose reduced time (the time at the ranking resolution) equals
// that of the previous row of its class shares that row's place; any other row
// takes its position within the class: 1, 2, 2, 4. Feed it the kept rows only,
// in their ranking order; the key is any text that tells the groups apart (as a
// rule the class key KL_REF).
//
// Made with storedPlaces, it hands back each row's stored place (WT_Platz, as
// the place assignment left it) instead: the overall lists show those while no
// filter narrows the list (listShowsStoredPlaces).
class ClassPlaceCounter {
public:
    explicit ClassPlaceCounter(bool storedPlaces = false) : m_storedPlaces(storedPlaces) {}

    // The place of the next kept row.
    qint32 next(const QString &classKey, qint64 reducedTime, qint32 storedPlace = 0);

private:
    bool m_storedPlaces;
    Ranking<QString> m_ranking;
};

// True when an overall list shows the stored places: the association is "-"
// exactly and none of the start-pass, district and county flags is on. The
// special-ranking code and the sex do not count.
bool listShowsStoredPlaces(const ListFilter &filter);
