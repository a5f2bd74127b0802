#pragma once

#include "core/ergebnis.h"

#include <QString>

namespace vsp {
class Document;
}
struct Urkundenzeile;

// Certificates of ranked teams and relays. Team and relay scoring start the
// document, call these with their ranked records and end it; each certificate
// begins a new page (unless the document's current page is still empty), so
// several calls into one document never share a page and leave no blank page
// behind. Places follow the ranked order: a record whose ranking sum equals the
// one before it shares its place (1, 2, 2, 4). Positions from..to (both 0: all)
// choose by position, not by place. A record whose sums are all 0 or less gets
// no page. printed becomes true when a page was begun.
//
// A line chooses its member or leg by the number at the start of its default
// text (lineMemberNumber); a number beyond the record's members shows the
// mismatch message once per call and the line stays empty.

// Teams of one team definition: records 0..teamCount-1, ranked by the sum of
// the scoring mode (0 EinlaufSumme, 1 PlatzSumme, 2 ZeitSumme in whole
// seconds); copies pages per team. teamSize is the definition's size; the
// member rows of each team decide. Failures: "Fehler beim drucken." under
// "PU_PrintUrkundeMannschaft".
void PU_PrintUrkundeMannschaft(vsp::Document &document, qint32 ukRef, const MannschaftsErgebnisse &teams,
                               qint32 teamCount, qint32 teamSize, qint32 scoringMode, bool &printed, qint32 copies,
                               qint32 positionFrom, qint32 positionTo);

// The relays of one race, ranked by ZeitSumme in milliseconds; copies pages
// per relay, -1 meaning one per leg of relay 0 (copies then holds that count).
// Failures are reported under "PU_PrintUrkundenStaffel".
void PU_PrintUrkundenStaffel(vsp::Document &document, qint32 ukRef, const MannschaftsErgebnisse &relays, bool &printed,
                             qint32 &copies, qint32 positionFrom, qint32 positionTo);

// The member (from 1) a line of a team or relay certificate names: 1 for a
// "Text" line; otherwise the value of the first two characters of the default
// text when they form a number by themselves ("2", "12", " 3", "+2", "2."),
// rounded half to even; else 1. A number below 1 names member 1.
qint32 lineMemberNumber(const Urkundenzeile &line);
