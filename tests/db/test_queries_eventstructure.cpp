/*
 * Runs the stored queries for events, races, print texts, age classes, disciplines and team
 * definitions on a database filled from the insert statements in kFixture. Three case tables hold
 * parameters, setup statements and expected results, and one test for each passes its table to
 * runQueryCases. Other tests work from catalogEventStructure() itself: they ask for a case for
 * each query, run all of them, and compare numbers, names and result columns. Keys and counts in
 * the cases are those of the inserted rows, so a new row there can change many expected results.
 */
#include "db/querycatalog.h"
#include "querycases.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

// Events, races, list texts, age classes, disciplines and team definitions.
//
// Fixture: events 1 "Stadtlauf" (club 1) with races 10 and 11, 2 "Waldlauf"
// (club 2) with race 20, 3 "STADTLAUF" without races. Race 10: classes 100 M30
// (two disciplines), 101 W30, 104 M40 (no discipline); race 11: classes 102 and
// 103, both M30 with sort index 1 but different names; race 20: class 200.
// Entries: 1 (class 100, place 1), 2 (class 101, place 0), 3 (102, place 1),
// 4 (103, place 2), 5 (200, place 1). Teams 1 and 2 of event 1.

namespace {

// The statements run from parent to child, as foreign keys are enforced: clubs and certificates
// come before events, events before races, then classes, disciplines, participants and entries.
// Several rows exist for one case each. Club 3 has no event and serves as the new club in an
// import and an update. Races 10 and 20 share a name, so a look-up by name has to heed the event.
// Only event 1 has teams and list texts, which leaves event 2 for the empty results.
// MA_Altersklassen holds class keys between slashes, as in /100/101/.
const QStringList kFixture = {
    "INSERT INTO Verein (VE_REF, VE_Name) VALUES (1, 'Alpha SC'), (2, 'Beta LG'), (3, 'Gamma TV')",
    "INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) VALUES (1, 'Standard', 'Std', 0)",
    "INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum) VALUES "
    "(1, 'Stadtlauf', 1, 1, '12345/Adorf', '2024-05-01 00:00:00'), (2, 'Waldlauf', 2, 1, '54321/Bdorf', NULL), "
    "(3, 'STADTLAUF', 1, 1, '', NULL)",
    "INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) VALUES "
    "(10, 'Hauptlauf', 1, -1, 100, 500), (11, 'Jedermannlauf', 1, 0, 0, 0), (20, 'Hauptlauf', 2, 0, 1, 99)",
    "INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, "
    "KL_JGbis, KL_Startgeld, KL_SonderKz, KL_MeisterZeit) VALUES "
    "(100, 2, 10, 'M30', 'Männer 30', 'm', 1985, 1994, 8, 'LM', '00:31:00'), "
    "(101, 1, 10, 'W30', 'Frauen 30', 'w', 1985, 1994, 8, NULL, NULL), "
    "(102, 1, 11, 'M30', 'Männer 30', 'm', 1985, 1994, 5, 'BM', NULL), "
    "(103, 1, 11, 'M30', 'Männer 30 Nachmeldung', 'm', 1985, 1994, 5, 'LM', NULL), "
    "(104, 3, 10, 'M40', 'Männer 40', 'm', 1975, 1984, 8, 'LM', NULL), "
    "(200, 1, 20, 'M30', 'Männer 30', 'm', 1985, 1994, 6, NULL, NULL)",
    "INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (1000, '10K', 100, '10 km'), "
    "(1001, 'HM', 100, 'Halbmarathon'), (1010, '10K', 101, '10 km'), (1020, '5K', 102, '5 km'), "
    "(1030, '5K', 103, '5 km'), (2000, '10K', 200, '10 km')",
    "INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Geschlecht) VALUES "
    "(1, 'Maier', 1, 'Anna', 1990, 'w'), (2, 'Huber', 2, 'Bernd', 1988, 'm'), (3, 'Schulz', 1, 'Carl', 1986, 'm')",
    "INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, WT_MillSek) VALUES "
    "(1, 1000, 10, 100, 101, 2, 1, 1800000), (2, 1010, 10, 101, 102, 1, 0, 0), (3, 1020, 11, 102, 5, 2, 1, 1500000), "
    "(4, 1030, 11, 103, 6, 3, 2, 1600000), (5, 2000, 20, 200, 7, 2, 1, 1700000)",
    "INSERT INTO Mannschaften (MA_REF, VA_REF, MA_Altersklassen, MA_Beschreibung, MA_Wertungsmodus, "
    "MA_AnzTeilnehmer, MA_SortIndex, MA_MeisterZeit) VALUES (1, 1, '/100/101/', 'Team 10 km', 1, 3, 3, NULL), "
    "(2, 1, '/102/', 'Team Jedermann', 0, 3, 5, '01:30:00')",
    "INSERT INTO VAZusatz (VA_REF, VAZ_PrintHeaderText, VAZ_PrintHeaderBitmap, VAZ_PrintFooterText, "
    "VAZ_PrintFooterBitmap) VALUES (1, 'Kopf', 'kopf.bmp', 'Fuss', 'fuss.bmp')",
};

// Rows of the classes written by the class statements, for their checks.
constexpr const char *kClassCheck = "SELECT KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, "
                                    "KL_JGvon, KL_JGbis, KL_Startgeld, KL_SonderKz, KL_MeisterZeit FROM Altersklasse "
                                    "WHERE KL_REF = 104 OR KL_REF > 200";

// Date bound by the three cases that write an event, with the time set to midnight because the
// field stores both parts. It is read back as 03.10.2024 00:00:00, the same form as the date
// inserted as text by the fixture. It has to stand above kEventCases, which copies it while the
// globals are initialised in order of definition.
const QDateTime kOctober3(QDate(2024, 10, 3), QTime(0, 0));

// clang-format off
const std::vector<QueryCase> kEventCases = {
    {.query = "pS_VA_GetAllValues", .columns = "VA_REF", .rows = {"1", "2", "3"}},
    {.query = "pS_VA_GetBy_VARef", .params = {{"iVA_REF", 2}}, .columns = "VA_REF", .rows = {"2"}},
    {.query = "pS_VA_GetBy_VARef", .params = {{"iVA_Ref", 0}}, .columns = "VA_REF", .rows = {"1", "2", "3"}},
    {.query = "pS_VA_GetByIndex", .params = {{"iVA_REF", 1}}, .columns = "VA_Name,VA_Ort,VA_Datum",
     .rows = {"Stadtlauf|12345/Adorf|01.05.2024 00:00:00"}},
    {.query = "pS_VA_GetByIndex", .params = {{"iVA_REF", 0}}, .columns = "VA_REF", .rows = {}},
    // Every event of the name, letter case aside; which one is meant is told by place and day.
    {.query = "pS_CheckVeranstalt", .params = {{"iVA_Name", "stadtlauf"}}, .columns = "VA_REF", .rows = {"1", "3"}},
    {.query = "pS_CheckVeranstalt", .params = {{"iVA_Name", "Stadt*"}}, .columns = "VA_REF", .rows = {}},
    {.query = "pS_VA_GetVE_Name", .params = {{"iVA_REF", 2}}, .columns = "VE_Name", .rows = {"Beta LG"}},
    {.query = "pS_VA_GetVE_Name", .params = {{"iVA_REF", 9}}, .columns = "VE_Name", .rows = {}},
    {.query = "pS_Veranstaltung", .columns = "Veranstaltung.VA_REF,LA_REF,Verein.VE_REF,VE_Name",
     .rows = {"1|10|1|Alpha SC", "1|11|1|Alpha SC", "2|20|2|Beta LG"}},
    // Callers set the current event as the text from the settings store.
    {.query = "pI_VA_OhneReferenz",
     .params = {{"iVA_Name", "Herbstlauf"}, {"iVA_Ort", "11111/Cdorf"}, {"iVA_Datum", kOctober3},
                {"iVE_REF", "2"}, {"iUK_REF", 1}},
     .affected = 1, .check = "SELECT VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum FROM Veranstaltung WHERE VA_REF > 3",
     .checkRows = {"Herbstlauf|2|1|11111/Cdorf|03.10.2024 00:00:00"}},
    {.query = "pI_VA_OhneReferenz",
     .params = {{"iVA_Name", "Herbstlauf"}, {"iVA_Ort", ""}, {"iVA_Datum", QVariant()}, {"iVE_REF", 9},
                {"iUK_REF", 1}},
     .error = 3201, .check = "SELECT COUNT(*) FROM Veranstaltung", .checkRows = {"3"}},
    {.query = "pI_VA_Import",
     .params = {{"iVA_REF", 50}, {"iVE_REF", 3}, {"iVA_Name", "Import"}, {"iVA_Ort", "1/X"},
                {"iVA_Datum", kOctober3}, {"iUK_REF", 1}},
     .affected = 1, .check = "SELECT VA_REF, VE_REF, VA_Name, VA_Ort FROM Veranstaltung WHERE VA_REF = 50",
     .checkRows = {"50|3|Import|1/X"}},
    {.query = "pU_Veranstaltung",
     .params = {{"iVA_Ref", 2}, {"iVA_Name", "Waldlauf neu"}, {"iVA_Ort", "9/Z"}, {"iVA_Datum", kOctober3},
                {"iVE_Ref", 3}, {"iUK_Ref", 1}},
     .affected = 1, .check = "SELECT VA_REF, VA_Name, VA_Ort, VE_REF, VA_Datum FROM Veranstaltung WHERE VA_REF < 3",
     .checkRows = {"1|Stadtlauf|12345/Adorf|1|01.05.2024 00:00:00", "2|Waldlauf neu|9/Z|3|03.10.2024 00:00:00"}},
    {.query = "pD_VA_By_VA_Ref", .params = {{"iVA_REF", 3}}, .affected = 1,
     .check = "SELECT VA_REF FROM Veranstaltung", .checkRows = {"1", "2"}},
    {.query = "pD_VA_By_VA_Ref", .params = {{"iVA_REF", 1}}, .error = 3200,
     .check = "SELECT COUNT(*) FROM Veranstaltung", .checkRows = {"3"}},
    // Fails as a whole while one event still has rows below it.
    {.query = "pD_VA_all", .error = 3200, .check = "SELECT COUNT(*) FROM Veranstaltung", .checkRows = {"3"}},
    {.query = "pD_VA_all",
     .setup = {"DELETE FROM Wertung", "DELETE FROM Disziplin", "DELETE FROM Altersklasse", "DELETE FROM Lauf",
               "DELETE FROM Mannschaften", "DELETE FROM VAZusatz"},
     .affected = 3, .check = "SELECT COUNT(*) FROM Veranstaltung", .checkRows = {"0"}},

    {.query = "pS_LA_GetAllValues", .columns = "LA_REF", .rows = {"10", "11", "20"}},
    {.query = "pS_LA_GetBy_VARef", .params = {{"iVA_REF", 1}}, .columns = "LA_REF", .rows = {"10", "11"}},
    {.query = "pS_LA_GetBy_VARef", .params = {{"iVA_REF", 0}}, .columns = "LA_REF", .rows = {"10", "11", "20"}},
    {.query = "pS_LA_GetBy_VARef", .params = {{"iVA_REF", 3}}, .columns = "LA_REF", .rows = {}},
    {.query = "pS_LA_GetBy_LARef", .params = {{"iLA_REF", 20}}, .columns = "LA_REF,LA_Name,LA_NKG_von,LA_NKG_bis",
     .rows = {"20|Hauptlauf|1|99"}},
    {.query = "pS_LA_GetBy_LARef", .params = {{"iLA_REF", 0}}, .columns = "LA_REF", .rows = {"10", "11", "20"}},
    {.query = "pS_LA_GetByIndex", .params = {{"iLA_REF", 10}}, .columns = "LA_REF,LA_AutoStartNr",
     .rows = {"10|-1"}},
    {.query = "pS_LA_GetByIndex", .params = {{"iLA_REF", 0}}, .columns = "LA_REF", .rows = {}},
    {.query = "pS_CheckLauf", .params = {{"iLA_Name", "HAUPTLAUF"}, {"iVA_REF", 2}}, .columns = "LA_REF",
     .rows = {"20"}},
    {.query = "pS_CheckLauf", .params = {{"iLA_Name", "Jedermannlauf"}, {"iVA_REF", 2}}, .columns = "LA_REF",
     .rows = {}},
    {.query = "pS_LA_Get1", .params = {{"iVA_Ref", 1}, {"iLA_Name", "hauptlauf"}}, .columns = "LA_REF",
     .rows = {"10"}},
    {.query = "pI_LA_OhneReferenz",
     .params = {{"iVA_Ref", 2}, {"iLA_Name", "Staffel"}, {"iLA_AutoStartNr", 1}, {"iLA_NKG_von", 200},
                {"iLA_NKG_bis", 300}},
     .affected = 1, .check = "SELECT VA_REF, LA_Name, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis FROM Lauf WHERE LA_REF > 20",
     .checkRows = {"2|Staffel|-1|200|300"}},
    {.query = "pI_LA_OhneReferenz",
     .params = {{"iVA_Ref", 2}, {"iLA_Name", "Staffel"}, {"iLA_AutoStartNr", -1}, {"iLA_NKG_von", 0},
                {"iLA_NKG_bis", 0}},
     .affected = 1, .check = "SELECT LA_AutoStartNr FROM Lauf WHERE LA_REF > 20", .checkRows = {"-1"}},
    {.query = "pI_LA_OhneReferenz",
     .params = {{"iVA_Ref", 2}, {"iLA_Name", "Staffel"}, {"iLA_AutoStartNr", 0}, {"iLA_NKG_von", 0},
                {"iLA_NKG_bis", 0}},
     .affected = 1, .check = "SELECT LA_AutoStartNr FROM Lauf WHERE LA_REF > 20", .checkRows = {"0"}},
    // The start-number bounds are 16-bit fields.
    {.query = "pI_LA_OhneReferenz",
     .params = {{"iVA_Ref", 2}, {"iLA_Name", "Staffel"}, {"iLA_AutoStartNr", 0}, {"iLA_NKG_von", 0},
                {"iLA_NKG_bis", 40000}},
     .error = 3349, .check = "SELECT COUNT(*) FROM Lauf", .checkRows = {"3"}},
    {.query = "pI_LA_Import",
     .params = {{"iLA_REF", 30}, {"iVA_Ref", 3}, {"iLA_Name", "Import"}, {"iLA_AutoStartNr", 5},
                {"iLA_NKG_von", 1}, {"iLA_NKG_bis", 2}},
     .affected = 1, .check = "SELECT * FROM Lauf WHERE LA_REF = 30", .checkRows = {"30|Import|3|-1|1|2"}},
    {.query = "pD_LA_all", .setup = {"DELETE FROM Wertung", "DELETE FROM Disziplin", "DELETE FROM Altersklasse"},
     .affected = 3, .check = "SELECT COUNT(*) FROM Lauf", .checkRows = {"0"}},

    {.query = "pS_VAZ", .params = {{"iVA_REF", 1}},
     .columns = "VA_REF,VAZ_PrintHeaderText,VAZ_PrintHeaderBitmap,VAZ_PrintFooterText,VAZ_PrintFooterBitmap",
     .rows = {"1|Kopf|kopf.bmp|Fuss|fuss.bmp"}},
    {.query = "pS_VAZ", .params = {{"iVA_REF", 2}}, .columns = "VA_REF", .rows = {}},
    {.query = "pI_VAZ",
     .params = {{"iVA_REF", 2}, {"iVAZ_PrintHeaderText", "K2"}, {"iVAZ_PrintHeaderBitmap", "k2.bmp"},
                {"iVAZ_PrintFooterText", "F2"}, {"iVAZ_PrintFooterBitmap", "f2.bmp"}},
     .affected = 1, .check = "SELECT * FROM VAZusatz", .checkRows = {"1|Kopf|kopf.bmp|Fuss|fuss.bmp",
                                                                     "2|K2|k2.bmp|F2|f2.bmp"}},
    {.query = "pI_VAZ",
     .params = {{"iVA_REF", 1}, {"iVAZ_PrintHeaderText", "K2"}, {"iVAZ_PrintHeaderBitmap", "k2.bmp"},
                {"iVAZ_PrintFooterText", "F2"}, {"iVAZ_PrintFooterBitmap", "f2.bmp"}},
     .error = 3022, .check = "SELECT * FROM VAZusatz", .checkRows = {"1|Kopf|kopf.bmp|Fuss|fuss.bmp"}},
    {.query = "pU_VAZ",
     .params = {{"iVA_REF", 1}, {"iVAZ_PrintHeaderText", "K2"}, {"iVAZ_PrintHeaderBitmap", "k2.bmp"},
                {"iVAZ_PrintFooterText", "F2"}, {"iVAZ_PrintFooterBitmap", "f2.bmp"}},
     .affected = 1, .check = "SELECT * FROM VAZusatz", .checkRows = {"1|K2|k2.bmp|F2|f2.bmp"}},
    {.query = "pU_VAZ",
     .params = {{"iVA_REF", 2}, {"iVAZ_PrintHeaderText", "K2"}, {"iVAZ_PrintHeaderBitmap", "k2.bmp"},
                {"iVAZ_PrintFooterText", "F2"}, {"iVAZ_PrintFooterBitmap", "f2.bmp"}},
     .affected = 0, .check = "SELECT COUNT(*) FROM VAZusatz", .checkRows = {"1"}},
    {.query = "pD_VAZ_all", .affected = 1, .check = "SELECT COUNT(*) FROM VAZusatz", .checkRows = {"0"}},
};

// Cases for age classes and disciplines. What 0 means depends on the query, so it has cases of its
// own: pS_KL_GetByIndex and pS_KL_GetBy_VARef find nothing for 0, while pS_KL_GetBy_KLRef and
// pS_KL_GetBy_LARef return all six classes. pS_CheckAltersklasse takes -1 for every race, and 0
// matches none. For the gender, a dash means both. pS_KL_SonderKz_GetBy_LARef filters by event
// despite its name, and returns each mark once: LM stands in classes 100, 103 and 104 but gives
// one row.
const std::vector<QueryCase> kClassCases = {
    {.query = "pS_KL_GetAllValues", .columns = "KL_REF", .rows = {"100", "101", "102", "103", "104", "200"}},
    {.query = "pS_KL_GetByIndex", .params = {{"iKL_REF", 100}},
     .columns = "KL_REF,KL_SortIndex,LA_REF,KL_Kz,KL_Beschreibung,KL_Geschlecht,KL_JGvon,KL_JGbis,KL_Startgeld,"
                "KL_SonderKz,KL_MeisterZeit",
     .rows = {"100|2|10|M30|Männer 30|m|1985|1994|8|LM|00:31:00"}},
    {.query = "pS_KL_GetByIndex", .params = {{"iKL_REF", 0}}, .columns = "KL_REF", .rows = {}},
    {.query = "pS_KL_GetBy_KLRef", .params = {{"iKL_REF", 101}}, .columns = "KL_REF", .rows = {"101"}},
    {.query = "pS_KL_GetBy_KLRef", .params = {{"iKL_REF", 0}}, .columns = "KL_REF",
     .rows = {"100", "101", "102", "103", "104", "200"}},
    {.query = "pS_KL_GetBy_LARef", .params = {{"iLA_REF", 10}}, .columns = "KL_REF", .rows = {"101", "100", "104"},
     .order = Order::Exact},
    {.query = "pS_KL_GetBy_LARef", .params = {{"iLA_REF", 0}}, .columns = "KL_SortIndex",
     .rows = {"1", "1", "1", "1", "2", "3"}, .order = Order::Exact},
    {.query = "pS_KL_GetBy_LARef", .params = {{"iLA_REF", 0}}, .columns = "KL_REF",
     .rows = {"100", "101", "102", "103", "104", "200"}},
    {.query = "pS_KL_GetBy_VARef", .params = {{"iVA_REF", 1}}, .columns = "LA_REF,KL_Geschlecht,KL_Kz",
     .rows = {"10|m|M30", "10|m|M40", "10|w|W30", "11|m|M30", "11|m|M30"}, .order = Order::Exact},
    {.query = "pS_KL_GetBy_VARef", .params = {{"iVA_REF", 0}}, .columns = "KL_REF", .rows = {}},
    // Classes without a discipline (104) give no row.
    {.query = "pS_KL_GetBy_VARef2", .params = {{"iVA_REF", 1}}, .columns = "Lauf.LA_REF,Altersklasse.KL_REF,DI_REF",
     .rows = {"10|100|1000", "10|100|1001", "10|101|1010", "11|102|1020", "11|103|1030"}},
    {.query = "pS_KL_GetBy_VARef2", .params = {{"iVA_REF", 3}}, .columns = "DI_REF", .rows = {}},
    // Class 101 has only an entry with place 0.
    {.query = "pS_KLGetByLARefAndWT", .params = {{"iLA_REF", 10}}, .columns = "KL_REF", .rows = {"100"}},
    {.query = "pS_KLGetByLARefAndWT", .params = {{"iLA_REF", 0}}, .columns = "KL_REF",
     .rows = {"100", "102", "103", "200"}},
    {.query = "pS_KLGetByLARefAndWT", .params = {{"iLA_REF", 0}}, .columns = "KL_SortIndex",
     .rows = {"1", "1", "1", "2"}, .order = Order::Exact},
    // Race 11's two classes share code and sort index: one row; class 104 has no entries.
    {.query = "pS_KL_GroupByKL_kz", .params = {{"iLA_REF", 0}, {"iKL_Geschlecht", "-"}, {"iVA_REF", 1}},
     .columns = "KL_Kz,KL_SortIndex", .rows = {"W30|1", "M30|2", "M30|1"}, .order = Order::Exact},
    {.query = "pS_KL_GroupByKL_kz", .params = {{"iLA_REF", 0}, {"iKL_Geschlecht", "w"}, {"iVA_REF", 1}},
     .columns = "KL_Kz,KL_SortIndex", .rows = {"W30|1"}, .order = Order::Exact},
    {.query = "pS_KL_GroupByKL_kz", .params = {{"iLA_REF", 11}, {"iKL_Geschlecht", "M"}, {"iVA_REF", 1}},
     .columns = "KL_Kz,KL_SortIndex", .rows = {"M30|1"}, .order = Order::Exact},
    {.query = "pS_KL_GroupByKL_kz", .params = {{"iLA_REF", 20}, {"iKL_Geschlecht", "-"}, {"iVA_REF", 1}},
     .columns = "KL_Kz", .rows = {}},
    {.query = "pS_KL_SonderKz_GetBy_LARef", .params = {{"iVA_REF", 1}}, .columns = "KL_SonderKz",
     .rows = {"LM", "BM", "<null>"}},
    {.query = "pS_KL_SonderKz_GetBy_LARef", .params = {{"iVA_REF", 2}}, .columns = "KL_SonderKz",
     .rows = {"<null>"}},
    // Birth years on both bounds; a class with two disciplines gives two rows.
    {.query = "pS_WertErf_SelKL",
     .params = {{"iVA_Ref", 1}, {"iLA_Ref", 0}, {"iKL_Gesch", "m"}, {"iJahrgang", 1985}},
     .columns = "Altersklasse.KL_Ref,Lauf.LA_Ref,DI_REF",
     .rows = {"100|10|1000", "100|10|1001", "102|11|1020", "103|11|1030"}},
    {.query = "pS_WertErf_SelKL",
     .params = {{"iVA_Ref", 1}, {"iLA_Ref", 10}, {"iKL_Gesch", "M"}, {"iJahrgang", 1994}},
     .columns = "Altersklasse.KL_Ref,DI_REF", .rows = {"100|1000", "100|1001"}},
    {.query = "pS_WertErf_SelKL",
     .params = {{"iVA_Ref", 1}, {"iLA_Ref", 0}, {"iKL_Gesch", "w"}, {"iJahrgang", 1990}},
     .columns = "Altersklasse.KL_Ref,DI_REF", .rows = {"101|1010"}},
    {.query = "pS_WertErf_SelKL",
     .params = {{"iVA_Ref", 1}, {"iLA_Ref", 0}, {"iKL_Gesch", "m"}, {"iJahrgang", 1995}},
     .columns = "DI_REF", .rows = {}},
    {.query = "pS_CheckAltersklasse", .params = {{"iKL_Besch", "männer 30"}, {"iKL_Kz", "m30"}, {"iLA_Ref", -1}},
     .columns = "KL_REF", .rows = {"100", "102", "200"}},
    {.query = "pS_CheckAltersklasse", .params = {{"iKL_Besch", "Männer 30"}, {"iKL_Kz", "M30"}, {"iLA_Ref", 11}},
     .columns = "KL_REF", .rows = {"102"}},
    {.query = "pS_CheckAltersklasse", .params = {{"iKL_Besch", "Männer 30"}, {"iKL_Kz", "M30"}, {"iLA_Ref", 0}},
     .columns = "KL_REF", .rows = {}},
    {.query = "pS_KL_GetBy_KzBesch",
     .params = {{"iLA_Ref", 11}, {"iKL_Kz", "M30"}, {"iKL_Beschreibung", "Männer 30 Nachmeldung"}},
     .columns = "KL_REF", .rows = {"103"}},
    {.query = "pS_KL_GetBy_KzBesch",
     .params = {{"iLA_Ref", 20}, {"iKL_Kz", "M30"}, {"iKL_Beschreibung", "Männer 30 Nachmeldung"}},
     .columns = "KL_REF", .rows = {}},
    {.query = "pS_GetNextAKSortIdx", .params = {{"iLA_REF", 10}}, .columns = "#0", .rows = {"3"}},
    {.query = "pS_GetNextAKSortIdx", .params = {{"iLA_REF", 99}}, .columns = "#0", .rows = {"<null>"}},
    {.query = "pI_KL_OhneReferenz",
     .params = {{"iLA_REF", 20}, {"iKL_SortIndex", 2}, {"iKL_Kz", "W30"}, {"iKL_Beschreibung", "Frauen 30"},
                {"iKL_Geschlecht", "w"}, {"iKL_JGvon", 1985}, {"iKL_JGbis", 1994}, {"iKL_Startgeld", 7.5},
                {"iKL_SonderKz", "LM"}, {"iKL_MeisterZeit", "00:35:00"}},
     .affected = 1, .check = kClassCheck,
     .checkRows = {"104|3|10|M40|Männer 40|m|1975|1984|8|LM|<null>",
                   "201|2|20|W30|Frauen 30|w|1985|1994|7.5|LM|00:35:00"}},
    // Same race, code and name as class 100, in other case: a duplicate.
    {.query = "pI_KL_OhneReferenz",
     .params = {{"iLA_REF", 10}, {"iKL_SortIndex", 9}, {"iKL_Kz", "m30"}, {"iKL_Beschreibung", "MÄNNER 30"},
                {"iKL_Geschlecht", "m"}, {"iKL_JGvon", 1985}, {"iKL_JGbis", 1994}, {"iKL_Startgeld", 1},
                {"iKL_SonderKz", " "}, {"iKL_MeisterZeit", " "}},
     .error = 3022, .check = "SELECT COUNT(*) FROM Altersklasse", .checkRows = {"6"}},
    {.query = "pI_KL_Import",
     .params = {{"iKL_REF", 300}, {"iLA_REF", 20}, {"iKL_SortIndex", 4}, {"iKL_Kz", "MHK"},
                {"iKL_Beschreibung", "Männer"}, {"iKL_Geschlecht", "m"}, {"iKL_JGvon", 1995}, {"iKL_JGbis", 2005},
                {"iKL_Startgeld", 10}},
     .affected = 1, .check = kClassCheck,
     .checkRows = {"104|3|10|M40|Männer 40|m|1975|1984|8|LM|<null>",
                   "300|4|20|MHK|Männer|m|1995|2005|10|<null>|<null>"}},
    {.query = "pU_KL_by_KLRef",
     .params = {{"iKL_REF", 104}, {"iLA_REF", 11}, {"iKL_SortIndex", 7}, {"iKL_Kz", "M45"},
                {"iKL_Beschreibung", "Männer 45"}, {"iKL_Geschlecht", "m"}, {"iKL_JGvon", 1970},
                {"iKL_JGbis", 1979}, {"iKL_Startgeld", 9.5}, {"iKL_SonderKz", "BM"}, {"iKL_MeisterZeit", "00:40:00"}},
     .affected = 1, .check = kClassCheck, .checkRows = {"104|7|11|M45|Männer 45|m|1970|1979|9.5|BM|00:40:00"}},
    {.query = "pU_KL_Jahrgang", .params = {{"iKL_REF", 100}, {"iKL_JGvon", 1984}, {"iKL_JGbis", 1993}},
     .affected = 1, .check = "SELECT KL_REF, KL_JGvon, KL_JGbis FROM Altersklasse WHERE KL_REF IN (100, 101)",
     .checkRows = {"100|1984|1993", "101|1985|1994"}},
    {.query = "pD_KL_By_KL_Ref", .params = {{"iKL_REF", 104}}, .affected = 1,
     .check = "SELECT COUNT(*) FROM Altersklasse", .checkRows = {"5"}},
    {.query = "pD_KL_By_KL_Ref", .params = {{"iKL_REF", 100}}, .error = 3200,
     .check = "SELECT COUNT(*) FROM Altersklasse", .checkRows = {"6"}},
    {.query = "pD_KL_all", .setup = {"DELETE FROM Wertung", "DELETE FROM Disziplin"}, .affected = 6,
     .check = "SELECT COUNT(*) FROM Altersklasse", .checkRows = {"0"}},

    {.query = "pS_DI_GetAllValues", .columns = "DI_REF", .rows = {"1000", "1001", "1010", "1020", "1030", "2000"}},
    {.query = "pS_DI_GetByIndex", .params = {{"iDI_REF", 1001}}, .columns = "DI_REF,DI_Kz,KL_REF,DI_Besch",
     .rows = {"1001|HM|100|Halbmarathon"}},
    {.query = "pS_DI_GetByIndex", .params = {{"iDI_REF", 0}}, .columns = "DI_REF", .rows = {}},
    {.query = "pS_DI_GetBy_DIRef", .params = {{"iDI_REF", 1020}}, .columns = "DI_REF", .rows = {"1020"}},
    {.query = "pS_DI_GetBy_DIRef", .params = {{"iDI_REF", 0}}, .columns = "DI_REF",
     .rows = {"1000", "1001", "1010", "1020", "1030", "2000"}},
    {.query = "pS_DI_GetBy_KLRef", .params = {{"iKL_REF", 100}}, .columns = "DI_REF", .rows = {"1000", "1001"}},
    {.query = "pS_DI_GetBy_KLRef", .params = {{"iKL_REF", 0}}, .columns = "DI_REF",
     .rows = {"1000", "1001", "1010", "1020", "1030", "2000"}},
    {.query = "pS_DI_GetBy_VARef", .params = {{"iVA_REF", 2}}, .columns = "DI_REF", .rows = {"2000"}},
    {.query = "pS_DI_GetBy_VARef", .params = {{"iVA_REF", 0}}, .columns = "DI_REF",
     .rows = {"1000", "1001", "1010", "1020", "1030", "2000"}},
    {.query = "pS_DI_GetBy_VARef_2", .params = {{"iVA_REF", 1}}, .columns = "DI_Kz,DI_Besch",
     .rows = {"10K|10 km", "HM|Halbmarathon", "5K|5 km"}},
    {.query = "pS_DI_GetBy_VARef_2", .params = {{"iVA_REF", 0}}, .columns = "DI_Kz,DI_Besch",
     .rows = {"10K|10 km", "HM|Halbmarathon", "5K|5 km"}},
    {.query = "pS_CheckDisziplin", .params = {{"iDI_Besch", "10 KM"}, {"iKL_Ref", 100}}, .columns = "DI_REF",
     .rows = {"1000"}},
    {.query = "pS_CheckDisziplin", .params = {{"iDI_Besch", "5 km"}, {"iKL_Ref", 100}}, .columns = "DI_REF",
     .rows = {}},
    {.query = "pI_DI_OhneReferenz", .params = {{"iDI_KZ", "M"}, {"iDI_Besch", "Marathon"}, {"iKL_REF", 104}},
     .affected = 1, .check = "SELECT DI_Kz, KL_REF, DI_Besch FROM Disziplin WHERE DI_REF > 2000",
     .checkRows = {"M|104|Marathon"}},
    {.query = "pI_DI_OhneReferenz", .params = {{"iDI_KZ", "M"}, {"iDI_Besch", "Marathon"}, {"iKL_REF", 0}},
     .error = 3201, .check = "SELECT COUNT(*) FROM Disziplin", .checkRows = {"6"}},
    {.query = "pI_DI_Import", .params = {{"iDI_REF", 3000}, {"iKL_REF", 104}, {"iDI_KZ", "X"}, {"iDI_Besch", "Y"}},
     .affected = 1, .check = "SELECT * FROM Disziplin WHERE DI_REF = 3000", .checkRows = {"3000|X|104|Y"}},
    {.query = "pU_DI_By_DI_Ref",
     .params = {{"iDI_Ref", 1001}, {"iDI_Kz", "MA"}, {"iDI_Besch", "Marathon"}, {"iKL_Ref", 104}},
     .affected = 1, .check = "SELECT * FROM Disziplin WHERE DI_REF IN (1000, 1001)",
     .checkRows = {"1000|10K|100|10 km", "1001|MA|104|Marathon"}},
    {.query = "pD_DI_By_DI_Ref", .params = {{"iDI_REF", 1030}}, .error = 3200,
     .check = "SELECT COUNT(*) FROM Disziplin", .checkRows = {"6"}},
    {.query = "pD_DI_By_DI_Ref", .params = {{"iDI_REF", 1030}}, .setup = {"DELETE FROM Wertung WHERE WT_REF = 4"},
     .affected = 1, .check = "SELECT COUNT(*) FROM Disziplin", .checkRows = {"5"}},
    {.query = "pD_DI_all", .setup = {"DELETE FROM Wertung"}, .affected = 6, .check = "SELECT COUNT(*) FROM Disziplin",
     .checkRows = {"0"}},
};

// Cases for team definitions and for the queries that fill the grids. pS_MA_GetByIndex always
// heeds the event: team 0 gives both teams of event 1, and team 1 asked for with event 2 gives
// none. pS_GetNextManSortIdx returns the highest index in use, 5 from the values 3 and 5, and a
// Null for an event without teams. pS_frmPrefsMA_KLs lists class 104 although it has no
// discipline, while pS_frmPrefsKl returns a row for each discipline and so leaves it out.
const std::vector<QueryCase> kTeamCases = {
    {.query = "pS_MA_GetBy_VARef", .params = {{"iVA_REF", 1}}, .columns = "MA_REF", .rows = {"1", "2"}},
    {.query = "pS_MA_GetBy_VARef", .params = {{"iVA_REF", 0}}, .columns = "MA_REF", .rows = {}},
    {.query = "pS_MA_GetByIndex", .params = {{"iMA_Ref", 2}, {"iVA_Ref", 1}},
     .columns = "MA_REF,VA_REF,MA_Altersklassen,MA_Beschreibung,MA_Wertungsmodus,MA_AnzTeilnehmer,MA_SortIndex,"
                "MA_Meisterzeit",
     .rows = {"2|1|/102/|Team Jedermann|0|3|5|01:30:00"}},
    {.query = "pS_MA_GetByIndex", .params = {{"iMA_Ref", 0}, {"iVA_Ref", 1}}, .columns = "MA_REF",
     .rows = {"1", "2"}},
    {.query = "pS_MA_GetByIndex", .params = {{"iMA_Ref", 1}, {"iVA_Ref", 2}}, .columns = "MA_REF", .rows = {}},
    {.query = "pS_CheckMannschaft", .params = {{"iVA_REF", 1}, {"iMA_Beschreibung", "team jedermann"}},
     .columns = "MA_REF", .rows = {"2"}},
    {.query = "pS_CheckMannschaft", .params = {{"iVA_REF", 2}, {"iMA_Beschreibung", "Team Jedermann"}},
     .columns = "MA_REF", .rows = {}},
    {.query = "pS_GetNextManSortIdx", .params = {{"iVA_REF", 1}}, .columns = "#0", .rows = {"5"}},
    {.query = "pS_GetNextManSortIdx", .params = {{"iVA_REF", 2}}, .columns = "#0", .rows = {"<null>"}},
    {.query = "pI_MA_OhneReferenz",
     .params = {{"iVA_REF", 2}, {"iMA_Beschreibung", "Team Wald"}, {"iMA_Altersklassen", "/200/"},
                {"iMA_Wertungsmodus", 2}, {"iMA_AnzTeilnehmer", 4}, {"iMA_SortIndex", 1},
                {"iMA_Meisterzeit", "02:00:00"}},
     .affected = 1, .check = "SELECT * FROM Mannschaften WHERE MA_REF > 2",
     .checkRows = {"3|2|/200/|Team Wald|2|4|1|02:00:00"}},
    {.query = "pI_MA_OhneReferenz",
     .params = {{"iVA_REF", 9}, {"iMA_Beschreibung", "Team"}, {"iMA_Altersklassen", "/1/"},
                {"iMA_Wertungsmodus", 0}, {"iMA_AnzTeilnehmer", 3}, {"iMA_SortIndex", 1}, {"iMA_Meisterzeit", " "}},
     .error = 3201, .check = "SELECT COUNT(*) FROM Mannschaften", .checkRows = {"2"}},
    {.query = "pU_MA_by_MARef",
     .params = {{"iMA_REF", 1}, {"iVA_REF", 2}, {"iMA_Beschreibung", "Team neu"}, {"iMA_Altersklassen", "/200/"},
                {"iMA_Wertungsmodus", 4}, {"iMA_AnzTeilnehmer", 5}, {"iMA_SortIndex", 6},
                {"iMA_Meisterzeit", "01:00:00"}},
     .affected = 1, .check = "SELECT * FROM Mannschaften",
     .checkRows = {"1|2|/200/|Team neu|4|5|6|01:00:00", "2|1|/102/|Team Jedermann|0|3|5|01:30:00"}},
    {.query = "pD_MA_all", .affected = 2, .check = "SELECT COUNT(*) FROM Mannschaften", .checkRows = {"0"}},
    {.query = "pS_frmPrefsMa", .params = {{"iVA_Ref", 1}}, .columns = "MA_REF", .rows = {"1", "2"}},
    {.query = "pS_frmPrefsMa", .params = {{"iVA_Ref", 2}}, .columns = "MA_REF", .rows = {}},
    {.query = "pS_VA_GetDialGrid", .columns = "VA_REF,Verein.VE_REF,Urkunde.UK_REF,VE_Name,UK_Name",
     .rows = {"1|1|1|Alpha SC|Standard", "2|2|1|Beta LG|Standard", "3|1|1|Alpha SC|Standard"}},
    {.query = "pS_frmPrefsVa", .columns = "VA_REF,VE_REF,VE_Name,UK_Name",
     .rows = {"1|1|Alpha SC|Standard", "2|2|Beta LG|Standard", "3|1|Alpha SC|Standard"}},
    {.query = "pS_frmPrefsLa", .params = {{"iVA_REF", 1}}, .columns = "LA_REF,VA_REF,VA_Name,VA_Ort",
     .rows = {"10|1|Stadtlauf|12345/Adorf", "11|1|Stadtlauf|12345/Adorf"}},
    {.query = "pS_frmPrefsLa", .params = {{"iVA_REF", 0}}, .columns = "LA_REF,VA_Name",
     .rows = {"10|Stadtlauf", "11|Stadtlauf", "20|Waldlauf"}},
    {.query = "pS_frmPrefsKl", .params = {{"iVA_REF", 1}, {"iLA_Ref", 11}},
     .columns = "Altersklasse.KL_REF,Lauf.LA_REF,DI_REF,LA_Name", .rows = {"102|11|1020|Jedermannlauf",
                                                                           "103|11|1030|Jedermannlauf"}},
    {.query = "pS_frmPrefsKl", .params = {{"iVA_REF", 1}, {"iLA_Ref", 0}},
     .columns = "Altersklasse.KL_REF,DI_REF", .rows = {"100|1000", "100|1001", "101|1010", "102|1020", "103|1030"}},
    {.query = "pS_frmPrefsMA_KLs", .params = {{"iVA_REF", 1}, {"iLA_Ref", 0}}, .columns = "KL_REF,Lauf.LA_REF",
     .rows = {"100|10", "101|10", "104|10", "102|11", "103|11"}},
    {.query = "pS_frmPrefsMA_KLs", .params = {{"iVA_REF", 1}, {"iLA_Ref", 10}}, .columns = "KL_REF",
     .rows = {"100", "101", "104"}},
    {.query = "pS_frmPrefsMA_KLs", .params = {{"iVA_REF", 2}, {"iLA_Ref", 10}}, .columns = "KL_REF", .rows = {}},
    {.query = "pS_frmPrefsDI", .params = {{"iVA_REF", 2}}, .columns = "DI_REF,KL_Beschreibung",
     .rows = {"2000|Männer 30"}},
    {.query = "pS_frmPrefsDI", .params = {{"iVA_REF", 0}}, .columns = "DI_REF",
     .rows = {"1000", "1001", "1010", "1020", "1030", "2000"}},
};
// clang-format on

class EventStructureQueries : public QueryGroupTest {
protected:
    // Hands the insert statements to the base class, which provides the database through db().
    // Google Test builds the object anew for each TEST_F, so this happens once per test. By then
    // the globals are initialised, as tests run only after main has started.
    EventStructureQueries() : QueryGroupTest(kFixture) {}
};

} // namespace

// Covers events, races and list texts. A yes/no field keeps just two values: LA_AutoStartNr given
// as 1, 5 or -1 is read back as -1, and 0 stays 0. The bound 40000 exceeds 32767, the largest
// signed 16-bit number, and the insert fails with error 3349 instead of storing a cut value.
// pS_CheckVeranstalt takes its text literally, so Stadt* finds nothing, unlike the pattern search
// of entries. Event 3 has no race and therefore no row in pS_Veranstaltung.
TEST_F(EventStructureQueries, EventsRacesAndListTexts)
{
    // Insert and update of list texts do not stand in for each other. pI_VAZ fails with error 3022
    // for event 1, which already has a row, and pU_VAZ changes no row for event 2, which has none,
    // so a caller has to know which one applies. Event 3 can be deleted because nothing refers to
    // it; event 1 is refused with error 3200. The setup of pD_VA_all empties the tables from the
    // entries upwards, since a parent cannot go while it has children.
    runQueryCases(db(), kEventCases);
}

// Covers classes and disciplines. Letter case is ignored beyond the plain alphabet: MÄNNER 30
// counts as a duplicate of Männer 30, which SQLite's built-in NOCASE would not see, as it folds
// only ASCII letters. pS_GetNextAKSortIdx returns the highest index, 3 for race 10, so a caller
// adds the step itself. pS_DI_GetBy_VARef_2 returns each pair of code and name once: disciplines
// 1000, 1010 and 2000 all read 10K and 10 km and give one row.
TEST_F(EventStructureQueries, AgeClassesAndDisciplines)
{
    // Row order is compared only where a case asks for Order::Exact. pS_KL_GetBy_LARef for race 0
    // shows the difference: sorted by index it gives 1, 1, 1, 1, 2, 3, so class 100 with index 2
    // cannot come first, yet the case on its keys lists 100 first and does not ask for an order.
    // Classes of equal index have no fixed order among themselves, which is why the exact case
    // reads the index and not the key.
    runQueryCases(db(), kClassCases);
}

// Covers the team definitions and the grids. The new team gets key 3, the next after 2, and
// pU_MA_by_MARef can move a team to another event, as team 1 goes from event 1 to 2. An insert for
// event 9, which does not exist, fails with error 3201. pS_VA_GetDialGrid lists all three events,
// as it needs a club and a certificate but no race.
TEST_F(EventStructureQueries, TeamDefinitionsAndWindowGrids)
{
    // The check of pU_MA_by_MARef reads both teams, so it also shows that team 2 kept its values.
    // For pS_frmPrefsLa and pS_frmPrefsDI event 0 means all events, while pS_MA_GetBy_VARef
    // returns nothing for it. pS_frmPrefsMA_KLs demands that race and event belong together: race
    // 10 asked for with event 2 gives no class.
    runQueryCases(db(), kTeamCases);
}

// Turns a missing case into a failure, so a query cannot join the catalogue unnoticed by the
// tables above.
TEST_F(EventStructureQueries, EveryQueryOfTheGroupIsCoveredByACase)
{
    // All three tables have to be named, as each holds only its own part of the group. The queries
    // for the windows, such as pS_frmPrefsKl and pS_frmPrefsDI, have their cases in kTeamCases,
    // even though they read classes and disciplines.
    expectEveryQueryHasACase(catalogEventStructure(), {kEventCases, kClassCases, kTeamCases});
}

// Checks names and order of the result columns, which the case tables do not: a case reads chosen
// columns by name and would not notice one that was added, dropped or moved. Callers that read
// rows by field name or position depend on this.
TEST_F(EventStructureQueries, RowsHoldAllFieldsInTheirOrderWithSharedNamesQualified)
{
    // The third part of each row lists the expected columns in order. A table name stands for all
    // its fields, a name with a dot for one. The order is that of the select and not of the
    // hierarchy, so pS_Veranstaltung has the club before the race, and pS_WertErf_SelKL the
    // discipline before the race. pS_KL_GetBy_VARef has to go through the race to reach the event,
    // as a class holds only LA_REF, but returns class fields alone. The grids mix both forms, such
    // as a whole event with just the names of club and certificate.
    const ColumnLayout layouts[] = {
        {"pS_VA_GetByIndex", {{"iVA_REF", 1}}, {"Veranstaltung"}},
        {"pS_LA_GetByIndex", {{"iLA_REF", 10}}, {"Lauf"}},
        {"pS_KL_GetByIndex", {{"iKL_REF", 100}}, {"Altersklasse"}},
        {"pS_DI_GetByIndex", {{"iDI_REF", 1000}}, {"Disziplin"}},
        {"pS_MA_GetBy_VARef", {{"iVA_REF", 1}}, {"Mannschaften"}},
        {"pS_VAZ", {{"iVA_REF", 1}}, {"VAZusatz"}},
        {"pS_VA_GetVE_Name", {{"iVA_REF", 1}}, {"Verein.VE_Name"}},
        {"pS_Veranstaltung", {}, {"Veranstaltung", "Verein", "Lauf"}},
        {"pS_KL_GetBy_VARef", {{"iVA_REF", 1}}, {"Altersklasse"}},
        {"pS_KL_GetBy_VARef2", {{"iVA_REF", 1}}, {"Lauf", "Altersklasse", "Disziplin"}},
        {"pS_KL_GroupByKL_kz",
         {{"iLA_REF", 0}, {"iKL_Geschlecht", "-"}, {"iVA_REF", 1}},
         {"Altersklasse.KL_Kz", "Altersklasse.KL_SortIndex"}},
        {"pS_KL_SonderKz_GetBy_LARef", {{"iVA_REF", 1}}, {"Altersklasse.KL_SonderKz"}},
        {"pS_WertErf_SelKL",
         {{"iVA_Ref", 1}, {"iLA_Ref", 0}, {"iKL_Gesch", "m"}, {"iJahrgang", 1990}},
         {"Altersklasse", "Disziplin", "Lauf"}},
        {"pS_DI_GetBy_VARef", {{"iVA_REF", 1}}, {"Disziplin"}},
        {"pS_DI_GetBy_VARef_2", {{"iVA_REF", 1}}, {"Disziplin.DI_Kz", "Disziplin.DI_Besch"}},
        {"pS_VA_GetDialGrid", {}, {"Veranstaltung", "Verein", "Urkunde"}},
        {"pS_frmPrefsVa", {}, {"Veranstaltung", "Verein.VE_Name", "Urkunde.UK_Name"}},
        {"pS_frmPrefsLa", {{"iVA_REF", 1}}, {"Lauf", "Veranstaltung.VA_Name", "Veranstaltung.VA_Ort"}},
        {"pS_frmPrefsKl", {{"iVA_REF", 1}, {"iLA_Ref", 0}}, {"Altersklasse", "Lauf", "Disziplin"}},
        {"pS_frmPrefsMA_KLs", {{"iVA_REF", 1}, {"iLA_Ref", 0}}, {"Altersklasse", "Lauf"}},
        {"pS_frmPrefsDI", {{"iVA_REF", 1}}, {"Disziplin", "Altersklasse.KL_Beschreibung"}},
    };
    // Works on the same inserted rows as the cases. Queries without parameters carry an empty list
    // in the middle, which must not be left out, as the columns would then move into its place.
    expectColumnLayouts(db(), layouts);
}

// Runs the whole group by name, so a statement that the database rejects is found even if the
// cases change.
TEST_F(EventStructureQueries, EveryQueryIsInstalledAndRuns)
{
    // The names come from the catalogue and not from the case tables, so a query without a case is
    // run as well.
    const QStringList names = catalogNames(catalogEventStructure());
    // Fixes the size of the group. The run below sees only the names it is given, so a query lost
    // from the catalogue would otherwise just not be run. The number equals the count of pairs in
    // the last test, and both change when a query is added or removed. EXPECT lets the run go on
    // after a mismatch, so one failure does not hide the other.
    EXPECT_EQ(names.size(), 69);
    // No results are compared here; that is left to the case tables, which also supply the
    // parameters with their meaning.
    expectEveryQueryRuns(db(), names);
}

// Needs no rows and no database, so it is a plain TEST and stays readable as a result even when
// the inserts of the fixture fail.
TEST(EventStructureCatalogue, IdsAndNamesAsCallersAskForThem)
{
    // Callers ask for a query by these pairs, so each number is tied to one name. The numbers are
    // not continuous: 10 and 32, for example, belong to the catalogue of entries, and no number
    // stands in both lists. Related queries can lie far apart, such as pS_KL_GetBy_VARef with 81
    // and pS_KL_GetBy_VARef2 with 230. A new query therefore needs a number that neither list
    // uses, and existing ones keep theirs.
    const std::pair<int, const char *> expected[] = {
        {11, "pI_KL_OhneReferenz"},
        {12, "pI_DI_OhneReferenz"},
        {14, "pI_VA_OhneReferenz"},
        {15, "pI_LA_OhneReferenz"},
        {24, "pI_KL_Import"},
        {25, "pI_DI_Import"},
        {33, "pI_LA_Import"},
        {35, "pI_VA_Import"},
        {36, "pD_DI_all"},
        {42, "pD_MA_all"},
        {43, "pD_VAZ_all"},
        {49, "pD_KL_all"},
        {50, "pD_LA_all"},
        {51, "pD_VA_all"},
        {52, "pS_DI_GetAllValues"},
        {60, "pS_KL_GetAllValues"},
        {61, "pS_LA_GetAllValues"},
        {62, "pS_VA_GetAllValues"},
        {63, "pS_VA_GetBy_VARef"},
        {64, "pS_MA_GetBy_VARef"},
        {68, "pS_DI_GetBy_DIRef"},
        {69, "pS_DI_GetBy_KLRef"},
        {70, "pS_DI_GetBy_VARef"},
        {71, "pS_DI_GetBy_VARef_2"},
        {76, "pS_LA_GetBy_VARef"},
        {77, "pS_LA_GetBy_LARef"},
        {79, "pS_KL_GetBy_LARef"},
        {80, "pS_KLGetByLARefAndWT"},
        {81, "pS_KL_GetBy_VARef"},
        {82, "pS_KL_GetBy_KLRef"},
        {85, "pS_MA_GetByIndex"},
        {86, "pS_DI_GetByIndex"},
        {89, "pS_KL_GetByIndex"},
        {90, "pS_VA_GetByIndex"},
        {91, "pS_LA_GetByIndex"},
        {93, "pS_LA_Get1"},
        {94, "pS_frmPrefsKl"},
        {95, "pS_frmPrefsMA_KLs"},
        {98, "pS_frmPrefsDI"},
        {99, "pS_frmPrefsLa"},
        {100, "pS_frmPrefsVa"},
        {103, "pS_CheckAltersklasse"},
        {104, "pS_CheckDisziplin"},
        {107, "pS_CheckVeranstalt"},
        {108, "pS_CheckLauf"},
        {124, "pU_KL_Jahrgang"},
        {139, "pS_GetNextManSortIdx"},
        {140, "pS_GetNextAKSortIdx"},
        {143, "pS_WertErf_SelKL"},
        {145, "pS_VA_GetDialGrid"},
        {147, "pS_frmPrefsMa"},
        {152, "pS_KL_GroupByKL_kz"},
        {155, "pD_VA_By_VA_Ref"},
        {156, "pD_DI_By_DI_Ref"},
        {157, "pD_KL_By_KL_Ref"},
        {165, "pS_Veranstaltung"},
        {169, "pU_Veranstaltung"},
        {170, "pU_DI_By_DI_Ref"},
        {171, "pI_VAZ"},
        {172, "pU_VAZ"},
        {173, "pS_VAZ"},
        {196, "pU_KL_by_KLRef"},
        {197, "pS_KL_GetBy_KzBesch"},
        {211, "pS_VA_GetVE_Name"},
        {221, "pI_MA_OhneReferenz"},
        {222, "pU_MA_by_MARef"},
        {223, "pS_CheckMannschaft"},
        {229, "pS_KL_SonderKz_GetBy_LARef"},
        {230, "pS_KL_GetBy_VARef2"},
    };
    // Names are compared as written here, including uneven spellings such as pS_KLGetByLARefAndWT
    // and pS_KL_GroupByKL_kz, so tidying one up in the catalogue makes this fail.
    expectCatalogEntries(catalogEventStructure(), expected);
}
