#pragma once

#include <QString>

class ListPrintState;
struct ListFilter;
namespace vsp {
class Document;
}

// The printed finish list by age class: every finisher of the chosen race, or
// of every race of the current event (race 0), who passes the list filter,
// under one heading per class with its discipline, with the class place
// counted among the rows shown (ties on the reduced time: 1, 2, 2, 4), start
// number, name, birth year, club, time, the gap to the first row of the class
// and, with split times switched on (AnzZZ), the split times after the gap. By
// gross or net time as the scoring basis says; tag "Gesamteinlauf".
//
// Arguments as the print window passes them: race key, the result-list page's
// list filter and the printed flag (set True for each drawn row, never False).
// The rows are those of readFinishers.
//
// Result: True when the document was drawn to its end; False when no row was
// kept ("Keine Daten für die Klassenliste gefunden!", no document; also for
// race 0 without a current event) or a failure was reported.
bool PL_PrintGesamteinlauf(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                           bool &printed);

// The class list of the finishers the filter keeps, as a rule those of one
// regional association ("Landesverbands-Wertung"): class after class, each
// from the second on a new page, the finishers in time order with their places
// counted among the listed rows. Of the filter the special-ranking code does
// not count. The header's centre names the race, the footer carries the date
// alone; tag "PL_PrintKlassenListeLVA". No button of the print window runs it.
//
// Result: True when the document was drawn to its end; False when no row was
// kept ("Keine Daten für die Landesverbands-Wertung gefunden!", no document;
// also for race 0 without a current event) or a failure was reported.
bool PL_PrintKlassenListeLVA(vsp::Document &printer, ListPrintState &state, qint32 laRef, const ListFilter &filter,
                             bool &printed);
