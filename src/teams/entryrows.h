#pragma once

#include "core/ergebnis.h"
#include "lists/ResultRowReader.h"

namespace dao {
class Recordset;
}

// The reader of the team member and relay leg loaders (the one ResultRowReader),
// for a query that joins each entry with its participant, club, class,
// discipline, event and race (every field): start number, time text, both
// times, the time of the scoring basis (gross when gross is set), stored class
// place, flags, relay attribute, participant, club with its key, class,
// discipline, event and race fields. ZeitReduziert holds the stored gross whole
// seconds (WT_Sekunden). Texts as PRJ_NzStr reads them: a Null or blank text
// is one blank. Entry and participant keys, the class record time and the
// race's start-number fields are not read. Throws AppError 3265 when a field is
// missing.
ResultRowReader teamRowReader(const dao::Recordset &rows, bool gross);

// The loaders' result: the selected rows appended to rows from index 1 on
// (index 0 stays an empty row; an empty array gets one). False, rows
// untouched, when nothing was selected.
bool appendLoaded(TeilnehmerErgebnisse &rows, TeilnehmerErgebnisse &&selected);

// A member row of a team or relay record: the entry's own values, without the
// keys, sort key, event, race and relay name, which the record carries.
TeilnehmerErgebnis memberRowOf(const TeilnehmerErgebnis &row);

// The event date as the records carry it: "dd.MM.yyyy", "" without a date.
QString shortDateText(const QDateTime &date);
