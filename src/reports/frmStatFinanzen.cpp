/*
 * Describes the finance statistics, counted per age class, as a StatisticsSpec that the
 * constructor passes to the shared StatisticsWindow. The count callback gets an event key and a
 * currency text and returns the rows in the form the window shows.
 */
#include "reports/frmStatFinanzen.h"

#include "reports/statistics.h"

namespace {

StatisticsSpec spec()
{
    StatisticsSpec s;
    s.name = QStringLiteral("frmStatFinanzen");
    s.caption = QStringLiteral("Statistik Finanzen");
    s.section = QStringLiteral("FINSTAT");
    // These six columns match the six widths and six headings of the first print table below; a
    // further column has to be added to all three and to the counted rows.
    s.columns = {{QStringLiteral("Altersklasse"), widgets::Alignment::Left},
                 {QStringLiteral("Teiln."), widgets::Alignment::Left},
                 {QStringLiteral("am Start"), widgets::Alignment::Left},
                 {QStringLiteral("im Ziel"), widgets::Alignment::Left},
                 {QStringLiteral("Startgebühr"), widgets::Alignment::Right},
                 {QStringLiteral("Summe"), widgets::Alignment::Right}};
    s.moneyBox = QStringLiteral("edtSumme");
    s.keyBoxShown = true;
    s.countWithoutEvent = false;
    s.printout = {
        QStringLiteral("Statistik Finanzen"),
        // The fee column as wide as the sum's: "10,00 EUR" must not wrap.
        QStringLiteral("<2900|<1250|<1250|<1250|>1750|>1750;"),
        {QStringLiteral("Altersklasse"), QStringLiteral("Teilneh."), QStringLiteral("am Start"),
         QStringLiteral("im Ziel"), QStringLiteral("Startgeb."), QStringLiteral("Summe")},
        QStringLiteral("<2400|<2400|<2400|<2400;"),
        {QStringLiteral("Teilnehmer"), QStringLiteral("am Start"), QStringLiteral("im Ziel"), QStringLiteral("Summe")}};
    // Captures nothing, so it outlives this function without dangling references.
    s.count = [](qint32 vaRef, const QString &currency) {
        return statisticsShown(countFinance(vaRef), currency, QStringLiteral("Altersklassen"), true);
    };
    return s;
}

} // namespace

frmStatFinanzen::frmStatFinanzen(QWidget *parent) : StatisticsWindow(spec(), parent) {}
