#pragma once

#include "core/ergebnis.h"

#include <QString>

class ListPrintState;
namespace vsp {
class Document;
}

// The printed team and relay rankings. Both draw into a document their
// scoring run has started and will end, one block per ranked record: the
// record's line (place, club or relay name, points or time), the column
// headings "StNr.|Name|Vorname|JG|Platz|Zeit" and its member table. Places
// follow the ranked order; a record whose ranking sum equals the one printed
// before it shares its place (1, 1, 3). A record whose PlatzSumme is not above
// 0 is not printed; its position is used up all the same. After maxBlocks
// printed blocks (blocksPerPage) a new page begins when a further block
// follows. The page heading stays suppressed: a member table running over the
// foot of a page continues without repeated headings. The page header and
// footer carry the texts of the records' event, vaRef (listPageTexts).

// One team definition's ranking: the title line with the definition's name
// (again at the top of every page the list begins), then teams
// 0..teamCount-1. Points by scoring mode: 0 EinlaufSumme, 1 PlatzSumme,
// 2 ZeitSumme as "hh:mm:ss"; the "Platz" column shows the finish rank in mode
// 0 and the class place otherwise. Tag "Mannschaftswertung_Gesamt".
void PL_PrintMannschaftswertung(vsp::Document &printer, ListPrintState &state, qint32 vaRef,
                                const MannschaftsErgebnisse &teams, qint32 teamCount, qint32 teamSize,
                                qint32 scoringMode, const QString &title, const QString &maxBlocks);

// The relays of one race, ranked by ZeitSumme (milliseconds, shown at the list
// resolution); no title line; the legs' class places. Tag
// "Staffelwertung_Gesamt".
void PL_PrintStaffelwertung(vsp::Document &printer, ListPrintState &state, qint32 vaRef,
                            const MannschaftsErgebnisse &relays, const QString &maxBlocks);
