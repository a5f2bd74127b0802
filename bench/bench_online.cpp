#include "core/logsink.h"
#include "core/timetext.h"
#include "db/layoutsdefaults.h"
#include "db/livemarks.h"
#include "db/recordrun.h"
#include "db/workingdatabase.h"
#include "imports/timebooking.h"
#include "online/livelink.h"
#include "online/masterupload.h"
#include "online/portal.h"
#include "online/portaldownload.h"
#include "online/resultsupload.h"
#include "online/seriesdb.h"
#include "platform/base/codec1252.h"
#include "platform/base/settings.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"
#include "support/benchdatabase.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <vector>

// The online exchanges measured: the portal uploads over one event of 20,000
// entries, and the series export of as many results into one run of the series
// file (MERIX_BENCH_ENTRIES sets both).

namespace {

// --- results upload: the records of every entry against a bare loop of the
// same query that joins each row's cells and encodes them in Base64.

class DroppedLines final : public LogSink {
public:
    void addLine(const QString &) override { ++lines; }
    int lines = 0;
};

// Each pair runs on its own state: the race day's file and settings made
// current again at its start, whatever a benchmark before it switched to.
bench::RaceDay &onRaceDay()
{
    static const QString settingsFolder = [] {
        bench::raceDay();
        return settings::storeFolder();
    }();
    settings::setStoreFolder(settingsFolder);
    gDatenbank = &bench::raceDay().db();
    return bench::raceDay();
}

// The working file and settings folder of a benchmark that brings its own,
// given back at the end of each iteration (untimed).
class OwnFileAndSettings {
public:
    OwnFileAndSettings() : m_db(gDatenbank), m_settings(settings::storeFolder()) {}
    ~OwnFileAndSettings()
    {
        gDatenbank = m_db;
        settings::setStoreFolder(m_settings);
    }
    OwnFileAndSettings(const OwnFileAndSettings &) = delete;
    OwnFileAndSettings &operator=(const OwnFileAndSettings &) = delete;

private:
    dao::Database *m_db;
    QString m_settings;
};

void prepareResultsUpload()
{
    onRaceDay();
    static const bool prepared = [] {
        dao::Database &db = bench::raceDay().db();
        // The portal needs postcode and town apart.
        db.execute(QStringLiteral("UPDATE Veranstaltung SET VA_Ort = '21244/Buchholz' WHERE VA_REF = 1"));
        saveAppSetting(QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QStringLiteral("3"));
        // Two split times per entry, so the records carry them as at a race with split timing.
        dao::Transaction t(db);
        db.execute(QStringLiteral("DELETE FROM Zwischenzeit"));
        db.execute(QStringLiteral("INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) SELECT WT_REF, WT_MillSek / 3 "
                                  "FROM Wertung"));
        db.execute(QStringLiteral("INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) SELECT WT_REF, WT_MillSek * 2 / 3 "
                                  "FROM Wertung"));
        t.commit();
        deleteUploadMarks();
        return true;
    }();
    (void)prepared;
}

// Every record encoded, the transport a recorder that confirms nothing.
void BM_ResultsUploadRecords(benchmark::State &state)
{
    prepareResultsUpload();
    for (auto _ : state) {
        qint64 bytes = 0;
        DroppedLines log;
        const ResultsUploadOutcome outcome = uploadResults(
            false, log,
            [&bytes](const QString &address) {
                bytes += address.size();
                return QString();
            },
            [] { return true; });
        state.counters["records"] = outcome.sent;
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ResultsUploadRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ResultsUploadBareLoop(benchmark::State &state)
{
    prepareResultsUpload();
    for (auto _ : state) {
        qint64 bytes = 0;
        dao::QueryDef query = storedQuery("pS_OnlineUpload");
        query.setParameter(QStringLiteral("iVA_REF"), 1);
        query.setParameter(QStringLiteral("iLA_REF"), 0);
        query.setParameter(QStringLiteral("iKL_Geschlecht"), QStringLiteral("-"));
        query.setParameter(QStringLiteral("iLoadAll"), 0);
        const dao::Recordset rows = query.openRecordset();
        for (const auto &row : rows.rows()) {
            QStringList cells;
            cells.reserve(qsizetype(row.size()));
            for (const QVariant &value : row)
                cells << value.toString();
            bytes += files::toWindows1252(cells.join(u'#')).toBase64().size();
        }
        state.counters["records"] = double(rows.rows().size());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ResultsUploadBareLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// As many results as the race day has entries.
int seriesRows()
{
    return bench::entryCount();
}

TeilnehmerErgebnisse seriesBenchRows()
{
    TeilnehmerErgebnisse rows(static_cast<std::size_t>(seriesRows()));
    for (int i = 0; i < seriesRows(); ++i) {
        TeilnehmerErgebnis &r = rows[std::size_t(i)];
        r.TN_Vorname = QStringLiteral("Läufer %1 ").arg(i);
        r.TN_Zuname = QStringLiteral(" Vorname");
        r.TN_Jahrgang = 1950 + i % 50;
        r.VE_Name = QStringLiteral("Verein %1").arg(i % 200);
        r.KL_Kz = QStringLiteral("M40");
        r.WT_Zeit = QStringLiteral("00:%1:00").arg(30 + i % 30);
        r.WT_Platz = i % 100 + 1;
        r.VA_Ort = QStringLiteral("21244/Buchholz");
        r.VA_Datum = QDateTime(QDate(2024, 5, 12), QTime());
    }
    return rows;
}

// A new series file with runs 1 to 3 and the points of places 1 to 100.
QString freshSeriesBenchFile(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("Serie.db"));
    QFile::remove(path);
    auto db = dao::Database::createPlain(path);
    QString columns;
    for (int run = 1; run <= 3; ++run)
        columns += QStringLiteral(", Lauf_%1_punkte INTEGER, Lauf_%1_ort TEXT, Lauf_%1_zeit TEXT, Lauf_%1_datum TEXT")
                       .arg(run);
    db->execute(QStringLiteral("CREATE TABLE teilnehmer (ID INTEGER PRIMARY KEY, Vorname TEXT, Zuname TEXT, "
                               "Jahrgang INTEGER, Verein TEXT, Altersklasse TEXT%1, "
                               "UNIQUE (Vorname, Zuname, Jahrgang, Verein))")
                    .arg(columns));
    db->execute(QStringLiteral("CREATE TABLE Punkteverteilung (Platz INTEGER, Punkte INTEGER)"));
    dao::Transaction t(*db);
    for (int place = 1; place <= 100; ++place)
        db->execute(QStringLiteral("INSERT INTO Punkteverteilung VALUES (?1, ?2)"), {place, 101 - place});
    t.commit();
    return path;
}

void BM_SeriesExportRun(benchmark::State &state)
{
    const TeilnehmerErgebnisse rows = seriesBenchRows();
    QTemporaryDir folder;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshSeriesBenchFile(folder);
        state.ResumeTiming();
        SeriesDatabase series(path);
        const SeriesPoints points = series.points();
        LineLog skipped;
        const SeriesWriteCount count = series.writeRun(
            rows, 1, [&points](qint32 place) { return points.forPlace(place); }, skipped);
        benchmark::DoNotOptimize(count.exported);
    }
    state.SetItemsProcessed(state.iterations() * seriesRows());
}
BENCHMARK(BM_SeriesExportRun)->Unit(benchmark::kMillisecond);

// The same rows as the same bound inserts in one transaction: no savepoints,
// no points table.
void BM_SeriesBareInserts(benchmark::State &state)
{
    const TeilnehmerErgebnisse rows = seriesBenchRows();
    QTemporaryDir folder;
    const QString insert = QStringLiteral(
        "INSERT INTO teilnehmer (Vorname, Zuname, Jahrgang, Verein, Altersklasse, Lauf_1_punkte, Lauf_1_ort, "
        "Lauf_1_zeit, Lauf_1_datum) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshSeriesBenchFile(folder);
        state.ResumeTiming();
        auto db = dao::Database::openPlain(path, dao::Database::Access::ReadWrite);
        dao::Transaction t(*db, dao::Lock::Exclusive);
        for (const TeilnehmerErgebnis &r : rows)
            db->execute(insert,
                        {r.TN_Vorname.trimmed(), r.TN_Zuname.trimmed(), r.TN_Jahrgang, r.VE_Name.trimmed(),
                         r.KL_Kz.trimmed(), 101 - r.WT_Platz, r.VA_Ort.trimmed(), r.WT_Zeit.trimmed(),
                         r.VA_Datum.toString(QStringLiteral("dd.MM.yyyy"))},
                        true);
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * seriesRows());
}
BENCHMARK(BM_SeriesBareInserts)->Unit(benchmark::kMillisecond);

// --- event download: a reply of 10,000 registrations ("#R" without a start
// number) booked, their registrations entered with automatic numbers and the
// event ranked, against the same look-ups and inserts as bare statements in
// one transaction. Each run starts on a fresh database file.

constexpr int kDownloadRecords = 10000;

// The records of a portal reply, as the event download reads them.
const QChar kPortalField = QChar(0xA7);
const QChar kPortalRecord = QChar(0xB5);

QString portalRecord(const char *tag, const QStringList &fields)
{
    return QStringLiteral("x") + QLatin1String(tag) + kPortalField + fields.join(kPortalField);
}

QString portalEvent()
{
    return portalRecord("#V", {QStringLiteral("Portallauf"), QStringLiteral("16.05.2026"), QStringLiteral("LG Portal"),
                               QString(), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("0"),
                               QStringLiteral("21244"), QStringLiteral("Buchholz"), QStringLiteral("1"),
                               QStringLiteral("/NLV")});
}

// The event's race, its one class and discipline, after the event.
QStringList portalRaceClassDiscipline()
{
    return {
        portalRecord("#L", {QStringLiteral("10 km"), QString(), QStringLiteral("1"), QStringLiteral("0"),
                            QStringLiteral("30000")}),
        portalRecord("#K", {QStringLiteral("Alle"), QStringLiteral("A"), QStringLiteral("m"), QStringLiteral("1900"),
                            QStringLiteral("2020"), QStringLiteral("10"), QStringLiteral("1"), QString(), QString()}),
        portalRecord("#D", {QStringLiteral("Lauf"), QStringLiteral("L")})};
}

// Registration i without a start number; with one, an entry.
QString portalRegistration(int i, int startNr = 0)
{
    QStringList fields{QStringLiteral("Läufer %1").arg(i),
                       QStringLiteral("Vorname"),
                       QStringLiteral("m"),
                       QString::number(1950 + i % 50),
                       QString::number(startNr),
                       QStringLiteral("Verein %1").arg(i % 200),
                       QString(),
                       QString(),
                       QStringLiteral("0"),
                       QString(),
                       QStringLiteral("0"),
                       QStringLiteral("0")};
    for (int empty = 0; empty < 8; ++empty)
        fields << QString();
    return portalRecord("#R", fields);
}

QString downloadBenchReply()
{
    QStringList records = QStringList{portalEvent()} + portalRaceClassDiscipline();
    for (int i = 0; i < kDownloadRecords; ++i)
        records << portalRegistration(i);
    return QStringLiteral("OK") + kPortalRecord + records.join(kPortalRecord);
}

// One download of the reply as the user's, into a fresh file made and given
// back untimed: what it booked and the entries the file then holds.
struct FreshDownload {
    EventDownload outcome;
    int entries = 0;
};
FreshDownload downloadIntoFreshFile(benchmark::State &state, const QString &reply)
{
    state.PauseTiming();
    std::optional<OwnFileAndSettings> own(std::in_place);
    std::optional<QTemporaryDir> folder(std::in_place);
    std::unique_ptr<dao::Database> db = bench::openBenchDatabase(*folder);
    DroppedLines log;
    state.ResumeTiming();
    FreshDownload done;
    done.outcome = downloadEvent(
        Base64_Encode(QStringLiteral("http://127.0.0.1/va/x")), false, log, [] { return true; },
        [&reply](const QString &) { return reply; });
    state.PauseTiming();
    done.entries = db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM Wertung")).field(0).toInt();
    own.reset();
    db.reset();
    folder.reset();
    state.ResumeTiming();
    return done;
}

void BM_EventDownloadRegistrations(benchmark::State &state)
{
    const QString reply = downloadBenchReply();
    for (auto _ : state) {
        const FreshDownload done = downloadIntoFreshFile(state, reply);
        state.counters["booked"] = done.outcome.counts.booked;
        state.counters["entries"] = double(done.entries);
    }
}
BENCHMARK(BM_EventDownloadRegistrations)->Unit(benchmark::kMillisecond)->Iterations(3);

// The event a bare baseline books into, made with bare inserts: the organiser
// club, the event, its race "10 km" (numbers 0 to 30000), one age class and
// its discipline.
struct BareEvent {
    QVariant event, race, ageClass, discipline;
};
BareEvent insertBareEvent(dao::Database &db)
{
    BareEvent made;
    db.execute(QStringLiteral("INSERT INTO Verein (VE_Nummer, VE_Name, VE_Landesverbände) VALUES (1, 'LG "
                              "Portal', '/NLV')"));
    db.execute(QStringLiteral("INSERT INTO Veranstaltung (VA_Name, VE_REF, UK_REF, VA_Ort) VALUES ('Portallauf', "
                              "?, ?, '21244/Buchholz')"),
               QVariantList{db.lastInsertId(), defaultLayoutKey(true)});
    made.event = db.lastInsertId();
    db.execute(QStringLiteral("INSERT INTO Lauf (LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) VALUES "
                              "('10 km', ?, -1, 0, 30000)"),
               QVariantList{made.event});
    made.race = db.lastInsertId();
    db.execute(QStringLiteral("INSERT INTO Altersklasse (KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, "
                              "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (1, ?, 'A', 'Alle', 'm', "
                              "1900, 2020, 10)"),
               QVariantList{made.race});
    made.ageClass = db.lastInsertId();
    db.execute(QStringLiteral("INSERT INTO Disziplin (DI_Kz, KL_REF, DI_Besch) VALUES ('L', ?, 'Lauf')"),
               QVariantList{made.ageClass});
    made.discipline = db.lastInsertId();
    return made;
}

// A fresh file of a bare baseline with its event, its look-ups as bare
// statements; made and given back untimed.
class BareFile {
public:
    BareFile() : m_db(bench::openBenchDatabase(m_folder)), m_event(insertBareEvent(*m_db)) {}
    dao::Database &db() { return *m_db; }
    const BareEvent &event() const { return m_event; }
    // The first cell of the select's first row; Null without a row.
    QVariant key(const QString &sql, const QVariantList &values)
    {
        const dao::Recordset found = m_db->openRecordset(sql, values);
        return found.eof() ? QVariant() : found.field(0);
    }
    // The club of that name, inserted when new, as the download finds it.
    QVariant club(const QString &name)
    {
        const QString byName = QStringLiteral("SELECT VE_REF FROM Verein WHERE VE_Name = ?");
        QVariant found = key(byName, {name});
        if (found.isNull()) {
            m_db->execute(
                QStringLiteral("INSERT INTO Verein (VE_Nummer, VE_Name, VE_Landesverbände) VALUES (0, ?, ' ')"),
                QVariantList{name});
            found = key(byName, {name});
        }
        return found;
    }
    static inline const QString personByName =
        QStringLiteral("SELECT TN_REF FROM Teilnehmer WHERE TN_Vorname = ? AND TN_Zuname = ? AND TN_Jahrgang = ? AND "
                       "TN_Geschlecht = ? AND VE_REF = ?");

private:
    OwnFileAndSettings m_own;
    QTemporaryDir m_folder;
    std::unique_ptr<dao::Database> m_db;
    BareEvent m_event;
};

// The baseline: the same look-ups and inserts as bare statements in one
// transaction. Per record the club looked up (inserted when new), the
// participant and the registration each looked up and inserted; then per
// registration club, participant, the fitting race, an entry of the
// participant and the race's highest number looked up, the entry inserted and
// the registration deleted. Each record and each registration in a savepoint
// of its own, as the download keeps or rolls back each alone.
void BM_EventDownloadBareStatements(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<BareFile> bare(std::in_place);
        dao::Database *db = &bare->db();
        state.ResumeTiming();
        dao::Transaction t(*db, dao::Lock::Write);
        auto key = [&](const QString &sql, const QVariantList &values) { return bare->key(sql, values); };
        const BareEvent &made = bare->event();
        const QVariant event = made.event, race = made.race, ageClass = made.ageClass;
        const QString clubByName = QStringLiteral("SELECT VE_REF FROM Verein WHERE VE_Name = ?");
        const QString &personByName = BareFile::personByName;
        const QString registrationByName =
            QStringLiteral("SELECT AM_REF FROM Anmeldung WHERE VA_REF = ? AND AM_Name = ? AND AM_Vorname = ? AND "
                           "AM_Jahrgang = ? AND AM_Geschlecht = ? AND AM_Verein = ?");
        const QString savepoint = QStringLiteral("SAVEPOINT record"), release = QStringLiteral("RELEASE record");
        for (int i = 0; i < kDownloadRecords; ++i) {
            db->execute(savepoint);
            const QString club = QStringLiteral("Verein %1").arg(i % 200);
            const QVariant clubKey = bare->club(club);
            const QVariantList person{QStringLiteral("Läufer %1").arg(i), QStringLiteral("Vorname"), 1950 + i % 50,
                                      QStringLiteral("m")};
            if (key(personByName, person + QVariantList{clubKey}).isNull())
                db->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_Vorname, TN_Zuname, TN_Jahrgang, "
                                           "TN_Geschlecht, VE_REF) VALUES (?, ?, ?, ?, ?)"),
                            person + QVariantList{clubKey});
            const QVariantList registration = QVariantList{event} + person + QVariantList{club};
            if (key(registrationByName, registration).isNull())
                db->execute(QStringLiteral("INSERT INTO Anmeldung (VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, "
                                           "AM_Geschlecht, AM_Verein, AM_Chipnummer, AM_StartpassNr, AM_EMail, "
                                           "AM_Lauf) VALUES (?, ?, ?, ?, ?, ?, 0, ' ', ' ', ' ')"),
                            registration);
            db->execute(release);
        }
        dao::Recordset waiting = db->openRecordset(
            QStringLiteral("SELECT AM_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, AM_Verein FROM Anmeldung"));
        for (; !waiting.eof(); waiting.moveNext()) {
            db->execute(savepoint);
            const QVariant clubKey = key(clubByName, {waiting.field(5)});
            const QVariant personKey =
                key(personByName, {waiting.field(1), waiting.field(2), waiting.field(3), waiting.field(4), clubKey});
            const dao::Recordset fitting = db->openRecordset(
                QStringLiteral("SELECT Altersklasse.KL_REF, Disziplin.DI_REF, Lauf.LA_REF FROM Lauf INNER JOIN "
                               "Altersklasse ON Lauf.LA_REF = Altersklasse.LA_REF INNER JOIN Disziplin ON "
                               "Altersklasse.KL_REF = Disziplin.KL_REF WHERE Lauf.VA_REF = ? AND KL_Geschlecht = ? "
                               "AND KL_JGvon <= ? AND KL_JGbis >= ?"),
                {event, waiting.field(4), waiting.field(3), waiting.field(3)});
            if (!key(QStringLiteral("SELECT 1 FROM Wertung WHERE TN_REF = ? AND +LA_REF = ?"), {personKey, race})
                     .isNull()) {
                db->execute(release);
                continue;
            }
            const QVariant highest =
                key(QStringLiteral("SELECT MAX(WT_StartNr) FROM Wertung WHERE LA_REF = ?"), {race});
            db->execute(QStringLiteral("INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, "
                                       "WT_Zeit, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger) VALUES "
                                       "(?, ?, ?, ?, ?, 0, '00:00:00', 0, 0, 0, 0)"),
                        QVariantList{fitting.field(1), race, ageClass, highest.toInt() + 1, personKey});
            db->execute(QStringLiteral("DELETE FROM Anmeldung WHERE AM_REF = ?"), QVariantList{waiting.field(0)});
            db->execute(release);
        }
        t.commit();
        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EventDownloadBareStatements)->Unit(benchmark::kMillisecond)->Iterations(3);
// --- event download of a big reply: the master data of a portal (athletes,
// "#S"), every twentieth record a registration and every five-hundredth the
// event again, up to the size asked for in MB. Booked like the reply of a user's
// download on a fresh database file; 1 MB against 10 MB shows whether the time
// grows with the reply alone.

QString bigDownloadReply(qint64 megabytes, int &records)
{
    const QString event = portalEvent();
    QString reply = QStringLiteral("OK") + kPortalRecord + event;
    for (const QString &r : portalRaceClassDiscipline())
        reply += kPortalRecord + r;
    records = 4;
    const qint64 size = megabytes * 1024 * 1024;
    for (int i = 0; reply.size() < size; ++i, ++records) {
        reply += kPortalRecord;
        if (i % 500 == 499)
            reply += event;
        else if (i % 20 == 19)
            reply += portalRegistration(i);
        else
            reply += portalRecord("#S", {QStringLiteral("Athlet %1").arg(i), QStringLiteral("Vorname"),
                                         i % 2 ? QStringLiteral("m") : QStringLiteral("w"),
                                         QString::number(1950 + i % 60), QString(), QString::number(100000 + i),
                                         QString::number(i % 300), QStringLiteral("Verein %1").arg(i % 300)});
    }
    return reply;
}

void BM_EventDownloadBigReply(benchmark::State &state)
{
    dao::Database *previous = gDatenbank;
    int records = 0;
    const QString reply = bigDownloadReply(state.range(0), records);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const std::unique_ptr<dao::Database> db = bench::openBenchDatabase(folder);
        DroppedLines log;
        state.ResumeTiming();
        const EventDownload outcome = downloadEvent(
            Base64_Encode(QStringLiteral("http://127.0.0.1/va/x")), true, log, [] { return true; },
            [&reply](const QString &) { return reply; });
        state.counters["booked"] = outcome.counts.booked;
        state.counters["refused"] = outcome.counts.refused;
        state.PauseTiming();
        gDatenbank = previous;
        state.ResumeTiming();
    }
    state.counters["records"] = records;
    state.counters["MB"] = double(reply.size()) / (1024 * 1024);
    gDatenbank = previous;
}
BENCHMARK(BM_EventDownloadBigReply)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- event download of entries with start numbers: 2,000, 20,000 and
// 100,000 "#R" records of new participants in 200 clubs, all entered into the
// one race of the event, against a bare loop of the same look-ups and inserts
// with a savepoint per record. A start number is 16 bits and the race numbers
// 0 to 30,000: the numbers run from 1 to 30,000 and begin again, as the
// download books a number it is given without asking whether it is taken.
// Each run starts on a fresh database file; the time per entry must not grow
// with the race.

int numberedEntryNumber(int i)
{
    return 1 + i % 30000;
}

QString numberedEntriesReply(int entries)
{
    QStringList records = QStringList{portalEvent()} + portalRaceClassDiscipline();
    for (int i = 0; i < entries; ++i)
        records << portalRegistration(i, numberedEntryNumber(i));
    return QStringLiteral("OK") + kPortalRecord + records.join(kPortalRecord);
}

void BM_EventDownloadNumberedEntries(benchmark::State &state)
{
    const int entries = int(state.range(0));
    const QString reply = numberedEntriesReply(entries);
    for (auto _ : state) {
        const FreshDownload done = downloadIntoFreshFile(state, reply);
        state.counters["booked"] = done.outcome.counts.booked;
        if (done.entries != entries)
            state.SkipWithError("not every entry was booked");
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_EventDownloadNumberedEntries)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EventDownloadNumberedEntries)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The baseline: per record the club looked up (inserted and looked up again
// when new), the participant looked up, inserted and looked up again, race,
// class and discipline checked together, the participant's entry in the race
// looked up, inserted and looked up again, in a savepoint of its own; all in
// one transaction.
void BM_EventDownloadNumberedEntriesBare(benchmark::State &state)
{
    const int entries = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<BareFile> bare(std::in_place);
        dao::Database *db = &bare->db();
        state.ResumeTiming();
        dao::Transaction t(*db, dao::Lock::Write);
        auto key = [&](const QString &sql, const QVariantList &values) { return bare->key(sql, values); };
        const BareEvent &made = bare->event();
        const QVariant race = made.race, ageClass = made.ageClass, discipline = made.discipline;
        const QString clubByName = QStringLiteral("SELECT VE_REF FROM Verein WHERE VE_Name = ?");
        const QString &personByName = BareFile::personByName;
        const QString together = QStringLiteral(
            "SELECT 1 FROM Disziplin INNER JOIN Altersklasse ON Altersklasse.KL_REF = Disziplin.KL_REF INNER JOIN "
            "Lauf ON Lauf.LA_REF = Altersklasse.LA_REF WHERE Disziplin.DI_REF = ? AND Altersklasse.KL_REF = ? AND "
            "Lauf.LA_REF = ?");
        const QString entryOf = QStringLiteral("SELECT WT_REF FROM Wertung WHERE TN_REF = ? AND +LA_REF = ?");
        const QString savepoint = QStringLiteral("SAVEPOINT record"), release = QStringLiteral("RELEASE record");
        for (int i = 0; i < entries; ++i) {
            db->execute(savepoint);
            const QString club = QStringLiteral("Verein %1").arg(i % 200);
            const QVariant clubKey = bare->club(club);
            const QVariantList person{QStringLiteral("Läufer %1").arg(i), QStringLiteral("Vorname"), 1950 + i % 50,
                                      QStringLiteral("m"), clubKey};
            QVariant personKey = key(personByName, person);
            if (personKey.isNull()) {
                db->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_Vorname, TN_Zuname, TN_Jahrgang, "
                                           "TN_Geschlecht, VE_REF) VALUES (?, ?, ?, ?, ?)"),
                            person);
                personKey = key(personByName, person);
            }
            if (key(together, {discipline, ageClass, race}).isNull())
                state.SkipWithError("race, class and discipline do not belong together");
            if (key(entryOf, {personKey, race}).isNull()) {
                db->execute(QStringLiteral("INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, "
                                           "WT_Platz, WT_Zeit, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, "
                                           "WT_Titelverteidiger) VALUES (?, ?, ?, ?, ?, 0, '00:00:00', 0, 0, 0, 0)"),
                            QVariantList{discipline, race, ageClass, numberedEntryNumber(i), personKey});
                key(entryOf, {personKey, race});
            }
            db->execute(release);
        }
        t.commit();
        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_EventDownloadNumberedEntriesBare)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EventDownloadNumberedEntriesBare)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- master data and the live link: the uploads of as many start-pass rows as
// the race day has entries and of every athlete of the race day with the
// transport a recorder, each against a bare loop of the same reads and record
// encoding into the request address; a live pass over a log of as many lines
// handled before against a bare read of the file's lines.

int masterRows()
{
    return bench::entryCount();
}

std::vector<QStringList> masterStartPassRows()
{
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(masterRows()));
    for (int i = 0; i < masterRows(); ++i)
        rows.push_back({QStringLiteral("Läufer %1").arg(i), QStringLiteral("Vorname"), QString::number(1950 + i % 50),
                        QString::number(i % 2), QStringLiteral("SP%1").arg(i), QStringLiteral("Verein %1").arg(i % 200),
                        QStringLiteral("V%1").arg(i % 200)});
    return rows;
}

// The request's address only counted, the portal confirming each record.
QString masterRecorder(qint64 &bytes, const QString &address)
{
    bytes += address.size();
    return QStringLiteral("-I- OK-II-");
}

void BM_StartPassUpload(benchmark::State &state)
{
    onRaceDay();
    const std::vector<QStringList> rows = masterStartPassRows();
    for (auto _ : state) {
        qint64 bytes = 0;
        DroppedLines log;
        const UploadRun run = uploadStartPasses(
            rows, log, [&bytes](const QString &address) { return masterRecorder(bytes, address); },
            [](int) { return true; });
        state.counters["records"] = run.sent;
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_StartPassUpload)->Unit(benchmark::kMillisecond);

void BM_StartPassBareLoop(benchmark::State &state)
{
    onRaceDay();
    const std::vector<QStringList> rows = masterStartPassRows();
    const QString base = portalUploadBase();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
            bytes += portalAddress(base, kStartPassEndpoint,
                                   encodePortalRecord(rows[i] + QStringList{QString::number(i)}).text)
                         .size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_StartPassBareLoop)->Unit(benchmark::kMillisecond);

void BM_AthletesUpload(benchmark::State &state)
{
    onRaceDay();
    for (auto _ : state) {
        qint64 bytes = 0;
        DroppedLines log;
        const UploadRun run = uploadAthletes(
            log, [&bytes](const QString &address) { return masterRecorder(bytes, address); }, [] { return true; });
        state.counters["records"] = run.sent;
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_AthletesUpload)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AthletesBareLoop(benchmark::State &state)
{
    onRaceDay();
    const QString base = portalUploadBase();
    for (auto _ : state) {
        qint64 bytes = 0;
        int records = 0;
        dao::Cursor rows(workingDatabase(), storedQuery("pS_frmPrefsTN"));
        const int columns[] = {
            rows.fieldIndex(QStringLiteral("TN_Vorname")),    rows.fieldIndex(QStringLiteral("TN_Zuname")),
            rows.fieldIndex(QStringLiteral("TN_Geschlecht")), rows.fieldIndex(QStringLiteral("TN_Jahrgang")),
            rows.fieldIndex(QStringLiteral("VE_Name")),       rows.fieldIndex(QStringLiteral("TN_StartpassNr"))};
        while (rows.next()) {
            QStringList cells;
            for (const int column : columns)
                cells << rows.value(column).toString();
            bytes += portalAddress(base, kAthletesEndpoint, encodePortalRecord(cells).text).size();
            ++records;
        }
        state.counters["records"] = records;
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_AthletesBareLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// The i-th line of a stopwatch log: its number, stamp and times.
struct LiveLogLine {
    QByteArray startNr;
    QByteArray stamp;
    qint64 grossMs = 0;
    qint64 netMs = 0;
    QByteArray text() const
    {
        return "7;" + QByteArray::number(grossMs) + ';' + QByteArray::number(netMs) + ';' + startNr + ';' + stamp +
               "\r\n";
    }
};
LiveLogLine liveLogLine(int i, const char *stampPrefix)
{
    return {QByteArray::number(1 + i % 20000), stampPrefix + QByteArray::number(i), 1800000 + i, 1790000 + i};
}

// A stopwatch log of masterRows() lines, every one marked done in the file.
QString handledLiveLog(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("stoppuhr.log"));
    QByteArray log;
    dao::Database &db = bench::raceDay().db();
    dao::Transaction marks(db);
    db.execute(QStringLiteral("DELETE FROM Direkteinbuchung"));
    for (int i = 0; i < masterRows(); ++i) {
        const LiveLogLine line = liveLogLine(i, "T");
        log += line.text();
        markLiveLine(db, {QString::fromLatin1(line.startNr + '/' + line.stamp), line.grossMs, line.netMs}, 1, false);
    }
    marks.commit();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(log) != log.size())
        throw std::runtime_error("cannot write the stopwatch log");
    return path;
}

// A link that has met every line of a handled log once, as at every pass but its first.
struct LinkPastHandledLog {
    LinkPastHandledLog()
    {
        onRaceDay();
        path = handledLiveLog(folder);
        DroppedLines first;
        link.pass(path, LiveSending{}, first, {});
    }
    QTemporaryDir folder;
    QString path;
    LiveLink link;
};

void BM_LiveLinkPassOverHandledLines(benchmark::State &state)
{
    LinkPastHandledLog live;
    for (auto _ : state) {
        DroppedLines log;
        const LivePassOutcome outcome = live.link.pass(live.path, LiveSending{}, log, {});
        if (outcome.handled != 0 || log.lines != 0)
            state.SkipWithError("a handled line was booked again");
    }
    state.SetItemsProcessed(state.iterations() * masterRows());
}
BENCHMARK(BM_LiveLinkPassOverHandledLines)->Unit(benchmark::kMillisecond);

void BM_LiveLinkBareRead(benchmark::State &state)
{
    onRaceDay();
    QTemporaryDir folder;
    const QString path = handledLiveLog(folder);
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the stopwatch log");
        qint64 lines = 0;
        for (const QByteArray &line : file.readAll().split('\n'))
            lines += line.trimmed().isEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * masterRows());
}
BENCHMARK(BM_LiveLinkBareRead)->Unit(benchmark::kMillisecond);

// Ten new lines after masterRows() handled ones, at every pass: the pass
// reads on from where the last one stopped and books the new lines.
void BM_LiveLinkPassOverTenNewLines(benchmark::State &state)
{
    LinkPastHandledLog live;
    QFile file(live.path);
    if (!file.open(QIODevice::Append))
        state.SkipWithError("cannot write the stopwatch log");
    int next = masterRows();
    for (auto _ : state) {
        state.PauseTiming();
        QByteArray lines;
        for (int i = 0; i < 10; ++i)
            lines += liveLogLine(next++, "N").text();
        if (file.write(lines) != lines.size() || !file.flush())
            state.SkipWithError("cannot write the stopwatch log");
        state.ResumeTiming();
        DroppedLines log;
        if (live.link.pass(live.path, LiveSending{}, log, {}).handled != 10)
            state.SkipWithError("the new lines were not booked");
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_LiveLinkPassOverTenNewLines)->Unit(benchmark::kMillisecond);

// --- a first pass over a long log of new lines, against a bare loop of the
// same writes (each line's mark, its times, its split time) in transactions
// of as many lines. Both start from a file without marks and without the
// split times of a run before (untimed).

// The race day as before a first pass: no marks, no split time a run before added.
class FirstPassFile {
public:
    FirstPassFile() : m_db(onRaceDay().db())
    {
        const dao::Recordset top = m_db.openRecordset(QStringLiteral("SELECT MAX(ZZ_REF) FROM Zwischenzeit"));
        m_splitsBefore = top.field(0).toLongLong();
    }
    void reset()
    {
        dao::Transaction clean(m_db);
        m_db.execute(QStringLiteral("DELETE FROM Direkteinbuchung"));
        m_db.execute(QStringLiteral("DELETE FROM Zwischenzeit WHERE ZZ_REF > %1").arg(m_splitsBefore));
        clean.commit();
    }
    ~FirstPassFile() { reset(); }
    FirstPassFile(const FirstPassFile &) = delete;
    FirstPassFile &operator=(const FirstPassFile &) = delete;
    dao::Database &db() { return m_db; }

private:
    dao::Database &m_db;
    qint64 m_splitsBefore = 0;
};

void BM_LiveLinkFirstPass(benchmark::State &state)
{
    const int lines = int(state.range(0));
    FirstPassFile file;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("stoppuhr.log"));
    QByteArray log;
    for (int i = 0; i < lines; ++i)
        log += liveLogLine(i, "F").text();
    QFile written(path);
    if (!written.open(QIODevice::WriteOnly) || written.write(log) != log.size())
        state.SkipWithError("cannot write the stopwatch log");
    written.close();
    for (auto _ : state) {
        state.PauseTiming();
        file.reset();
        LiveLink link;
        DroppedLines said;
        qint64 lastShown = 0;
        state.ResumeTiming();
        // As the window runs it: told how far it is after each chunk.
        const LivePassOutcome outcome = link.pass(path, LiveSending{}, said, {nullptr, [&](const LiveProgress &at) {
                                                                                  lastShown = at.line;
                                                                                  return true;
                                                                              }});
        if (outcome.handled != lines || outcome.more || lastShown == 0)
            state.SkipWithError("the pass did not book every line");
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_LiveLinkFirstPass)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LiveLinkFirstPass)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LiveLinkFirstPassBareWrites(benchmark::State &state)
{
    const int lines = int(state.range(0));
    FirstPassFile file;
    dao::Database &db = file.db();
    std::vector<LiveLogLine> log;
    for (int i = 0; i < lines; ++i)
        log.push_back(liveLogLine(i, "F"));
    const qint32 vaRef = qint32(bench::raceDay().event());
    for (auto _ : state) {
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
        TimeBooker booker(TimingTarget{vaRef, 0});
        for (int first = 0; first < lines; first += LiveLink::kChunkLines) {
            RecordRun chunk(db);
            for (int i = first; i < std::min(lines, first + LiveLink::kChunkLines); ++i) {
                const LiveLogLine &line = log[size_t(i)];
                const qint32 startNr = line.startNr.toInt();
                const LiveLineId id{QString::fromLatin1(line.startNr + '/' + line.stamp), line.grossMs, line.netMs};
                chunk.record([&] {
                    markLiveLine(db, id, vaRef, false, 1, startNr);
                    if (booker.bookTimes(startNr, timeForms(line.grossMs), timeForms(line.netMs)) > 0) {
                        const qint32 wtRef = booker.entryOf(startNr);
                        if (wtRef > 0 && !booker.hasSplitTime(wtRef, line.grossMs))
                            booker.addSplitTime(wtRef, line.grossMs);
                    }
                    return true;
                });
            }
            chunk.commit();
        }
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_LiveLinkFirstPassBareWrites)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LiveLinkFirstPassBareWrites)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
