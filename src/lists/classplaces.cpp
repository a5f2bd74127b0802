#include "lists/classplaces.h"

#include "lists/listfilter.h"

qint32 ClassPlaceCounter::next(const QString &classKey, qint64 reducedTime, qint32 storedPlace)
{
    if (m_storedPlaces)
        return storedPlace;
    const bool sameClass = m_started && classKey == m_classKey;
    if (!sameClass) {
        m_started = true;
        m_classKey = classKey;
        m_count = 0;
    }
    ++m_count;
    const qint32 place = sameClass && reducedTime == m_previousTime ? m_previousPlace : m_count;
    m_previousTime = reducedTime;
    m_previousPlace = place;
    return place;
}

bool listShowsStoredPlaces(const ListFilter &filter)
{
    return filter.association == QLatin1String("-") && !filter.startPass && !filter.district && !filter.county;
}
