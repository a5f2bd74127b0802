#pragma once

#include "core/logsink.h"
#include "online/portal.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The event download: one request to the portal, a reply of tagged records
// ("µ" between records, "§" between fields), each record booked through the
// find-or-create routines of the database, then the waiting registrations of
// the event booked and its places assigned.

inline constexpr QChar kPortalRecordSeparator = QChar(0xB5); // "µ"
inline constexpr QChar kPortalFieldSeparator = QChar(0xA7);  // "§"

// The keys that carry a download's context from one record to the next: a race
// belongs to the event of the last "#V", a class to the race of the last "#L",
// and so on. 0 before the first such record; -1 after a refused "#V" or an
// "unbekannt" race, class or discipline.
struct DownloadKeys {
    qint32 VA_REF = 0;
    qint32 LA_REF = 0;
    qint32 KL_REF = 0;
    qint32 DI_REF = 0;
    qint32 MA_REF = 0;
};

// The request address of a key: the Base64-decoded key, "/", the program's
// major version, "/", "1" with master data, else "0". nullopt when the key
// does not decode to an http or https address.
std::optional<QString> portalDownloadAddress(const QString &key, bool masterData);

// The reply cut at every "µ"; piece 0 is what precedes the first one.
QStringList splitPortalReply(const QString &reply);
// At least two pieces, piece 1 of at least 11 characters.
bool isValidPortalReply(const QStringList &pieces);

// The record parsers. Each takes the trimmed record ("<c>#X§field 1§…") and
// the keys it reads or sets, and answers True when it booked its record. A
// record with too few fields, a number that cannot be read or a value the
// table would refuse is reported to log (one "-E-" line) and stores nothing;
// so is a record whose event, race, class or discipline was not booked.
bool ImportVeranstaltung(const QString &record, DownloadKeys &keys, LogSink &log);
bool ImportLauf(const QString &record, DownloadKeys &keys, LogSink &log);
bool ImportAltersklasse(const QString &record, DownloadKeys &keys, LogSink &log);
bool ImportDisziplin(const QString &record, DownloadKeys &keys, LogSink &log);
bool ImportMannschaft(const QString &record, DownloadKeys &keys, LogSink &log);
bool ImportMeldung(const QString &record, DownloadKeys &keys, LogSink &log);
bool ImportLandesverband(const QString &record, DownloadKeys &keys, LogSink &log);
bool ImportUrkunde(const QString &record, DownloadKeys &keys, LogSink &log);
bool ImportTeilnehmer(const QString &record, DownloadKeys &keys, LogSink &log);

struct PortalRecordCounts {
    int read = 0; // records with a booking tag
    int booked = 0;
    int refused = 0; // records that left an "-E-" line
    bool stopped = false;
};

// Books the pieces in order, each record in a savepoint of its own, the whole
// pass in one transaction. Every tagged record is logged (the "#V" record with
// its first character, the others without it); "#I" is only logged, any other
// tag nothing. A fault of the file itself ends the pass (AppError). between
// runs after every piece; when it answers false the pass stops there.
PortalRecordCounts bookPortalRecords(const QStringList &pieces, DownloadKeys &keys, LogSink &log,
                                     const std::function<bool()> &between);

struct EventDownload {
    enum class End {
        NoKey,       // "Kein gültiger Schlüssel angegeben!"
        NoData,      // "Keine Daten empfangen!"
        InvalidData, // "Keine gültigen Daten empfangen!"
        Stopped,     // the window is closing
        Done,        // "Daten mit dem Rizurizadar abgeglichen!"
    };
    End end = End::NoKey;
    qint32 vaRef = 0;
    PortalRecordCounts counts;
    bool bookingFailed = false;
};

// The whole download of the key's event: the key saved (section frmOnline,
// "VALink"), the request sent direct, the records booked under the progress
// window, then the event's waiting registrations booked with the portal's
// start numbers and the current event's places assigned. The closing line of
// log counts the records read, booked and refused.
EventDownload downloadEvent(const QString &key, bool masterData, LogSink &log, const std::function<bool()> &between,
                            const PortalTransport &transport = {}, LogSink &messages = userMessages());
