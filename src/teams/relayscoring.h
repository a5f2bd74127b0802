#pragma once

#include "core/ergebnis.h"

#include <QString>

class ListPrintState;
class RelayFileWriter;
struct ListFilter;
struct RankingPageValues;
namespace vsp {
class Document;
}

// The legs of the relays of a race (race 0: every race of the current event),
// appended to rows from index 1 on (index 0 stays an empty row; an empty array
// gets one). A leg is a finished entry of the race's own event (gross time
// above 0, and on the net basis a net time above 0) with a relay attribute
// that is not blank; with a special-ranking code in the filter only legs whose
// code (trimmed) holds the trimmed filter code, in any case. The association
// and the three flags of the filter are not applied: relays have no such
// filters. Each leg carries the parsed attribute (StaffelPosition, StaffelName,
// StaffelStartNr, StaffelSoWe), the sort key (relay start number's digits, then
// the leg's), MillSekBasis on the scoring basis and ZeitReduziert =
// WT_Sekunden (teamRowReader). Without a current event for race 0 there are no
// legs. False (rows untouched) when no leg is selected. Database failures pass
// to the caller.
bool PL_GetStaffelDaten(qint32 laRef, const ListFilter &filter, TeilnehmerErgebnisse &rows);

// The legs of rows 1..n gathered into relays: ordered by relay start number,
// then leg (equal pairs keep the query's order); a new relay begins whenever
// the trimmed relay name changes, and is titled with that name. Sums in 64
// bits; ranked by ZeitSumme.
MannschaftsErgebnisse buildRelays(TeilnehmerErgebnisse &legs);

// Ranks the relays of the race and hands them to the output of mode: "-" the
// printed relay list, "H" or "C" the file writer on a file the user chooses
// (Save-As, proposed "<documents>/<race text> - Staffelliste"; fileName gets
// the proposal, then the chosen path), any other text the layout key of relay
// certificates. page holds the relay tab's boxes, filter the relay page's list
// filter (PL_GetStaffelDaten). done becomes true when a
// list or file was written (certificates: when a page was printed), and is
// never set back. No legs: "Keine Daten gefunden!", nothing opened. A
// cancelled dialog or a file not opened writes nothing. Failures are reported
// through the common error dialog; the document or file is closed all the same.
void PL_Staffelwertung(vsp::Document &printer, ListPrintState &state, const RankingPageValues &page, qint32 laRef,
                       const ListFilter &filter, bool &done, const QString &mode, QString &fileName,
                       RelayFileWriter *writer);
