#pragma once

#include "core/logsink.h"
#include "imports/registrationbooking.h"
#include "online/portal.h"
#include "platform/base/AppError.h"
#include "platform/base/settingswrites.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The event download: one request to the portal, a reply of tagged records
// ("µ" between records, "§" between fields), each record booked through the
// find-or-create routines of the database, then the waiting registrations of
// the event booked and its places assigned.

inline constexpr QChar kPortalRecordSeparator = QChar(0xB5); // "µ"
inline constexpr QChar kPortalFieldSeparator = QChar(0xA7);  // "§"

// The settings a download leaves: written once, after its records are booked.
struct DownloadSettings {
    std::optional<QString> link;              // frmOnline/"VALink"
    std::optional<qint32> currentEvent;       // LastUser/"Default VA"
    std::optional<QString> listResolution;    // Listendruck/"Auflösung"
    std::optional<QString> rankingResolution; // LastUser/"Auflösung"
    std::optional<QString> splitCount;        // LastUser/"AnzZZ"
};
// Writes what is set with one write of the store; nothing when nothing is set.
void saveDownloadSettings(const DownloadSettings &settings);
std::vector<settings::Entry> downloadSettingsEntries(const DownloadSettings &settings);

// frmOnline/"VALink": the portal key of the event to download, as the online
// window shows it (trimmed) and saves it.
QString eventLinkSetting();
void saveEventLinkSetting(const QString &link);

// The keys that carry a download's context from one record to the next: a race
// belongs to the event of the last "#V", a class to the race of the last "#L",
// and so on. 0 before the first such record; -1 after a refused "#V" or an
// "unbekannt" race, class or discipline. A "#V", "#L" or "#K" clears the keys
// beneath its own: nothing is booked under a parent of an earlier one.
struct DownloadKeys {
    qint32 VA_REF = 0;
    qint32 LA_REF = 0;
    qint32 KL_REF = 0;
    qint32 DI_REF = 0;
    qint32 MA_REF = 0;
    // What the booked "#V" records set, the last one winning.
    DownloadSettings settings;
    // By the trimmed "#V" record: the stored event of another place or day
    // the user named to take its values (chooseDownloadedEvents); none or 0:
    // the event of its name, place and day, else a new one.
    QHash<QString, qint32> chosenEvents;
    // What each booked "#V" record did to the file, one sentence each
    // ("Die Veranstaltung … wurde neu angelegt.").
    QStringList eventsSaid;
    // The event the settings make current, as messages name it ("Die
    // Veranstaltung "Stadtlauf" in 21244/Buchholz am 15.05.2027").
    QString currentNamed;
};

// Which stored event each "#V" record of the reply means, asked before
// anything is written (no question while the download's transaction is
// open). A record whose name, place and day the file holds, or whose name it
// does not hold, is booked as it stands. For one whose name the file holds
// only at another place or on another day, each such event is offered in
// turn (eventsOfName: last year's edition at that place first, then the one
// of that day at another place): "… in 21244/Buchholtz am 16.05.2026 mit
// diesen Daten aktualisieren?", Nein the default button. Ja takes that
// event, Nein offers the next one and after the last makes a new event,
// Abbrechen answers nullopt: nothing is to be downloaded. A record that
// cannot be read is left to the booking, which refuses it.
std::optional<QHash<QString, qint32>> chooseDownloadedEvents(const QStringList &pieces);

// The request address of a key: the Base64-decoded key, "/", the program's
// major version, "/", "1" with master data, else "0". nullopt when the key
// does not decode to an http or https address.
std::optional<QString> portalDownloadAddress(const QString &key, bool masterData);

// The reply cut at every "µ"; piece 0 is what precedes the first one. The
// reply comes decoded (PRJ_HttpGet), its byte-order marks already dropped.
QStringList splitPortalReply(const QString &reply);
// At least two pieces, piece 1 of at least 11 characters, and an event record
// ("#V") among them: a reply without one holds nothing to book (an error page,
// bytes that happen to hold a "µ").
bool isValidPortalReply(const QStringList &pieces);
// What is wrong with the reply's last record when the transfer broke off
// inside it: a tagged record with fewer fields than it needs, or a piece cut
// within its tag ("Satz 9 (#R): Der Satz hat 19 Felder, …"). A reply read up
// to a closed connection without a length cannot tell otherwise. Nothing for
// a whole last record, an empty one (a trailing "µ") or an untagged one.
std::optional<QString> cutPortalRecord(const QStringList &pieces);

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
    int read = 0; // records with a booking tag or an unknown one
    int booked = 0;
    int refused = 0; // records that left an "-E-" line
    bool stopped = false;
    int unread = 0; // records after the piece a stop came at, counted as a reading counts them
    // Why the settings of a whole pass did not reach the settings file; they
    // were taken back. Nothing when they reached it, and for a stopped pass.
    std::optional<AppError> settingsNotSaved;
};

// Books the pieces in order, each record in a savepoint of its own, the whole
// pass in one transaction. Every tagged record is logged (the "#V" record with
// its first character, the others without it); "#I" is only logged. A record
// with any other tag after piece 0 (which may be the reply's lead) is read,
// refused and named in an "-E-" line; an empty piece is no record. A fault of
// the file itself ends the pass (AppError) and leaves the settings as they
// were. between runs after every piece; when it answers false the pass stops
// there and keeps what it booked. The settings in keys are written once at the
// end, checked: the records stay booked when they do not reach the file
// (settingsNotSaved). A stopped pass writes the key only: a part of an event
// does not become the current event.
PortalRecordCounts bookPortalRecords(const QStringList &pieces, DownloadKeys &keys, LogSink &log,
                                     const std::function<bool()> &between);

// "Datensätze: 9 gelesen, 8 gebucht, 1 abgewiesen." as the closing line and box say it.
QString downloadCountsText(const PortalRecordCounts &counts);

struct EventDownload {
    enum class End {
        NoKey,       // "Kein gültiger Schlüssel angegeben!"
        NoData,      // "Keine Daten empfangen!"
        InvalidData, // "Keine gültigen Daten empfangen!"
        Cut,         // the last record broke off: nothing booked
        Cancelled,   // the user answered Abbrechen to which event it is: nothing booked
        Stopped,     // stopped between two records: what was booked stays
        Done,        // every record read; counts.refused of them refused
    };
    End end = End::NoKey;
    qint32 vaRef = 0;
    PortalRecordCounts counts;
    // The registration booking was taken back: its message with the reason
    // below it ("Buchung der Anmeldungen wurde zurückgenommen!\r…"); empty
    // when it was booked.
    QString bookingTakenBack;
    // What the registration booking did with the event's waiting registrations.
    RegistrationBooking registrations;
    // What the booked "#V" records did to the file (DownloadKeys::eventsSaid).
    QStringList events;
    // The event the download made current in place of another, as messages
    // name it; empty when the current event stayed (also when the settings
    // could not be saved).
    QString madeCurrent;
};

// The whole download of the key's event: the request sent direct, the event
// it means asked (chooseDownloadedEvents; Abbrechen books nothing and says so
// in log), the records booked under the progress window, then the event's waiting registrations
// booked with the portal's start numbers and the current event's places
// assigned. The key (section frmOnline, "VALink") is saved with the settings of
// the event records in one write. A reply with no event record or a cut last
// record books nothing and says so in log's last line. The closing line of log
// (downloadEnding) counts the records read, booked and refused, names a
// registration booking that was taken back with its reason and counts the
// registrations left waiting. A download that between stops keeps what it
// booked, books no registration, assigns no place and says what it did not
// read.
EventDownload downloadEvent(const QString &key, bool masterData, LogSink &log, const std::function<bool()> &between,
                            const PortalTransport &transport = {});

// The last word of a download that booked (Done or Stopped): its log's last
// line and its box with the box's buttons and icon (ui::Style).
// "Abgleich erfolgreich!" and "Daten mit dem Rizurizadar abgeglichen!" only
// when every record was read, none was refused and every registration was
// entered; registrations left waiting make it "Abgleich mit Fehlern!" with the
// registrations counted, as do registrations whose participant was entered
// already ("Abgleich mit bereits eingebuchten Anmeldungen!" where nothing else
// went wrong); a registration booking taken back is named with its reason. A stopped download says what it read and
// booked, what it did not read, and that the current event stayed as it was. The box names what the download did to the
// event, below its headline, and the event it made current in place of another. Empty for the other ends, which say
// their own.
struct DownloadEnding {
    QString line;
    QString box;
    int style = 0;
};
DownloadEnding downloadEnding(const EventDownload &outcome);
