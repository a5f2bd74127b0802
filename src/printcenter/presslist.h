#pragma once

#include "lists/listfilter.h"

#include <QString>
#include <optional>

// The press lists: the results of one race as fixed-width text files for the
// press with CR LF, every participant line 85 characters (place right-aligned
// in 1-5, "first name, surname" in 7-36, club in 38-72, time in 74-85, each
// cut to its width). Windows-1252 while every line fits it, else the whole
// file in UTF-8 behind a byte-order mark, which the writer says
// (TextFileBytes). A file is written whole and replaces the old
// one only when complete; an existing file is replaced only after the user says
// so. Each writer reports its own failures.

// The file a press-list option presets: the user's documents folder and
// "Presseliste (Altersklasse).txt" (option 3, by age class), "Presseliste
// (gesamt).txt" (0), "Presseliste (männlich).txt" (1), "Presseliste
// (weiblich).txt" (2).
QString pressListFileName(int option);
// The path after choosing an option: a path that ends in one of the proposed
// names takes the option's name in its own folder; a name the user typed
// stays as it is; an empty box gets the option's proposal.
QString pressListFileFor(const QString &current, int option);
// The count of the box: its leading number rounded to a whole one, halves to
// even; nothing when the text does not begin with a number.
std::optional<qint32> pressListCount(const QString &count);

// The count box after its up arrow (its number plus one) and after its down
// arrow (its number minus one, at least 1). A text that begins with no number
// counts as 0.
QString pressListCountUp(const QString &count);
QString pressListCountDown(const QString &count);

// The finish list of the race (race 0: every race of the current event): the
// finishers of the classes of that sex ("-" all, "m", "w") that pass the list
// filter (readFinishers), fastest first, the first count of them, each with its
// stored class place while the association is "-", else its place among the
// kept rows of its class. Rows of classes with a sort index above 100 and times
// below one unit count towards the count but are not written. True when the
// file was written.
bool PL_SavePresseliste(qint32 laRef, const QString &sex, const ListFilter &filter, const QString &path, qint32 count);

// The list by age class of the race (race 0: every race of the current event):
// the event of the query's first entry, then per class its heading, the column
// heading and its first count finishers that pass the list filter, with their
// stored places. True when the file was written.
bool PL_SavePresseGesamteinlauf(qint32 laRef, const ListFilter &filter, const QString &path, qint32 count);

// What the page "Presseliste" hands to its "&Speichern".
struct PressListPage {
    QString raceText; // the race list's shown text
    qint32 race = 0;
    ListFilter filter;
    QString fileName; // may be completed from the race text
    QString count;
    int option = 3; // 3 by age class, 0 overall, 1 men, 2 women
};

// The front-end: an empty file name takes the race's name in the documents
// folder; without either it asks for a name and writes nothing. A count that
// is no number is refused with a message and nothing is written. Then the
// option's writer runs with the page's filter, its association without outer
// blanks. True when a file was written.
bool SavePresseliste(PressListPage &page);
