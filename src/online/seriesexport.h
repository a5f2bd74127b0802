#pragma once

#include "core/ergebnis.h"

#include <QString>

// The rows the series export writes: the finishers of a race of the event (race
// 0: every race of the event; event and race 0: none) with a time of the
// scoring basis (gross or net, by the setting), in the ranking order of that
// basis, kept when their club belongs to the association ("-": every club),
// each with its class place counted among the kept rows (equal times at the
// ranking resolution share a place). Each row holds the names, birth year,
// club, class key and code, stored time text, the event's place text and date.
TeilnehmerErgebnisse seriesExportRows(qint32 eventKey, qint32 raceKey, const QString &association);

// The target run chosen in a box: its number when the text is a whole number of
// 1 to runCount, else 0.
int chosenSeriesRun(const QString &boxText, int runCount);
