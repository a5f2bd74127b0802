#pragma once

struct ListFileRequest;

// The start lists as CSV files: every entry of the request's race, or of every
// race of the current event (race 0), that passes the request's list filter,
// one line each, in groups by age class, club or race. The group's text stands
// in the first cell of each line; with the heading flag on, the heading line
// stands before the first line of every group. A chosen race lists its own
// entries, whichever event it belongs to; race 0 without a current event finds
// nothing.
//
// Each answers whether it wrote the file. Not written: the query found no entry
// ("Keine Daten für die Startliste gefunden!", the file not touched), the user
// kept an existing file, the file could not be made (its reason is shown), or
// a failure, reported through the common error dialog under the writer's name;
// the file that was there then stays as it was. Every entry filtered out: an
// empty file.

// By age class: "AK lang/Diziplin" (class "/" discipline of the group's first
// line), start number, name, year, club, title mark; values as stored.
bool CSV_GenStartlisteAK(const ListFileRequest &request);
// By club: club, start number, name, year, class, discipline, title mark;
// values as stored.
bool CSV_GenStartlisteVE(const ListFileRequest &request);
// By start number: race, start number, name, year, club, class code, info and
// title mark; values without outer blanks.
bool CSV_GenStartlisteSTN(const ListFileRequest &request);
// By name: as by start number, ordered by surname and first name.
bool CSV_GenStartlisteTN(const ListFileRequest &request);
