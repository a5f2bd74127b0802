/*
 * Selects and orders the finishers for the finish list files and prepares their split time text.
 * overallListRows fixes the event key first, since the class columns and the rows both depend on
 * it. SplitTimeSuffix loads the texts of the whole event in its constructor and then answers each
 * entry by a lookup.
 */
#include "export/finishfilerows.h"

#include "core/lastuser.h"
#include "core/timetext.h"
#include "db/entryservices.h"
#include "lists/classplaces.h"
#include "lists/finisherselection.h"
#include "lists/listframe.h"
#include "platform/base/ui.h"
#include "printcenter/listfiles.h"

#include <algorithm>

FinisherSelection classListSelection(const ListFileRequest &request, qint32 vaRef)
{
    return FinisherSelection::of(FinisherSelection::Kind::ByClass, vaRef, request.race, request.filter);
}

TeilnehmerErgebnisse overallFinishers(const ListFileRequest &request, qint32 vaRef)
{
    FinisherSelection selection =
        FinisherSelection::of(FinisherSelection::Kind::BySex, vaRef, request.race, request.filter);
    selection.sex = request.sex;
    selection.storedPlaces = listShowsStoredPlaces(request.filter);
    TeilnehmerErgebnisse rows = selection.rows();
    // Stable: equal times keep the query's order, so the numbers repeat.
    std::stable_sort(rows.begin(), rows.end(), [](const TeilnehmerErgebnis &a, const TeilnehmerErgebnis &b) {
        // The comparison must stay strict: with <= two equal times would each come before the
        // other, which std::stable_sort does not allow.
        return a.ZeitReduziert < b.ZeitReduziert;
    });
    return rows;
}

std::optional<OverallListRows> overallListRows(const ListFileRequest &request)
{
    OverallListRows list;
    list.vaRef = listEventKey(request.race);
    list.columns = ClassColumns::read(list.vaRef, request.race, request.sex);
    list.rows = overallFinishers(request, list.vaRef);
    if (list.rows.empty()) {
        ui::MsgBox(QStringLiteral("Keine Daten für die Gesamteinlaufliste gefunden!"), ui::Information);
        return std::nullopt;
    }
    return list;
}

SplitTimeSuffix::SplitTimeSuffix(qint32 vaRef) : m_count(splitTimeCount())
{
    if (m_count > 0)
        m_splits = eventSplitTimeTexts(vaRef, m_count);
}

QString SplitTimeSuffix::of(qint32 wtRef) const
{
    if (m_count <= 0)
        return QString();
    QStringList texts;
    if (const auto found = m_splits.find(wtRef); found != m_splits.end())
        texts = found->second;
    // Filled up to m_count so that each entry shows the same number of positions: with m_count 3,
    // an entry that is not found gives " (, , )".
    while (texts.size() < m_count)
        texts << QString();
    return QStringLiteral(" (") + texts.join(QStringLiteral(", ")) + QLatin1Char(')');
}
