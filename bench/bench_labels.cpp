// Labels: 2,000 finishers printed on sheets of 3 x 8 from a 10-line layout,
// against a baseline that draws the same texts at the same places in the same
// fonts straight into a document; and the designer's redraw of that layout
// (save a line, read the lines again, draw one sheet) against the same sheet's
// texts drawn into a fresh document; and that redraw after a change of a line,
// whose save then writes.

#include "labels/labeldesign.h"
#include "labels/labelprint.h"
#include "platform/dao/dao.h"
#include "platform/vsp/Document.h"
#include "printcenter/labelseam.h"
#include "support/benchdatabase.h"
#include "support/benchmain.h"

#include <QTemporaryDir>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kLabelFinishers = 2000;
constexpr int kLabelLines = 10;

// One line of the layout: fill() stores field as LBZ_DBField, text as LBZ_DefaultText, x and y as
// the line's position and size as its font size.
struct LabelLineSpec {
    const char *field;
    const char *text;
    int x, y, size;
};
// The order matters: fill() numbers the lines from 1 by their place here. Entry 5, "WT Plazierung"
// at 200/900 in size 9, is repeated by hand in redrawSheet(), so a change here must be made there
// too, or the supposedly unchanged save stops being one.
const LabelLineSpec kLabelLineSpecs[kLabelLines] = {
    {"TN Gesamtname (V,N)", " ", 0, 100, 12},
    {"VE Name (Teilnehmer)", " ", 200, 400, 9},
    {"WT Startnummer", "Nr. %", 200, 650, 9},
    {"WT Zeit", "Zeit %", 1800, 650, 9},
    {"WT Plazierung", "% Platz", 200, 900, 9},
    {"KL Altersklasse", " ", 1800, 900, 9},
    {"TN Jahrgang", "Jg. %", 200, 1150, 8},
    {"VA Veranstaltungsname", " ", 200, 1400, 8},
    {"VA Veranstaltungsdatum", "am %", 1800, 1400, 8},
    {"Text", "Herzlichen Glückwunsch", 0, 1700, 8},
};

class LabelDay {
public:
    LabelDay() : m_db(bench::openBenchDatabase(m_dir)) { fill(); }

    qint32 layout() const { return qint32(m_layout); }
    qint32 race() const { return qint32(m_race); }
    qint32 event() const { return qint32(m_event); }

private:
    // Returns the key of the new row, which later inserts use as their reference. The key is read
    // straight after the insert, because another insert on the connection would replace it.
    qint64 insert(const QString &sql, const QVariantList &values)
    {
        m_db->execute(sql, values);
        return m_db->lastInsertId();
    }

    void fill()
    {
        // One transaction spans the whole fill, so the thousands of inserts share a single commit
        // instead of paying for one each.
        dao::Transaction t(*m_db);
        const qint64 club =
            insert(QStringLiteral("INSERT INTO Verein (VE_Name, VE_Nummer) VALUES ('LG Nordheide', 2101)"), {});
        // The last four values are the sheet that redrawSheet() builds again as a LabelSheet; both
        // places must agree.
        m_layout = insert(QStringLiteral("INSERT INTO Label (LB_Name, LB_Besch, LB_Orient, LB_Hintergrund, "
                                         "LB_VerschRechts, LB_VerschUnten, LB_AnzHorizontal, LB_AnzVertikal) "
                                         "VALUES ('3 x 8', ' ', 1, ' ', 3968, 2104, 3, 8)"),
                          {});
        int number = 0;
        for (const LabelLineSpec &l : kLabelLineSpecs)
            insert(QStringLiteral("INSERT INTO Labelzeilen (LB_REF, LBZ_DBField, LBZ_Zeile, LBZ_Fontname, "
                                  "LBZ_Fontbold, LBZ_Fontsize, LBZ_Farbe, LBZ_XPos, LBZ_YPos, LBZ_DefaultText) "
                                  "VALUES (?1, ?2, ?3, 'Arial', 0, ?4, 0, ?5, ?6, ?7)"),
                   {m_layout, QString::fromUtf8(l.field), ++number, l.size, l.x, l.y, QString::fromUtf8(l.text)});
        const qint64 certificate = insert(
            QStringLiteral("INSERT INTO Urkunde (UK_Name, UK_Beschreibung, UK_Orientation) VALUES ('U', 'U', 2)"), {});
        m_event = insert(QStringLiteral("INSERT INTO Veranstaltung (VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum) VALUES "
                                        "('Stadtlauf', ?1, ?2, 'Buchholz', '2024-05-12 00:00:00')"),
                         {club, certificate});
        m_race = insert(QStringLiteral("INSERT INTO Lauf (LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                                       "VALUES ('10 km', ?1, 0, 1, 30000)"),
                        {m_event});
        const qint64 ageClass =
            insert(QStringLiteral("INSERT INTO Altersklasse (LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, "
                                  "KL_JGbis, KL_Startgeld, KL_SortIndex) VALUES (?1, 'M', 'Männer', 'm', 1900, 2020, "
                                  "10, 1)"),
                   {m_race});
        const qint64 discipline =
            insert(QStringLiteral("INSERT INTO Disziplin (DI_Kz, KL_REF, DI_Besch) VALUES ('10', ?1, '10 km Lauf')"),
                   {ageClass});
        for (int n = 1; n <= kLabelFinishers; ++n) {
            const qint64 tn = insert(QStringLiteral("INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname, "
                                                    "TN_Jahrgang, TN_Geschlecht) VALUES (?1, ?2, 'Max', 1980, 'm')"),
                                     {QStringLiteral("Muster%1").arg(n), club});
            // Times rise by one second per finisher: n = 1 gives 1,801,000 ms and 1801 s, n = 2000
            // gives 3,800,000 ms and 3800 s. They are whole seconds, so the division loses
            // nothing. In the insert below, ?4 is both start number and place, and ?7 fills both
            // millisecond columns, so places follow the times without ties.
            const int ms = 1'800'000 + n * 1000;
            insert(QStringLiteral("INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, "
                                  "WT_Sekunden, WT_MillSek, WT_MillSekNetto, WT_Zeit, WT_Bezahlt) VALUES (?1, ?2, ?3, "
                                  "?4, ?5, ?4, ?6, ?7, ?7, '00:30:00', 0)"),
                   {discipline, m_race, ageClass, n, tn, ms / 1000, ms});
        }
        t.commit();
    }

    // Declared before the database on purpose: members are built in this order and destroyed in
    // reverse, so the folder exists before the file is opened and is removed only after the
    // database is closed.
    QTemporaryDir m_dir;
    std::unique_ptr<dao::Database> m_db;
    qint64 m_layout = 0, m_event = 0, m_race = 0;
};

// Built on the first call and kept until the program ends, so every benchmark works on the same
// file and sees what earlier ones stored.
LabelDay &labelDay()
{
    static LabelDay d;
    return d;
}

void printLabels(vsp::Document &document)
{
    bool printed = false;
    PL_PrintLabel(document, {labelDay().event(), labelDay().race(), 0, 0, labelDay().layout(), 0, 0}, printed);
    // The division rounds up to whole sheets of 24: (2000 + 23) / 24 = 84, that is 83 full sheets
    // and one with the last 8 labels. A wrong count throws, so a run that drew too little is not
    // reported as a fast one.
    if (!printed || document.PageCount() != (kLabelFinishers + 23) / 24)
        throw std::runtime_error("the label run printed the wrong number of pages");
}

// What a run drew, to be drawn again by a baseline.
struct LabelText {
    QString text;
    QString family;
    double size;
    double x, y;
};

// Copies the text items of each page, leaving other items out. Pages are counted from 1, and a
// page without text still yields an empty entry, so the page count is kept. The font's pixel size
// is divided by the twips per point because setFontSize() is later given this value.
std::vector<std::vector<LabelText>> labelPages(const vsp::Document &document)
{
    std::vector<std::vector<LabelText>> pages;
    for (int p = 1; p <= document.PageCount(); ++p) {
        std::vector<LabelText> texts;
        for (const vsp::Item &item : document.page(p).items)
            if (const auto *t = std::get_if<vsp::TextItem>(&item)) {
                const QFont &font = document.font(t->font);
                texts.push_back({t->text, font.family(), font.pixelSize() / vsp::kTwipsPerPoint, t->x, t->y});
            }
        pages.push_back(std::move(texts));
    }
    return pages;
}

void drawLabelPagesBare(vsp::Document &document, const std::vector<std::vector<LabelText>> &pages)
{
    document.StartDoc();
    bool first = true;
    for (const std::vector<LabelText> &page : pages) {
        // A new page is started only between pages, so n pages take n - 1 calls.
        if (!first)
            document.NewPage();
        first = false;
        for (const LabelText &t : page) {
            // Font, position and colour are set for every text, even when unchanged, and must come
            // before setText(), which draws with them.
            document.setFontName(t.family);
            document.setFontSize(t.size);
            document.setCurrentX(t.x);
            document.setCurrentY(t.y);
            document.setTextColor(0);
            document.setText(t.text);
        }
    }
    document.EndDoc();
}

void BM_Labels2000(benchmark::State &state)
{
    // Builds the database before the timed loop; otherwise the first iteration would include the
    // whole fill.
    labelDay();
    for (auto _ : state) {
        vsp::Document document;
        printLabels(document);
        benchmark::DoNotOptimize(document.PageCount());
    }
    state.SetItemsProcessed(state.iterations() * kLabelFinishers);
}
BENCHMARK(BM_Labels2000)->Unit(benchmark::kMillisecond);

void BM_Labels2000Baseline(benchmark::State &state)
{
    vsp::Document printed;
    // The real run happens once outside the loop, so only the bare drawing is timed.
    printLabels(printed);
    const std::vector<std::vector<LabelText>> pages = labelPages(printed);
    for (auto _ : state) {
        vsp::Document document;
        drawLabelPagesBare(document, pages);
        benchmark::DoNotOptimize(document.PageCount());
    }
    state.SetItemsProcessed(state.iterations() * kLabelFinishers);
}
BENCHMARK(BM_Labels2000Baseline)->Unit(benchmark::kMillisecond);

// The designer's redraw: line 5 saved, the lines read again, one 3 x 8 sheet
// drawn. yPos other than the stored 900 makes the save a write.
void redrawSheet(vsp::Document &document, int yPos = 900)
{
    const LabelSheet sheet{3968, 2104, 3, 8};
    LabelzeileSatz line;
    line.LBZ_Zeile = 5;
    line.LBZ_DBField = QStringLiteral("WT Plazierung");
    line.LBZ_Fontname = QStringLiteral("Arial");
    line.LBZ_Fontsize = 9;
    line.LBZ_XPos = 200;
    line.LBZ_YPos = yPos;
    line.LBZ_DefaultText = QStringLiteral("% Platz");
    // The save comes before the read, so the sheet is drawn from the lines as just stored.
    SaveLabelzeile(labelDay().layout(), line, sheet);
    std::vector<LabelzeileSatz> lines;
    if (!PL_GetLabelzeilen(labelDay().layout(), lines))
        throw std::runtime_error("the layout lost its lines");
    drawLabelSheet(document, lines, {1, sheet});
}

void BM_LabelPreviewRedraw(benchmark::State &state)
{
    labelDay();
    for (auto _ : state) {
        vsp::Document document;
        redrawSheet(document);
        benchmark::DoNotOptimize(document.PageCount());
    }
}
BENCHMARK(BM_LabelPreviewRedraw)->Unit(benchmark::kMicrosecond);

// The same redraw after a change of the line: each save stores it (one commit).
void BM_LabelPreviewRedrawChanged(benchmark::State &state)
{
    labelDay();
    int yPos = 900;
    for (auto _ : state) {
        // Alternates 950, 900, 950 and so on, so each save differs from the stored value. This
        // relies on 900 being stored at the start.
        yPos = yPos == 900 ? 950 : 900;
        vsp::Document document;
        redrawSheet(document, yPos);
        benchmark::DoNotOptimize(document.PageCount());
    }
    // After an odd number of iterations 950 is still stored. This untimed redraw with the default
    // puts 900 back, which the other benchmarks and the next run of this one expect.
    vsp::Document settled;
    redrawSheet(settled);
}
BENCHMARK(BM_LabelPreviewRedrawChanged)->Unit(benchmark::kMicrosecond);

void BM_LabelPreviewRedrawBaseline(benchmark::State &state)
{
    vsp::Document drawn;
    // Uses the default position, so the texts copied are those of the unchanged layout.
    redrawSheet(drawn);
    const std::vector<std::vector<LabelText>> pages = labelPages(drawn);
    for (auto _ : state) {
        vsp::Document document;
        drawLabelPagesBare(document, pages);
        benchmark::DoNotOptimize(document.PageCount());
    }
}
BENCHMARK(BM_LabelPreviewRedrawBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
