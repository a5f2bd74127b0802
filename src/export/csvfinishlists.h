#pragma once

struct ListFileRequest;

// The finish lists as CSV files: the finishers of the request's race (race 0:
// every race of the current event; none without a current event) that pass its
// list filter, read as the printed lists read them, by gross or net time as the
// scoring basis says. The time cell is the time at the list resolution; with
// "AnzZZ" above 0 it goes on with " (", that many split times joined by ", "
// and ")", an empty text for each split time an entry lacks.
//
// Each answers whether it wrote the file. A write failure is reported through
// the common error dialog with its reason, and the file that was there stays
// as it was.

// By age class: "AK lang/Diziplin" (class description " - " discipline of the
// group's first line, as stored), "Platz", "Name", "Jahrgang", "Verein", "Zeit";
// a group where the class description changes, with the heading line before it
// when the heading flag is on. The places are counted among the kept rows of
// each class (ties on the reduced time: 1, 2, 2, 4). Not written: no finisher
// ("Keine Daten für die CSV-Liste gefunden!"), the user kept the old file, or
// the file could not be made (its reason is shown).
bool CSV_Gesamteinlauf(const ListFileRequest &request);

// The overall list of all finishers, men or women (the request's sex "-", "m",
// "w"), in order of the reduced time, equal times in the query's order:
// "Platz" (the running number), "Name, Vorname", "JG", "Verein", "Zeit" and one
// column per class code (ClassColumns). The class place stands in the row's own
// column, followed by a blank unless that column is the last; every other
// column but the last holds one blank, the last one nothing. The stored places
// show while no association or flag narrows the list, else places counted among
// the kept rows. Rows of classes with a sort index above 100 are left out and
// their running numbers stay unused. One heading line at the top when the
// heading flag is on. Not written: no finisher ("Keine Daten für die
// Gesamteinlaufliste gefunden!"), the file was not made or kept.
bool CSV_GenEinlaufliste(const ListFileRequest &request);
