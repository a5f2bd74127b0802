/*
 * Draws the event report on a single page at fixed coordinates, from box texts gathered
 * beforehand. Constant tables hold the rules, captions and table rows; small helpers turn an entry
 * into one drawing call, and the block functions add the values from the boxes. PrintBericht sets
 * up the page, starts the document, runs the blocks from top to bottom and ends it. Steps that go
 * through item() can fail singly without ending the page.
 */
#include "reports/berichtpage.h"

#include "gui/listprint.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"

namespace {

// A straight line from (x1, y1) to (x2, y2) in page coordinates, with y growing down the page.
struct Rule {
    qint32 x1, y1, x2, y2;
};

// The text is held as UTF-8 and converted by label(), which the umlauts in the tables below depend
// on.
struct Label {
    const char *text;
    qint32 x, y, size;
    bool bold;
};

// The frame and the long rules drawn before anything else.
constexpr Rule kFrame[] = {
    {600, 11100, 15250, 11100}, {600, 430, 600, 11100},    {600, 430, 15250, 430},     {4200, 430, 4200, 7800},
    {6275, 5400, 6275, 7800},   {7000, 8800, 7000, 9700},  {8350, 4900, 8350, 7800},   {10375, 5400, 10375, 7800},
    {11000, 8800, 11000, 9700}, {12500, 430, 12500, 8800}, {13875, 5400, 13875, 7800}, {11000, 9700, 11000, 11100},
    {15250, 430, 15250, 11100},
};

// The rules of the table and of the remarks block.
constexpr Rule kTableRules[] = {
    {600, 4900, 15250, 4900}, {600, 5400, 15250, 5400}, {600, 5900, 15250, 5900}, {600, 6400, 15250, 6400},
    {600, 6900, 15250, 6900}, {600, 7400, 15250, 7400}, {600, 9700, 15250, 9700}, {11000, 10400, 15250, 10400},
};

// The first rule closes the table where the column rules of kFrame end, at y 7800. The last, at
// 8800, is where the short column rules at x 7000 and 11000 begin.
constexpr Rule kLowerRules[] = {
    {600, 7800, 15250, 7800},
    {600, 8300, 15250, 8300},
    {600, 8800, 15250, 8800},
};

constexpr Label kHeading[] = {
    {"Bitte Veranstaltunsbericht zusam-", 730, 3200, 10, true},
    {"men mit den jeweils erforderlichen", 730, 3400, 10, true},
    {"Ergebnislisten innerhalb 10 Tagen", 730, 3600, 10, true},
    {"nach der Veranstaltung an den LA.", 730, 3800, 10, true},
};

// One band of the table: its name and row, and the boxes of its six cells.
struct Band {
    const char *name;
    qint32 y;
    // These are indexes into BerichtWerte::box, not counts. The youngest band, at y 5500, takes
    // the men's entries from box 43 and their finishers from box 12; in every band the two indexes
    // of a pair lie 31 apart. A wrong index within 0 to 68 raises no error and prints another
    // box's text.
    int maleEntries, maleFinishers, femaleEntries, femaleFinishers, entries, finishers;
};

// Bottom row first, as the rows are printed.
constexpr Band kBands[] = {
    {"Senioren (50 Jahre und älter)", 7500, 47, 16, 52, 21, 57, 26},
    {"Senioren (30 bis 49 Jahre)", 7000, 46, 15, 51, 20, 56, 25},
    {"Erwachsene (20 bis 29 Jahre)", 6500, 45, 14, 50, 19, 55, 24},
    {"Jugendliche (16 bis 19 Jahre)", 6000, 44, 13, 49, 18, 54, 23},
    {"Schüler (15 Jahre und jünger)", 5500, 43, 12, 48, 17, 53, 22},
};

// Text and position travel together, so an index used in lowerBlock settles the drawing order, not
// the place on the page. Indexes 0 to 6 are drawn one by one and the rest in a loop, so an entry
// appended here is printed without further change.
constexpr Label kLowerLabels[] = {
    {"Wettkampfleitung:", 700, 7930, 10, false},
    {"Weitere Teilnehmer (Wanderer, Biker, Inline-", 8850, 7850, 8, true},
    {"Skater, Rollstuhlfahrer):", 8850, 8050, 8, true},
    {"Verbandsaufsicht:", 700, 8430, 10, false},
    {"Gesamt-Teilnehmer/Vereine:", 8850, 8400, 12, true},
    {"Anzahl der eingesetzten Mitarbeiter/Helfer:", 700, 8950, 12, false},
    {"davon DLV-Kampfrichter (mit Ausweis):", 700, 9300, 12, false},
    {"Vereinsstempel:", 7200, 8900, 10, false},
    {"Unterschrift", 11200, 8900, 10, false},
    {"Verein:", 11200, 9100, 10, false},
    {"Datum", 13800, 9400, 10, false},
    {"Unterschrift", 11200, 9800, 10, false},
    {"Wettkampfleitung:", 11200, 10000, 10, false},
    {"Unterschrift", 11200, 10500, 10, false},
    {"Verbandsaufsicht:", 11200, 10700, 10, false},
    {"Bemerkungen:", 700, 9800, 12, false},
};

// A step of the page that fails leaves out only its own item.
template <typename F> void item(F &&draw)
{
    // AppError alone is swallowed, and without a message; an exception of another type still
    // leaves the page and reaches the caller.
    try {
        draw();
    } catch (const AppError &) {
    }
}

// The value is passed on as it stands, neither trimmed nor shortened here, so its length is the
// caller's concern.
void text(vsp::Document &page, const QString &value, qint32 x, qint32 y, qint32 size, bool bold = false)
{
    item([&] { PRJ_PrintTextAt(page, value, false, x, y, size, bold); });
}

void label(vsp::Document &page, const Label &l)
{
    text(page, QString::fromUtf8(l.text), l.x, l.y, l.size, l.bold);
}

void rule(vsp::Document &page, const Rule &r)
{
    item([&] { PRJ_PrintLine(page, r.x1, r.y1, r.x2, r.y2); });
}

// The picture's rectangle, 3600 wide and 2070 high, fills the top left corner between the frame
// and the column rule at x 4200. It is set before the path is looked at, so it stays set on the
// page also when there is no logo.
void logo(vsp::Document &page, const QString &path)
{
    page.setX1(600);
    page.setY1(430);
    page.setX2(4200);
    page.setY2(2500);
    // The test trims, so a path of blanks also means that no logo was chosen and gives no message.
    if (path.trimmed().isEmpty())
        return;
    // Handled here rather than through item(), which would hide the failure from the user.
    // File-not-found has its own message; any other AppError from loading or setting the picture
    // is put down to the picture itself and names the path.
    try {
        page.setPicture(vsp::LoadPicture(path));
    } catch (const AppError &e) {
        if (e.number == err::FileNotFound)
            ui::MsgBox(QStringLiteral("Logo nicht gefunden werden!"), ui::OkOnly | ui::Information);
        else
            ui::MsgBox(QStringLiteral("Das Logo ist kein Bild und wird nicht gedruckt!\r") + path,
                       ui::OkOnly | ui::Information);
    }
}

// Works down the page in steps of 600: value, rule, then a small caption at the rule's own y. The
// first row has its value at 530 and rule and caption at 930, the next at 1130 and 1530. A new row
// has to keep this step to stay clear of its neighbours.
void eventBlock(vsp::Document &page, const BerichtWerte &w)
{
    const auto &b = w.box;
    text(page, b[0].trimmed() + QStringLiteral(" (") + w.laufart + QLatin1Char(')'), 4500, 530, 10);
    rule(page, {4200, 930, 15250, 930});
    text(page, QStringLiteral("Bezeichnung der Veranstaltung"), 4300, 930, 8);
    text(page, QStringLiteral("Laufart"), 10300, 930, 8);
    text(page, b[7], 12800, 530, 14);
    text(page, QStringLiteral("Veranstaltungsdatum"), 12600, 930, 8);
    text(page, b[1], 4500, 1130, 14);
    rule(page, {4200, 1530, 15250, 1530});
    text(page, QStringLiteral("Veranstalter/Verein"), 4300, 1530, 8);
    text(page, b[8], 12600, 1180, 9);
    text(page, QStringLiteral("Veranstaltungsort"), 12600, 1530, 8);
    text(page, b[2], 4500, 1730, 14);
    rule(page, {4200, 2130, 15250, 2130});
    text(page, QStringLiteral("Name und Ansprechpartner (Berichterstatter)"), 4300, 2130, 8);
    text(page, b[9], 12800, 1730, 14);
    text(page, QStringLiteral("Beginn"), 12600, 2130, 8);
    text(page, b[4], 4500, 2330, 14);
    rule(page, {4200, 2730, 15250, 2730});
    text(page, QStringLiteral("Straße"), 4300, 2730, 8);
    text(page, b[10], 12800, 2330, 14);
    text(page, QStringLiteral("Bezirk"), 12600, 2730, 8);
    text(page, b[5], 4500, 2930, 14);
    rule(page, {4200, 3330, 15250, 3330});
    text(page, QStringLiteral("PLZ/Ort"), 4300, 3330, 8);
    text(page, b[68], 12800, 3530, 14);
    text(page, QStringLiteral("Veranstaltungsnummer"), 12600, 3930, 8);
    text(page, b[6], 4500, 3530, 14);
    rule(page, {4200, 3930, 15250, 3930});
    text(page, QStringLiteral("Rufnummer"), 4300, 3930, 8);
    text(page, QStringLiteral("Telefax"), 7300, 3930, 8);
    // An empty header field arrives as one blank; trimming keeps it from widening the gap around
    // the dash.
    text(page, b[59].trimmed() + QStringLiteral(" - ") + b[64].trimmed(), 4500, 4130, 12);
    rule(page, {4200, 4530, 15250, 4530});
    text(page, QStringLiteral("E-Mail/Internet Adresse"), 4300, 4530, 8);
    text(page, b[11], 12800, 4100, 16, true);
    text(page, QStringLiteral("Vereinsnummer"), 12600, 4500, 10, true);
}

// Prints box texts and adds nothing up. The sums of the right-hand group must already stand in
// boxes 22 to 26 (finishers) and 53 to 57 (entries).
void countTable(vsp::Document &page, const BerichtWerte &w)
{
    const auto &b = w.box;
    text(page, QStringLiteral("Altersklassen"), 700, 5000, 12);
    for (const Band &band : kBands)
        text(page, QString::fromUtf8(band.name), 700, band.y, 12);
    // Each group: its heading, then finishers and entries of every band.
    struct Column {
        const char *heading;
        qint32 headingX, finishersX, entriesX;
        // The member pointers choose which box index of a band a group reads. For the women's
        // group in the row at y 5500, finishers gives 17 and entries 48, so box 17 is printed at x
        // 11200 and box 48 at x 9400.
        int Band::*finishers;
        int Band::*entries;
    };
    constexpr Column columns[] = {
        {"Meldungen / männlich / Ziel", 4900, 7200, 5200, &Band::maleFinishers, &Band::maleEntries},
        {"Meldungen / weiblich / Ziel", 9000, 11200, 9400, &Band::femaleFinishers, &Band::femaleEntries},
        {"Meld. / Summen / Ziel", 12700, 14400, 13000, &Band::finishers, &Band::entries},
    };
    for (const Column &c : columns) {
        text(page, QString::fromUtf8(c.heading), c.headingX, 5000, 12, true);
        for (const Band &band : kBands)
            text(page, b[std::size_t(band.*c.finishers)], c.finishersX, band.y, 12, true);
        for (const Band &band : kBands)
            text(page, b[std::size_t(band.*c.entries)], c.entriesX, band.y, 12, true);
    }
}

void lowerBlock(vsp::Document &page, const BerichtWerte &w)
{
    const auto &b = w.box;
    const auto at = [&](const Label &l) { label(page, l); };
    at(kLowerLabels[0]);
    text(page, b[61], 2250, 7950, 8);
    at(kLowerLabels[1]);
    at(kLowerLabels[2]);
    text(page, b[27], 14400, 7950, 12, true);
    at(kLowerLabels[3]);
    text(page, b[60], 2250, 8450, 8);
    at(kLowerLabels[4]);
    // The totals line is made of two pieces on the same y, this one and the one to its left at x
    // 13000. With 3, 120 and 9 in boxes 66, 28 and 65 it reads 3 / 120 / 9.
    text(page, b[28] + QStringLiteral(" / ") + b[65], 13800, 8400, 12, true);
    text(page, b[66] + QStringLiteral(" /"), 13000, 8400, 12, true);
    at(kLowerLabels[5]);
    text(page, b[29], 6200, 9000, 12);
    at(kLowerLabels[6]);
    text(page, b[30], 6200, 9300, 12);
    // The remaining captions have no value printed beside them in this function; the text under
    // the remarks caption is added by PrintBericht.
    for (std::size_t i = 7; i < std::size(kLowerLabels); ++i)
        at(kLowerLabels[i]);
}

} // namespace

void PrintBericht(vsp::Document &page, const BerichtWerte &werte)
{
    // The settings share one item(), so the first that fails skips those after it and the page is
    // still started. The top and bottom margins are zeroed after PRJ_SetPrintMargins so that these
    // values are the ones that hold.
    item([&] {
        page.setOrientation(1);
        page.setPageBorder(0);
        PRJ_SetPrintMargins(page);
        page.setMarginTop(0);
        page.setMarginBottom(0);
    });
    page.StartDoc();
    for (const Rule &r : kFrame)
        rule(page, r);
    logo(page, werte.box[31]);
    PRJ_PrintTextAt(page, QStringLiteral("Bericht"), true, 1700, 2600, 18, true);
    for (const Label &l : kHeading)
        label(page, l);
    eventBlock(page, werte);
    for (const Rule &r : kTableRules)
        rule(page, r);
    countTable(page, werte);
    for (const Rule &r : kLowerRules)
        rule(page, r);
    lowerBlock(page, werte);
    // The remarks come from box 62 in both cases. A road race prints them in size 10 instead of 12
    // and adds the measuring date of box 67 at y 10800, just above the frame's lower edge at
    // 11100.
    if (werte.strasse) {
        text(page, werte.box[62], 700, 10100, 10);
        text(page, QStringLiteral("Strecke vermessen am: ") + werte.box[67], 700, 10800, 10);
    } else {
        text(page, werte.box[62], 700, 10100, 12);
    }
    page.EndDoc();
}
