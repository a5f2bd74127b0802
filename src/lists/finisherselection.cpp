/*
 * Turns a selection value into a stored query with its parameters and hands the result to the
 * readers of finishers.h. rows() reads an opened recordset, while visit() and stream() step a
 * cursor over the same query; these three and count() first ask findsAny(), so that event and race
 * both 0 never reach the database. rowsOf() leaves that test to its caller, who has already opened
 * the query.
 */
#include "lists/finisherselection.h"

#include "db/workingdatabase.h"
#include "lists/finishers.h"
#include "lists/listframe.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"

#include <utility>

namespace {

// The time of the basis the rows are read with: the Overall query holds no
// net columns, whatever it orders by.
bool readsGross(const FinisherSelection &s)
{
    return s.gross || s.kind == FinisherSelection::Kind::Overall;
}

// True for a filter no row can fail (passesListFilter).
bool keepsEveryRow(const ListFilter &filter)
{
    // An empty association is not "-": passesListFilter() then still drops rows that hold no
    // association. refClubNumber needs no test, as it is read only with district or county on.
    return filter.association == QLatin1String("-") && !filter.startPass && !filter.district && !filter.county &&
           filter.specialCode.trimmed().isEmpty();
}

} // namespace

// Overall needs std::nullopt as filter: even a default ListFilter, which keeps every row, makes
// the reading ask for columns that query lacks.
FinisherSelection FinisherSelection::of(Kind kind, qint32 event, qint32 race, std::optional<ListFilter> filter)
{
    FinisherSelection s;
    s.kind = kind;
    s.event = event;
    s.race = race;
    s.filter = std::move(filter);
    return s;
}

FinisherSelection FinisherSelection::ofList(Kind kind, qint32 race, const ListFilter &filter)
{
    // A race that is not found gives event 0 but keeps its own key, so findsAny() stays true and
    // the query still runs.
    return of(kind, listEventKey(race), race, filter);
}

// The name follows gross alone, not readsGross(): a net Overall selection takes its order from the
// N query although its rows are read with the gross time.
const char *FinisherSelection::queryName() const
{
    switch (kind) {
    case Kind::BySex:
        return gross ? "pS_GetGesEinlKlB" : "pS_GetGesEinlKlN";
    case Kind::Overall:
        return gross ? "pS_GetGesEinlB" : "pS_GetGesEinlN";
    case Kind::ByClass:
        break;
    }
    return gross ? "pS_GetGesamteinlaufB" : "pS_GetGesamteinlaufN";
}

dao::QueryDef FinisherSelection::query() const
{
    dao::QueryDef def = storedQuery(queryName());
    def.setParameter(QStringLiteral("iVA_REF"), event);
    def.setParameter(QStringLiteral("iLA_REF"), race);
    if (kind != Kind::ByClass)
        def.setParameter(QStringLiteral("iKL_Geschlecht"), sex);
    return def;
}

TeilnehmerErgebnisse FinisherSelection::rows() const
{
    if (!findsAny())
        return {};
    return rowsOf(query().openRecordset());
}

TeilnehmerErgebnisse FinisherSelection::rowsOf(const dao::Recordset &result) const
{
    return readFinishers(result, filter, readsGross(*this), storedPlaces);
}

void FinisherSelection::visit(const std::function<void(const TeilnehmerErgebnis &)> &visit) const
{
    if (!findsAny())
        return;
    dao::Cursor rows(workingDatabase(), query());
    visitFinishers(rows, filter, readsGross(*this), storedPlaces, visit);
}

int FinisherSelection::count() const
{
    if (!findsAny())
        return 0;
    if (!filter || keepsEveryRow(*filter))
        return dao::countRecords(workingDatabase(), query());
    int n = 0;
    visit([&n](const TeilnehmerErgebnis &) { ++n; });
    return n;
}

void FinisherSelection::stream(const std::function<TeilnehmerErgebnis &()> &room) const
{
    if (!findsAny())
        return;
    dao::Cursor rows(workingDatabase(), query());
    readFinisherDetails(rows, filter, readsGross(*this), storedPlaces, room);
}
