#pragma once

#include "platform/dao/dao.h"

#include <QString>
#include <vector>

namespace dao {

struct ParsedQuery {
    std::vector<Parameter> parameters; // as declared, in order
    QString sql;                       // the body with each parameter reference as ?N
};

// Splits a stored query into its PARAMETERS declarations and the statement.
// References by bare name or [name] match without regard to case; string
// literals, quoted identifiers and "Table.Name" stay untouched. Throws 3421
// for an unknown type name, 3075 for a declaration without a type.
ParsedQuery parseQuery(const QString &text);

} // namespace dao
