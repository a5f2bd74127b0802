#include "online/resultsupload.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "db/entryroutines.h"
#include "db/entryservices.h"
#include "db/getters.h"
#include "db/namesapart.h"
#include "db/placement.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/dao/cursor.h"

#include <QSet>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

const QString kConfirmedMark = QStringLiteral("False");

// The done marks of the section, read once per run; the marks of a run are
// written together at its end, and not at all when a fault ends it.
class UploadMarks {
public:
    UploadMarks()
    {
        for (const auto &[key, value] : settings::GetAllSettings(appTitle(), kUploadMarksSection)) {
            bool isKey = false;
            const qint64 wtRef = key.toLongLong(&isKey);
            if (isKey && !settings::toBool(value, true))
                m_confirmed.insert(wtRef);
        }
    }

    bool confirmed(qint64 wtRef) const { return m_confirmed.contains(wtRef); }
    void confirm(qint64 wtRef)
    {
        m_confirmed.insert(wtRef);
        m_new.emplace_back(QString::number(wtRef), kConfirmedMark);
    }
    void save()
    {
        settings::SaveSettings(appTitle(), kUploadMarksSection, m_new);
        m_new.clear();
    }

private:
    QSet<qint64> m_confirmed;
    std::vector<std::pair<QString, QString>> m_new;
};

// An amount as "7,5" or "10", whatever the system's number settings.
QString amountText(const QVariant &value)
{
    if (value.isNull())
        return portalText(value);
    return portalText(QVariant(value.toDouble()));
}

// The columns of the selection, found once.
struct Columns {
    explicit Columns(const dao::Cursor &rs)
    {
        const auto at = [&rs](const char *name) { return rs.fieldIndex(QString::fromLatin1(name)); };
        WT_Platz = at("WT_Platz");
        WT_StartNr = at("WT_StartNr");
        WT_Bezahlt = at("WT_Bezahlt");
        TN_Vorname = at("TN_Vorname");
        TN_Zuname = at("TN_Zuname");
        TN_Jahrgang = at("TN_Jahrgang");
        TN_Geschlecht = at("TN_Geschlecht");
        TN_StartpassNr = at("TN_StartpassNr");
        VE_Name = at("VE_Name");
        KL_REF = at("KL_REF");
        KL_Kz = at("KL_Kz");
        KL_Beschreibung = at("KL_Beschreibung");
        KL_Sortindex = at("KL_Sortindex");
        KL_Geschlecht = at("KL_Geschlecht");
        KL_JGvon = at("KL_JGvon");
        KL_JGbis = at("KL_JGbis");
        KL_Startgeld = at("KL_Startgeld");
        KL_SonderKz = at("KL_SonderKz");
        KL_MeisterZeit = at("KL_MeisterZeit");
        DI_Besch = at("DI_Besch");
        DI_Kz = at("DI_Kz");
        WT_Zeit = at("WT_Zeit");
        WT_MillSek = at("WT_MillSek");
        WT_MillSekNetto = at("WT_MillSekNetto");
        WT_AttribExt = at("WT_AttribExt");
        WT_SonderKz = at("WT_SonderKz");
        VA_Name = at("VA_Name");
        VA_Ort = at("VA_Ort");
        VA_Datum = at("VA_Datum");
        LA_Name = at("LA_Name");
        LA_AutoStartNr = at("LA_AutoStartNr");
        LA_NKG_von = at("LA_NKG_von");
        LA_NKG_bis = at("LA_NKG_bis");
        WT_REF = at("WT_REF");
    }
    int WT_Platz, WT_StartNr, WT_Bezahlt, TN_Vorname, TN_Zuname, TN_Jahrgang, TN_Geschlecht, TN_StartpassNr, VE_Name,
        KL_REF, KL_Kz, KL_Beschreibung, KL_Sortindex, KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld, KL_SonderKz,
        KL_MeisterZeit, DI_Besch, DI_Kz, WT_Zeit, WT_MillSek, WT_MillSekNetto, WT_AttribExt, WT_SonderKz, VA_Name,
        VA_Ort, VA_Datum, LA_Name, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis, WT_REF;
};

// The results record of one entry, with what every record of the run shares
// read once.
class ResultsRecord {
public:
    // Split times that cannot be read end the run (AppError): a record without
    // them would be confirmed as if whole.
    ResultsRecord(const dao::Cursor &rs, qint32 vaRef, bool loadAll, const QVariant &organiser)
        : m_at(rs), m_vaRef(vaRef), m_organiser(portalText(organiser)), m_splitSlots(splitTimeCount()),
          m_rankingCode(portalResolutionCode(rankingResolutionCode())),
          m_listCode(portalResolutionCode(listResolutionCode())), m_scoringBasis(scoringBasisSetting()),
          m_splitTimes(vaRef, loadAll, m_splitSlots)
    {
    }

    // The fields of the cursor's current row but the last, which says whether
    // the record is the last sent.
    QStringList fields(const dao::Cursor &row)
    {
        const auto v = [&row](int column) { return row.value(column); };
        // Every row is of the one event: its fields are made once.
        if (!m_event) {
            const QStringList place = portalText(v(m_at.VA_Ort)).split(u'/');
            m_event = EventFields{portalText(v(m_at.VA_Name)), place.at(0), place.size() > 1 ? place.at(1) : QString(),
                                  portalDate(v(m_at.VA_Datum))};
        }
        const AttribExtWerte relay = PRJ_ParseAttribExt(v(m_at.WT_AttribExt));
        const Teams &teams = teamsOf(PRJ_NzLong(v(m_at.KL_REF)));
        QStringList f;
        f.reserve(55);
        f << m_event->name << m_organiser << portalText(v(m_at.LA_Name)) << portalFlag(v(m_at.LA_AutoStartNr))
          << portalNumber(v(m_at.LA_NKG_von)) << portalNumber(v(m_at.LA_NKG_bis)) << portalText(v(m_at.KL_Beschreibung))
          << portalText(v(m_at.KL_Kz)) << portalText(v(m_at.KL_Geschlecht)) << portalNumber(v(m_at.KL_JGvon))
          << portalNumber(v(m_at.KL_JGbis)) << amountText(v(m_at.KL_Startgeld)) << portalNumber(v(m_at.KL_Sortindex))
          << portalText(v(m_at.KL_SonderKz)) << portalText(v(m_at.DI_Besch)) << portalText(v(m_at.DI_Kz))
          << portalText(v(m_at.TN_Vorname)) << portalText(v(m_at.TN_Zuname))
          << portalText(v(m_at.TN_Geschlecht)).toLower() << portalNumber(v(m_at.TN_Jahrgang))
          << portalText(v(m_at.VE_Name)) << portalText(v(m_at.TN_StartpassNr)) << portalNumber(v(m_at.WT_StartNr))
          << portalText(v(m_at.WT_Zeit)) << portalNumber(v(m_at.WT_MillSek)) << portalNumber(v(m_at.WT_Platz))
          << splitTimes(row) << m_rankingCode << m_listCode << QString::number(m_splitSlots) << m_event->postcode
          << m_event->town << m_event->date << QString::number(teams.count) << teams.list
          << trimBlanks(relay.StaffelName) << QString::number(relay.StaffelPosition) << trimBlanks(relay.StaffelSoWe)
          << QString::number(relay.StaffelStartNr) << trimBlanks(portalText(v(m_at.WT_SonderKz)))
          << portalFlag(v(m_at.WT_Bezahlt)) << portalNumber(v(m_at.WT_MillSekNetto)) << m_scoringBasis
          << trimBlanks(portalText(v(m_at.KL_MeisterZeit)));
        for (int i = 45; i <= 54; ++i)
            f << QString();
        return f;
    }

private:
    struct EventFields {
        QString name, postcode, town, date;
    };
    struct Teams {
        int count = 0;
        QString list; // "~name~members~sort~mode~time" for each
    };

    // The team definitions of a class do not change during a run: read once per class.
    const Teams &teamsOf(qint32 klRef)
    {
        auto found = m_teams.find(klRef);
        if (found != m_teams.end())
            return found->second;
        Teams teams;
        std::vector<MannschaftsDefinition> definitions;
        if (DB_MA_GetBy_VARef(m_vaRef, klRef, definitions)) {
            teams.count = int(definitions.size());
            for (const MannschaftsDefinition &d : definitions)
                teams.list += QStringList{QString(),
                                          trimBlanks(d.MA_Beschreibung),
                                          QString::number(d.MA_AnzTeilnehmer),
                                          QString::number(d.MA_SortIndex),
                                          QString::number(d.MA_Wertungsmodus),
                                          portalText(d.MA_MeisterZeit)}
                                  .join(u'~');
        }
        return m_teams.emplace(klRef, teams).first->second;
    }

    // "61000,125000," for two split times in three slots; "" without slots.
    QString splitTimes(const dao::Cursor &row)
    {
        return m_splitTimes.field(qint32(row.integer(m_at.WT_REF)), row.value(m_at.WT_MillSek));
    }

    Columns m_at;
    qint32 m_vaRef;
    QString m_organiser;
    int m_splitSlots;
    QString m_rankingCode;
    QString m_listCode;
    QString m_scoringBasis;
    // Read beside the selection in its order: a query per entry cost more than
    // the rest of the record together, and a map of the whole event grew
    // faster than the event.
    SplitTimesByGrossTime m_splitTimes;
    std::unordered_map<qint32, Teams> m_teams;
    std::optional<EventFields> m_event;
};

} // namespace

QString resultsEventLine(qint32 vaRef)
{
    const QString named = vaRef != 0 ? eventApart(vaRef) : QString();
    return named.isEmpty() ? QString() : QStringLiteral("Veranstaltung: ") + named;
}

void deleteUploadMarks()
{
    settings::DeleteSetting(appTitle(), kUploadMarksSection);
}

namespace {

ResultsUploadOutcome sendResults(bool loadAll, LogSink &log, const PortalTransport &send,
                                 const std::function<bool()> &goOn)
{
    using End = ResultsUploadOutcome::End;
    ResultsUploadOutcome outcome;
    const qint32 vaRef = currentEventKey();
    outcome.vaRef = vaRef;
    if (vaRef == 0) {
        outcome.end = End::NoEvent;
        return outcome;
    }
    const dao::Recordset organiser = DB_VA_GetVE_Name(vaRef);
    if (organiser.eof()) {
        outcome.end = End::NoEvent;
        return outcome;
    }

    // The portal gets the stored places: what the event owes is ranked first.
    rankOwedPlaces(vaRef);
    dao::QueryDef query = storedQuery("pS_OnlineUpload");
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    query.setParameter(QStringLiteral("iLA_REF"), 0);
    query.setParameter(QStringLiteral("iKL_Geschlecht"), QStringLiteral("-"));
    query.setParameter(QStringLiteral("iLoadAll"), loadAll ? 1 : 0);
    // One pass in the selection's order, no row held but the current one. A
    // record goes out once the next entry to send is found, so the one sent
    // last knows it is the last; the entries passed over on the way get their
    // progress step after it, as if each had had its turn in order.
    dao::Cursor rows(workingDatabase(), query);
    const Columns at(rows);
    bool onRow = rows.next();
    if (!onRow) {
        outcome.end = End::NoEntries;
        return outcome;
    }
    // Every entry belongs to the one event: its place is checked before anything is sent.
    if (!rows.text(at.VA_Ort).contains(u'/')) {
        outcome.end = End::NoPlace;
        return outcome;
    }

    UploadMarks marks;
    ResultsRecord record(rows, vaRef, loadAll, organiser.field(0));
    const QString base = portalUploadBase();
    ui::Progress progress(dao::countRecords(workingDatabase(), query));
    // Counts an entry read and tells whether it is still to send.
    const auto toSend = [&] {
        ++outcome.selected;
        if (!marks.confirmed(rows.integer(at.WT_REF)))
            return true;
        ++outcome.confirmed;
        return false;
    };
    bool pending = toSend();
    while (onRow) {
        // The entries whose turn ends now: the current one and those passed over after it.
        int turns = 1;
        if (pending) {
            const qint64 wtRef = rows.integer(at.WT_REF);
            const QString startNr = portalNumber(rows.value(at.WT_StartNr));
            QStringList fields = record.fields(rows);
            while ((onRow = rows.next()) && !(pending = toSend()))
                ++turns;
            fields << (onRow ? QStringLiteral("N") : QStringLiteral("Y"));
            const PortalPayload payload = encodePortalRecord(fields);
            for (const int field : payload.changedFields)
                log.addLine(QStringLiteral("-E- Startnummer %1: Feld %2 geändert!").arg(startNr).arg(field));
            const QString reply = send(portalAddress(base, kResultsEndpoint, payload.text));
            ++outcome.sent;
            if (reply.isEmpty()) {
                log.addLine(QStringLiteral("-E- Startnummer %1: Keine Daten aus dem Internet empfangen!").arg(startNr));
            } else if (const std::optional<QString> line = portalConfirmation(reply)) {
                log.addLine(*line);
                marks.confirm(wtRef);
                ++outcome.confirmed;
            } else {
                log.addLine(
                    QStringLiteral("-E- Startnummer %1: Das Portal hat die Wertung nicht bestätigt!").arg(startNr));
            }
        } else {
            // The entries before the first to send.
            while ((onRow = rows.next()) && !(pending = toSend()))
                ++turns;
        }
        for (int i = 0; i < turns && outcome.end != End::Stopped; ++i) {
            progress.step();
            if (!goOn())
                outcome.end = End::Stopped;
        }
        if (outcome.end == End::Stopped)
            break;
    }
    marks.save();
    return outcome;
}

} // namespace

ResultsUploadOutcome uploadResults(bool loadAll, LogSink &log, const PortalTransport &send,
                                   const std::function<bool()> &goOn)
{
    // A fault of the file ends the run with its one message; the run wrote no
    // mark yet, so each of its entries goes again next time.
    try {
        return sendResults(loadAll, log, send, goOn);
    } catch (const AppError &e) {
        log.addLine(QStringLiteral("-E- Übertragung abgebrochen: ") + e.description +
                    QStringLiteral(" Keine Wertung wurde als übertragen vermerkt."));
        throw;
    }
}
