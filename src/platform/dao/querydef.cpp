/*
 * Holds the parameter values of a stored query and runs it. Values are set by name first, then
 * openRecordset or execute binds them to the prepared SQL and passes both to the database.
 */
#include "platform/dao/dao.h"
#include "platform/dao/statementcolumns.h"

namespace dao {

namespace {

// The pointer goes into the vector and is valid only while that is not resized.
Parameter *find(std::vector<Parameter> &params, const QString &name)
{
    for (Parameter &p : params)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace

void QueryDef::setParameter(const QString &name, const QVariant &value)
{
    Parameter *p = find(m_params, name);
    if (!p)
        raise(err::ItemNotFound, QStringLiteral("%1 in %2").arg(name, m_name));
    // A failed conversion throws before anything is assigned, so the earlier value stays.
    p->value = convertValue(value, p->type);
    p->set = true;
}

QVariant QueryDef::parameter(const QString &name) const
{
    for (const Parameter &p : m_params)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.value;
    raise(err::ItemNotFound, QStringLiteral("%1 in %2").arg(name, m_name));
}

Recordset QueryDef::openRecordset()
{
    if (!m_db)
        raise(err::InvalidArgument, QStringLiteral("no database"));
    return m_db->select(m_runSql, detail::boundValues(m_params, m_name));
}

int QueryDef::execute(bool failOnError)
{
    if (!m_db)
        raise(err::InvalidArgument, QStringLiteral("no database"));
    // Cleared first, so a run that throws does not leave the previous count behind.
    m_affected = 0;
    m_affected = m_db->run(m_runSql, detail::boundValues(m_params, m_name), failOnError);
    return m_affected;
}

} // namespace dao
