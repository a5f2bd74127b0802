/*
 * Turns the text typed into the print window's boxes into whole numbers, with a fallback or an
 * empty optional where there is none, and joins the footer cells of a ranking file.
 */
#include "teams/rankingoutput.h"

#include "core/nz.h"
#include "lists/listframe.h"
#include "platform/base/lenienttime.h"
#include "platform/base/rounding.h"
#include "platform/base/ui.h"

#include <QRegularExpression>
#include <limits>

namespace {

qint32 clampedWhole(double value)
{
    // The limit tests are negated so that NaN, which fails the first comparison, returns there
    // instead of reaching the cast, which is undefined for it.
    const double whole = roundHalfEven(value);
    if (!(whole > double(std::numeric_limits<qint32>::min())))
        return std::numeric_limits<qint32>::min();
    if (!(whole < double(std::numeric_limits<qint32>::max())))
        return std::numeric_limits<qint32>::max();
    return qint32(whole);
}

} // namespace

qint32 blocksPerPage(const QString &box)
{
    bool ok = false;
    const int value = box.trimmed().toInt(&ok);
    return ok && value > 0 ? value : 8;
}

std::optional<qint32> leadingWholeNumber(const QString &box)
{
    // Tells a text without a number from a typed 0: "abc" gives nothing, "0" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\s*(\\d|\\.\\d)"));
    if (!number.match(box).hasMatch())
        return std::nullopt;
    return clampedWhole(readLeadingNumber(box));
}

qint32 placeBoxValue(const QString &box)
{
    return leadingWholeNumber(box).value_or(0);
}

QString rankingFileFooter(const ListendruckEinstellungen &settings, qint32 vaRef)
{
    const QString footer = listPageTexts(vaRef, settings).footer;
    const QDateTime now = ui::services().now();
    return now.toString(kGermanDateForm) + QLatin1Char(' ') + now.toString(kTimeOfDayForm) + QLatin1Char('|') + footer +
           QLatin1Char('|');
}
