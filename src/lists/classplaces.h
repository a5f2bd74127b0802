#pragma once

#include <QString>

// Class places of rows taken in ranking order (class after class, each class
// fastest first), counted among the rows a list keeps:
// - a class begins where the class key differs from the previous row's; its
//   first row has place 1;
// - a row whose reduced time (the time at the ranking resolution) equals that
//   of the previous row of its class shares that row's place;
// - any other row takes its position within the class: 1, 2, 2, 4.
// Feed it the kept rows only, in their ranking order; the key is any text that
// tells the groups apart (as a rule the class key KL_REF).
class ClassPlaceCounter {
public:
    // The place of the next kept row.
    qint32 next(const QString &classKey, qint64 reducedTime);

private:
    bool m_started = false;
    QString m_classKey;
    qint32 m_count = 0;
    qint64 m_previousTime = 0;
    qint32 m_previousPlace = 0;
};
