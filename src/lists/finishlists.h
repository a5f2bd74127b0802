#pragma once

#include <QString>

class ListPrintState;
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
// Arguments as the print window passes them: race key, the printed flag (set
// True for each drawn row, never False), start-pass, district and county flags,
// special-ranking code and association ("-" = all).
//
// Result: True when the document was drawn to its end; False when no row was
// kept ("Keine Daten für die Klassenliste gefunden!", no document; also for
// race 0 without a current event) or a failure was reported.
bool PL_PrintGesamteinlauf(vsp::Document &printer, ListPrintState &state, qint32 laRef, bool &printed,
                           qint32 startPassFlag, qint32 districtFlag, qint32 countyFlag, const QString &specialCode,
                           const QString &association);

// The class list of the finishers the filter keeps, as a rule those of one
// regional association ("Landesverbands-Wertung"): class after class, each
// from the second on a new page, the finishers in time order with their places
// counted among the listed rows. The filter has no special-ranking code. The
// header's centre names the race, the footer carries the date alone; tag
// "PL_PrintKlassenListeLVA". No button of the print window runs it.
//
// Result: True when the document was drawn to its end; False when no row was
// kept ("Keine Daten für die Landesverbands-Wertung gefunden!", no document;
// also for race 0 without a current event) or a failure was reported.
bool PL_PrintKlassenListeLVA(vsp::Document &printer, ListPrintState &state, qint32 laRef, qint32 startPassFlag,
                             qint32 districtFlag, qint32 countyFlag, const QString &association, bool &printed);
