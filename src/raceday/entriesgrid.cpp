#include "raceday/entriesgrid.h"

#include "core/nz.h"
#include "core/timetext.h"
#include "db/workingdatabase.h"
#include "platform/dao/dao.h"
#include "platform/dao/jetcollation.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <numeric>

namespace {

// Split-time texts of the listed entries by entry key, at most count each, in
// the order they were taken; one read of the event's split times.
QHash<qint64, QStringList> splitTimesOf(qint32 vaRef, const QSet<qint64> &listed, int count, Resolution resolution)
{
    QHash<qint64, QStringList> splits;
    splits.reserve(listed.size());
    const dao::Recordset rows = workingDatabase().select(
        QStringLiteral("SELECT Zwischenzeit.WT_REF, Zwischenzeit.ZZ_MillSek FROM Zwischenzeit\n"
                       "INNER JOIN Wertung ON Zwischenzeit.WT_REF = Wertung.WT_REF\n"
                       "INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF\n"
                       "WHERE Lauf.VA_REF = ?1\n"
                       "ORDER BY Zwischenzeit.ZZ_REF"),
        {vaRef});
    for (const auto &row : rows.rows()) {
        const qint64 key = row[0].toLongLong();
        if (!listed.contains(key))
            continue;
        QStringList &texts = splits[key];
        if (texts.size() < count)
            texts << timeText(row[1], resolution);
    }
    return splits;
}

bool before(const QVariant &x, const QVariant &y)
{
    if (x.isNull() || y.isNull())
        return x.isNull() && !y.isNull();
    if (dao::isNumber(x) && dao::isNumber(y))
        return x.toDouble() < y.toDouble();
    return dao::jet::compare(x.toString(), y.toString()) < 0;
}

QVariant cell(const QVariant &value)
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
    const dao::Recordset rs = def.openRecordset();
    const auto &rows = rs.rows();
    auto column = [&](const char *name) {
        for (int c = 0; c < rs.fieldCount(); ++c)
            if (rs.fieldName(c).compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (!sortField.isEmpty()) {
        const int key = column(sortField.toLatin1().constData());
        if (key >= 0)
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return before(rows[a][size_t(key)], rows[b][size_t(key)]); });
    }

    const int fields[] = {
        column("WT_REF"),          column("WT_Startnr"),     column("TN_Vorname"),   column("TN_Zuname"),
        column("TN_Jahrgang"),     column("VE_Name"),        column("KL_Kz"),        column("WT_MillSek"),
        column("WT_MillSekNetto"), column("WT_Platz"),       column("DI_Besch"),     column("LA_Name"),
        column("WT_Sekunden"),     column("TN_StartpassNr"), column("WT_AttribExt"), column("WT_SonderKz")};
    const Resolution resolution = listResolution();
    QHash<qint64, QStringList> splits;
    if (splitCount > 0) {
        QSet<qint64> listed;
        listed.reserve(qsizetype(rows.size()));
        for (const std::vector<QVariant> &row : rows)
            listed.insert(row[size_t(fields[ColRef])].toLongLong());
        splits = splitTimesOf(vaRef, listed, splitCount, resolution);
    }
    std::vector<QVariantList> cells;
    cells.reserve(rows.size());
    for (size_t i : order) {
        const std::vector<QVariant> &row = rows[i];
        QVariantList out;
        out.reserve(ColFirstSplit + splitCount + 2);
        for (int c = ColRef; c < ColFirstSplit; ++c) {
            const QVariant &value = row[size_t(fields[c])];
            out << (c == ColZeit || c == ColZeitNetto ? QVariant(timeText(value, resolution)) : cell(value));
        }
        if (splitCount > 0) {
            const QStringList texts = splits.value(row[size_t(fields[ColRef])].toLongLong());
            for (int j = 0; j < splitCount; ++j)
                out << (j < texts.size() ? texts[j] : QStringLiteral("-"));
        }
        out << cell(row[size_t(fields[14])]) << cell(row[size_t(fields[15])]);
        cells.push_back(std::move(out));
    }
    return cells;
}

TypedSplitTime readSplitTimeText(const QString &text)
{
    TypedSplitTime read;
    if (text.trimmed().isEmpty())
        return read;
    const std::optional<qint64> ms = timeTextMillSek(text);
    read.kind = ms ? TypedSplitTime::Valid : TypedSplitTime::Invalid;
    read.ms = ms.value_or(0);
    return read;
}
