#pragma once

#include "export/htmllistfile.h"
#include "export/rankingfileframe.h"
#include "teams/rankingoutput.h"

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

// The HTML writer the team and relay scoring frames: open asks before an
// existing file is replaced; writeFooter writes the footer cells
// ("left|centre|right") and the end; close puts the page in place. After a
// failure (reported by the scoring) nothing more is written and close keeps the
// old file; a failure of close itself is reported here. close answers whether
// the file was put in place.
class HtmlRankingFile final : public TeamFileWriter, public RelayFileWriter {
public:
    bool open(const QString &path) override;
    void writeTeams(const MannschaftsErgebnisse &teams, qint32 teamCount, qint32 teamSize, qint32 scoringMode,
                    const QString &title, const ListendruckEinstellungen &settings) override;
    void writeRelays(const MannschaftsErgebnisse &relays, const ListendruckEinstellungen &settings) override;
    void writeFooter(const QString &cells) override;
    bool close() override;

private:
    RankingFileFrame<HtmlListFile, &HtmlListFile::HTML_OpenFile, &HtmlListFile::HTML_CloseFile> m_frame;
};
