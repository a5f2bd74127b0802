#pragma once

#include <QString>

struct ListFilter;
namespace vsp {
class Document;
}

// Single-participant certificates: one page per chosen finisher of the race of
// the event vaRef (race 0: every race of that event; event and race 0 find no
// one), drawn after the layout ukRef into the document, which this run starts and
// ends. Places in the class, overall, among men and among women are computed
// among the finishers that pass the certificate page's list filter
// (readFinisherDetails). The participant, class, sex ("a" all, "m", "w") and place
// range (both 0: all) choose pages without changing places. Pages are sorted by
// class place (2), class then place (3), surname initial (4) or overall place
// (6); any other key keeps the order of the finish query.
//
// printed becomes true when a certificate was drawn. "Keine Teilnehmer gefunden!"
// when no finisher passes the list filter, "Bitte Urkundenzeilen definieren!"
// for a layout without lines: no document then. A failure is reported ("Fehler
// beim Urkundendruck!"), the document discarded and printed keeps the value it
// came with.
void PU_PrintUrkunde(vsp::Document &document, qint32 vaRef, qint32 laRef, qint32 klRef, qint32 tnRef, qint32 ukRef,
                     const ListFilter &filter, qint32 placeFrom, qint32 placeTo, qint32 sortKey, const QString &sexCode,
                     bool &printed);
