/*
 * Runs the catalogue's list queries against a small seeded race day and compares columns, rows
 * and, where it matters, row order with values written out by hand. Each case names a query, its
 * parameters, optional SQL that changes the data first, the columns to read and the expected rows
 * as text joined by bars; a test hands one table of cases to runQueryCases with the fixture's
 * database. A further test compares whole column lists, because callers read fields by name. The
 * remaining tests tie cases, query names and ids to catalogLists(). Setup SQL must not outlast its
 * case, since later cases expect the seeded data again.
 */
#include "querycases.h"
#include "support/RaceDayFixture.h"

#include <gtest/gtest.h>

// Stored queries behind lists, certificates, receipts, team and relay scoring,
// the event report, statistics and the upload, run on the shared race day (see
// RaceDayFixture.h). Finished by gross time in event 1, fastest first: entries
// 3, 6, 8, 1, 2, 4; by net time: 3, 7, 8, 2, 1, 4.

namespace {

// Turns an array of UTF-8 literals into the list that expectedColumns takes. The array decays to a
// pointer and loses its length on the way in, so callers pass std::size of the same array; a
// larger n would read past its end, and 0 gives an empty list.
QStringList names(const char *const *list, int n)
{
    QStringList out;
    // Decoding as UTF-8 matters for names such as VE_Landesverbände: taken as Latin-1, the ä would
    // become two characters and the name would no longer match the column.
    for (int i = 0; i < n; ++i)
        out << QString::fromUtf8(list[i]);
    return out;
}

// The order is part of the expectation, not just the set of names. The column test also edits
// copies of this list by position, counted from 0: 2 is WT_SonderKz, 6 is TN_Zusatzinfo and 7 is
// TN_StartpassNr. A name inserted ahead of these shifts them, and the edits for the class list and
// the relay list must then move along.
const char *const kStartColumns[] = {"Wertung.WT_StartNr",       "Wertung.WT_Titelverteidiger",
                                     "Wertung.WT_SonderKz",      "Teilnehmer.TN_Vorname",
                                     "Teilnehmer.TN_Zuname",     "Teilnehmer.TN_Jahrgang",
                                     "Teilnehmer.TN_Zusatzinfo", "Teilnehmer.TN_StartpassNr",
                                     "Verein.VE_Name",           "Verein.VE_Landesverbände",
                                     "Verein.VE_Nummer",         "Altersklasse.KL_Beschreibung",
                                     "Altersklasse.KL_Kz",       "Disziplin.DI_Besch",
                                     "Veranstaltung.VA_Name",    "Veranstaltung.VA_Ort",
                                     "Veranstaltung.VA_Datum",   "Lauf.LA_Name"};

// Columns of the two finish lists that are grouped by class, gross and net alike. Compared with
// kSexColumns it adds WT_SonderKz, VE_Nummer and the three net time fields, and it has no DI_Kz:
// 27 names here, less 5, plus 1, make the 23 there. A column added to one kind of list therefore
// does not belong in the other by default.
const char *const kSexColumnsKl[] = {"Wertung.WT_Platz",
                                     "Wertung.WT_StartNr",
                                     "Wertung.WT_SonderKz",
                                     "Teilnehmer.TN_Vorname",
                                     "Teilnehmer.TN_Zuname",
                                     "Teilnehmer.TN_Jahrgang",
                                     "Teilnehmer.TN_Geschlecht",
                                     "Teilnehmer.TN_StartpassNr",
                                     "Verein.VE_Name",
                                     "Verein.VE_Landesverbände",
                                     "Verein.VE_Nummer",
                                     "Altersklasse.KL_REF",
                                     "Altersklasse.KL_Kz",
                                     "Altersklasse.KL_Beschreibung",
                                     "Altersklasse.KL_SortIndex",
                                     "Disziplin.DI_Besch",
                                     "Wertung.WT_Zeit",
                                     "Wertung.WT_Sekunden",
                                     "Wertung.WT_MillSek",
                                     "Wertung.WT_ZeitNetto",
                                     "Wertung.WT_SekundenNetto",
                                     "Wertung.WT_MillSekNetto",
                                     "Veranstaltung.VA_Name",
                                     "Veranstaltung.VA_Ort",
                                     "Veranstaltung.VA_Datum",
                                     "Lauf.LA_Name",
                                     "Wertung.WT_REF"};

// Columns of the two finish lists that run across classes. The net list pS_GetGesEinlN is held to
// them too, so it sorts by a net time that it does not return. That is why its case in
// kFinishLists shows gross times that look unsorted: entry 7 with 0 comes second, and 2500000
// stands ahead of 2400000.
const char *const kSexColumns[] = {"Wertung.WT_Platz",
                                   "Wertung.WT_StartNr",
                                   "Teilnehmer.TN_Vorname",
                                   "Teilnehmer.TN_Zuname",
                                   "Teilnehmer.TN_Jahrgang",
                                   "Teilnehmer.TN_Geschlecht",
                                   "Teilnehmer.TN_StartpassNr",
                                   "Verein.VE_Name",
                                   "Verein.VE_Landesverbände",
                                   "Altersklasse.KL_REF",
                                   "Altersklasse.KL_Kz",
                                   "Altersklasse.KL_Beschreibung",
                                   "Altersklasse.KL_SortIndex",
                                   "Disziplin.DI_Besch",
                                   "Disziplin.DI_Kz",
                                   "Wertung.WT_Zeit",
                                   "Wertung.WT_Sekunden",
                                   "Wertung.WT_MillSek",
                                   "Veranstaltung.VA_Name",
                                   "Veranstaltung.VA_Ort",
                                   "Veranstaltung.VA_Datum",
                                   "Lauf.LA_Name",
                                   "Wertung.WT_REF"};

// Only pS_OnlineUpload is compared with this list. It carries the class's birth year limits and
// fee and the race's settings beside each result, so one row is enough without a second lookup. Of
// the net time only WT_MillSekNetto is present, not WT_ZeitNetto or WT_SekundenNetto.
const char *const kUploadColumns[] = {"Wertung.WT_Platz",
                                      "Wertung.WT_StartNr",
                                      "Wertung.WT_Bezahlt",
                                      "Teilnehmer.TN_Vorname",
                                      "Teilnehmer.TN_Zuname",
                                      "Teilnehmer.TN_Jahrgang",
                                      "Teilnehmer.TN_Geschlecht",
                                      "Teilnehmer.TN_StartpassNr",
                                      "Verein.VE_Name",
                                      "Verein.VE_Landesverbände",
                                      "Altersklasse.KL_REF",
                                      "Altersklasse.KL_Kz",
                                      "Altersklasse.KL_Beschreibung",
                                      "Altersklasse.KL_SortIndex",
                                      "Altersklasse.KL_Geschlecht",
                                      "Altersklasse.KL_JGvon",
                                      "Altersklasse.KL_JGbis",
                                      "Altersklasse.KL_Startgeld",
                                      "Altersklasse.KL_SonderKz",
                                      "Altersklasse.KL_MeisterZeit",
                                      "Disziplin.DI_Besch",
                                      "Disziplin.DI_Kz",
                                      "Wertung.WT_Zeit",
                                      "Wertung.WT_Sekunden",
                                      "Wertung.WT_MillSek",
                                      "Wertung.WT_MillSekNetto",
                                      "Wertung.WT_AttribExt",
                                      "Wertung.WT_SonderKz",
                                      "Veranstaltung.VA_Name",
                                      "Veranstaltung.VA_Ort",
                                      "Veranstaltung.VA_Datum",
                                      "Lauf.LA_Name",
                                      "Lauf.LA_AutoStartNr",
                                      "Lauf.LA_NKG_von",
                                      "Lauf.LA_NKG_bis",
                                      "Wertung.WT_REF"};

// Race 0 means no race filter, so this selects the whole of event 1, races 1 and 2. It must stay
// above the case tables: they copy it while they are being initialised, and objects at this level
// are initialised from top to bottom.
const QueryParams kEvent1 = {{"iVA_REF", 1}, {"iLA_REF", 0}};

// With both keys given, pS_GetStartlisteAK and pS_GetStartlisteStaffel want race and event to
// match, while the STN, TN and VE lists go by the race alone: event 2 with race 2 still lists the
// three entries of event 1. The club order LG Nordheide, ohne Verein, TV Südstadt holds only if
// case is ignored, as a byte comparison would put TV before ohne. In the seeded data relay
// attribute and start number rise together, so one case gives entry 6 an attribute starting with
// 3: 201, 203 becomes 203, 201, which shows that the attribute decides.
const QueryCase kStartLists[] = {
    // Race, then class sort index (class 2 before class 1), then start number.
    {.query = "pS_GetStartlisteAK",
     .params = kEvent1,
     .columns = "WT_StartNr",
     .rows = {"104", "105", "101", "102", "103", "201", "202", "203"},
     .order = Order::Exact},
    {.query = "pS_GetStartlisteAK",
     .params = {{"iVA_REF", 1}, {"iLA_REF", 1}},
     .columns = "WT_StartNr, WT_Titelverteidiger, WT_SonderKz, TN_Vorname, TN_Zuname, TN_Jahrgang, TN_StartpassNr,"
                " VE_Name, VE_Landesverbände, VE_Nummer, KL_Beschreibung, KL_Kz, DI_Besch, VA_Name, VA_Ort, VA_Datum,"
                " LA_Name",
     .rows = {"104|-1| |Brandt|Eva|1988|0|LG Nordheide|/NLV|2101|Frauen 30|W30|10 km Lauf|Stadtlauf|21244/Buchholz|"
              "12.05.2024 00:00:00|10 km",
              "105|0| |Dahl|Lena|1991| |TV Südstadt|/WLV/BLV|3205|Frauen 30|W30|10 km Lauf|Stadtlauf|21244/Buchholz|"
              "12.05.2024 00:00:00|10 km",
              "101|0|FW|Albers|Jan|1990|1001|LG Nordheide|/NLV|2101|Männer 30|M30|10 km Lauf|Stadtlauf|"
              "21244/Buchholz|12.05.2024 00:00:00|10 km",
              "102|0| |Carstens|Ole|1992|1003|TV Südstadt|/WLV/BLV|3205|Männer 30|M30|10 km Lauf|Stadtlauf|"
              "21244/Buchholz|12.05.2024 00:00:00|10 km",
              "103|0| |Fuchs|Max|1986|-|LG Nordheide|/NLV|2101|Männer 30|M30|10 km Walking|Stadtlauf|"
              "21244/Buchholz|12.05.2024 00:00:00|10 km"},
     .order = Order::Exact},
    // A race of another event gives nothing.
    {.query = "pS_GetStartlisteAK", .params = {{"iVA_REF", 2}, {"iLA_REF", 1}}, .columns = "WT_StartNr", .rows = {}},
    {.query = "pS_GetStartlisteSTN",
     .params = kEvent1,
     .columns = "WT_StartNr",
     .rows = {"101", "102", "103", "104", "105", "201", "202", "203"},
     .order = Order::Exact},
    // Race first, then the number, whatever the order of entry.
    {.query = "pS_GetStartlisteSTN",
     .params = kEvent1,
     .setup = {"UPDATE Wertung SET WT_StartNr = 150 WHERE WT_REF = 1",
               "UPDATE Wertung SET WT_StartNr = 99 WHERE WT_REF = 7"},
     .columns = "WT_StartNr",
     .rows = {"102", "103", "104", "105", "150", "99", "201", "203"},
     .order = Order::Exact},
    {.query = "pS_GetStartlisteSTN",
     .params = {{"iVA_REF", 2}, {"iLA_REF", 0}},
     .columns = "WT_StartNr, TN_Vorname",
     .rows = {"101|Gerdes"}},
    // A given race is listed whatever its event, also without a current event.
    {.query = "pS_GetStartlisteSTN",
     .params = {{"iVA_REF", 1}, {"iLA_REF", 3}},
     .columns = "WT_StartNr, TN_Vorname, VA_Name",
     .rows = {"101|Gerdes|Herbstlauf"}},
    {.query = "pS_GetStartlisteTN",
     .params = {{"iVA_REF", 0}, {"iLA_REF", 2}},
     .columns = "TN_Vorname, WT_StartNr",
     .rows = {"Albers|202", "Carstens|203", "Ehlers|201"},
     .order = Order::Exact},
    {.query = "pS_GetStartlisteVE",
     .params = {{"iVA_REF", 2}, {"iLA_REF", 2}},
     .columns = "VE_Name, WT_StartNr",
     .rows = {"LG Nordheide|202", "ohne Verein|201", "TV Südstadt|203"},
     .order = Order::Exact},
    {.query = "pS_GetStartlisteTN",
     .params = kEvent1,
     .columns = "TN_Vorname, WT_StartNr",
     .rows = {"Albers|101", "Brandt|104", "Carstens|102", "Dahl|105", "Fuchs|103", "Albers|202", "Carstens|203",
              "Ehlers|201"},
     .order = Order::Exact},
    {.query = "pS_GetStartlisteVE",
     .params = kEvent1,
     .columns = "VE_Name, WT_StartNr",
     .rows = {"LG Nordheide|101", "LG Nordheide|103", "LG Nordheide|104", "TV Südstadt|102", "TV Südstadt|105",
              "LG Nordheide|202", "ohne Verein|201", "TV Südstadt|203"},
     .order = Order::Exact},
    // Relays: a blank or Null attribute is no relay; the default attribute is one.
    {.query = "pS_GetStartlisteStaffel",
     .params = kEvent1,
     .columns = "WT_StartNr, WT_AttribExt",
     .rows = {"201|1,Nordlichter,300,", "203|2,Nordlichter,300,"},
     .order = Order::Exact},
    {.query = "pS_GetStartlisteStaffel",
     .params = kEvent1,
     .setup = {"UPDATE Wertung SET WT_AttribExt = '3,Nordlichter,300,' WHERE WT_REF = 6"},
     .columns = "WT_StartNr",
     .rows = {"203", "201"},
     .order = Order::Exact},
    {.query = "pS_GetStartlisteStaffel",
     .params = {{"iVA_REF", 2}, {"iLA_REF", 0}},
     .columns = "WT_StartNr",
     .rows = {"101"}},
    // The relay list stays inside the current event.
    {.query = "pS_GetStartlisteStaffel",
     .params = {{"iVA_REF", 1}, {"iLA_REF", 3}},
     .columns = "WT_StartNr",
     .rows = {}},
};

// Gross and net twins differ in who appears as well as in the order. Entry 6 has a gross time and
// net 0, entry 7 the reverse, so each twin leaves one of them out. Entries 1 and 2 change places:
// gross 2400000 comes before 2500000, but net 2395000 comes after 2380000. A query that read the
// wrong time would fail on both counts. Sex "-" means no filter, and "W" finds an entry stored as
// "w". Event 0 in pS_GetGesamteinlaufB lifts the event filter and brings in entry 9 of event 2.
const QueryCase kFinishLists[] = {
    {.query = "pS_GetGesamteinlaufB",
     .params = kEvent1,
     .columns = "Wertung.WT_REF, Wertung.WT_MillSek",
     .rows = {"3|1000", "1|2400000", "2|2500000", "4|2700000", "6|1500000", "8|1600000"},
     .order = Order::Exact},
    {.query = "pS_GetGesamteinlaufB",
     .params = {{"iVA_REF", 0}, {"iLA_REF", 0}},
     .columns = "Wertung.WT_REF",
     .rows = {"3", "1", "2", "4", "6", "8", "9"},
     .order = Order::Exact},
    {.query = "pS_GetGesamteinlaufB",
     .params = {{"iVA_REF", 1}, {"iLA_REF", 2}},
     .columns = "Wertung.WT_REF, TN_Vorname, VE_Name, KL_Kz, DI_Besch, VA_Name, LA_Name",
     .rows = {"6|Ehlers|ohne Verein|MHK|5 km Lauf|Stadtlauf|5 km",
              "8|Carstens|TV Südstadt|MHK|5 km Lauf|Stadtlauf|5 km"},
     .order = Order::Exact},
    // Net twin: net time only counts, and the order within a class is by net time.
    {.query = "pS_GetGesamteinlaufN",
     .params = kEvent1,
     .columns = "Wertung.WT_REF, Wertung.WT_MillSekNetto",
     .rows = {"3|1001", "2|2380000", "1|2395000", "4|2690000", "7|1450000", "8|1590000"},
     .order = Order::Exact},
    // Race 0 means every race of the current event only.
    {.query = "pS_GetGesEinlKlB",
     .params = {{"iLA_REF", 0}, {"iKL_Geschlecht", "-"}, {"iVA_REF", 1}},
     .columns = "WT_REF, KL_REF, WT_Platz, WT_Zeit",
     .rows = {"3|1|0|00:00:01", "1|1|1|00:40:00", "2|1|2|00:41:40", "4|2|1|00:45:00", "6|3|1|00:25:00",
              "8|3|2|00:26:40"},
     .order = Order::Exact},
    {.query = "pS_GetGesEinlKlB",
     .params = {{"iLA_REF", 0}, {"iKL_Geschlecht", "-"}, {"iVA_REF", 2}},
     .columns = "WT_REF",
     .rows = {"9"}},
    {.query = "pS_GetGesEinlKlB",
     .params = {{"iLA_REF", 0}, {"iKL_Geschlecht", "W"}, {"iVA_REF", 1}},
     .columns = "WT_REF, TN_Geschlecht",
     .rows = {"4|w"}},
    {.query = "pS_GetGesEinlKlB",
     .params = {{"iLA_REF", 2}, {"iKL_Geschlecht", "m"}, {"iVA_REF", 1}},
     .columns = "WT_REF",
     .rows = {"6", "8"},
     .order = Order::Exact},
    {.query = "pS_GetGesEinlKlN",
     .params = {{"iLA_REF", 0}, {"iKL_Geschlecht", "-"}, {"iVA_REF", 1}},
     .columns = "WT_REF, WT_ZeitNetto",
     .rows = {"3|00:00:01", "2|00:39:40", "1|00:39:55", "4|00:44:50", "7|00:24:10", "8|00:26:30"},
     .order = Order::Exact},
    {.query = "pS_GetGesEinlKlN",
     .params = {{"iLA_REF", 0}, {"iKL_Geschlecht", "-"}, {"iVA_REF", 2}},
     .columns = "WT_REF",
     .rows = {"9"}},
    // Across classes and races, by time alone.
    {.query = "pS_GetGesEinlB",
     .params = {{"iLA_REF", 0}, {"iKL_Geschlecht", "-"}, {"iVA_REF", 1}},
     .columns = "WT_REF, DI_Kz",
     .rows = {"3|10W", "6|5", "8|5", "1|10", "2|10", "4|10"},
     .order = Order::Exact},
    {.query = "pS_GetGesEinlB",
     .params = {{"iLA_REF", 0}, {"iKL_Geschlecht", "m"}, {"iVA_REF", 2}},
     .columns = "WT_REF",
     .rows = {"9"}},
    {.query = "pS_GetGesEinlN",
     .params = {{"iLA_REF", 0}, {"iKL_Geschlecht", "-"}, {"iVA_REF", 1}},
     .columns = "WT_REF, WT_MillSek",
     .rows = {"3|1000", "7|0", "8|1600000", "2|2500000", "1|2400000", "4|2700000"},
     .order = Order::Exact},
    {.query = "pS_GetGesEinlN",
     .params = {{"iLA_REF", 1}, {"iKL_Geschlecht", "w"}, {"iVA_REF", 1}},
     .columns = "WT_REF",
     .rows = {"4"}},
    // A Null net time is no net time.
    {.query = "pS_GetGesamteinlaufN",
     .params = kEvent1,
     .setup = {"UPDATE Wertung SET WT_MillSekNetto = NULL WHERE WT_REF = 2"},
     .columns = "Wertung.WT_REF",
     .rows = {"3", "1", "4", "7", "8"},
     .order = Order::Exact},
};

// Where entries share a sort key, the order between them is open: entries 8 and 2 both hold place
// 2 in club 3. The exact-order cases by place therefore read just the key columns, and a second
// case without Order::Exact checks which entries come. Giving entry 3 place 3 puts the fastest
// entry of club 2 last in its club, which tells sorting by place from sorting by time. The two
// Einl queries group by race and not by club, so entries 3, 1, 2, 4 of race 1 precede those of
// race 2.
const QueryCase kTeamsAndRelays[] = {
    // Club key, then the time; a gross time of 0 seconds does not count.
    {.query = "pS_GetMADaten_Time",
     .params = {{"iVA_Ref", 1}},
     .columns = "Wertung.WT_REF, Verein.VE_REF, WT_MillSek",
     .rows = {"6|1|1500000", "3|2|1000", "1|2|2400000", "4|2|2700000", "8|3|1600000", "2|3|2500000"},
     .order = Order::Exact},
    {.query = "pS_GetMADaten_TimeN",
     .params = {{"iVA_Ref", 1}},
     .columns = "Wertung.WT_REF, Verein.VE_REF",
     .rows = {"3|2", "7|2", "1|2", "4|2", "8|3", "2|3"},
     .order = Order::Exact},
    {.query = "pS_GetMADaten_Platz",
     .params = {{"iVA_Ref", 1}},
     .columns = "Verein.VE_REF, WT_Platz",
     .rows = {"1|1", "2|0", "2|1", "2|1", "3|2", "3|2"},
     .order = Order::Exact},
    // The place decides within a club, not the time.
    {.query = "pS_GetMADaten_Platz",
     .params = {{"iVA_Ref", 1}},
     .setup = {"UPDATE Wertung SET WT_Platz = 3 WHERE WT_REF = 3"},
     .columns = "Verein.VE_REF, WT_Platz",
     .rows = {"1|1", "2|1", "2|1", "2|3", "3|2", "3|2"},
     .order = Order::Exact},
    {.query = "pS_GetMADaten_PlatzN",
     .params = {{"iVA_Ref", 1}},
     .setup = {"UPDATE Wertung SET WT_Platz = 3 WHERE WT_REF = 3"},
     .columns = "Verein.VE_REF, WT_Platz",
     .rows = {"2|0", "2|1", "2|1", "2|3", "3|2", "3|2"},
     .order = Order::Exact},
    {.query = "pS_GetMADaten_Platz",
     .params = {{"iVA_Ref", 1}},
     .columns = "Wertung.WT_REF",
     .rows = {"1", "2", "3", "4", "6", "8"}},
    {.query = "pS_GetMADaten_PlatzN",
     .params = {{"iVA_Ref", 1}},
     .columns = "Verein.VE_REF, WT_Platz",
     .rows = {"2|0", "2|0", "2|1", "2|1", "3|2", "3|2"},
     .order = Order::Exact},
    {.query = "pS_GetMADaten_PlatzN",
     .params = {{"iVA_Ref", 1}},
     .columns = "Wertung.WT_REF",
     .rows = {"1", "2", "3", "4", "7", "8"}},
    {.query = "pS_GetMADaten_Einl",
     .params = {{"iVA_Ref", 1}},
     .columns = "Wertung.WT_REF, Wertung.LA_REF",
     .rows = {"3|1", "1|1", "2|1", "4|1", "6|2", "8|2"},
     .order = Order::Exact},
    {.query = "pS_GetMADaten_EinlN",
     .params = {{"iVA_Ref", 1}},
     .columns = "Wertung.WT_REF",
     .rows = {"3", "2", "1", "4", "7", "8"},
     .order = Order::Exact},
    {.query = "pS_GetMADaten_Time",
     .params = {{"iVA_Ref", 2}},
     .columns = "Wertung.WT_REF, VA_Name, LA_Name, DI_Besch, KL_Kz",
     .rows = {"9|Herbstlauf|10 km|10 km Lauf|M30"}},
    // Relay rows by attribute; a relay member needs a gross time.
    {.query = "pS_GetStaffelLauf",
     .params = kEvent1,
     .columns = "Wertung.WT_REF, Wertung.WT_AttribExt",
     .rows = {"6|1,Nordlichter,300,", "8|2,Nordlichter,300,"},
     .order = Order::Exact},
    {.query = "pS_GetStaffelLauf",
     .params = {{"iVA_REF", 0}, {"iLA_REF", 0}},
     .columns = "Wertung.WT_REF",
     .rows = {"9", "6", "8"},
     .order = Order::Exact},
    {.query = "pS_GetStaffelLauf",
     .params = {{"iVA_REF", 1}, {"iLA_REF", 0}},
     .setup = {"UPDATE Wertung SET WT_MillSek = 0 WHERE WT_REF = 6"},
     .columns = "Wertung.WT_REF",
     .rows = {"8"}},
};

// A key of 0 leaves that filter open: participant 3 with the other three keys at 0 gives entries 2
// and 8. Classes 2 and 3 share sort index 1, so entries 4 and 6 tie at place 1, and the first case
// compares only index and place. In search patterns * stands for any text and case is ignored, so
// b* finds Brandt. Renaming Albers to Zander moves participant 1 from first to last, which shows a
// sort by name and not by key. Albers has two receipt rows that tie on the name, hence the
// separate case for start numbers.
const QueryCase kCertificatesAndReceipts[] = {
    // Class sort index, then place; gross seconds above 0 only.
    {.query = "pS_GetUrkundenData",
     .params = {{"iVA_Ref", 1}, {"iLA_Ref", 0}, {"iKL_Ref", 0}, {"iTN_Ref", 0}},
     .columns = "KL_SortIndex, WT_Platz",
     .rows = {"1|1", "1|1", "1|2", "2|0", "2|1", "2|2"},
     .order = Order::Exact},
    {.query = "pS_GetUrkundenData",
     .params = {{"iVA_Ref", 1}, {"iLA_Ref", 1}, {"iKL_Ref", 1}, {"iTN_Ref", 0}},
     .columns = "Wertung.WT_REF, TN_Vorname, VE_Name, DI_Besch, VA_Name, LA_Name",
     .rows = {"3|Fuchs|LG Nordheide|10 km Walking|Stadtlauf|10 km", "1|Albers|LG Nordheide|10 km Lauf|Stadtlauf|10 km",
              "2|Carstens|TV Südstadt|10 km Lauf|Stadtlauf|10 km"},
     .order = Order::Exact},
    // Within a class by place, not by time.
    {.query = "pS_GetUrkundenData",
     .params = {{"iVA_Ref", 1}, {"iLA_Ref", 0}, {"iKL_Ref", 1}, {"iTN_Ref", 0}},
     .setup = {"UPDATE Wertung SET WT_Platz = 3 WHERE WT_REF = 3"},
     .columns = "Wertung.WT_REF",
     .rows = {"1", "2", "3"},
     .order = Order::Exact},
    {.query = "pS_GetUrkundenData",
     .params = {{"iVA_Ref", 0}, {"iLA_Ref", 0}, {"iKL_Ref", 0}, {"iTN_Ref", 3}},
     .columns = "Wertung.WT_REF",
     .rows = {"2", "8"}},
    {.query = "pS_GetUrkundenData",
     .params = {{"iVA_Ref", 2}, {"iLA_Ref", 0}, {"iKL_Ref", 0}, {"iTN_Ref", 0}},
     .columns = "Wertung.WT_REF",
     .rows = {"9"}},
    // One row per finished entry: participant 3 comes twice.
    {.query = "pS_TN_Urkundendruck",
     .params = {{"iVA_Ref", 1}, {"iLA_Ref", 0}, {"iKL_Ref", 0}},
     .columns = "TN_REF, VE_Name",
     .rows = {"1|LG Nordheide", "3|TV Südstadt", "6|LG Nordheide", "2|LG Nordheide", "5|ohne Verein", "3|TV Südstadt"}},
    {.query = "pS_TN_Urkundendruck",
     .params = {{"iVA_Ref", 0}, {"iLA_Ref", 0}, {"iKL_Ref", 4}},
     .columns = "TN_REF",
     .rows = {"7"}},
    {.query = "pS_TN_search_UK",
     .params = {{"iVA_Ref", 1}, {"iLA_Ref", 0}, {"iKL_Ref", 0}, {"iTN_Vorname", "*"}, {"iTN_Zuname", "*"}},
     .columns = "TN_REF, TN_Vorname, TN_Zuname, TN_Jahrgang, VE_Name",
     .rows = {"1|Albers|Jan|1990|LG Nordheide", "2|Brandt|Eva|1988|LG Nordheide", "3|Carstens|Ole|1992|TV Südstadt",
              "3|Carstens|Ole|1992|TV Südstadt", "5|Ehlers|Tom|1995|ohne Verein", "6|Fuchs|Max|1986|LG Nordheide"},
     .order = Order::Exact},
    {.query = "pS_TN_search_UK",
     .params = {{"iVA_Ref", 1}, {"iLA_Ref", 0}, {"iKL_Ref", 0}, {"iTN_Vorname", "b*"}, {"iTN_Zuname", "*"}},
     .columns = "TN_REF",
     .rows = {"2"}},
    {.query = "pS_TN_search_UK",
     .params = {{"iVA_Ref", 1}, {"iLA_Ref", 1}, {"iKL_Ref", 0}, {"iTN_Vorname", "*"}, {"iTN_Zuname", "O*"}},
     .columns = "TN_REF",
     .rows = {"3"}},
    // One row per participant, any time, any event.
    {.query = "pS_GetUkTnList",
     .params = {{"iLA_REF", 0}, {"iKL_REF", 0}, {"iTN_Vorname", "*"}, {"iTN_Zuname", "*"}},
     .columns = "TN_REF, TN_Vorname, TN_Zuname, VE_Name",
     .rows = {"1|Albers|Jan|LG Nordheide", "2|Brandt|Eva|LG Nordheide", "3|Carstens|Ole|TV Südstadt",
              "4|Dahl|Lena|TV Südstadt", "5|Ehlers|Tom|ohne Verein", "6|Fuchs|Max|LG Nordheide",
              "7|Gerdes|Paul|TV Südstadt"},
     .order = Order::Exact},
    {.query = "pS_GetUkTnList",
     .params = {{"iLA_REF", 1}, {"iKL_REF", 0}, {"iTN_Vorname", "*"}, {"iTN_Zuname", "*"}},
     .setup = {"UPDATE Teilnehmer SET TN_Vorname = 'Zander' WHERE TN_REF = 1"},
     .columns = "TN_Vorname",
     .rows = {"Brandt", "Carstens", "Dahl", "Fuchs", "Zander"},
     .order = Order::Exact},
    {.query = "pS_GetUkTnList",
     .params = {{"iLA_REF", 2}, {"iKL_REF", 0}, {"iTN_Vorname", "*"}, {"iTN_Zuname", "*"}},
     .columns = "TN_REF",
     .rows = {"1", "3", "5"},
     .order = Order::Exact},
    // Participant's club and organising club by their own names; any time, paid or not.
    {.query = "pS_GetQuittung",
     .params = {{"iVA_REF", 1}, {"iVE_REF", 3}},
     .columns = "WT_StartNr, WT_Bezahlt, TN_Vorname, TN_Zuname, TN_Jahrgang, KL_Kz, KL_Startgeld, Verein_1.VE_Name,"
                " Verein_2.VE_Name, VA_Name, VA_Ort, VA_Datum, DI_Besch",
     .rows = {"102|0|Carstens|Ole|1992|M30|10|TV Südstadt|LG Nordheide|Stadtlauf|21244/Buchholz|12.05.2024 00:00:00|"
              "10 km Lauf",
              "203|0|Carstens|Ole|1992|MHK|8.5|TV Südstadt|LG Nordheide|Stadtlauf|21244/Buchholz|12.05.2024 00:00:00|"
              "5 km Lauf",
              "105|0|Dahl|Lena|1991|W30|10|TV Südstadt|LG Nordheide|Stadtlauf|21244/Buchholz|12.05.2024 00:00:00|"
              "10 km Lauf"}},
    {.query = "pS_GetQuittung",
     .params = {{"iVA_REF", 1}, {"iVE_REF", 2}},
     .columns = "TN_Vorname",
     .rows = {"Albers", "Albers", "Brandt", "Fuchs"},
     .order = Order::Exact},
    {.query = "pS_GetQuittung",
     .params = {{"iVA_REF", 1}, {"iVE_REF", 2}},
     .columns = "WT_StartNr, WT_Bezahlt",
     .rows = {"101|-1", "202|0", "104|0", "103|-1"}},
    {.query = "pS_GetQuittung",
     .params = {{"iVA_REF", 2}, {"iVE_REF", 3}},
     .columns = "WT_StartNr, Verein_1.VE_Name, Verein_2.VE_Name",
     .rows = {"101|TV Südstadt|TV Südstadt"}},
};

// In the seeded data class keys rise with entry keys: entries 1 to 3 are in class 1, 4 and 5 in
// class 2, 6 to 8 in class 3. Rows in entry order would thus pass without any sort. Moving entry 1
// to class 3 ends this, since an unsorted result would then begin with 3. Entry 6 is the only one
// of club 1, so setting its seconds to 0 removes the club from pS_GetAnzVereine. Joining
// pS_StatDisziplin through the class would list each of the three M30 entries twice, once per
// discipline.
const QueryCase kReportAndStatistics[] = {
    {.query = "pS_VABerichtHeader",
     .params = {{"iVA_REF", 1}},
     .columns = "VA_Name, Veranstaltung.VE_REF, VE_Name, VE_Nummer, VA_Ort",
     .rows = {"Stadtlauf|2|LG Nordheide|2101|21244/Buchholz"}},
    {.query = "pS_VABerichtHeader", .params = {{"iVA_REF", 3}}, .columns = "VA_Name", .rows = {}},
    // Every entry of the event, any time, by class; only what the count reads.
    {.query = "pS_VABerichtCounter",
     .params = {{"iVA_REF", 1}},
     .columns = "KL_REF",
     .rows = {"1", "1", "1", "2", "2", "3", "3", "3"},
     .order = Order::Exact},
    {.query = "pS_VABerichtCounter",
     .params = {{"iVA_REF", 1}},
     .setup = {"UPDATE Wertung SET KL_REF = 3 WHERE WT_REF = 1"},
     .columns = "KL_REF",
     .rows = {"1", "1", "2", "2", "3", "3", "3", "3"},
     .order = Order::Exact},
    {.query = "pS_VABerichtCounter",
     .params = {{"iVA_REF", 1}},
     .columns = "KL_REF, TN_Jahrgang, KL_Geschlecht",
     .rows = {"1|1990|m", "1|1992|m", "1|1986|m", "2|1988|w", "2|1991|w", "3|1995|m", "3|1990|m", "3|1992|m"}},
    {.query = "pS_WT_by_VA_Ref",
     .params = {{"iVA_Ref", 1}},
     .columns = "Wertung.KL_REF",
     .rows = {"1", "1", "1", "2", "2", "3", "3", "3"},
     .order = Order::Exact},
    {.query = "pS_WT_by_VA_Ref",
     .params = {{"iVA_Ref", 1}},
     .setup = {"UPDATE Wertung SET KL_REF = 3 WHERE WT_REF = 1"},
     .columns = "Wertung.KL_REF",
     .rows = {"1", "1", "2", "2", "3", "3", "3", "3"},
     .order = Order::Exact},
    {.query = "pS_WT_by_VA_Ref2",
     .params = {{"iVA_Ref", 1}},
     .columns = "VE_Name",
     .rows = {"LG Nordheide", "LG Nordheide", "LG Nordheide", "LG Nordheide", "ohne Verein", "TV Südstadt",
              "TV Südstadt", "TV Südstadt"},
     .order = Order::Exact},
    {.query = "pS_WT_by_VA_Ref2",
     .params = {{"iVA_Ref", 2}},
     .columns = "WT_REF, VE_Name, KL_Kz, LA_Name, VA_Name",
     .rows = {"9|TV Südstadt|M30|10 km|Herbstlauf"}},
    // Clubs with a finished participant in the event, each once.
    {.query = "pS_GetAnzVereine",
     .params = {{"iVA_Ref", 1}},
     .columns = "VE_REF, VE_Name",
     .rows = {"1|ohne Verein", "2|LG Nordheide", "3|TV Südstadt"}},
    {.query = "pS_GetAnzVereine",
     .params = {{"iVA_Ref", 1}},
     .setup = {"UPDATE Wertung SET WT_Sekunden = 0 WHERE WT_REF = 6"},
     .columns = "VE_REF",
     .rows = {"2", "3"}},
    {.query = "pS_GetAnzVereine", .params = {{"iVA_Ref", 2}}, .columns = "VE_REF", .rows = {"3"}},
    // Each entry once, with its own discipline (M30 has two: entry 3 walks).
    {.query = "pS_StatDisziplin",
     .params = {{"iVA_REF", 1}},
     .columns = "Disziplin.DI_REF, Wertung.WT_REF",
     .rows = {"1|1", "1|2", "2|3", "3|4", "3|5", "4|6", "4|7", "4|8"}},
};

// With iLoadAll 0 an entry needs a gross time; entry 6 is sent although its net time is 0. With 1
// the entries without a time come as well. Entries 5 and 7 both have 0, so the full load compares
// times and not keys, because the order between those two is open. Race 1 asked for under event 2
// gives nothing even when loading all: race and event must both match. The expected text keeps
// Null apart from a blank, as KL_SonderKz and WT_SonderKz show for entry 6.
const QueryCase kUpload[] = {
    {.query = "pS_OnlineUpload",
     .params = {{"iVA_REF", 1}, {"iLA_REF", 0}, {"iKL_Geschlecht", "-"}, {"iLoadAll", 0}},
     .columns = "WT_REF",
     .rows = {"3", "6", "8", "1", "2", "4"},
     .order = Order::Exact},
    // Load all: entries without time first.
    {.query = "pS_OnlineUpload",
     .params = {{"iVA_REF", 1}, {"iLA_REF", 0}, {"iKL_Geschlecht", "-"}, {"iLoadAll", 1}},
     .columns = "WT_MillSek",
     .rows = {"0", "0", "1000", "1500000", "1600000", "2400000", "2500000", "2700000"},
     .order = Order::Exact},
    {.query = "pS_OnlineUpload",
     .params = {{"iVA_REF", 1}, {"iLA_REF", 1}, {"iKL_Geschlecht", "w"}, {"iLoadAll", 1}},
     .columns = "WT_REF, WT_Platz, WT_StartNr, WT_Bezahlt, TN_Vorname, KL_Geschlecht, KL_JGvon, KL_JGbis,"
                " KL_Startgeld, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis",
     .rows = {"5|0|105|0|Dahl|w|1985|1994|10|-1|100|199", "4|1|104|0|Brandt|w|1985|1994|10|-1|100|199"},
     .order = Order::Exact},
    {.query = "pS_OnlineUpload",
     .params = {{"iVA_REF", 1}, {"iLA_REF", 0}, {"iKL_Geschlecht", "m"}, {"iLoadAll", 0}},
     .columns = "WT_REF, KL_SonderKz, WT_SonderKz, WT_AttribExt, WT_MillSekNetto",
     .rows = {"3|FW| |<null>|1001", "6|<null>| |1,Nordlichter,300,|0", "8|<null>| |2,Nordlichter,300,|1590000",
              "1|FW|FW|<null>|2395000", "2|FW| |<null>|2380000"},
     .order = Order::Exact},
    {.query = "pS_OnlineUpload",
     .params = {{"iVA_REF", 2}, {"iLA_REF", 1}, {"iKL_Geschlecht", "-"}, {"iLoadAll", 1}},
     .columns = "WT_REF",
     .rows = {}},
};

// Inner joins: an entry whose related row is gone (relations put off for the
// case) is left out; the team data need no discipline, the receipt needs the
// organising club.
const QueryCase kMissingRows[] = {
    {.query = "pS_GetGesamteinlaufB",
     .params = kEvent1,
     .setup = {"PRAGMA defer_foreign_keys = ON", "DELETE FROM Disziplin WHERE DI_REF = 4"},
     .columns = "Wertung.WT_REF",
     .rows = {"3", "1", "2", "4"},
     .order = Order::Exact},
    {.query = "pS_GetStartlisteSTN",
     .params = kEvent1,
     .setup = {"PRAGMA defer_foreign_keys = ON", "DELETE FROM Verein WHERE VE_REF = 3"},
     .columns = "WT_StartNr",
     .rows = {"101", "103", "104", "201", "202"},
     .order = Order::Exact},
    {.query = "pS_WT_by_VA_Ref",
     .params = {{"iVA_Ref", 1}},
     .setup = {"PRAGMA defer_foreign_keys = ON", "DELETE FROM Disziplin WHERE DI_REF = 4",
               "DELETE FROM Teilnehmer WHERE TN_REF = 2"},
     .columns = "Wertung.WT_REF",
     .rows = {"1", "2", "3", "5", "6", "7", "8"}},
    {.query = "pS_GetQuittung",
     .params = {{"iVA_REF", 1}, {"iVE_REF", 3}},
     .setup = {"PRAGMA defer_foreign_keys = ON", "DELETE FROM Verein WHERE VE_REF = 2"},
     .columns = "WT_StartNr",
     .rows = {}},
    {.query = "pS_GetQuittung",
     .params = {{"iVA_REF", 2}, {"iVE_REF", 3}},
     .setup = {"PRAGMA defer_foreign_keys = ON", "DELETE FROM Verein WHERE VE_REF = 2"},
     .columns = "WT_StartNr",
     .rows = {"101"}},
};

// GoogleTest builds a new fixture object for each TEST_F, so every test here starts with its own
// race day and cannot be upset by another. The cases of one table do share a database within their
// test.
class ListQueries : public ::testing::Test {
protected:
    // Used in two ways: db() gives the database that the case helpers work on, and the arrow
    // operator reaches queryDef, which fetches a stored query by name.
    RaceDayFixture day;
};

} // namespace

// One case renumbers entries so that race and number disagree: entry 1 of race 1 gets 150 and
// entry 7 of race 2 gets 99. The expected list runs 105, 150, 99, 201; a sort by number alone
// would begin with 99.
TEST_F(ListQueries, StartLists)
{
    runQueryCases(day.db(), kStartLists);
}

// The last case covers Null beside the zeros in the seeded data. A comparison with Null is not
// true in SQL, so entry 2 drops out of the net list once its net time is Null, just as entry 6
// does with 0.
TEST_F(ListQueries, FinishListsByGrossAndNetTime)
{
    runQueryCases(day.db(), kFinishLists);
}

// Relay rows follow the attribute across races: with event 0 the order is 9, 6, 8 although entry 9
// belongs to race 3. Setting the gross time of entry 6 to 0 leaves only entry 8 in event 1.
TEST_F(ListQueries, TeamAndRelayData)
{
    runQueryCases(day.db(), kTeamsAndRelays);
}

// The receipt uses the club table twice, and event 1 is where a mix-up would show: the
// participants of club 3 come with TV Südstadt as Verein_1 and LG Nordheide as Verein_2. In event
// 2 both are TV Südstadt. Dahl, entry 5, has no time and still gets a receipt row but no
// certificate. A paid entry shows -1, an unpaid one 0.
TEST_F(ListQueries, CertificatesLabelsAndReceipts)
{
    runQueryCases(day.db(), kCertificatesAndReceipts);
}

// pS_WT_by_VA_Ref and pS_WT_by_VA_Ref2 return the same columns and differ in their sort: class key
// in the first, club name in the second. The names again sort without regard to case, which keeps
// ohne Verein between the other two clubs.
TEST_F(ListQueries, EventReportAndStatistics)
{
    runQueryCases(day.db(), kReportAndStatistics);
}

// The upload is ordered by gross time across races and classes, so entries 6 and 8 of race 2 stand
// between entries 3 and 1 of race 1. In the women's full load entry 5 precedes entry 4 for the
// same reason: 0 is less than 2700000.
TEST_F(ListQueries, ResultsUpload)
{
    runQueryCases(day.db(), kUpload);
}

// Each deletion hits rows whose loss can be counted. Without discipline 4 the gross list loses
// entries 6 and 8. Without club 3 the start list loses 102, 105 and 203. pS_WT_by_VA_Ref keeps
// entries 6 to 8 without their discipline but loses entry 4 with participant 2. Club 2 organises
// event 1, so deleting it empties the receipts for club 3 there, though those participants and
// their club remain; the receipt in event 2, organised by club 3, stays.
TEST_F(ListQueries, EntriesWithoutTheirRelatedRowsAreLeftOut)
{
    runQueryCases(day.db(), kMissingRows);
}

// Guards against a query being added to the catalogue without a case to go with it.
TEST_F(ListQueries, EveryQueryOfTheGroupIsCoveredByACase)
{
    // A new case table must be added to this list, or its queries do not count as covered.
    // kMissingRows is not passed and need not be: its four queries have cases in the tables that
    // are.
    expectEveryQueryHasACase(catalogLists(), {kStartLists, kFinishLists, kTeamsAndRelays, kCertificatesAndReceipts,
                                              kReportAndStatistics, kUpload});
}

// The names callers read the columns by, in the order the lists expect them.
TEST_F(ListQueries, ColumnsComeUnderTheNamesCallersRead)
{
    dao::Database &db = day.db();
    // Expected and actual lists are compared as a whole, so a renamed, added, dropped or moved
    // column fails. The entries of kStartColumns name single fields; elsewhere in this test
    // expectedColumns is given bare table names.
    const QStringList start = expectedColumns(names(kStartColumns, std::size(kStartColumns)));
    for (const char *query : {"pS_GetStartlisteSTN", "pS_GetStartlisteTN", "pS_GetStartlisteVE"})
        EXPECT_EQ(queryColumns(db, query, kEvent1), start) << query;
    // The class start list has the same fields, with TN_StartpassNr ahead of TN_Zusatzinfo.
    // Swapping positions 6 and 7 in a copy states just that difference and leaves the shared list
    // as it is for the relay check.
    QStringList ak = start;
    ak.swapItemsAt(6, 7);
    EXPECT_EQ(queryColumns(db, "pS_GetStartlisteAK", kEvent1), ak);
    QStringList relay = start;
    // The relay list returns the relay attribute in the place where the others have WT_SonderKz.
    // The name is written in lower case because it goes in after expectedColumns has run, and
    // column names are compared in lower case here, as the written-out receipt list shows.
    relay[2] = QStringLiteral("wt_attribext");
    EXPECT_EQ(queryColumns(db, "pS_GetStartlisteStaffel", kEvent1), relay);

    // Wertung is named twice on purpose: the finish lists return the entry's fields a second time
    // after the discipline. This is why the cases read them as Wertung.WT_MillSek and not by the
    // bare field name.
    const QStringList finish = expectedColumns(
        {"Wertung", "Teilnehmer", "Verein", "Altersklasse", "Disziplin", "Wertung", "Veranstaltung", "Lauf"});
    for (const char *query : {"pS_GetGesamteinlaufB", "pS_GetGesamteinlaufN", "pS_GetStaffelLauf"})
        EXPECT_EQ(queryColumns(db, query, kEvent1), finish) << query;

    // The four lists filtered by sex take a third parameter, so kEvent1 does not fit them. The
    // values do not matter for the columns; they only have to complete the set.
    const QueryParams bySex = {{"iLA_REF", 0}, {"iKL_Geschlecht", "-"}, {"iVA_REF", 1}};
    for (const char *query : {"pS_GetGesEinlKlB", "pS_GetGesEinlKlN"})
        EXPECT_EQ(queryColumns(db, query, bySex), expectedColumns(names(kSexColumnsKl, std::size(kSexColumnsKl))))
            << query;
    // These two lack the net time fields and carry DI_Kz, so they need their own list and cannot
    // join the loop above.
    for (const char *query : {"pS_GetGesEinlB", "pS_GetGesEinlN"})
        EXPECT_EQ(queryColumns(db, query, bySex), expectedColumns(names(kSexColumns, std::size(kSexColumns)))) << query;

    // The six team queries hold the same tables and differ only in filter and sort, so code that
    // reads one can read the others. Wertung occurs once here, which lets WT_MillSek be read
    // without its table.
    const QStringList team =
        expectedColumns({"Wertung", "Teilnehmer", "Verein", "Veranstaltung", "Lauf", "Disziplin", "Altersklasse"});
    for (const char *query : {"pS_GetMADaten_Time", "pS_GetMADaten_TimeN", "pS_GetMADaten_Platz",
                              "pS_GetMADaten_PlatzN", "pS_GetMADaten_Einl", "pS_GetMADaten_EinlN"})
        EXPECT_EQ(queryColumns(db, query, {{"iVA_Ref", 1}}), team) << query;

    // Seven tables, as in the team data, but in another order; since order counts in the
    // comparison, the team list cannot be reused.
    EXPECT_EQ(
        queryColumns(db, "pS_GetUrkundenData", {{"iVA_Ref", 1}, {"iLA_Ref", 0}, {"iKL_Ref", 0}, {"iTN_Ref", 0}}),
        expectedColumns({"Wertung", "Teilnehmer", "Verein", "Altersklasse", "Disziplin", "Veranstaltung", "Lauf"}));
    // Only participant and club come back, although the query filters by event, race and class. A
    // participant with two finished entries therefore gives two rows that look the same, as
    // participant 3 does.
    EXPECT_EQ(queryColumns(db, "pS_TN_Urkundendruck", {{"iVA_Ref", 1}, {"iLA_Ref", 0}, {"iKL_Ref", 0}}),
              expectedColumns({"Teilnehmer", "Verein"}));
    // Written out by hand because the club table comes in under two aliases. Without the prefixes
    // verein_1 and verein_2 both columns would be called ve_name and could not be told apart.
    EXPECT_EQ(
        queryColumns(db, "pS_GetQuittung", {{"iVA_REF", 1}, {"iVE_REF", 2}}),
        QStringList({"wt_startnr", "wt_bezahlt", "tn_vorname", "tn_zuname", "tn_jahrgang", "kl_kz", "kl_startgeld",
                     "verein_1.ve_name", "verein_2.ve_name", "va_name", "va_ort", "va_datum", "di_besch"}));
    EXPECT_EQ(queryColumns(db, "pS_VABerichtHeader", {{"iVA_REF", 1}}), expectedColumns({"Veranstaltung", "Verein"}));
    // The fourth column, wt_millsek, does not appear in the row cases for this query, so this
    // check is what holds it in place.
    EXPECT_EQ(queryColumns(db, "pS_VABerichtCounter", {{"iVA_REF", 1}}),
              QStringList({"kl_ref", "tn_jahrgang", "kl_geschlecht", "wt_millsek"}));
    // No discipline table appears here, which fits the case in kMissingRows where entries outlive
    // their deleted discipline.
    for (const char *query : {"pS_WT_by_VA_Ref", "pS_WT_by_VA_Ref2"})
        EXPECT_EQ(queryColumns(db, query, {{"iVA_Ref", 1}}),
                  expectedColumns({"Wertung", "Teilnehmer", "Verein", "Altersklasse", "Lauf", "Veranstaltung"}))
            << query;
    // Only club fields are returned. With entry fields among them a club would have a different
    // row for each finished entry, and listing each club once would no longer work.
    EXPECT_EQ(queryColumns(db, "pS_GetAnzVereine", {{"iVA_Ref", 1}}), expectedColumns({"Verein"}));
    EXPECT_EQ(queryColumns(db, "pS_StatDisziplin", {{"iVA_REF", 1}}), expectedColumns({"Disziplin", "Wertung"}));
    EXPECT_EQ(
        queryColumns(db, "pS_OnlineUpload", {{"iVA_REF", 1}, {"iLA_REF", 0}, {"iKL_Geschlecht", "-"}, {"iLoadAll", 0}}),
        expectedColumns(names(kUploadColumns, std::size(kUploadColumns))));
}

// The gross finish list reads the time as "Wertung.WT_MillSek"; the team data as "WT_MillSek".
TEST_F(ListQueries, DoubledEntryFieldsAreReadTableQualified)
{
    // Parameters have to be set before the recordset is opened, because the query runs with the
    // values it has at that moment. Race 1 of event 1 starts with entry 3, whose time of 1000 is
    // far below the others, so the first row is known: start number 103.
    dao::QueryDef finish = day->queryDef("pS_GetGesamteinlaufB");
    finish.setParameter("iVA_REF", 1);
    finish.setParameter("iLA_REF", 1);
    dao::Recordset rs = finish.openRecordset();
    // ASSERT ends the test at once, so no field is read when there is no current row. EXPECT would
    // carry on into the reads below.
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field("Wertung.WT_MillSek").toLongLong(), 1000);
    EXPECT_EQ(rs.field("Wertung.WT_StartNr").toInt(), 103);

    // The first team row is not the fastest entry. Club key 1 comes before club key 2, so entry 6
    // with 1500000 precedes entry 3 with 1000; reading 1000 here would mean the club sort is lost.
    dao::QueryDef team = day->queryDef("pS_GetMADaten_Time");
    team.setParameter("iVA_Ref", 1);
    dao::Recordset teamRows = team.openRecordset();
    ASSERT_FALSE(teamRows.eof());
    EXPECT_EQ(teamRows.field("WT_MillSek").toLongLong(), 1500000);
}

// Needs no database, only the catalogue, hence a plain TEST without the race day.
TEST(ListCatalogue, IdsAndNames)
{
    // Pins each id to its query name. The ids have gaps, from 1 to 113 for instance, so they
    // cannot be derived from the position in the list and must be written out. A new list query
    // needs its pair here as well as a case in one of the tables above.
    const std::pair<int, const char *> expected[] = {
        {1, "pS_GetGesEinlB"},         {113, "pS_TN_search_UK"},      {126, "pS_GetUkTnList"},
        {127, "pS_GetUrkundenData"},   {128, "pS_GetStartlisteAK"},   {129, "pS_GetStartlisteSTN"},
        {130, "pS_GetStartlisteTN"},   {131, "pS_GetStartlisteVE"},   {132, "pS_GetGesamteinlaufB"},
        {133, "pS_GetGesEinlKlB"},     {134, "pS_GetQuittung"},       {144, "pS_VABerichtHeader"},
        {146, "pS_VABerichtCounter"},  {148, "pS_GetMADaten_Time"},   {149, "pS_GetMADaten_Platz"},
        {150, "pS_GetMADaten_Einl"},   {166, "pS_TN_Urkundendruck"},  {193, "pS_WT_by_VA_Ref"},
        {194, "pS_WT_by_VA_Ref2"},     {198, "pS_GetAnzVereine"},     {204, "pS_StatDisziplin"},
        {212, "pS_OnlineUpload"},      {227, "pS_GetStaffelLauf"},    {228, "pS_GetStartlisteStaffel"},
        {232, "pS_GetGesamteinlaufN"}, {233, "pS_GetGesEinlKlN"},     {234, "pS_GetGesEinlN"},
        {235, "pS_GetMADaten_TimeN"},  {236, "pS_GetMADaten_PlatzN"}, {237, "pS_GetMADaten_EinlN"},
    };
    expectCatalogEntries(catalogLists(), expected);
}
