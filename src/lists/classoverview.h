#pragma once

#include <QString>

class ListPrintState;
struct ListFilter;
namespace vsp {
class Document;
}

// The class overviews: the finishers of a race (race 0: every race of the
// current event) in the order of their reduced times, each with a running
// position and its class place. Rows of a class with a sort index above 100,
// and rows whose reduced time is below 1, are not printed but keep their
// positions. The class place is the stored one (WT_Platz) while no
// association or flag narrows the list, else it is counted among the kept rows
// of each class (ties on the reduced time: 1, 2, 2, 4).
//
// Arguments as the print window passes them: race key, sex ("-" both, "m",
// "w"; the class's KL_Geschlecht), the result-list page's list filter and the
// printed flag (set True with the first drawn row, never False). A chosen race
// lists that race whichever event it belongs to. The rows are those of
// readFinishers.
//
// Result: True when the document was completed; False when no finisher passed
// ("Keine Daten für die Gesamteinlaufliste gefunden!", no document) or a
// failure was reported (the document is then left unfinished).

// Landscape, one column per class code of the race (at most 19, in race and
// sort-index order), the place under the row's own code; tag "Klassenübersicht".
bool PL_PrintGesamteinlaufAlles(vsp::Document &printer, ListPrintState &state, qint32 laRef, const QString &sex,
                                const ListFilter &filter, bool &printed);
// Portrait, with start number, place and class in fixed columns; tag
// "Klassenübersicht(Hochformat)".
bool PL_PrintGesamteinlaufAllesHoch(vsp::Document &printer, ListPrintState &state, qint32 laRef, const QString &sex,
                                    const ListFilter &filter, bool &printed);
