/*
 * Decides which teams and relays a ranking file shows and in which place, and leaves the output to
 * a callback. Records are taken in the order given and are not sorted here, so the caller must
 * supply them ranked. Records without a positive place sum are skipped but still reported to the
 * ranking, which keeps later places right.
 */
#include "export/rankingrows.h"

#include "core/ranking.h"
#include "core/timetext.h"

#include <algorithm>

QString rankingPlaceCell(qint64 place)
{
    return QString::number(place) + QStringLiteral(". Platz ");
}

QString rankingMemberName(const TeilnehmerErgebnis &member)
{
    return member.TN_Vorname.trimmed() + QStringLiteral(", ") + member.TN_Zuname.trimmed();
}

void forEachRankedTeam(const MannschaftsErgebnisse &teams, qint32 teamCount, qint32 scoringMode, const QString &filler,
                       const std::function<void(const MannschaftsErgebnis &team, const QStringList &title)> &write)
{
    Ranking<> ranking;
    qint64 counted = 0;
    // A negative teamCount counts as 0 and writes nothing; one above the list's size stops at its
    // end.
    const std::size_t count = std::min(teams.size(), std::size_t(std::max(teamCount, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        const MannschaftsErgebnis &team = teams[i];
        if (team.PlatzSumme <= 0) {
            ranking.passOver();
            continue;
        }
        const QString club = team.Mitglieder.empty() ? QString() : team.Mitglieder.front().VE_Name;
        // Asking for the place advances the ranking, so this runs once per written team. Sums 10,
        // 10, 15 give places 1, 1, 3.
        auto ranked = [&](qint64 sum, const QString &sumCell) {
            return QStringList{rankingPlaceCell(ranking.place(sum)), club, filler, filler, sumCell};
        };
        switch (scoringMode) {
        case 0:
            write(team, ranked(team.EinlaufSumme, QStringLiteral(" Punkte: ") + QString::number(team.EinlaufSumme)));
            break;
        case 1:
            write(team, ranked(team.PlatzSumme, QStringLiteral(" Punkte: ") + QString::number(team.PlatzSumme)));
            break;
        case 2:
            write(team, ranked(team.ZeitSumme, QStringLiteral(" Zeit: ") + PRJ_SecToTime(team.ZeitSumme)));
            break;
        // This numbering ignores both ties and skipped teams: if the second of three teams is left
        // out, the others get 1 and 2.
        default:
            write(team, {rankingPlaceCell(++counted), club});
        }
    }
}

void forEachRankedRelay(const MannschaftsErgebnisse &relays,
                        const std::function<void(const MannschaftsErgebnis &relay, qint64 place)> &write)
{
    Ranking<> ranking;
    for (const MannschaftsErgebnis &relay : relays) {
        if (relay.PlatzSumme <= 0) {
            ranking.passOver();
            continue;
        }
        write(relay, ranking.place(relay.ZeitSumme));
    }
}
