/*
 * Fetches class codes through a stored query and turns them into list columns. classCodesOf may
 * return a code more than once; the ClassColumns constructor reduces the list to one column per
 * code.
 */
#include "lists/classcolumns.h"

#include "db/workingdatabase.h"
#include "platform/dao/dao.h"

#include <utility>

ClassColumns::ClassColumns(QStringList codes)
{
    // The first of equal codes fixes the column: "A", "B", "A" gives two columns, with "A" at 0.
    for (QString &code : codes)
        if (!m_codes.contains(code))
            m_codes.append(std::move(code));
}

QStringList classCodesOf(qint32 vaRef, qint32 laRef, const QString &sex)
{
    if (vaRef == 0)
        return {};
    dao::QueryDef query = storedQuery("pS_KL_GroupByKL_kz");
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    query.setParameter(QStringLiteral("iLA_REF"), laRef);
    query.setParameter(QStringLiteral("iKL_Geschlecht"), sex);
    const dao::Recordset rs = query.openRecordset();
    const std::size_t code = std::size_t(rs.fieldIndex(QStringLiteral("KL_Kz")));
    QStringList codes;
    codes.reserve(qsizetype(rs.recordCount()));
    // A Null code is kept as an empty text and so takes a column too.
    for (const std::vector<QVariant> &row : rs.rows())
        codes.append(row[code].isNull() ? QString() : row[code].toString());
    return codes;
}

ClassColumns ClassColumns::read(qint32 vaRef, qint32 laRef, const QString &sex)
{
    return ClassColumns(classCodesOf(vaRef, laRef, sex));
}

qsizetype ClassColumns::columnOf(const QString &code) const
{
    return m_codes.indexOf(code);
}

QStringList ClassColumns::cells(const QString &code, const QString &place) const
{
    QStringList result(m_codes.size());
    const qsizetype column = columnOf(code);
    // indexOf gives -1 for an unknown code, which must not be used as an index.
    if (column >= 0)
        result[column] = place;
    return result;
}
