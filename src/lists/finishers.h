#pragma once

#include "core/ergebnis.h"

namespace dao {
class Recordset;
}
struct ListFilter;

// The finishers of a result query (one row per entry with its participant,
// club, class, discipline, event and race, ordered by race, class and the time
// of the scoring basis) that pass the filter, in query order, each with its
// time of the scoring basis (gross or net), reduced time and class place
// (ClassPlaceCounter: counted among the kept rows, or the stored place with
// storedPlaces). Fills entry key, start number, time text, times, class place,
// names, sex, birth year, club, class key, sort index, code and description,
// discipline, event name, place and date, race name; a Null leaves its member
// empty or 0. Throws AppError 3265 when the query lacks one of these fields.
TeilnehmerErgebnisse readFinishers(const dao::Recordset &rows, const ListFilter &filter, bool gross,
                                   bool storedPlaces = false);

// "surname, first name", each without outer blanks, as the lists print a
// finisher's name.
QString listName(const TeilnehmerErgebnis &row);
