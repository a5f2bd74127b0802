#pragma once

#include "platform/base/AppError.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

// Where routines below the windows say what they have to say. The caller
// chooses: a window's call goes to the user (userMessages(): message boxes and
// the common error dialog, as the routines have always shown them); a bulk run
// (imports, bookings, downloads) passes its own log and gets one line per
// refused record instead, and goes on.

// One thing a routine reports: what a window shows, and what a log takes instead.
struct Report {
    // A refusal or failure a window shows in a message box of that style
    // (ui::Style: buttons and icon).
    static Report refusal(const QString &message, int style);
    // Something done, shown the same way; a log marks it "-I-".
    static Report information(const QString &message, int style);
    // A database failure: a window shows the common error dialog with the extra
    // message under the procedure's name.
    static Report failure(const AppError &error, const QString &procedure, const QString &message = QString());
    // The log's words for it: the record in the user's words ("Teilnehmer
    // Albers, Jan") and what was wrong with it, naming the field by its label.
    Report &about(const QString &record);
    Report &because(const QString &reason);

    QString message;
    int style = 0;
    QString record;
    QString reason;
    std::optional<AppError> error;
    QString procedure;
    bool done = false;

    // The log's line: "-I- …" for an information, else "-E- …"; "<record>:
    // <reason>" when the record is named; without a reason the message (or the
    // error's description) says what happened.
    QString logLine() const;
};

// True for an error that refuses the record's own values (a field too long,
// out of range, empty, a duplicate, a missing reference), as against an error
// of the file or the program (in use, read-only, full, damaged).
bool refusesTheRecord(const AppError &error);

class LogSink {
public:
    virtual ~LogSink() = default;
    // A plain line: "-I-" information, "-E-" error.
    virtual void addLine(const QString &line) = 0;
    // A log writes the report's one line and the run goes on; an error of the
    // file rather than the record is thrown on instead, so the run ends (and its
    // transaction rolls back) once, not with a line for every record.
    virtual void report(const Report &report);
};

// A log that names every report by the record a bulk run is at (its number and
// name in the run's own words), whatever the routine below called it.
class RecordLog final : public LogSink {
public:
    RecordLog(LogSink &log, const QString &record) : m_log(log), m_record(record) {}
    void addLine(const QString &line) override { m_log.addLine(line); }
    void report(const Report &report) override;

private:
    LogSink &m_log;
    QString m_record;
};

// A log that keeps its lines, for a caller that hands them on as a list.
class LineLog final : public LogSink {
public:
    void addLine(const QString &line) override { lines << line; }
    QStringList lines;
};

// What routines report while their caller holds a transaction open, kept to
// be told once it has ended: a message box runs the event loop, where a
// timer's pass would write into the open transaction. A fault of the file (in
// use, read-only, full, damaged) is not kept but thrown on, as every log does:
// the run ends at once, its transaction rolls back, and its caller says it once.
class HeldReports final : public LogSink {
public:
    void addLine(const QString &line) override { m_held.emplace_back(line); }
    void report(const Report &report) override;
    bool empty() const { return m_held.empty(); }
    // Hands the held lines and reports on in the order they came, and forgets them.
    void replay(LogSink &to);

private:
    std::vector<std::variant<QString, Report>> m_held;
};

// The "-E-" lines of a run for the one box that closes it: the first ten
// without their mark, one a line, then how many more the log holds.
QString linesForBox(const QStringList &lines);

// The sink of a window's call: the user. The window library installs its
// message boxes here at start-up; until one is installed (programs without
// windows) the lines go to the program's warning output.
LogSink &userMessages();
// Not owned; nullptr uninstalls.
void installUserMessages(LogSink *sink);
