#pragma once

#include <QString>

// How an event is named where another bears its name: the event lists and the
// messages that name a race of one of two events of one name say it alike.

// The event's name with its place: "Stadtlauf 21244/Buchholz".
QString eventNameWithPlace(const QString &name, const QString &place);
// Where the place tells two events of one name no apart, their dates do:
// "Stadtlauf 21244/Buchholz (12.05.2024)"; without a date the name with its
// place alone.
QString eventNameWithDate(const QString &withPlace, const QString &day);
