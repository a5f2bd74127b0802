/*
 * Describes the statistics per club as a StatisticsSpec and hands it to the shared
 * StatisticsWindow. Rows and totals come from the count callback, which passes the result of
 * countClubs through statisticsShown.
 */
#include "reports/frmStatVereine.h"

#include "reports/statistics.h"

namespace {

StatisticsSpec spec()
{
    StatisticsSpec s;
    s.name = QStringLiteral("frmStatVereine");
    s.caption = QStringLiteral("Statistik Vereine");
    // The discipline statistics name the same section, so changing it affects what both windows
    // keep there.
    s.section = QStringLiteral("VESTAT");
    // Five columns, matched by five widths and five headings in the first print table; they have
    // to change together.
    s.columns = {{QStringLiteral("Verein"), widgets::Alignment::Left},
                 {QStringLiteral("Teiln."), widgets::Alignment::Left},
                 {QStringLiteral("am Start"), widgets::Alignment::Left},
                 {QStringLiteral("im Ziel"), widgets::Alignment::Left},
                 {QStringLiteral("Summe"), widgets::Alignment::Right}};
    s.moneyBox = QStringLiteral("edtGeldSumme");
    s.keyBoxShown = false;
    s.countWithoutEvent = true;
    s.printout = {
        QStringLiteral("Statistik Verein"),
        QStringLiteral("<2900|<1250|<1250|<1250|>1750;"),
        {QStringLiteral("Vereine"), QStringLiteral("Teilneh."), QStringLiteral("am Start"), QStringLiteral("im Ziel"),
         QStringLiteral("Summe")},
        QStringLiteral("<2100|<2100|<2100|<2100;"),
        {QStringLiteral("Teilnehmer"), QStringLiteral("am Start"), QStringLiteral("im Ziel"), QStringLiteral("Summe")}};
    s.count = [](qint32 vaRef, const QString &currency) {
        return statisticsShown(countClubs(vaRef), currency, QStringLiteral("Verein"), true);
    };
    return s;
}

} // namespace

frmStatVereine::frmStatVereine(QWidget *parent) : StatisticsWindow(spec(), parent) {}
