#include "online/seriesexport.h"

#include "core/timetext.h"
#include "db/workingdatabase.h"
#include "lists/finishers.h"
#include "lists/listfilter.h"
#include "platform/dao/dao.h"

TeilnehmerErgebnisse seriesExportRows(qint32 eventKey, qint32 raceKey, const QString &association)
{
    // Race 0 means the races of the event, never every event of the file.
    if (eventKey == 0 && raceKey == 0)
        return {};
    const bool gross = PRJ_IsBruttoWertung();
    dao::QueryDef query = storedQuery(gross ? "pS_GetGesamteinlaufB" : "pS_GetGesamteinlaufN");
    query.setParameter(QStringLiteral("iVA_REF"), eventKey);
    query.setParameter(QStringLiteral("iLA_REF"), raceKey);
    ListFilter filter;
    filter.association = association;
    return readFinishers(query.openRecordset(), filter, gross);
}

int chosenSeriesRun(const QString &boxText, int runCount)
{
    bool isNumber = false;
    const int run = boxText.trimmed().toInt(&isNumber);
    return isNumber && run >= 1 && run <= runCount ? run : 0;
}
