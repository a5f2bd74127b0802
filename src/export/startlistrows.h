#pragma once

#include "core/ergebnis.h"
#include "lists/startlistkind.h"

#include <QString>
#include <QStringList>

// What the start list files, HTML and CSV alike, write of a row: the four lists
// (lists/startlistkind.h) differ in their columns; the format only frames them.

// The column headings from the start number on.
const QStringList &startListHeadings(StartList list);

// A row's cells from the start number on. The class and club lists write their
// values as stored and the title mark alone; the race lists write theirs
// without outer blanks, with the additional info before the title mark. A
// start number that is Null is an empty cell.
QStringList startListCells(StartList list, const TeilnehmerErgebnis &r);

// The text of a group, taken from its first row: class and discipline without
// outer blanks joined by classJoin for the class list, the group's value
// without outer blanks for the others.
QString startListGroupText(StartList list, const TeilnehmerErgebnis &r, const QString &classJoin);
