#pragma once

#include "core/logsink.h"
#include "online/portal.h"

#include <functional>

// The results upload: one portal request per entry of the current event, each
// confirmed entry marked done so that a later run can leave it out.

// The section of the done marks: key the entry's WT_REF, value "False" once
// the portal confirmed it. (The live link keeps its marks in the file:
// livemarks.h.)
inline const QString kUploadMarksSection = QStringLiteral("Uebertragung");
// The endpoint of the results records.
inline const QString kResultsEndpoint = QStringLiteral("regis/addx/");

// Deletes every done mark of the results upload; the live link's stay.
void deleteUploadMarks();

struct ResultsUploadOutcome {
    enum class End {
        Done,      // every entry not yet confirmed was sent
        NoEvent,   // "Default VA" names no event (or none is chosen)
        NoEntries, // the selection is empty
        NoPlace,   // the event's place has no "/" between postcode and town; nothing sent
        Stopped,   // the caller stopped the run between two entries
    };
    End end = End::Done;
    qint32 vaRef = 0; // the event sent
    // Of the selection, read in one pass: a stopped run counts the entries read until then.
    int selected = 0;  // entries of the selection
    int sent = 0;      // requests sent in this run
    int confirmed = 0; // entries of the selection confirmed, in this run or before
};

// The line that names the event of a results run in its question and its
// closing box, as the event lists tell it from another of its name
// (eventApart): "Veranstaltung: Stadtlauf 21244/Buchholz"; empty for a key of
// no event.
QString resultsEventLine(qint32 vaRef);

// Sends the results of the current event (setting "Default VA"): every entry
// with a gross time, or every entry when loadAll, in the order of their times,
// skipping entries already marked done, with their stored places (what the
// event owes is ranked first: rankOwedPlaces). Each request goes through send; the
// record sent last carries "Y" in its last field. The log gets the portal's
// line of each confirmation and an "-E-" line naming the entry's start number
// for an empty reply, a reply without confirmation and each field that had to
// be changed to travel.
// After each entry goOn is asked; false ends the run there. A fault of the
// file (the selection or the split times cannot be read) ends the run: the
// log's last line says so, no mark of the run is written, and the AppError
// passes to the caller.
ResultsUploadOutcome uploadResults(bool loadAll, LogSink &log, const PortalTransport &send,
                                   const std::function<bool()> &goOn);
