/*
 * Reads split times, their sum and the highest start number from the working database through
 * stored queries, and turns stored codes into the values that forms and lists use. The two split
 * time readers share one helper for the query, then step the recordset in the order the query
 * gives. Numbers that come out of text or a query as floating point pass through one bounded
 * conversion before they become 32-bit values. The start number functions turn database failures
 * into 0, while the split time functions let them reach the caller.
 */
#include "db/entryroutines.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/errors.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kFixedTextLength = 80;

dao::Recordset splitTimesOf(qint64 wtRef)
{
    dao::QueryDef query = workingDatabase().queryDef(QStringLiteral("pS_ZZ_By_WT_Ref"));
    query.setParameter(QStringLiteral("iWT_Ref"), wtRef);
    return query.openRecordset();
}

// A whole number that fits 32 bits: rounded halves to even, held at the limits
// instead of overflowing on absurd input.
qint32 wholeNumber(double value)
{
    // A NaN fails both comparisons below and would reach the cast, whose result is then undefined.
    if (std::isnan(value))
        return 0;
    // The limits are checked before the cast, since casting a double outside the 32-bit range is
    // undefined: 3000000000 becomes 2147483647.
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(roundToWhole(value));
}

// Exactly 80 characters, padded with blanks; a NUL stored in the field is dropped
// so that no text built from it ends early.
QString fixedLength(QString text)
{
    // Removed before the cut, so that the 80 characters are counted without the NULs.
    text.remove(QChar(u'\0'));
    return text.left(kFixedTextLength).leftJustified(kFixedTextLength, u' ');
}

} // namespace

void PRJ_GetZZTexte(qint64 wtRef, QStringList &texts)
{
    dao::Recordset splits = splitTimesOf(wtRef);
    const QString first = texts.isEmpty() ? QString() : texts.first();
    texts = QStringList{first};
    if (splits.recordCount() < 1)
        return;
    const Resolution resolution = listResolution();
    texts = QStringList{QString()};
    for (splits.moveFirst(); !splits.eof(); splits.moveNext())
        texts.append(timeText(splits.field(QStringLiteral("ZZ_MillSek")), resolution));
}

bool PRJ_GetZZMillSek(qint64 wtRef, QVariantList &values)
{
    dao::Recordset splits = splitTimesOf(wtRef);
    const int n = splits.recordCount();
    if (n < 1)
        return false;
    // Filled beside the caller's list and handed over at the end, so a failure while reading
    // leaves values unchanged too.
    QVariantList result;
    result.reserve(n);
    for (splits.moveFirst(); !splits.eof(); splits.moveNext())
        result.append(splits.field(QStringLiteral("ZZ_MillSek")));
    values = result;
    return true;
}

qint64 PRJ_GetZZSumme(qint64 wtRef)
{
    dao::QueryDef query = workingDatabase().queryDef(QStringLiteral("pS_ZZ_Ges_By_WT_Ref"));
    query.setParameter(QStringLiteral("iWT_Ref"), wtRef);
    const dao::Recordset sum = query.openRecordset();
    if (sum.eof())
        return 0;
    const QVariant value = sum.field(0);
    // A missing row and a Null sum both mean that there is nothing to add up.
    if (value.isNull())
        return 0;
    return roundToWhole(value.toDouble());
}

AttribExtWerte PRJ_ParseAttribExt(const QVariant &attribute)
{
    AttribExtWerte result;
    // Set before the early returns, so that both texts have their 80 characters on every way out.
    result.StaffelName = fixedLength(QString());
    result.StaffelSoWe = fixedLength(QString());
    if (attribute.isNull())
        return result;
    const QString text = attribute.toString();
    if (text.trimmed().isEmpty())
        return result;
    const QStringList parts = text.split(u',');
    // Empty parts count: "2,,17," has four parts and gives 2, blanks, 17, blanks, while
    // "2,Team,17" has three and keeps the defaults.
    if (parts.size() < 4)
        return result;
    result.StaffelPosition = wholeNumber(readLeadingNumber(parts[0]));
    result.StaffelName = fixedLength(parts[1]);
    result.StaffelStartNr = wholeNumber(readLeadingNumber(parts[2]));
    result.StaffelSoWe = fixedLength(parts[3]);
    return result;
}

QString PRJ_GeschlechtKz(qint32 code)
{
    switch (code) {
    case 0:
        return QStringLiteral("w");
    case 1:
        return QStringLiteral("m");
    default:
        return QStringLiteral("0");
    }
}

qint32 PRJ_GetMaxStartNr()
{
    // Looking up the current event can fail before the other overload's own try begins, so it is
    // caught here as well.
    try {
        return PRJ_GetMaxStartNr(currentEventKey());
    } catch (const AppError &) {
        return 0;
    }
}

qint32 PRJ_GetMaxStartNr(qint32 vaRef)
{
    try {
        dao::QueryDef query = workingDatabase().queryDef(QStringLiteral("pS_GetNextStartNr"));
        query.setParameter(QStringLiteral("iVA_Ref"), vaRef);
        query.setParameter(QStringLiteral("iLA_Ref"), 0);
        const dao::Recordset max = query.openRecordset();
        if (max.eof())
            return 0;
        const QVariant value = max.field(0);
        if (value.isNull())
            return 0;
        const qint32 highest = wholeNumber(value.toDouble());
        // Null has already returned 0, so a highest number of 0 means entries without a number and
        // becomes 1; 57 stays 57.
        return highest == 0 ? 1 : highest;
    } catch (const AppError &) {
        return 0;
    }
}
