#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// Rows of one name told apart where they stand together, in a list or in a
// message, by what the file knows of them. Database failures pass to the caller.

// A race as a list or a message names it.
struct RaceNaming {
    qint32 key = 0;
    QString name;
    qint32 eventKey = 0;
};
// The races' names, trimmed, in their order. A race that shares its name (case
// and outer blanks ignored) with another of them is told apart by its event,
// "10 km (Stadtlauf)"; where those events share their name too, by the event
// with its place, "10 km (Stadtlauf 21244/Buchholz)", and where they share
// their place as well, with its date, as the event lists show them. An event
// that is gone is "?". Races of one name in one event stay alike.
QStringList racesApart(const std::vector<RaceNaming> &races);

// Each discipline of the class (0: of every class) by key, with its class and
// race as they tell it from another discipline of its name: "Männer 30, 10 km
// (Stadtlauf)", the races told apart among the races of these disciplines; a
// class or race that is gone is "?".
QHash<qint32, QString> disciplinesApart(qint32 klRef);
