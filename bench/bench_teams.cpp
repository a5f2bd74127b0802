/*
 * Measures team and relay scoring, each beside a bare loop that gives a lower reference for the
 * same rows. The first benchmark to call raceDay() builds a temporary database of synthetic
 * entries and makes it the working one through gDatenbank; the later ones share that file and only
 * read the race tables. Scoring and baseline each report a counter, teams or relays, so that the
 * amount of work in a pair can be compared along with its time.
 */
#include "db/createdatabase.h"
#include "db/entryroutines.h"
#include "db/upgrade.h"
#include "db/workingdatabase.h"
#include "lists/ListPrintState.h"
#include "lists/listfilter.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/vsp/Document.h"
#include "support/benchmain.h"
#include "teams/rankingoutput.h"
#include "teams/relayscoring.h"
#include "teams/teamscoring.h"

#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <random>
#include <stdexcept>

// Team and relay scoring over one event of 20,000 entries in 200 clubs and 100
// classes, each against a baseline that reads the same rows by the bare query
// and groups them with std::sort.
//
// Five team definitions of 20 classes each, teams of three, modes 0, 1, 2, 0, 1.
// Every entry is also a relay leg: 5,000 relays of four legs.

namespace {

// These sizes depend on each other. Five definitions of 20 classes cover the 100 classes exactly,
// and the 20 is written out in classList and in the team baseline. The entries divide evenly by
// the legs, so the last relay is full too.
constexpr int kEntries = 20000;
constexpr int kClasses = 100;
constexpr int kClubs = 200;
constexpr int kLegs = 4;
constexpr int kDefinitions = 5;
// Each value is also an index into the three queries of the team baseline, so it must stay within
// 0 to 2.
constexpr int kModes[kDefinitions] = {0, 1, 2, 0, 1};

// Definition 0 gives "/1/2/.../20/", definition 4 "/81/.../100/": every class key has a slash on
// both sides, and no class belongs to two definitions.
QString classList(int definition)
{
    QString list = QStringLiteral("/");
    for (int k = definition * 20 + 1; k <= definition * 20 + 20; ++k)
        list += QString::number(k) + QLatin1Char('/');
    return list;
}

// Owns the folder, the file and the connection. gDatenbank holds only a plain pointer to m_db, so
// this object has to live as long as benchmarks use the database.
class RaceDay {
public:
    RaceDay()
    {
        settings::setStoreFolder(m_dir.filePath(QStringLiteral("settings")));
        const QString path = m_dir.filePath(QStringLiteral("Merix.mdb"));
        if (!DB_CreateDatabase(path))
            throw std::runtime_error("cannot create the benchmark database");
        gDatenbankNeu.reset();
        m_db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
        DB_UpgradeSchema(*m_db);
        gDatenbank = m_db.get();
        fill();
        const QString app = appTitle();
        // The value is the VA_REF that fill() gives its only event.
        settings::SaveSetting(app, QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
        settings::SaveSetting(app, QStringLiteral("LastUser"), QStringLiteral("Wertungsmodus"), QStringLiteral("1"));
    }

private:
    // The SQL is read as UTF-8 because a column name such as VE_Landesverbände has an umlaut.
    void run(const char *sql, const QVariantList &values) { m_db->execute(QString::fromUtf8(sql), values); }

    // Sets every key itself instead of taking generated ones, so later rows can name their club,
    // class or participant by calculation. One transaction spans all the inserts, which spares a
    // commit per row.
    void fill()
    {
        dao::Transaction t(*m_db);
        for (int c = 1; c <= kClubs; ++c)
            run("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Landesverbände) VALUES (?1, ?2, ?3, '/NLV')",
                {c, 2000 + c, QStringLiteral("Verein %1").arg(c, 3, 10, QLatin1Char('0'))});
        run("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) VALUES (1, 'U', 'U', 0)", {});
        run("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) VALUES (1, 'Stadtlauf', 1, 1, "
            "'Buchholz')",
            {});
        run("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
            "VALUES (1, '10 km', 1, 0, 1, 30000)",
            {});
        for (int k = 1; k <= kClasses; ++k) {
            run("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, "
                "KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (?1, ?1, 1, ?2, ?3, ?4, 1900, 2020, 0)",
                {k, QStringLiteral("K%1").arg(k), QStringLiteral("Klasse %1").arg(k),
                 k % 2 ? QStringLiteral("m") : QStringLiteral("w")});
            run("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (?1, '10', ?1, '10 km Lauf')", {k});
        }
        for (int d = 0; d < kDefinitions; ++d)
            run("INSERT INTO Mannschaften (MA_REF, VA_REF, MA_Altersklassen, MA_Beschreibung, MA_Wertungsmodus, "
                "MA_AnzTeilnehmer, MA_SortIndex) VALUES (?1, 1, ?2, ?3, ?4, 3, ?1)",
                {d + 1, classList(d), QStringLiteral("Mannschaft %1").arg(d + 1), kModes[d]});
        // The fixed seed gives the same times on every run with the same standard library; they
        // lie between 30 and 60 minutes, in milliseconds.
        std::mt19937 random(4711);
        std::uniform_int_distribution<int> time(1'800'000, 3'600'000);
        // Because 200 clubs are a multiple of 100 classes, all 100 runners of a club fall into one
        // class: club 1 gets n = 200, 400 and so on, all in class 1, which it shares with club 101
        // (n = 100, 300 and so on).
        for (int n = 1; n <= kEntries; ++n) {
            run("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Geschlecht, "
                "TN_StartpassNr, TN_Zusatzinfo) VALUES (?1, ?2, ?3, 'Erika', 1987, 'w', '1', ' ')",
                {n, QStringLiteral("Mustermann-%1").arg(n), 1 + n % kClubs});
            const int ms = time(random);
            const int relay = (n - 1) / kLegs + 1;
            // Leg number, relay name, relay number: n = 7 gives "3,Staffel 2,2,", filled with
            // blanks to 255 characters. The last comma keeps the blanks out of the relay number,
            // which the relay baseline reads as the third part.
            const QString attribute =
                QStringLiteral("%1,Staffel %2,%2,").arg((n - 1) % kLegs + 1).arg(relay).leftJustified(255);
            // ?2 serves as both DI_REF and KL_REF, since each discipline has the key of its class.
            // The place, 1 to 150, comes from n and not from the time, so places and times do not
            // agree.
            run("INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, WT_Zeit, "
                "WT_Sekunden, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger, WT_SonderKz, "
                "WT_MillSekNetto, WT_AttribExt) VALUES (?1, ?2, 1, ?2, ?1, ?1, ?5, ' ', ?3, ?4, 0, 0, 0, ' ', ?4, ?6)",
                {n, 1 + n % kClasses, ms / 1000, double(ms), 1 + n % 150, attribute});
        }
        t.commit();
    }

    // Declared before m_db so that it is destroyed after it: the connection closes before the
    // folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<dao::Database> m_db;
};

// Built on the first call, inside a benchmark, and thus after runBenchmarks has set its own
// settings folder. Built any earlier, the settings saved here would be left behind in a folder no
// longer in use.
RaceDay &raceDay()
{
    static RaceDay day;
    return day;
}

// Takes the rankings and writes nothing.
class NullWriter final : public TeamFileWriter {
public:
    bool open(const QString &) override { return true; }
    void writeFooter(const QString &) override {}
    bool close() override { return true; }
    void discard() override {}
    void writeTeams(const MannschaftsErgebnisse &, qint32 teamCount, qint32, qint32, const QString &,
                    const ListendruckEinstellungen &) override
    {
        // Adds up over all calls; each iteration has its own writer, so the count is that of one
        // run.
        teams += teamCount;
    }
    qint64 teams = 0;
};

// Baseline: each mode's query read once, then for each definition the rows of
// its classes (key, club, time and place only) grouped by club and time with
// std::sort and summed over consecutive threes.
void BM_TeamBaselineBareRowsSorted(benchmark::State &state)
{
    // Called ahead of the loop so that building the file is not timed.
    raceDay();
    const char *queries[] = {"pS_GetMADaten_Einl", "pS_GetMADaten_Platz", "pS_GetMADaten_Time"};
    for (auto _ : state) {
        std::map<int, dao::Recordset> read;
        qint64 teams = 0;
        for (int d = 0; d < kDefinitions; ++d) {
            // Definitions 4 and 5 repeat modes 0 and 1 and find their rows here, so three queries
            // serve five definitions.
            auto found = read.find(kModes[d]);
            if (found == read.end()) {
                dao::QueryDef query = storedQuery(queries[kModes[d]]);
                query.setParameter(QStringLiteral("iVA_Ref"), 1);
                found = read.emplace(kModes[d], query.openRecordset()).first;
            }
            const dao::Recordset &rows = found->second;
            const auto klRef = std::size_t(rows.fieldIndex(QStringLiteral("Wertung.KL_REF")));
            const auto veRef = std::size_t(rows.fieldIndex(QStringLiteral("Verein.VE_REF")));
            const auto ms = std::size_t(rows.fieldIndex(QStringLiteral("Wertung.WT_MillSek")));
            const auto place = std::size_t(rows.fieldIndex(QStringLiteral("Wertung.WT_Platz")));
            // The same key range as classList(d): for d = 1 the classes 21 to 40.
            const int low = d * 20 + 1;
            struct Row {
                qint64 club, time, place;
            };
            std::vector<Row> kept;
            for (const auto &row : rows.rows()) {
                const int kl = row[klRef].toInt();
                if (kl >= low && kl < low + 20)
                    kept.push_back({row[veRef].toLongLong(), row[ms].toLongLong(), row[place].toLongLong()});
            }
            std::sort(kept.begin(), kept.end(),
                      [](const Row &a, const Row &b) { return a.club != b.club ? a.club < b.club : a.time < b.time; });
            std::vector<qint64> sums;
            // A club's leftover runners form no team: with 100 runners it gets 33 teams, and the
            // last runner is dropped when the next club begins. After a full team, first points to
            // the next row, which may lie past the end, but the loop then stops before reading it.
            std::size_t first = 0; // first member of the club's team being filled
            for (std::size_t i = 0; i < kept.size(); ++i) {
                if (kept[i].club != kept[first].club)
                    first = i;
                if (i - first == 2) {
                    sums.push_back(kept[i - 2].place + kept[i - 1].place + kept[i].place);
                    first = i + 1;
                }
            }
            std::sort(sums.begin(), sums.end());
            teams += qint64(sums.size());
        }
        state.counters["teams"] = double(teams);
    }
}
BENCHMARK(BM_TeamBaselineBareRowsSorted)->Unit(benchmark::kMillisecond)->Iterations(5);

// Team scoring of the five definitions, written to a file writer that keeps nothing.
void BM_TeamScoringFiveDefinitions(benchmark::State &state)
{
    raceDay();
    for (auto _ : state) {
        vsp::Document doc;
        ListPrintState list;
        RankingPageValues page;
        NullWriter writer;
        bool done = false;
        PL_Mannschaftswertung(doc, list, page, 1, 0, ListFilter(), done, QStringLiteral("C"), QString(), &writer);
        // The call returns normally, so the counter below is still set after an error.
        if (!done)
            state.SkipWithError("no team was scored");
        state.counters["teams"] = double(writer.teams);
    }
}
BENCHMARK(BM_TeamScoringFiveDefinitions)->Unit(benchmark::kMillisecond)->Iterations(5);

// Baseline: the relay query read bare, each leg's relay number, leg and time
// taken from its attribute, sorted with std::sort and summed per relay, the
// relays sorted by their sums.
void BM_RelayBaselineBareRowsSorted(benchmark::State &state)
{
    raceDay();
    for (auto _ : state) {
        dao::QueryDef query = storedQuery("pS_GetStaffelLauf");
        query.setParameter(QStringLiteral("iVA_REF"), 1);
        query.setParameter(QStringLiteral("iLA_REF"), 1);
        const dao::Recordset rows = query.openRecordset();
        const auto attribute = std::size_t(rows.fieldIndex(QStringLiteral("Wertung.WT_AttribExt")));
        const auto ms = std::size_t(rows.fieldIndex(QStringLiteral("Wertung.WT_MillSek")));
        struct Leg {
            qint64 relay, leg, time;
        };
        std::vector<Leg> legs;
        legs.reserve(rows.rows().size());
        for (const auto &row : rows.rows()) {
            // value() gives an empty string for a missing part, which becomes 0; legs without a
            // relay number would therefore all be summed as relay 0.
            const QStringList parts = row[attribute].toString().split(QLatin1Char(','));
            legs.push_back({parts.value(2).toLongLong(), parts.value(0).toLongLong(), row[ms].toLongLong()});
        }
        std::sort(legs.begin(), legs.end(),
                  [](const Leg &a, const Leg &b) { return a.relay != b.relay ? a.relay < b.relay : a.leg < b.leg; });
        std::vector<qint64> sums;
        for (std::size_t i = 0; i < legs.size(); ++i) {
            // Sorting has put the legs of a relay side by side, so a changed number starts a new
            // sum. The test for i == 0 comes first, as it guards the look back and ensures that
            // sums.back() exists.
            if (i == 0 || legs[i].relay != legs[i - 1].relay)
                sums.push_back(0);
            sums.back() += legs[i].time;
        }
        std::sort(sums.begin(), sums.end());
        state.counters["relays"] = double(sums.size());
    }
}
BENCHMARK(BM_RelayBaselineBareRowsSorted)->Unit(benchmark::kMillisecond)->Iterations(5);

// Relay scoring: the legs selected, grouped into 5,000 relays and ranked.
void BM_RelayScoring5000Relays(benchmark::State &state)
{
    raceDay();
    for (auto _ : state) {
        TeilnehmerErgebnisse legs;
        // Selecting the legs is timed together with grouping them, as the baseline's time includes
        // its query too.
        if (!PL_GetStaffelDaten(1, ListFilter(), legs))
            state.SkipWithError("no legs");
        const MannschaftsErgebnisse relays = buildRelays(legs);
        state.counters["relays"] = double(relays.size());
    }
}
BENCHMARK(BM_RelayScoring5000Relays)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Returns 1 without running a benchmark if an argument is not recognized.
    return runBenchmarks(argc, argv);
}
