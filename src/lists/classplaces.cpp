/*
 * Gives each row its class place, stored or counted by Ranking, and decides from the list filter
 * whether stored places apply.
 */
#include "lists/classplaces.h"

#include "lists/listfilter.h"

qint32 ClassPlaceCounter::next(const QString &classKey, qint64 reducedTime, qint32 storedPlace)
{
    if (m_storedPlaces)
        return storedPlace;
    return qint32(m_ranking.place(classKey, reducedTime));
}

bool listShowsStoredPlaces(const ListFilter &filter)
{
    return filter.association == QLatin1String("-") && !filter.startPass && !filter.district && !filter.county;
}
