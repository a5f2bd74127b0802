#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The counts behind the statistics windows: the entries of one event per age
// class with fees, per club with fees and per discipline. Each count reads its
// stored query once and returns plain rows; amounts are summed exactly in
// ten-thousandths (the database's currency) and shown by moneyText. An event
// key of no event, or 0, counts nothing. Null fees, times and places count as 0.

struct StatisticsTotals {
    qint32 entries = 0;  // "Teilnehmer"
    qint32 started = 0;  // "am Start"
    qint32 finished = 0; // "im Ziel"
    qint64 money = 0;    // ten-thousandths
};

struct KlassenStatistik {
    qint32 KL_Ref = 0;
    QString description;
    qint64 fee = 0; // ten-thousandths
    qint32 entries = 0;
    qint32 started = 0;
    qint32 finished = 0;
    qint64 sum = 0;
};

struct VereinStatistik {
    QString name;
    qint32 entries = 0;
    qint32 started = 0;
    qint32 finished = 0;
    qint64 sum = 0;
};

struct DisziplinStatistik {
    QString description;
    qint32 entries = 0;
    qint32 finished = 0;
};

template <typename Row> struct StatisticsCount {
    std::vector<Row> rows;
    StatisticsTotals totals;
};

// One row per age class with entries, in the order of the class keys; the sum
// of a class is its fee for every entry, paid or not; finished means a time
// (WT_Sekunden above 0). Classes of one description in several races show
// their race's name: "Männer (10 km)".
StatisticsCount<KlassenStatistik> countFinance(qint32 vaRef);
// One row per club of the entries' participants, in the order of the club
// names; a participant entered in two races counts twice.
StatisticsCount<VereinStatistik> countClubs(qint32 vaRef);
// One row per discipline description (exact, case-sensitive) of the entries'
// own disciplines, in the order of first occurrence; each entry counts once,
// finished when it has a place. Totals: entries and started are the entries
// counted, money stays 0.
StatisticsCount<DisziplinStatistik> countDisciplines(qint32 vaRef);

// The amount as "####.00" with a decimal comma, a blank and the currency.
QString moneyText(qint64 tenThousandths, const QString &currency);

// The grid cells of each count's rows, money with the currency.
QStringList statisticsCells(const KlassenStatistik &row, const QString &currency);
QStringList statisticsCells(const VereinStatistik &row, const QString &currency);
QStringList statisticsCells(const DisziplinStatistik &row, const QString &currency);

// What a count shows: grid rows as cells, the grid's caption (the number of
// rows and the word) and the texts of the totals boxes (entries, at the start,
// finished and, with money, the sum).
struct StatisticsShown {
    std::vector<QStringList> rows;
    QString caption;
    QStringList totals;
};

template <typename Row>
StatisticsShown statisticsShown(const StatisticsCount<Row> &count, const QString &currency, const QString &word,
                                bool money)
{
    StatisticsShown shown;
    shown.rows.reserve(count.rows.size());
    for (const Row &row : count.rows)
        shown.rows.push_back(statisticsCells(row, currency));
    shown.caption = QString::number(count.rows.size()) + QLatin1Char(' ') + word;
    shown.totals = {QString::number(count.totals.entries), QString::number(count.totals.started),
                    QString::number(count.totals.finished)};
    if (money)
        shown.totals << moneyText(count.totals.money, currency);
    return shown;
}
