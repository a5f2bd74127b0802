#pragma once

#include <QString>

class ListPrintState;
struct ListFilter;
namespace vsp {
class Document;
}

// The printed lists of the finishers by age class (list generators,
// listframe.h), by gross or net time as the scoring basis says: the rows of the
// race's ByClass finisher selection, the class place counted among the rows
// shown (ties on the reduced time: 1, 2, 2, 4).

// Every finisher who passes the result-list page's filter, under one heading
// per class with its discipline: place, start number, name, birth year, club,
// time, the gap to the first row of the class and, with split times switched
// on (AnzZZ), the split times after the gap. Tag "Gesamteinlauf"; nothing
// found: "Keine Daten für die Klassenliste gefunden!" (also for race 0
// without a current event).
bool PL_PrintGesamteinlauf(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                           bool &printed);

// The class list of the finishers the filter keeps, as a rule those of one
// regional association ("Landesverbands-Wertung"): class after class, each
// from the second on a new page. Of the filter the special-ranking code does
// not count. The header's centre names the race, the footer carries the date
// alone; tag "PL_PrintKlassenListeLVA"; nothing found: "Keine Daten für die
// Landesverbands-Wertung gefunden!". No button of the print window runs it.
bool PL_PrintKlassenListeLVA(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                             bool &printed);
