// A certificate run on race day prints a page for every finisher. These
// benchmarks print a single certificate for each of the race day's
// MERIX_BENCH_ENTRIES finishers (races of at most 25,000) from a 15-line layout
// with one user field and compare the run with a baseline that draws the same
// texts at the same positions in the same fonts straight into a document. The
// designer's live redraw of a 60-line layout is compared with the same line
// query run bare and the same 60 texts drawn into a fresh document.

#include "certificates/designer/designerpreview.h"
#include "certificates/singlecertificates.h"
#include "core/lastuser.h"
#include "db/workingdatabase.h"
#include "lists/listfilter.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/dao/dao.h"
#include "platform/vsp/Document.h"
#include "support/benchdatabase.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

#include <QTemporaryDir>
#include <stdexcept>
#include <vector>

namespace {

// Runners are dealt to the classes round robin, so a full race of 25,000 puts 1,250 in each of the
// 20 classes.
constexpr int kClasses = 20; // per race
// Sets how many lines the design layout gets and is also what both redraw benchmarks check
// against, so the inserts and the checks stay in step.
constexpr int kDesignLines = 60;

// The lines of the layout: catalogue items, two fixed texts, a record note and
// one user field, some centred, some placed.
struct LayoutLine {
    // The item name goes into UKZ_DBField. An item that is a user field must carry the same text
    // as the UKF_Name inserted in fill(), here "Glückwunsch".
    const char *field;
    const char *defaultText;
    int x, y, size;
};
const LayoutLine kLines[] = {
    {"Text", "Urkunde", 0, 1500, 36},
    {"VA Veranstaltungsname", "%", 0, 2600, 20},
    {"VA Veranstaltungsdatum", "am %", 0, 3100, 14},
    {"TN Gesamtname (V,N)", "%", 0, 4200, 28},
    {"VE Name (Teilnehmer)", "%", 0, 4900, 16},
    {"TN Jahrgang", "Jahrgang %", 1500, 5600, 12},
    {"WT Startnummer", "Startnummer %", 7000, 5600, 12},
    {"KL Altersklasse", "%", 0, 6400, 16},
    {"WT Zeit", "Zeit: %", 0, 7200, 20},
    {"WT Platzierung AK", "% Platz in der Altersklasse", 0, 8000, 20},
    {"WT Platz Ges. Einlauf", "% Platz gesamt", 0, 8700, 16},
    {"DI Disziplin", "%", 0, 9400, 14},
    {"Meister Text", "Neuer Streckenrekord!", 0, 10100, 14},
    {"Glückwunsch", "%", 0, 11500, 14},
    {"Text", "Der Veranstalter", 7000, 14000, 12},
};

// Builds the database once and then only hands out keys and the finisher count. The benchmarks
// share one instance through day(), so none of them may change its rows.
class CertificateDay {
public:
    // The order matters: fill() needs the open database, and the settings need the event key that
    // fill() stores in m_event.
    CertificateDay()
    {
        m_db = bench::openBenchDatabase(m_dir);
        fill();
        const QString app = appTitle();
        // The event key goes into the settings as text; this is how the event reaches code that
        // looks up the current event instead of taking a parameter.
        settings::SaveSetting(app, kLastUserSection, kCurrentEventKeyName, QString::number(m_event));
        settings::SaveSetting(app, kLastUserSection, kResolutionKeyName, QStringLiteral("Sek"));
        settings::SaveSetting(app, kLastUserSection, kScoringBasisKeyName, QStringLiteral("1"));
    }

    int finishers() const { return m_finishers; }
    // The keys are kept as 64-bit insert ids and narrowed here to the 32-bit type, which the
    // handful of rows in these two tables cannot exceed.
    qint32 event() const { return qint32(m_event); }
    qint32 layout() const { return qint32(m_layout); }
    qint32 designLayout() const { return qint32(m_designLayout); }

private:
    // Runs one insert and returns the key of the new row. The id has to be fetched before the next
    // insert on the same connection, which is why both calls sit together here.
    qint64 insert(const QString &sql, const QVariantList &values)
    {
        m_db->execute(sql, values);
        return m_db->lastInsertId();
    }

    // Inserts parents before children, since each row stores the key its parent's insert returned:
    // club and layout, then event, race, classes with their disciplines, and last the runner with
    // the result.
    void fill()
    {
        // One transaction around all inserts spares a commit per row, of which there are two for
        // each finisher. Leaving out the commit at the end would lose the whole day.
        dao::Transaction t(*m_db);
        const qint64 club = insert(
            QStringLiteral(
                "INSERT INTO Verein (VE_Name, VE_Nummer, VE_Landesverbände) VALUES ('LG Nordheide', 2101, '/NLV')"),
            {});
        m_layout = insert(QStringLiteral("INSERT INTO Urkunde (UK_Name, UK_Beschreibung, UK_Orientation, "
                                         "UK_BlockVerschiebungX, UK_BlockVerschiebungY) VALUES ('U', 'U', 2, 0, 0)"),
                          {});
        int number = 0;
        // The line numbers count up from 1 in the order of the table, through the pre-increment in
        // the value list.
        for (const LayoutLine &l : kLines)
            insert(
                QStringLiteral("INSERT INTO Urkundezeilen (UK_REF, UKZ_Zeile, UKZ_DBField, UKZ_Fontname, UKZ_Fontbold, "
                               "UKZ_Fontsize, UKZ_Farbe, UKZ_XPos, UKZ_YPos, UKZ_DefaultText) VALUES (?1, ?2, ?3, "
                               "'Arial', 0, ?4, 0, ?5, ?6, ?7)"),
                {m_layout, ++number, QString::fromUtf8(l.field), l.size, l.x, l.y, QString::fromUtf8(l.defaultText)});
        m_designLayout = insert(QStringLiteral("INSERT INTO Urkunde (UK_Name, UK_Beschreibung, UK_Orientation) "
                                               "VALUES ('Entwurf', 'E', 1)"),
                                {});
        for (int z = 1; z <= kDesignLines; ++z)
            insert(
                QStringLiteral("INSERT INTO Urkundezeilen (UK_REF, UKZ_Zeile, UKZ_DBField, UKZ_Fontname, UKZ_Fontbold, "
                               "UKZ_Fontsize, UKZ_Farbe, UKZ_XPos, UKZ_YPos, UKZ_DefaultText) VALUES (?1, ?2, 'Text', "
                               "'Arial', 0, ?3, 0, ?4, ?5, ?6)"),
                {m_designLayout, z, 10 + z % 8, z % 3 ? 0 : 1000 + 40 * z, 200 * z,
                 QStringLiteral("Zeile %1 mit %").arg(z)});
        // The user field's text names further items between § signs, so a certificate line that
        // uses it takes several values of the finisher and not just one.
        insert(QStringLiteral("INSERT INTO Urkundefeld (UKF_Name, UKF_Text) VALUES (?1, ?2)"),
               {QStringLiteral("Glückwunsch"),
                QStringLiteral("Herzlichen Glückwunsch, §TN Vorname§, zu §WT Platzierung AK§ Platz!")});
        m_event = insert(QStringLiteral("INSERT INTO Veranstaltung (VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum) VALUES "
                                        "('Stadtlauf', ?1, ?2, 'Buchholz', '2024-05-12 00:00:00')"),
                         {club, m_layout});
        // Counts runners over all races, while s below restarts in each race. Names and times come
        // from n, start numbers from s.
        int n = 0;
        for (const int size : bench::raceSizes(bench::entryCount())) {
            const qint64 race =
                insert(QStringLiteral("INSERT INTO Lauf (LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                                      "VALUES ('10 km', ?1, 0, 1, 30000)"),
                       {m_event});
            // The two lists run in parallel: disciplines[k] belongs to classes[k]. A result row
            // must take both with the same k, or its discipline would point to another class.
            std::vector<qint64> classes, disciplines;
            for (int k = 0; k < kClasses; ++k) {
                classes.push_back(insert(
                    QStringLiteral("INSERT INTO Altersklasse (LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, "
                                   "KL_JGvon, KL_JGbis, KL_Startgeld, KL_SortIndex, KL_MeisterZeit) VALUES (?1, ?2, "
                                   "?3, ?4, 1900, 2020, 10, ?5, '00:35:00')"),
                    {race, QStringLiteral("K%1").arg(k), QStringLiteral("Klasse %1").arg(k),
                     k % 2 ? QStringLiteral("w") : QStringLiteral("m"), k}));
                disciplines.push_back(insert(
                    QStringLiteral("INSERT INTO Disziplin (DI_Kz, KL_REF, DI_Besch) VALUES ('10', ?1, '10 km Lauf')"),
                    {classes.back()}));
            }
            for (int s = 0; s < size; ++s, ++n) {
                // Runner 0 goes to class 0, runner 19 to class 19 and runner 20 to class 0 again.
                // The parity of k also decides the sex, for the runner as for the class, so the
                // two agree.
                const std::size_t k = std::size_t(s % kClasses);
                const qint64 tn = insert(QStringLiteral("INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname, "
                                                        "TN_Jahrgang, TN_Geschlecht) VALUES (?1, ?2, ?3, 1980, ?4)"),
                                         {QStringLiteral("Muster%1").arg(n), club, QStringLiteral("Max"),
                                          k % 2 ? QStringLiteral("w") : QStringLiteral("m")});
                // Spreads the times from 30 minutes to just under 60 without a random source, so
                // each run sees the same data. Runner 0 gets 1,800,000 ms, runner 1 gets
                // 1,807,919, and runner 228 wraps round to 1,805,532. As 7919 shares no factor
                // with 1,800,000, the values do not repeat early.
                const double ms = 1'800'000 + (n * 7919) % 1'800'000;
                // ?7 is used twice, so gross and net time are equal. The seconds are cut, not
                // rounded: 1,807,919 ms is stored as 1807. Place 0 is written for every row; no
                // ranking is run here.
                insert(QStringLiteral("INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, "
                                      "WT_Sekunden, WT_MillSek, WT_MillSekNetto, WT_Zeit, WT_Bezahlt) VALUES (?1, ?2, "
                                      "?3, ?4, ?5, 0, ?6, ?7, ?7, '00:30:00', 0)"),
                       {disciplines[k], race, classes[k], s + 1, tn, int(ms / 1000), ms});
            }
        }
        // The count of result rows is what printAll() expects as the number of pages.
        m_finishers = n;
        t.commit();
    }

    // Declared before the database so that it is destroyed after it: the connection closes first,
    // then the directory with the file is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<dao::Database> m_db;
    qint64 m_event = 0, m_layout = 0, m_designLayout = 0;
    int m_finishers = 0;
};

// Builds the data at the first call and returns the same object afterwards. A benchmark has to
// call it before its timed loop, directly or through a helper, or the inserts would count as
// printing time.
CertificateDay &day()
{
    static CertificateDay d;
    return d;
}

void printAll(vsp::Document &document)
{
    // Filled by the print call through a reference. It starts as false so that a run which never
    // sets it is caught below.
    bool printed = false;
    ListFilter filter;
    filter.specialCode = QStringLiteral(" ");
    filter.refClubNumber = QStringLiteral("2101");
    // Race 0: every race of the event.
    PU_PrintUrkunde(document, day().event(), 0, 0, 0, day().layout(), filter, 0, 0, 3, QStringLiteral("a"), printed);
    // One page per finisher is the rule. The check runs in every timed round too, so a run that
    // skips or doubles runners stops the benchmark and yields no misleading time.
    if (!printed || document.PageCount() != day().finishers())
        throw std::runtime_error("the certificate run printed the wrong number of pages");
}

// What the run drew, to be drawn again by the baseline.
struct DrawnText {
    QString text;
    QString family;
    // In points, the unit setFontSize() is given when the baseline draws the text again.
    double size;
    double x, y;
};

// Prints the day once and copies every text item out of the document, page by page. Text and font
// family are held by value because the document ends with this function.
std::vector<std::vector<DrawnText>> drawnPages()
{
    vsp::Document document;
    printAll(document);
    std::vector<std::vector<DrawnText>> pages;
    // Pages are numbered from 1, so the last one is PageCount() itself.
    for (int p = 1; p <= document.PageCount(); ++p) {
        std::vector<DrawnText> texts;
        for (const vsp::Item &item : document.page(p).items)
            if (const auto *t = std::get_if<vsp::TextItem>(&item)) {
                // The item holds only a reference to its font; family and size have to be looked
                // up in the document that drew it.
                const QFont &font = document.font(t->font);
                // The document's pixel size is in twips, so dividing by the twips per point gives
                // back the size in points.
                texts.push_back({t->text, font.family(), font.pixelSize() / vsp::kTwipsPerPoint, t->x, t->y});
            }
        pages.push_back(std::move(texts));
    }
    return pages;
}

// Each round prints into a fresh document, so pages do not pile up from one round to the next.
// Building and freeing that document is part of the time, as it is in the baseline.
void BM_SingleCertificates(benchmark::State &state)
{
    // Builds the data outside the timed loop.
    day();
    for (auto _ : state) {
        vsp::Document document;
        printAll(document);
        benchmark::DoNotOptimize(document.PageCount());
    }
    state.SetItemsProcessed(state.iterations() * day().finishers());
}
BENCHMARK(BM_SingleCertificates)->Unit(benchmark::kMillisecond);

// The same pages drawn straight: font, position and text of every line.
void BM_SingleCertificatesBaseline(benchmark::State &state)
{
    // The program's run happens here, before the timing; it also builds the day. The loop below
    // then touches neither database nor layout.
    const std::vector<std::vector<DrawnText>> pages = drawnPages();
    for (auto _ : state) {
        vsp::Document document;
        document.StartDoc();
        bool first = true;
        for (const std::vector<DrawnText> &page : pages) {
            // A break comes only between pages, so n pages take n - 1 breaks. One before the first
            // page would give a page too many.
            if (!first)
                document.NewPage();
            first = false;
            for (const DrawnText &t : page) {
                // Font, position and colour are set for every text, even where the previous one
                // had the same, because the baseline stands for the plainest way to draw and keeps
                // no state of its own.
                document.setFontName(t.family);
                document.setFontSize(t.size);
                document.setCurrentX(t.x);
                document.setCurrentY(t.y);
                document.setTextColor(0);
                document.setText(t.text);
            }
        }
        document.EndDoc();
        benchmark::DoNotOptimize(document.PageCount());
    }
    state.SetItemsProcessed(state.iterations() * day().finishers());
}
BENCHMARK(BM_SingleCertificatesBaseline)->Unit(benchmark::kMillisecond);

// The line in the designer's mask: line 30 with an unsaved text.
MaskLine designMask()
{
    MaskLine mask;
    mask.zeile = 30;
    mask.item = QStringLiteral("Text");
    mask.text = QStringLiteral("Zeile 30 geändert");
    mask.fontName = QStringLiteral("Arial");
    mask.fontSize = 14;
    mask.yPos = 6000;
    return mask;
}

// The work of one redraw: reads the lines into zeilen and draws them with the mask's line. The
// baseline uses it as well to collect its texts, so both benchmarks rest on the same page.
void liveRedraw(vsp::Document &document, std::vector<Urkundenzeile> &zeilen)
{
    PreviewPage page;
    page.orientation = 1;
    page.blockX = 100;
    LoadZeilen(day().designLayout(), zeilen);
    drawLivePreview(document, zeilen, page, designMask());
}

// One keystroke in the mask: the layout's lines read again and the page drawn anew.
void BM_DesignerLiveRedraw(benchmark::State &state)
{
    day();
    // Starts with one element, which is not a layout line; the lines follow it. The vector is kept
    // across the rounds.
    std::vector<Urkundenzeile> zeilen(1);
    for (auto _ : state) {
        vsp::Document document;
        liveRedraw(document, zeilen);
        benchmark::DoNotOptimize(document.PageCount());
    }
    // 60 lines plus the leading element make 61. As the same vector went through every round,
    // lines added on top of the previous round's would show here too.
    if (zeilen.size() != kDesignLines + 1)
        throw std::runtime_error("the live redraw read the wrong lines");
}
BENCHMARK(BM_DesignerLiveRedraw)->Unit(benchmark::kMicrosecond);

// The same line query walked bare and the same 60 texts drawn straight.
void BM_DesignerLiveRedrawBaseline(benchmark::State &state)
{
    day();
    // Filled in the block below, which ends before the timing starts, so the sample document and
    // its lines are gone by then.
    std::vector<DrawnText> texts;
    {
        vsp::Document document;
        std::vector<Urkundenzeile> zeilen(1);
        liveRedraw(document, zeilen);
        for (const vsp::Item &item : document.page(1).items)
            if (const auto *t = std::get_if<vsp::TextItem>(&item)) {
                const QFont &font = document.font(t->font);
                texts.push_back({t->text, font.family(), font.pixelSize() / vsp::kTwipsPerPoint, t->x, t->y});
            }
        // Guards the comparison: with a line missing or drawn twice, the baseline would draw a
        // different amount of work from the redraw.
        if (texts.size() != kDesignLines)
            throw std::runtime_error("the live redraw drew the wrong number of lines");
    }
    for (auto _ : state) {
        // The query is looked up and opened anew in each round, because the redraw reads its lines
        // again with each keystroke.
        dao::QueryDef query = storedQuery("pS_UKZ_GetBy_UKRef");
        query.setParameter(QStringLiteral("iUK_REF"), day().designLayout());
        int rows = 0;
        // Only steps through the rows. The count goes to DoNotOptimize below so that the walk has
        // a result in use.
        for (dao::Recordset rs = query.openRecordset(); !rs.eof(); rs.moveNext())
            ++rows;
        vsp::Document document;
        document.StartDoc();
        // The same orientation that liveRedraw() gives its page.
        document.setOrientation(1);
        for (const DrawnText &t : texts) {
            document.setFontName(t.family);
            document.setFontSize(t.size);
            document.setCurrentX(t.x);
            document.setCurrentY(t.y);
            document.setTextColor(0);
            document.setText(t.text);
        }
        document.EndDoc();
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(document.PageCount());
    }
}
BENCHMARK(BM_DesignerLiveRedrawBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
