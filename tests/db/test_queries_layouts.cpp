/*
 * Checks stored queries on a prepared database in two ways: by running them and by comparing their
 * ids and names with a fixed list. Tables of QueryCase values hold a query name, its parameters
 * and what should come back: rows, an affected count or an error, plus a check statement that
 * reads the tables afterwards. The LayoutQueries fixture adds its rows to the race day, and the
 * tests hand its database and one table of cases to runQueryCases. Further tests compare result
 * columns with table fields and match the catalogue against the case tables. Expected keys and
 * counts rest on the starting rows, so rows and cases have to change together.
 */
#include "querycases.h"
#include "support/RaceDayFixture.h"

#include <gtest/gtest.h>

// Stored queries of certificate layouts, label layouts and event reports, run on
// the shared race day with these layout rows added:
// Certificates: 1 "Default Urkunde" (named by both events, no lines); 2 "Sieger"
// (lines 1, 5, 2 as keys 1, 2, 3); 3 "sieger" (line 1 as key 4); 4 "Leer" (no lines).
// User fields: 1 "Mein Feld", 2 "Zweites".
// Labels: 1 "Etikett A" (lines 1, 5, 2 as keys 1, 2, 3); 2 "Brief" (line 1 as key 4).
// Reports: 1 "Bericht A" and 2 "Bericht B" of event 1, 3 "Bericht C" of event 2.

namespace {

// The statements run in list order, so a layout is in place before the lines that name it. Keys 1,
// 2, 3 carry line numbers 1, 5, 2, so key order and line order differ: sorting layout 2 by line
// gives keys 1, 3, 2, and a query that sorted by key would be noticed. The cases also count on the
// next key in a table, for example 5 for a new certificate or line, 3 for a label and 4 for a
// report. An extra row here therefore shifts expected keys, counts and full table listings.
const QStringList kLayoutRows = {
    "INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Hintergrund, UK_Orientation, UK_BlockVerschiebungX,"
    " UK_BlockVerschiebungY) VALUES (2, 'Sieger', 'Siegerurkunde', 'bg.jpg', 1, 100, -50),"
    " (3, 'sieger', 'Zweite', NULL, 2, 0, 0), (4, 'Leer', ' ', NULL, 0, 0, 0)",
    "INSERT INTO Urkundezeilen (UKZ_REF, UK_REF, UKZ_DBField, UKZ_Zeile, UKZ_Fontname, UKZ_Fontbold, UKZ_Fontsize,"
    " UKZ_Farbe, UKZ_XPos, UKZ_YPos, UKZ_DefaultText) VALUES"
    " (1, 2, 'TN Gesamtname (N,V)', 1, 'Arial', -1, 24, 255, 0, 3000, '%'),"
    " (2, 2, 'WT Zeit (netto)', 5, 'Arial', 0, 12, 0, 1000, 6000, 'Zeit: %'),"
    " (3, 2, 'VE Name', 2, '', 0, 14, 0, 0, 4000, '%'),"
    " (4, 3, 'TN Gesamtname (N,V)', 1, 'Times New Roman', 0, 20, 0, 0, 2000, '%')",
    "INSERT INTO Urkundefeld (UKF_REF, UKF_Name, UKF_Text) VALUES (1, 'Mein Feld', '§TN Name§ läuft'),"
    " (2, 'Zweites', 'x')",
    "INSERT INTO Label (LB_REF, LB_Name, LB_Besch, LB_Orient, LB_Hintergrund, LB_VerschRechts, LB_VerschUnten,"
    " LB_AnzHorizontal, LB_AnzVertikal) VALUES (1, 'Etikett A', 'Bogen 3x8', 0, ' ', 3960, 2100, 3, 8),"
    " (2, 'Brief', 'Umschlag', 1, 'brief.bmp', 0, 0, 1, 1)",
    "INSERT INTO Labelzeilen (LB_REF, LBZ_REF, LBZ_DBField, LBZ_Zeile, LBZ_Fontname, LBZ_Fontbold, LBZ_Fontsize,"
    " LBZ_Farbe, LBZ_XPos, LBZ_YPos, LBZ_DefaultText) VALUES"
    " (1, 1, 'TN Name', 1, 'Arial', -1, 10, 0, 0, 100, '%'), (1, 2, 'WT StartNr', 5, 'Arial', 0, 8, 0, 200, 900, '%'),"
    " (1, 3, 'VE Name', 2, '', 0, 9, 0, 0, 400, '%'), (2, 4, 'TN Name', 1, 'Arial', 0, 12, 0, 0, 0, 'An %')",
    "INSERT INTO Veranstaltungsbericht (VA_REF, VB_Logo, VB_Ref, VB_Adresse, VB_Beschreibung, VB_Begin, VB_Bezirk,"
    " VB_Vereinsnummer, VB_Mitarbeiter, VB_Kampfrichter, VB_Kreis, VB_Teilnehmer, VB_Laufart, VB_Text1, VB_Text2,"
    " VB_Text3, VB_Text4, VB_Text5) VALUES"
    " (1, '', 1, 'NLV', 'Bericht A', '10:00', 'Nord', '2101', 40, 4, 'Harburg', 12, 1, 'Meier', 'Schulz', '-', '-', "
    "'7'),"
    " (1, 'logo.jpg', 2, '', 'Bericht B', '', '', '', 0, 0, 'Harburg', 0, 4, '-', '-', '-', '-', '-'),"
    " (2, '', 3, '', 'Bericht C', '', '', '0', 0, 0, 'Stuttgart', 0, 2, '-', '-', '-', '-', '-')",
};

// The star yields the fields in table order, so expected rows written against this text depend on
// that order: key, name, description, background, orientation, then the two block offsets.
const char *const kUkCheck = "SELECT * FROM Urkunde";
// The columns are spelled out, so an expected row reads line key, layout key, field, line number
// and so on, whatever the order in the table. "3|2|VE Name|2||0|14|0|0|4000|%" is line key 3 of
// layout 2 at line number 2, with an empty font name between the two bars.
const char *const kUkzCheck = "SELECT UKZ_REF, UK_REF, UKZ_DBField, UKZ_Zeile, UKZ_Fontname, UKZ_Fontbold,"
                              " UKZ_Fontsize, UKZ_Farbe, UKZ_XPos, UKZ_YPos, UKZ_DefaultText FROM Urkundezeilen";
const char *const kLbCheck = "SELECT * FROM Label";
// Line key comes first and layout key second, the reverse of the INSERT into Labelzeilen above.
// "4|2|..." is therefore line key 4 of label 2.
const char *const kLbzCheck = "SELECT LBZ_REF, LB_REF, LBZ_DBField, LBZ_Zeile, LBZ_Fontname, LBZ_Fontbold,"
                              " LBZ_Fontsize, LBZ_Farbe, LBZ_XPos, LBZ_YPos, LBZ_DefaultText FROM Labelzeilen";

// A line that fits as it stands: layout 3 has just line number 1, so number 2 is free and the
// insert gets key 5. Bold goes in as 1 and is expected back as -1, the value the starting rows use
// for bold too. The case tables copy this list while they are being initialized, and objects at
// namespace scope in one source file are initialized in order of definition, so it has to stay
// above them.
const QueryParams kUkLine = {
    {"iUK_REF", 3},       {"iUKZ_Zeile", 2},           {"iUKZ_DBField", "VA Name"}, {"iUKZ_Fontname", "Arial"},
    {"iUKZ_Fontbold", 1}, {"iUKZ_Fontsize", 16},       {"iUKZ_Farbe", 65280},       {"iUKZ_XPos", 500},
    {"iUKZ_YPos", 7000},  {"iUKZ_DefaultText", "in %"}};

// Label 2 has just line number 1, so this line fits and becomes key 5. Changed to label 1 and line
// number 5 it meets the existing key 2: an insert then expects error 3022, while pU_LBZ_byZeile
// uses the same pair to find the row it overwrites.
const QueryParams kLbLine = {{"iLB_REF", 2},       {"iLBZ_DBField", "VE Name"},
                             {"iLBZ_Zeile", 2},    {"iLBZ_Fontname", "Arial"},
                             {"iLBZ_Fontbold", 1}, {"iLBZ_Fontsize", 9},
                             {"iLBZ_Farbe", 255},  {"iLBZ_XPos", 10},
                             {"iLBZ_YPos", 300},   {"iLBZ_DefaultText", "Verein: %"}};

// Holds the label fields without a key, so it serves inserts directly and updates once prepend()
// has put iLB_REF in front. The name is the value that can clash: "BRIEF" is refused beside
// "Brief" with error 3022, whereas certificates accept "Sieger" and "sieger" side by side.
const QueryParams kLabel = {{"iLB_Name", "Neu"},          {"iLB_Besch", "Bogen 2x7"}, {"iLB_Orient", 1},
                            {"iLB_Hintergrund", "n.bmp"}, {"iLB_VerschRechts", 5000}, {"iLB_VerschUnten", 3000},
                            {"iLB_AnzHorizontal", 2},     {"iLB_AnzVertikal", 7}};

// The order here is not the table's: description precedes address, and Kreis precedes
// Vereinsnummer. The expected row "2|l.bmp|4|LV\nStr|Neu|9 Uhr|Süd|3205|30|3|Kreis|..." is in
// table order, so it shows that values reach their fields by parameter and not by table position.
// The line break inside the address must survive storing. Event 2 exists in the race day;
// replacing it with 99 leads to error 3201 and no new row.
const QueryParams kReport = {
    {"iVA_Ref", 2},          {"iVB_Logo", "l.bmp"},   {"iVB_Beschreibung", "Neu"}, {"iVB_Adresse", "LV\nStr"},
    {"iVB_Begin", "9 Uhr"},  {"iVB_Bezirk", "Süd"},   {"iVB_Kreis", "Kreis"},      {"iVB_Vereinsnummer", "3205"},
    {"iVB_Mitarbeiter", 30}, {"iVB_Kampfrichter", 3}, {"iVB_Teilnehmer", 5},       {"iVB_Laufart", 5},
    {"iVB_Text1", "L"},      {"iVB_Text2", "A"},      {"iVB_Text3", "B"},          {"iVB_Text4", "01.01.2024"},
    {"iVB_Text5", "42"}};

// Takes the list by value, so the shared constants stay as they are and calls can be nested.
// with(with(kUkLine, "iUK_REF", 2), "iUKZ_Zeile", 5) gives a line for layout 2 at number 5, which
// key 2 already holds, hence the expected 3022. The name is matched without regard to case and the
// entry keeps its position. A name that is not in the list changes nothing and raises no error, so
// a misspelled one leaves the case running with the old value.
QueryParams with(QueryParams params, const QString &name, const QVariant &value)
{
    // The reference is needed: with a plain copy of each pair the assignment would be lost. The
    // loop does not stop at the first match, so repeated names would all receive the value.
    for (auto &p : params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            p.second = value;
    return params;
}

// Builds a new list with the given pair first and the old pairs after it in their order, as the
// update queries list their key first. prepend(kLabel, "iLB_REF", 2) turns eight pairs into nine.
// It does not look for an existing entry of that name, so use with() to change a parameter that is
// already there.
QueryParams prepend(const QueryParams &params, const QString &name, const QVariant &value)
{
    QueryParams out = {{name, value}};
    out.insert(out.end(), params.begin(), params.end());
    return out;
}

// Each case expects the starting rows, not what the case before it left: after pD_UK_all has
// removed four layouts, later cases still find all lines. With layout 0 just the line number is
// selected, because two rows share number 1 and their mutual order is not fixed.
// pS_UKZ_GetMaxUKZeile returns all numbers in descending order, so the maximum is the first row,
// and a layout without lines gives no row at all. When events name layout 4, deleting all layouts
// fails as a whole and keeps the unnamed ones too. Deferring foreign keys lets it through and
// leaves four lines without a layout.
const QueryCase kCertificates[] = {
    {.query = "pS_UK_GetAllValues", .columns = "UK_REF", .rows = {"1", "2", "3", "4"}},
    {.query = "pS_UK_GetByIndex",
     .params = {{"iUK_REF", 2}},
     .columns = "UK_REF, UK_Name, UK_Beschreibung, UK_Hintergrund, UK_Orientation, UK_BlockverschiebungX,"
                " UK_BlockverschiebungY",
     .rows = {"2|Sieger|Siegerurkunde|bg.jpg|1|100|-50"}},
    // Names are not unique and compare without regard to case.
    {.query = "pS_CheckUrkunde", .params = {{"iUK_Name", "SIEGER"}}, .columns = "UK_REF", .rows = {"2", "3"}},
    {.query = "pS_CheckUrkunde", .params = {{"iUK_Name", "Sieg"}}, .columns = "UK_REF", .rows = {}},
    {.query = "pI_UK_Import",
     .params = {{"iUK_Name", "Neu"},
                {"iUK_Beschreibung", "Teamurkunde"},
                {"iUK_Hintergrund", "t.bmp"},
                {"iUK_Orientation", 2},
                {"iUK_BlockverschiebungX", 10},
                {"iUK_BlockverschiebungY", 20}},
     .affected = 1,
     .check = "SELECT * FROM Urkunde WHERE UK_REF > 4",
     .checkRows = {"5|Neu|Teamurkunde|t.bmp|2|10|20"}},
    {.query = "pU_UK_by_UKRef",
     .params = {{"iUK_REF", 3},
                {"iUK_Name", "Zweiter"},
                {"iUK_Beschreibung", "Platz 2"},
                {"iUK_Hintergrund", "z.bmp"},
                {"iUK_Orientation", 1},
                {"iUK_BlockverschiebungX", -5},
                {"iUK_BlockverschiebungY", 5}},
     .affected = 1,
     .check = kUkCheck,
     .checkRows = {"1|Default Urkunde| |<null>|0|0|0", "2|Sieger|Siegerurkunde|bg.jpg|1|100|-50",
                   "3|Zweiter|Platz 2|z.bmp|1|-5|5", "4|Leer| |<null>|0|0|0"}},
    {.query = "pD_UK_byUK_Ref",
     .params = {{"iUK_Ref", 4}},
     .affected = 1,
     .check = "SELECT UK_REF FROM Urkunde",
     .checkRows = {"1", "2", "3"}},
    // Lines or events still naming a layout keep it.
    {.query = "pD_UK_byUK_Ref",
     .params = {{"iUK_Ref", 2}},
     .error = 3200,
     .check = "SELECT COUNT(*) FROM Urkunde",
     .checkRows = {"4"}},
    {.query = "pD_UK_byUK_Ref",
     .params = {{"iUK_Ref", 1}},
     .error = 3200,
     .check = "SELECT COUNT(*) FROM Urkunde",
     .checkRows = {"4"}},
    {.query = "pD_UK_all",
     .setup = {"DELETE FROM Urkundezeilen", "UPDATE Veranstaltung SET UK_REF = 4"},
     .error = 3200,
     .check = "SELECT COUNT(*) FROM Urkunde",
     .checkRows = {"4"}},
    // Every layout goes, whatever still names it once the relations are put off.
    {.query = "pD_UK_all",
     .setup = {"PRAGMA defer_foreign_keys = ON"},
     .affected = 4,
     .check = "SELECT (SELECT COUNT(*) FROM Urkunde), (SELECT COUNT(*) FROM Urkundezeilen)",
     .checkRows = {"0|4"}},
    {.query = "pS_UKZ_GetAllValues", .columns = "UKZ_REF", .rows = {"1", "2", "3", "4"}},
    {.query = "pS_UKZ_GetBy_UKRef",
     .params = {{"iUK_REF", 2}},
     .columns = "UKZ_REF, UKZ_Zeile",
     .rows = {"1|1", "3|2", "2|5"},
     .order = Order::Exact},
    // Layout 0: the lines of all layouts, by line number alone.
    {.query = "pS_UKZ_GetBy_UKRef",
     .params = {{"iUK_REF", 0}},
     .columns = "UKZ_Zeile",
     .rows = {"1", "1", "2", "5"},
     .order = Order::Exact},
    {.query = "pS_UKZ_GetByIndex", .params = {{"iUK_REF", 2}}, .columns = "UKZ_REF", .rows = {"1", "2", "3"}},
    {.query = "pS_UKZ_GetByUKZZeile",
     .params = {{"iUKZ_Zeile", 5}, {"iUK_REF", 2}},
     .columns = "UKZ_REF, UKZ_DBField, UKZ_Fontbold, UKZ_DefaultText",
     .rows = {"2|WT Zeit (netto)|0|Zeit: %"}},
    {.query = "pS_UKZ_GetByUKZZeile", .params = {{"iUKZ_Zeile", 5}, {"iUK_REF", 3}}, .columns = "UKZ_REF", .rows = {}},
    {.query = "pS_CheckUrkundenzeilen",
     .params = {{"iUK_REF", 2}, {"iUKZ_Zeile", 2}},
     .columns = "UKZ_REF",
     .rows = {"3"}},
    {.query = "pS_UKZ_GetMaxUKZeile",
     .params = {{"iUK_REF", 2}},
     .columns = "UKZ_Zeile",
     .rows = {"5", "2", "1"},
     .order = Order::Exact},
    {.query = "pS_UKZ_GetMaxUKZeile", .params = {{"iUK_REF", 4}}, .columns = "UKZ_Zeile", .rows = {}},
    // Layouts without lines are left out.
    {.query = "pS_UKZ_OnlineGet",
     .columns = "Urkunde.UK_REF, UK_Name, UKZ_REF, UKZ_Zeile",
     .rows = {"2|Sieger|1|1", "2|Sieger|3|2", "2|Sieger|2|5", "3|sieger|4|1"},
     .order = Order::Exact},
    {.query = "pI_UKZ_Import",
     .params = kUkLine,
     .affected = 1,
     .check = "SELECT UKZ_REF, UK_REF, UKZ_DBField, UKZ_Zeile, UKZ_Fontname, UKZ_Fontbold, UKZ_Fontsize, UKZ_Farbe,"
              " UKZ_XPos, UKZ_YPos, UKZ_DefaultText FROM Urkundezeilen WHERE UK_REF = 3",
     .checkRows = {"4|3|TN Gesamtname (N,V)|1|Times New Roman|0|20|0|0|2000|%",
                   "5|3|VA Name|2|Arial|-1|16|65280|500|7000|in %"}},
    {.query = "pI_UKZ_Import",
     .params = with(with(kUkLine, "iUK_REF", 2), "iUKZ_Zeile", 5),
     .error = 3022,
     .check = "SELECT COUNT(*) FROM Urkundezeilen",
     .checkRows = {"4"}},
    // Layout and line number move with the rest.
    {.query = "pU_UKZ_by_UKZRef",
     .params = prepend(with(with(kUkLine, "iUK_REF", 2), "iUKZ_Zeile", 3), "iUKZ_REF", 4),
     .affected = 1,
     .check = kUkzCheck,
     .checkRows = {"1|2|TN Gesamtname (N,V)|1|Arial|-1|24|255|0|3000|%",
                   "2|2|WT Zeit (netto)|5|Arial|0|12|0|1000|6000|Zeit: %", "3|2|VE Name|2||0|14|0|0|4000|%",
                   "4|2|VA Name|3|Arial|-1|16|65280|500|7000|in %"}},
    {.query = "pU_UKZ_by_UKZRef",
     .params = prepend(with(with(kUkLine, "iUK_REF", 2), "iUKZ_Zeile", 5), "iUKZ_REF", 4),
     .error = 3022,
     .check = "SELECT UK_REF, UKZ_Zeile FROM Urkundezeilen WHERE UKZ_REF = 4",
     .checkRows = {"3|1"}},
    {.query = "pD_UKZ_byUK_Ref",
     .params = {{"iUK_Ref", 2}},
     .affected = 3,
     .check = "SELECT UKZ_REF FROM Urkundezeilen",
     .checkRows = {"4"}},
    {.query = "pD_UKZ_all", .affected = 4, .check = "SELECT COUNT(*) FROM Urkundezeilen", .checkRows = {"0"}},
    {.query = "pS_UKF_GetAllValues", .columns = "UKF_REF, UKF_Name", .rows = {"1|Mein Feld", "2|Zweites"}},
    {.query = "pS_UKF_GetbyName",
     .params = {{"iUKF_Name", "MEIN FELD"}},
     .columns = "UKF_REF, UKF_Text",
     .rows = {"1|§TN Name§ läuft"}},
};

// pS_LABEL_AllValues sorts by name, so "Brief" (key 2) precedes "Etikett A" (key 1). A label that
// still has lines cannot be deleted (error 3200), so the successful deletes first clear its lines
// in setup. The two line updates differ in what they use the label and line number for.
// pU_LBZ_byZeile finds key 2 through label 1, number 5. pU_LBZ_by_LBZ_Ref finds key 4 by its key
// and leaves it at label 2, number 1, although 1 and 5 are passed; applying them would collide
// with key 2.
const QueryCase kLabels[] = {
    {.query = "pS_LB_GetAllValues", .columns = "LB_REF", .rows = {"1", "2"}},
    {.query = "pS_LABEL_AllValues", .columns = "LB_Name", .rows = {"Brief", "Etikett A"}, .order = Order::Exact},
    {.query = "pS_LB_GetByIndex",
     .params = {{"iLB_REF", 1}},
     .columns = "LB_REF, LB_Name, LB_Besch, LB_Orient, LB_Hintergrund, LB_VerschRechts, LB_VerschUnten,"
                " LB_AnzHorizontal, LB_AnzVertikal",
     .rows = {"1|Etikett A|Bogen 3x8|0| |3960|2100|3|8"}},
    {.query = "pS_LABEL_ByIndex", .params = {{"iLB_REF", 2}}, .columns = "LB_Name", .rows = {"Brief"}},
    {.query = "pS_CheckLabel", .params = {{"iLB_Name", "etikett a"}}, .columns = "LB_REF", .rows = {"1"}},
    {.query = "pI_LB_Import",
     .params = kLabel,
     .affected = 1,
     .check = "SELECT * FROM Label WHERE LB_REF > 2",
     .checkRows = {"3|Neu|Bogen 2x7|1|n.bmp|5000|3000|2|7"}},
    {.query = "pI_LB_Import",
     .params = with(kLabel, "iLB_Name", "BRIEF"),
     .error = 3022,
     .check = "SELECT COUNT(*) FROM Label",
     .checkRows = {"2"}},
    // Background and orientation declared in the other order land in the same fields.
    {.query = "pI_LAB_OhneReferenz",
     .params = {{"iLB_Name", "Neu"},
                {"iLB_Besch", "Bogen 2x7"},
                {"iLB_Hintergrund", "n.bmp"},
                {"iLB_Orient", 1},
                {"iLB_VerschRechts", 5000},
                {"iLB_VerschUnten", 3000},
                {"iLB_AnzHorizontal", 2},
                {"iLB_AnzVertikal", 7}},
     .affected = 1,
     .check = "SELECT * FROM Label WHERE LB_REF > 2",
     .checkRows = {"3|Neu|Bogen 2x7|1|n.bmp|5000|3000|2|7"}},
    {.query = "pU_LB_by_LBRef",
     .params = {{"iLB_Name", "Etikett B"}, {"iLB_REF", 1}},
     .affected = 1,
     .check = kLbCheck,
     .checkRows = {"1|Etikett B|Bogen 3x8|0| |3960|2100|3|8", "2|Brief|Umschlag|1|brief.bmp|0|0|1|1"}},
    {.query = "pU_LB_by_LBRef",
     .params = {{"iLB_Name", "Brief"}, {"iLB_REF", 1}},
     .error = 3022,
     .check = "SELECT LB_Name FROM Label WHERE LB_REF = 1",
     .checkRows = {"Etikett A"}},
    {.query = "pU_LABEL_byRef",
     .params = prepend(kLabel, "iLB_REF", 2),
     .affected = 1,
     .check = kLbCheck,
     .checkRows = {"1|Etikett A|Bogen 3x8|0| |3960|2100|3|8", "2|Neu|Bogen 2x7|1|n.bmp|5000|3000|2|7"}},
    {.query = "pU_LABEL_byRef",
     .params = prepend(with(kLabel, "iLB_Name", "etikett a"), "iLB_REF", 2),
     .error = 3022,
     .check = "SELECT LB_Name FROM Label WHERE LB_REF = 2",
     .checkRows = {"Brief"}},
    // Geometry only: name, description, background and orientation stay.
    {.query = "pU_LABEL_byRef2",
     .params = {{"iLB_REF", 1},
                {"iLB_VerschRechts", 4000},
                {"iLB_VerschUnten", 2000},
                {"iLB_AnzHorizontal", 2},
                {"iLB_AnzVertikal", 9}},
     .affected = 1,
     .check = kLbCheck,
     .checkRows = {"1|Etikett A|Bogen 3x8|0| |4000|2000|2|9", "2|Brief|Umschlag|1|brief.bmp|0|0|1|1"}},
    {.query = "pD_LABEL_ByIndex",
     .params = {{"iLB_REF", 1}},
     .error = 3200,
     .check = "SELECT COUNT(*) FROM Label",
     .checkRows = {"2"}},
    {.query = "pD_LABEL_ByIndex",
     .params = {{"iLB_REF", 1}},
     .setup = {"DELETE FROM Labelzeilen WHERE LB_REF = 1"},
     .affected = 1,
     .check = "SELECT LB_REF FROM Label",
     .checkRows = {"2"}},
    {.query = "pD_LB_byLB_Ref",
     .params = {{"iLB_REF", 2}},
     .error = 3200,
     .check = "SELECT COUNT(*) FROM Label",
     .checkRows = {"2"}},
    {.query = "pD_LB_byLB_Ref",
     .params = {{"iLB_REF", 2}},
     .setup = {"DELETE FROM Labelzeilen WHERE LB_REF = 2"},
     .affected = 1,
     .check = "SELECT LB_REF FROM Label",
     .checkRows = {"1"}},
    {.query = "pD_LB_all",
     .setup = {"DELETE FROM Labelzeilen"},
     .affected = 2,
     .check = "SELECT COUNT(*) FROM Label",
     .checkRows = {"0"}},
    {.query = "pS_LBZ_GetBy_LBRef",
     .params = {{"iLB_REF", 1}},
     .columns = "LBZ_REF, LBZ_Zeile",
     .rows = {"1|1", "3|2", "2|5"},
     .order = Order::Exact},
    {.query = "pS_LBZ_GetBy_Zeile",
     .params = {{"iLB_REF", 1}, {"iLBZ_Zeile", 2}},
     .columns = "LBZ_REF, LBZ_DBField",
     .rows = {"3|VE Name"}},
    {.query = "ps_LBZ_GetByLBZZeile",
     .params = {{"iLBZ_Zeile", 2}, {"iLB_REF", 1}},
     .columns = "LBZ_REF, LBZ_DBField",
     .rows = {"3|VE Name"}},
    {.query = "pS_LBZ_GetBy_Zeile", .params = {{"iLB_REF", 2}, {"iLBZ_Zeile", 2}}, .columns = "LBZ_REF", .rows = {}},
    {.query = "pS_LBZ_MaxLBZZeile",
     .params = {{"iLB_REF", 1}},
     .columns = "LBZ_Zeile",
     .rows = {"5", "2", "1"},
     .order = Order::Exact},
    {.query = "pS_LBZ_MaxLBZZeile", .params = {{"iLB_REF", 3}}, .columns = "LBZ_Zeile", .rows = {}},
    {.query = "pI_LBZ_OhneReferenz",
     .params = kLbLine,
     .affected = 1,
     .check = "SELECT LBZ_REF, LB_REF, LBZ_DBField, LBZ_Zeile, LBZ_Fontname, LBZ_Fontbold, LBZ_Fontsize, LBZ_Farbe,"
              " LBZ_XPos, LBZ_YPos, LBZ_DefaultText FROM Labelzeilen WHERE LB_REF = 2",
     .checkRows = {"4|2|TN Name|1|Arial|0|12|0|0|0|An %", "5|2|VE Name|2|Arial|-1|9|255|10|300|Verein: %"}},
    {.query = "pI_LBZ_OhneReferenz",
     .params = with(with(kLbLine, "iLB_REF", 1), "iLBZ_Zeile", 5),
     .error = 3022,
     .check = "SELECT COUNT(*) FROM Labelzeilen",
     .checkRows = {"4"}},
    {.query = "pI_LBZ_Import",
     .params = kLbLine,
     .affected = 1,
     .check = "SELECT LBZ_REF, LB_REF, LBZ_DBField, LBZ_Zeile, LBZ_Fontname, LBZ_Fontbold, LBZ_Fontsize, LBZ_Farbe,"
              " LBZ_XPos, LBZ_YPos, LBZ_DefaultText FROM Labelzeilen WHERE LB_REF = 2",
     .checkRows = {"4|2|TN Name|1|Arial|0|12|0|0|0|An %", "5|2|VE Name|2|Arial|-1|9|255|10|300|Verein: %"}},
    // Layout and line number select the line and stay.
    {.query = "pU_LBZ_byZeile",
     .params = with(with(kLbLine, "iLB_REF", 1), "iLBZ_Zeile", 5),
     .affected = 1,
     .check = kLbzCheck,
     .checkRows = {"1|1|TN Name|1|Arial|-1|10|0|0|100|%", "2|1|VE Name|5|Arial|-1|9|255|10|300|Verein: %",
                   "3|1|VE Name|2||0|9|0|0|400|%", "4|2|TN Name|1|Arial|0|12|0|0|0|An %"}},
    // Layout and line number are declared but take no part.
    {.query = "pU_LBZ_by_LBZ_Ref",
     .params = prepend(with(with(kLbLine, "iLB_REF", 1), "iLBZ_Zeile", 5), "iLBZ_REF", 4),
     .affected = 1,
     .check = kLbzCheck,
     .checkRows = {"1|1|TN Name|1|Arial|-1|10|0|0|100|%", "2|1|WT StartNr|5|Arial|0|8|0|200|900|%",
                   "3|1|VE Name|2||0|9|0|0|400|%", "4|2|VE Name|1|Arial|-1|9|255|10|300|Verein: %"}},
    {.query = "pD_LBZ_ByKey",
     .params = {{"iLB_REF", 1}, {"iLBZ_Zeile", 5}},
     .affected = 1,
     .check = "SELECT LBZ_REF FROM Labelzeilen",
     .checkRows = {"1", "3", "4"}},
    {.query = "pD_LBZ_By_LB_Ref",
     .params = {{"iLB_REF", 1}},
     .affected = 3,
     .check = "SELECT LBZ_REF FROM Labelzeilen",
     .checkRows = {"4"}},
    {.query = "pD_LBZ_all", .affected = 4, .check = "SELECT COUNT(*) FROM Labelzeilen", .checkRows = {"0"}},
};

// Empty text and null are told apart in expected rows: an empty logo shows as nothing between two
// bars, while null is written <null> as in the certificate cases. In "2||3||Bericht C|||0|..." the
// event is 2, the logo is empty, the key is 3 and the address is empty. The update moves report 2
// from event 1 to event 2 but keeps its key. Deleting by event 1 takes reports 1 and 2 and leaves
// 3.
const QueryCase kReports[] = {
    {.query = "pS_VB_byVA_Ref",
     .params = {{"iVA_Ref", 1}},
     .columns = "VB_Ref, VB_Beschreibung",
     .rows = {"1|Bericht A", "2|Bericht B"}},
    {.query = "pS_VB_byVB_Ref",
     .params = {{"iVB_Ref", 1}},
     .columns = "VA_REF, VB_Logo, VB_Ref, VB_Adresse, VB_Beschreibung, VB_Begin, VB_Bezirk, VB_Vereinsnummer,"
                " VB_Mitarbeiter, VB_Kampfrichter, VB_Kreis, VB_Teilnehmer, VB_Laufart, VB_Text1, VB_Text2, VB_Text3,"
                " VB_Text4, VB_Text5",
     .rows = {"1||1|NLV|Bericht A|10:00|Nord|2101|40|4|Harburg|12|1|Meier|Schulz|-|-|7"}},
    {.query = "pI_VB_Import",
     .params = kReport,
     .affected = 1,
     .check = "SELECT * FROM Veranstaltungsbericht WHERE VB_Ref > 3",
     .checkRows = {"2|l.bmp|4|LV\nStr|Neu|9 Uhr|Süd|3205|30|3|Kreis|5|5|L|A|B|01.01.2024|42"}},
    {.query = "pI_VB_Import",
     .params = with(kReport, "iVA_Ref", 99),
     .error = 3201,
     .check = "SELECT COUNT(*) FROM Veranstaltungsbericht",
     .checkRows = {"3"}},
    // The report may move to another event.
    {.query = "pU_VB_byVB_Ref",
     .params = prepend(kReport, "iVB_Ref", 2),
     .affected = 1,
     .check = "SELECT * FROM Veranstaltungsbericht",
     .checkRows = {"1||1|NLV|Bericht A|10:00|Nord|2101|40|4|Harburg|12|1|Meier|Schulz|-|-|7",
                   "2|l.bmp|2|LV\nStr|Neu|9 Uhr|Süd|3205|30|3|Kreis|5|5|L|A|B|01.01.2024|42",
                   "2||3||Bericht C|||0|0|0|Stuttgart|0|2|-|-|-|-|-"}},
    {.query = "pD_VB_byVB_Ref",
     .params = {{"iVB_Ref", 1}},
     .affected = 1,
     .check = "SELECT VB_Ref FROM Veranstaltungsbericht",
     .checkRows = {"2", "3"}},
    {.query = "pD_VB_byVA_Ref",
     .params = {{"iVA_Ref", 1}},
     .affected = 2,
     .check = "SELECT VB_Ref FROM Veranstaltungsbericht",
     .checkRows = {"3"}},
    {.query = "pD_VB_all", .affected = 3, .check = "SELECT COUNT(*) FROM Veranstaltungsbericht", .checkRows = {"0"}},
};

// GoogleTest builds a new fixture object for each TEST_F, so each test has its own race day member
// and its own insertion of the layout rows, and no test depends on the order in which they run.
class LayoutQueries : public ::testing::Test {
protected:
    // Members are constructed before the constructor body runs, so the race day is ready to take
    // the rows here although it is declared further down.
    LayoutQueries()
    {
        for (const QString &sql : kLayoutRows)
            day->execute(sql);
    }
    // Used in two ways: day.db() hands the connection to the query helpers, while the arrow
    // reaches the object behind it for execute() and fieldNames().
    RaceDayFixture day;
};

// Only the expected side passes through here, because queryColumns() is compared as it comes, in
// lower case. Field names are spelled with differing capitals, for instance UK_BlockVerschiebungX
// in the INSERT and UK_BlockverschiebungX in a query case, and that difference should not count.
QStringList lowered(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << n.toLower();
    return out;
}

} // namespace

// Runs against the certificate rows, including layout 1, which comes from the race day itself and
// not from the rows added here.
TEST_F(LayoutQueries, CertificateLayoutsLinesAndFields)
{
    runQueryCases(day.db(), kCertificates);
}

TEST_F(LayoutQueries, LabelLayoutsAndLines)
{
    runQueryCases(day.db(), kLabels);
}

TEST_F(LayoutQueries, EventReports)
{
    runQueryCases(day.db(), kReports);
}

// "All fields" means the table's fields in their order, the upgrade's included.
TEST_F(LayoutQueries, SelectsReturnAllFieldsInTableOrder)
{
    // Pairs a query with the table whose complete field list it should return. The parameters have
    // to fit the query, but the rows they select do not matter, since only column names are
    // compared.
    struct Whole {
        const char *query;
        QueryParams params;
        const char *table;
    };
    // The queries here read a single table. pS_UKZ_OnlineGet joins two and is handled separately
    // below, because its column list cannot be taken from one table.
    const Whole cases[] = {
        {"pS_UK_GetAllValues", {}, "Urkunde"},
        {"pS_UK_GetByIndex", {{"iUK_REF", 2}}, "Urkunde"},
        {"pS_CheckUrkunde", {{"iUK_Name", "Sieger"}}, "Urkunde"},
        {"pS_UKZ_GetAllValues", {}, "Urkundezeilen"},
        {"pS_UKZ_GetBy_UKRef", {{"iUK_REF", 2}}, "Urkundezeilen"},
        {"pS_UKZ_GetByIndex", {{"iUK_REF", 2}}, "Urkundezeilen"},
        {"pS_UKZ_GetByUKZZeile", {{"iUKZ_Zeile", 1}, {"iUK_REF", 2}}, "Urkundezeilen"},
        {"pS_CheckUrkundenzeilen", {{"iUK_REF", 2}, {"iUKZ_Zeile", 1}}, "Urkundezeilen"},
        {"pS_UKF_GetAllValues", {}, "Urkundefeld"},
        {"pS_UKF_GetbyName", {{"iUKF_Name", "Zweites"}}, "Urkundefeld"},
        {"pS_LB_GetAllValues", {}, "Label"},
        {"pS_LABEL_AllValues", {}, "Label"},
        {"pS_LB_GetByIndex", {{"iLB_REF", 1}}, "Label"},
        {"pS_LABEL_ByIndex", {{"iLB_REF", 1}}, "Label"},
        {"pS_CheckLabel", {{"iLB_Name", "Brief"}}, "Label"},
        {"pS_LBZ_GetBy_LBRef", {{"iLB_REF", 1}}, "Labelzeilen"},
        {"pS_LBZ_GetBy_Zeile", {{"iLB_REF", 1}, {"iLBZ_Zeile", 1}}, "Labelzeilen"},
        {"ps_LBZ_GetByLBZZeile", {{"iLBZ_Zeile", 1}, {"iLB_REF", 1}}, "Labelzeilen"},
        {"pS_VB_byVA_Ref", {{"iVA_Ref", 1}}, "Veranstaltungsbericht"},
        {"pS_VB_byVB_Ref", {{"iVB_Ref", 1}}, "Veranstaltungsbericht"},
    };
    // Comparing string lists checks order as well as content, so a missing, extra or moved field
    // fails. EXPECT_EQ lets the loop go on after a failure, and the query name in the message
    // tells which entry it was.
    for (const Whole &c : cases)
        EXPECT_EQ(queryColumns(day.db(), c.query, c.params), lowered(day->fieldNames(c.table))) << c.query;

    // Builds the column list expected from the join: the fields of Urkunde in table order, then
    // those of Urkundezeilen.
    QStringList joined;
    // UK_REF occurs in both tables, so the join returns it under a qualified name. The parentheses
    // make toLower() apply to whichever name was chosen, giving "urkunde.uk_ref" here and, for
    // instance, "uk_name" for an ordinary field.
    for (const QString &f : day->fieldNames("Urkunde"))
        joined << (f.compare("UK_REF", Qt::CaseInsensitive) == 0 ? "Urkunde.UK_REF" : f).toLower();
    // The second UK_REF stays in the list under its own table's name; dropping it as a duplicate
    // would make the list one column too short.
    for (const QString &f : day->fieldNames("Urkundezeilen"))
        joined << (f.compare("UK_REF", Qt::CaseInsensitive) == 0 ? "Urkundezeilen.UK_REF" : f).toLower();
    EXPECT_EQ(queryColumns(day.db(), "pS_UKZ_OnlineGet", {}), joined);
    // Key, name, description, background and orientation take positions 0 to 4, so mid(5) is
    // everything after them. The comparison fails if the two offsets are missing, swapped or
    // followed by another field. Unlike the checks above it is sensitive to case, so the spelling
    // in the table counts too.
    EXPECT_EQ(day->fieldNames("Urkunde").mid(5), QStringList({"UK_BlockVerschiebungX", "UK_BlockVerschiebungY"}));
}

// Ties the catalogue to the case tables: a query added to catalogLayouts() needs a case in one of
// the three. A further table of cases has to be added to this list as well as being run by a test,
// otherwise its queries do not count as covered.
TEST_F(LayoutQueries, EveryQueryOfTheGroupIsCoveredByACase)
{
    expectEveryQueryHasACase(catalogLayouts(), {kCertificates, kLabels, kReports});
}

// A plain TEST, since comparing the catalogue needs no database and so no race day has to be
// built.
TEST(LayoutCatalogue, IdsAndNames)
{
    // Pins each id to its name. The ids ascend but have gaps, such as 23 followed by 27, so they
    // cannot be derived from the position in the list. Names are given exactly, including the
    // lower-case s in ps_LBZ_GetByLBZZeile. A query that is added, renamed or renumbered in this
    // group has to be entered here too.
    const std::pair<int, const char *> expected[] = {
        {16, "pI_VB_Import"},
        {17, "pU_VB_byVB_Ref"},
        {18, "pS_VB_byVA_Ref"},
        {19, "pS_VB_byVB_Ref"},
        {20, "pD_VB_byVA_Ref"},
        {21, "pD_UK_byUK_Ref"},
        {22, "pD_UKZ_byUK_Ref"},
        {23, "pD_VB_byVB_Ref"},
        {27, "pI_UK_Import"},
        {28, "pI_LB_Import"},
        {29, "pI_UKZ_Import"},
        {30, "pI_LBZ_Import"},
        {37, "pD_UK_all"},
        {38, "pD_UKZ_all"},
        {39, "pD_LB_all"},
        {40, "pD_LBZ_all"},
        {41, "pD_VB_all"},
        {53, "pS_LB_GetAllValues"},
        {54, "pS_UK_GetAllValues"},
        {55, "pS_UKZ_GetAllValues"},
        {65, "pS_UKZ_GetBy_UKRef"},
        {66, "pS_UKZ_GetMaxUKZeile"},
        {67, "pS_UKZ_GetByUKZZeile"},
        {83, "pS_UK_GetByIndex"},
        {84, "pS_LB_GetByIndex"},
        {88, "pS_UKZ_GetByIndex"},
        {110, "pS_CheckUrkunde"},
        {111, "pS_CheckLabel"},
        {116, "pU_UK_by_UKRef"},
        {117, "pU_LB_by_LBRef"},
        {174, "pI_LAB_OhneReferenz"},
        {177, "pU_LABEL_byRef"},
        {178, "pU_LABEL_byRef2"},
        {179, "pS_LABEL_AllValues"},
        {180, "pS_LABEL_ByIndex"},
        {181, "pD_LABEL_ByIndex"},
        {182, "pD_LB_byLB_Ref"},
        {183, "pS_LBZ_GetBy_LBRef"},
        {184, "ps_LBZ_GetByLBZZeile"},
        {185, "pS_LBZ_GetBy_Zeile"},
        {186, "pI_LBZ_OhneReferenz"},
        {187, "pU_LBZ_byZeile"},
        {188, "pU_LBZ_by_LBZ_Ref"},
        {189, "pS_LBZ_MaxLBZZeile"},
        {190, "pD_LBZ_ByKey"},
        {191, "pD_LBZ_By_LB_Ref"},
        {219, "pS_UKF_GetAllValues"},
        {220, "pS_UKF_GetbyName"},
        {225, "pS_UKZ_OnlineGet"},
        {239, "pS_CheckUrkundenzeilen"},
        {240, "pU_UKZ_by_UKZRef"},
    };
    expectCatalogEntries(catalogLayouts(), expected);
}
