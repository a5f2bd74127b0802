/*
 * Describes the discipline statistics as a StatisticsSpec and passes it to the shared
 * StatisticsWindow base. The spec carries the captions, the grid columns, the print layout and a
 * counting callback that turns an event key into the rows shown.
 */
#include "reports/frmStatDisziplin.h"

#include "reports/statistics.h"

namespace {

StatisticsSpec spec()
{
    StatisticsSpec s;
    s.name = QStringLiteral("frmStatDisziplin");
    s.caption = QStringLiteral("Statistik Diszipline");
    // The club statistics use the same section name, so a change here concerns both windows.
    s.section = QStringLiteral("VESTAT");
    s.columns = {{QStringLiteral("Disziplin"), widgets::Alignment::Left},
                 {QStringLiteral("am Start"), widgets::Alignment::Left},
                 {QStringLiteral("am Ziel"), widgets::Alignment::Left}};
    s.moneyBox = QStringLiteral("");
    s.keyBoxShown = false;
    s.countWithoutEvent = true;
    // A finisher is an entry with a place.
    s.readsPlaces = true;
    s.printout = {QStringLiteral("Statistik Disziplin"),
                  QStringLiteral("<2900|<1250|<1250;"),
                  {QStringLiteral("Disziplin"), QStringLiteral("am Start"), QStringLiteral("im Ziel")},
                  QStringLiteral("<2100|<2100|<2100;"),
                  {QStringLiteral("Teilnehmer"), QStringLiteral("am Start"), QStringLiteral("im Ziel")}};
    // Captures nothing, so it stays valid after this function has returned.
    s.count = [](qint32 vaRef, const QString &currency) {
        return statisticsShown(countDisciplines(vaRef), currency, QStringLiteral("Diszipline"), false);
    };
    return s;
}

} // namespace

frmStatDisziplin::frmStatDisziplin(QWidget *parent) : StatisticsWindow(spec(), parent) {}
