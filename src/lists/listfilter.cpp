/*
 * Decides row by row whether a query's result passes the list filter. ListFilterColumns looks up
 * the column positions once, fieldsOf() picks those values out of each row, and passesListFilter()
 * tests them and leaves at the first condition that fails. Start pass and club number may arrive
 * as a number or as text, so hasStartPass() and clubNumberText() bring both forms together before
 * anything is compared.
 */
#include "lists/listfilter.h"

#include "core/nz.h"
#include "platform/base/rounding.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"

namespace {

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

bool sameLeadingDigits(const QString &clubNumber, const QString &reference, qsizetype n)
{
    // A club without a number never passes the district or county test.
    if (clubNumber.isEmpty() || reference.isEmpty())
        return false;
    // Short numbers are not padded: with n = 2 a club "7" matches the reference "7" but not "71".
    return QStringView(clubNumber).left(n) == QStringView(reference).left(n);
}

bool hasStartPass(const QVariant &startPassNr)
{
    if (startPassNr.isNull())
        return false;
    const double number =
        dao::isNumber(startPassNr) ? startPassNr.toDouble() : readLeadingNumber(startPassNr.toString());
    // Rounding comes before the test, so a stored 0.5 becomes 0 and is no start pass, while 1.5
    // becomes 2 and is one.
    return roundHalfEven(number) > 0;
}

QString clubNumberText(const QVariant &clubNumber)
{
    if (clubNumber.isNull())
        return QString();
    if (dao::isNumber(clubNumber))
        return QString::number(clubNumber.toLongLong());
    const QString text = clubNumber.toString().trimmed();
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // The text "0815" becomes "815" and so belongs to district 8, not 0; text that is no whole
    // number, such as "12/7", stays as it is. passesListFilter() compares the reference number as
    // given, so that must already have this form.
    return ok ? QString::number(number) : text;
}

bool passesListFilter(const ListFilter &filter, const ListFilterFields &row)
{
    if (filter.association != QLatin1String("-")) {
        const QString associations = textOf(row.associations);
        if (associations.isEmpty() || !associations.contains(filter.association, Qt::CaseSensitive))
            return false;
    }
    if (filter.startPass || filter.district || filter.county) {
        if (!hasStartPass(row.startPassNr))
            return false;
        const QString number = clubNumberText(row.clubNumber);
        if (filter.district && !sameLeadingDigits(number, filter.refClubNumber, 1))
            return false;
        if (filter.county && !sameLeadingDigits(number, filter.refClubNumber, 2))
            return false;
    }
    const QString code = filter.specialCode.trimmed();
    if (!code.isEmpty() && textOf(row.specialCode).trimmed() != code)
        return false;
    return true;
}

// The unnamed int only tells this constructor apart from the two public ones; without it their
// delegation would choose themselves again.
template <class Rows>
ListFilterColumns::ListFilterColumns(const Rows &rows, int)
    : m_associations(rows.fieldIndex(QStringLiteral("VE_Landesverbände"))),
      m_clubNumber(rows.fieldIndex(QStringLiteral("VE_Nummer"))),
      m_startPassNr(rows.fieldIndex(QStringLiteral("TN_StartpassNr"))),
      m_specialCode(rows.fieldIndex(QStringLiteral("WT_SonderKz")))
{
}

ListFilterColumns::ListFilterColumns(const dao::Recordset &rows) : ListFilterColumns(rows, 0) {}

ListFilterColumns::ListFilterColumns(const dao::Cursor &rows) : ListFilterColumns(rows, 0) {}

std::vector<std::size_t> ListFilterColumns::columns() const
{
    return {std::size_t(m_associations), std::size_t(m_clubNumber), std::size_t(m_startPassNr),
            std::size_t(m_specialCode)};
}

// The row is indexed by the query's own column positions, and at() throws when it is shorter. The
// values must keep the order of ListFilterFields: all are QVariant, so a swapped pair would still
// compile.
ListFilterFields ListFilterColumns::fieldsOf(const std::vector<QVariant> &row) const
{
    return {row.at(std::size_t(m_associations)), row.at(std::size_t(m_clubNumber)), row.at(std::size_t(m_startPassNr)),
            row.at(std::size_t(m_specialCode))};
}
