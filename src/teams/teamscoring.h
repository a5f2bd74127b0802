#pragma once

#include "core/ergebnis.h"

#include <QString>

class ListPrintState;
class TeamFileWriter;
struct ListFilter;
struct RankingPageValues;
namespace dao {
class Recordset;
}
namespace vsp {
class Document;
}

// The members of one team definition, appended to rows from index 1 on (index
// 0 stays an empty row; an empty array gets one). A member is a finished entry
// of the event (gross whole seconds above 0, or net time above 0 on the net
// basis) whose class key stands as "/key/" in classList (any case), whose club
// is not "ohne Verein" (trimmed, exact) and that passes the list filter by the
// team rule: the association ("-" all) is a part of VE_Landesverbände in any
// case, and a club without associations passes; with the start-pass flag the
// start pass number's leading number is not 0; district and county as the
// lists test them, against the filter's reference club number; the
// special-ranking code does not count. Each gets its
// finish rank among the members of its race (ties on the reduced time share
// the rank: 1, 1, 3), ZeitReduziert = WT_Sekunden and MillSekBasis on the
// scoring basis. Order: mode 0 by race and time, modes 1 and 2 by club key and
// class place or time. A Null field counts as empty or 0. False (rows
// untouched) when no entry qualifies or the mode is none of 0, 1, 2. Database
// failures pass to the caller.
bool PL_GetMannschaftsDaten(qint32 vaRef, const QString &classList, qint32 scoringMode, const ListFilter &filter,
                            TeilnehmerErgebnisse &rows);

// The same on the rows of the mode's query already read (teamMemberQuery).
bool selectTeamMembers(const dao::Recordset &entries, const QString &classList, const ListFilter &filter,
                       TeilnehmerErgebnisse &rows);

// The stored query of a scoring mode on the current scoring basis; nullptr for
// a mode other than 0, 1, 2.
const char *teamMemberQuery(qint32 scoringMode);

// Scores the team definitions of the current event (maRef 0: all of them, by
// MA_SortIndex, then key) and hands each ranking to the output of mode: "-"
// the printed team list, "H" or "C" the file writer (opened once on fileName),
// any other text the layout key of team certificates. Each club's members are
// cut into consecutive teams of the definition's size (a remainder forms no
// team), ranked by the sum of the definition's scoring mode. page holds the
// team tab's boxes (blocks per page, certificate copies, place range), state
// the list state (list settings, caption, zoom), filter the team page's list
// filter.
//
// done becomes true when a ranking reached the list or the file (certificates:
// when a page was printed); it is set back only when a file run fails, which
// drops its file and keeps the old one. Messages: "Mannschaft nicht
// gefunden!" (no definition; nothing opened), "Keine Wertungen für Mannschaft
// >…< gefunden!" (no member, or a mode other than 0-2), "Habe für die
// Mannschaft … keine Teilnehmer gefunden!" (no complete team). A file that is
// not opened ends the run before scoring. Database failures are reported
// through the common error dialog; the document is closed all the same, a
// file is dropped and the old one stays.
void PL_Mannschaftswertung(vsp::Document &printer, ListPrintState &state, const RankingPageValues &page, qint32 vaRef,
                           qint32 maRef, const ListFilter &filter, bool &done, const QString &mode,
                           const QString &fileName, TeamFileWriter *writer);
