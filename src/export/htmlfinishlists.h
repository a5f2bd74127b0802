#pragma once

struct ListFileRequest;

// The finish lists as HTML pages: the finishers of the request's race (race 0:
// every race of the current event; none without a current event) that pass its
// list filter, read as the printed lists read them (readFinishers), by gross or
// net time as the scoring basis says. With "AnzZZ" above 0 the time cell ends
// in " (" and that many split times joined by ", " and ")", an empty text for
// each split time an entry lacks.
//
// A write failure is reported through the common error dialog with its reason,
// and the file that was there stays as it was.

// "Einlaufliste" by age class: one table per class description, the places
// counted among the kept rows of each class (ties on the reduced time: 1, 2, 2,
// 4), every cell filled to its fixed width. Not written: no finisher ("Keine
// Daten für die HTML-Liste gefunden!"), or the file was not made or the user
// kept the old one ("HTML-Liste konnte nicht erstellt werden!").
bool HTML_Gesamteinlauf(const ListFileRequest &request);

// The overall finish list of all finishers, men or women (the request's sex
// "-", "m", "w"; the class's sex) in one table in order of the reduced time,
// equal times in the query's order, with a running number and one column per
// class code (ClassColumns) holding the class place under the row's own code:
// the stored place while no association or flag narrows the list, else counted
// among the kept rows (listShowsStoredPlaces). Rows of classes with a sort index
// above 100 are left out and their running numbers stay unused. Not written:
// no finisher ("Keine Daten für die Gesamteinlaufliste gefunden!"), the file
// was not made or kept (no further word).
bool HTML_GenEinlaufliste(const ListFileRequest &request);
