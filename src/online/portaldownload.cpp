/*
 * Fetches an event from the portal and books it into the working database, record by record.
 * downloadEvent decodes the key to an address, checks the reply as a whole, asks the user which
 * stored event is meant, and only then lets bookPortalRecords hand each piece to the parser of its
 * tag. The parsers share a DownloadKeys: an event, race, class or discipline leaves its key there
 * for the records below it, so the order of the records matters. Settings are gathered on the way
 * and saved after the commit; registrations and places follow, and downloadEnding words the
 * result.
 */
#include "online/portaldownload.h"

#include "core/appversion.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/printsettings.h"
#include "core/textroutines.h"
#include "core/timetext.h"
#include "db/checkeventstructure.h"
#include "db/checkpeople.h"
#include "db/entryservices.h"
#include "db/fieldcheck.h"
#include "db/layoutsdefaults.h"
#include "db/placement.h"
#include "db/recordrun.h"
#include "db/workingdatabase.h"
#include "online/bookdownload.h"
#include "platform/base/AppError.h"
#include "platform/base/outsidetext.h"
#include "platform/base/settings.h"
#include "platform/base/settingswrites.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/net/http.h"

#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kEventLinkKeyName = QStringLiteral("VALink");
// A race, class or discipline of this name is not booked: its parser sets the key to -1 and
// returns false without a log line, and needParent then refuses what depends on it.
const QString kUnknown = QStringLiteral("unbekannt");

// The least number of fields of each record, field 0 (lead and tag) included.
constexpr int kEventFields = 12;
// Each count is one more than the highest index its parser reads, as 6 for a race whose last field
// is 5. A parser that reads a further field needs its count raised too, since Fields checks the
// range once, in its constructor.
constexpr int kRaceFields = 6;
constexpr int kClassFields = 10;
constexpr int kDisciplineFields = 3;
constexpr int kTeamFields = 6;
constexpr int kEntryFields = 21;
constexpr int kAssociationFields = 3;
constexpr int kLayoutFields = 18;
constexpr int kAthleteFields = 9;

// What is wrong with one record: its "-E-" line; the record is skipped.
struct RecordFault {
    QString reason;
};

// A field's text as a log line shows it: a very long one cut short.
QString shown(const QString &text)
{
    constexpr qsizetype kShown = 40;
    return text.size() > kShown ? text.left(kShown) + QStringLiteral("…") : text;
}

// The fields of one record: field 0 holds the leading character and the tag.
class Fields {
public:
    // Throws before a parser can reach a missing field. Surplus fields are accepted and ignored,
    // so a longer record still books.
    Fields(const QString &record, int needed) : m_fields(record.split(kPortalFieldSeparator))
    {
        if (m_fields.size() < needed)
            throw RecordFault{tooFewFields(m_fields.size(), needed)};
    }

    static QString tooFewFields(qsizetype count, int needed)
    {
        return QStringLiteral("Der Satz hat %1 Felder, erwartet werden mindestens %2.").arg(count).arg(needed);
    }

    // The index must lie below the count given to the constructor; no other check is made here.
    const QString &text(int i) const { return m_fields.at(i); }

    // A number with "." or "," as its decimal point; a blank field is 0.
    double number(int i) const
    {
        const QString t = text(i).trimmed();
        if (t.isEmpty())
            return 0;
        if (!isNumericText(t))
            throw RecordFault{QStringLiteral("Das Feld %1 enthält keine Zahl: \"%2\".").arg(i).arg(shown(t))};
        return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }

    // The number rounded to the nearest whole one (halves to even).
    qint32 whole(int i) const
    {
        // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested while the
        // value is still a double, because converting one that does not fit into a qint32 is
        // undefined.
        const double rounded = std::nearbyint(number(i));
        if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
            throw RecordFault{QStringLiteral("Die Zahl im Feld %1 ist zu groß: \"%2\".").arg(i).arg(shown(text(i)))};
        return qint32(rounded);
    }

    // A whole number that must be given.
    qint32 given(int i) const
    {
        // Without this test number would turn the blank into 0, and a layout would silently get a
        // position or colour nobody sent.
        if (text(i).trimmed().isEmpty())
            throw RecordFault{QStringLiteral("Das Feld %1 ist leer, erwartet wird eine Zahl.").arg(i)};
        return whole(i);
    }

private:
    QStringList m_fields;
};

// The values as the table would take them; a blank text is stored as one
// blank by the routines, so it is not refused here.
void checkValues(const QString &table, std::vector<FieldValue> values)
{
    // The list is the function's own copy, so dropping entries leaves the caller's values alone.
    // Only texts are dropped; a number is checked even when it is 0.
    values.erase(std::remove_if(values.begin(), values.end(),
                                [](const FieldValue &v) {
                                    return v.value.typeId() == QMetaType::QString &&
                                           v.value.toString().trimmed().isEmpty();
                                }),
                 values.end());
    // All faults of the table go into one exception, so a record with two bad values still gets
    // one line.
    const QStringList faults = fieldFaults(table, values);
    if (!faults.isEmpty())
        throw RecordFault{faults.join(QLatin1Char(' '))};
}

void checkBirthYear(qint32 year)
{
    // The current year comes from the ui services' clock, not straight from the system.
    const QString fault = birthYearFault(year, ui::services().now().date().year());
    if (!fault.isEmpty())
        throw RecordFault{fault};
}

// A record under an event, race, class or discipline that was not booked
// would land under another one, or under none.
void needParent(qint32 key, const char *parent)
{
    // A key of 0 means that nothing was booked since the last reset, -1 an event that was refused
    // or a parent named "unbekannt". Both are refused here, so a parser calls this before it uses
    // the key.
    if (key <= 0)
        throw RecordFault{QString::fromUtf8(parent) + QStringLiteral(" zu diesem Satz wurde nicht gebucht.")};
}

// Runs a parser's body and turns a RecordFault thrown at any depth in it into one log entry and
// false. Other exceptions pass through: an AppError is caught in bookPortalRecords. The parsers
// reset their keys before they call this, so the reset holds even when the field count is already
// wrong.
bool refusing(LogSink &log, const std::function<bool()> &parse)
{
    try {
        return parse();
    } catch (const RecordFault &fault) {
        log.report(Report::refusal(fault.reason, ui::OkOnly));
        return false;
    }
}

// The portal's resolution codes.
std::optional<QString> resolutionName(double code)
{
    // The position in the list is the code: 0 is "Sek", 3 is "MillSek". The comparison is exact,
    // so 1.5 or 4 gives nothing, and the event's parser then leaves that resolution setting as it
    // was.
    static const char *const names[] = {"Sek", "ZehnSek", "HundSek", "MillSek"};
    for (int i = 0; i < 4; ++i)
        if (code == i)
            return QString::fromLatin1(names[i]);
    return std::nullopt;
}

// Holds what the registration booking would show at once: the download says
// it in its closing line and box, after the places are assigned.
class HeldMessage final : public LogSink {
public:
    void addLine(const QString &line) override { text = line; }
    // Each call overwrites the text, so the last message is the one that stays.
    void report(const Report &report) override { text = report.message.isEmpty() ? report.logLine() : report.message; }
    QString text;
};

// Counts whether a record left an "-E-" line.
class RefusalCount final : public LogSink {
public:
    explicit RefusalCount(LogSink &log) : m_log(log) {}
    void addLine(const QString &line) override
    {
        // The flag is never reset, so each record needs its own object. The line is passed on
        // whether it is a refusal or not.
        if (line.startsWith(QLatin1String("-E-")))
            refused = true;
        m_log.addLine(line);
    }
    bool refused = false;

private:
    LogSink &m_log;
};

using Parser = bool (*)(const QString &, DownloadKeys &, LogSink &);

// Ties a tag to its parser and its least field count. The booking takes the parser from here and
// cutPortalRecord the count, so both judge a record by the same table.
struct RecordKind {
    QLatin1String tag;
    Parser parser;
    int fields;
};

// Finds the row of a tag by exact comparison, letter case included; nullptr means that no parser
// takes it.
const RecordKind *kindOf(const QString &tag)
{
    static const RecordKind kinds[] = {{QLatin1String("#V"), ImportVeranstaltung, kEventFields},
                                       {QLatin1String("#L"), ImportLauf, kRaceFields},
                                       {QLatin1String("#K"), ImportAltersklasse, kClassFields},
                                       {QLatin1String("#D"), ImportDisziplin, kDisciplineFields},
                                       {QLatin1String("#T"), ImportMannschaft, kTeamFields},
                                       {QLatin1String("#R"), ImportMeldung, kEntryFields},
                                       {QLatin1String("#A"), ImportLandesverband, kAssociationFields},
                                       {QLatin1String("#U"), ImportUrkunde, kLayoutFields},
                                       {QLatin1String("#S"), ImportTeilnehmer, kAthleteFields}};
    for (const RecordKind &kind : kinds)
        if (tag == kind.tag)
            return &kind;
    return nullptr;
}

Parser parserOf(const QString &tag)
{
    const RecordKind *kind = kindOf(tag);
    return kind ? kind->parser : nullptr;
}

// A piece's tag: its characters 2 and 3 once trimmed.
QString tagOf(const QString &piece)
{
    return piece.trimmed().mid(1, 2);
}

// A piece the reading counts as a record once it reaches it: one with a known
// tag; after the first piece, which may be the reply's lead, any other but an
// empty one or an "#I" note.
bool isRecordPiece(qsizetype index, const QString &piece)
{
    const QString tag = tagOf(piece);
    // The booking counts a piece it has read by this rule and, after a stop, the pieces still
    // ahead, so that read and unread together cover the same records.
    return parserOf(tag) || (index > 0 && !piece.trimmed().isEmpty() && tag != QLatin1String("#I"));
}

} // namespace

// Builds the address to fetch from the key the user entered, which is the Base64 text of an
// address. Nothing is returned when the decoded text cannot be requested.
std::optional<QString> portalDownloadAddress(const QString &key, bool masterData)
{
    const QString decoded = Base64_Decode(key.trimmed());
    const QUrl url(decoded, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Base64_Decode accepts any text, so a mistyped key shows itself only here: the decoded text
    // must parse strictly, name a host and use http or https.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    // The major version and the master data switch follow as two path parts: with a major version
    // of 7, the address A becomes "A/7/1" with master data and "A/7/0" without.
    return decoded + QLatin1Char('/') + QString::number(kVersionMajor) + QLatin1Char('/') +
           (masterData ? QLatin1Char('1') : QLatin1Char('0'));
}

QStringList splitPortalReply(const QString &reply)
{
    // Empty pieces are kept, so a piece's index stays its position in the reply. The log names
    // records by it ("Satz 5").
    return reply.split(kPortalRecordSeparator);
}

bool isValidPortalReply(const QStringList &pieces)
{
    // The size test comes first because at(1) needs a second piece. That piece must have at least
    // 11 characters, untrimmed; the event record itself may stand anywhere in the reply.
    return pieces.size() >= 2 && pieces.at(1).size() >= 11 &&
           std::any_of(pieces.cbegin(), pieces.cend(),
                       [](const QString &piece) { return tagOf(piece) == QLatin1String("#V"); });
}

// Looks at the last piece alone, because a transfer that breaks off loses its end. The text
// returned names the fault; nothing means that no break was found.
std::optional<QString> cutPortalRecord(const QStringList &pieces)
{
    if (pieces.isEmpty())
        return std::nullopt;
    const qsizetype last = pieces.size() - 1;
    // A reply that ends with the separator leaves an empty last piece, and such a reply counts as
    // whole.
    const QString record = pieces.at(last).trimmed();
    if (record.isEmpty())
        return std::nullopt;
    // This arg fills %1 alone. %2 stays open for the lead or the tag, whichever is known further
    // down.
    const QString named = QStringLiteral("Satz %1 (%2): ").arg(last);
    // Lead and tag come first: a shorter piece broke off before its tag ended.
    if (record.size() < 3)
        return named.arg(record) + QStringLiteral("Der Satz endet vor seiner Kennung.");
    const RecordKind *kind = kindOf(record.mid(1, 2));
    // An unknown tag is no sign of a break. The booking names that record and goes on.
    if (!kind)
        return std::nullopt;
    // One separator makes two fields: a "#D" record with a single one has 2 of the 3 it needs and
    // counts as cut.
    const qsizetype fields = record.count(kPortalFieldSeparator) + 1;
    if (fields >= kind->fields)
        return std::nullopt;
    return named.arg(kind->tag) + Fields::tooFewFields(fields, kind->fields);
}

// Asks the user, for each event record that matches no stored event exactly but shares its name
// with others, which of them to update. The result maps the trimmed record to the chosen key, 0
// when none was chosen; no result at all means that the user cancelled. Nothing is written here.
std::optional<QHash<QString, qint32>> chooseDownloadedEvents(const QStringList &pieces)
{
    QHash<QString, qint32> chosen;
    for (const QString &piece : pieces) {
        const QString record = piece.trimmed();
        // A record that occurs twice is asked about once; the answer then serves both.
        if (tagOf(record) != QLatin1String("#V") || chosen.contains(record))
            continue;
        const QStringList f = record.split(kPortalFieldSeparator);
        // Records with too few fields or no valid date are passed over without a word, since
        // ImportVeranstaltung refuses and reports them when they are booked.
        if (f.size() < kEventFields)
            continue;
        const std::optional<QVariant> date = eventDateValue(f.at(2));
        if (!date)
            continue;
        const StoredEvent downloaded{0, eventName(f.at(1)), eventPlace(f.at(8), f.at(9)), *date};
        const EventsOfName stored = eventsOfName(downloaded.name, downloaded.place, downloaded.date);
        qint32 key = 0;
        // An exact match needs no question, and the key stays 0.
        if (!stored.same) {
            const std::size_t count = stored.others.size();
            // The stored events are offered one after another until one is taken; a key other than
            // 0 ends the loop.
            for (std::size_t i = 0; i < count && key == 0; ++i) {
                const StoredEvent &offered = stored.others.at(i);
                // The text for "Nein" says what that answer leads to. With three stored events the
                // first box announces "2 von 3", the second "3 von 3", and the last one says that
                // a new event will be created.
                const QString next =
                    i + 1 < count ? QStringLiteral("die nächste Veranstaltung gleichen Namens anbieten (%1 von %2)")
                                        .arg(i + 2)
                                        .arg(count)
                                  : QStringLiteral("eine neue Veranstaltung anlegen");
                const ui::Answer answer = ui::MsgBox(
                    QStringLiteral("Die Datei enthält keine Veranstaltung \"%1\" in %2.\r\r%3 mit diesen Daten "
                                   "aktualisieren?\r\rJa = diese Veranstaltung aktualisieren\rNein = %4\rAbbrechen = "
                                   "nichts herunterladen")
                        .arg(downloaded.name, eventPlaceAndDay(downloaded.place, downloaded.date), offered.named(),
                             next),
                    // Enter alone overwrites nothing.
                    ui::YesNoCancel | ui::Question | ui::DefaultButton2);
                // Yes takes the offered event and No moves on to the next. Any other answer gives
                // up the whole download, including choices already made for earlier records.
                if (answer == ui::Yes)
                    key = offered.vaRef;
                else if (answer != ui::No)
                    return std::nullopt;
            }
        }
        // The map is keyed by the trimmed text. bookPortalRecords trims the record in the same way
        // before the parser looks it up; a change to one side alone would lose the user's choice.
        chosen.insert(record, key);
    }
    return chosen;
}

// The three numbers need not add up: 12 read, 10 booked and 1 refused leave one record that was
// passed over quietly, such as a race named "unbekannt".
QString downloadCountsText(const PortalRecordCounts &counts)
{
    return QStringLiteral("Datensätze: %1 gelesen, %2 gebucht, %3 abgewiesen.")
        .arg(counts.read)
        .arg(counts.booked)
        .arg(counts.refused);
}

void saveDownloadSettings(const DownloadSettings &pending)
{
    saveAppSettings(downloadSettingsEntries(pending));
}

// Lists only the settings that were filled in, so the others keep their stored values. After a
// download without a booked event that is the link alone.
std::vector<settings::Entry> downloadSettingsEntries(const DownloadSettings &pending)
{
    std::vector<settings::Entry> values;
    if (pending.link)
        values.push_back({kOnlineSection, kEventLinkKeyName, *pending.link});
    if (pending.currentEvent)
        values.push_back({kLastUserSection, kCurrentEventKeyName, QString::number(*pending.currentEvent)});
    // The list resolution and the ranking resolution below share one key name and differ by their
    // section, so the two must not be mixed up.
    if (pending.listResolution)
        values.push_back({kListPrintSection, kResolutionKeyName, *pending.listResolution});
    if (pending.rankingResolution)
        values.push_back({kLastUserSection, kResolutionKeyName, *pending.rankingResolution});
    if (pending.splitCount)
        values.push_back({kLastUserSection, kSplitCountKeyName, *pending.splitCount});
    return values;
}

QString eventLinkSetting()
{
    return appSetting(kOnlineSection, kEventLinkKeyName).trimmed();
}

void saveEventLinkSetting(const QString &link)
{
    saveAppSetting(kOnlineSection, kEventLinkKeyName, link);
}

// Books the organising club and then the event. All keys are reset first: if this record is
// refused, the races, classes and entries after it find no parent and are refused too, instead of
// landing under the event before it.
bool ImportVeranstaltung(const QString &record, DownloadKeys &keys, LogSink &log)
{
    keys.VA_REF = -1;
    keys.LA_REF = 0;
    keys.KL_REF = 0;
    keys.DI_REF = 0;
    keys.MA_REF = 0;
    return refusing(log, [&] {
        const Fields f(record, kEventFields);
        const double listResolution = f.number(5);
        const double rankingResolution = f.number(6);
        const qint32 splitTimes = f.whole(7);
        // Called for its check alone: a field that holds no number is refused here, while
        // CheckVerein gets its text.
        f.whole(10);
        if (!eventDateValue(f.text(2)))
            throw RecordFault{QStringLiteral("\"%1\" ist kein gültiges Datum.").arg(shown(f.text(2)))};
        const QString club = outsideName(f.text(3));
        // The values for both tables are checked before the first write.
        checkValues(QStringLiteral("Verein"), {{"VE_Name", club}, {"VE_Landesverbände", f.text(11)}});
        checkValues(QStringLiteral("Veranstaltung"),
                    {{"VA_Name", eventName(f.text(1))}, {"VA_Ort", eventPlace(f.text(8), f.text(9))}});
        qint32 veRef = 0;
        // The club comes first because the event is stored with its key.
        if (!CheckVerein(club, f.text(10), f.text(11), veRef, log))
            return false;
        qint32 vaRef = 0;
        QString said;
        if (!CheckVeranstaltung(f.text(1), f.text(2), f.text(8), f.text(9), veRef, vaRef, log,
                                keys.chosenEvents.value(record), &said))
            return false;
        // The key is set only after the booking succeeded, so later records never see one from a
        // failed attempt.
        keys.VA_REF = vaRef;
        keys.eventsSaid << said;
        // The settings are only noted here; bookPortalRecords writes them after the commit, and
        // not at all when the run is stopped. With several event records the last one booked
        // decides the current event.
        DownloadSettings &pending = keys.settings;
        pending.currentEvent = vaRef;
        // The date was tested above, so the optional holds a value here.
        keys.currentNamed =
            StoredEvent{vaRef, eventName(f.text(1)), eventPlace(f.text(8), f.text(9)), *eventDateValue(f.text(2))}
                .named();
        if (const auto name = resolutionName(listResolution))
            pending.listResolution = *name;
        if (const auto name = resolutionName(rankingResolution))
            pending.rankingResolution = *name;
        pending.splitCount = QString::number(splitTimes);
        return true;
    });
}

// Books a race under the current event. The keys below the event are reset first, so a class
// cannot slip under the race before this one. VA_REF is left alone, since further races belong to
// the same event.
bool ImportLauf(const QString &record, DownloadKeys &keys, LogSink &log)
{
    keys.LA_REF = 0;
    keys.KL_REF = 0;
    keys.DI_REF = 0;
    keys.MA_REF = 0;
    return refusing(log, [&] {
        const Fields f(record, kRaceFields);
        // No fault is thrown here, so the record counts as read but neither as booked nor as
        // refused. The -1 keeps later classes from being booked under it.
        if (f.text(1) == kUnknown) {
            keys.LA_REF = -1;
            return false;
        }
        needParent(keys.VA_REF, "Die Veranstaltung");
        // Any number other than 0 counts as yes and is stored as 1.
        const bool automatic = f.number(3) != 0;
        const qint32 from = f.whole(4);
        const qint32 to = f.whole(5);
        checkValues(QStringLiteral("Lauf"), {{"LA_Name", f.text(1)}, {"LA_NKG_von", from}, {"LA_NKG_bis", to}});
        qint32 laRef = 0;
        if (!CheckLauf(f.text(1), keys.VA_REF, automatic ? 1 : 0, from, to, laRef, log))
            return false;
        keys.LA_REF = laRef;
        return true;
    });
}

// Books an age class under the current race and resets the keys of class, discipline and team
// first. A new class therefore needs its own discipline record before results can follow.
bool ImportAltersklasse(const QString &record, DownloadKeys &keys, LogSink &log)
{
    keys.KL_REF = 0;
    keys.DI_REF = 0;
    keys.MA_REF = 0;
    return refusing(log, [&] {
        const Fields f(record, kClassFields);
        if (f.text(1) == kUnknown) {
            keys.KL_REF = -1;
            return false;
        }
        needParent(keys.LA_REF, "Der Lauf");
        const qint32 firstYear = f.whole(4);
        const qint32 lastYear = f.whole(5);
        f.number(6); // the fee: "8.50" and "8,50" alike
        const qint32 sortIndex = f.whole(7);
        checkValues(QStringLiteral("Altersklasse"), {{"KL_Beschreibung", f.text(1).trimmed()},
                                                     {"KL_Kz", f.text(2).trimmed()},
                                                     {"KL_Geschlecht", f.text(3)},
                                                     {"KL_JGvon", firstYear},
                                                     {"KL_JGbis", lastYear},
                                                     {"KL_SortIndex", sortIndex},
                                                     {"KL_SonderKz", f.text(8)},
                                                     {"KL_MeisterZeit", f.text(9)}});
        qint32 klRef = 0;
        // The years and the sort index go on as the whole numbers read above, not as the fields'
        // own text: a blank year arrives as "0". The fee keeps its text, trimmed.
        if (!DB_CheckAltersklasse(f.text(1), f.text(2), QString::number(firstYear), QString::number(lastYear),
                                  f.text(3), f.text(6).trimmed(), QString::number(sortIndex), f.text(8), f.text(9),
                                  keys.LA_REF, klRef, log))
            return false;
        keys.KL_REF = klRef;
        return true;
    });
}

// Books a discipline under the current class. The team key is not reset here, because a team
// belongs to the event and the class and not to a discipline.
bool ImportDisziplin(const QString &record, DownloadKeys &keys, LogSink &log)
{
    keys.DI_REF = 0;
    return refusing(log, [&] {
        const Fields f(record, kDisciplineFields);
        if (f.text(1) == kUnknown) {
            keys.DI_REF = -1;
            return false;
        }
        needParent(keys.KL_REF, "Die Altersklasse");
        checkValues(QStringLiteral("Disziplin"), {{"DI_Besch", f.text(1).trimmed()}, {"DI_Kz", f.text(2).trimmed()}});
        qint32 diRef = 0;
        if (!DB_CheckDisziplin(f.text(1), f.text(2), keys.KL_REF, diRef, log))
            return false;
        keys.DI_REF = diRef;
        return true;
    });
}

// Books a team. It needs two parents, the event and the class, and both are tested before any
// number is read.
bool ImportMannschaft(const QString &record, DownloadKeys &keys, LogSink &log)
{
    keys.MA_REF = 0;
    return refusing(log, [&] {
        const Fields f(record, kTeamFields);
        needParent(keys.VA_REF, "Die Veranstaltung");
        needParent(keys.KL_REF, "Die Altersklasse");
        const qint32 mode = f.whole(2);
        const qint32 members = f.whole(3);
        const qint32 sortIndex = f.whole(4);
        checkValues(QStringLiteral("Mannschaften"), {{"MA_Beschreibung", f.text(1).trimmed()},
                                                     {"MA_Wertungsmodus", mode},
                                                     {"MA_AnzTeilnehmer", members},
                                                     {"MA_SortIndex", sortIndex},
                                                     {"MA_MeisterZeit", f.text(5).trimmed()}});
        qint32 maRef = 0;
        // The class key and the numbers are passed as text, in plain decimal form after rounding.
        if (!DB_CheckMannschaft(keys.VA_REF, f.text(1), QString::number(keys.KL_REF), QString::number(mode),
                                QString::number(members), QString::number(sortIndex), f.text(5), maRef, log))
            return false;
        keys.MA_REF = maRef;
        return true;
    });
}

// Books one person in one of two ways, decided by the start number: 0 or a blank field makes a
// registration for the event, any other number a result in a race. No key is reset or set, so any
// number of these records can follow the same race, class and discipline.
bool ImportMeldung(const QString &record, DownloadKeys &keys, LogSink &log)
{
    return refusing(log, [&] {
        const Fields f(record, kEntryFields);
        const qint32 year = f.whole(4);
        checkBirthYear(year);
        const qint32 startNr = f.whole(5);
        f.whole(14);
        const bool registration = startNr == 0;
        const QString surname = outsideName(f.text(1));
        const QString firstName = outsideName(f.text(2));
        const QString club = outsideName(f.text(6));
        checkValues(QStringLiteral("Verein"), {{"VE_Name", club}, {"VE_Landesverbände", f.text(15)}});
        // Field 1 is checked against TN_Vorname and field 2 against TN_Zuname, but in a
        // registration field 1 belongs to AM_Name and field 2 to AM_Vorname. Keep the pairs as
        // they are when a column is added.
        checkValues(
            QStringLiteral("Teilnehmer"),
            {{"TN_Vorname", surname}, {"TN_Zuname", firstName}, {"TN_Geschlecht", f.text(3)}, {"TN_Tel", f.text(7)}});
        qint32 paid = 0;
        qint32 place = 0;
        qint32 ms = 0;
        QString relayAttribute;
        if (registration) {
            // A registration needs the event alone, so it can be booked even when race, class or
            // discipline were refused.
            needParent(keys.VA_REF, "Die Veranstaltung");
            checkValues(QStringLiteral("Anmeldung"),
                        {{"AM_Name", surname}, {"AM_Vorname", firstName}, {"AM_Verein", club}});
        } else {
            needParent(keys.LA_REF, "Der Lauf");
            needParent(keys.KL_REF, "Die Altersklasse");
            needParent(keys.DI_REF, "Die Disziplin");
            // These numbers are read for a result only; in a registration a fault in them goes
            // unnoticed and refuses nothing.
            paid = f.whole(9);
            place = f.whole(11);
            ms = f.whole(12);
            // The four parts are joined even when they are blank, so the text has three commas at
            // all times: "A", "", "C" and "" give "A,,C,", and no attributes at all give ",,,".
            relayAttribute =
                QStringList{f.text(16).trimmed(), f.text(17).trimmed(), f.text(18).trimmed(), f.text(19).trimmed()}
                    .join(QLatin1Char(','));
            checkValues(QStringLiteral("Wertung"), {{"WT_StartNr", startNr},
                                                    {"WT_Platz", place},
                                                    {"WT_AttribExt", relayAttribute},
                                                    {"WT_SonderKz", f.text(20).trimmed()}});
        }
        // Club, participant, then registration or result: each step needs the key that the one
        // before it yields. A refusal at any step ends the record.
        qint32 veRef = 0;
        if (!CheckVerein(club, f.text(14), f.text(15), veRef, log))
            return false;
        qint32 tnRef = 0;
        if (!CheckTeilnehmer(surname, firstName, QString::number(year), f.text(3), f.text(7), f.text(8), veRef,
                             QString(), tnRef, ParticipantWrite{}, log))
            return false;
        if (registration) {
            // The surname waits in AM_Name, as every other writer of registrations keeps it.
            qint32 amRef = 0;
            return CheckAnmeldung(surname, firstName, QString::number(year), f.text(3), club, f.text(7), keys.VA_REF,
                                  amRef, log);
        }
        QString timeText = f.text(10);
        QString netTimeText = QStringLiteral(" ");
        qint32 wtRef = 0;
        // Race, class and discipline that do not belong together are refused
        // there, in the words the windows use; the record's savepoint takes
        // its club and participant back with it.
        return DB_CheckWertung(keys.LA_REF, tnRef, keys.KL_REF, keys.DI_REF, place, timeText, startNr,
                               paid != 0 ? 1 : 0, ms, relayAttribute, f.text(20).trimmed(), netTimeText, 0, wtRef, log,
                               TimeTextWithoutTime::KeepsStoredTimes);
    });
}

// Adds an association unless its code is stored already. It uses none of the shared keys and can
// stand anywhere among the records.
bool ImportLandesverband(const QString &record, DownloadKeys &, LogSink &log)
{
    return refusing(log, [&] {
        const Fields f(record, kAssociationFields);
        checkValues(QStringLiteral("Landesverband"),
                    {{"LVA_Beschreibung", f.text(1).trimmed()}, {"LVA_Kz", f.text(2).trimmed()}});
        // Each download brings the associations again: one of that code is kept as it is.
        const dao::Recordset found = workingDatabase().openRecordset(
            QStringLiteral("SELECT LVA_REF FROM Landesverband WHERE LVA_Kz = ?"), {PRJ_NzStr(f.text(2))});
        // A code that is found changes nothing, yet the record returns true and counts as booked.
        if (found.eof())
            DB_InsertLandesverband(f.text(1), f.text(2));
        return true;
    });
}

// Books a certificate layout together with one of its lines: the fields up to 6 belong to the
// layout and those from 7 on to the line. Fields 2 and 4 are not read. The numbers must all be
// given, so a blank one refuses the record where other kinds would take it as 0.
bool ImportUrkunde(const QString &record, DownloadKeys &, LogSink &log)
{
    return refusing(log, [&] {
        const Fields f(record, kLayoutFields);
        const qint32 orientation = f.given(3);
        const qint32 shiftX = f.given(5);
        const qint32 shiftY = f.given(6);
        const qint32 line = f.given(8);
        const qint32 bold = f.given(9);
        const qint32 fontSize = f.given(10);
        const qint32 red = f.given(11);
        const qint32 green = f.given(12);
        const qint32 blue = f.given(13);
        const qint32 x = f.given(14);
        const qint32 y = f.given(15);
        checkValues(QStringLiteral("Urkunde"), {{"UK_Name", f.text(1)},
                                                {"UK_Orientation", orientation},
                                                {"UK_BlockVerschiebungX", shiftX},
                                                {"UK_BlockVerschiebungY", shiftY}});
        checkValues(QStringLiteral("Urkundezeilen"), {{"UKZ_DBField", f.text(7)},
                                                      {"UKZ_Zeile", line},
                                                      {"UKZ_Fontsize", fontSize},
                                                      {"UKZ_XPos", x},
                                                      {"UKZ_YPos", y},
                                                      {"UKZ_DefaultText", f.text(16)},
                                                      {"UKZ_Fontname", f.text(17)}});
        qint32 ukRef = 0;
        // The layout is booked first because its line is stored under ukRef.
        if (!DB_CheckUrkunde(f.text(1), QStringLiteral("-"), QString(), orientation, shiftX, shiftY, ukRef, log))
            return false;
        qint32 ukzRef = 0;
        // Any number other than 0 makes the line bold, and the three colour numbers travel as one
        // text.
        return DB_CheckUrkundeZeile(ukRef, line, f.text(7), f.text(17), bold != 0 ? 1 : 0, fontSize,
                                    PRJ_RGBText(red, green, blue), x, y, f.text(16), ukzRef, log);
    });
}

// Books an athlete of the master data with the club, without any event, race or class. No shared
// key is read or set.
bool ImportTeilnehmer(const QString &record, DownloadKeys &, LogSink &log)
{
    return refusing(log, [&] {
        const Fields f(record, kAthleteFields);
        const qint32 year = f.whole(4);
        checkBirthYear(year);
        f.whole(7);
        const QString surname = outsideName(f.text(1));
        const QString firstName = outsideName(f.text(2));
        const QString club = outsideName(f.text(8));
        checkValues(QStringLiteral("Verein"), {{"VE_Name", club}});
        checkValues(
            QStringLiteral("Teilnehmer"),
            {{"TN_Vorname", surname}, {"TN_Zuname", firstName}, {"TN_Geschlecht", f.text(3)}, {"TN_Tel", f.text(7)}});
        qint32 veRef = 0;
        // This record carries no association, so the club is checked with an empty one.
        if (!CheckVerein(club, f.text(7), QString(), veRef, log))
            return false;
        qint32 tnRef = 0;
        return CheckTeilnehmer(surname, firstName, QString::number(year), f.text(3), f.text(7), f.text(6), veRef,
                               QString(), tnRef, ParticipantWrite{}, log);
    });
}

// Books the pieces in their order within one write run and counts what became of them. Each record
// is an undoable step of its own, so one that is refused takes nothing of its neighbours with it.
// An AppError refuses just its record; other exceptions leave the function before the commit.
PortalRecordCounts bookPortalRecords(const QStringList &pieces, DownloadKeys &keys, LogSink &log,
                                     const std::function<bool()> &between)
{
    PortalRecordCounts counts;
    dao::Database &db = workingDatabase();
    RecordRun all(db, dao::Lock::Write);
    // The number of pieces is a qsizetype and the progress takes an int, so it is capped at the
    // largest int.
    ui::Progress progress(int(std::min<qsizetype>(pieces.size(), std::numeric_limits<int>::max())));
    // Without any pieces this is -1 and the loop does not run.
    const qsizetype last = pieces.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QString record = pieces.at(i).trimmed();
        const QString tag = record.mid(1, 2);
        const Parser parser = parserOf(tag);
        // An event is logged with its lead character, as the whole record; the other known records
        // and the notes start at the "#".
        if (tag == QLatin1String("#V"))
            log.addLine(record);
        else if (parser || tag == QLatin1String("#I"))
            log.addLine(record.mid(1));
        if (parser) {
            ++counts.read;
            // Made anew for each record, since its flag is never reset. The parser writes to
            // named, which is built on refusals, so the flag sees what the parser logs.
            RefusalCount refusals(log);
            RecordLog named(refusals, QStringLiteral("Satz %1 (%2)").arg(i).arg(tag));
            const bool booked = all.record([&] {
                try {
                    return parser(record, keys, named);
                } catch (const AppError &e) {
                    // A value the table refuses is this record's fault; a fault of the file ends the run.
                    named.report(Report::failure(e, QString()));
                    return false;
                }
            });
            // The log decides before the return value: a record with an "-E-" line counts as
            // refused even if its parser returned true. One that returned false without such a
            // line raises neither count.
            if (refusals.refused)
                ++counts.refused;
            else if (booked)
                ++counts.booked;
        } else if (isRecordPiece(i, record)) {
            // A record that cannot be booked is named.
            ++counts.read;
            ++counts.refused;
            log.addLine(QStringLiteral("-E- Satz %1 (%2): Der Satz hat eine unbekannte Kennung und wurde nicht "
                                       "gebucht: \"%3\"")
                            .arg(i)
                            .arg(tag, shown(record)));
        }
        progress.step();
        // Asked after each piece, blank ones and the last included; an empty function means that
        // the run cannot be stopped.
        if (between && !between()) {
            counts.stopped = true;
            // The pieces ahead are counted and not parsed. A stop after the last piece gives 0
            // unread but still counts as stopped.
            for (qsizetype j = i + 1; j <= last; ++j)
                counts.unread += isRecordPiece(j, pieces.at(j)) ? 1 : 0;
            break;
        }
    }
    // A stopped run commits as well, so the records booked so far stay. The settings follow
    // afterwards, and a failure to save them cannot undo the records.
    all.commit();
    if (counts.stopped) {
        // Of the noted settings a stopped run saves the link alone. The current event, the
        // resolutions and the split count keep their stored values, because the event is only
        // partly booked.
        DownloadSettings keyOnly;
        keyOnly.link = keys.settings.link;
        saveDownloadSettings(keyOnly);
    } else {
        // The run's closing line and box say the current event changed only
        // once the settings file holds it.
        settings::CheckedWrites writes;
        writes.save(downloadSettingsEntries(keys.settings));
        counts.settingsNotSaved = writes.commit();
    }
    return counts;
}

// Runs a download from the key to the closing line. The tests of the reply and the question to the
// user come before the first write to the database, so each early end leaves the data as it was.
// Booking, registrations, places and the closing line then follow in this order.
EventDownload downloadEvent(const QString &key, bool masterData, LogSink &log, const std::function<bool()> &between,
                            const PortalTransport &transport)
{
    EventDownload outcome;
    const QString trimmed = key.trimmed();
    const std::optional<QString> address = portalDownloadAddress(trimmed, masterData);
    // A key that gives no address is not saved either; the outcome goes back with its default
    // values.
    if (!address)
        return outcome;
    DownloadKeys keys;
    keys.settings.link = trimmed;
    // A reply that books nothing still leaves the key, in one write.
    const auto unbooked = [&](EventDownload::End end) {
        // Up to the booking keys.settings holds the link and nothing else, so this write touches
        // no other setting.
        saveDownloadSettings(keys.settings);
        outcome.end = end;
        return outcome;
    };
    // An empty transport means the program's own request; a given one replaces it.
    const QString reply = transport ? transport(*address) : PRJ_HttpGet(*address);
    if (reply.isEmpty())
        return unbooked(EventDownload::End::NoData);
    const QStringList pieces = splitPortalReply(reply);
    if (!isValidPortalReply(pieces)) {
        log.addLine(QStringLiteral("-E- Keine gültigen Daten empfangen! Die Antwort enthält keinen "
                                   "Veranstaltungssatz, es wurde nichts gebucht."));
        return unbooked(EventDownload::End::InvalidData);
    }
    // Tested after the reply is known to contain an event, so a reply of another kind is reported
    // as invalid and not as cut.
    if (const std::optional<QString> cut = cutPortalRecord(pieces)) {
        log.addLine(QStringLiteral("-E- ") + *cut);
        log.addLine(QStringLiteral("-E- Die Übertragung ist abgebrochen, der letzte Datensatz ist unvollständig! "
                                   "Es wurde nichts gebucht."));
        return unbooked(EventDownload::End::Cut);
    }
    // Which stored event the reply means is asked before anything is written.
    std::optional<QHash<QString, qint32>> chosen = chooseDownloadedEvents(pieces);
    if (!chosen) {
        log.addLine(QStringLiteral("-I- Abgleich abgebrochen, es wurde nichts gebucht."));
        return unbooked(EventDownload::End::Cancelled);
    }
    keys.chosenEvents = std::move(*chosen);
    // Read before the booking, which saves the new current event; afterwards there would be no old
    // value left to compare with.
    const qint32 currentBefore = currentEventKey();
    outcome.counts = bookPortalRecords(pieces, keys, log, between);
    // With several event records this is the key of the last one, and -1 if that one was refused.
    outcome.vaRef = keys.VA_REF;
    outcome.events = keys.eventsSaid;
    // The user goes on with the event the download leaves current: the box says so when it changed.
    if (!outcome.counts.stopped && !outcome.counts.settingsNotSaved && keys.settings.currentEvent &&
        *keys.settings.currentEvent != currentBefore)
        outcome.madeCurrent = keys.currentNamed;
    // A stopped run skips the registrations and the places, because the records they rest on are
    // incomplete.
    if (outcome.counts.stopped) {
        outcome.end = EventDownload::End::Stopped;
        log.addLine(downloadEnding(outcome).line);
        return outcome;
    }
    HeldMessage takenBack;
    outcome.registrations = bookDownloadedRegistrations(keys.VA_REF, log, takenBack);
    // The sink may hold a message in other cases too; it counts only when the booking of the
    // registrations was taken back.
    if (outcome.registrations.takenBack)
        outcome.bookingTakenBack = takenBack.text;
    // Comes after the registrations, so that entries they have just added are ranked as well.
    PRJ_SetPlatzierung(nullptr, false);
    // Set before the closing line is made, since downloadEnding picks its words by it.
    outcome.end = EventDownload::End::Done;
    log.addLine(downloadEnding(outcome).line);
    return outcome;
}

// Words the end of a run twice, as one line for the log and as a longer text for the box. The
// first case that applies wins: stopped, registrations taken back, registrations refused, records
// refused, settings not saved, and success when none of these holds. It reads the outcome alone
// and changes nothing.
DownloadEnding downloadEnding(const EventDownload &outcome)
{
    const QString counts = downloadCountsText(outcome.counts);
    // What the download did to the event, below the box's headline.
    QString said =
        outcome.events.isEmpty() ? QString() : QStringLiteral("\r\r") + outcome.events.join(QLatin1Char('\r'));
    if (!outcome.madeCurrent.isEmpty())
        said += QStringLiteral("\r\r") + outcome.madeCurrent + QStringLiteral(" ist jetzt die aktuelle Veranstaltung.");
    // Done is the one end that goes on below. The others return here, so the texts further down
    // can rely on a run that reached its last piece.
    switch (outcome.end) {
    case EventDownload::End::Done:
        break;
    case EventDownload::End::Stopped: {
        const QString unread = QStringLiteral("Nicht gelesen: %1.").arg(outcome.counts.unread);
        return {QStringLiteral("-E- Abgleich abgebrochen! ") + counts + QLatin1Char(' ') + unread +
                    QStringLiteral(" Die Anmeldungen wurden nicht eingebucht, die aktuelle Veranstaltung "
                                   "bleibt unverändert."),
                QStringLiteral("Abgleich abgebrochen!") + said + QStringLiteral("\r\r") + counts + QLatin1Char('\r') +
                    unread +
                    QStringLiteral("\r\rDie gebuchten Datensätze bleiben gespeichert. Die Anmeldungen wurden nicht "
                                   "eingebucht, die aktuelle Veranstaltung bleibt unverändert. Ein neuer Abgleich "
                                   "bucht die übrigen Datensätze."),
                ui::OkOnly | ui::Exclamation};
    }
    // These ends booked nothing, so they get an empty line and an empty box from here.
    case EventDownload::End::NoKey:
    case EventDownload::End::NoData:
    case EventDownload::End::InvalidData:
    case EventDownload::End::Cut:
    case EventDownload::End::Cancelled:
        return {};
    }
    const QString refusedNamed = QStringLiteral("\rDie abgewiesenen Datensätze stehen im Protokoll.");
    const bool refused = outcome.counts.refused > 0;
    // Settings the file did not take were taken back: the records stay booked,
    // the current event stays as it was, and whatever else the run says, this
    // follows it.
    const std::optional<AppError> &notSaved = outcome.counts.settingsNotSaved;
    // Both settings texts are empty when the saving worked, so the cases below append them without
    // asking again.
    const QString settingsLine =
        notSaved ? QStringLiteral(" Die Einstellungen (aktuelle Veranstaltung, Auflösungen, Anzahl Zwischenzeiten) "
                                  "wurden nicht gespeichert: ") +
                       notSaved->description
                 : QString();
    const QString settingsBox =
        notSaved ? QStringLiteral("\r\rDie gebuchten Datensätze bleiben gespeichert, aber die Einstellungen des "
                                  "Abgleichs (aktuelle Veranstaltung, Auflösungen, Anzahl Zwischenzeiten) wurden "
                                  "nicht gespeichert, die aktuelle Veranstaltung bleibt unverändert.\r") +
                       notSaved->description
                 : QString();
    // The message was made for a box and has line breaks; for the log each "\r" becomes a blank,
    // so that the entry stays one line. This case comes first, as the only one marked critical.
    if (!outcome.bookingTakenBack.isEmpty())
        return {QStringLiteral("-E- ") +
                    QString(outcome.bookingTakenBack).replace(QLatin1Char('\r'), QLatin1Char(' ')) + QLatin1Char(' ') +
                    counts + settingsLine,
                outcome.bookingTakenBack + said + QStringLiteral("\r\r") + counts +
                    (refused ? refusedNamed : QString()) + settingsBox,
                ui::OkOnly | ui::Critical};
    const QString withErrors = QStringLiteral("Abgleich mit Fehlern!");
    // The headline names the gravest cause: registrations still waiting or unsaved settings, then
    // refused records, and last registrations that were merely entered already. The refused
    // records are mentioned in the box in each of the three.
    if (outcome.registrations.refusedAny()) {
        // A participant entered already is no success either: its line is red.
        const QString headline = outcome.registrations.waiting > 0 || notSaved ? withErrors
                                 : refused ? QStringLiteral("Abgleich mit abgewiesenen Datensätzen!")
                                           : QStringLiteral("Abgleich mit bereits eingebuchten Anmeldungen!");
        return {QStringLiteral("-E- ") + headline + QLatin1Char(' ') + counts + QLatin1Char(' ') +
                    registrationCountsText(outcome.registrations) + settingsLine,
                headline + said + QStringLiteral("\r\r") + counts + QLatin1Char('\r') +
                    registrationCountsBoxText(outcome.registrations) + (refused ? refusedNamed : QString()) +
                    settingsBox,
                ui::OkOnly | ui::Exclamation};
    }
    // Reached only when no registration was refused. Unsaved settings do not change this headline;
    // they are added at the end of both texts.
    if (refused) {
        const QString headline = QStringLiteral("Abgleich mit abgewiesenen Datensätzen!");
        return {QStringLiteral("-E- ") + headline + QLatin1Char(' ') + counts + settingsLine,
                headline + said + QStringLiteral("\r\r") + counts + refusedNamed + settingsBox,
                ui::OkOnly | ui::Exclamation};
    }
    if (notSaved)
        return {QStringLiteral("-E- ") + withErrors + QLatin1Char(' ') + counts + settingsLine,
                withErrors + said + QStringLiteral("\r\r") + counts + settingsBox, ui::OkOnly | ui::Exclamation};
    // The only ending logged with "-I-": no record and no registration was refused and the
    // settings were saved. Records passed over quietly do not prevent it, and the counts in the
    // line then show more read than booked.
    return {QStringLiteral("-I- Abgleich erfolgreich! ") + counts,
            QStringLiteral("Daten mit dem Rizurizadar abgeglichen!") + said, ui::OkOnly | ui::Information};
}
