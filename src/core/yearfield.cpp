#include "core/yearfield.h"

#include <QStringView>
#include <QVarLengthArray>

namespace {

bool isDateSeparator(QChar ch)
{
    return ch == u'.' || ch == u'-' || ch == u'/' || ch == u' ';
}

bool isAsciiDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

// A day or a month: one or two digits, 1 to 31.
bool isDayOrMonth(QStringView group, int &value)
{
    if (group.size() > 2)
        return false;
    value = group.toInt();
    return value >= 1 && value <= 31;
}

// Of a day and a month in either order, one is a month.
bool areDayAndMonth(QStringView first, QStringView second)
{
    int a = 0;
    int b = 0;
    return isDayOrMonth(first, a) && isDayOrMonth(second, b) && (a <= 12 || b <= 12);
}

// A month, then a day: the order of a date that begins with its year.
bool areMonthAndDay(QStringView month, QStringView day)
{
    int m = 0;
    int d = 0;
    return isDayOrMonth(month, m) && m <= 12 && isDayOrMonth(day, d);
}

} // namespace

bool isYearValue(const QString &field)
{
    bool digit = false;
    for (const QChar ch : field.trimmed()) {
        if (ch.isDigit())
            digit = true;
        else if (!isDateSeparator(ch))
            return false;
    }
    return digit;
}

QString yearDigits(const QString &field)
{
    const QString text = field.trimmed();
    // The groups of digits between runs of separators ("1. 2. 1980").
    QVarLengthArray<QStringView, 3> groups;
    for (qsizetype i = 0; i < text.size();) {
        if (!isAsciiDigit(text.at(i)))
            return QString();
        const qsizetype from = i;
        while (i < text.size() && isAsciiDigit(text.at(i)))
            ++i;
        if (groups.size() == 3)
            return QString();
        groups.append(QStringView(text).sliced(from, i - from));
        if (i == text.size())
            break;
        while (i < text.size() && isDateSeparator(text.at(i)))
            ++i;
        if (i == text.size()) // "1980.", "01.02."
            return QString();
    }
    if (groups.size() == 1)
        return text;
    if (groups.size() != 3)
        return QString();
    if (groups[0].size() == 4 && areMonthAndDay(groups[1], groups[2]))
        return groups[0].toString();
    const qsizetype yearLength = groups[2].size();
    if ((yearLength == 2 || yearLength == 4) && areDayAndMonth(groups[0], groups[1]))
        return groups[2].toString();
    return QString();
}
