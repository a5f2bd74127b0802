/*
 * Steps a current position through rows held in memory and reads cells of the row it stands on, by
 * column number or by name. Name lookups end in the numbered field(), which checks the column
 * before the position.
 */
#include "platform/dao/dao.h"

namespace dao {

void Recordset::moveFirst()
{
    if (rowCount() == 0)
        raise(err::NoCurrentRecord);
    m_pos = 0;
}

void Recordset::moveLast()
{
    if (rowCount() == 0)
        raise(err::NoCurrentRecord);
    m_pos = rowCount() - 1;
}

void Recordset::moveNext()
{
    if (eof())
        raise(err::NoCurrentRecord);
    ++m_pos;
}

void Recordset::movePrevious()
{
    if (m_pos < 0 || rowCount() == 0)
        raise(err::NoCurrentRecord);
    // From row 0 this gives -1, the place before the first row, where field() raises
    // NoCurrentRecord and so does another step back.
    --m_pos;
}

int Recordset::indexOf(const QString &name) const
{
    // Keys are lower-case; -1 marks a missing column, which fieldIndex turns into ItemNotFound.
    return m_index.value(name.toLower(), -1);
}

bool Recordset::hasField(const QString &name) const
{
    return indexOf(name) >= 0;
}

int Recordset::fieldIndex(const QString &name) const
{
    const int c = indexOf(name);
    if (c < 0)
        raise(err::ItemNotFound, name);
    return c;
}

QVariant Recordset::field(const QString &name) const
{
    return field(fieldIndex(name));
}

QVariant Recordset::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        raise(err::ItemNotFound, QString::number(index));
    if (m_pos < 0 || m_pos >= rowCount())
        raise(err::NoCurrentRecord);
    return m_rows[m_pos][index];
}

QString Recordset::fieldName(int index) const
{
    if (index < 0 || index >= fieldCount())
        raise(err::ItemNotFound, QString::number(index));
    return m_names.at(index);
}

} // namespace dao
