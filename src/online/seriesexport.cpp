/*
 * Selects the finishers for a series export by class and reads its target run from box text.
 */
#include "online/seriesexport.h"

#include "lists/finisherselection.h"

TeilnehmerErgebnisse seriesExportRows(qint32 eventKey, qint32 raceKey, const QString &association)
{
    ListFilter filter;
    filter.association = association;
    return FinisherSelection::of(FinisherSelection::Kind::ByClass, eventKey, raceKey, filter).rows();
}

int chosenSeriesRun(const QString &boxText, int runCount)
{
    bool isNumber = false;
    const int run = boxText.trimmed().toInt(&isNumber);
    // With runCount 4, " 3 " gives 3, "5" and "x" give 0.
    return isNumber && run >= 1 && run <= runCount ? run : 0;
}
