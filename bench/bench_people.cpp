#include "db/createdatabase.h"
#include "db/upgrade.h"
#include "db/workingdatabase.h"
#include "people/frmPrefsTN.h"
#include "people/frmPrefsWT.h"
#include "people/participants.h"
#include "platform/widgets/RowSet.h"
#include "support/benchmain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

// The windows of the people data over a file of 20,000 participants with one
// entry each, each against a bare read of the same rows by the window's own
// query.

namespace {

constexpr int kParticipants = 20000;
constexpr int kClubs = 500;

class PeopleFile {
public:
    PeopleFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("Merix.mdb"));
        if (!DB_CreateDatabase(path))
            throw std::runtime_error("cannot create the benchmark database");
        gDatenbankNeu.reset();
        m_db = dao::Database::open(path, QString::fromLatin1(dao::kPassword));
        DB_UpgradeSchema(*m_db);
        gDatenbank = m_db.get();
        fill();
    }

private:
    void run(const char *sql, const QVariantList &values) { m_db->execute(QString::fromUtf8(sql), values); }

    void fill()
    {
        dao::Transaction t(*m_db);
        for (int c = 1; c <= kClubs; ++c)
            run("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Landesverbände) VALUES (?1, ?2, ?3, '/NLV')",
                {c, 2000 + c, QStringLiteral("Verein %1").arg(c, 3, 10, QLatin1Char('0'))});
        for (int n = 1; n <= kParticipants; ++n)
            run("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Geschlecht, "
                "TN_StartpassNr, TN_Straße, TN_Plz, TN_Ort, TN_Tel, TN_Zusatzinfo) "
                "VALUES (?1, ?2, ?3, 'Erika', 1987, 'w', '1', 'Hauptstraße 1', '21244', 'Buchholz', 'a@b.de', ' ')",
                {n,
                 QStringLiteral("%1mann-%2").arg(n % 2 ? QStringLiteral("Muster") : QStringLiteral("Beispiel")).arg(n),
                 1 + n % kClubs});
        run("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation, UK_BlockVerschiebungX, "
            "UK_BlockVerschiebungY) VALUES (1, 'Urkunde', ' ', 0, 0, 0)",
            {});
        run("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) "
            "VALUES (1, 'Stadtlauf', 1, 1, 'Buchholz')",
            {});
        run("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) VALUES (1, '10 km', 1, "
            "0, 1, 30000)",
            {});
        run("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, "
            "KL_JGbis, KL_Startgeld) VALUES (1, 1, 1, 'W30', 'Frauen 30', 'w', 1985, 1994, 10.0)",
            {});
        run("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (1, '10', 1, '10 km Lauf')", {});
        for (int n = 1; n <= kParticipants; ++n)
            run("INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, WT_Zeit, "
                "WT_Sekunden, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger) "
                "VALUES (?1, 1, 1, 1, ?1, ?1, ?1, '00:40:00', 2400, 2400000, 0, 0, 0)",
                {n});
        t.commit();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<dao::Database> m_db;
};

PeopleFile &peopleFile()
{
    static PeopleFile file;
    return file;
}

// The typed search texts: everyone (as the window reads its rows when it
// opens), and the half whose surnames begin "Muster". The bare read of the
// first is the baseline of opening the window as well.
const char *const kSearches[] = {"*", "Muster"};

void BM_ParticipantsWindowOpen(benchmark::State &state)
{
    peopleFile();
    for (auto _ : state) {
        auto w = std::make_unique<frmPrefsTN>();
        state.counters["rows"] = w->participants()->rowCount();
    }
}
BENCHMARK(BM_ParticipantsWindowOpen)->Unit(benchmark::kMillisecond);

void BM_ParticipantsSearchBareRead(benchmark::State &state)
{
    peopleFile();
    const QString pattern = participantSearchPattern(QString::fromLatin1(kSearches[state.range(0)]));
    for (auto _ : state) {
        dao::QueryDef query = storedQuery("pS_frmPrefsSearchTN");
        query.setParameter(QStringLiteral("iTN_Vorname"), pattern);
        dao::Recordset rs = query.openRecordset();
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_ParticipantsSearchBareRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ParticipantsWindowSearch(benchmark::State &state)
{
    peopleFile();
    frmPrefsTN w;
    auto *box = w.findChild<QLineEdit *>(QStringLiteral("edtSearch"));
    auto *search = w.findChild<QPushButton *>(QStringLiteral("cmdSuchen"));
    for (auto _ : state) {
        box->setText(QString::fromLatin1(kSearches[state.range(0)]));
        search->click();
        state.counters["rows"] = w.participants()->rowCount();
    }
}
BENCHMARK(BM_ParticipantsWindowSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening the entry-record editor reads every entry; its baseline is the bare
// read of the editor's query.
void BM_EntriesBareRead(benchmark::State &state)
{
    peopleFile();
    for (auto _ : state) {
        dao::Recordset rs = storedQuery("pS_WT_GetAllValues").openRecordset();
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_EntriesBareRead)->Unit(benchmark::kMillisecond);

void BM_EntryEditorOpen(benchmark::State &state)
{
    peopleFile();
    for (auto _ : state) {
        auto w = std::make_unique<frmPrefsWT>();
        state.counters["rows"] = w->entries()->rowCount();
    }
}
BENCHMARK(BM_EntryEditorOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
