/*
 * Builds the rows of an entries grid from one pass over a stored query, and converts its time
 * cells and typed split times. entriesGridRows fills the fixed cells, puts placeholders where
 * split times belong and notes which row holds which entry; fillSplitTimes then overwrites the
 * placeholders in a single second read. Sorting comes last, because the noted row numbers hold
 * only while the rows stand in cursor order.
 */
#include "raceday/entriesgrid.h"

#include "core/nz.h"
#include "core/timetext.h"
#include "db/workingdatabase.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"
#include "platform/dao/jetcollation.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <numeric>

namespace {

// Puts each listed entry's first split times, in the order they were taken,
// into its row's split cells: one read of the event's split times.
void fillSplitTimes(std::vector<QVariantList> &rows, const QHash<qint64, size_t> &rowOf, qint32 vaRef, int count)
{
    // filled[i] counts the split cells already set in row i, so the next time goes one column
    // further: with count 2, an entry's first two times land in columns 14 and 15 and its third is
    // dropped.
    std::vector<int> filled(rows.size(), 0);
    dao::Cursor splits(workingDatabase(),
                       QStringLiteral("SELECT Zwischenzeit.WT_REF, Zwischenzeit.ZZ_MillSek FROM Zwischenzeit\n"
                                      "INNER JOIN Wertung ON Zwischenzeit.WT_REF = Wertung.WT_REF\n"
                                      "INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF\n"
                                      "WHERE Lauf.VA_REF = ?1\n"
                                      "ORDER BY Zwischenzeit.ZZ_REF"),
                       {vaRef});
    while (splits.next()) {
        const auto found = rowOf.constFind(splits.integer(0));
        if (found == rowOf.constEnd())
            continue;
        int &n = filled[*found];
        if (n < count)
            rows[*found][ColFirstSplit + n++] = splits.value(1);
    }
}

// Ascending order of two sort keys: Null comes before a value, and two Nulls count as equal. Two
// numbers compare by value, so 9 comes before 10; any other pair compares as text in the Jet
// collation.
bool before(const QVariant &x, const QVariant &y)
{
    if (x.isNull() || y.isNull())
        return x.isNull() && !y.isNull();
    if (dao::isNumber(x) && dao::isNumber(y))
        return x.toDouble() < y.toDouble();
    return dao::jet::compare(x.toString(), y.toString()) < 0;
}

// Taken by value: a cell read from the cursor moves into its row, no copy.
QVariant cell(QVariant value)
{
    return value.isNull() ? QVariant(QString()) : value;
}

} // namespace

std::vector<QVariantList> entriesGridRows(qint32 vaRef, qint32 laRef, qint32 veRef, int splitCount,
                                          const QString &sortField)
{
    dao::QueryDef def = storedQuery("pS_WTErf_GetGrid");
    def.setParameter(QStringLiteral("iVA_REF"), vaRef);
    def.setParameter(QStringLiteral("iLA_REF"), laRef);
    def.setParameter(QStringLiteral("iVE_REF"), veRef);
    // The rows are made straight from the cursor: no copy of the whole set.
    dao::Cursor rs(workingDatabase(), def);
    const auto column = [&](const char *name) {
        const QString field = QString::fromLatin1(name);
        return rs.hasField(field) ? rs.fieldIndex(field) : -1;
    };
    // An empty or unknown sort field gives -1, which leaves the rows in the query's order.
    const int sortKey = sortField.isEmpty() ? -1 : column(sortField.toLatin1().constData());
    // For positions 0 to 13 the place in this list is also the grid column. Positions 14 and 15
    // are places in the list only, as the split cells push these two to the right: with splitCount
    // 3 they land in columns 17 and 18.
    const int fields[] = {
        column("WT_REF"),          column("WT_Startnr"),     column("TN_Vorname"),   column("TN_Zuname"),
        column("TN_Jahrgang"),     column("VE_Name"),        column("KL_Kz"),        column("WT_MillSek"),
        column("WT_MillSekNetto"), column("WT_Platz"),       column("DI_Besch"),     column("LA_Name"),
        column("WT_Sekunden"),     column("TN_StartpassNr"), column("WT_AttribExt"), column("WT_SonderKz")};
    const QVariant noSplit = QStringLiteral("-");
    // Texts many entries hold alike are made once and shared by their cells.
    std::vector<dao::SharedTexts> repeated(std::size(fields));
    const auto shared = [&](int c) {
        return c == ColVorname || c == ColVerein || c == ColKlasse || c == ColDisziplin || c == ColLauf ||
               c >= ColFirstSplit;
    };
    const auto read = [&](int c) { return shared(c) ? repeated[size_t(c)].value(rs, fields[c]) : rs.value(fields[c]); };
    std::vector<QVariantList> cells;
    std::vector<QVariant> keys;
    QHash<qint64, size_t> rowOf;
    while (rs.next()) {
        QVariantList out;
        out.reserve(ColFirstSplit + splitCount + 2);
        // The two times keep their Null, since entriesGridTimeText shows a Null as a time; turned
        // into an empty text they would show as blank.
        for (int c = ColRef; c < ColFirstSplit; ++c)
            out << (c == ColZeit || c == ColZeitNetto ? rs.value(fields[c]) : cell(read(c)));
        for (int j = 0; j < splitCount; ++j)
            out << noSplit;
        out << cell(read(14)) << cell(read(15));
        // Noted before the row is appended, while the size is still the index the row will get.
        if (splitCount > 0)
            rowOf.insert(rs.integer(fields[ColRef]), cells.size());
        if (sortKey >= 0)
            keys.push_back(rs.value(sortKey));
        cells.push_back(std::move(out));
    }
    if (splitCount > 0 && !cells.empty())
        fillSplitTimes(cells, rowOf, vaRef, splitCount);
    if (sortKey < 0)
        return cells;
    std::vector<size_t> order(cells.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Row numbers are sorted instead of rows, so keys[i] still belongs to cells[i] during the
    // sort; equal keys keep the query's order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return before(keys[a], keys[b]); });
    std::vector<QVariantList> sorted;
    sorted.reserve(cells.size());
    for (size_t i : order)
        sorted.push_back(std::move(cells[i]));
    return sorted;
}

QString entriesGridTimeText(const QVariant &cell, Resolution resolution)
{
    if (cell.isNull() || dao::isNumber(cell))
        return timeText(cell, resolution);
    return cell.toString();
}

TypedSplitTime readSplitTimeText(const QString &text)
{
    TypedSplitTime read;
    if (text.trimmed().isEmpty())
        return read;
    const std::optional<qint64> ms = timeTextMillSek(text);
    read.kind = ms ? TypedSplitTime::Valid : TypedSplitTime::Invalid;
    // ms is 0 for an unreadable text as well as for a typed zero time, so kind has to be looked at
    // first.
    read.ms = ms.value_or(0);
    return read;
}
