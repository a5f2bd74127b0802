#include "export/csvrankings.h"

#include "core/ranking.h"
#include "core/timetext.h"

#include <algorithm>

namespace {

QString placeCell(qint64 place)
{
    return QString::number(place) + QStringLiteral(". Platz ");
}

QString memberName(const TeilnehmerErgebnis &member)
{
    return member.TN_Vorname.trimmed() + QStringLiteral(", ") + member.TN_Zuname.trimmed();
}

QStringList memberLine(const TeilnehmerErgebnis &m, qint32 place, Resolution shown)
{
    return {QString::number(m.WT_StartNr), memberName(m), QString::number(m.TN_Jahrgang), QString::number(place),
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
    Ranking<> ranking;
    qint64 counted = 0;
    const std::size_t count = std::min(teams.size(), std::size_t(std::max(teamCount, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        const MannschaftsErgebnis &team = teams[i];
        if (team.PlatzSumme <= 0) {
            ranking.passOver();
            continue;
        }
        const QString club = team.Mitglieder.empty() ? QString() : team.Mitglieder.front().VE_Name;
        const QString blank = QStringLiteral(" ");
        switch (scoringMode) {
        case 0:
            file.CSV_WriteLine({placeCell(ranking.place(team.EinlaufSumme)), club, blank, blank,
                                QStringLiteral(" Punkte: ") + QString::number(team.EinlaufSumme)});
            break;
        case 1:
            file.CSV_WriteLine({placeCell(ranking.place(team.PlatzSumme)), club, blank, blank,
                                QStringLiteral(" Punkte: ") + QString::number(team.PlatzSumme)});
            break;
        case 2:
            file.CSV_WriteLine({placeCell(ranking.place(team.ZeitSumme)), club, blank, blank,
                                QStringLiteral(" Zeit: ") + PRJ_SecToTime(team.ZeitSumme)});
            break;
        default:
            file.CSV_WriteLine({placeCell(++counted), club});
        }
        const std::size_t members = std::min(team.Mitglieder.size(), std::size_t(std::max(teamSize, 0)));
        for (std::size_t j = 0; j < members; ++j) {
            const TeilnehmerErgebnis &m = team.Mitglieder[j];
            file.CSV_WriteLine(memberLine(m, scoringMode == 0 ? m.Einlaufrang : m.WT_Platz, shown));
        }
    }
}

void CSV_GenStaffelwertung(CsvListFile &file, const MannschaftsErgebnisse &relays)
{
    const Resolution shown = listResolution();
    Ranking<> ranking;
    for (const MannschaftsErgebnis &relay : relays) {
        if (relay.PlatzSumme <= 0) {
            ranking.passOver();
            continue;
        }
        file.CSV_WriteLine({placeCell(ranking.place(relay.ZeitSumme)), relay.Titel.trimmed(), QStringLiteral(" "),
                            QStringLiteral(" "), QStringLiteral(" Zeit: ") + timeText(relay.ZeitSumme, shown)});
        for (const TeilnehmerErgebnis &leg : relay.Mitglieder)
            file.CSV_WriteLine(memberLine(leg, leg.WT_Platz, shown));
    }
}

bool CsvRankingFile::open(const QString &path)
{
    return m_frame.open(path);
}

void CsvRankingFile::writeTeams(const MannschaftsErgebnisse &teams, qint32 teamCount, qint32 teamSize,
                                qint32 scoringMode, const QString &title, const ListendruckEinstellungen &)
{
    m_frame.write(
        [&](CsvListFile &file) { CSV_GenMannschaftswertung(file, teams, teamCount, teamSize, scoringMode, title); });
}

void CsvRankingFile::writeRelays(const MannschaftsErgebnisse &relays, const ListendruckEinstellungen &)
{
    m_frame.write([&](CsvListFile &file) { CSV_GenStaffelwertung(file, relays); });
}

bool CsvRankingFile::close()
{
    return m_frame.close(QStringLiteral("Fehler beim Erstellen der CSV-Liste"), QStringLiteral("modCSV"));
}
