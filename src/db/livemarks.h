#pragma once

#include <QString>
#include <vector>

namespace dao {
class Database;
}

// The lines of the stopwatch log the live link has handled, kept in the file
// beside the times they booked: a line's mark is written in the transaction
// that books it, so the line changes the file once, whatever happens to the
// program or the online window afterwards. The table Direkteinbuchung holds
// one row per line: its key (start number, "/", stamp, as the line's own
// bytes read; older files also hold keys in the settings store's form, lower
// case with "/" and backslash as "_") and its gross and net time, which
// together name the line; the event it went into; whether the portal still owes its confirmation. A line
// is marked once in the file, whichever event is current later; its key
// counts once within its event. A new log's lines for the same numbers and
// stamps (an empty stamp, a stamp the stopwatch program writes every year)
// are other lines. No relation to the event: a mark outlives a deleted event,
// so its lines are not booked again into another.

inline const QString kLiveMarksTable = QStringLiteral("Direkteinbuchung");

// The form of the file's table: none, the older one (its marks hold no
// times) or the one the link books with. Throws AppError.
enum class LiveMarksForm { Missing, Older, Current };
LiveMarksForm liveLineMarksForm(dao::Database &db);

// The schema upgrade, at every start: makes the table when the file lacks it,
// and remakes one whose marks hold no times (a key stood for the whole file),
// keeping its marks: the link keeps their keys from every event, as before;
// new marks hold times. Throws AppError, and keeps it for liveLineMarksFault.
void addLiveLineMarks(dao::Database &db);
// Why the last addLiveLineMarks of this run could not make or remake the
// file's table; empty when it could, or concerned another file. The link
// names it while it books nothing.
QString liveLineMarksFault(const dao::Database &db);

// What names a line of the log.
struct LiveLineId {
    QString key;
    qint64 grossMs = 0;
    qint64 netMs = 0;
};

struct LiveLineMark {
    qint64 ref = 0; // DE_REF: the order the marks were written in
    LiveLineId line;
    bool timesKnown = true; // false: a mark of a table that kept no times
    qint32 vaRef = 0;
    bool sendOwed = false;
};
// The marks written after the one with the key after (0: every mark), in
// their order. Throws AppError (also when the file has no table of marks).
std::vector<LiveLineMark> liveLineMarksAfter(dao::Database &db, qint64 after);
// Whether the file still holds the marks a reader took: count marks in all,
// the last of them last. False once the table was emptied ("Alle Tabellen
// löschen", whether its keys start again or count on) or is another file's.
// One read, whatever the number of marks. Throws AppError.
bool liveLineMarksHeld(dao::Database &db, qint64 count, const LiveLineMark &last);

// The mark of a line handled in event vaRef; call it inside the booking's
// transaction. sendOwed: the time is still to go to the portal. False when the
// line has a mark already (nothing written).
bool markLiveLine(dao::Database &db, const LiveLineId &line, qint32 vaRef, bool sendOwed);
// The portal confirmed the line's time.
void liveLineSent(dao::Database &db, const LiveLineId &line);
