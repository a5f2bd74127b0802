/*
 * Checks the stored queries that read, rank and change race entries and their split times, using
 * one small race day held in SQLite. The queries are described as data: a case names one, gives
 * its parameters and any setup statements, and states either the rows it returns or the row count,
 * error and follow-up select of a write. The tests pass these tables to runQueryCases with the
 * database of a fixture object. Further tests compare the column names that callers read, ask for
 * a case for each query of catalogEntries() and tie query numbers to names. Expected rows follow
 * from the race day's data, so the two have to change together.
 */
#include "querycases.h"
#include "support/RaceDayFixture.h"

#include <gtest/gtest.h>

// Stored queries of entries and split times, run on the shared race day (see
// RaceDayFixture.h for its rows).

namespace {

// Reads eighteen columns of the whole table, so the case for pU_WT_by_WTRef sees the changed row
// and also the eight that must stay as they were. The column order fixes the order of the values
// in checkRows: entry 2 comes back as 2|2|1|1|3|110|4|24:00:01, that is entry, discipline, race,
// class, participant, start number, place and time. A column added or moved here shifts the
// expected text of all nine rows.
const char *const kEntryCheck =
    "SELECT WT_REF, DI_REF, LA_REF, KL_REF, TN_REF, WT_StartNr, WT_Platz, WT_Zeit, WT_Sekunden,"
    " WT_MillSek, WT_ZeitNetto, WT_SekundenNetto, WT_MillSekNetto, WT_Bezahlt,"
    " WT_Portobezahlt, WT_Titelverteidiger, WT_AttribExt, WT_SonderKz FROM Wertung";

const char *const kTimesCheck = "SELECT WT_REF, WT_Zeit, WT_Sekunden, WT_MillSek, WT_ZeitNetto, WT_SekundenNetto,"
                                " WT_MillSekNetto, WT_Platz FROM Wertung";

// Parameters of a complete new entry for pI_WT_OhneReferenz. No entry key is passed, so the check
// finds the new row by WT_REF > 9. The time lies beyond one day: 25:30:00 is 25 * 3600 + 30 * 60 =
// 91800 seconds, and the net time is 5 seconds less. The marks arrive as the texts -1 and 0 and as
// true, and are expected back as -1, 0 and -1. This must stay above kEntryWrites, which copies it
// while the globals are initialised in order of definition.
const QueryParams kNewEntry = {{"iDI_REF", 1},
                               {"iKL_REF", 1},
                               {"iLA_REF", 1},
                               {"iTN_REF", 7},
                               {"iWT_StartNr", 106},
                               {"iWT_Sekunden", 91800},
                               {"iWT_Zeit", "25:30:00"},
                               {"iWT_MillSek", 91800000},
                               {"iWT_SekundenNetto", 91795},
                               {"iWT_ZeitNetto", "25:29:55"},
                               {"iWT_MillSekNetto", 91795000},
                               {"iWT_Platz", 3},
                               {"iWT_Bezahlt", "-1"},
                               {"iWT_Portobezahlt", "0"},
                               {"iWT_Titelverteidiger", true},
                               {"iWT_AttribExt", "1,Team,400,"},
                               {"iWT_SonderKz", "FW"}};

// Returns a copy of the list with one value exchanged, so a case can differ from kNewEntry in a
// single point. The list is taken by value and the shared constant stays untouched. A name that is
// not in the list changes nothing and is not added, so a misspelt one would run the case with the
// original values. With iKL_REF set to 0 the insert has to fail with error 3201 and leave the
// count at nine.
QueryParams with(QueryParams params, const QString &name, const QVariant &value)
{
    // Names are compared without regard to case, as the cases spell the same parameter in several
    // ways, such as iWT_REF and iWT_Ref. The loop does not stop at the first hit, so a name listed
    // twice gets the new value in both places.
    for (auto &p : params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            p.second = value;
    // Number and order of the parameters are those of the input.
    return params;
}

// Bundles an entry's gross and net time, each as text, seconds and milliseconds, under the names
// the update statements share. Nothing is converted or checked here, so the caller has to keep the
// three forms in step: 24:00:01 goes with 86401 and 86401000, and 100:00:00 with 360000 and
// 360000000. Key and place are not part of the result; plus adds what a statement needs besides.
QueryParams times(const QString &zeit, int sek, qint64 ms, const QString &zeitNetto, int sekNetto, qint64 msNetto)
{
    // Gross and net arguments have the same types, so swapping them would still compile. The
    // update cases that write real times therefore depend on different gross and net values to
    // make a mix-up show in their check.
    return {{"iWT_Zeit", zeit},           {"iWT_Sekunden", sek},           {"iWT_MillSek", ms},
            {"iWT_ZeitNetto", zeitNetto}, {"iWT_SekundenNetto", sekNetto}, {"iWT_MillSekNetto", msNetto}};
}

// Joins two parameter lists, the first one leading. A name found in both is not merged but stands
// twice, so the parts must not overlap: times brings the six time values, the other list the keys,
// place or start number. Either part may lead; pU_WT_Zeiten gets its key first, pU_WT_by_WTRef2
// gets it last.
QueryParams plus(QueryParams params, const QueryParams &more)
{
    // Only the local copy grows. An empty second list leaves it as it is.
    params.insert(params.end(), more.begin(), more.end());
    return params;
}

// Look-ups of entries.
const QueryCase kLookups[] = {
    {.query = "pS_WT_GetAllValues", .columns = "WT_REF", .rows = {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    {.query = "pS_WT_GetBy_WTRef", .params = {{"iWT_REF", 4}}, .columns = "WT_REF, TN_REF", .rows = {"4|2"}},
    {.query = "pS_WT_GetBy_WTRef",
     .params = {{"iWT_REF", 0}},
     .columns = "WT_REF",
     .rows = {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    {.query = "pS_CheckWertung", .params = {{"iLA_REF", 2}, {"iTN_REF", 1}}, .columns = "WT_REF", .rows = {"7"}},
    {.query = "pS_CheckWertung", .params = {{"iLA_REF", 3}, {"iTN_REF", 1}}, .columns = "WT_REF", .rows = {}},
    {.query = "pS_WT_CheckTN", .params = {{"iLA_REF", 2}, {"iTN_Ref", 3}}, .columns = "WT_REF", .rows = {"8"}},
    // Race 0 means every race of the event given, never another event's start numbers.
    {.query = "pS_WT_CheckStartNr",
     .params = {{"iLA_REF", 0}, {"iWT_StartNr", 101}, {"iVA_REF", 1}},
     .columns = "WT_REF, TN_REF",
     .rows = {"1|1"}},
    {.query = "pS_WT_CheckStartNr",
     .params = {{"iLA_REF", 0}, {"iWT_StartNr", 101}, {"iVA_REF", 2}},
     .columns = "WT_REF, TN_REF",
     .rows = {"9|7"}},
    {.query = "pS_WT_CheckStartNr",
     .params = {{"iLA_REF", 3}, {"iWT_StartNr", 101}, {"iVA_REF", 1}},
     .columns = "WT_REF",
     .rows = {"9"}},
    {.query = "pS_WT_CheckStartNr",
     .params = {{"iLA_REF", 2}, {"iWT_StartNr", 101}, {"iVA_REF", 1}},
     .columns = "WT_REF",
     .rows = {}},
    {.query = "pS_WT_by_StartNr",
     .params = {{"iVA_Ref", 1}, {"iWT_StartNr", 101}},
     .columns = "Wertung.WT_REF, VA_Name, Lauf.LA_Name, Teilnehmer.TN_Vorname, Verein.VE_Name, KL_Kz, "
                "Disziplin.DI_Besch",
     .rows = {"1|Stadtlauf|10 km|Albers|LG Nordheide|M30|10 km Lauf"}},
    {.query = "pS_WT_by_StartNr",
     .params = {{"iVA_Ref", 2}, {"iWT_StartNr", 101}},
     .columns = "Wertung.WT_REF",
     .rows = {"9"}},
    {.query = "pS_WT_by_WTStartNr",
     .params = {{"iVA_Ref", 1}, {"iWT_StartNr", 201}, {"iLA_Ref", 0}},
     .columns = "Wertung.WT_REF",
     .rows = {"6"}},
    {.query = "pS_WT_by_WTStartNr",
     .params = {{"iVA_Ref", 1}, {"iWT_StartNr", 201}, {"iLA_Ref", 1}},
     .columns = "Wertung.WT_REF",
     .rows = {}},
    // "?" stands for the leg, "*" for any text; a Null attribute matches nothing.
    {.query = "pS_WT_by_AttribExt",
     .params = {{"iVA_Ref", 1}, {"iWT_AttribExt", "?,nordlichter,300,*"}},
     .columns = "Wertung.WT_REF, Wertung.WT_AttribExt",
     .rows = {"6|1,Nordlichter,300,", "8|2,Nordlichter,300,"}},
    {.query = "pS_WT_by_AttribExt",
     .params = {{"iVA_Ref", 1}, {"iWT_AttribExt", "*"}},
     .columns = "Wertung.WT_REF",
     .rows = {"6", "7", "8"}},
    {.query = "pS_WT_by_AttribExt",
     .params = {{"iVA_Ref", 1}, {"iWT_AttribExt", "*keine Staffel*"}},
     .columns = "Wertung.WT_REF",
     .rows = {}},
    {.query = "pS_WTRef_by_CHChipNr",
     .params = {{"iLA_REF", 2}, {"iCH_Chipnummer", "a100"}},
     .columns = "WT_REF, TN_REF",
     .rows = {"7|1"}},
    {.query = "pS_WTRef_by_CHChipNr",
     .params = {{"iLA_REF", 1}, {"iCH_Chipnummer", "A103"}},
     .columns = "WT_REF",
     .rows = {"2"}},
    {.query = "pS_WertErf_Alles",
     .params = {{"iWT_REF", 4}},
     .columns = "Wertung.WT_REF, DI_Besch, KL_Kz, LA_Name, TN_Vorname, VE_Name, Teilnehmer.VE_REF",
     .rows = {"4|10 km Lauf|W30|10 km|Brandt|LG Nordheide|2"}},
    {.query = "pS_WT_SchnellZeit", .params = {{"iWT_Ref", 9}}, .columns = "WT_REF, WT_Zeit", .rows = {"9|00:40:50"}},
    // An entry whose race has lost its event is not offered.
    {.query = "pS_WT_SchnellZeit",
     .params = {{"iWT_Ref", 9}},
     .setup = {"PRAGMA defer_foreign_keys = ON", "DELETE FROM Veranstaltung WHERE VA_REF = 2"},
     .columns = "WT_REF",
     .rows = {}},
    {.query = "pS_GetWertungenByTNR",
     .params = {{"iTN_REF", 1}},
     .columns = "TN_REF, WT_Platz",
     .rows = {"1|1", "1|0"}},
    {.query = "pS_WTErf_GetGrid",
     .params = {{"iVA_REF", 1}, {"iLA_REF", 0}, {"iVE_REF", 0}},
     .columns = "WT_Startnr, TN_Vorname, VE_Name, LA_Name, WT_ZeitNetto",
     .rows = {"101|Albers|LG Nordheide|10 km|00:39:55", "102|Carstens|TV Südstadt|10 km|00:39:40",
              "103|Fuchs|LG Nordheide|10 km|00:00:01", "104|Brandt|LG Nordheide|10 km|00:44:50",
              "105|Dahl|TV Südstadt|10 km|00:00:00", "201|Ehlers|ohne Verein|5 km|00:00:00",
              "202|Albers|LG Nordheide|5 km|00:24:10", "203|Carstens|TV Südstadt|5 km|00:26:30"},
     .order = Order::Exact},
    // By start number alone, whatever the race or the order of entry.
    {.query = "pS_WTErf_GetGrid",
     .params = {{"iVA_REF", 1}, {"iLA_REF", 0}, {"iVE_REF", 0}},
     .setup = {"UPDATE Wertung SET WT_StartNr = 150 WHERE WT_REF = 1",
               "UPDATE Wertung SET WT_StartNr = 99 WHERE WT_REF = 7"},
     .columns = "WT_REF, WT_Startnr",
     .rows = {"7|99", "2|102", "3|103", "4|104", "5|105", "1|150", "6|201", "8|203"},
     .order = Order::Exact},
    {.query = "pS_WTErf_GetGrid",
     .params = {{"iVA_REF", 1}, {"iLA_REF", 1}, {"iVE_REF", 3}},
     .columns = "WT_REF",
     .rows = {"2", "5"},
     .order = Order::Exact},
    {.query = "pS_WTErf_GetGrid",
     .params = {{"iVA_REF", 2}, {"iLA_REF", 0}, {"iVE_REF", 0}},
     .columns = "WT_REF, KL_Kz, DI_Besch, WT_AttribExt",
     .rows = {"9|M30|10 km Lauf|0,keine Staffel,0,"}},
};

// Start numbers, finish order, counts and the input of place assignment.
const QueryCase kRanking[] = {
    {.query = "pS_GetNextStartNr", .params = {{"iVA_Ref", 1}, {"iLA_Ref", 1}}, .columns = "#0", .rows = {"105"}},
    {.query = "pS_GetNextStartNr", .params = {{"iVA_Ref", 1}, {"iLA_Ref", 0}}, .columns = "#0", .rows = {"203"}},
    // A race of another event: one row holding Null, not an empty result.
    {.query = "pS_GetNextStartNr", .params = {{"iVA_Ref", 1}, {"iLA_Ref", 3}}, .columns = "#0", .rows = {"<null>"}},
    {.query = "pS_WT_CheckMillSek",
     .params = {{"iLA_Ref", 1}, {"iWT_Sekunden", 2400}},
     .columns = "#0",
     .rows = {"2400000"}},
    {.query = "pS_WT_CheckMillSek",
     .params = {{"iLA_Ref", 2}, {"iWT_Sekunden", 2400}},
     .columns = "#0",
     .rows = {"<null>"}},
    {.query = "pS_WT_GetEinlPlatz",
     .params = {{"iLA_Ref", 1}},
     .columns = "WT_REF",
     .rows = {"3", "1", "2", "4"},
     .order = Order::Exact},
    {.query = "pS_WT_GetEinlPlatz",
     .params = {{"iLA_Ref", 2}},
     .columns = "WT_REF",
     .rows = {"6", "8"},
     .order = Order::Exact},
    {.query = "pS_WT_GetActCount", .params = {{"iVA_REF", 1}}, .columns = "#0", .rows = {"8"}},
    {.query = "pS_WT_GetActCount", .params = {{"iVA_REF", 3}}, .columns = "#0", .rows = {"0"}},
    // Gross input of place assignment: class, then time; 1000 ms or less left out.
    {.query = "pS_CountPlatzierungB",
     .params = {{"iVA_Ref", 1}},
     .columns = "WT_REF, KL_REF",
     .rows = {"1|1", "2|1", "4|2", "6|3", "8|3"},
     .order = Order::Exact},
    {.query = "pS_CountPlatzierungB",
     .params = {{"iVA_Ref", 1}},
     .setup = {"UPDATE Wertung SET WT_MillSek = 1001 WHERE WT_REF = 3"},
     .columns = "WT_REF",
     .rows = {"3", "1", "2", "4", "6", "8"},
     .order = Order::Exact},
    {.query = "pS_CountPlatzierungB", .params = {{"iVA_Ref", 2}}, .columns = "WT_REF", .rows = {"9"}},
    // The discipline takes no part; a missing participant drops the entry.
    {.query = "pS_CountPlatzierungB",
     .params = {{"iVA_Ref", 1}},
     .setup = {"PRAGMA defer_foreign_keys = ON", "DELETE FROM Disziplin WHERE DI_REF = 1",
               "DELETE FROM Teilnehmer WHERE TN_REF = 5"},
     .columns = "WT_REF",
     .rows = {"1", "2", "4", "8"},
     .order = Order::Exact},
    {.query = "pS_CountPlatzierungN",
     .params = {{"iVA_Ref", 1}},
     .setup = {"PRAGMA defer_foreign_keys = ON", "DELETE FROM Disziplin WHERE DI_REF = 1",
               "DELETE FROM Altersklasse WHERE KL_REF = 3"},
     .columns = "WT_REF",
     .rows = {"3", "2", "1", "4"},
     .order = Order::Exact},
    // Net input: ordered by the net time, which differs from the gross order in class 1.
    {.query = "pS_CountPlatzierungN",
     .params = {{"iVA_Ref", 1}},
     .columns = "WT_REF, WT_MillSekNetto",
     .rows = {"3|1001", "2|2380000", "1|2395000", "4|2690000", "7|1450000", "8|1590000"},
     .order = Order::Exact},
    {.query = "pS_CountPlatzierungN",
     .params = {{"iVA_Ref", 1}},
     .setup = {"UPDATE Wertung SET WT_MillSekNetto = 1000 WHERE WT_REF = 3"},
     .columns = "WT_REF",
     .rows = {"2", "1", "4", "7", "8"},
     .order = Order::Exact},
    {.query = "pS_GetStoppuhrDaten",
     .params = {{"iVA_REF", 0}, {"iLA_REF", 0}, {"iKL_REF", 0}},
     .columns = "Wertung.WT_REF, Lauf.LA_REF",
     .rows = {"3|1", "1|1", "2|1", "4|1", "6|2", "8|2", "9|3"},
     .order = Order::Exact},
    {.query = "pS_GetStoppuhrDaten",
     .params = {{"iVA_REF", 1}, {"iLA_REF", 1}, {"iKL_REF", 2}},
     .columns = "Wertung.WT_REF, TN_Vorname, VE_Name, KL_Kz, DI_Besch, VA_Name",
     .rows = {"4|Brandt|LG Nordheide|W30|10 km Lauf|Stadtlauf"}},
    {.query = "pS_GetStoppuhrDaten",
     .params = {{"iVA_REF", 2}, {"iLA_REF", 1}, {"iKL_REF", 0}},
     .columns = "Wertung.WT_REF",
     .rows = {}},
};

// Writes of entries.
const QueryCase kEntryWrites[] = {
    // Time texts of 24 hours or more are kept as given; marks as text or yes/no become -1/0.
    {.query = "pI_WT_OhneReferenz",
     .params = kNewEntry,
     .affected = 1,
     .check = "SELECT LA_REF, TN_REF, WT_StartNr, WT_Platz, WT_Zeit, WT_Sekunden, WT_MillSek, WT_ZeitNetto,"
              " WT_SekundenNetto, WT_MillSekNetto, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger, WT_AttribExt,"
              " WT_SonderKz FROM Wertung WHERE WT_REF > 9",
     .checkRows = {"1|7|106|3|25:30:00|91800|91800000|25:29:55|91795|91795000|-1|0|-1|1,Team,400,|FW"}},
    {.query = "pI_WT_OhneReferenz",
     .params = with(kNewEntry, "iKL_REF", 0),
     .error = 3201,
     .check = "SELECT COUNT(*) FROM Wertung",
     .checkRows = {"9"}},
    // The key as given; the fields of the schema upgrade get their defaults.
    {.query = "pI_WT_Import",
     .params = {{"iWT_REF", 50},
                {"iDI_REF", 4},
                {"iKL_REF", 3},
                {"iLA_REF", 2},
                {"iTN_REF", 7},
                {"iWT_StartNr", 204},
                {"iWT_Sekunden", 1700},
                {"iWT_MillSek", 1700400},
                {"iWT_Zeit", "28:20:00"},
                {"iWT_Platz", 3},
                {"iWT_Bezahlt", "True"},
                {"iWT_Portobezahlt", "0"},
                {"iWT_Titelverteidiger", "0"}},
     .affected = 1,
     .check = "SELECT WT_REF, LA_REF, TN_REF, WT_StartNr, WT_Zeit, WT_MillSek, WT_Bezahlt, WT_AttribExt, WT_SonderKz,"
              " WT_MillSekNetto, WT_SekundenNetto, WT_ZeitNetto FROM Wertung WHERE WT_REF = 50",
     .checkRows = {"50|2|7|204|28:20:00|1700400|-1|<null>|<null>|0|0|<null>"}},
    {.query = "pU_WT_by_WTRef",
     .params = plus({{"iWT_REF", 2},
                     {"iDI_REF", 2},
                     {"iKL_REF", 1},
                     {"iLA_REF", 1},
                     {"iTN_REF", 3},
                     {"iWT_StartNr", 110},
                     {"iWT_Platz", 4},
                     {"iWT_Bezahlt", 1},
                     {"iWT_Portobezahlt", 0},
                     {"iWT_Titelverteidiger", -1},
                     {"iWT_AttribExt", "0,keine Staffel,0,"},
                     {"iWT_SonderKz", "X"}},
                    times("24:00:01", 86401, 86401000, "24:00:00", 86400, 86400000)),
     .affected = 1,
     .check = kEntryCheck,
     .checkRows = {"1|1|1|1|1|101|1|00:40:00|2400|2400000|00:39:55|2395|2395000|-1|0|0|<null>|FW",
                   "2|2|1|1|3|110|4|24:00:01|86401|86401000|24:00:00|86400|86400000|-1|0|-1|0,keine Staffel,0,|X",
                   "3|2|1|1|6|103|0|00:00:01|1|1000|00:00:01|1|1001|-1|0|0|<null>| ",
                   "4|3|1|2|2|104|1|00:45:00|2700|2700000|00:44:50|2690|2690000|0|0|-1|<null>| ",
                   "5|3|1|2|4|105|0|00:00:00|0|0|00:00:00|0|0|0|0|0|<null>| ",
                   "6|4|2|3|5|201|1|00:25:00|1500|1500000|00:00:00|0|0|0|0|0|1,Nordlichter,300,| ",
                   "7|4|2|3|1|202|0|00:00:00|0|0|00:24:10|1450|1450000|0|0|0| | ",
                   "8|4|2|3|3|203|2|00:26:40|1600|1600000|00:26:30|1590|1590000|0|0|0|2,Nordlichter,300,| ",
                   "9|5|3|4|7|101|1|00:40:50|2450|2450000|00:40:40|2440|2440000|0|0|0|0,keine Staffel,0,| "}},
    {.query = "pU_WT_by_WTRef2",
     .params =
         plus(times("100:00:00", 360000, 360000000, "99:59:00", 359940, 359940000), {{"iWT_Platz", 7}, {"iWT_Ref", 5}}),
     .affected = 1,
     .check = "SELECT WT_REF, WT_Zeit, WT_Sekunden, WT_MillSek, WT_ZeitNetto, WT_SekundenNetto, WT_MillSekNetto,"
              " WT_Platz FROM Wertung WHERE WT_REF IN (4, 5)",
     .checkRows = {"4|00:45:00|2700|2700000|00:44:50|2690|2690000|1",
                   "5|100:00:00|360000|360000000|99:59:00|359940|359940000|7"}},
    // Without the entry key the statement is refused instead of reaching every row.
    {.query = "pU_WT_by_WTRef2",
     .params = plus(times("00:50:00", 3000, 3000000, "00:49:00", 2940, 2940000), {{"iWT_Platz", 7}}),
     .error = 3061,
     .check = "SELECT COUNT(*) FROM Wertung WHERE WT_Platz = 7",
     .checkRows = {"0"}},
    {.query = "pU_WT_Zeiten",
     .params = plus({{"iWT_Ref", 5}}, times("26:00:00", 93600, 93600000, "25:59:59", 93599, 93599000)),
     .affected = 1,
     .check = "SELECT WT_REF, WT_Zeit, WT_Sekunden, WT_MillSek, WT_ZeitNetto, WT_SekundenNetto, WT_MillSekNetto,"
              " WT_Platz FROM Wertung WHERE WT_REF = 5",
     .checkRows = {"5|26:00:00|93600|93600000|25:59:59|93599|93599000|0"}},
    {.query = "pU_WT_2",
     .params = {{"iWT_REF", 3}, {"iWT_Platz", 3}},
     .affected = 1,
     .check = "SELECT WT_REF, WT_Platz FROM Wertung WHERE KL_REF = 1",
     .checkRows = {"1|1", "2|2", "3|3"}},
    // Race 0 reaches the start number in every race of the given event only.
    {.query = "pU_WT_3",
     .params = plus({{"iLA_Ref", 0}, {"iWT_StartNr", 101}, {"iVA_REF", 1}},
                    times("00:41:00", 2460, 2460000, "00:40:30", 2430, 2430000)),
     .affected = 1,
     .check = "SELECT WT_REF, WT_Zeit, WT_Sekunden, WT_MillSek, WT_ZeitNetto, WT_SekundenNetto, WT_MillSekNetto,"
              " WT_Platz FROM Wertung WHERE WT_StartNr = 101",
     .checkRows = {"1|00:41:00|2460|2460000|00:40:30|2430|2430000|1",
                   "9|00:40:50|2450|2450000|00:40:40|2440|2440000|1"}},
    // A given race is reached whatever its event.
    {.query = "pU_WT_3",
     .params = plus({{"iLA_Ref", 3}, {"iWT_StartNr", 101}, {"iVA_REF", 1}},
                    times("24:41:00", 88860, 88860000, "24:40:30", 88830, 88830000)),
     .affected = 1,
     .check = "SELECT WT_REF, WT_Zeit, WT_MillSek, WT_ZeitNetto FROM Wertung WHERE WT_StartNr = 101",
     .checkRows = {"1|00:40:00|2400000|00:39:55", "9|24:41:00|88860000|24:40:30"}},
    {.query = "pU_WT_3",
     .params = plus({{"iLA_Ref", 0}, {"iWT_StartNr", 301}, {"iVA_REF", 1}},
                    times("00:41:00", 2460, 2460000, "00:40:30", 2430, 2430000)),
     .affected = 0},
    // Reset of a race: times and places of its entries only; split times stay.
    {.query = "pU_WT_4",
     .params = plus({{"iLA_Ref", 2}, {"iWT_Platz", 0}}, times("00:00:00", 0, 0, "00:00:00", 0, 0)),
     .affected = 3,
     .check = "SELECT LA_REF, SUM(WT_MillSek), SUM(WT_MillSekNetto), SUM(WT_Sekunden), SUM(WT_SekundenNetto),"
              " SUM(WT_Platz), MAX(WT_Zeit), MAX(WT_ZeitNetto) FROM Wertung GROUP BY LA_REF",
     .checkRows = {"1|7601000|7466001|7601|7466|4|00:45:00|00:44:50", "2|0|0|0|0|0|00:00:00|00:00:00",
                   "3|2450000|2440000|2450|2440|1|00:40:50|00:40:40"}},
    {.query = "pU_WT_4",
     .params = plus({{"iLA_Ref", 0}, {"iWT_Platz", 0}}, times("00:00:00", 0, 0, "00:00:00", 0, 0)),
     .affected = 0},
    {.query = "pD_WT_By_WT_Ref",
     .params = {{"iWT_REF", 1}},
     .affected = 1,
     .check = "SELECT (SELECT COUNT(*) FROM Wertung), (SELECT COUNT(*) FROM Zwischenzeit WHERE WT_REF = 1)",
     .checkRows = {"8|3"}},
    {.query = "pD_WT_all",
     .affected = 9,
     .check = "SELECT (SELECT COUNT(*) FROM Wertung), (SELECT COUNT(*) FROM Zwischenzeit)",
     .checkRows = {"0|5"}},
};

// Split times.
const QueryCase kSplitTimes[] = {
    {.query = "pS_ZZ_By_WT_Ref",
     .params = {{"iWT_REF", 1}},
     .columns = "ZZ_REF, WT_REF, ZZ_MillSek",
     .rows = {"1|1|790000", "3|1|810000", "4|1|800000"},
     .order = Order::Exact},
    {.query = "pS_ZZ_By_WT_Ref", .params = {{"iWT_REF", 3}}, .columns = "ZZ_REF", .rows = {}},
    {.query = "pS_ZZ_Ges_By_WT_Ref", .params = {{"iWT_REF", 1}}, .columns = "#0", .rows = {"2400000"}},
    {.query = "pS_ZZ_Ges_By_WT_Ref", .params = {{"iWT_REF", 3}}, .columns = "#0", .rows = {"<null>"}},
    // Text parameters are stored as numbers; the new split time comes last.
    {.query = "pI_ZZ_OhneReferenz",
     .params = {{"iWT_REF", "2"}, {"iZZ_MillSek", "1230000"}},
     .affected = 1,
     .check = "SELECT ZZ_REF, WT_REF, ZZ_MillSek, typeof(WT_REF), typeof(ZZ_MillSek) FROM Zwischenzeit"
              " WHERE WT_REF = 2",
     .checkRows = {"2|2|1250000|integer|real", "6|2|1230000|integer|real"}},
    {.query = "pU_ZZ_By_ZZ_Ref",
     .params = {{"iZZ_REF", 3}, {"iZZ_MillSek", "815000"}},
     .affected = 1,
     .check = "SELECT ZZ_REF, ZZ_MillSek FROM Zwischenzeit WHERE WT_REF = 1",
     .checkRows = {"1|790000", "3|815000", "4|800000"}},
    {.query = "pD_ZZ_By_WT_Ref",
     .params = {{"iWT_REF", 1}},
     .affected = 3,
     .check = "SELECT ZZ_REF FROM Zwischenzeit",
     .checkRows = {"2", "5"}},
    {.query = "pD_ZZ_By_ZZ_Ref",
     .params = {{"iZZ_REF", 5}},
     .affected = 1,
     .check = "SELECT ZZ_REF FROM Zwischenzeit",
     .checkRows = {"1", "2", "3", "4"}},
};

// Gives each test its own RaceDayFixture, since Google Test creates a new object of this class for
// every TEST_F. The updates and deletes of one test therefore do not have to be undone for the
// next, and no test relies on another having run before it.
class EntryQueries : public ::testing::Test {
protected:
    // Built before the test body and destroyed after it. The bodies are members of classes derived
    // from this one, so the member must be at least protected. The helpers get the database
    // through day.db(), while day-> reaches it directly, as for fieldNames.
    RaceDayFixture day;
};

} // namespace

// Covers look-ups by key, race, start number, attribute text and chip. Key 0 widens
// pS_WT_GetBy_WTRef to all nine entries, while 4 finds entry 4 alone. pS_WT_CheckStartNr heeds the
// event only when the race is 0: number 101 with event 1 gives entry 1 for race 0, but entry 9 for
// race 3. The attribute search ignores case, so nordlichter finds Nordlichter, and a lone * also
// takes entry 7, whose attribute holds just a blank.
TEST_F(EntryQueries, LookUpEntries)
{
    runQueryCases(day.db(), kLookups);
}

// Covers start numbers, finish order and the input of place assignment. pS_GetNextStartNr yields
// the highest number in use, not the next free one: 105 for race 1, which holds 101 to 105, and
// 203 over all races of event 1. pS_WT_GetEinlPlatz sorts by gross time, so race 1 gives entries
// 3, 1, 2, 4 with 1000, 2400000, 2500000 and 2700000 ms. Entry 5 has time 0 and is left out, as is
// entry 7 in race 2.
TEST_F(EntryQueries, StartNumbersFinishOrderAndRankingInput)
{
    // The limit of 1000 ms applies to the time each query ranks by. Entry 3 has 1000 ms gross and
    // 1001 net, so it is missing from pS_CountPlatzierungB but leads pS_CountPlatzierungN; the
    // cases that set 1001 gross or 1000 net turn this round. Entry 6 has no net time and entry 7
    // no gross time, so each shows up in only one of the two lists. Within class 1, entry 1 is
    // ahead gross with 2400000 ms, but entry 2 is ahead net with 2380000.
    runQueryCases(day.db(), kRanking);
}

// Covers inserts, updates and deletes of entries. Value 0 for the race has two meanings: pU_WT_3
// takes it as all races of the event and changes entry 1, while pU_WT_4 takes it as a key that
// fits no race and changes nothing. The reset of race 2 reports three rows, as it also counts
// entry 7, whose gross time was 0 already. Deletes do not cascade: entry 1 goes but its three
// split times stay, and deleting all entries leaves all five.
TEST_F(EntryQueries, WriteEntries)
{
    // A write is judged by its row count or error and by the select that follows it. A refused
    // write has a check as well, to show that nothing was stored: the insert with class 0 leaves
    // nine entries, and the update without a key leaves no entry with place 7. The counts hold
    // only if writes do not carry over, since pD_WT_all expects nine rows right after a case that
    // deleted one.
    runQueryCases(day.db(), kEntryWrites);
}

// Covers the split times. They come back by key and not by size: for entry 1 the keys 1, 3, 4 hold
// 790000, 810000 and 800000 ms. Their sum is 2400000. For entry 3, which has none, the list is
// empty, but the sum is one row holding Null, so a caller has to handle that value rather than a
// missing row.
TEST_F(EntryQueries, SplitTimes)
{
    // Both delete statements are checked by the keys that remain. Removing the split times of
    // entry 1 leaves 2 and 5, removing key 5 leaves 1 to 4, so a condition that reached too far
    // would show at once.
    runQueryCases(day.db(), kSplitTimes);
}

// Callers read joined rows by these names: the five main tables, then all seven.
TEST_F(EntryQueries, JoinedRowsComeWithTheirTableQualifiedNames)
{
    // The repeated tables belong here: five of the seven are selected twice, and their columns
    // have to appear twice in the result. The comparison covers order as well as names. A bare
    // table name stands for its fields, whereas a name with a dot, as used for the grid further
    // down, stands for one column.
    const QStringList wide =
        expectedColumns({"Lauf", "Wertung", "Teilnehmer", "Verein", "Disziplin", "Disziplin", "Altersklasse",
                         "Veranstaltung", "Lauf", "Verein", "Teilnehmer", "Wertung"});
    // Three searches share this list although they filter by different things, so code that reads
    // the rows of one can read those of the others. Changing the select list of one of them breaks
    // that and fails here.
    EXPECT_EQ(queryColumns(day.db(), "pS_WT_by_StartNr", {{"iVA_Ref", 1}, {"iWT_StartNr", 101}}), wide);
    // The race is an extra parameter of this search; 0 leaves it open, as in the look-up cases.
    EXPECT_EQ(queryColumns(day.db(), "pS_WT_by_WTStartNr", {{"iVA_Ref", 1}, {"iWT_StartNr", 101}, {"iLA_Ref", 0}}),
              wide);
    // The pattern * stands for any text, so the search itself sets no limit beyond the event.
    EXPECT_EQ(queryColumns(day.db(), "pS_WT_by_AttribExt", {{"iVA_Ref", 1}, {"iWT_AttribExt", "*"}}), wide);
    // Six tables, each once, and no event: a caller that needs event fields cannot take them from
    // this row.
    EXPECT_EQ(queryColumns(day.db(), "pS_WertErf_Alles", {{"iWT_REF", 1}}),
              expectedColumns({"Wertung", "Disziplin", "Altersklasse", "Lauf", "Teilnehmer", "Verein"}));
    // Wertung is listed twice, first and again after Disziplin, so its columns come at two places
    // in the row.
    EXPECT_EQ(queryColumns(day.db(), "pS_GetStoppuhrDaten", {{"iVA_REF", 1}, {"iLA_REF", 0}, {"iKL_REF", 0}}),
              expectedColumns({"Wertung", "Teilnehmer", "Verein", "Altersklasse", "Disziplin", "Wertung",
                               "Veranstaltung", "Lauf"}));
    // Both queries join the participant and the class, since an entry without one of them is
    // dropped, but the joins must not add columns. The query name is streamed into the message
    // because the loop would otherwise not tell which of the two failed.
    for (const char *query : {"pS_CountPlatzierungB", "pS_CountPlatzierungN"})
        EXPECT_EQ(queryColumns(day.db(), query, {{"iVA_Ref", 1}}), expectedColumns({"Wertung"})) << query;
    // The grid picks eighteen single columns from six tables instead of whole tables, so each is
    // named here. A field added to one of these tables does not widen the grid. The net time comes
    // as text and milliseconds, but not as seconds.
    EXPECT_EQ(
        queryColumns(day.db(), "pS_WTErf_GetGrid", {{"iVA_REF", 1}, {"iLA_REF", 0}, {"iVE_REF", 0}}),
        expectedColumns({"Wertung.WT_REF", "Wertung.WT_Startnr", "Wertung.WT_Zeit", "Wertung.WT_Platz",
                         "Wertung.WT_Sekunden", "Wertung.WT_MillSek", "Wertung.WT_MillSekNetto", "Wertung.WT_AttribExt",
                         "Wertung.WT_SonderKz", "Wertung.WT_ZeitNetto", "Teilnehmer.TN_Vorname", "Teilnehmer.TN_Zuname",
                         "Teilnehmer.TN_Jahrgang", "Teilnehmer.TN_StartpassNr", "Verein.VE_Name", "Altersklasse.KL_Kz",
                         "Disziplin.DI_Besch", "Lauf.LA_Name"}));
}

// Selects of one table return its fields in their order, the upgrade's included;
// joins that only filter add no columns.
TEST_F(EntryQueries, SelectsOfOneTableReturnItsFields)
{
    // Each row holds a query, the parameters it needs to run and the columns expected from it. The
    // empty list for pS_WT_GetAllValues means that it takes no parameters. pS_WT_CheckStartNr
    // needs the event to filter and pS_WTRef_by_CHChipNr a chip number, but neither may return
    // fields other than those of Wertung. pS_GetWertungenByTNR is the exception, with one field
    // each from two tables.
    const ColumnLayout layouts[] = {
        {"pS_WT_GetAllValues", {}, {"Wertung"}},
        {"pS_WT_GetBy_WTRef", {{"iWT_REF", 1}}, {"Wertung"}},
        {"pS_CheckWertung", {{"iLA_REF", 1}, {"iTN_REF", 1}}, {"Wertung"}},
        {"pS_WT_CheckTN", {{"iLA_REF", 1}, {"iTN_Ref", 1}}, {"Wertung"}},
        {"pS_WT_CheckStartNr", {{"iLA_REF", 0}, {"iWT_StartNr", 101}, {"iVA_REF", 1}}, {"Wertung"}},
        {"pS_WTRef_by_CHChipNr", {{"iLA_REF", 1}, {"iCH_Chipnummer", "A100"}}, {"Wertung"}},
        {"pS_WT_SchnellZeit", {{"iWT_Ref", 1}}, {"Wertung"}},
        {"pS_WT_GetEinlPlatz", {{"iLA_Ref", 1}}, {"Wertung"}},
        {"pS_GetWertungenByTNR", {{"iTN_REF", 1}}, {"Teilnehmer.TN_REF", "Wertung.WT_Platz"}},
    };
    expectColumnLayouts(day.db(), layouts);

    // The expected names for split times are read from the database rather than written out, so
    // the test follows the table when a field is added. They are put in lower case because that is
    // how queryColumns returns column names.
    QStringList splits;
    for (const QString &f : day->fieldNames("Zwischenzeit"))
        splits << f.toLower();
    // The order counts too, so the select has to return the fields as the table defines them.
    EXPECT_EQ(queryColumns(day.db(), "pS_ZZ_By_WT_Ref", {{"iWT_REF", 1}}), splits);
}

// Keeps the case tables complete, so that a query added to this group cannot stay without an
// expected result.
TEST_F(EntryQueries, EveryQueryOfTheGroupIsCoveredByACase)
{
    // A further case table has to be added to this list, or the queries found only there count as
    // having no case. One case is enough for a query to be covered, so this says nothing about how
    // thoroughly it is tested.
    expectEveryQueryHasACase(catalogEntries(), {kLookups, kRanking, kEntryWrites, kSplitTimes});
}

// A plain TEST without the fixture, as comparing numbers and names needs no database.
TEST(EntryCatalogue, IdsAndNames)
{
    // The numbers have gaps, and some of those in between, such as 11 and 12, belong to the
    // catalogue of events and classes. Position in the list therefore says nothing about a number,
    // and each one is written out. Closing the gaps would give queries other numbers than the ones
    // expected here.
    const std::pair<int, const char *> expected[] = {
        {2, "pD_ZZ_By_WT_Ref"},
        {3, "pD_ZZ_By_ZZ_Ref"},
        {4, "pS_ZZ_By_WT_Ref"},
        {5, "pI_ZZ_OhneReferenz"},
        {6, "pS_WT_by_StartNr"},
        {10, "pI_WT_OhneReferenz"},
        {32, "pI_WT_Import"},
        {47, "pD_WT_all"},
        {58, "pS_WT_GetAllValues"},
        {74, "pS_WT_GetBy_WTRef"},
        {78, "pS_WT_CheckStartNr"},
        {102, "pS_CheckWertung"},
        {119, "pU_WT_by_WTRef"},
        {120, "pU_WT_by_WTRef2"},
        {121, "pU_WT_Zeiten"},
        {122, "pU_WT_2"},
        {123, "pU_WT_3"},
        {125, "pS_GetWertungenByTNR"},
        {137, "pS_WTErf_GetGrid"},
        {138, "pS_GetNextStartNr"},
        {141, "pS_CountPlatzierungB"},
        {142, "pS_WertErf_Alles"},
        {158, "pD_WT_By_WT_Ref"},
        {161, "pS_WT_by_WTStartNr"},
        {162, "pS_WT_SchnellZeit"},
        {163, "pS_WT_CheckMillSek"},
        {195, "pS_WT_GetEinlPlatz"},
        {208, "pS_WTRef_by_CHChipNr"},
        {209, "pS_WT_GetActCount"},
        {210, "pS_WT_CheckTN"},
        {213, "pU_ZZ_By_ZZ_Ref"},
        {214, "pS_ZZ_Ges_By_WT_Ref"},
        {215, "pS_GetStoppuhrDaten"},
        {226, "pS_WT_by_AttribExt"},
        {231, "pS_CountPlatzierungN"},
        {238, "pU_WT_4"},
    };
    // Compares the 36 pairs with the catalogue, so a changed number or name has to be carried over
    // to the list above.
    expectCatalogEntries(catalogEntries(), expected);
}
