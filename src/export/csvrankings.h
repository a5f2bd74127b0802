#pragma once

#include "export/csvlistfile.h"
#include "export/rankingfileframe.h"

// The team and relay rankings as CSV lines. A team or relay writes a title
// line (place ". Platz ", club or relay name, two blank cells, the ranking sum)
// and one line per member or leg: start number, "surname, first name", year,
// place, time at the list resolution.
//
// Places: a record whose ranking sum equals that of the record written before
// it shares its place; any other takes its position in the array plus 1, the
// records left out (place sum 0 or less) counting.

// One team definition's ranking, introduced by a line naming the definition
// (its title without outer blanks) and, with the heading flag on, the member
// heading "St.Nr.", "Name, Vorname", "JG", "Platz", "Zeit". The sum by the
// scoring mode: 0 finish ranks " Punkte: " (the members' fourth cell their
// finish rank), 1 class places " Punkte: ", 2 whole seconds " Zeit: hh:mm:ss";
// any other mode numbers the written teams 1, 2, 3 under place and club alone.
// The first teamSize members of each team are written.
void CSV_GenMannschaftswertung(CsvListFile &file, const MannschaftsErgebnisse &teams, qint32 teamCount, qint32 teamSize,
                               qint32 scoringMode, const QString &title);
// The relays, ranked by their time sum in milliseconds, shown at the list
// resolution; every leg of a relay is written.
void CSV_GenStaffelwertung(CsvListFile &file, const MannschaftsErgebnisse &relays);

// The CSV ranking file (RankingFile). A CSV file has no footer.
class CsvRankingFile final : public RankingFile<CsvListFile, &CsvListFile::CSV_OpenFile, &CsvListFile::CSV_CloseFile> {
public:
    CsvRankingFile();
    void writeTeams(const MannschaftsErgebnisse &teams, qint32 teamCount, qint32 teamSize, qint32 scoringMode,
                    const QString &title, const ListendruckEinstellungen &settings) override;
    void writeRelays(const MannschaftsErgebnisse &relays, const ListendruckEinstellungen &settings) override;
    void writeFooter(const QString &) override {}
};
