#include "db/createdatabase.h"
#include "db/upgrade.h"
#include "db/workingdatabase.h"
#include "lists/ListPrintState.h"
#include "lists/startlists.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/vsp/Document.h"
#include "support/benchmain.h"

#include <QTemporaryDir>
#include <random>
#include <stdexcept>

// The printed lists over one event of 20,000 entries, each against a bare
// document of the same rows built as the printing control's own benchmark
// builds its list: one-row tables, the heading repeated on every page.

namespace {

constexpr int kEntries = 20000;
constexpr int kClasses = 100;
constexpr int kClubs = 500;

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
        settings::SaveSetting(app, QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
        settings::SaveSetting(app, QStringLiteral("LastUser"), QStringLiteral("Wertungsmodus"), QStringLiteral("1"));
    }

private:
    void run(const char *sql, const QVariantList &values) { m_db->execute(QString::fromUtf8(sql), values); }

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
        std::mt19937 random(4711);
        std::uniform_int_distribution<int> time(1'800'000, 3'600'000);
        for (int n = 1; n <= kEntries; ++n) {
            run("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Geschlecht, "
                "TN_StartpassNr, TN_Zusatzinfo) VALUES (?1, ?2, ?3, 'Erika', 1987, 'w', '1', ' ')",
                {n, QStringLiteral("Mustermann-%1").arg(n), 1 + n % kClubs});
            const int ms = time(random);
            run("INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, WT_Zeit, "
                "WT_Sekunden, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger, WT_SonderKz, "
                "WT_MillSekNetto) VALUES (?1, ?2, 1, ?2, ?1, ?1, 0, ' ', ?3, ?4, 0, 0, 0, ' ', ?4)",
                {n, 1 + n % kClasses, ms / 1000, double(ms)});
        }
        t.commit();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<dao::Database> m_db;
};

RaceDay &raceDay()
{
    static RaceDay day;
    return day;
}

// The rows of the start list by class as finished cells, with their group
// titles, read once outside the measurement.
struct PreparedRow {
    QString title; // a group's title on its first row, else empty
    QStringList cells;
};

std::vector<PreparedRow> startListRows()
{
    raceDay();
    dao::QueryDef query = storedQuery("pS_GetStartlisteAK");
    query.setParameter(QStringLiteral("iVA_REF"), 1);
    query.setParameter(QStringLiteral("iLA_REF"), 0);
    const dao::Recordset rows = query.openRecordset();
    auto column = [&rows](const char *name) { return std::size_t(rows.fieldIndex(QString::fromUtf8(name))); };
    const std::size_t description = column("KL_Beschreibung"), number = column("WT_StartNr"),
                      surname = column("TN_Vorname"), firstName = column("TN_Zuname"), year = column("TN_Jahrgang"),
                      club = column("VE_Name");
    std::vector<PreparedRow> prepared;
    QString group;
    for (const auto &row : rows.rows()) {
        PreparedRow r;
        if (prepared.empty() || row[description].toString() != group) {
            group = row[description].toString();
            r.title = group;
        }
        r.cells = {row[number].toString(), row[surname].toString() + QStringLiteral(", ") + row[firstName].toString(),
                   row[year].toString(), row[club].toString(), QString()};
        prepared.push_back(std::move(r));
    }
    return prepared;
}

const QString kStartFormat = QStringLiteral("^1000|<2500|^800|<3100|<2700;");
const QString kStartHeadings = QStringLiteral("StNr.|Name, Vorname|JG|Verein|Info;");

// The baseline: the same rows as one-row tables with the heading on every page.
void buildBare(vsp::Document &doc, const std::vector<PreparedRow> &rows)
{
    bool suppress = true;
    QString title;
    doc.setNewPageHandler([&](int) {
        if (suppress)
            return;
        doc.AddTableRows(QStringLiteral("^10100"), {}, {QStringList{title}}, 0, 0xC0C0C0);
        doc.AddTable(kStartFormat, QString(), kStartHeadings, 0, 0xE0E0E0);
    });
    doc.setTag(QStringLiteral("StartlisteKL"));
    doc.StartDoc();
    for (const PreparedRow &row : rows) {
        if (!row.title.isEmpty()) {
            title = row.title;
            doc.AddTableRows(QStringLiteral("^10100"), {}, {QStringList{QStringLiteral(" ")}}, 0, 0xC0C0C0);
            doc.AddTableRows(QStringLiteral("^10100"), {}, {QStringList{title}}, 0, 0xC0C0C0);
            doc.AddTable(kStartFormat, QString(), kStartHeadings, 0, 0xE0E0E0);
            suppress = false;
        }
        doc.AddTableRows(kStartFormat, {}, {row.cells}, 0, 0);
    }
    doc.EndDoc();
    doc.setNewPageHandler({});
}

void BM_StartListBareDocument(benchmark::State &state)
{
    const std::vector<PreparedRow> rows = startListRows();
    for (auto _ : state) {
        vsp::Document doc;
        buildBare(doc, rows);
        state.counters["pages"] = doc.PageCount();
    }
}
BENCHMARK(BM_StartListBareDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// The start list by class of all 20,000 entries: query, filter, header and
// footer per row, group headings and rows.
void BM_StartListByClass(benchmark::State &state)
{
    raceDay();
    for (auto _ : state) {
        vsp::Document doc;
        ListPrintState list;
        list.installPageHeading(doc);
        bool printed = false;
        if (!PL_PrintStartlisteAK(doc, list, 0, 0, 0, 0, QString(), QStringLiteral("-"), printed) || !printed)
            state.SkipWithError("the start list was not drawn");
        state.counters["pages"] = doc.PageCount();
    }
}
BENCHMARK(BM_StartListByClass)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
