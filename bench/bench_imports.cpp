#include "support/benchmain.h"

// ---- Registration files ------------------------------------------------------
// A CSV file and a fixed-width file of 10,000 registrations each, read and
// booked into an event of 20 age classes, against a bare baseline: the same
// look-ups and inserts as plain prepared statements in one transaction.

#include "core/logsink.h"
#include "imports/registrationfiles.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/dao/dao.h"
#include "support/benchdatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kRegistrationLines = 10000;
constexpr int kRegistrationClubs = 100;

// One event with one race numbering 1 to 30,000 and 20 age classes (men and
// women in ten ranges of eight years, 1930 to 2009), one discipline each; the
// two registration files beside it.
class RegistrationDay {
public:
    RegistrationDay()
    {
        m_db = bench::openBenchDatabase(m_dir);
        settings::SaveSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("Default VA"),
                              QStringLiteral("1"));
        dao::Transaction t(*m_db);
        run("INSERT INTO Verein (VE_REF, VE_Name) VALUES (1, 'ohne Verein')", {});
        run("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) VALUES (1, 'U', 'U', 0)", {});
        run("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) VALUES (1, 'Stadtlauf', 1, 1, 'B')",
            {});
        run("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
            "VALUES (1, '10 km', 1, -1, 1, 30000)",
            {});
        for (int k = 0; k < 20; ++k) {
            const int from = 1930 + (k / 2) * 8;
            run("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, "
                "KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (?1, ?1, 1, ?2, ?2, ?3, ?4, ?5, 0)",
                {k + 1, QStringLiteral("K%1").arg(k + 1), k % 2 ? QStringLiteral("w") : QStringLiteral("m"), from,
                 from + 7});
            run("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (?1, 'L', ?1, 'Lauf')", {k + 1});
        }
        t.commit();
        QByteArray csv, fixed;
        for (int n = 0; n < kRegistrationLines; ++n) {
            const Person p = person(n);
            csv += p.surname + ';' + p.firstName + ';' + p.year + ';' + p.sex + ';' + p.club + ";10 km\r\n";
            fixed += p.surname.leftJustified(40, ' ') + p.firstName.leftJustified(40, ' ') + p.year + p.sex +
                     p.club.leftJustified(40, ' ') + "\r\n";
        }
        write(csvPath(), csv);
        write(fixedWidthPath(), fixed);
    }

    struct Person {
        QByteArray surname, firstName, year, sex, club;
    };
    static Person person(int n)
    {
        return {"Muster" + QByteArray::number(n), n % 3 ? "Anna" : "Jan", QByteArray::number(1930 + n % 80),
                n % 2 ? "w" : "m", "Verein " + QByteArray::number(n % kRegistrationClubs)};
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

    QTemporaryDir m_dir;
    std::unique_ptr<dao::Database> m_db;
};

RegistrationDay &registrationDay()
{
    static RegistrationDay day;
    return day;
}

// Runs one pass inside a transaction that is taken back afterwards (untimed),
// so every iteration starts from the same tables.
template <typename Pass> void registrationPasses(benchmark::State &state, Pass pass)
{
    RegistrationDay &day = registrationDay();
    for (auto _ : state) {
        auto scope = std::make_unique<dao::Transaction>(day.db());
        pass(day);
        state.PauseTiming();
        scope.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = kRegistrationLines;
}

// Reads one file with booking; every line must end as an entry.
template <typename Reader> void registrationReadAndBook(benchmark::State &state, Reader read)
{
    registrationPasses(state, [&read](RegistrationDay &day) {
        RegistrationRun run;
        run.vaRef = 1;
        run.book = true;
        LineLog log;
        const RegistrationReadResult result = read(day, run, log);
        if (result.stored != kRegistrationLines || result.bookingFailed)
            throw std::runtime_error("the registrations were not all read and booked");
    });
}

void BM_RegistrationCsvReadAndBook(benchmark::State &state)
{
    registrationReadAndBook(state, [](RegistrationDay &day, const RegistrationRun &run, LogSink &log) {
        return ReadCSVDatei(day.csvPath(), {0, 1, 2, 3, 4, 5}, run, log);
    });
}
BENCHMARK(BM_RegistrationCsvReadAndBook)->Unit(benchmark::kMillisecond);

void BM_RegistrationFixedWidthReadAndBook(benchmark::State &state)
{
    registrationReadAndBook(state, [](RegistrationDay &day, const RegistrationRun &run, LogSink &log) {
        return ReadAnmeldedatei(day.fixedWidthPath(), run, log);
    });
}
BENCHMARK(BM_RegistrationFixedWidthReadAndBook)->Unit(benchmark::kMillisecond);

// The baseline: the file's lines split, each registration inserted, then each
// one's club and participant looked up or inserted, its class looked up, its
// entry checked, numbered and inserted and the registration deleted, all as
// plain statements in one transaction.
void BM_RegistrationBareBaseline(benchmark::State &state)
{
    registrationPasses(state, [](RegistrationDay &day) {
        dao::Database &db = day.db();
        QFile file(day.csvPath());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the CSV registrations");
        const QList<QByteArray> lines = file.readAll().split('\n');
        dao::Transaction t(db);
        for (const QByteArray &line : lines) {
            const QList<QByteArray> f = line.trimmed().split(';');
            if (f.size() < 6)
                continue;
            db.run(QStringLiteral("INSERT INTO Anmeldung (VA_REF, AM_Name, AM_Vorname, AM_Jahrgang, AM_Geschlecht, "
                                  "AM_Verein, AM_Chipnummer, AM_StartpassNr, AM_EMail, AM_Lauf) "
                                  "VALUES (1, ?1, ?2, ?3, ?4, ?5, 0, ' ', ' ', ?6)"),
                   {QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), f[2].toInt(), QString::fromLatin1(f[3]),
                    QString::fromLatin1(f[4]), QString::fromLatin1(f[5])},
                   true);
        }
        const dao::Recordset waiting =
            db.select(QStringLiteral("SELECT * FROM Anmeldung ORDER BY AM_Name, AM_Vorname"), {});
        for (const std::vector<QVariant> &r : waiting.rows()) {
            const QVariant name = r[size_t(waiting.fieldIndex(QStringLiteral("AM_Name")))];
            const QVariant first = r[size_t(waiting.fieldIndex(QStringLiteral("AM_Vorname")))];
            const QVariant year = r[size_t(waiting.fieldIndex(QStringLiteral("AM_Jahrgang")))];
            const QVariant sex = r[size_t(waiting.fieldIndex(QStringLiteral("AM_Geschlecht")))];
            const QVariant club = r[size_t(waiting.fieldIndex(QStringLiteral("AM_Verein")))];
            const QString clubSql = QStringLiteral("SELECT VE_REF FROM Verein WHERE VE_Name = ?1");
            dao::Recordset found = db.select(clubSql, {club});
            if (found.eof()) {
                db.run(QStringLiteral("INSERT INTO Verein (VE_Nummer, VE_Name, VE_Landesverbände) VALUES (0, ?1, '/')"),
                       {club}, true);
                found = db.select(clubSql, {club});
            }
            const QVariant veRef = found.field(0);
            const QString personSql = QStringLiteral("SELECT TN_REF FROM Teilnehmer WHERE TN_Vorname = ?1 AND "
                                                     "TN_Zuname = ?2 AND TN_Jahrgang = ?3 AND TN_Geschlecht = ?4 AND "
                                                     "VE_REF = ?5");
            dao::Recordset person = db.select(personSql, {name, first, year, sex, veRef});
            if (person.eof()) {
                db.run(QStringLiteral(
                           "INSERT INTO Teilnehmer (VE_REF, TN_Vorname, TN_Zuname, TN_Jahrgang, "
                           "TN_Geschlecht, TN_StartpassNr, TN_Zusatzinfo) VALUES (?5, ?1, ?2, ?3, ?4, '-', ' ')"),
                       {name, first, year, sex, veRef}, true);
                person = db.select(personSql, {name, first, year, sex, veRef});
            }
            const QVariant tnRef = person.field(0);
            const dao::Recordset ageClass = db.select(
                QStringLiteral("SELECT Altersklasse.KL_REF, DI_REF, Lauf.LA_REF FROM Lauf INNER JOIN Altersklasse ON "
                               "Lauf.LA_REF = Altersklasse.LA_REF INNER JOIN Disziplin ON Altersklasse.KL_REF = "
                               "Disziplin.KL_REF WHERE Lauf.VA_REF = 1 AND KL_Geschlecht = ?1 AND KL_JGvon <= ?2 AND "
                               "KL_JGbis >= ?2"),
                {sex, year});
            if (ageClass.eof())
                continue;
            if (!db.select(QStringLiteral("SELECT WT_REF FROM Wertung WHERE LA_REF = ?1 AND TN_REF = ?2"),
                           {ageClass.field(2), tnRef})
                     .eof())
                continue;
            const QVariant highest =
                db.select(QStringLiteral("SELECT MAX(WT_StartNr) FROM Wertung WHERE LA_REF = ?1"), {ageClass.field(2)})
                    .field(0);
            db.run(QStringLiteral("INSERT INTO Wertung (DI_REF, KL_REF, LA_REF, TN_REF, WT_StartNr, WT_Platz, WT_Zeit, "
                                  "WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, 0, '00:00:00', 0, 0, 0, 0)"),
                   {ageClass.field(1), ageClass.field(0), ageClass.field(2), tnRef, highest.toInt() + 1}, true);
            db.run(QStringLiteral("DELETE FROM Anmeldung WHERE AM_REF = ?1"),
                   {r[size_t(waiting.fieldIndex(QStringLiteral("AM_REF")))]}, true);
        }
        t.commit();
    });
}
BENCHMARK(BM_RegistrationBareBaseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
