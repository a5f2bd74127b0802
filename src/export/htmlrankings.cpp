/*
 * Lays out team and relay rankings as HTML, one table per ranked team or relay with its members as
 * rows. Each generator writes head and page header, then lets the shared row functions choose and
 * rank the records and call back for each one to be written. HtmlRankingFile runs the generators
 * as steps through write(), so once a step has failed the later ones do nothing. The footer step
 * also ends the page and therefore has to follow the last ranking.
 */
#include "export/htmlrankings.h"

#include "core/timetext.h"
#include "export/rankingrows.h"

#include <algorithm>

namespace {

// Goes out as an ordinary row, because the table's heading row already holds the place, the club
// and the sum. The member cells below must keep this order.
const QStringList kMemberHeadings{QStringLiteral("St.Nr."), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                                  QStringLiteral("Platz"), QStringLiteral("Zeit")};

// The page header of a ranking: event and place, the title, the event date.
void writeRankingHeader(HtmlListFile &page, const QString &title, const MannschaftsErgebnisse &rankings, bool teamTitle)
{
    // The first record supplies event, place and date even if its place sum later keeps it out of
    // the tables. The default record avoids calling front() on an empty list.
    const MannschaftsErgebnis first = rankings.empty() ? MannschaftsErgebnis() : rankings.front();
    page.HTML_WriteHeader(
        {first.VA_Name + QStringLiteral(" - ") + first.VA_Ort, teamTitle ? first.Titel : title, first.VA_Datum});
}

} // namespace

void HTML_GenMannschaftswertung(HtmlListFile &page, const MannschaftsErgebnisse &teams, qint32 teamCount,
                                qint32 teamSize, qint32 scoringMode)
{
    page.HTML_WriteHead(QStringLiteral("Mannschaftswertung"));
    writeRankingHeader(page, QString(), teams, true);
    forEachRankedTeam(
        teams, teamCount, scoringMode, QStringLiteral("-"),
        [&](const MannschaftsErgebnis &team, const QStringList &heading) {
            page.HTML_BeginTable(heading, QStringLiteral("-"), QString());
            page.HTML_WriteRow(kMemberHeadings);
            // A negative teamSize is raised to 0 before the cast; cast directly it would become a
            // huge unsigned number and all members would be listed. Five members with teamSize 3
            // give three rows.
            const std::size_t members = std::min(team.Mitglieder.size(), std::size_t(std::max(teamSize, 0)));
            for (std::size_t j = 0; j < members; ++j) {
                const TeilnehmerErgebnis &m = team.Mitglieder[j];
                QStringList cells{QString::number(m.WT_StartNr), rankingMemberName(m), QString::number(m.TN_Jahrgang)};
                // Mode 0 pairs the finish rank with the stored time text; the other modes pair the
                // class place with a time formed from MillSekBasis.
                if (scoringMode == 0)
                    cells << QString::number(m.Einlaufrang) << m.WT_Zeit;
                else
                    cells << QString::number(m.WT_Platz) << PRJ_GetTimeText(m.MillSekBasis).trimmed();
                page.HTML_WriteRow(cells);
            }
            page.HTML_EndTable();
        });
}

void HTML_GenStaffelwertung(HtmlListFile &page, const MannschaftsErgebnisse &relays)
{
    page.HTML_WriteHead(QStringLiteral("Staffelwertung"));
    writeRankingHeader(page, QStringLiteral("Staffelwertung"), relays, false);
    // Read once, so the relay sums and the leg times of the page share one resolution.
    const Resolution shown = listResolution();
    forEachRankedRelay(relays, [&](const MannschaftsErgebnis &relay, qint64 place) {
        page.HTML_BeginTable({rankingPlaceCell(place), relay.Titel, QStringLiteral("-"), QStringLiteral("-"),
                              QStringLiteral(" Zeit: ") + timeText(relay.ZeitSumme, shown)},
                             QStringLiteral("-"), QString());
        page.HTML_WriteRow(kMemberHeadings);
        for (const TeilnehmerErgebnis &leg : relay.Mitglieder)
            page.HTML_WriteRow({QString::number(leg.WT_StartNr), rankingMemberName(leg),
                                QString::number(leg.TN_Jahrgang), QString::number(leg.WT_Platz),
                                timeText(leg.MillSekBasis, shown).trimmed()});
        page.HTML_EndTable();
    });
}

HtmlRankingFile::HtmlRankingFile()
    : RankingFile(QStringLiteral("Fehler beim generieren einer HTML-Liste"), QStringLiteral("modHTML"))
{
}

void HtmlRankingFile::writeTeams(const MannschaftsErgebnisse &teams, qint32 teamCount, qint32 teamSize,
                                 qint32 scoringMode, const QString &, const ListendruckEinstellungen &)
{
    write([&](HtmlListFile &page) { HTML_GenMannschaftswertung(page, teams, teamCount, teamSize, scoringMode); });
}

void HtmlRankingFile::writeRelays(const MannschaftsErgebnisse &relays, const ListendruckEinstellungen &)
{
    write([&](HtmlListFile &page) { HTML_GenStaffelwertung(page, relays); });
}

void HtmlRankingFile::writeFooter(const QString &cells)
{
    // "left|centre|right": a "|" of the footer text stays in the centre.
    const qsizetype first = cells.indexOf(QLatin1Char('|'));
    const qsizetype last = cells.lastIndexOf(QLatin1Char('|'));
    QStringList parts{cells};
    // "A|B|C|D" has its outer bars at 1 and 5 and gives "A", "B|C", "D". With a single bar both
    // searches find the same position, so "A|B" falls to the next branch and fills left and
    // centre; without a bar the whole text is the left cell.
    if (first >= 0 && last > first)
        parts = {cells.left(first), cells.mid(first + 1, last - first - 1), cells.mid(last + 1)};
    else if (first >= 0)
        parts = {cells.left(first), cells.mid(first + 1)};
    write([&](HtmlListFile &page) {
        page.HTML_WriteFooter(parts);
        page.HTML_WriteEnd();
    });
}
