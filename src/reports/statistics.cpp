/*
 * Counts one event's entries by class, club or discipline and turns the counts into grid text.
 * Each count opens a stored query for the event, resolves its columns, folds the rows into groups
 * and then adds the groups into the totals. Classes and clubs are grouped as runs of equal keys,
 * so they depend on the row order of the query; disciplines are grouped through a hash and do not.
 * Amounts stay integers until the cells are built.
 */
#include "reports/statistics.h"

#include "core/nz.h"
#include "db/namesapart.h"
#include "db/workingdatabase.h"
#include "platform/dao/dao.h"
#include "printcenter/receipts.h"

#include <QHash>

namespace {

// The parameter name is passed in because the queries spell it differently: iVA_Ref for classes
// and clubs, iVA_REF for disciplines.
dao::Recordset openForEvent(const char *name, const char *parameter, qint32 vaRef)
{
    dao::QueryDef query = storedQuery(name);
    query.setParameter(QString::fromLatin1(parameter), vaRef);
    return query.openRecordset();
}

std::size_t column(const dao::Recordset &rows, const char *name)
{
    return std::size_t(rows.fieldIndex(QString::fromUtf8(name)));
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Null, zero and negative values all give false, so such an entry is counted but not as finished.
bool isPositive(const QVariant &value)
{
    return !value.isNull() && value.toDouble() > 0;
}

void addTo(StatisticsTotals &totals, qint32 entries, qint32 started, qint32 finished, qint64 money)
{
    totals.entries += entries;
    totals.started += started;
    totals.finished += finished;
    totals.money += money;
}

} // namespace

StatisticsCount<KlassenStatistik> countFinance(qint32 vaRef)
{
    StatisticsCount<KlassenStatistik> count;
    const dao::Recordset rows = openForEvent("pS_WT_by_VA_Ref", "iVA_Ref", vaRef);
    // With no rows the result keeps its empty list and zero totals.
    if (rows.eof())
        return count;
    const std::size_t key = column(rows, "Wertung.KL_REF");
    const std::size_t description = column(rows, "KL_Beschreibung");
    const std::size_t fee = column(rows, "KL_Startgeld");
    const std::size_t seconds = column(rows, "WT_Sekunden");
    // The rows come by class key, so a class is one run of rows.
    for (const std::vector<QVariant> &row : rows.rows()) {
        const qint32 classKey = PRJ_NzLong(row[key]);
        // The empty test must come first, since back() needs an existing element.
        if (count.rows.empty() || count.rows.back().KL_Ref != classKey) {
            KlassenStatistik next;
            next.KL_Ref = classKey;
            next.description = textOf(row[description]);
            // The fee shown is that of the first row in the run, while the sum adds the fee of
            // each row: three entries at 100000 give 300000, shown as 30,00.
            next.fee = currencyUnits(row[fee]);
            count.rows.push_back(next);
        }
        KlassenStatistik &c = count.rows.back();
        ++c.entries;
        ++c.started;
        if (isPositive(row[seconds]))
            ++c.finished;
        c.sum += currencyUnits(row[fee]);
    }
    for (const KlassenStatistik &c : count.rows)
        addTo(count.totals, c.entries, c.started, c.finished, c.sum);
    // Classes of one description in several races show their race.
    std::vector<std::pair<qint32, QString>> classes;
    for (const KlassenStatistik &c : count.rows)
        classes.emplace_back(c.KL_Ref, c.description);
    // Descriptions are replaced only after counting and are looked up by class key, so classes
    // with the same description remain separate rows.
    const QHash<qint32, QString> shown = classesApartByRace(classes);
    for (KlassenStatistik &c : count.rows)
        c.description = shown.value(c.KL_Ref);
    return count;
}

StatisticsCount<VereinStatistik> countClubs(qint32 vaRef)
{
    StatisticsCount<VereinStatistik> count;
    const dao::Recordset rows = openForEvent("pS_WT_by_VA_Ref2", "iVA_Ref", vaRef);
    if (rows.eof())
        return count;
    const std::size_t key = column(rows, "Verein.VE_REF");
    const std::size_t name = column(rows, "VE_Name");
    const std::size_t fee = column(rows, "KL_Startgeld");
    const std::size_t seconds = column(rows, "WT_Sekunden");
    // The club row has no key field, so the key of the current run is kept here. Because it starts
    // at 0, the empty test below is what opens a row when the first club key is itself 0.
    qint32 lastKey = 0;
    for (const std::vector<QVariant> &row : rows.rows()) {
        const qint32 clubKey = PRJ_NzLong(row[key]);
        if (count.rows.empty() || lastKey != clubKey) {
            VereinStatistik next;
            next.name = textOf(row[name]);
            count.rows.push_back(next);
            lastKey = clubKey;
        }
        VereinStatistik &c = count.rows.back();
        ++c.entries;
        ++c.started;
        if (isPositive(row[seconds]))
            ++c.finished;
        c.sum += currencyUnits(row[fee]);
    }
    for (const VereinStatistik &c : count.rows)
        addTo(count.totals, c.entries, c.started, c.finished, c.sum);
    return count;
}

StatisticsCount<DisziplinStatistik> countDisciplines(qint32 vaRef)
{
    StatisticsCount<DisziplinStatistik> count;
    const dao::Recordset rows = openForEvent("pS_StatDisziplin", "iVA_REF", vaRef);
    if (rows.eof())
        return count;
    const std::size_t description = column(rows, "DI_Besch");
    const std::size_t place = column(rows, "WT_Platz");
    // Holds positions rather than pointers, because push_back may move the rows.
    QHash<QString, std::size_t> rowOf;
    for (const std::vector<QVariant> &row : rows.rows()) {
        const QString text = textOf(row[description]);
        auto found = rowOf.constFind(text);
        if (found == rowOf.constEnd()) {
            // The size is taken before the row is appended, so it is the index of the new row: 0
            // for the first description, 1 for the second.
            found = rowOf.insert(text, count.rows.size());
            count.rows.push_back(DisziplinStatistik{text, 0, 0});
        }
        DisziplinStatistik &d = count.rows[*found];
        ++d.entries;
        if (isPositive(row[place]))
            ++d.finished;
    }
    for (const DisziplinStatistik &d : count.rows)
        addTo(count.totals, d.entries, d.entries, d.finished, 0);
    return count;
}

QString moneyText(qint64 tenThousandths, const QString &currency)
{
    return receiptAmountText(tenThousandths) + QLatin1Char(' ') + currency;
}

QStringList statisticsCells(const KlassenStatistik &row, const QString &currency)
{
    return {row.description,
            QString::number(row.entries),
            QString::number(row.started),
            QString::number(row.finished),
            moneyText(row.fee, currency),
            moneyText(row.sum, currency)};
}

QStringList statisticsCells(const VereinStatistik &row, const QString &currency)
{
    return {row.name, QString::number(row.entries), QString::number(row.started), QString::number(row.finished),
            moneyText(row.sum, currency)};
}

// The currency is unused but keeps the signature equal to the other overloads, so that
// statisticsShown can call any of them.
QStringList statisticsCells(const DisziplinStatistik &row, const QString &)
{
    return {row.description, QString::number(row.entries), QString::number(row.finished)};
}
