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
#include "db/workingdatabase.h"
#include "online/bookdownload.h"
#include "platform/base/AppError.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/net/http.h"

#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kVALink = QStringLiteral("VALink");
const QString kUnknown = QStringLiteral("unbekannt");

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
    Fields(const QString &record, int needed) : m_fields(record.split(kPortalFieldSeparator))
    {
        if (m_fields.size() < needed)
            throw RecordFault{QStringLiteral("Der Satz hat %1 Felder, erwartet werden mindestens %2.")
                                  .arg(m_fields.size())
                                  .arg(needed)};
    }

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
        const double rounded = std::nearbyint(number(i));
        if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
            throw RecordFault{QStringLiteral("Die Zahl im Feld %1 ist zu groß: \"%2\".").arg(i).arg(shown(text(i)))};
        return qint32(rounded);
    }

    // A whole number that must be given.
    qint32 given(int i) const
    {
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
    values.erase(std::remove_if(values.begin(), values.end(),
                                [](const FieldValue &v) {
                                    return v.value.typeId() == QMetaType::QString &&
                                           v.value.toString().trimmed().isEmpty();
                                }),
                 values.end());
    const QStringList faults = fieldFaults(table, values);
    if (!faults.isEmpty())
        throw RecordFault{faults.join(QLatin1Char(' '))};
}

void checkBirthYear(qint32 year)
{
    const QString fault = birthYearFault(year, ui::services().now().date().year());
    if (!fault.isEmpty())
        throw RecordFault{fault};
}

// A record under an event, race, class or discipline that was not booked
// would land under another one, or under none.
void needParent(qint32 key, const char *parent)
{
    if (key <= 0)
        throw RecordFault{QString::fromUtf8(parent) + QStringLiteral(" zu diesem Satz wurde nicht gebucht.")};
}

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
    static const char *const names[] = {"Sek", "ZehnSek", "HundSek", "MillSek"};
    for (int i = 0; i < 4; ++i)
        if (code == i)
            return QString::fromLatin1(names[i]);
    return std::nullopt;
}

// Counts whether a record left an "-E-" line.
class RefusalCount final : public LogSink {
public:
    explicit RefusalCount(LogSink &log) : m_log(log) {}
    void addLine(const QString &line) override
    {
        if (line.startsWith(QLatin1String("-E-")))
            refused = true;
        m_log.addLine(line);
    }
    bool refused = false;

private:
    LogSink &m_log;
};

using Parser = bool (*)(const QString &, DownloadKeys &, LogSink &);

Parser parserOf(const QString &tag)
{
    static const std::pair<QLatin1String, Parser> parsers[] = {
        {QLatin1String("#V"), ImportVeranstaltung}, {QLatin1String("#L"), ImportLauf},
        {QLatin1String("#K"), ImportAltersklasse},  {QLatin1String("#D"), ImportDisziplin},
        {QLatin1String("#T"), ImportMannschaft},    {QLatin1String("#R"), ImportMeldung},
        {QLatin1String("#A"), ImportLandesverband}, {QLatin1String("#U"), ImportUrkunde},
        {QLatin1String("#S"), ImportTeilnehmer}};
    for (const auto &[name, parser] : parsers)
        if (tag == name)
            return parser;
    return nullptr;
}

} // namespace

std::optional<QString> portalDownloadAddress(const QString &key, bool masterData)
{
    const QString decoded = Base64_Decode(key.trimmed());
    const QUrl url(decoded, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return decoded + QLatin1Char('/') + QString::number(kVersionMajor) + QLatin1Char('/') +
           (masterData ? QLatin1Char('1') : QLatin1Char('0'));
}

QStringList splitPortalReply(const QString &reply)
{
    return reply.split(kPortalRecordSeparator);
}

bool isValidPortalReply(const QStringList &pieces)
{
    return pieces.size() >= 2 && pieces.at(1).size() >= 11;
}

bool ImportVeranstaltung(const QString &record, DownloadKeys &keys, LogSink &log)
{
    keys.VA_REF = -1;
    return refusing(log, [&] {
        const Fields f(record, 12);
        const double listResolution = f.number(5);
        const double rankingResolution = f.number(6);
        const qint32 splitTimes = f.whole(7);
        f.whole(10);
        if (!f.text(2).trimmed().isEmpty() && !parseEventDate(f.text(2)))
            throw RecordFault{QStringLiteral("\"%1\" ist kein gültiges Datum.").arg(shown(f.text(2)))};
        checkValues(QStringLiteral("Verein"), {{"VE_Name", f.text(3)}, {"VE_Landesverbände", f.text(11)}});
        checkValues(QStringLiteral("Veranstaltung"),
                    {{"VA_Name", f.text(1).trimmed()}, {"VA_Ort", f.text(8) + QLatin1Char('/') + f.text(9)}});
        qint32 veRef = 0;
        if (!CheckVerein(f.text(3), f.text(10), f.text(11), veRef, log))
            return false;
        qint32 vaRef = 0;
        if (!CheckVeranstaltung(f.text(1), f.text(2), f.text(8), f.text(9), veRef, vaRef, log))
            return false;
        keys.VA_REF = vaRef;
        saveCurrentEvent(vaRef);
        if (const auto name = resolutionName(listResolution))
            saveAppSetting(kListPrintSection, kResolutionKeyName, *name);
        if (const auto name = resolutionName(rankingResolution))
            saveAppSetting(kLastUserSection, kResolutionKeyName, *name);
        saveAppSetting(kLastUserSection, kSplitCountKeyName, QString::number(splitTimes));
        return true;
    });
}

bool ImportLauf(const QString &record, DownloadKeys &keys, LogSink &log)
{
    keys.LA_REF = 0;
    return refusing(log, [&] {
        const Fields f(record, 6);
        if (f.text(1) == kUnknown) {
            keys.LA_REF = -1;
            return false;
        }
        needParent(keys.VA_REF, "Die Veranstaltung");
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

bool ImportAltersklasse(const QString &record, DownloadKeys &keys, LogSink &log)
{
    keys.KL_REF = 0;
    return refusing(log, [&] {
        const Fields f(record, 10);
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
        if (!DB_CheckAltersklasse(f.text(1), f.text(2), QString::number(firstYear), QString::number(lastYear),
                                  f.text(3), f.text(6).trimmed(), QString::number(sortIndex), f.text(8), f.text(9),
                                  keys.LA_REF, klRef, log))
            return false;
        keys.KL_REF = klRef;
        return true;
    });
}

bool ImportDisziplin(const QString &record, DownloadKeys &keys, LogSink &log)
{
    keys.DI_REF = 0;
    return refusing(log, [&] {
        const Fields f(record, 3);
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

bool ImportMannschaft(const QString &record, DownloadKeys &keys, LogSink &log)
{
    keys.MA_REF = 0;
    return refusing(log, [&] {
        const Fields f(record, 6);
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
        if (!DB_CheckMannschaft(keys.VA_REF, f.text(1), QString::number(keys.KL_REF), QString::number(mode),
                                QString::number(members), QString::number(sortIndex), f.text(5), maRef, log))
            return false;
        keys.MA_REF = maRef;
        return true;
    });
}

bool ImportMeldung(const QString &record, DownloadKeys &keys, LogSink &log)
{
    return refusing(log, [&] {
        const Fields f(record, 21);
        const qint32 year = f.whole(4);
        checkBirthYear(year);
        const qint32 startNr = f.whole(5);
        f.whole(14);
        const bool registration = startNr == 0;
        checkValues(QStringLiteral("Verein"), {{"VE_Name", f.text(6)}, {"VE_Landesverbände", f.text(15)}});
        checkValues(QStringLiteral("Teilnehmer"), {{"TN_Vorname", f.text(1).trimmed()},
                                                   {"TN_Zuname", f.text(2).trimmed()},
                                                   {"TN_Geschlecht", f.text(3)},
                                                   {"TN_Tel", f.text(7)}});
        qint32 paid = 0;
        qint32 place = 0;
        qint32 ms = 0;
        QString relayAttribute;
        if (registration) {
            needParent(keys.VA_REF, "Die Veranstaltung");
            checkValues(QStringLiteral("Anmeldung"),
                        {{"AM_Name", f.text(1)}, {"AM_Vorname", f.text(2)}, {"AM_Verein", f.text(6)}});
        } else {
            needParent(keys.LA_REF, "Der Lauf");
            needParent(keys.KL_REF, "Die Altersklasse");
            needParent(keys.DI_REF, "Die Disziplin");
            paid = f.whole(9);
            place = f.whole(11);
            ms = f.whole(12);
            relayAttribute =
                QStringList{f.text(16).trimmed(), f.text(17).trimmed(), f.text(18).trimmed(), f.text(19).trimmed()}
                    .join(QLatin1Char(','));
            checkValues(QStringLiteral("Wertung"), {{"WT_StartNr", startNr},
                                                    {"WT_Platz", place},
                                                    {"WT_AttribExt", relayAttribute},
                                                    {"WT_SonderKz", f.text(20).trimmed()}});
        }
        qint32 veRef = 0;
        if (!CheckVerein(f.text(6), f.text(14), f.text(15), veRef, log))
            return false;
        qint32 tnRef = 0;
        if (!CheckTeilnehmer(f.text(1), f.text(2), QString::number(year), f.text(3), f.text(7), f.text(8), veRef,
                             QString(), tnRef, ParticipantWrite{}, log))
            return false;
        if (registration) {
            // The surname waits in AM_Name, as every other writer of registrations keeps it.
            qint32 amRef = 0;
            return CheckAnmeldung(f.text(1), f.text(2), QString::number(year), f.text(3), f.text(6), f.text(7),
                                  keys.VA_REF, amRef, log);
        }
        QString timeText = f.text(10);
        QString netTimeText = QStringLiteral(" ");
        qint32 wtRef = 0;
        return DB_CheckWertung(keys.LA_REF, tnRef, keys.KL_REF, keys.DI_REF, place, timeText, startNr,
                               paid != 0 ? 1 : 0, ms, relayAttribute, f.text(20).trimmed(), netTimeText, 0, wtRef, log,
                               TimeTextWithoutTime::KeepsStoredTimes);
    });
}

bool ImportLandesverband(const QString &record, DownloadKeys &, LogSink &log)
{
    return refusing(log, [&] {
        const Fields f(record, 3);
        checkValues(QStringLiteral("Landesverband"),
                    {{"LVA_Beschreibung", f.text(1).trimmed()}, {"LVA_Kz", f.text(2).trimmed()}});
        // Each download brings the associations again: one of that code is kept as it is.
        const dao::Recordset found = workingDatabase().openRecordset(
            QStringLiteral("SELECT LVA_REF FROM Landesverband WHERE LVA_Kz = ?"), {PRJ_NzStr(f.text(2))});
        if (found.eof())
            DB_InsertLandesverband(f.text(1), f.text(2));
        return true;
    });
}

bool ImportUrkunde(const QString &record, DownloadKeys &, LogSink &log)
{
    return refusing(log, [&] {
        const Fields f(record, 18);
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
        if (!DB_CheckUrkunde(f.text(1), QStringLiteral("-"), QString(), orientation, shiftX, shiftY, ukRef, log))
            return false;
        qint32 ukzRef = 0;
        return DB_CheckUrkundeZeile(ukRef, line, f.text(7), f.text(17), bold != 0 ? 1 : 0, fontSize,
                                    PRJ_RGBText(red, green, blue), x, y, f.text(16), ukzRef, log);
    });
}

bool ImportTeilnehmer(const QString &record, DownloadKeys &, LogSink &log)
{
    return refusing(log, [&] {
        const Fields f(record, 9);
        const qint32 year = f.whole(4);
        checkBirthYear(year);
        f.whole(7);
        checkValues(QStringLiteral("Verein"), {{"VE_Name", f.text(8)}});
        checkValues(QStringLiteral("Teilnehmer"), {{"TN_Vorname", f.text(1).trimmed()},
                                                   {"TN_Zuname", f.text(2).trimmed()},
                                                   {"TN_Geschlecht", f.text(3)},
                                                   {"TN_Tel", f.text(7)}});
        qint32 veRef = 0;
        if (!CheckVerein(f.text(8), f.text(7), QString(), veRef, log))
            return false;
        qint32 tnRef = 0;
        return CheckTeilnehmer(f.text(1), f.text(2), QString::number(year), f.text(3), f.text(7), f.text(6), veRef,
                               QString(), tnRef, ParticipantWrite{}, log);
    });
}

PortalRecordCounts bookPortalRecords(const QStringList &pieces, DownloadKeys &keys, LogSink &log,
                                     const std::function<bool()> &between)
{
    PortalRecordCounts counts;
    dao::Database &db = workingDatabase();
    dao::Transaction all(db, dao::Lock::Write);
    ui::Progress progress(int(std::min<qsizetype>(pieces.size(), std::numeric_limits<int>::max())));
    const qsizetype last = pieces.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QString record = pieces.at(i).trimmed();
        const QString tag = record.mid(1, 2);
        const Parser parser = parserOf(tag);
        if (tag == QLatin1String("#V"))
            log.addLine(record);
        else if (parser || tag == QLatin1String("#I"))
            log.addLine(record.mid(1));
        if (parser) {
            ++counts.read;
            RefusalCount refusals(log);
            RecordLog named(refusals, QStringLiteral("Satz %1 (%2)").arg(i).arg(tag));
            dao::Transaction one(db);
            bool booked = false;
            try {
                booked = parser(record, keys, named);
            } catch (const AppError &e) {
                // A value the table refuses is this record's fault; a fault of the file ends the run.
                named.report(Report::failure(e, QString()));
            }
            if (booked)
                one.commit();
            if (refusals.refused)
                ++counts.refused;
            else if (booked)
                ++counts.booked;
        }
        progress.step();
        if (between && !between()) {
            counts.stopped = true;
            break;
        }
    }
    all.commit();
    return counts;
}

EventDownload downloadEvent(const QString &key, bool masterData, LogSink &log, const std::function<bool()> &between,
                            const PortalTransport &transport, LogSink &messages)
{
    EventDownload outcome;
    const QString trimmed = key.trimmed();
    const std::optional<QString> address = portalDownloadAddress(trimmed, masterData);
    if (!address)
        return outcome;
    saveAppSetting(kOnlineSection, kVALink, trimmed);
    const QString reply = transport ? transport(*address) : PRJ_HttpGet(*address);
    if (reply.isEmpty()) {
        outcome.end = EventDownload::End::NoData;
        return outcome;
    }
    const QStringList pieces = splitPortalReply(reply);
    if (!isValidPortalReply(pieces)) {
        outcome.end = EventDownload::End::InvalidData;
        return outcome;
    }
    DownloadKeys keys;
    outcome.counts = bookPortalRecords(pieces, keys, log, between);
    outcome.vaRef = keys.VA_REF;
    if (outcome.counts.stopped) {
        outcome.end = EventDownload::End::Stopped;
        return outcome;
    }
    outcome.bookingFailed = !bookDownloadedRegistrations(keys.VA_REF, log, messages);
    PRJ_SetPlatzierung(nullptr, false);
    const PortalRecordCounts &c = outcome.counts;
    const QString counted =
        QStringLiteral("Datensätze: %1 gelesen, %2 gebucht, %3 abgewiesen.").arg(c.read).arg(c.booked).arg(c.refused);
    log.addLine(c.refused == 0 ? QStringLiteral("-I- Abgleich erfolgreich! ") + counted
                               : QStringLiteral("-E- Abgleich mit abgewiesenen Datensätzen! ") + counted);
    outcome.end = EventDownload::End::Done;
    return outcome;
}
