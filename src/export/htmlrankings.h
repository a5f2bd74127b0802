#pragma once

#include "export/htmllistfile.h"
#include "export/rankingfileframe.h"

// The team and relay rankings as HTML pages. Each call writes a head and a page
// header of its own, so a file of several team definitions holds one of each
// per definition; the scoring run writes the footer and the end once.
//
// Places: a team whose ranking sum equals that of the team written before it
// shares its place; any other takes its position in the array plus 1, the
// teams left out (place sum 0) counting. A team or relay with place sum 0
// writes nothing.

// One team definition's ranking: the ranking sum by the scoring mode (0 finish
// ranks "Punkte", 1 class places "Punkte", 2 whole seconds "Zeit"); any other
// mode numbers the written teams 1, 2, 3 under place and club alone.
void HTML_GenMannschaftswertung(HtmlListFile &page, const MannschaftsErgebnisse &teams, qint32 teamCount,
                                qint32 teamSize, qint32 scoringMode);
// The relays of one race, ranked by their time sum at the list resolution.
void HTML_GenStaffelwertung(HtmlListFile &page, const MannschaftsErgebnisse &relays);

// The HTML ranking file (RankingFile): writeFooter writes the footer cells
// ("left|centre|right") and the end.
class HtmlRankingFile final
    : public RankingFile<HtmlListFile, &HtmlListFile::HTML_OpenFile, &HtmlListFile::HTML_CloseFile> {
public:
    HtmlRankingFile();
    void writeTeams(const MannschaftsErgebnisse &teams, qint32 teamCount, qint32 teamSize, qint32 scoringMode,
                    const QString &title, const ListendruckEinstellungen &settings) override;
    void writeRelays(const MannschaftsErgebnisse &relays, const ListendruckEinstellungen &settings) override;
    void writeFooter(const QString &cells) override;
};
