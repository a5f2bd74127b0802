#include "lists/finishers.h"

#include "lists/ResultRowReader.h"
#include "lists/classplaces.h"
#include "lists/listfilter.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The filter's test of the rows of one result; without a filter every row
// passes and the result need not hold the filter's columns.
class RowTest {
public:
    template <class Rows>
    RowTest(const std::optional<ListFilter> &filter, const Rows &rows)
        : m_filter(filter ? &*filter : nullptr),
          m_columns(filter ? std::optional(ListFilterColumns(rows)) : std::nullopt)
    {
    }
    bool passes(const std::vector<QVariant> &row) const
    {
        return !m_filter || passesListFilter(*m_filter, m_columns->fieldsOf(row));
    }
    std::vector<std::size_t> columns() const { return m_columns ? m_columns->columns() : std::vector<std::size_t>(); }

private:
    const ListFilter *m_filter;
    std::optional<ListFilterColumns> m_columns;
};

// The rows that pass the test, with their class places, each read into the
// empty row room() gives and then handed to placed; eachRow hands every row of
// the query to its visitor in query order.
template <class EachRow, class Room, class Placed>
void rankRows(const EachRow &eachRow, const RowTest &test, const ResultRowReader &reader, bool storedPlaces,
              const Room &room, const Placed &placed)
{
    ClassPlaceCounter places(storedPlaces);
    eachRow([&](const std::vector<QVariant> &row) {
        if (!test.passes(row))
            return;
        TeilnehmerErgebnis &r = reader.readInto(row, room());
        r.WT_Platz = places.next(r.KL_REF, r.ZeitReduziert, r.WT_Platz);
        placed(r);
    });
}

// Every row of a result, in query order.
auto eachRowOf(const dao::Recordset &rs)
{
    return [&rs](const auto &visit) {
        for (const std::vector<QVariant> &row : rs.rows())
            visit(row);
    };
}

// Every row of a cursor, in query order, stepped one at a time into one row
// buffer. Only the columns the reader and the test read are taken from each
// step; the query's other columns stay Null.
auto eachRowOf(dao::Cursor &rows, const ResultRowReader &reader, const RowTest &test)
{
    std::vector<std::size_t> columns = reader.columns();
    for (const std::size_t c : test.columns())
        if (std::find(columns.begin(), columns.end(), c) == columns.end())
            columns.push_back(c);
    return [&rows, columns = std::move(columns)](const auto &visit) {
        std::vector<QVariant> row(std::size_t(rows.fieldCount()));
        while (rows.next()) {
            for (const std::size_t c : columns)
                row[c] = rows.value(int(c));
            visit(row);
        }
    };
}

template <class Rows> ResultRowReader finisherReader(const Rows &rows, bool gross)
{
    return ResultRowReader(rows, ResultRowReader::Finish | ResultRowReader::EntryKey, ResultRowReader::Texts::AsStored,
                           gross);
}

const auto kNothingMore = [](const TeilnehmerErgebnis &) {};

} // namespace

TeilnehmerErgebnisse readFinishers(const dao::Recordset &rs, const std::optional<ListFilter> &filter, bool gross,
                                   bool storedPlaces)
{
    TeilnehmerErgebnisse result;
    result.reserve(std::size_t(rs.recordCount()));
    rankRows(
        eachRowOf(rs), RowTest(filter, rs), finisherReader(rs, gross), storedPlaces,
        [&result]() -> TeilnehmerErgebnis & { return result.emplace_back(); }, kNothingMore);
    return result;
}

void visitFinishers(dao::Cursor &rows, const std::optional<ListFilter> &filter, bool gross, bool storedPlaces,
                    const std::function<void(const TeilnehmerErgebnis &)> &visit)
{
    const ResultRowReader reader = finisherReader(rows, gross);
    const RowTest test(filter, rows);
    // One row at a time: each is emptied before the next is read into it.
    TeilnehmerErgebnis current;
    rankRows(
        eachRowOf(rows, reader, test), test, reader, storedPlaces,
        [&current]() -> TeilnehmerErgebnis & { return current = TeilnehmerErgebnis(); }, visit);
}

void readFinisherDetails(dao::Cursor &rows, const std::optional<ListFilter> &filter, bool gross, bool storedPlaces,
                         const std::function<TeilnehmerErgebnis &()> &room)
{
    const ResultRowReader reader(rows,
                                 ResultRowReader::Finish | ResultRowReader::EntryKey | ResultRowReader::StartInfo |
                                     ResultRowReader::Details | ResultRowReader::Certificate,
                                 ResultRowReader::Texts::Trimmed, gross);
    const RowTest test(filter, rows);
    rankRows(eachRowOf(rows, reader, test), test, reader, storedPlaces, room, kNothingMore);
}

void forEachStarter(const dao::Recordset &rs, const ListFilter &filter,
                    const std::function<void(const TeilnehmerErgebnis &)> &take)
{
    const ResultRowReader reader(rs, ResultRowReader::StartInfo, ResultRowReader::Texts::AsStored);
    const ListFilterColumns filterColumns(rs);
    // One row read over and over: every row sets the same members.
    TeilnehmerErgebnis r;
    for (const std::vector<QVariant> &row : rs.rows())
        if (passesListFilter(filter, filterColumns.fieldsOf(row)))
            take(reader.readInto(row, r));
}

TeilnehmerErgebnisse readStarters(const dao::Recordset &rs, const ListFilter &filter)
{
    TeilnehmerErgebnisse result;
    forEachStarter(rs, filter, [&result](const TeilnehmerErgebnis &r) { result.push_back(r); });
    return result;
}

TeilnehmerErgebnisse readRelayRunners(const dao::Recordset &rs)
{
    const ResultRowReader reader(rs, ResultRowReader::StartInfo | ResultRowReader::Attribute,
                                 ResultRowReader::Texts::AsStored);
    TeilnehmerErgebnisse runners;
    runners.reserve(std::size_t(rs.recordCount()));
    for (const std::vector<QVariant> &row : rs.rows()) {
        takeRelayParts(reader.readInto(row, runners.emplace_back()));
    }
    // On the pair, never on one number made of both: a leg of 100 or more stays
    // in its relay, and no relay number overflows.
    std::stable_sort(runners.begin(), runners.end(), [](const TeilnehmerErgebnis &a, const TeilnehmerErgebnis &b) {
        return std::pair(a.StaffelStartNr, a.StaffelPosition) < std::pair(b.StaffelStartNr, b.StaffelPosition);
    });
    return runners;
}

QString listName(const TeilnehmerErgebnis &row)
{
    return row.TN_Vorname.trimmed() + QStringLiteral(", ") + row.TN_Zuname.trimmed();
}
