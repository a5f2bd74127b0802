/*
 * Builds a throwaway event database on first use, makes it the program's working database and
 * offers a hand-written ranking pass as a yardstick. measureBareReRank() fetches the shared
 * RaceDay, prepares one select and one update on its raw SQLite handle, and in each iteration
 * clears the places before bareReRank() reads, ranks and writes the rows. The benchmarks share one
 * file, so places written by one of them stay there until clearPlaces() runs again.
 */
#pragma once

// The race day that the benchmarks of place assignment and of the race-day
// screens share: one event of 20,000 timed entries in 100 age classes, and the
// baseline re-rank through bare prepared SQLite statements.

#include "core/timetext.h"
#include "db/createdatabase.h"
#include "db/upgrade.h"
#include "db/workingdatabase.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/dao/dao.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>

namespace racedaybench {

constexpr int kClasses = 100;
constexpr int kEntries = 20000;

// The sort order is a precondition of bareReRank(), which compares a row only with the one before
// it. An entry at exactly 1000 ms or below is left out and gets no place.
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

// One event file for all benchmarks: 100 classes of 200 entries with times
// between 30 and 60 minutes (so whole seconds produce ties).
class RaceDay {
public:
    // The order matters: the settings folder is redirected before anything is saved, the schema is
    // upgraded before rows go in, and the default event is stored last because fill() sets its
    // key.
    RaceDay()
    {
        settings::setStoreFolder(m_dir.filePath(QStringLiteral("settings")));
        const QString path = m_dir.filePath(QStringLiteral("Merix.mdb"));
        if (!DB_CreateDatabase(path))
            throw std::runtime_error("cannot create the benchmark database");
        gDatenbankNeu.reset();
        m_db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
        // The global only borrows the pointer; m_db stays the owner, so gDatenbank is valid only
        // as long as this object lives.
        gDatenbank = m_db.get();
        DB_UpgradeSchema(*m_db);
        fill();
        const QString app = appTitle();
        settings::SaveSetting(app, QStringLiteral("LastUser"), QStringLiteral("Default VA"), QString::number(m_event));
        settings::SaveSetting(app, QStringLiteral("LastUser"), QStringLiteral("Auflösung"), QStringLiteral("Sek"));
        settings::SaveSetting(app, QStringLiteral("LastUser"), QStringLiteral("Wertungsmodus"), QStringLiteral("1"));
    }

    dao::Database &db() { return *m_db; }
    qint64 event() const { return m_event; }

    void clearPlaces() { m_db->execute(QStringLiteral("UPDATE Wertung SET WT_Platz = 0")); }

private:
    // Returns the key SQLite gave the new row, which fill() passes on as the foreign key of the
    // rows that depend on it.
    qint64 insert(const QString &sql, const QVariantList &values)
    {
        m_db->execute(sql, values);
        return m_db->lastInsertId();
    }

    void fill()
    {
        // One transaction spans all 40,204 inserts: 4 for club, layout, event and race, 200 for
        // classes and disciplines, 40,000 for participants and their entries. Otherwise each
        // insert would be committed by itself.
        dao::Transaction t(*m_db);
        const qint64 club = insert(QStringLiteral("INSERT INTO Verein (VE_Name) VALUES (?1)"), {QStringLiteral("LG")});
        const qint64 layout = insert(
            QStringLiteral("INSERT INTO Urkunde (UK_Name, UK_Beschreibung, UK_Orientation) VALUES ('U', 'U', 0)"), {});
        m_event = insert(QStringLiteral("INSERT INTO Veranstaltung (VA_Name, VE_REF, UK_REF) VALUES ('Lauf', ?1, ?2)"),
                         {club, layout});
        const qint64 race = insert(QStringLiteral("INSERT INTO Lauf (LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, "
                                                  "LA_NKG_bis) VALUES ('10 km', ?1, 0, 1, 30000)"),
                                   {m_event});
        // Parallel lists: the same index in both names a class and its discipline.
        std::vector<qint64> classes, disciplines;
        for (int k = 0; k < kClasses; ++k) {
            classes.push_back(insert(QStringLiteral("INSERT INTO Altersklasse (LA_REF, KL_Kz, KL_Beschreibung, "
                                                    "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) "
                                                    "VALUES (?1, ?2, 'K', 'm', 1900, 2020, 0)"),
                                     {race, QStringLiteral("K%1").arg(k)}));
            disciplines.push_back(
                insert(QStringLiteral("INSERT INTO Disziplin (DI_Kz, KL_REF, DI_Besch) VALUES ('D', ?1, 'D')"),
                       {classes.back()}));
        }
        // The fixed seed gives the same times on every run with the same standard library, so
        // results stay comparable. Both bounds are inclusive and in milliseconds.
        std::mt19937 random(4711);
        std::uniform_int_distribution<int> time(1'800'000, 3'600'000);
        for (int n = 0; n < kEntries; ++n) {
            // Deals the entries out in turn: n = 0, 100 and 200 all go to class 0, which leaves
            // each class with 20,000 / 100 = 200 entries.
            const size_t k = size_t(n % kClasses);
            const qint64 tn = insert(QStringLiteral("INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname, "
                                                    "TN_Jahrgang) VALUES ('Muster', ?1, 'Max', 1980)"),
                                     {club});
            // WT_Sekunden stays 0; the time is in WT_MillSek alone, the column the select filters
            // and sorts by. Start numbers run from 1 to 20,000 and would begin again at 1 only
            // with entry 30,001.
            insert(QStringLiteral("INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, "
                                  "WT_Sekunden, WT_MillSek) VALUES (?1, ?2, ?3, ?4, ?5, 0, 0, ?6)"),
                   {disciplines[k], race, classes[k], (n % 30000) + 1, tn, double(time(random))});
        }
        t.commit();
    }

    // Declared before m_db, so it is destroyed after it: the database is closed before its folder
    // is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<dao::Database> m_db;
    qint64 m_event = 0;
};

// The first call creates and fills the database. Call it outside a timed section, or the fill is
// measured too.
inline RaceDay &raceDay()
{
    static RaceDay day;
    return day;
}

// The expected code is a parameter because success differs by call: SQLITE_OK for prepare and
// exec, SQLITE_DONE for a stepped update.
inline void check(int rc, int expected, sqlite3 *db)
{
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The same work with nothing but prepared statements: one read, one update per
// ranked row, one transaction; the ranking rule inline.
inline void bareReRank(sqlite3 *db, sqlite3_stmt *select, sqlite3_stmt *update, qint64 event)
{
    // SQLite does not nest BEGIN, so the caller must not have a transaction open on this
    // connection.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK, db);
    sqlite3_bind_int64(select, 1, event);
    // The select returns Wertung.*, so the positions depend on the table's definition and are
    // looked up by name.
    int classColumn = -1, timeColumn = -1, keyColumn = -1;
    for (int c = 0; c < sqlite3_column_count(select); ++c) {
        const QByteArray name(sqlite3_column_name(select, c));
        if (name == "KL_REF")
            classColumn = c;
        else if (name == "WT_MillSek")
            timeColumn = c;
        else if (name == "WT_REF")
            keyColumn = c;
    }
    struct Row {
        qint64 key, classKey, time;
    };
    // All rows are copied before the first update, so the table is not changed while the select is
    // still stepping through it.
    std::vector<Row> rows;
    while (sqlite3_step(select) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(select, keyColumn), sqlite3_column_int64(select, classColumn),
                        qint64(sqlite3_column_double(select, timeColumn))});
    // Ends the read and makes the statement ready to be bound again in the next iteration.
    sqlite3_reset(select);
    qint64 previousClass = 0, position = 0, previousReduced = 0, previousPlace = 0;
    // Equal rounded seconds in a class share a place, and the next slower entry takes its position
    // in the class. Times of 1,800,200, 1,800,400 and 1,801,100 ms reduce to 1800, 1800 and 1801
    // and get places 1, 1 and 3. A new class starts again at 1, even if its first time equals the
    // last one of the class before.
    for (const Row &row : rows) {
        const bool same = row.classKey == previousClass;
        position = same ? position + 1 : 1;
        previousClass = row.classKey;
        const qint64 reduced = roundToWhole(double(row.time) / 1000.0);
        const qint64 place = same && reduced == previousReduced ? previousPlace : position;
        sqlite3_bind_int64(update, 1, place);
        sqlite3_bind_int64(update, 2, row.key);
        check(sqlite3_step(update), SQLITE_DONE, db);
        // A statement that has been stepped must be reset before it takes new values; without this
        // the next bind is refused.
        sqlite3_reset(update);
        previousReduced = reduced;
        previousPlace = place;
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK, db);
}

// The bare re-rank of the whole event as one benchmark loop: every place is
// cleared (untimed) and written again.
inline void measureBareReRank(benchmark::State &state)
{
    RaceDay &day = raceDay();
    sqlite3 *db = day.db().handle();
    sqlite3_stmt *select = nullptr;
    sqlite3_stmt *update = nullptr;
    // Both statements are prepared once before the loop, so the timings contain no SQL parsing.
    check(sqlite3_prepare_v2(db, kRankedRows, -1, &select, nullptr), SQLITE_OK, db);
    check(sqlite3_prepare_v2(db, "UPDATE Wertung SET WT_Platz = ?1 WHERE WT_REF = ?2", -1, &update, nullptr), SQLITE_OK,
          db);
    for (auto _ : state) {
        state.PauseTiming();
        day.clearPlaces();
        state.ResumeTiming();
        bareReRank(db, select, update, day.event());
    }
    // The connection belongs to the shared RaceDay and outlives this function, so the statements
    // have to be released here.
    sqlite3_finalize(select);
    sqlite3_finalize(update);
    // Counts 20,000 items per iteration, so the throughput reads as entries per second.
    state.SetItemsProcessed(state.iterations() * kEntries);
}

} // namespace racedaybench
