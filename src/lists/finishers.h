#pragma once

#include "core/ergebnis.h"
#include "lists/listfilter.h"

#include <functional>
#include <optional>

namespace dao {
class Cursor;
class Recordset;
} // namespace dao

// The rows every list, list file and certificate run selects, read through the
// one ResultRowReader: select the rows here (reader, filter, class places), then
// draw or write them. None of these needs a document.

// The finishers of a result query (one row per entry with its participant,
// club, class, discipline, event and race, ordered by race, class and the time
// of the scoring basis) that pass the filter (none: every row, and the query
// need not hold the filter's columns), in query order, each with its
// time of the scoring basis (gross or net), reduced time and class place
// (ClassPlaceCounter: counted among the kept rows, or the stored place with
// storedPlaces). Fills entry key, start number, time text, times, class place,
// names, sex, birth year, club, class key, sort index, code and description,
// discipline, event name, place and date, race name; a Null leaves its member
// empty or 0. Throws AppError 3265 when the query lacks one of these fields.
TeilnehmerErgebnisse readFinishers(const dao::Recordset &rows, const std::optional<ListFilter> &filter, bool gross,
                                   bool storedPlaces = false);
// The same finishers of a cursor handed to visit one at a time, none of them
// kept and the query's result never held as a whole: only the columns the
// reading and the filter need are taken from each step. A writer or view that
// makes its own rows of them holds nothing else, so its cost follows the rows.
void visitFinishers(dao::Cursor &rows, const std::optional<ListFilter> &filter, bool gross, bool storedPlaces,
                    const std::function<void(const TeilnehmerErgebnis &)> &visit);

// The same finishers with their class places as readFinishers gives them, and
// every field a certificate prints: both times and the flags, the participant's
// key, address, phone, start pass and info, the club's number, associations and
// contact, the class's sex, birth years, fee and record time, the discipline
// code, the race key and start-number fields. Texts are read as PRJ_NzStr reads
// them (a Null or blank text is one blank). The rows are read step by step:
// a run over a whole event holds only the finishers, never the query's result
// as a whole. Each finisher is read into the empty row room() gives, so the
// caller decides where the finishers live.
void readFinisherDetails(dao::Cursor &rows, const std::optional<ListFilter> &filter, bool gross, bool storedPlaces,
                         const std::function<TeilnehmerErgebnis &()> &room);

// The entries of a start-list query that pass the filter, in query order: start
// number (noStartNr when it is Null), names, birth year, title defender flag, additional info, club, class
// code and description, discipline, event name and place, race name. Texts as
// stored (Null ""). Throws AppError 3265 when the query lacks one of the fields.
TeilnehmerErgebnisse readStarters(const dao::Recordset &rows, const ListFilter &filter);
// The same rows handed to take one at a time, none kept: for a writer that
// draws or writes each row as it comes (the printed start lists).
void forEachStarter(const dao::Recordset &rows, const ListFilter &filter,
                    const std::function<void(const TeilnehmerErgebnis &)> &take);

// The relay runners of the relay start-list query: every row, read as
// readStarters reads it, with its relay attribute and the attribute's four
// parts, in the order of relay start number and leg (equal pairs keep the
// query's order).
TeilnehmerErgebnisse readRelayRunners(const dao::Recordset &rows);

// "surname, first name", each without outer blanks, as the lists print a
// finisher's name.
QString listName(const TeilnehmerErgebnis &row);
