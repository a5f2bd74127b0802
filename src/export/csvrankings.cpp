/*
 * Turns team and relay results into CSV lines: a title line for each ranked team or relay, then
 * its members or legs. The ranking itself comes from forEachRankedTeam and forEachRankedRelay,
 * which call back for each record to be written, and memberLine gives both lists the same five
 * cells. CsvRankingFile wraps each generator in write(), which supplies the CsvListFile to write
 * to.
 */
#include "export/csvrankings.h"

#include "core/timetext.h"
#include "export/rankingrows.h"

#include <algorithm>

namespace {

QStringList memberLine(const TeilnehmerErgebnis &m, qint32 place, Resolution shown)
{
    return {QString::number(m.WT_StartNr), rankingMemberName(m), QString::number(m.TN_Jahrgang), QString::number(place),
            timeText(m.MillSekBasis, shown)};
}

} // namespace

void CSV_GenMannschaftswertung(CsvListFile &file, const MannschaftsErgebnisse &teams, qint32 teamCount, qint32 teamSize,
                               qint32 scoringMode, const QString &title)
{
    // Several definitions share one file: each is named before its teams.
    file.CSV_WriteLine({title.trimmed()});
    if (file.heading())
        file.CSV_WriteLine({QStringLiteral("St.Nr."), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                            QStringLiteral("Platz"), QStringLiteral("Zeit")});
    const Resolution shown = listResolution();
    forEachRankedTeam(teams, teamCount, scoringMode, QStringLiteral(" "),
                      [&](const MannschaftsErgebnis &team, const QStringList &titleCells) {
                          file.CSV_WriteLine(titleCells);
                          // A team shorter than teamSize ends at its last member: teamSize 5 with
                          // 3 members gives 3 lines. The clamp to 0 has to come before the cast,
                          // because -1 as std::size_t would be a huge number and let every member
                          // through.
                          const std::size_t members =
                              std::min(team.Mitglieder.size(), std::size_t(std::max(teamSize, 0)));
                          for (std::size_t j = 0; j < members; ++j) {
                              const TeilnehmerErgebnis &m = team.Mitglieder[j];
                              file.CSV_WriteLine(memberLine(m, scoringMode == 0 ? m.Einlaufrang : m.WT_Platz, shown));
                          }
                      });
}

void CSV_GenStaffelwertung(CsvListFile &file, const MannschaftsErgebnisse &relays)
{
    const Resolution shown = listResolution();
    forEachRankedRelay(relays, [&](const MannschaftsErgebnis &relay, qint64 place) {
        // Five cells like the leg lines below, so the time sum falls into the column of the leg
        // times.
        file.CSV_WriteLine({rankingPlaceCell(place), relay.Titel.trimmed(), QStringLiteral(" "), QStringLiteral(" "),
                            QStringLiteral(" Zeit: ") + timeText(relay.ZeitSumme, shown)});
        for (const TeilnehmerErgebnis &leg : relay.Mitglieder)
            file.CSV_WriteLine(memberLine(leg, leg.WT_Platz, shown));
    });
}

CsvRankingFile::CsvRankingFile()
    : RankingFile(QStringLiteral("Fehler beim Erstellen der CSV-Liste"), QStringLiteral("modCSV"))
{
}

void CsvRankingFile::writeTeams(const MannschaftsErgebnisse &teams, qint32 teamCount, qint32 teamSize,
                                qint32 scoringMode, const QString &title, const ListendruckEinstellungen &)
{
    write([&](CsvListFile &file) { CSV_GenMannschaftswertung(file, teams, teamCount, teamSize, scoringMode, title); });
}

void CsvRankingFile::writeRelays(const MannschaftsErgebnisse &relays, const ListendruckEinstellungen &)
{
    write([&](CsvListFile &file) { CSV_GenStaffelwertung(file, relays); });
}
