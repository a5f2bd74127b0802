#pragma once

struct ListFileRequest;

// The start lists as HTML pages: every entry of the request's race, or of
// every race of the current event (race 0), that passes the request's list
// filter, in one table per age class, club or race. A chosen race lists its
// own entries, whichever event it belongs to; race 0 without a current event
// finds nothing.
//
// Each answers whether it wrote the file. Not written: the query found no entry
// ("Keine Daten für die Startliste gefunden!"), the user kept an existing file,
// the file could not be made (said by the page), or a failure, reported through
// the common error dialog ("Fehler beim erstellen des HTML-Reports") under the
// writer's name; the file that was there then stays as it was.

// "Startliste nach Altersklassen": one table per class description, captioned
// with the class and the discipline of its first row.
bool HTML_GenStartlisteAK(const ListFileRequest &request);
// "Startliste nach Vereinen": one table per club within each race.
bool HTML_GenStartlisteVE(const ListFileRequest &request);
// "Startliste nach Startnummer": one table per race.
bool HTML_GenStartlisteSTN(const ListFileRequest &request);
// "Startliste nach Teilnehmern": one table per race, by surname and first name.
bool HTML_GenStartlisteTN(const ListFileRequest &request);
