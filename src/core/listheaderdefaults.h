#pragma once

#include <QString>

// The list header and footer an event shows before its own texts are stored.
// The basic settings dialog shows them and choosing the current event writes
// them; both must agree.
inline QString defaultListHeaderText()
{
    return QStringLiteral("Quarvel Merix - Quarvel Software GmbH");
}

inline QString defaultListFooterText()
{
    return QStringLiteral("www.quarvel.example");
}
