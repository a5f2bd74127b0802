/*
 * Fills in the century of a birth year typed as two ASCII digits.
 */
#include "core/birthyear.h"

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString completeBirthYear(const QString &typed, int currentYear)
{
    const QString t = typed.trimmed();
    if (t.size() != 2 || !isAsciiDigit(t.at(0)) || !isAsciiDigit(t.at(1)))
        return typed;
    const int yy = t.toInt();
    // With 2026 as currentYear, 26 becomes 2026 but 27 becomes 1927.
    const int century = yy > currentYear % 100 ? 1900 : 2000;
    return QString::number(century + yy);
}
