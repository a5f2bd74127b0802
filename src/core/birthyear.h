#pragma once

#include <QString>

// A birth year typed with two digits gets its century: "yy" above the last two
// digits of the current year is 19yy, any other is 20yy ("85" in 2026 gives
// "1985", "05" gives "2005"). Leading and trailing blanks are ignored; any other
// text, also two characters that are not both digits, comes back unchanged.
QString completeBirthYear(const QString &typed, int currentYear);
