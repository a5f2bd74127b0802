#pragma once

#include "core/logsink.h"
#include "core/timetext.h"
#include "db/recordrun.h"
#include "platform/dao/dao.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

// Booking times from the stopwatch program's result file and from time files
// into the entries of a race by start number. A run is one transaction; each
// record books in a savepoint of its own, so its times and its split time are
// stored together or not at all, and a record the database refuses is rolled
// back alone with an "-E-" line while the run goes on. Places are left to the
// caller (PRJ_SetPlatzierung for rankingEvent()).

// Where a run books: the race, or with race 0 every race of the event.
struct TimingTarget {
    qint32 vaRef = 0;
    qint32 laRef = 0;
};

// The event whose places a run changes: the race's own, else the target's.
qint32 rankingEvent(const TimingTarget &target);

// The counters of one run as its summary line shows them.
struct ImportCounts {
    qint64 total = 0;
    qint64 ok = 0;
    qint64 errors = 0;
};

struct ImportRun {
    bool opened = false; // false: the file could not be opened, nothing ran
    ImportCounts counts;
};

// "Startnummer: n", as the log lines name a record.
QString startNrText(qint64 startNr);
// The two lines of a record the database refused (its savepoint rolled back).
void logRefusedRecord(LogSink &log, qint64 startNr, const AppError &e);
// Runs the records of a run in one RecordRun of the working database; an
// error of the file or the program rather than of a record ends the run with
// nothing booked, after a closing "-E-" line, and is thrown on.
void inOneTransaction(LogSink &log, const std::function<void(RecordRun &)> &records);

// The four lines that open a run's log, and the line that closes it.
void openImportLog(LogSink &log);
QString importSummaryLine(const ImportCounts &counts);

// The statements of one run, prepared once.
class TimeBooker {
public:
    explicit TimeBooker(const TimingTarget &target);
    // Gross and net time of every entry of the target with that start number;
    // the number of entries updated.
    int bookTimes(qint32 startNr, const TimeForms &gross, const TimeForms &net);
    // The first entry of the target with that start number; 0 when there is none.
    qint32 entryOf(qint32 startNr);
    bool hasSplitTime(qint32 wtRef, qint64 ms);
    bool addSplitTime(qint32 wtRef, qint64 ms);

private:
    TimingTarget m_target;
    dao::QueryDef m_update;
    dao::QueryDef m_entry;
    dao::QueryDef m_splits;
    dao::QueryDef m_addSplit;
};

// Reads the result file and books its records in file order: gross and net
// time into the entry, the gross time as its split time once; intermediate
// leaves the times alone and adds a split time per record on every run.
// Errors of the file or the database itself (not of one record) end the run,
// roll it back and are thrown after a closing "-E-" line.
ImportRun importStopwatchFile(const QString &path, const TimingTarget &target, bool intermediate, LogSink &log);

// A field of a line as a log line shows it: read as outside text
// (decodeOutsideText), at most 20 characters, control characters as "?", in
// single quotes.
QString shownField(const QByteArray &field);
// Digits, optionally signed and with a "." fraction; nullopt for anything else.
std::optional<double> plainNumber(const QByteArray &text);

// One line of a time file: "milliseconds;start number[;…]", read as outside
// text (a byte-order mark anywhere in it is dropped).
struct TimeLine {
    qint64 ms = 0;
    qint32 startNr = 0;
};
struct BlankLine {};
// The line read, a blank line, or why it cannot be booked (German, without
// the line number).
std::variant<BlankLine, TimeLine, QString> readTimeLine(const QByteArray &line);

// Reads the time file and books each line's time as gross and net time. The
// file is decoded whole (decodeOutsideText), then CR LF, CR and LF end a line;
// a line that cannot be booked gets "-E- Zeile n: …" and counts nowhere.
// Failures end the run as in importStopwatchFile.
ImportRun importTimeFile(const QString &path, const TimingTarget &target, LogSink &log);
