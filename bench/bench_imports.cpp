/*
 * Times the program's importers and its starter-list writer against hand-written versions that do
 * the same work with prepared statements. The registration database and the temporary folders are
 * function-local statics, made on first use and kept to the end of the program. Registration and
 * race-day benchmarks use different databases but share one working-database setting, so each
 * group selects its own before it runs. Rows a pass stores are taken back with the clock stopped,
 * by rolling back an outer transaction or by deleting them. The registration and starter-list
 * baselines first compare their result with the program's, and take no times if the two differ.
 */
#include "support/benchmain.h"

// ---- Registration files ------------------------------------------------------
// A CSV file and a fixed-width file of MERIX_BENCH_ENTRIES registrations each
// (default 20,000), read and booked into an event of 20 age classes per race,
// against a bare baseline: the same statements as plain prepared statements
// of the engine, the same savepoints, found by the same indexes.

#include "core/logsink.h"
#include "imports/registrationfiles.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/dao/dao.h"
#include "support/benchdatabase.h"
#include "support/benchraceday.h"
#include "support/benchsize.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Lines share clubs by n % 100, so at 20,000 lines the first 100 bookings each insert a club and
// the other 19,900 find one.
constexpr int kRegistrationClubs = 100;

int registrationLines()
{
    return bench::entryCount();
}

// Start numbers are 16-bit: above 25,000 registrations the event has several
// races, each registration naming its own.
int registrationRaces()
{
    return int(bench::raceSizes(registrationLines()).size());
}

// The same text goes into the Lauf table and into both files. A registration finds its race by
// this name alone, so the two sides must stay identical.
QByteArray raceName(int race)
{
    return "Lauf " + QByteArray::number(race);
}

// One event with its races numbering 1 to 30,000, each with 20 age classes
// (men and women in ten ranges of eight years, 1930 to 2009), one discipline
// each; the two registration files beside it.
class RegistrationDay {
public:
    RegistrationDay()
    {
        m_db = bench::openBenchDatabase(m_dir);
        settings::SaveSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("Default VA"),
                              QStringLiteral("1"));
        // One transaction around all the setup inserts saves a commit per statement; an exception
        // before commit() leaves the tables empty.
        dao::Transaction t(*m_db);
        run("INSERT INTO Verein (VE_REF, VE_Name) VALUES (1, 'ohne Verein')", {});
        run("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) VALUES (1, 'U', 'U', 0)", {});
        run("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) VALUES (1, 'Stadtlauf', 1, 1, 'B')",
            {});
        for (int race = 1; race <= registrationRaces(); ++race) {
            run("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                "VALUES (?1, ?2, 1, -1, 1, 30000)",
                {race, QString::fromLatin1(raceName(race))});
            for (int k = 0; k < 20; ++k) {
                // Two neighbouring values of k share a range, the even one for men and the odd one
                // for women. k = 3 gives from = 1930 + 1 * 8 = 1938, to = 1945 and sex w.
                const int from = 1930 + (k / 2) * 8;
                // Numbers the classes through all races without gaps: race 2 with k = 3 gets (2 -
                // 1) * 20 + 3 + 1 = 24. The discipline below reuses the number as its own key.
                const int kl = (race - 1) * 20 + k + 1;
                run("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, "
                    "KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (?1, ?1, ?2, ?3, ?3, ?4, ?5, ?6, 0)",
                    {kl, race, QStringLiteral("K%1").arg(kl), k % 2 ? QStringLiteral("w") : QStringLiteral("m"), from,
                     from + 7});
                run("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (?1, 'L', ?1, 'Lauf')", {kl});
            }
        }
        t.commit();
        QByteArray csv, fixed;
        for (int n = 0; n < registrationLines(); ++n) {
            const Person p = person(n);
            // The order of the six fields is the contract with readCsv, which passes their indexes
            // 0 to 5, and with bareRegistrationPass, which picks them by position.
            csv += p.surname + ';' + p.firstName + ';' + p.year + ';' + p.sex + ';' + p.club + ';' + p.race + "\r\n";
            // Start pass and chip number left blank.
            fixed += p.surname.leftJustified(40, ' ') + p.firstName.leftJustified(40, ' ') + p.year + p.sex +
                     p.club.leftJustified(40, ' ') + QByteArray(30, ' ') + p.race + "\r\n";
        }
        write(csvPath(), csv);
        write(fixedWidthPath(), fixed);
    }

    struct Person {
        QByteArray surname, firstName, year, sex, club, race;
    };
    // Derives a person from n alone, so the files are the same in every run. n = 205 gives
    // Muster205, Anna, 1930 + 45 = 1975, w, Verein 5 and, with a single race, Lauf 1. The surname
    // differs for each n, so no participant is registered twice. The years stay within 1930 to
    // 2009, the range the age classes cover.
    static Person person(int n)
    {
        return {"Muster" + QByteArray::number(n),
                n % 3 ? "Anna" : "Jan",
                QByteArray::number(1930 + n % 80),
                n % 2 ? "w" : "m",
                "Verein " + QByteArray::number(n % kRegistrationClubs),
                raceName(1 + n % registrationRaces())};
    }

    dao::Database &db() { return *m_db; }
    QString csvPath() const { return m_dir.filePath(QStringLiteral("anmeldung.csv")); }
    QString fixedWidthPath() const { return m_dir.filePath(QStringLiteral("anmeldung.txt")); }

private:
    void run(const char *sql, const QVariantList &values) { m_db->execute(QString::fromUtf8(sql), values); }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write a registration file");
    }

    // Declared before m_db because members are destroyed in reverse order: the database is closed
    // first and its folder removed after that.
    QTemporaryDir m_dir;
    std::unique_ptr<dao::Database> m_db;
};

// The registration day as the working database: the other benchmarks of this
// executable point it at the race day.
RegistrationDay &registrationDay()
{
    // Google Benchmark may call a benchmark function several times while it looks for an iteration
    // count. The static keeps the tables and files from being built again on each call.
    static RegistrationDay day;
    // Done on every call, not just on the first, since another benchmark may have switched the
    // working database in between.
    bench::useBenchDatabase(day.db());
    return day;
}

// Runs one pass inside a transaction that is taken back afterwards (untimed),
// so every iteration starts from the same tables.
template <typename Pass> void registrationPasses(benchmark::State &state, Pass pass)
{
    RegistrationDay &day = registrationDay();
    for (auto _ : state) {
        // Held by pointer so that the rollback can happen at a chosen point. A plain local would
        // roll back at the end of the loop body, after ResumeTiming, and be timed. If the pass
        // throws, the pointer still rolls back while the stack unwinds.
        auto scope = std::make_unique<dao::Transaction>(day.db());
        pass(day);
        state.PauseTiming();
        // Destroying the transaction without a commit is what takes the pass back. Savepoints the
        // pass has released are nested inside it and go with it.
        scope.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = registrationLines();
}

// Reads one file with booking; every line must end as an entry.
template <typename Reader> void readAndBook(RegistrationDay &day, Reader read)
{
    RegistrationRun run;
    // Key of the one event that RegistrationDay inserts.
    run.vaRef = 1;
    run.book = true;
    LineLog log;
    const RegistrationReadResult result = read(day, run, log);
    // booking may be unset, so it is tested before it is read. A run that stored or booked fewer
    // lines would look faster than it is, hence the exception instead of a time.
    if (result.stored != registrationLines() || !result.booking || result.booking->booked != registrationLines())
        throw std::runtime_error("the registrations were not all read and booked");
}

// Fits the CSV reader to the three arguments that readAndBook passes, so the timed benchmark and
// the check in the baseline run the same call.
RegistrationReadResult readCsv(RegistrationDay &day, const RegistrationRun &run, LogSink &log)
{
    return ReadCSVDatei(day.csvPath(), {0, 1, 2, 3, 4, 5}, run, log);
}

void BM_RegistrationCsvReadAndBook(benchmark::State &state)
{
    registrationPasses(state, [](RegistrationDay &day) { readAndBook(day, readCsv); });
}
BENCHMARK(BM_RegistrationCsvReadAndBook)->Unit(benchmark::kMillisecond);

void BM_RegistrationFixedWidthReadAndBook(benchmark::State &state)
{
    registrationPasses(state, [](RegistrationDay &day) {
        // The fixed-width reader takes no column list, so this wrapper only brings its call into
        // the shape readAndBook expects.
        readAndBook(day, [](RegistrationDay &d, const RegistrationRun &run, LogSink &log) {
            return ReadAnmeldedatei(d.fixedWidthPath(), run, log);
        });
    });
}
BENCHMARK(BM_RegistrationFixedWidthReadAndBook)->Unit(benchmark::kMillisecond);

// A bound statement stepped to its end; the first column of its first row, if any.
class BareStep {
public:
    // Borrows the handle, which must outlive the object. Nothing is prepared or closed here.
    explicit BareStep(sqlite3 *db) : m_db(db) {}
    // Binds the values to ?1, ?2 and so on in list order and hands the statement back, so a call
    // can be nested in run() or first(). SQLite keeps bindings over a reset, so a list that is too
    // short would leave the previous line's values in the remaining parameters.
    sqlite3_stmt *bind(sqlite3_stmt *stmt, std::initializer_list<QVariant> values)
    {
        int i = 0;
        for (const QVariant &v : values) {
            ++i;
            // Only a QByteArray is bound as text; any other type goes through toLongLong. Text
            // must therefore be passed as QByteArray, since a QString such as "Anna" would be
            // bound as the number 0.
            if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because bytes is
                // gone at the end of this block, before the statement is stepped.
                sqlite3_bind_text(stmt, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(stmt, i, v.toLongLong());
            }
        }
        return stmt;
    }
    // For statements that give no rows. The reset makes the statement ready for its next bindings.
    void run(sqlite3_stmt *stmt)
    {
        bench::check(sqlite3_step(stmt), SQLITE_DONE, m_db);
        sqlite3_reset(stmt);
    }
    // 0 when there is no row (or the cell is Null).
    qint64 first(sqlite3_stmt *stmt)
    {
        // Reads one row at most. Both a row and the end of the rows are normal results here, so
        // only other codes are handed to check().
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            bench::check(rc, SQLITE_ROW, m_db);
        // sqlite3_column_int64 gives 0 for a Null cell, so MAX over no rows and an empty result
        // look the same to the caller. That works as long as 0 is no valid key or start number.
        const qint64 value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_reset(stmt);
        return value;
    }

private:
    sqlite3 *m_db;
};

// Gives exactly width bytes: longer text is cut, shorter text is filled with blanks. "Anna" at
// width 80 gets 76 blanks. The width counts bytes, which equals characters for the ASCII data used
// here.
QByteArray padded(const QByteArray &text, int width)
{
    return text.left(width).leftJustified(width, ' ');
}

// The baseline: the CSV file's lines split and each stored as a registration at
// the table's widths, in a savepoint of its own; then the event's
// registrations read in name order and each booked in a savepoint of its own:
// its club and participant found by name or inserted, its class found by sex
// and year in the race it names, its entry found by participant, its number
// one above the race's highest, the entry inserted and the registration
// deleted. The look-ups go through the indexes the program's own statements
// take (the entry by its participant, the number down the index of race and
// number).
void bareRegistrationPass(RegistrationDay &day)
{
    dao::Database &db = day.db();
    sqlite3 *h = db.handle();
    BareStep step(h);
    // The pass runs inside the caller's open transaction, so these savepoints nest in it. A
    // RELEASE merges the work into that transaction and makes nothing permanent by itself. "bare"
    // encloses a whole phase and "one" a single registration.
    bench::Statement savepoint(h, "SAVEPOINT bare");
    bench::Statement release(h, "RELEASE bare");
    bench::Statement savepointOne(h, "SAVEPOINT one");
    bench::Statement releaseOne(h, "RELEASE one");
    bench::Statement addRegistration(
        h, "INSERT INTO Anmeldung (AM_Name, VA_REF, AM_Vorname, AM_Jahrgang, AM_Verein, AM_Chipnummer, "
           "AM_StartpassNr, AM_Geschlecht, AM_EMail, AM_Lauf) VALUES (?1, 1, ?2, ?3, ?4, 0, ?5, ?6, ?7, ?8)");
    // The order decides which registration is booked first, and so the keys and start numbers
    // handed out. A different order would make the comparison with the program's tables fail.
    bench::Statement waiting(h, "SELECT AM_REF, VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, AM_Verein, "
                                "AM_Lauf FROM Anmeldung ORDER BY AM_Name, AM_Vorname");
    bench::Statement findClub(h, "SELECT VE_REF FROM Verein WHERE VE_Name = ?1");
    bench::Statement addClub(h, "INSERT INTO Verein (VE_Nummer, VE_Name, VE_Straße, VE_Landesverbände, "
                                "VE_Ansprechpartner, VE_Plz, VE_Ort, VE_Tel, VE_Fax, VE_EMail, VE_Http) "
                                "VALUES (0, ?1, '-', '/', '-', '-', '-', '-', '-', '-', '-')");
    bench::Statement findPerson(h, "SELECT TN_REF FROM Teilnehmer WHERE TN_Vorname = ?1 AND TN_Zuname = ?2 AND "
                                   "TN_Jahrgang = ?3 AND TN_Geschlecht = ?4 AND VE_REF = ?5");
    bench::Statement addPerson(h, "INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Straße, "
                                  "TN_Plz, TN_Ort, TN_Tel, TN_StartpassNr, TN_Geschlecht, TN_Zusatzinfo) "
                                  "VALUES (?1, ?5, ?2, ?3, '-', '-', '-', '-', '-', ?4, ' ')");
    // With ?2 = 0 the query gives the fitting class of every race of the event, and the caller
    // picks the race by its name. With a race key it would look at that race only.
    bench::Statement findClass(h, "SELECT Altersklasse.KL_REF, Disziplin.DI_REF, Lauf.LA_REF, Lauf.LA_Name, "
                                  "Lauf.LA_NKG_von, Lauf.LA_NKG_bis FROM Lauf "
                                  "INNER JOIN Altersklasse ON Lauf.LA_REF = Altersklasse.LA_REF "
                                  "INNER JOIN Disziplin ON Altersklasse.KL_REF = Disziplin.KL_REF "
                                  "WHERE Lauf.VA_REF = ?1 AND (Lauf.LA_REF = ?2 OR ?2 = 0) "
                                  "AND Altersklasse.KL_Geschlecht = ?3 AND Altersklasse.KL_JGvon <= ?4 "
                                  "AND Altersklasse.KL_JGbis >= ?4");
    // The unary plus keeps SQLite from using an index for the race condition, which steers it to
    // the index on the participant. A participant has few entries, a race has thousands.
    bench::Statement findEntry(h, "SELECT WT_REF FROM Wertung WHERE +Wertung.LA_REF = ?1 AND Wertung.TN_REF = ?2");
    // An aggregate without GROUP BY gives exactly one row, whose cell is Null while the race has
    // no number in the range. BareStep::first turns that Null into 0.
    bench::Statement highest(h, "SELECT MAX(Wertung.WT_StartNr) FROM Wertung WHERE Wertung.LA_REF = ?1 "
                                "AND Wertung.WT_StartNr BETWEEN ?2 AND ?3 "
                                "AND EXISTS (SELECT 1 FROM Lauf WHERE Lauf.LA_REF = ?1 AND Lauf.VA_REF = ?4)");
    bench::Statement addEntry(h,
                              "INSERT INTO Wertung (DI_REF, KL_REF, LA_REF, TN_REF, WT_StartNr, WT_Sekunden, "
                              "WT_Zeit, WT_MillSek, WT_SekundenNetto, WT_ZeitNetto, WT_MillSekNetto, WT_Platz, "
                              "WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger, WT_AttribExt, WT_SonderKz) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, 0, '00:00:00', 0, 0, '00:00:00', 0, 0, 0, 0, 0, ' ', ' ')");
    bench::Statement removeRegistration(h, "DELETE FROM Anmeldung WHERE AM_REF = ?1 AND VA_REF = ?2");

    QFile file(day.csvPath());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the CSV registrations");
    const QByteArray bytes = file.readAll();
    step.run(savepoint);
    // Splitting at the line feed leaves the carriage return on each piece, which trimmed() takes
    // off. The empty piece after the last line has a single field and is passed over by the size
    // check.
    for (const QByteArray &line : bytes.split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(';');
        if (f.size() < 6)
            continue;
        step.run(savepointOne);
        // The values follow the parameter numbers and not the file: the club f[4] comes before the
        // sex f[3]. Blank start pass and e-mail are stored at their full widths of 25 and 80. The
        // padding matters because the tables are later compared byte by byte.
        step.run(
            step.bind(addRegistration, {padded(f[0], 80), padded(f[1], 80), f[2].toInt(), padded(f[4], 80),
                                        QByteArray(25, ' '), padded(f[3], 1), QByteArray(80, ' '), padded(f[5], 80)}));
        step.run(releaseOne);
    }
    step.run(release);

    // Holds a registration outside the database, still with its padding. The texts are trimmed
    // when it is booked.
    struct Waiting {
        qint64 key, event, year;
        QByteArray name, firstName, sex, club, race;
    };
    // All rows are read before the first booking, because booking deletes from Anmeldung, the very
    // table this query walks through.
    std::vector<Waiting> all;
    step.run(savepoint);
    while (sqlite3_step(waiting) == SQLITE_ROW) {
        auto text = [&](int c) {
            return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(waiting, c)),
                              sqlite3_column_bytes(waiting, c));
        };
        all.push_back({sqlite3_column_int64(waiting, 0), sqlite3_column_int64(waiting, 1),
                       sqlite3_column_int64(waiting, 4), text(2), text(3), text(5), text(6), text(7)});
    }
    // Ends the read before the savepoint is released and before the loop below starts to delete
    // rows.
    sqlite3_reset(waiting);
    step.run(release);

    step.run(savepoint);
    for (const Waiting &r : all) {
        if (r.event != 1)
            continue;
        step.run(savepointOne);
        const QByteArray club = r.club.trimmed();
        // Clubs are stored trimmed, so the padded text must be trimmed before the look-up.
        // Otherwise no club would be found and one would be inserted per registration.
        qint64 veRef = step.first(step.bind(findClub, {club}));
        if (veRef == 0) {
            step.run(step.bind(addClub, {club}));
            // Must follow the insert directly, since the next insert on this connection, such as
            // that of the participant, replaces the value.
            veRef = sqlite3_last_insert_rowid(h);
        }
        const QByteArray surname = r.name.trimmed(), firstName = r.firstName.trimmed(), sex = r.sex.trimmed();
        qint64 tnRef = step.first(step.bind(findPerson, {surname, firstName, r.year, sex, veRef}));
        if (tnRef == 0) {
            step.run(step.bind(addPerson, {surname, firstName, r.year, sex, veRef}));
            tnRef = sqlite3_last_insert_rowid(h);
        }
        // Bound by hand and not through first(), since the query gives a row per race and the loop
        // below has to look at each of them.
        step.bind(findClass, {1, 0, sex, r.year});
        qint64 klRef = 0, diRef = 0, laRef = 0, from = 0, to = 0;
        // Both names are trimmed and upper-cased before they are compared, because the
        // registration holds the race name padded to 80 bytes while the Lauf table holds it plain.
        const QByteArray asked = r.race.trimmed().toUpper();
        while (sqlite3_step(findClass) == SQLITE_ROW) {
            const QByteArray name =
                QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(findClass, 3))).trimmed().toUpper();
            if (name != asked)
                continue;
            // The loop runs on after a match, so the last matching row would win. Race names are
            // distinct and the age ranges of one sex do not overlap, so just one row gets this
            // far.
            klRef = sqlite3_column_int64(findClass, 0);
            diRef = sqlite3_column_int64(findClass, 1);
            laRef = sqlite3_column_int64(findClass, 2);
            from = sqlite3_column_int64(findClass, 4);
            to = sqlite3_column_int64(findClass, 5);
        }
        sqlite3_reset(findClass);
        // laRef is still 0 when no race matched by name, sex and year. An existing entry would
        // mean that the participant is already in this race, which the generated data rules out.
        if (laRef == 0 || step.first(step.bind(findEntry, {laRef, tnRef})) != 0)
            throw std::runtime_error("a bare registration found no class or an entry");
        const qint64 top = step.first(step.bind(highest, {laRef, std::max<qint64>(from, 1), to, 1}));
        // While the race has no entry, top is 0 and the number comes from the start of the range:
        // with from = 1 the first entry gets 2, the next 2 + 1 = 3. The highest number is read
        // again for each registration because the loop itself raises it.
        const qint64 number = top > 0 ? top + 1 : from + 1;
        step.run(step.bind(addEntry, {diRef, klRef, laRef, tnRef, number}));
        step.run(step.bind(removeRegistration, {r.key, r.event}));
        // sqlite3_changes reports on the last completed insert, update or delete, so nothing may
        // be executed between the delete and this line. Zero would mean that the key or the event
        // did not match.
        if (sqlite3_changes(h) != 1)
            throw std::runtime_error("a bare registration was not deleted");
        step.run(releaseOne);
    }
    step.run(release);
}

// The rows the registrations leave behind, in key order, one text.
QByteArray registrationTables(sqlite3 *db)
{
    QByteArray all;
    // SELECT * takes in the keys too, so two passes compare as equal only if they also inserted
    // their rows in the same order.
    for (const char *sql : {"SELECT * FROM Anmeldung ORDER BY AM_REF", "SELECT * FROM Verein ORDER BY VE_REF",
                            "SELECT * FROM Teilnehmer ORDER BY TN_REF", "SELECT * FROM Wertung ORDER BY WT_REF"}) {
        bench::Statement select(db, sql);
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(select); ++c) {
                const unsigned char *text = sqlite3_column_text(select, c);
                // Null gets a mark of its own, so that it does not compare as equal to an empty
                // text. The bar and the line feed keep neighbouring cells and rows apart.
                all += text ? QByteArray(reinterpret_cast<const char *>(text)) : QByteArray("<null>");
                all += '|';
            }
            all += '\n';
        }
    }
    return all;
}

void BM_RegistrationBareBaseline(benchmark::State &state)
{
    RegistrationDay &day = registrationDay();
    // Checked once before the timing: the bare pass leaves the same rows as the program's.
    QByteArray program, bare;
    {
        // Neither scope is committed, so both runs start from the same tables and hand out the
        // same keys. Without the rollback in between, the second run would find the clubs and
        // participants of the first.
        dao::Transaction scope(day.db());
        readAndBook(day, readCsv);
        program = registrationTables(day.db().handle());
    }
    {
        dao::Transaction scope(day.db());
        bareRegistrationPass(day);
        bare = registrationTables(day.db().handle());
    }
    if (bare != program) {
        state.SkipWithError("the bare registrations leave other rows than the program's");
        return;
    }
    registrationPasses(state, bareRegistrationPass);
}
BENCHMARK(BM_RegistrationBareBaseline)->Unit(benchmark::kMillisecond);

} // namespace

// ---- One long field ----------------------------------------------------------
// A person's line whose surname is one field of 10,000 or 100,000 bytes, of
// "…" (three bytes each, which the normal form of captions spells out as three
// dots) or of plain letters, and whose year is no number, so that the heading
// rule compares its fields with the captions: read from a CSV registration
// file into the registration day's event (taken back, untimed), and decoded
// and cut by the text import's columns. Each reads in time linear in the
// field's length: the complexity fitted over the two lengths says so.
#include "imports/textimport.h"
#include "platform/base/outsidetext.h"

namespace {

// Whole copies of fill only, so the length is rounded down: 10,000 bytes of a three-byte character
// give 3,333 copies, or 9,999 bytes. Plain letters reach the full length.
QByteArray longField(qsizetype bytes, const QByteArray &fill)
{
    return fill.repeated(bytes / fill.size());
}

// The two lengths, the complexity fitted over them.
void longFieldLengths(benchmark::internal::Benchmark *b)
{
    // Complexity() without an argument lets Google Benchmark choose the curve that fits best. The
    // result is reported, not tested, so growth above linear has to be noticed by the reader.
    b->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);
}

QTemporaryDir &longFieldFolder()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_RegistrationCsvLongField(benchmark::State &state, const char *fill)
{
    RegistrationDay &day = registrationDay();
    // Six fields in the order of the other CSV file. Only the surname is long, so the work that
    // grows between the two lengths comes from that one field.
    const QByteArray line = longField(state.range(0), fill) + ";Anna;k.A.;w;Verein 1;" + raceName(1) + "\r\n";
    const QString path = longFieldFolder().filePath(QStringLiteral("langesfeld.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size()) {
        state.SkipWithError("cannot write the file of one long line");
        return;
    }
    // QFile buffers its writes. Closing it puts the line on disk before ReadCSVDatei opens the
    // same path; otherwise the reader could see an empty or shortened file.
    file.close();
    for (auto _ : state) {
        auto scope = std::make_unique<dao::Transaction>(day.db());
        RegistrationRun run;
        run.vaRef = 1;
        LineLog log;
        if (ReadCSVDatei(path, {0, 1, 2, 3, 4, 5}, run, log).stored != 1) {
            state.SkipWithError("the line of a long field was not stored");
            // SkipWithError does not leave the loop by itself. On this way out scope is destroyed
            // at the end of the block, so the pass is still rolled back.
            break;
        }
        state.PauseTiming();
        scope.reset();
        state.ResumeTiming();
    }
    // Uses the nominal length, 10,000 or 100,000, for the fit, while the throughput below counts
    // the bytes really written.
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * line.size());
}
// The text after the name is passed to the function as fill, so one function gives two benchmark
// families, each with its own complexity fit.
BENCHMARK_CAPTURE(BM_RegistrationCsvLongField, ellipses, "\xE2\x80\xA6")->Apply(longFieldLengths);
BENCHMARK_CAPTURE(BM_RegistrationCsvLongField, letters, "x")->Apply(longFieldLengths);

void BM_TextImportLongField(benchmark::State &state, const char *fill)
{
    const QByteArray surname = longField(state.range(0), fill);
    const QByteArray bytes = surname + "Kim                 k.A. M Verein 1\r\n";
    // Columns count characters of the decoded line, not bytes. 9,999 bytes of ellipses are 3,333
    // characters, so the first name starts at column 3,334; with the byte count all later columns
    // would lie beyond the end of the line.
    const qsizetype width = QString::fromUtf8(surname).size();
    // Shifts bounds given relative to the end of the surname, counted from 1 and including both
    // ends. With width = 3333 the year's 21 to 24 become 3354 to 3357.
    const auto bounds = [width](qsizetype from, qsizetype to) {
        return ColumnBounds{QString::number(width + from), QString::number(width + to)};
    };
    ParticipantColumns columns;
    columns.surname = {QStringLiteral("1"), QString::number(width)};
    columns.firstName = bounds(1, 20);
    columns.year = bounds(21, 24);
    columns.sex = bounds(26, 26);
    columns.club = bounds(28, 40);
    columns.century = QStringLiteral("19");
    for (auto _ : state) {
        const LineCheck check = participantLine(decodeOutsideText(bytes), columns);
        // The year "k.A." has to be the only fault. A second one, or a line taken for a heading,
        // would mean that something other than the intended path was timed.
        if (check.heading || check.faults.size() != 1) { // the year's
            state.SkipWithError("the line of a long field was not read as a person's");
            break;
        }
        // Keeps the compiler from dropping work whose result nobody reads.
        benchmark::DoNotOptimize(check.record.surname.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK_CAPTURE(BM_TextImportLongField, ellipses, "\xE2\x80\xA6")->Apply(longFieldLengths);
BENCHMARK_CAPTURE(BM_TextImportLongField, letters, "x")->Apply(longFieldLengths);

} // namespace

// ---- Text import and starter list ------------------------------------------
#include "db/workingdatabase.h"
#include "imports/frmImportFile.h"
#include "imports/starterlist.h"
#include "platform/base/codec1252.h"
#include "platform/base/rounding.h"
#include "platform/dao/dao.h"
#include "platform/dao/queryparser.h"
#include "support/benchraceday.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <charconv>
#include <cstring>
#include <memory>

// The text import of participant and club lines, as many of each as the race
// day has entries (MERIX_BENCH_ENTRIES, default 20,000), on the race day, each
// against the same look-ups, inserts and updates prepared once in one
// transaction with a savepoint per line; the starter list of all its entries
// against a bare writer of the same query's rows.

namespace {

int textImportLines()
{
    return bench::entryCount();
}

QTemporaryDir &textImportFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// Participants: surname 1-20, first name 21-40, year 41-44, sex 46, club
// 48-77. Every tenth line repeats the line before it (an update); the clubs
// are the race day's and 100 new ones.
QString participantImportFile()
{
    const QString path = textImportFolder().filePath(QStringLiteral("teilnehmer.txt"));
    // The folder lives as long as the program, so the file is built on the first call and shared
    // by the importing benchmark and its baseline. Both thus read the very same lines.
    if (QFile::exists(path))
        return path;
    QString text;
    for (int i = 0; i < textImportLines(); ++i) {
        const int n = i % 10 == 9 ? i - 1 : i;
        // Odd n name a club in three digits with leading zeros, as in Verein 008. Even n name a
        // new one, and n % 100 then gives the even numbers from 0 to 98.
        const QString club = n % 2 ? QStringLiteral("Verein %1").arg(n % bench::kClubs + 1, 3, 10, QLatin1Char('0'))
                                   : QStringLiteral("Neuklub %1").arg(n % 100);
        // The pieces are 20 + 20 + 5 + 2 characters wide: the year ends at 44 with a blank at 45,
        // the sex is at 46 with a blank at 47, and the club starts at 48. participantImportColumns
        // and BareTextImport::person rely on these positions.
        text += QStringLiteral("Import-%1").arg(n).leftJustified(20) + QStringLiteral("Kim").leftJustified(20) +
                QString::number(1950 + n % 50).leftJustified(5) +
                (n % 3 ? QStringLiteral("M ") : QStringLiteral("W ")) + club + QStringLiteral("\r\n");
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the participant file");
    // Windows-1252 takes one byte per character, so columns counted in characters and in bytes
    // agree.
    file.write(files::toWindows1252(text));
    return path;
}

// Clubs: name 1-30, number 31-36, town 37-56; every other name exists already.
QString clubImportFile()
{
    const QString path = textImportFolder().filePath(QStringLiteral("vereine.txt"));
    if (QFile::exists(path))
        return path;
    QString text;
    for (int i = 0; i < textImportLines(); ++i) {
        const QString name = i % 2 ? QStringLiteral("Verein %1").arg(i % bench::kClubs + 1, 3, 10, QLatin1Char('0'))
                                   : QStringLiteral("Klub %1").arg(i);
        // The remainder keeps the number at five digits or fewer, so at least one blank separates
        // it from the town in its six columns.
        text += name.leftJustified(30) + QString::number(i % 30000).leftJustified(6) + QStringLiteral("Buchholz") +
                QStringLiteral("\r\n");
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the club file");
    file.write(files::toWindows1252(text));
    return path;
}

ParticipantColumns participantImportColumns()
{
    ParticipantColumns c;
    c.surname = {QStringLiteral("1"), QStringLiteral("20")};
    c.firstName = {QStringLiteral("21"), QStringLiteral("40")};
    c.year = {QStringLiteral("41"), QStringLiteral("44")};
    c.sex = {QStringLiteral("46"), QStringLiteral("46")};
    c.club = {QStringLiteral("48"), QStringLiteral("77")};
    return c;
}

ClubColumns clubImportColumns()
{
    ClubColumns c;
    c.name = {QStringLiteral("1"), QStringLiteral("30")};
    c.number = {{QStringLiteral("31"), QStringLiteral("36")}, true};
    c.town = {{QStringLiteral("37"), QStringLiteral("56")}, true};
    return c;
}

// The race day as the working database: the registration benchmarks point it
// at a database of their own.
bench::RaceDay &workingRaceDay()
{
    bench::RaceDay &day = bench::raceDay();
    bench::useBenchDatabase(day.db());
    return day;
}

// Takes back what an import run stored, outside the timing.
void removeImported(benchmark::State &state)
{
    state.PauseTiming();
    dao::Database &db = workingDatabase();
    // Relies on the race day's own participants having the keys 1 to entryCount(), so that
    // anything above came from the import. The same holds for the clubs below with kClubs.
    // Participants go first because they refer to clubs through VE_REF.
    db.execute(QStringLiteral("DELETE FROM Teilnehmer WHERE TN_REF > ?1"), QVariantList{bench::entryCount()});
    db.execute(QStringLiteral("DELETE FROM Verein WHERE VE_REF > ?1"), QVariantList{bench::kClubs});
    state.ResumeTiming();
}

void BM_TextImportParticipants(benchmark::State &state)
{
    workingRaceDay();
    const QString path = participantImportFile();
    // Made once outside the loop, so building the window is not part of the time.
    frmImportFile window;
    for (auto _ : state) {
        // -1 in the counter marks a run in which the import returned no count. The counter is set
        // anew in each iteration, so the last one is reported.
        state.counters["stored"] = window.importParticipantFile(path, participantImportColumns()).value_or(-1);
        removeImported(state);
    }
}
BENCHMARK(BM_TextImportParticipants)->Unit(benchmark::kMillisecond);

void BM_TextImportClubs(benchmark::State &state)
{
    workingRaceDay();
    const QString path = clubImportFile();
    frmImportFile window;
    for (auto _ : state) {
        state.counters["stored"] = window.importClubFile(path, clubImportColumns()).value_or(-1);
        removeImported(state);
    }
}
BENCHMARK(BM_TextImportClubs)->Unit(benchmark::kMillisecond);

// The baseline: the file's lines cut at fixed columns, the same stored
// queries prepared once, all in one transaction.
struct BareTextImport {
    dao::QueryDef findClub = storedQuery("pS_CheckVerein");
    dao::QueryDef addClub = storedQuery("pI_VE_OhneReferenz");
    dao::QueryDef findPerson = storedQuery("pS_CheckTeilnehmer");
    dao::QueryDef addPerson = storedQuery("pI_TN_OhneReferenz");
    dao::QueryDef updatePerson = storedQuery("pU_TN_by_TNRef");

    // Returns the key of the club with this name. An existing club is left as it is, so number and
    // town count only for a new one, whose remaining texts become "-".
    qint64 club(const QString &name, int number, const QString &town)
    {
        findClub.setParameter(QStringLiteral("iVE_Name"), name);
        const dao::Recordset found = findClub.openRecordset();
        if (!found.eof())
            return found.field(QStringLiteral("VE_REF")).toLongLong();
        addClub.setParameter(QStringLiteral("iVE_Nummer"), number);
        addClub.setParameter(QStringLiteral("iVE_Name"), name);
        addClub.setParameter(QStringLiteral("iVE_Ort"), town);
        for (const char *field : {"iVE_Landesverbände", "iVE_Ansprechpartner", "iVE_Straße", "iVE_Plz", "iVE_Tel",
                                  "iVE_Fax", "iVE_EMail", "iVE_Http"})
            addClub.setParameter(QString::fromUtf8(field), QStringLiteral("-"));
        addClub.execute();
        // Read straight after the insert, since any further insert on this connection would
        // replace it.
        return workingDatabase().lastInsertId();
    }

    // Cuts one line at the columns of participantImportFile; mid() counts from 0, so mid(47, 30)
    // is columns 48 to 77. The club comes first because its key is part of the participant
    // look-up. The line then becomes an update if that look-up finds a row and an insert if not.
    void person(const QString &line)
    {
        const qint64 veRef = club(line.mid(47, 30).trimmed(), 0, QStringLiteral("-"));
        const QString surname = line.mid(0, 20).trimmed();
        const QString firstName = line.mid(20, 20).trimmed();
        const int year = line.mid(40, 4).toInt();
        // The file has M and W in capitals, while the look-up and the stored row use small
        // letters.
        const QString sex = line.mid(45, 1).toLower();
        findPerson.setParameter(QStringLiteral("iTN_Vorname"), surname);
        findPerson.setParameter(QStringLiteral("iTN_Zuname"), firstName);
        findPerson.setParameter(QStringLiteral("iTN_Jahrgang"), year);
        findPerson.setParameter(QStringLiteral("iTN_Geschlecht"), sex);
        findPerson.setParameter(QStringLiteral("iVE_REF"), veRef);
        const dao::Recordset found = findPerson.openRecordset();
        // Both queries share the parameters set below, so one reference serves either case. Only
        // the update also needs the key of the row it changes.
        dao::QueryDef &write = found.eof() ? addPerson : updatePerson;
        if (!found.eof())
            write.setParameter(QStringLiteral("iTN_REF"), found.field(QStringLiteral("TN_REF")));
        write.setParameter(QStringLiteral("iVE_REF"), veRef);
        write.setParameter(QStringLiteral("iTN_Vorname"), surname);
        write.setParameter(QStringLiteral("iTN_Zuname"), firstName);
        write.setParameter(QStringLiteral("iTN_Jahrgang"), year);
        write.setParameter(QStringLiteral("iTN_Geschlecht"), sex);
        write.setParameter(QStringLiteral("iTN_StartpassNr"), QStringLiteral("0"));
        write.setParameter(QStringLiteral("iTN_Zusatzinfo"), QStringLiteral("-"));
        // Only the insert is given the address fields, so nothing here overwrites them for a
        // participant who already exists.
        if (found.eof()) {
            for (const char *field : {"iTN_Straße", "iTN_Plz", "iTN_Ort", "iTN_Tel"})
                write.setParameter(QString::fromUtf8(field), QStringLiteral("-"));
        }
        write.execute();
    }
};

QStringList textImportFileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the import file");
    QStringList lines = files::fromWindows1252(file.readAll()).split(QStringLiteral("\r\n"));
    // Drops the empty piece after the last line end, and any blank line, which would otherwise be
    // handled as a participant or club without a name.
    lines.removeAll(QString());
    return lines;
}

void BM_TextImportParticipantsBare(benchmark::State &state)
{
    workingRaceDay();
    const QString path = participantImportFile();
    for (auto _ : state) {
        // Built inside the loop, so preparing the five queries counts towards the time of each
        // pass.
        BareTextImport bare;
        dao::Transaction transaction(workingDatabase());
        for (const QString &line : textImportFileLines(path)) {
            // Nested in the outer transaction, one per line. If person() throws, the line's
            // changes and the whole file's are taken back together.
            dao::Transaction one(workingDatabase());
            bare.person(line);
            one.commit();
        }
        // The commit lies inside the timing, so writing the changes out is part of the measured
        // cost. removeImported can then delete rows that are really stored.
        transaction.commit();
        removeImported(state);
    }
}
BENCHMARK(BM_TextImportParticipantsBare)->Unit(benchmark::kMillisecond);

void BM_TextImportClubsBare(benchmark::State &state)
{
    workingRaceDay();
    const QString path = clubImportFile();
    for (auto _ : state) {
        BareTextImport bare;
        dao::Transaction transaction(workingDatabase());
        for (const QString &line : textImportFileLines(path)) {
            dao::Transaction one(workingDatabase());
            // Columns 1 to 30, 31 to 36 and 37 to 56, counted from 0 here. toInt accepts the
            // blanks that fill up the number.
            bare.club(line.mid(0, 30).trimmed(), line.mid(30, 6).toInt(), line.mid(36, 20).trimmed());
            one.commit();
        }
        transaction.commit();
        removeImported(state);
    }
}
BENCHMARK(BM_TextImportClubsBare)->Unit(benchmark::kMillisecond);

void BM_StarterList(benchmark::State &state)
{
    workingRaceDay();
    const QString path = textImportFolder().filePath(QStringLiteral("starter.txt"));
    for (auto _ : state) {
        if (!MakeStoppuhrStartListe(bench::RaceDay::kEvent, 0, 0, QStringLiteral("10:00:00"), path))
            state.SkipWithError("the starter list was not written");
    }
}
BENCHMARK(BM_StarterList)->Unit(benchmark::kMillisecond);

// The same stored query stepped bare: the two cells a line needs read by
// their stored type, the same bytes appended to one buffer as they come
// (numbers and clock digits in place), and the file replaced whole as Qt's
// save file replaces it (a file beside it written, synced to the disk and
// renamed over the old one). Checked once against the program's file before
// the timing.
void writeBareStarterList(const QString &path)
{
    // Parsing the stored query happens once, on the first call, which is the check before the
    // timing. Preparing the statement is repeated in each pass.
    static const QByteArray sql = dao::parseQuery(storedQuery("pS_GetStoppuhrDaten").sql()).sql.toUtf8();
    bench::Statement select(workingRaceDay().db().handle(), sql.constData());
    // Event, race and class in the order the query declares them; 0: every one.
    sqlite3_bind_int64(select, 1, bench::RaceDay::kEvent);
    sqlite3_bind_int64(select, 2, 0);
    sqlite3_bind_int64(select, 3, 0);
    // -1 means not found yet. The columns are looked up by name, so the writer does not depend on
    // their order in the stored query.
    int number = -1, gross = -1;
    for (int c = 0; c < sqlite3_column_count(select); ++c) {
        // SQLite gives the table a column comes from, and a null pointer for a computed column.
        // The table is tested because a joined table could have a column of the same name; the
        // first match is kept.
        const char *table = sqlite3_column_table_name(select, c);
        const bool fromWertung = table && std::strcmp(table, "Wertung") == 0;
        if (fromWertung && number < 0 && std::strcmp(sqlite3_column_name(select, c), "WT_StartNr") == 0)
            number = c;
        else if (fromWertung && gross < 0 && std::strcmp(sqlite3_column_name(select, c), "WT_MillSek") == 0)
            gross = c;
    }
    // 10 * 3600 = 36,000 seconds after midnight. This must stay the same as the "10:00:00" that
    // the benchmarks pass to MakeStoppuhrStartListe, or the two files differ.
    constexpr qint64 start = 10 * 3600, day = 24 * 3600;
    QByteArray out;
    // The first row's time is the zero point, so that starter gets 10:00:00 and the others are
    // placed by their difference to it. With base = 1,800,000 a time of 1,845,400 lies 45.4 s
    // later and gives 10:00:45.
    qint64 base = 0;
    bool first = true;
    // Writes exactly two digits and is meant for 0 to 99, a range that hours, minutes and seconds
    // keep to.
    auto two = [&out](qint64 n) {
        out.append(char('0' + n / 10));
        out.append(char('0' + n % 10));
    };
    while (sqlite3_step(select) == SQLITE_ROW) {
        const qint64 ms = qint64(roundHalfEven(sqlite3_column_double(select, gross)));
        if (first)
            base = ms;
        first = false;
        // Any 32-bit number fits, as the longest has 11 characters with its sign, so ec is not
        // looked at. The digits are appended twice, which gives lines such as 17;17;10:00:45.
        char digits[16];
        const auto [last, ec] = std::to_chars(digits, digits + sizeof digits, sqlite3_column_int(select, number));
        out.append(digits, last - digits);
        out.append(';');
        out.append(digits, last - digits);
        out.append(';');
        // Wraps round midnight in both directions. The remainder keeps a minus sign in C++, so a
        // day is added and the remainder taken again: a row 40,000 s before the first gives
        // -4,000, then 82,400, which is 22:53:20.
        const qint64 clock = ((start + qint64(roundHalfEven(double(ms - base) / 1000.0))) % day + day) % day;
        two(clock / 3600);
        out.append(':');
        two(clock / 60 % 60);
        out.append(':');
        two(clock % 60);
        out.append("\r\n", 2);
    }
    // QSaveFile writes beside the target and replaces it in commit(). Without that call, or if it
    // fails, the former file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw std::runtime_error("the bare starter list was not written");
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty. The caller compares only after both writers
    // have reported success.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_StarterListBareWriter(benchmark::State &state)
{
    workingRaceDay();
    const QString path = textImportFolder().filePath(QStringLiteral("starter-bare.txt"));
    const QString programs = textImportFolder().filePath(QStringLiteral("starter-program.txt"));
    if (!MakeStoppuhrStartListe(bench::RaceDay::kEvent, 0, 0, QStringLiteral("10:00:00"), programs))
        throw std::runtime_error("the starter list was not written");
    writeBareStarterList(path);
    if (fileBytes(path) != fileBytes(programs)) {
        state.SkipWithError("the bare starter list differs from the program's");
        return;
    }
    for (auto _ : state)
        writeBareStarterList(path);
}
BENCHMARK(BM_StarterListBareWriter)->Unit(benchmark::kMillisecond);

} // namespace

// The benchmarks defined below this function run as well: the BENCHMARK macros register them in
// static objects, which are set up before main starts.
int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

// ---- Timing imports ----------------------------------------------------------
// A stopwatch result file and a time file with a record for every entry of the
// first race of the race day (MERIX_BENCH_ENTRIES, at most 25,000), booked and
// ranked, each against a bare baseline: the same updates, split-time reads and
// inserts as prepared statements in one transaction with a savepoint per
// record, then one ranking. Every pass is taken back (untimed).
#include "core/timetext.h"
#include "db/placement.h"
#include "imports/timebooking.h"
#include "imports/zeitmesssatz.h"

#include <QtEndian>
#include <bit>

namespace {

int timingRecords()
{
    return bench::raceSizes(bench::entryCount()).front();
}

struct TimingFiles {
    // Must stay the first member, since both paths are built from it in declaration order before
    // the constructor body writes the files.
    QTemporaryDir dir;
    QString stopwatch = dir.filePath(QStringLiteral("zeiten.dat"));
    QString text = dir.filePath(QStringLiteral("zeiten.txt"));

    TimingFiles()
    {
        // A fixed seed gives the same times in each run, so results stay comparable. The range
        // below is 30 to 60 minutes in milliseconds.
        std::mt19937 random(51);
        std::uniform_int_distribution<qint32> time(1'800'000, 3'600'000);
        QByteArray records, lines;
        for (int n = 1; n <= timingRecords(); ++n) {
            const qint32 ms = time(random);
            // Blank-filled, so bytes that are not set below hold spaces. The numbers are written
            // in little-endian order whatever the machine's own order is.
            QByteArray record(kZeitmessSatzBytes, ' ');
            qToLittleEndian<quint64>(std::bit_cast<quint64>(45000.4), record.data() + 12);
            // Offset 32 holds the gross time, 36 the start number and 40 the net time, here 5
            // seconds below the gross. The bare baseline reads the same three offsets, so both
            // places must change together.
            qToLittleEndian<qint32>(ms, record.data() + 32);
            qToLittleEndian<qint32>(n, record.data() + 36);
            qToLittleEndian<qint32>(ms - 5000, record.data() + 40);
            records += record;
            // The text file has the same times as the record file, as time;number, for example
            // 2400000;17. It has no net time.
            lines += QByteArray::number(ms) + ';' + QByteArray::number(n) + "\r\n";
        }
        write(stopwatch, records);
        write(text, lines);
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write a timing file");
    }
};

TimingFiles &timingFiles()
{
    static TimingFiles files;
    return files;
}

template <typename Pass> void timingPasses(benchmark::State &state, Pass pass)
{
    bench::RaceDay &day = workingRaceDay();
    TimingFiles &files = timingFiles();
    for (auto _ : state) {
        auto scope = std::make_unique<dao::Transaction>(day.db());
        pass(day, files);
        state.PauseTiming();
        scope.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = timingRecords();
}

void checkBooked(const ImportRun &run)
{
    // A time whose start number has no entry would leave the count short. The generated numbers
    // run from 1 to the size of the first race.
    if (run.counts.ok != timingRecords())
        throw std::runtime_error("the times were not all booked");
}

void BM_StopwatchImportAndRank(benchmark::State &state)
{
    timingPasses(state, [](bench::RaceDay &day, TimingFiles &files) {
        LineLog log;
        checkBooked(importStopwatchFile(files.stopwatch, {qint32(day.event()), 1}, false, log));
        // Ranking must come after the booking, since the places follow from the times just stored.
        PRJ_SetPlatzierung(&log, true, qint32(day.event()));
    });
}
BENCHMARK(BM_StopwatchImportAndRank)->Unit(benchmark::kMillisecond);

void BM_TimeFileImportAndRank(benchmark::State &state)
{
    timingPasses(state, [](bench::RaceDay &day, TimingFiles &files) {
        LineLog log;
        checkBooked(importTimeFile(files.text, {qint32(day.event()), 1}, log));
        PRJ_SetPlatzierung(&log, true, qint32(day.event()));
    });
}
BENCHMARK(BM_TimeFileImportAndRank)->Unit(benchmark::kMillisecond);

// The booking statements of both imports as plain SQL.
const char *const kBareTimeUpdate =
    "UPDATE Wertung SET WT_Zeit = ?1, WT_Sekunden = ?2, WT_MillSek = ?3, WT_ZeitNetto = ?4, "
    "WT_SekundenNetto = ?5, WT_MillSekNetto = ?6 WHERE WT_StartNr = ?7 AND (LA_REF = ?8 OR (?8 = 0 AND LA_REF IN "
    "(SELECT Lauf.LA_REF FROM Lauf WHERE Lauf.VA_REF = ?9)))";

// Runs the shared update for one start number of race 1, with times in milliseconds; seconds and
// clock text are derived here. ?8 is always bound as 1, so the branch for all races of the event
// is not taken. A number without an entry changes no row and still ends in SQLITE_DONE.
void bareBookTimes(sqlite3 *db, sqlite3_stmt *update, qint64 startNr, qint64 gross, qint64 net, qint64 event)
{
    const qint64 grossSeconds = roundToWhole(double(gross) / 1000.0);
    const qint64 netSeconds = roundToWhole(double(net) / 1000.0);
    const QByteArray grossText = PRJ_SecToTime(grossSeconds).toLatin1();
    const QByteArray netText = PRJ_SecToTime(netSeconds).toLatin1();
    // The copy made by SQLITE_TRANSIENT keeps the binding valid after this function returns and
    // its texts are gone.
    sqlite3_bind_text(update, 1, grossText.constData(), int(grossText.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(update, 2, grossSeconds);
    sqlite3_bind_int64(update, 3, gross);
    sqlite3_bind_text(update, 4, netText.constData(), int(netText.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(update, 5, netSeconds);
    sqlite3_bind_int64(update, 6, net);
    sqlite3_bind_int64(update, 7, startNr);
    sqlite3_bind_int64(update, 8, 1);
    sqlite3_bind_int64(update, 9, event);
    bench::check(sqlite3_step(update), SQLITE_DONE, db);
    sqlite3_reset(update);
}

// Prepares its two statements afresh for each pass. It has to run after the last booking, as it
// ranks the stored times.
void bareRankEvent(sqlite3 *db, qint64 event)
{
    bench::Statement select(db, bench::kRankedRows);
    bench::Statement places(db, bench::kPlaceUpdate);
    sqlite3_bind_int64(select, 1, event);
    bench::bareRank(db, select, places);
}

void BM_StopwatchImportBareBaseline(benchmark::State &state)
{
    timingPasses(state, [](bench::RaceDay &day, TimingFiles &files) {
        sqlite3 *db = day.db().handle();
        bench::Statement update(db, kBareTimeUpdate);
        bench::Statement entry(db, "SELECT WT_REF FROM Wertung WHERE WT_StartNr = ?1 AND LA_REF = ?2");
        bench::Statement splits(db, "SELECT ZZ_MillSek FROM Zwischenzeit WHERE WT_REF = ?1 ORDER BY ZZ_REF");
        bench::Statement insert(db, "INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) VALUES (?1, ?2)");
        bench::Statement savepoint(db, "SAVEPOINT one");
        bench::Statement release(db, "RELEASE one");
        QFile file(files.stopwatch);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the result file");
        const QByteArray bytes = file.readAll();
        // Takes whole records only: the condition leaves out a shorter rest at the end instead of
        // reading beyond the buffer.
        for (qsizetype at = 0; at + kZeitmessSatzBytes <= bytes.size(); at += kZeitmessSatzBytes) {
            const char *r = bytes.constData() + at;
            const qint64 gross = qFromLittleEndian<qint32>(r + 32);
            const qint64 startNr = qFromLittleEndian<qint32>(r + 36);
            bench::check(sqlite3_step(savepoint), SQLITE_DONE, db);
            sqlite3_reset(savepoint);
            bareBookTimes(db, update, startNr, gross, qFromLittleEndian<qint32>(r + 40), day.event());
            sqlite3_bind_int64(entry, 1, startNr);
            sqlite3_bind_int64(entry, 2, 1);
            // Only a start number that has an entry gets a split time, since Zwischenzeit refers
            // to the entry by its key.
            if (sqlite3_step(entry) == SQLITE_ROW) {
                const qint64 wtRef = sqlite3_column_int64(entry, 0);
                sqlite3_bind_int64(splits, 1, wtRef);
                // The gross time is added as a split only if the entry has none of the same value,
                // so reading a file twice stores it once. The loop reads all splits even after a
                // match.
                bool present = false;
                while (sqlite3_step(splits) == SQLITE_ROW)
                    present = present || sqlite3_column_int64(splits, 0) == gross;
                sqlite3_reset(splits);
                if (!present) {
                    sqlite3_bind_int64(insert, 1, wtRef);
                    sqlite3_bind_int64(insert, 2, gross);
                    bench::check(sqlite3_step(insert), SQLITE_DONE, db);
                    sqlite3_reset(insert);
                }
            }
            // Outside the if, because the statement was stepped whether or not it gave a row. It
            // must be reset before the next record binds new values.
            sqlite3_reset(entry);
            bench::check(sqlite3_step(release), SQLITE_DONE, db);
            sqlite3_reset(release);
        }
        bareRankEvent(db, day.event());
    });
}
BENCHMARK(BM_StopwatchImportBareBaseline)->Unit(benchmark::kMillisecond);

void BM_TimeFileImportBareBaseline(benchmark::State &state)
{
    timingPasses(state, [](bench::RaceDay &day, TimingFiles &files) {
        sqlite3 *db = day.db().handle();
        bench::Statement update(db, kBareTimeUpdate);
        bench::Statement savepoint(db, "SAVEPOINT one");
        bench::Statement release(db, "RELEASE one");
        QFile file(files.text);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the time file");
        for (const QByteArray &line : file.readAll().split('\n')) {
            // The empty piece after the last line end has one field and is passed over. trimmed()
            // removes the carriage return that splitting at the line feed leaves behind.
            const QList<QByteArray> fields = line.trimmed().split(';');
            if (fields.size() < 2)
                continue;
            const qint64 ms = fields[0].toLongLong();
            bench::check(sqlite3_step(savepoint), SQLITE_DONE, db);
            sqlite3_reset(savepoint);
            // The line carries a single time, so it serves as gross and net alike. No split time
            // is stored for this kind of file.
            bareBookTimes(db, update, fields[1].toLongLong(), ms, ms, day.event());
            bench::check(sqlite3_step(release), SQLITE_DONE, db);
            sqlite3_reset(release);
        }
        bareRankEvent(db, day.event());
    });
}
BENCHMARK(BM_TimeFileImportBareBaseline)->Unit(benchmark::kMillisecond);

} // namespace

// ---- Relay stopwatch import --------------------------------------------------
// A full leg matrix, 100 relays of 5 legs (start numbers 11 to 1005 of the
// first race), read from a result file in the start-number mode and booked
// without the ranking, against a bare baseline: the file's records split into
// legs by hand, then the same updates, split-time reads and inserts as prepared
// statements in one transaction with a savepoint per leg, as the program takes.
// Every pass is taken back (untimed).
#include "imports/relayimport.h"

#include <array>

namespace {

constexpr int kRelayRecords = kStaffelZeilen * AnzWechsel;

// Builds its file in the constructor. dir comes before path because path is made from it.
struct RelayFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("staffel.dat"));

    RelayFile()
    {
        std::mt19937 random(60);
        std::uniform_int_distribution<qint32> leg(300'000, 900'000);
        QByteArray records;
        for (int relay = 1; relay <= kStaffelZeilen; ++relay) {
            // Starts again at 0 for each relay: the file holds the time since the relay's start,
            // not the length of each leg. Legs last 5 to 15 minutes.
            qint32 since = 0;
            for (int n = 1; n <= AnzWechsel; ++n) {
                since += leg(random);
                QByteArray record(kZeitmessSatzBytes, ' ');
                qToLittleEndian<quint64>(std::bit_cast<quint64>(45000.4), record.data() + 12);
                qToLittleEndian<qint32>(since, record.data() + 32);
                // Relay and leg share the number: relay 7, leg 3 gives 73 and relay 100, leg 5
                // gives 1005. The leg takes the last digit, so it must stay between 1 and 9.
                qToLittleEndian<qint32>(relay * 10 + n, record.data() + 36);
                records += record;
            }
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(records) != records.size())
            throw std::runtime_error("cannot write the relay file");
    }
};

template <typename Pass> void relayPasses(benchmark::State &state, Pass pass)
{
    static RelayFile file;
    bench::RaceDay &day = workingRaceDay();
    // Checked before the loop, because with fewer entries some legs would have no start number to
    // be booked on. The limit is 100 * 10 + 5 = 1005.
    if (bench::raceSizes(day.entries()).front() < kStaffelZeilen * 10 + AnzWechsel) {
        state.SkipWithError("the relays need start numbers up to 1005 in the first race: MERIX_BENCH_ENTRIES=1005 "
                            "at least");
        return;
    }
    for (auto _ : state) {
        auto scope = std::make_unique<dao::Transaction>(day.db());
        pass(day, file.path);
        state.PauseTiming();
        scope.reset();
        state.ResumeTiming();
    }
    state.counters["legs"] = kRelayRecords;
}

void BM_RelayImportReadAndBook(benchmark::State &state)
{
    relayPasses(state, [](bench::RaceDay &day, const QString &path) {
        // A new matrix for each pass, so no cell is left over from the one before.
        StaffelMatrix matrix;
        LineLog log;
        const RelayReadRun read = readRelayFile(path, StaffelArt::Startnummer, qint32(day.event()), matrix, log);
        const ImportCounts booked = bookRelayCells(matrix, {qint32(day.event()), 1}, log);
        // Reading and booking are counted apart: a leg can be placed in the matrix and still find
        // no entry. The exception prevents a time from being reported for less work.
        if (read.placed != kRelayRecords || booked.ok != kRelayRecords)
            throw std::runtime_error("the legs were not all booked");
    });
}
BENCHMARK(BM_RelayImportReadAndBook)->Unit(benchmark::kMillisecond);

void BM_RelayImportBareBaseline(benchmark::State &state)
{
    relayPasses(state, [](bench::RaceDay &day, const QString &path) {
        sqlite3 *db = day.db().handle();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the relay file");
        const QByteArray bytes = file.readAll();
        // The empty braces set all cells to 0, so a leg that is absent from the file adds nothing
        // to the sums below.
        std::array<std::array<qint64, AnzWechsel>, kStaffelZeilen> legMs{};
        for (qsizetype at = 0; at + kZeitmessSatzBytes <= bytes.size(); at += kZeitmessSatzBytes) {
            const char *r = bytes.constData() + at;
            const qint64 startNr = qFromLittleEndian<qint32>(r + 36);
            // Takes the start number apart again: 1005 gives row 1005 / 10 - 1 = 99 and column
            // 1005 % 10 - 1 = 4, while 11 gives row 0 and column 0.
            const size_t row = size_t(startNr / 10 - 1);
            const size_t column = size_t(startNr % 10 - 1);
            // Adds up the relay's earlier legs, so its records must come in leg order, as
            // RelayFile writes them. Totals of 400,000 and 1,000,000 ms give legs of 400,000 and
            // 600,000.
            qint64 before = 0;
            for (size_t c = 0; c < column; ++c)
                before += legMs[row][c];
            legMs[row][column] = qFromLittleEndian<qint32>(r + 32) - before;
        }
        // Nested in the transaction that relayPasses holds. Its commit only hands the work to the
        // outer one, whose rollback still takes it back.
        dao::Transaction run(day.db());
        bench::Statement update(db, kBareTimeUpdate);
        bench::Statement entry(db, "SELECT WT_REF FROM Wertung WHERE WT_StartNr = ?1 AND LA_REF = ?2");
        bench::Statement splits(db, "SELECT ZZ_MillSek FROM Zwischenzeit WHERE WT_REF = ?1 ORDER BY ZZ_REF");
        bench::Statement insert(db, "INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) VALUES (?1, ?2)");
        bench::Statement savepoint(db, "SAVEPOINT one");
        bench::Statement release(db, "RELEASE one");
        for (size_t row = 0; row < legMs.size(); ++row) {
            for (size_t column = 0; column < size_t(AnzWechsel); ++column) {
                // The reverse of the split above: row 99 and column 4 give 100 * 10 + 5 = 1005.
                const qint64 startNr = qint64(row + 1) * 10 + qint64(column + 1);
                const qint64 ms = legMs[row][column];
                bench::check(sqlite3_step(savepoint), SQLITE_DONE, db);
                sqlite3_reset(savepoint);
                // The leg's own time, not the running total, is booked as gross and net.
                bareBookTimes(db, update, startNr, ms, ms, day.event());
                sqlite3_bind_int64(entry, 1, startNr);
                sqlite3_bind_int64(entry, 2, 1);
                if (sqlite3_step(entry) == SQLITE_ROW) {
                    const qint64 wtRef = sqlite3_column_int64(entry, 0);
                    sqlite3_bind_int64(splits, 1, wtRef);
                    // As in the stopwatch baseline, the leg's time becomes a split only if the
                    // entry does not have it yet.
                    bool present = false;
                    while (sqlite3_step(splits) == SQLITE_ROW)
                        present = present || sqlite3_column_int64(splits, 0) == ms;
                    sqlite3_reset(splits);
                    if (!present) {
                        sqlite3_bind_int64(insert, 1, wtRef);
                        sqlite3_bind_int64(insert, 2, ms);
                        bench::check(sqlite3_step(insert), SQLITE_DONE, db);
                        sqlite3_reset(insert);
                    }
                }
                sqlite3_reset(entry);
                bench::check(sqlite3_step(release), SQLITE_DONE, db);
                sqlite3_reset(release);
            }
        }
        run.commit();
    });
}
BENCHMARK(BM_RelayImportBareBaseline)->Unit(benchmark::kMillisecond);

} // namespace
