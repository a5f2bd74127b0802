#pragma once

// The race day the benchmarks share: one event (key 1) of MERIX_BENCH_ENTRIES
// timed entries (default 20,000) on a database file of its own that becomes the
// working database (opened as the program opens its file, see benchdatabase.h). Start numbers are 16-bit, so an event
// of more than 25,000 entries runs as several races of at most 25,000 (100,000: four races of 25,000). Every race has
// 100 age classes; 500 clubs; gross and net times between 30 and 60 minutes, ranked by whole seconds, so classes have
// ties; every participant has a pass number of its own. Made once per executable (raceDay()); the baselines of bare
// prepared SQLite statements live beside it.

#include "core/timetext.h"
#include "db/workingdatabase.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/dao/dao.h"
#include "support/benchdatabase.h"
#include "support/benchsize.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>
#include <vector>

namespace bench {

inline constexpr int kMostPerRace = 25000;
inline constexpr int kClassesPerRace = 100;
inline constexpr int kClubs = 500;

// The entries of each race: as few races as the start numbers allow, the
// entries shared out evenly.
inline std::vector<int> raceSizes(int entries)
{
    const int races = (entries + kMostPerRace - 1) / kMostPerRace;
    std::vector<int> sizes(size_t(races), entries / races);
    for (int r = 0; r < entries % races; ++r)
        ++sizes[size_t(r)];
    return sizes;
}

class RaceDay {
public:
    static constexpr qint64 kEvent = 1;

    RaceDay()
    {
        m_db = openBenchDatabase(m_dir);
        fill();
        const QString app = appTitle();
        settings::SaveSetting(app, QStringLiteral("LastUser"), QStringLiteral("Default VA"), QString::number(kEvent));
        settings::SaveSetting(app, QStringLiteral("LastUser"), QStringLiteral("Auflösung"), QStringLiteral("Sek"));
        settings::SaveSetting(app, QStringLiteral("LastUser"), QStringLiteral("Wertungsmodus"), QStringLiteral("1"));
    }

    dao::Database &db() { return *m_db; }
    qint64 event() const { return kEvent; }
    int entries() const { return m_entries; }
    int races() const { return int(m_classesOfRace.size()); }
    // The class keys of a race (from 0).
    const std::vector<qint64> &classesOf(int race) const { return m_classesOfRace[size_t(race)]; }

    void clearPlaces() { m_db->execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 0")); }

private:
    void run(const char *sql, const QVariantList &values) { m_db->execute(QString::fromUtf8(sql), values); }

    void fill()
    {
        dao::Transaction t(*m_db);
        for (int c = 1; c <= kClubs; ++c)
            run("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Landesverbände) VALUES (?1, ?2, ?3, '/NLV')",
                {c, 2000 + c, QStringLiteral("Verein %1").arg(c, 3, 10, QLatin1Char('0'))});
        run("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) VALUES (1, 'U', 'U', 0)", {});
        run("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) VALUES (?1, 'Stadtlauf', 1, 1, "
            "'Buchholz')",
            {kEvent});
        const std::vector<int> sizes = raceSizes(entryCount());
        std::mt19937 random(4711);
        std::uniform_int_distribution<int> time(1'800'000, 3'600'000);
        int n = 0;
        for (int r = 0; r < int(sizes.size()); ++r) {
            const int race = r + 1;
            run("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                "VALUES (?1, ?2, ?3, 0, 1, 30000)",
                {race, QStringLiteral("10 km %1").arg(race), kEvent});
            std::vector<qint64> classes;
            for (int k = 1; k <= kClassesPerRace; ++k) {
                const int kl = r * kClassesPerRace + k;
                run("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, "
                    "KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (?1, ?1, ?2, ?3, ?4, ?5, 1900, 2020, 0)",
                    {kl, race, QStringLiteral("K%1").arg(kl), QStringLiteral("Klasse %1").arg(kl),
                     k % 2 ? QStringLiteral("m") : QStringLiteral("w")});
                run("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (?1, '10', ?1, '10 km Lauf')",
                    {kl});
                classes.push_back(kl);
            }
            m_classesOfRace.push_back(classes);
            for (int s = 1; s <= sizes[size_t(r)]; ++s) {
                ++n;
                run("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Geschlecht, "
                    "TN_StartpassNr, TN_Zusatzinfo) VALUES (?1, ?2, ?3, 'Erika', 1987, 'w', ?4, ' ')",
                    {n, QStringLiteral("Mustermann-%1").arg(n), 1 + n % kClubs, QString::number(n)});
                const int ms = time(random);
                const qint64 kl = classes[size_t(s % kClassesPerRace)];
                run("INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, WT_Zeit, "
                    "WT_Sekunden, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger, WT_SonderKz, "
                    "WT_MillSekNetto) VALUES (?1, ?2, ?3, ?2, ?4, ?1, 0, ' ', ?5, ?6, 0, 0, 0, ' ', ?6)",
                    {n, kl, race, s, ms / 1000, ms});
            }
        }
        m_entries = n;
        t.commit();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<dao::Database> m_db;
    int m_entries = 0;
    std::vector<std::vector<qint64>> m_classesOfRace;
};

inline RaceDay &raceDay()
{
    static RaceDay day;
    return day;
}

// ---------------------------------------------------------------- bare baselines

inline void check(int rc, int expected, sqlite3 *db)
{
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// A prepared statement that is finalised with its scope.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql) { check(sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr), SQLITE_OK, db); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    operator sqlite3_stmt *() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// The timed entries of the event as place assignment takes them, by class and time.
inline const char *const kRankedRows = R"(SELECT Wertung.*
FROM Wertung
INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF
INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF
WHERE Veranstaltung.VA_REF = ?1
AND Wertung.WT_MillSek > 1000
ORDER BY Wertung.KL_REF, Wertung.WT_MillSek)";

// The same for the entries of one class (?2).
inline const char *const kRankedClassRows = R"(SELECT Wertung.*
FROM Wertung
INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF
INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF
WHERE Veranstaltung.VA_REF = ?1 AND Wertung.KL_REF = ?2
AND Wertung.WT_MillSek > 1000
ORDER BY Wertung.WT_MillSek)";

inline const char *const kPlaceUpdate = "UPDATE Wertung SET WT_Platz = ?1 WHERE WT_REF = ?2";

// Ranks the rows of a bound select (by class, then time) with the ranking rule
// inline and writes each place that differs from the stored one: what place
// assignment does, with nothing but prepared statements. A select without the
// stored place has every place written. The caller holds the transaction.
inline void bareRank(sqlite3 *db, sqlite3_stmt *select, sqlite3_stmt *update)
{
    int classColumn = -1, timeColumn = -1, keyColumn = -1, placeColumn = -1;
    for (int c = 0; c < sqlite3_column_count(select); ++c) {
        const QByteArray name(sqlite3_column_name(select, c));
        if (name == "KL_REF")
            classColumn = c;
        else if (name == "WT_MillSek")
            timeColumn = c;
        else if (name == "WT_REF")
            keyColumn = c;
        else if (name == "WT_Platz")
            placeColumn = c;
    }
    struct Row {
        qint64 key, classKey, time, stored;
    };
    std::vector<Row> rows;
    while (sqlite3_step(select) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(select, keyColumn), sqlite3_column_int64(select, classColumn),
                        qint64(sqlite3_column_double(select, timeColumn)),
                        placeColumn >= 0 && sqlite3_column_type(select, placeColumn) != SQLITE_NULL
                            ? sqlite3_column_int64(select, placeColumn)
                            : -1});
    sqlite3_reset(select);
    qint64 previousClass = 0, position = 0, previousReduced = 0, previousPlace = 0;
    for (const Row &row : rows) {
        const bool same = row.classKey == previousClass;
        position = same ? position + 1 : 1;
        previousClass = row.classKey;
        const qint64 reduced = roundToWhole(double(row.time) / 1000.0);
        const qint64 place = same && reduced == previousReduced ? previousPlace : position;
        previousReduced = reduced;
        previousPlace = place;
        if (row.stored == place)
            continue;
        sqlite3_bind_int64(update, 1, place);
        sqlite3_bind_int64(update, 2, row.key);
        check(sqlite3_step(update), SQLITE_DONE, db);
        sqlite3_reset(update);
    }
}

inline void exec(sqlite3 *db, const char *sql)
{
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK, db);
}

// The bare re-rank of the whole event as one benchmark loop: every place is
// cleared (untimed) and written again.
inline void measureBareReRank(benchmark::State &state)
{
    RaceDay &day = raceDay();
    sqlite3 *db = day.db().handle();
    Statement select(db, kRankedRows);
    Statement update(db, kPlaceUpdate);
    for (auto _ : state) {
        state.PauseTiming();
        day.clearPlaces();
        state.ResumeTiming();
        exec(db, "BEGIN");
        sqlite3_bind_int64(select, 1, day.event());
        bareRank(db, select, update);
        exec(db, "COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * day.entries());
}

// The bare re-rank of one class in its own transaction, as a change of one
// entry's time needs it.
inline void bareClassReRank(sqlite3 *db, sqlite3_stmt *select, sqlite3_stmt *update, qint64 event, qint64 klRef)
{
    exec(db, "BEGIN");
    sqlite3_bind_int64(select, 1, event);
    sqlite3_bind_int64(select, 2, klRef);
    bareRank(db, select, update);
    exec(db, "COMMIT");
}

} // namespace bench
