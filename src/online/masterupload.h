#pragma once

#include "core/logsink.h"
#include "core/textlines.h"
#include "online/portal.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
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
// Encodes the fields, sends them to base + endpoint and writes the
// confirmation to the log; a field that had to be changed to travel gets an
// "-E-" line naming the record ("Athlet Albers, Jan"; asked only then).
PortalReply sendPortalRecord(const QString &base, const QString &endpoint, const QStringList &fields,
                             const std::function<QString()> &record, const PortalTransport &send, LogSink &log);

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
// paces the portal.
class EventFileUpload {
public:
    // False when the file cannot be opened.
    bool open(const QString &path);
    enum class Step {
        Sent,      // one line was sent; more may follow
        NoReply,   // the portal gave an empty reply: the run ends
        End,       // no line left
        ReadFault, // the file cannot be read on (readFault()): the run ends
    };
    // Sends the next line that makes a record (CR LF, LF or a lone CR end a
    // line); blank lines are passed over, faulty ones get an "-E-" line.
    Step sendNext(LogSink &log, const PortalTransport &send);
    int sent() const { return m_sent; }
    // The message of a file that could not be read on, after Step::ReadFault.
    QString readFault() const { return m_readFault; }

private:
    QFile m_file;
    std::unique_ptr<DeviceLines> m_lines;
    QString m_base;
    qint64 m_lineNumber = 0;
    int m_sent = 0;
    QString m_readFault;
};
