#include "db/createdatabase.h"
#include "db/upgrade.h"
#include "db/workingdatabase.h"
#include "lists/ListPrintState.h"
#include "lists/classoverview.h"
#include "lists/startlists.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/vsp/Document.h"
#include "platform/vsp/renderer.h"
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

// A start list's query for every race of the event, opened as it stands.
dao::Recordset openBare(const char *name)
{
    dao::QueryDef query = storedQuery(name);
    query.setParameter(QStringLiteral("iVA_REF"), 1);
    query.setParameter(QStringLiteral("iLA_REF"), 0);
    return query.openRecordset();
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
    const dao::Recordset rows = openBare("pS_GetStartlisteAK");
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
    doc.setTableBorder(5); // no grid lines, as the lists draw without "Gitter"
    doc.setTableAlign(1);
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

// A start list generator over all 20,000 entries: query, filter, header and
// footer per row, group headings and rows.
using StartListPrinter = bool (*)(vsp::Document &, ListPrintState &, qint32, qint32, qint32, qint32, const QString &,
                                  const QString &, bool &);
void runStartList(benchmark::State &state, StartListPrinter print)
{
    raceDay();
    for (auto _ : state) {
        vsp::Document doc;
        ListPrintState list;
        list.installPageHeading(doc);
        bool printed = false;
        if (!print(doc, list, 0, 0, 0, 0, QString(), QStringLiteral("-"), printed) || !printed)
            state.SkipWithError("the start list was not drawn");
        state.counters["pages"] = doc.PageCount();
    }
}

void BM_StartListByClass(benchmark::State &state)
{
    runStartList(state, PL_PrintStartlisteAK);
}
BENCHMARK(BM_StartListByClass)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline of the overview: the same rows read by the bare query, each
// added as a one-row table of one fixed format, the document written to PDF.
void BM_OverviewBareDocumentToPdf(benchmark::State &state)
{
    raceDay();
    QTemporaryDir dir;
    const QString format = QStringLiteral("<500|<1700|<600|<1900|^1200|^550;");
    for (auto _ : state) {
        dao::QueryDef query = storedQuery("pS_GetGesEinlKlB");
        query.setParameter(QStringLiteral("iVA_REF"), 1);
        query.setParameter(QStringLiteral("iLA_REF"), 0);
        query.setParameter(QStringLiteral("iKL_Geschlecht"), QStringLiteral("-"));
        const dao::Recordset rows = query.openRecordset();
        auto column = [&rows](const char *name) { return std::size_t(rows.fieldIndex(QString::fromUtf8(name))); };
        const std::size_t surname = column("TN_Vorname"), firstName = column("TN_Zuname"), year = column("TN_Jahrgang"),
                          club = column("VE_Name"), time = column("WT_Zeit"), place = column("WT_Platz");
        vsp::Document doc;
        doc.setOrientation(1);
        doc.setTableBorder(5); // no grid lines, as the lists draw without "Gitter"
        doc.StartDoc();
        int position = 0;
        for (const auto &row : rows.rows())
            doc.AddTableRows(
                format, {},
                {{QString::number(++position),
                  row[surname].toString() + QStringLiteral(", ") + row[firstName].toString(), row[year].toString(),
                  row[club].toString(), row[time].toString(), row[place].toString()}});
        doc.EndDoc();
        vsp::writePdf(doc, dir.filePath(QStringLiteral("bare.pdf")));
        state.counters["pages"] = doc.PageCount();
    }
}
BENCHMARK(BM_OverviewBareDocumentToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// The landscape class overview of all 20,000 finishers in 100 classes, written to PDF.
void BM_ClassOverviewLandscapeToPdf(benchmark::State &state)
{
    raceDay();
    QTemporaryDir dir;
    for (auto _ : state) {
        vsp::Document doc;
        ListPrintState list;
        list.installPageHeading(doc);
        bool printed = false;
        if (!PL_PrintGesamteinlaufAlles(doc, list, 0, QStringLiteral("-"), 0, 0, 0, QString(), QStringLiteral("-"),
                                        printed) ||
            !printed)
            state.SkipWithError("the overview was not drawn");
        vsp::writePdf(doc, dir.filePath(QStringLiteral("overview.pdf")));
        state.counters["pages"] = doc.PageCount();
    }
}
BENCHMARK(BM_ClassOverviewLandscapeToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// The baseline of the start list by club: the same rows read by the bare
// query, each added as a one-row table.
void BM_ClubListBareDocument(benchmark::State &state)
{
    raceDay();
    const QString format = QStringLiteral("^1000|<2500|^800|<2000|<1500|<2300;");
    for (auto _ : state) {
        const dao::Recordset rows = openBare("pS_GetStartlisteVE");
        auto column = [&rows](const char *name) { return std::size_t(rows.fieldIndex(QString::fromUtf8(name))); };
        const std::size_t number = column("WT_StartNr"), surname = column("TN_Vorname"),
                          firstName = column("TN_Zuname"), year = column("TN_Jahrgang"),
                          description = column("KL_Beschreibung"), discipline = column("DI_Besch");
        vsp::Document doc;
        doc.setTableBorder(5);
        doc.setTableAlign(1);
        doc.StartDoc();
        for (const auto &row : rows.rows())
            doc.AddTableRows(
                format, {},
                {{row[number].toString(), row[surname].toString() + QStringLiteral(", ") + row[firstName].toString(),
                  row[year].toString(), row[description].toString(), row[discipline].toString(), QString()}});
        doc.EndDoc();
        state.counters["pages"] = doc.PageCount();
    }
}
BENCHMARK(BM_ClubListBareDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// The start list by club of all 20,000 entries in 500 clubs.
void BM_StartListByClub(benchmark::State &state)
{
    runStartList(state, PL_PrintStartlisteVE);
}
BENCHMARK(BM_StartListByClub)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
