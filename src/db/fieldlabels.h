#pragma once

#include <QString>

// The fields of the database in the words the program's windows use, for
// messages about a refused value ("Beschreibung" for Mannschaften.MA_Beschreibung).

// The label of "Table.Field" (names matched without regard to case); a field
// without a label of its own is named by the part after its prefix.
QString fieldLabel(const QString &tableField);

// Lets the database layer name refused fields by these labels. Idempotent; the
// opening of the working database and the creation of a file call it.
void installFieldLabels();
