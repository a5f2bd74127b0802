#pragma once

#include <QString>

// Texts naming the program's maker. The footer is what printed lists carry for an
// event that has no list header and footer of its own; the events window writes
// it when such an event becomes current, the basic settings show it likewise.
inline const QString kMakerHeaderText = QStringLiteral("Quarvel Software GmbH - Quarvel Merix");
inline const QString kMakerWebAddress = QStringLiteral("www.quarvel.example");
