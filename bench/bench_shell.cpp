// The start of the program on a race-day file of MERIX_BENCH_ENTRIES entries
// (20,000 by default) in at least two events of at most 25,000, the first one
// current: opening the file, installing the stored queries, the schema upgrade
// and the default records; and the whole start-up sequence on the main window
// (splash off, nothing pending), after a clean end and after an unclean one
// (compaction, the current event ranked), the latter also with the last event
// owing its places (a time booked into it that no ranking followed), and both
// on a file that keeps no owed-ranking marks (the upgrade adds them; after an
// unclean end every event is ranked). The master-data export of its
// participants and the reference check of its entries, each beside a bare
// loop of the same reads and writes.

#include "core/programfolder.h"
#include "db/createdatabase.h"
#include "db/layoutsdefaults.h"
#include "db/upgrade.h"
#include "db/workingdatabase.h"
#include "platform/base/apptitle.h"
#include "platform/base/compression.h"
#include "platform/base/settings.h"
#include "platform/dao/dao.h"
#include "shell/consistencycheck.h"
#include "shell/masterdataexchange.h"
#include "shell/mdiMerix.h"
#include "shell/startup.h"
#include "support/benchmain.h"
#include "support/benchsize.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>

namespace {

const int kEntries = bench::entryCount();
// Start numbers are 16-bit: a larger race day runs as several events. There
// are at least two, so that an event other than the current one can owe.
constexpr int kMostPerEvent = 25000;
const int kEvents = std::max(2, (kEntries + kMostPerEvent - 1) / kMostPerEvent);
const int kPerEvent = (kEntries + kEvents - 1) / kEvents;
constexpr int kClasses = 100;
const QString kApp = appTitle();

class RaceDayFile {
public:
    RaceDayFile()
    {
        settings::setStoreFolder(m_dir.filePath(QStringLiteral("settings")));
        setProgramFolder(m_dir.path());
        QFile help(m_dir.filePath(QStringLiteral("Hilfe.txt")));
        help.open(QIODevice::WriteOnly);
        help.close();
        m_path = m_dir.filePath(QStringLiteral("Merix.mdb"));
        if (!DB_CreateDatabase(m_path))
            throw std::runtime_error("cannot create the benchmark database");
        gDatenbankNeu.reset();
        {
            auto db = dao::Database::open(m_path, QString::fromLatin1(dao::kPassword));
            DB_UpgradeSchema(*db);
            fill(*db);
        }
        const auto save = [](const char *key, const QString &value) {
            settings::SaveSetting(kApp, QStringLiteral("LastUser"), QString::fromLatin1(key), value);
        };
        save("Datenbank", m_path);
        save("Unload", QStringLiteral("1"));
        save("AutoKomp", QStringLiteral("0"));
        save("DBStartupAction", QStringLiteral("0"));
        save("Splashscreen", QStringLiteral("0"));
        save("Default VA", QString::number(firstEvent()));
        gDatenbankPfad = m_path;
    }
    QString path() const { return m_path; }

private:
    static qint64 insert(dao::Database &db, const QString &sql, const QVariantList &values)
    {
        db.execute(sql, values);
        return db.lastInsertId();
    }

    static void fill(dao::Database &db)
    {
        dao::Transaction t(db);
        const qint64 club = insert(db, QStringLiteral("INSERT INTO Verein (VE_Name) VALUES ('LG')"), {});
        const qint64 layout = insert(
            db, QStringLiteral("INSERT INTO Urkunde (UK_Name, UK_Beschreibung, UK_Orientation) VALUES ('U', 'U', 0)"),
            {});
        std::vector<qint64> classes, disciplines;
        qint64 race = 0;
        for (int n = 0; n < kEntries; ++n) {
            if (n % kPerEvent == 0) {
                const qint64 event = insert(
                    db, QStringLiteral("INSERT INTO Veranstaltung (VA_Name, VE_REF, UK_REF) VALUES ('Lauf', ?1, ?2)"),
                    {club, layout});
                if (n == 0)
                    firstEvent() = event;
                race = insert(db,
                              QStringLiteral("INSERT INTO Lauf (LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, "
                                             "LA_NKG_bis) VALUES ('10 km', ?1, 0, 1, 30000)"),
                              {event});
                classes.clear();
                disciplines.clear();
                for (int k = 0; k < kClasses; ++k) {
                    classes.push_back(insert(db,
                                             QStringLiteral("INSERT INTO Altersklasse (LA_REF, KL_Kz, KL_Beschreibung, "
                                                            "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) "
                                                            "VALUES (?1, ?2, 'K', 'm', 1900, 2020, 0)"),
                                             {race, QStringLiteral("K%1").arg(k)}));
                    disciplines.push_back(insert(
                        db, QStringLiteral("INSERT INTO Disziplin (DI_Kz, KL_REF, DI_Besch) VALUES ('D', ?1, 'D')"),
                        {classes.back()}));
                }
            }
            const size_t k = size_t(n % kClasses);
            const qint64 tn = insert(db,
                                     QStringLiteral("INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname, "
                                                    "TN_Jahrgang) VALUES ('Muster', ?1, 'Max', 1980)"),
                                     {club});
            insert(db,
                   QStringLiteral("INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, "
                                  "WT_Sekunden, WT_MillSek) VALUES (?1, ?2, ?3, ?4, ?5, 0, 0, ?6)"),
                   {disciplines[k], race, classes[k], n % kPerEvent + 1, tn, 1'800'000.0 + n * 50});
            lastEntry() = db.lastInsertId();
        }
        // Each case starts from a file that owes no ranking.
        db.execute(QStringLiteral("DELETE FROM PlatzierungOffen"));
        t.commit();
    }

public:
    // An entry of the last event, not the current one.
    static qint64 &lastEntry()
    {
        static qint64 key = 0;
        return key;
    }

    // The current event.
    static qint64 &firstEvent()
    {
        static qint64 key = 0;
        return key;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

RaceDayFile &raceDay()
{
    static RaceDayFile file;
    return file;
}

} // namespace

// Open, install the stored queries, upgrade, ensure the default records.
static void BM_OpenInstallUpgradeDefaults(benchmark::State &state)
{
    raceDay();
    for (auto _ : state) {
        openWorkingDatabase();
        MDI_ReadSQLQueries();
        MDI_UpgradeSchema();
        ensureDefaultRecords();
        state.PauseTiming();
        closeWorkingDatabase();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenInstallUpgradeDefaults)->Unit(benchmark::kMillisecond);

namespace {

// The file as one from before the owed-ranking marks: their table, index and
// triggers gone.
void dropOwedRankingMarks(dao::Database &db)
{
    for (const char *sql : {"DROP TRIGGER IF EXISTS \"PlatzierungOffen:Wertung:i\"",
                            "DROP TRIGGER IF EXISTS \"PlatzierungOffen:Wertung:d\"",
                            "DROP TRIGGER IF EXISTS \"PlatzierungOffen:Wertung:u\"", "DROP INDEX IF EXISTS PO_Index_KL",
                            "DROP TABLE IF EXISTS PlatzierungOffen"})
        db.execute(QString::fromLatin1(sql));
}

qint64 countOf(dao::Database &db, const char *sql, const QVariantList &values = {})
{
    dao::Recordset rs = db.openRecordset(QString::fromLatin1(sql), values);
    return rs.eof() ? 0 : rs.field(0).toLongLong();
}

} // namespace

// The whole start-up sequence on a new main window; with uncleanEnd 1 after a
// run that did not end cleanly, so the file is compacted and the current event
// ranked first; with marked 1 the last event, not the current one, owes its
// places besides; with withoutMarks 1 the file keeps no owed-ranking marks, so
// the upgrade adds them, and after an unclean end every event is ranked.
static void BM_StartupSequence(benchmark::State &state)
{
    raceDay();
    const QString unload = state.range(0) ? QStringLiteral("0") : QStringLiteral("1");
    const bool marked = state.range(1) != 0;
    const bool withoutMarks = state.range(2) != 0;
    // Kept across the calls of one case (warm-up, repetitions): a time equal
    // to the stored one would move no place and mark nothing.
    static qint64 booked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        settings::SaveSetting(kApp, QStringLiteral("LastUser"), QStringLiteral("Unload"), unload);
        {
            auto db = dao::Database::open(raceDay().path(), QString::fromLatin1(dao::kPassword));
            if (marked) {
                // Another time for its last runner, every iteration a new one.
                db->execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = ?1 WHERE WT_REF = ?2"),
                            {1'000'000.0 + double(++booked % 1000), RaceDayFile::lastEntry()});
                // What the case measures: an event besides the current one owes.
                if (countOf(*db,
                            "SELECT COUNT(*) FROM PlatzierungOffen o, Lauf l, Wertung w WHERE o.VA_REF = l.VA_REF "
                            "AND l.LA_REF = w.LA_REF AND w.WT_REF = ?1 AND o.VA_REF <> ?2",
                            {RaceDayFile::lastEntry(), RaceDayFile::firstEvent()}) != 1) {
                    state.SkipWithError("the booking left no event but the current one owing");
                    break;
                }
            }
            if (withoutMarks)
                dropOwedRankingMarks(*db);
        }
        auto main = std::make_unique<mdiMerix>();
        state.ResumeTiming();
        MDIForm_Load(*main);
        state.PauseTiming();
        main.reset();
        const bool owesNothing = gDatenbank && countOf(*gDatenbank, "SELECT COUNT(*) FROM PlatzierungOffen") == 0;
        closeWorkingDatabase();
        if (!owesNothing) {
            state.SkipWithError("the start left a ranking owed");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupSequence)
    ->ArgNames({"uncleanEnd", "marked", "withoutMarks"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond);

namespace {

// The working database open on the race-day file for the lifetime of a benchmark.
struct OpenRaceDay {
    OpenRaceDay()
    {
        raceDay();
        openWorkingDatabase();
        MDI_ReadSQLQueries();
    }
    ~OpenRaceDay() { closeWorkingDatabase(); }
};

const char *const kParticipantTexts[] = {"TN_Vorname", "TN_Zuname", "TN_Geschlecht", "TN_Straße",
                                         "TN_Plz",     "TN_Ort",    "TN_Tel",        "TN_Zusatzinfo"};
const int kParticipantWidths[] = {80, 80, 1, 80, 10, 80, 25, 255};
const char *const kClubTexts[] = {"VE_Name",
                                  "VE_Landesverbände",
                                  "VE_Ansprechpartner",
                                  "VE_Straße",
                                  "VE_Plz",
                                  "VE_Ort",
                                  "VE_Tel",
                                  "VE_Fax",
                                  "VE_EMail",
                                  "VE_Http"};
const int kClubWidths[] = {80, 30, 80, 80, 10, 80, 25, 25, 40, 80};

void appendField(QByteArray &record, const QVariant &value, int width)
{
    const QByteArray text = value.toString().toLatin1().left(width);
    record.append(text);
    record.append(width - text.size(), ' ');
}

} // namespace

// "Teilnehmer.exp" of every participant of the race day: query, records, stream, compression.
static void BM_ExportParticipants(benchmark::State &state)
{
    const OpenRaceDay open;
    QTemporaryDir out;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(exchangeFilePath(out.path(), ExchangeKind::Teilnehmer));
        state.ResumeTiming();
        benchmark::DoNotOptimize(exportMasterData(ExchangeKind::Teilnehmer, out.path(), {}));
    }
}
BENCHMARK(BM_ExportParticipants)->Unit(benchmark::kMillisecond);

// The bare loop of the same reads and writes: every field of every row read,
// the same bytes written to a file and compressed.
static void BM_ExportParticipantsBareLoop(benchmark::State &state)
{
    const OpenRaceDay open;
    QTemporaryDir out;
    const QString stream = out.filePath(QStringLiteral("stream"));
    const QString target = out.filePath(QStringLiteral("target"));
    for (auto _ : state) {
        dao::Recordset rs = storedQuery("pS_Stammdaten").openRecordset();
        QFile file(stream);
        file.open(QIODevice::WriteOnly);
        for (; !rs.eof(); rs.moveNext()) {
            QByteArray record(8, '\0');
            for (int i = 0; i < 3; ++i)
                appendField(record, rs.field(QString::fromUtf8(kParticipantTexts[i])), kParticipantWidths[i]);
            record.append(4, char(rs.field(QStringLiteral("TN_Jahrgang")).toInt()));
            for (int i = 3; i < 7; ++i)
                appendField(record, rs.field(QString::fromUtf8(kParticipantTexts[i])), kParticipantWidths[i]);
            appendField(record, rs.field(QStringLiteral("TN_StartpassNr")), 25);
            appendField(record, rs.field(QString::fromUtf8(kParticipantTexts[7])), kParticipantWidths[7]);
            record.append(4, '\0');
            record.append(4, char(rs.field(QStringLiteral("VE_Nummer")).toInt()));
            for (int i = 0; i < 10; ++i)
                appendField(record, rs.field(QString::fromUtf8(kClubTexts[i])), kClubWidths[i]);
            file.write(record);
        }
        file.close();
        benchmark::DoNotOptimize(files::compressFile(stream, target));
    }
}
BENCHMARK(BM_ExportParticipantsBareLoop)->Unit(benchmark::kMillisecond);

// The reference check of every entry of the race day, four look-ups each.
static void BM_CheckEntryReferences(benchmark::State &state)
{
    const OpenRaceDay open;
    for (auto _ : state) {
        int rows = 0;
        benchmark::DoNotOptimize(checkEntryReferences(false, {}, [&rows](const QStringList &, bool, int) { ++rows; }));
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_CheckEntryReferences)->Unit(benchmark::kMillisecond);

// The bare loop: the entries read, the same four look-ups by key, no report.
static void BM_CheckEntryReferencesBareLoop(benchmark::State &state)
{
    const OpenRaceDay open;
    const char *const lookUps[][2] = {{"pS_KL_GetByIndex", "iKL_REF"},
                                      {"pS_LA_GetByIndex", "iLA_REF"},
                                      {"pS_DI_GetByIndex", "iDI_REF"},
                                      {"pS_TN_GetByIndex", "iTN_REF"}};
    const char *const keys[] = {"KL_REF", "LA_REF", "DI_REF", "TN_REF"};
    for (auto _ : state) {
        const dao::Recordset entries = storedQuery("pS_WT_GetAllValues").openRecordset();
        int found = 0;
        for (const std::vector<QVariant> &entry : entries.rows()) {
            for (int i = 0; i < 4; ++i) {
                dao::QueryDef def = storedQuery(lookUps[i][0]);
                def.setParameter(QString::fromLatin1(lookUps[i][1]),
                                 entry[size_t(entries.fieldIndex(QString::fromLatin1(keys[i])))]);
                found += def.openRecordset().recordCount();
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_CheckEntryReferencesBareLoop)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
