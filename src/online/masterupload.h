#pragma once

#include "core/logsink.h"
#include "core/textlines.h"
#include "online/portal.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The uploads of master data: athletes, start passes and events, one portal
// request per record. Nothing is remembered of what was sent: every run sends
// every row again. An empty reply ends a run; the window says so once.

inline const QString kAthletesEndpoint = QStringLiteral("users/addx/");
inline const QString kStartPassEndpoint = QStringLiteral("regis/addstartpass/");
inline const QString kEventsEndpoint = QStringLiteral("regis/addevent/");
inline const QString kNoReplyMessage = QStringLiteral("Keine Daten aus dem Internet empfangen!");

// What the portal said to one record.
enum class PortalReply { Confirmed, NotConfirmed, Empty };
// How the log names a record: what it is, as the line of a reply that
// confirms nothing says it ("den Athleten"), and its name ("Athlet Albers,
// Jan"), asked only when a line needs it.
struct PortalRecordName {
    QString what;
    std::function<QString()> name;
};
// Encodes the fields, sends them to base + endpoint and writes the
// confirmation to the log. A reply that is no confirmation gets one "-E-"
// line naming the record ("-E- Zeile 3: Das Portal hat die Veranstaltung
// nicht bestätigt!"), and so does each field that had to be changed to
// travel; an empty reply gets none, its caller says it.
PortalReply sendPortalRecord(const QString &base, const QString &endpoint, const QStringList &fields,
                             const PortalRecordName &record, const PortalTransport &send, LogSink &log);

// How a run of one request per row ended.
struct UploadRun {
    int sent = 0;
    int confirmed = 0;
    bool noReply = false; // an empty reply ended the run
    bool stopped = false; // the caller stopped it between two rows
};

// Athletes: every participant with club (pS_frmPrefsTN), six fields: surname,
// first name, sex, year, club, start pass. goOn is asked after each row.
UploadRun uploadAthletes(LogSink &log, const PortalTransport &send, const std::function<bool()> &goOn);

// --- start passes

// The setting of section frmOnline naming the athletes file (a plain SQLite
// file with the tables members and clubs); by default "system.mdb" in the
// temporary folder.
inline const QString kAthletesFileKey = QStringLiteral("AthletenDatei");
QString athletesFilePath();
// The members of the athletes file with their club's code, seven cells as the
// grid shows them: name, first name, year, sex, code, club, club code (Null as
// ""). A missing file gives no rows; a file that cannot be read (no database,
// a table missing) one "-E-" line and no rows.
std::vector<QStringList> readAthletesFile(const QString &path, LogSink &log);

// Start passes: one eight-field record per row, the row's number (from 0)
// last; the sex cell, read as a whole number, goes as "m" (1), "w" (0) or "0".
// A row whose sex cell is no number gets an "-E-" line and is not sent. After
// each row afterRow is told its number; false stops the run.
UploadRun uploadStartPasses(const std::vector<QStringList> &rows, LogSink &log, const PortalTransport &send,
                            const std::function<bool(int pass)> &afterRow);

// --- events

// The 22 fields of an event line ("|"-separated columns; column 8 two words
// separated by a blank); the fault (German) of a line that lacks columns, or
// nothing at all for a blank line.
struct EventLine {
    QStringList fields; // empty for a blank or faulty line
    QString fault;
};
EventLine eventRecord(const QString &line);

// The events file sent line by line, one line per call, so that the caller
// paces the portal. The file is read and decoded whole when it is opened: its
// code is decided before the first line is sent (decodeOutsideText).
class EventFileUpload {
public:
    EventFileUpload() = default;
    EventFileUpload(const EventFileUpload &) = delete;
    EventFileUpload &operator=(const EventFileUpload &) = delete;
    // False when the file cannot be opened.
    bool open(const QString &path);
    enum class Step {
        Sent,    // one line was sent; more may follow
        NoReply, // the portal gave an empty reply: the run ends
        End,     // no line left
    };
    // Sends the next line that makes a record (CR LF, LF or a lone CR end a
    // line); blank lines are passed over, faulty ones get an "-E-" line, and
    // so does a line the portal does not confirm.
    Step sendNext(LogSink &log, const PortalTransport &send);
    // The lines sent so far, an empty reply's included, and of them those the
    // portal confirmed.
    int sent() const { return m_sent; }
    int confirmed() const { return m_confirmed; }

private:
    QString m_text;
    std::optional<TextLines<QStringView>> m_lines; // views into m_text; none once ended
    QString m_base;
    qint64 m_lineNumber = 0;
    int m_sent = 0;
    int m_confirmed = 0;
};
