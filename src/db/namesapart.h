#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Rows of one name told apart where they stand together, in a list or in a
// message, by what the file knows of them. Database failures pass to the caller.

// A race as a list or a message names it.
struct RaceNaming {
    qint32 key = 0;
    QString name;
    qint32 eventKey = 0;
};
// What tells each of the races from another of its name (case and outer
// blanks ignored): its event, named as eventsApart (core/eventnames.h) tells
// the events of those races apart, "Stadtlauf" or "Stadtlauf 21244/Buchholz";
// "?" for an event that is gone; empty for a race whose name no other bears.
// Races of one name in one event stay alike.
QStringList raceEventsApart(const std::vector<RaceNaming> &races);
// The races' names, trimmed, in their order, each with what tells it apart in
// brackets: "10 km (Stadtlauf)", "10 km (Stadtlauf 21244/Buchholz)", with the
// date too where the places are alike, as the event lists show them.
QStringList racesApart(const std::vector<RaceNaming> &races);

// Each discipline of the class (0: of every class), and the discipline
// alsoDiRef besides, by key, with its class and race as they tell it from
// another discipline of its name: "Männer 30, 10 km (Stadtlauf)", the races
// told apart among the races of these disciplines; a class or race that is
// gone is "?".
QHash<qint32, QString> disciplinesApart(qint32 klRef, qint32 alsoDiRef = 0);

// What tells each class of a list (key and description) from another class
// of the list of its description (case and outer blanks ignored): its race,
// told apart from the other races of those classes as racesApart does: "10
// km", "10 km (Stadtlauf)". None for a class whose description no other
// bears, or without its race. The one rule of the grids, the statistics and
// the class lists (gui/controls.h tellClassesApartByRace).
QHash<qint32, QString> classRacesApart(const std::vector<std::pair<qint32, QString>> &classes);
// How a list of the classes shows each: its description, or with what
// classRacesApart gives in brackets: "Männer 30 (10 km)", "Männer 30 (10 km
// (Stadtlauf))".
QHash<qint32, QString> classesApartByRace(const std::vector<std::pair<qint32, QString>> &classes);

// The event as it is told apart from every other event of the file
// (eventsApart): "Stadtlauf", or "Stadtlauf 21244/Buchholz" where another
// bears its name; empty for an event that is gone.
QString eventApart(qint32 vaRef);
