/*
 * Runs the queries of the people catalogue against a small fixed database and compares what they
 * return or change. A case names a query, its parameters and any preparing statements, then the
 * expected rows, or the affected count or error together with a SELECT that shows the table
 * afterwards. The case tables share one fixture and refer to its ids, and their results fit only
 * if a case starts from the untouched fixture: pD_LVA_all empties Landesverband, yet later cases
 * still expect its three rows. Further tests cover column layout, the size of the catalogue, its
 * ids and the case of query names.
 */
#include "db/querycatalog.h"
#include "querycases.h"

#include <gtest/gtest.h>

// Clubs, regional associations, participants, registrations and chip numbers.
//
// Fixture: clubs 1 "ohne Verein", 2 "LG Nord", 3 "lg süd", 4 "TV Ost" (a
// participant, no entries), 5 "Organisator" (organises both events, no
// participants), 6 "Leer" (nothing refers to it). Events 1 (races 10, 11) and 2
// (race 20). Participants: 1 Maier Anna (club 2, entries in races 10 and 11),
// 2 Müller Bernd (club 2, race 10), 3 Maier Anna (club 3, race 20: the same
// person in another club), 4 Schulz Carl (club 4, no entry), 5 maier anna
// (club 2, no entry: equal to 1 but for case), 6 Ärger Dora (club 1, race 20).

namespace {

// Parents come before children, because the database refuses a row whose parent is absent: a
// participant for club 99 ends in error 3201. The ids are written out, and the insert cases count
// on the next free one, such as 7 for a club and 4 for a registration. TN_Vorname holds the
// surname and TN_Zuname the given name; likewise AM_Vorname holds the surname and AM_Name the
// given name. Association code NRW is there twice, so nothing may rely on it being unique. A
// changed row or id shifts the expected results in many cases.
const QStringList kFixture = {
    "INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Landesverbände) VALUES (1, NULL, 'ohne Verein', NULL), "
    "(2, 1234, 'LG Nord', '/NRW'), (3, 1299, 'lg süd', '/BY/BW'), (4, 2100, 'TV Ost', NULL), "
    "(5, 3000, 'Organisator', NULL), (6, NULL, 'Leer', NULL)",
    "INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) VALUES (1, 'Standard', 'Std', 0)",
    "INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF) VALUES (1, 'Stadtlauf', 5, 1), "
    "(2, 'Waldlauf', 5, 1)",
    "INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) VALUES "
    "(10, 'Hauptlauf', 1, 0, 0, 0), (11, 'Kinderlauf', 1, 0, 0, 0), (20, 'Hauptlauf', 2, 0, 0, 0)",
    "INSERT INTO Altersklasse (KL_REF, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, KL_JGbis, "
    "KL_Startgeld) VALUES (100, 10, 'H', 'Hauptklasse', 'm', 1900, 2020, 0), "
    "(110, 11, 'K', 'Kinder', 'm', 1900, 2020, 0), (200, 20, 'H', 'Hauptklasse', 'm', 1900, 2020, 0)",
    "INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (1000, '10K', 100, '10 km'), "
    "(1100, '1K', 110, '1 km'), (2000, '10K', 200, '10 km')",
    "INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Straße, TN_Plz, TN_Ort, TN_Tel, "
    "TN_StartpassNr, TN_Geschlecht, TN_Zusatzinfo) VALUES "
    "(1, 'Maier', 2, 'Anna', 1990, 'Weg 1', '11111', 'Adorf', 'a@x.de', '123', 'w', ' '), "
    "(2, 'Müller', 2, 'Bernd', 1985, 'Gasse 2', '22222', 'Bdorf', '0123', '0', 'm', 'info'), "
    "(3, 'Maier', 3, 'Anna', 1990, NULL, NULL, NULL, NULL, '-', 'w', NULL), "
    "(4, 'Schulz', 4, 'Carl', 1970, NULL, NULL, NULL, NULL, '555', 'm', NULL), "
    "(5, 'maier', 2, 'anna', 1990, NULL, NULL, NULL, NULL, ' ', 'W', NULL), "
    "(6, 'Ärger', 1, 'Dora', 2001, NULL, NULL, NULL, NULL, NULL, 'w', NULL)",
    "INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, TN_REF, WT_Platz, WT_MillSek) VALUES "
    "(1, 1000, 10, 100, 1, 0, 0), (2, 1100, 11, 110, 1, 0, 0), (3, 1000, 10, 100, 2, 0, 0), "
    "(4, 2000, 20, 200, 3, 0, 0), (5, 2000, 20, 200, 6, 0, 0)",
    "INSERT INTO Landesverband (LVA_REF, LVA_Kz, LVA_Beschreibung) VALUES (1, 'NRW', 'Nordrhein'), "
    "(2, 'BY', 'Bayern'), (3, 'NRW', 'Doppelt')",
    "INSERT INTO Anmeldung (AM_REF, AM_Name, VA_REF, AM_Vorname, AM_Jahrgang, AM_Verein, AM_Chipnummer, "
    "AM_StartpassNr, AM_Geschlecht, AM_EMail, AM_Lauf) VALUES "
    "(1, 'Anna', 1, 'Maier', 1990, 'LG Nord', 0, '123', 'w', 'a@x.de', 'Hauptlauf'), "
    "(2, 'Bernd', 1, 'Müller', 1985, 'LG Nord', 12, '0', 'm', '-', 'Hauptlauf'), "
    "(3, 'Anna', 2, 'Maier', 1990, 'LG Nord', 0, '123', 'w', 'a@x.de', 'Hauptlauf')",
    // Chip 3 names a participant that does not exist: nothing ties chips to participants.
    "INSERT INTO Chip (CH_REF, TN_REF, CH_ChipNummer) VALUES (1, 1, 'C-100'), (2, 2, 'C-200'), (3, 99, 'C-999')",
};

// Participants ordered surname first; number 5 (equal to 1 but for case) left
// out so that equal names read alike.
const QStringList kWithoutFive = {"DELETE FROM Teilnehmer WHERE TN_REF = 5"};

// The values all differ, so a query that writes a parameter to the wrong field shows up in the
// expected row, whose fields follow the table and not this list: 7|4711|Neu|Str 1|/HE|Hans and so
// on. The name and number are also new to the fixture, so the plain insert succeeds and the
// variants fail only through the one value they replace. It has to stay above kClubCases, which is
// built from it at start-up, since constants of one source file are initialised in the order they
// are defined.
const QueryParams kNewClub = {{"iVE_Nummer", 4711},
                              {"iVE_Name", "Neu"},
                              {"iVE_Landesverbände", "/HE"},
                              {"iVE_Ansprechpartner", "Hans"},
                              {"iVE_Straße", "Str 1"},
                              {"iVE_Plz", "12345"},
                              {"iVE_Ort", "Ort"},
                              {"iVE_Tel", "tel"},
                              {"iVE_Fax", "fax"},
                              {"iVE_EMail", "mail"},
                              {"iVE_Http", "http"}};

// Gives a copy of a parameter list with one value replaced, so a case can state just its
// difference from the base list. The list is taken by value, and the shared constants stay as they
// are. The name must match exactly, including case, although the cases themselves write both
// iVE_REF and iVE_Ref. A name that is not in the list changes nothing and raises no error, so a
// misspelt one leaves the case running with the base values.
QueryParams with(QueryParams params, const QString &name, const QVariant &value)
{
    // There is no break after a match, so if a name were in the list twice, both values would
    // change.
    for (auto &p : params)
        if (p.first == name)
            p.second = value;
    return params;
}

// Puts a further parameter in front of a copied list, for queries that take the same values plus a
// key: kNewClub with iVE_REF 50 serves pI_VE_Import. It does not look whether the name is already
// there. With a present name the list would hold it twice, so use with() to replace a value.
QueryParams prepend(const QueryParams &params, const QString &name, const QVariant &value)
{
    QueryParams out = {{name, value}};
    out.insert(out.end(), params.begin(), params.end());
    return out;
}

// Club 4 exists in the fixture, which the insert needs; replacing it with 99 gives the case for
// error 3201 and leaves six participants. The row comes back in table order, with the club between
// the two names: 7|Neu|4|Nina|2000|Str|1|Ort|tel|77|w|info. With iTN_REF 40 in front, pI_TN_Import
// must keep that 40 and not hand out the next id.
const QueryParams kNewParticipant = {
    {"iVE_REF", 4},          {"iTN_Vorname", "Neu"},    {"iTN_Zuname", "Nina"},    {"iTN_Jahrgang", 2000},
    {"iTN_Geschlecht", "w"}, {"iTN_Straße", "Str"},     {"iTN_Plz", "1"},          {"iTN_Ort", "Ort"},
    {"iTN_Tel", "tel"},      {"iTN_StartpassNr", "77"}, {"iTN_Zusatzinfo", "info"}};

// The person of registration 2, this time for event 2. It is accepted because the event belongs to
// what makes a registration unique. Chip number 0 already stands in registrations 1 and 3, so
// repeated zeros must not collide either. The variant with 32768, one more than a signed 16-bit
// integer can hold, is refused with 3349 and adds no row.
const QueryParams kNewRegistration = {{"iVA_REF", 2},           {"iAM_Name", "Bernd"},    {"iAM_Vorname", "Müller"},
                                      {"iAM_Jahrgang", 1985},   {"iAM_Geschlecht", "m"},  {"iAM_Verein", "LG Nord"},
                                      {"iAM_Chipnummer", 0},    {"iAM_StartpassNr", "0"}, {"iAM_EMail", "-"},
                                      {"iAM_Lauf", "Hauptlauf"}};

// Registration 1 again, written in other case.
const QueryParams kRegistrationOne = {{"iVA_REF", 1},         {"iAM_Name", "anna"},     {"iAM_Vorname", "MAIER"},
                                      {"iAM_Jahrgang", 1990}, {"iAM_Geschlecht", "W"},  {"iAM_Verein", "lg nord"},
                                      {"iAM_Chipnummer", 0},  {"iAM_StartpassNr", "1"}, {"iAM_EMail", "-"},
                                      {"iAM_Lauf", "-"}};

// The fixture ends at AM_REF 3, so this lists just the rows a case has added. A fourth
// registration in the fixture would appear here and break the cases of both pI_AM_OhneReferenz and
// pI_AM.
constexpr const char *kNewRegistrationCheck = "SELECT * FROM Anmeldung WHERE AM_REF > 3";

// clang-format off
const std::vector<QueryCase> kClubCases = {
    {.query = "pI_LVA_OhneReferenz", .params = {{"iLVA_Kz", "HE"}, {"iLVA_Beschreibung", "Hessen"}},
     .affected = 1, .check = "SELECT * FROM Landesverband WHERE LVA_REF > 3", .checkRows = {"4|HE|Hessen"}},
    {.query = "pI_VE_OhneReferenz", .params = kNewClub, .affected = 1,
     .check = "SELECT * FROM Verein WHERE VE_REF > 6",
     .checkRows = {"7|4711|Neu|Str 1|/HE|Hans|12345|Ort|tel|fax|mail|http"}},
    {.query = "pI_VE_OhneReferenz", .params = with(kNewClub, "iVE_Name", "LG NORD"), .error = 3022,
     .check = "SELECT COUNT(*) FROM Verein", .checkRows = {"6"}},
    {.query = "pI_VE_OhneReferenz", .params = with(kNewClub, "iVE_Nummer", 32768), .error = 3349,
     .check = "SELECT COUNT(*) FROM Verein", .checkRows = {"6"}},
    {.query = "pI_VE_OhneReferenz", .params = with(kNewClub, "iVE_Plz", ""), .error = 3315,
     .check = "SELECT COUNT(*) FROM Verein", .checkRows = {"6"}},
    {.query = "pI_VE_OhneReferenz", .params = with(kNewClub, "iVE_Landesverbände", "/NRW/BY/BW/HE/SH/NI/HH/HB/SN/RP/"),
     .error = 3163, .check = "SELECT COUNT(*) FROM Verein", .checkRows = {"6"}},
    {.query = "pI_VE_Import", .params = prepend(kNewClub, "iVE_REF", 50), .affected = 1,
     .check = "SELECT * FROM Verein WHERE VE_REF > 6",
     .checkRows = {"50|4711|Neu|Str 1|/HE|Hans|12345|Ort|tel|fax|mail|http"}},
    {.query = "pI_LVA_Import", .params = {{"iLVA_REF", 10}, {"iLVA_Kz", "SH"}, {"iLVA_Beschreibung", "Nord"}},
     .affected = 1, .check = "SELECT * FROM Landesverband WHERE LVA_REF > 3", .checkRows = {"10|SH|Nord"}},
    {.query = "pD_VE_all", .error = 3200, .check = "SELECT COUNT(*) FROM Verein", .checkRows = {"6"}},
    {.query = "pD_VE_all",
     .setup = {"DELETE FROM Wertung", "DELETE FROM Teilnehmer", "DELETE FROM Disziplin", "DELETE FROM Altersklasse",
               "DELETE FROM Lauf", "DELETE FROM Anmeldung", "DELETE FROM Veranstaltung"},
     .affected = 6, .check = "SELECT COUNT(*) FROM Verein", .checkRows = {"0"}},
    {.query = "pD_LVA_all", .affected = 3, .check = "SELECT COUNT(*) FROM Landesverband", .checkRows = {"0"}},
    {.query = "pS_VE_GetAllValues", .columns = "VE_REF", .rows = {"6", "2", "3", "1", "5", "4"},
     .order = Order::Exact},
    {.query = "pS_LVA_GetAllValues", .columns = "LVA_REF,LVA_Kz,LVA_Beschreibung",
     .rows = {"1|NRW|Nordrhein", "2|BY|Bayern", "3|NRW|Doppelt"}},
    {.query = "pS_VE_GetBy_VERef", .params = {{"iVE_REF", 0}}, .columns = "VE_REF",
     .rows = {"6", "2", "3", "1", "5", "4"}, .order = Order::Exact},
    {.query = "pS_VE_GetBy_VERef", .params = {{"iVE_Ref", 3}}, .columns = "VE_REF,VE_Name", .rows = {"3|lg süd"}},
    {.query = "pS_LVA_GetBy_LVARef", .params = {{"iLVA_REF", 2}}, .columns = "LVA_Kz", .rows = {"BY"}},
    {.query = "pS_LVA_GetBy_LVARef", .params = {{"iLVA_REF", 0}}, .columns = "LVA_REF", .rows = {"1", "2", "3"}},
    {.query = "pS_VE_GetByIndex", .params = {{"iVE_REF", 2}}, .columns = "VE_REF,VE_Nummer,VE_Name,VE_Landesverbände",
     .rows = {"2|1234|LG Nord|/NRW"}},
    {.query = "pS_VE_GetByIndex", .params = {{"iVE_REF", 0}}, .columns = "VE_REF", .rows = {}},
    {.query = "pS_CheckVerein", .params = {{"iVE_Name", "LG SÜD"}}, .columns = "VE_REF", .rows = {"3"}},
    {.query = "pS_CheckVerein", .params = {{"iVE_Name", "LG*"}}, .columns = "VE_REF", .rows = {}},
    {.query = "pS_VE_Search", .params = {{"iVE_Nummer", "12*"}, {"iVE_Name", "*"}}, .columns = "VE_REF",
     .rows = {"2", "3"}},
    {.query = "pS_VE_Search", .params = {{"iVE_Nummer", "*"}, {"iVE_Name", "lg*"}}, .columns = "VE_REF",
     .rows = {"2", "3"}},
    {.query = "pS_VE_Search", .params = {{"iVE_Nummer", "2100"}, {"iVE_Name", "t? ost"}}, .columns = "VE_REF",
     .rows = {"4"}},
    {.query = "pS_VE_Search", .params = {{"iVE_Nummer", "*"}, {"iVE_Name", "*"}}, .columns = "VE_REF",
     .rows = {"2", "3", "4", "5"}},
    {.query = "pU_VE_by_VERef", .params = {{"iVE_REF", 4}, {"iVE_Name", "TV West"}, {"iVE_Landesverbände", "/BY"}},
     .affected = 1, .check = "SELECT VE_REF, VE_Nummer, VE_Name, VE_Landesverbände FROM Verein WHERE VE_REF IN (2, 4)",
     .checkRows = {"2|1234|LG Nord|/NRW", "4|2100|TV West|/BY"}},
    // Club 4 has a participant without entries; club 2 comes once for three entries.
    {.query = "pS_VE_GetBy_VARef", .params = {{"iVA_REF", 1}}, .columns = "VE_REF", .rows = {"2"},
     .order = Order::Exact},
    {.query = "pS_VE_GetBy_VARef", .params = {{"iVA_REF", 2}}, .columns = "VE_REF,VE_Name",
     .rows = {"3|lg süd", "1|ohne Verein"}, .order = Order::Exact},
    {.query = "pS_VE_GetBy_VARef", .params = {{"iVA_REF", 0}}, .columns = "VE_REF", .rows = {"2", "3", "1"},
     .order = Order::Exact},
    // The clubs of the entries, each once, by name: per event, per race, of all events.
    {.query = "pS_VE_GetBy_LARef", .params = {{"iVA_REF", 1}, {"iLA_REF", 0}}, .columns = "VE_REF,VE_Name",
     .rows = {"2|LG Nord"}, .order = Order::Exact},
    {.query = "pS_VE_GetBy_LARef", .params = {{"iVA_REF", 2}, {"iLA_REF", 20}}, .columns = "VE_REF",
     .rows = {"3", "1"}, .order = Order::Exact},
    {.query = "pS_VE_GetBy_LARef", .params = {{"iVA_REF", 2}, {"iLA_REF", 10}}, .columns = "VE_REF", .rows = {}},
    {.query = "pS_VE_GetBy_LARef", .params = {{"iVA_REF", 0}, {"iLA_REF", 0}}, .columns = "VE_REF",
     .rows = {"2", "3", "1"}, .order = Order::Exact},
    {.query = "pU_MergeVereine", .params = {{"iOldVE_Ref", 3}, {"iNewVE_Ref", 2}}, .affected = 1,
     .check = "SELECT TN_REF, VE_REF FROM Teilnehmer WHERE TN_REF IN (2, 3)", .checkRows = {"2|2", "3|2"}},
    {.query = "pU_MergeVereine", .params = {{"iOldVE_Ref", 5}, {"iNewVE_Ref", 2}}, .affected = 0,
     .check = "SELECT VA_REF, VE_REF FROM Veranstaltung", .checkRows = {"1|5", "2|5"}},
    {.query = "pD_VE_By_VE_Ref", .params = {{"iVE_REF", 6}}, .affected = 1, .check = "SELECT COUNT(*) FROM Verein",
     .checkRows = {"5"}},
    {.query = "pD_VE_By_VE_Ref", .params = {{"iVE_REF", 2}}, .error = 3200, .check = "SELECT COUNT(*) FROM Verein",
     .checkRows = {"6"}},
    // An organiser without participants cannot go either.
    {.query = "pD_VE_By_VE_Ref", .params = {{"iVE_REF", 5}}, .error = 3200, .check = "SELECT COUNT(*) FROM Verein",
     .checkRows = {"6"}},
    {.query = "pU_Verein",
     .params = prepend(with(kNewClub, "iVE_Name", "TV West"), "iVE_Ref", 4), .affected = 1,
     .check = "SELECT * FROM Verein WHERE VE_REF = 4",
     .checkRows = {"4|4711|TV West|Str 1|/HE|Hans|12345|Ort|tel|fax|mail|http"}},
    {.query = "pD_VE_clean", .affected = 1, .check = "SELECT VE_REF FROM Verein",
     .checkRows = {"1", "2", "3", "4", "5"}},
    // After the participants without entries are gone, their club goes too.
    {.query = "pD_VE_clean", .setup = {"DELETE FROM Teilnehmer WHERE TN_REF = 4"}, .affected = 2,
     .check = "SELECT VE_REF FROM Verein", .checkRows = {"1", "2", "3", "5"}},
    {.query = "pS_VE_GetBy_LARef", .params = {{"iVA_REF", 1}, {"iLA_REF", 11}}, .columns = "VE_REF",
     .rows = {"2"}},
    {.query = "pS_VE_GetBy_LARef", .params = {{"iVA_REF", 2}, {"iLA_REF", 0}}, .columns = "VE_REF",
     .rows = {"3", "1"}, .order = Order::Exact},
    {.query = "pS_VE_GetBy_LARef", .params = {{"iVA_REF", 0}, {"iLA_REF", 20}}, .columns = "VE_REF",
     .rows = {"3", "1"}, .order = Order::Exact},
    {.query = "pS_VE_GetBy_LARef", .params = {{"iVA_REF", 0}, {"iLA_REF", 0}}, .columns = "VE_REF",
     .rows = {"2", "3", "1"}, .order = Order::Exact},
    {.query = "pS_VE_GetBy_LARef", .params = {{"iVA_REF", 1}, {"iLA_REF", 20}}, .columns = "VE_REF", .rows = {}},
};

// A key of 0 does not mean the same in all queries: pS_TN_GetBy_TNRef returns all six participants
// for it, while pS_TN_GetByIndex and pS_TN_GetBy_VARef return none. Patterns differ as well. The
// search queries treat * and ? as wildcards, so "ann?" finds 1, 3 and 5, but pS_NT_ChkStartpNr
// takes its value literally, so "12*" does not find number 123. Cases that fix the order by name
// first delete participant 5, as otherwise 1 and 5 would tie and either spelling could come first.
const std::vector<QueryCase> kParticipantCases = {
    {.query = "pI_TN_OhneReferenz", .params = kNewParticipant, .affected = 1,
     .check = "SELECT * FROM Teilnehmer WHERE TN_REF > 6", .checkRows = {"7|Neu|4|Nina|2000|Str|1|Ort|tel|77|w|info"}},
    {.query = "pI_TN_OhneReferenz", .params = with(kNewParticipant, "iVE_REF", 99), .error = 3201,
     .check = "SELECT COUNT(*) FROM Teilnehmer", .checkRows = {"6"}},
    {.query = "pI_TN_Import", .params = prepend(kNewParticipant, "iTN_REF", 40), .affected = 1,
     .check = "SELECT * FROM Teilnehmer WHERE TN_REF > 6", .checkRows = {"40|Neu|4|Nina|2000|Str|1|Ort|tel|77|w|info"}},
    {.query = "pD_TN_all", .error = 3200, .check = "SELECT COUNT(*) FROM Teilnehmer", .checkRows = {"6"}},
    {.query = "pD_TN_all", .setup = {"DELETE FROM Wertung"}, .affected = 6,
     .check = "SELECT COUNT(*) FROM Teilnehmer", .checkRows = {"0"}},
    // Surname first, in German order: "Ärger" among the A.
    {.query = "pS_TN_GetAllValues", .setup = kWithoutFive, .columns = "TN_Vorname,TN_Zuname",
     .rows = {"Ärger|Dora", "Maier|Anna", "Maier|Anna", "Müller|Bernd", "Schulz|Carl"}, .order = Order::Exact},
    {.query = "pS_TN_GetBy_TNRef", .params = {{"iTN_REF", 2}}, .columns = "TN_REF", .rows = {"2"}},
    {.query = "pS_TN_GetBy_TNRef", .params = {{"iTN_REF", 0}}, .columns = "TN_REF",
     .rows = {"1", "2", "3", "4", "5", "6"}},
    {.query = "pS_TN_GetByIndex", .params = {{"iTN_REF", 2}},
     .columns = "TN_REF,TN_Vorname,VE_REF,TN_Zuname,TN_Jahrgang,TN_Straße,TN_Plz,TN_Ort,TN_Tel,TN_StartpassNr,"
                "TN_Geschlecht,TN_Zusatzinfo",
     .rows = {"2|Müller|2|Bernd|1985|Gasse 2|22222|Bdorf|0123|0|m|info"}},
    {.query = "pS_TN_GetByIndex", .params = {{"iTN_REF", 0}}, .columns = "TN_REF", .rows = {}},
    {.query = "pS_frmPrefsTN", .setup = kWithoutFive, .columns = "TN_Vorname,TN_Zuname",
     .rows = {"Ärger|Dora", "Maier|Anna", "Maier|Anna", "Müller|Bernd", "Schulz|Carl"}, .order = Order::Exact},
    {.query = "pS_frmPrefsTN", .columns = "TN_REF,VE_REF,VE_Name",
     .rows = {"1|2|LG Nord", "2|2|LG Nord", "3|3|lg süd", "4|4|TV Ost", "5|2|LG Nord", "6|1|ohne Verein"}},
    {.query = "pS_frmPrefsSearchTN", .params = {{"iTN_Vorname", "mai*"}}, .columns = "TN_REF,VE_Name",
     .rows = {"1|LG Nord", "3|lg süd", "5|LG Nord"}},
    {.query = "pS_frmPrefsSearchTN", .params = {{"iTN_Vorname", "M*"}}, .setup = kWithoutFive,
     .columns = "TN_Vorname", .rows = {"Maier", "Maier", "Müller"}, .order = Order::Exact},
    {.query = "pS_frmPrefsSearchTN", .params = {{"iTN_Vorname", "ä*"}}, .columns = "TN_REF", .rows = {"6"}},
    {.query = "pS_frmPrefsSearchTN", .params = {{"iTN_Vorname", "Z*"}}, .columns = "TN_REF", .rows = {}},
    {.query = "pS_SelTN_GetGrid", .columns = "TN_REF,TN_Vorname,TN_Zuname,TN_Jahrgang,VE_Name",
     .rows = {"1|Maier|Anna|1990|LG Nord", "2|Müller|Bernd|1985|LG Nord", "3|Maier|Anna|1990|lg süd",
              "4|Schulz|Carl|1970|TV Ost", "5|maier|anna|1990|LG Nord", "6|Ärger|Dora|2001|ohne Verein"}},
    {.query = "pS_SelTN_GetGrid", .setup = kWithoutFive, .columns = "TN_Vorname",
     .rows = {"Ärger", "Maier", "Maier", "Müller", "Schulz"}, .order = Order::Exact},
    // Nothing makes a participant unique: 1 and 5 differ only in case.
    {.query = "pS_CheckTeilnehmer",
     .params = {{"iTN_Vorname", "maier"}, {"iTN_Zuname", "ANNA"}, {"iTN_Jahrgang", 1990}, {"iTN_Geschlecht", "w"},
                {"iVE_REF", 2}},
     .columns = "TN_REF", .rows = {"1", "5"}},
    {.query = "pS_CheckTeilnehmer",
     .params = {{"iTN_Vorname", "Maier"}, {"iTN_Zuname", "Anna"}, {"iTN_Jahrgang", 1990}, {"iTN_Geschlecht", "w"},
                {"iVE_REF", 3}},
     .columns = "TN_REF", .rows = {"3"}},
    {.query = "pS_CheckTeilnehmer",
     .params = {{"iTN_Vorname", "Maier"}, {"iTN_Zuname", "Anna"}, {"iTN_Jahrgang", 1991}, {"iTN_Geschlecht", "w"},
                {"iVE_REF", 2}},
     .columns = "TN_REF", .rows = {}},
    {.query = "pS_TN_search", .params = {{"iTN_Vorname", "M*"}, {"iTN_Zuname", "*"}},
     .columns = "TN_REF,TN_Vorname,TN_Zuname,TN_Jahrgang,VE_Name,VE_REF,VE_Landesverbände,TN_Geschlecht,"
                "TN_StartpassNr",
     .rows = {"1|Maier|Anna|1990|LG Nord|2|/NRW|w|123", "2|Müller|Bernd|1985|LG Nord|2|/NRW|m|0",
              "3|Maier|Anna|1990|lg süd|3|/BY/BW|w|-", "5|maier|anna|1990|LG Nord|2|/NRW|W| "}},
    {.query = "pS_TN_search", .params = {{"iTN_Vorname", "m*"}, {"iTN_Zuname", "*"}}, .setup = kWithoutFive,
     .columns = "TN_Vorname,TN_Zuname", .rows = {"Maier|Anna", "Maier|Anna", "Müller|Bernd"}, .order = Order::Exact},
    {.query = "pS_TN_search", .params = {{"iTN_Vorname", "*"}, {"iTN_Zuname", "ann?"}}, .columns = "TN_REF",
     .rows = {"1", "3", "5"}},
    {.query = "pS_TN_search", .params = {{"iTN_Vorname", "maier"}, {"iTN_Zuname", "b*"}}, .columns = "TN_REF",
     .rows = {}},
    {.query = "pU_TN_by_TNRef",
     .params = {{"iTN_REF", 2}, {"iVE_REF", 3}, {"iTN_Vorname", "Müller"}, {"iTN_Zuname", "Bernhard"},
                {"iTN_Jahrgang", 1984}, {"iTN_Geschlecht", "m"}, {"iTN_Zusatzinfo", "neu"},
                {"iTN_StartpassNr", "999"}},
     .affected = 1, .check = "SELECT * FROM Teilnehmer WHERE TN_REF = 2",
     .checkRows = {"2|Müller|3|Bernhard|1984|Gasse 2|22222|Bdorf|0123|999|m|neu"}},
    // Once per entry: participant 1 has two entries in event 1.
    {.query = "pS_TN_GetBy_VARef", .params = {{"iVA_REF", 1}}, .columns = "TN_REF,TN_Vorname,TN_Zuname,TN_Jahrgang,VE_Name",
     .rows = {"1|Maier|Anna|1990|LG Nord", "1|Maier|Anna|1990|LG Nord", "2|Müller|Bernd|1985|LG Nord"}},
    {.query = "pS_TN_GetBy_VARef", .params = {{"iVA_REF", 2}}, .columns = "TN_REF", .rows = {"3", "6"}},
    {.query = "pS_TN_GetBy_VARef", .params = {{"iVA_REF", 0}}, .columns = "TN_REF", .rows = {}},
    // The same person entered for another club is found.
    {.query = "CheckTeilnMeldung",
     .params = {{"iTN_Vorname", "Maier"}, {"iTN_Zuname", "Anna"}, {"iTN_Jahrgang", 1990}, {"iTN_Geschlecht", "w"},
                {"iLA_REF", 20}},
     .columns = "WT_REF,TN_REF", .rows = {"4|3"}},
    {.query = "CheckTeilnMeldung",
     .params = {{"iTN_Vorname", "MAIER"}, {"iTN_Zuname", "anna"}, {"iTN_Jahrgang", 1990}, {"iTN_Geschlecht", "W"},
                {"iLA_REF", 10}},
     .columns = "WT_REF", .rows = {"1"}},
    {.query = "CheckTeilnMeldung",
     .params = {{"iTN_Vorname", "Maier"}, {"iTN_Zuname", "Anna"}, {"iTN_Jahrgang", 1990}, {"iTN_Geschlecht", "m"},
                {"iLA_REF", 10}},
     .columns = "WT_REF", .rows = {}},
    // Entries move; the chip row stays with the old participant.
    {.query = "pU_MergeTeilnehmer", .params = {{"iOldTN_Ref", 1}, {"iNewTN_Ref", 5}}, .affected = 2,
     .check = "SELECT 'W', WT_REF, TN_REF FROM Wertung WHERE TN_REF IN (1, 5) "
              "UNION ALL SELECT 'C', CH_REF, TN_REF FROM Chip WHERE TN_REF IN (1, 5)",
     .checkRows = {"W|1|5", "W|2|5", "C|1|1"}},
    {.query = "pD_TN_By_TN_Ref", .params = {{"iTN_REF", 4}}, .affected = 1,
     .check = "SELECT COUNT(*) FROM Teilnehmer", .checkRows = {"5"}},
    {.query = "pD_TN_By_TN_Ref", .params = {{"iTN_REF", 1}}, .error = 3200,
     .check = "SELECT COUNT(*) FROM Teilnehmer", .checkRows = {"6"}},
    {.query = "pD_TN_By_TN_Ref", .params = {{"iTN_REF", 2}}, .setup = {"DELETE FROM Wertung WHERE TN_REF = 2"},
     .affected = 1, .check = "SELECT TN_REF FROM Chip", .checkRows = {"1", "2", "99"}},
    {.query = "pS_Stammdaten", .columns = "TN_REF,Teilnehmer.VE_REF,Verein.VE_REF,VE_Name,VE_Nummer",
     .rows = {"1|2|2|LG Nord|1234", "2|2|2|LG Nord|1234", "3|3|3|lg süd|1299", "4|4|4|TV Ost|2100",
              "5|2|2|LG Nord|1234", "6|1|1|ohne Verein|<null>"}},
    {.query = "pU_Teilnehmer",
     .params = {{"iVE_REF", 4}, {"iTN_Vorname", "Müller"}, {"iTN_Zuname", "Bernhard"}, {"iTN_Jahrgang", 1984},
                {"iTN_Geschlecht", "m"}, {"iTN_Straße", "Allee 3"}, {"iTN_Plz", "33333"}, {"iTN_Ort", "Cdorf"},
                {"iTN_Tel", "b@x.de"}, {"iTN_StartpassNr", "5"}, {"iTN_Zusatzinfo", "-"}, {"iTN_REF", 2}},
     .affected = 1, .check = "SELECT * FROM Teilnehmer WHERE TN_REF IN (1, 2)",
     .checkRows = {"1|Maier|2|Anna|1990|Weg 1|11111|Adorf|a@x.de|123|w| ",
                   "2|Müller|4|Bernhard|1984|Allee 3|33333|Cdorf|b@x.de|5|m|-"}},
    {.query = "pS_NT_ChkStartpNr", .params = {{"iTN_StartpassNr", "123"}}, .columns = "TN_REF", .rows = {"1"}},
    {.query = "pS_NT_ChkStartpNr", .params = {{"iTN_StartpassNr", "0"}}, .columns = "TN_REF", .rows = {"2"}},
    {.query = "pS_NT_ChkStartpNr", .params = {{"iTN_StartpassNr", "12*"}}, .columns = "TN_REF", .rows = {}},
    // Entries of any event keep a participant.
    {.query = "pD_TN_clean", .affected = 2, .check = "SELECT TN_REF FROM Teilnehmer",
     .checkRows = {"1", "2", "3", "6"}},
};

// A registration is unique by person, club and event, without regard to case. kRegistrationOne has
// another start pass number, e-mail and race than the stored row and still ends in 3022, so those
// three do not tell registrations apart; another spelling of the club does. Row order counts only
// where Order::Exact is set: pS_AM_GetAllValues sorts by name, which puts registrations 1 and 3
// before 2, yet the unmarked case lists 1, 2, 3.
const std::vector<QueryCase> kRegistrationCases = {
    {.query = "pI_AM_OhneReferenz", .params = kNewRegistration, .affected = 1, .check = kNewRegistrationCheck,
     .checkRows = {"4|Bernd|2|Müller|1985|LG Nord|0|0|m|-|Hauptlauf"}},
    {.query = "pI_AM_OhneReferenz", .params = kRegistrationOne, .error = 3022,
     .check = "SELECT COUNT(*) FROM Anmeldung", .checkRows = {"3"}},
    // The same person under a differently written club is a second registration.
    {.query = "pI_AM_OhneReferenz", .params = with(kRegistrationOne, "iAM_Verein", "LG Nord e.V."), .affected = 1,
     .check = "SELECT AM_REF, AM_Verein FROM Anmeldung WHERE AM_REF > 3", .checkRows = {"4|LG Nord e.V."}},
    {.query = "pI_AM_OhneReferenz", .params = with(kNewRegistration, "iAM_Chipnummer", 32768), .error = 3349,
     .check = "SELECT COUNT(*) FROM Anmeldung", .checkRows = {"3"}},
    {.query = "pI_AM", .params = kNewRegistration, .affected = 1, .check = kNewRegistrationCheck,
     .checkRows = {"4|Bernd|2|Müller|1985|LG Nord|0|0|m|-|Hauptlauf"}},
    {.query = "pI_AM", .params = kRegistrationOne, .error = 3022, .check = "SELECT COUNT(*) FROM Anmeldung",
     .checkRows = {"3"}},
    {.query = "pD_AM_all", .affected = 3, .check = "SELECT COUNT(*) FROM Anmeldung", .checkRows = {"0"}},
    {.query = "pS_CheckAnmeldung",
     .params = {{"iAM_Name", "ANNA"}, {"iAM_Vorname", "maier"}, {"iAM_Jahrgang", 1990}, {"iAM_Geschlecht", "w"},
                {"iAM_Verein", "lg nord"}, {"iVA_REF", 1}},
     .columns = "AM_REF", .rows = {"1"}},
    {.query = "pS_CheckAnmeldung",
     .params = {{"iAM_Name", "Anna"}, {"iAM_Vorname", "Maier"}, {"iAM_Jahrgang", 1990}, {"iAM_Geschlecht", "w"},
                {"iAM_Verein", "LG Nord"}, {"iVA_REF", 2}},
     .columns = "AM_REF", .rows = {"3"}},
    {.query = "pS_CheckAnmeldung",
     .params = {{"iAM_Name", "Anna"}, {"iAM_Vorname", "Maier"}, {"iAM_Jahrgang", 1990}, {"iAM_Geschlecht", "w"},
                {"iAM_Verein", "LG Süd"}, {"iVA_REF", 1}},
     .columns = "AM_REF", .rows = {}},
    {.query = "pI_CHIP", .params = {{"iTN_REF", 3}, {"iCH_Chipnummer", "C-300"}}, .affected = 1,
     .check = "SELECT TN_REF, CH_ChipNummer FROM Chip", .checkRows = {"1|C-100", "2|C-200", "99|C-999", "3|C-300"}},
    {.query = "pI_CHIP", .params = {{"iTN_REF", 1}, {"iCH_Chipnummer", "C-301"}}, .error = 3022,
     .check = "SELECT COUNT(*) FROM Chip", .checkRows = {"3"}},
    {.query = "pI_CHIP", .params = {{"iTN_REF", 3}, {"iCH_Chipnummer", "c-100"}}, .error = 3022,
     .check = "SELECT COUNT(*) FROM Chip", .checkRows = {"3"}},
    {.query = "pU_CHIP", .params = {{"iTN_REF", 1}, {"iCH_Chipnummer", "C-101"}}, .affected = 1,
     .check = "SELECT TN_REF, CH_ChipNummer FROM Chip", .checkRows = {"1|C-101", "2|C-200", "99|C-999"}},
    {.query = "pU_CHIP", .params = {{"iTN_REF", 1}, {"iCH_Chipnummer", "C-200"}}, .error = 3022,
     .check = "SELECT TN_REF, CH_ChipNummer FROM Chip", .checkRows = {"1|C-100", "2|C-200", "99|C-999"}},
    {.query = "pU_CHIP", .params = {{"iTN_REF", 3}, {"iCH_Chipnummer", "C-300"}}, .affected = 0,
     .check = "SELECT COUNT(*) FROM Chip", .checkRows = {"3"}},
    {.query = "pS_AM_GetAllValues", .columns = "AM_Name,AM_Vorname",
     .rows = {"Anna|Maier", "Anna|Maier", "Bernd|Müller"}, .order = Order::Exact},
    {.query = "pS_AM_GetAllValues", .columns = "AM_REF,VA_REF", .rows = {"1|1", "2|1", "3|2"}},
    {.query = "pD_AM_ByIndex", .params = {{"iVA_REF", 1}, {"iAM_REF", 1}}, .affected = 1,
     .check = "SELECT AM_REF FROM Anmeldung", .checkRows = {"2", "3"}},
    {.query = "pD_AM_ByIndex", .params = {{"iVA_REF", 2}, {"iAM_REF", 1}}, .affected = 0,
     .check = "SELECT AM_REF FROM Anmeldung", .checkRows = {"1", "2", "3"}},
    {.query = "pD_AM_AllValues", .params = {{"iVA_REF", 1}}, .affected = 2, .check = "SELECT AM_REF FROM Anmeldung",
     .checkRows = {"3"}},
    {.query = "pD_AM_TN",
     .params = {{"iVA_REF", 1}, {"iAM_Name", "anna"}, {"iAM_Vorname", "maier"}, {"iAM_Jahrgang", 1990},
                {"iAM_Geschlecht", "W"}, {"iAM_Verein", "LG NORD"}},
     .affected = 1, .check = "SELECT AM_REF FROM Anmeldung", .checkRows = {"2", "3"}},
    {.query = "pS_Chipnummer", .params = {{"iTN_REF", 1}}, .columns = "CH_REF,TN_REF,CH_ChipNummer",
     .rows = {"1|1|C-100"}},
    {.query = "pS_Chipnummer", .params = {{"iTN_REF", 3}}, .columns = "CH_REF", .rows = {}},
};
// clang-format on

class PeopleQueries : public QueryGroupTest {
protected:
    // Hands the fixture rows to the base class. GoogleTest creates a new object of this class for
    // each TEST_F, and does so only when the tests run, when kFixture has long been initialised.
    PeopleQueries() : QueryGroupTest(kFixture) {}
};

} // namespace

// Club names compare and sort without case: "LG NORD" collides with club 2 and gives 3022, and the
// full list reads Leer, LG Nord, lg süd, where a sort by character code would put LG Nord first.
// Key 0 returns all clubs from pS_VE_GetBy_VERef but none from pS_VE_GetByIndex. In pS_VE_Search
// even "*" for both fields leaves out clubs 1 and 6, because their number is Null and Null matches
// no pattern. An association list of 32 characters is refused with 3163, an empty postcode with
// 3315.
TEST_F(PeopleQueries, ClubsAndAssociations)
{
    // Deleting depends on who still refers to a club. pD_VE_all fails with 3200 until its setup
    // has emptied the dependent tables, children first. pD_VE_clean removes only club 6, and also
    // club 4 once participant 4 is gone, but keeps club 5, which organises events. pU_MergeVereine
    // moves participants and not events, so merging club 5 into 2 affects no row and 5 remains the
    // organiser. In pS_VE_GetBy_LARef a 0 switches off that filter, and both filters must hold:
    // event 2 with race 10 finds nothing, since race 10 belongs to event 1.
    runQueryCases(db(), kClubCases);
}

// The two checks for an existing person differ in scope. pS_CheckTeilnehmer includes the club, so
// the same name, year and sex give 1 and 5 for club 2 but 3 for club 3. CheckTeilnMeldung looks at
// the entries of one race and ignores the club, so it finds entry 4 of participant 3 in race 20. A
// caller must expect several rows from the first, since nothing keeps a participant from being
// stored twice.
TEST_F(PeopleQueries, Participants)
{
    // The two updates differ in reach: pU_TN_by_TNRef leaves street, postcode, town and contact as
    // they were, while pU_Teilnehmer overwrites them too. Entries protect a participant from
    // deletion, chips do not: deleting 1 gives 3200, but 2 can go once its entry is removed, and
    // its chip row stays behind. pD_TN_clean therefore takes only 4 and 5, the two without
    // entries.
    runQueryCases(db(), kParticipantCases);
}

// A participant has at most one chip, and a chip number belongs to at most one participant,
// compared without case. So C-301 for participant 1 and c-100 for participant 3 both end in 3022.
// pU_CHIP only changes an existing row: for participant 3, who has none, it affects 0 rows and
// adds nothing, so a caller has to use pI_CHIP there.
TEST_F(PeopleQueries, RegistrationsAndChips)
{
    // Deleting by pD_AM_ByIndex needs the matching event as well as the id. Registration 1 belongs
    // to event 1, so asking for it under event 2 affects 0 rows and raises no error.
    runQueryCases(db(), kRegistrationCases);
}

// The three tables are passed together because each covers only a part of the catalogue. A new
// query needs a case in one of them, and a new table has to be added to this list, or its cases do
// not count here.
TEST_F(PeopleQueries, EveryQueryOfTheGroupIsCoveredByACase)
{
    expectEveryQueryHasACase(catalogPeople(), {kClubCases, kParticipantCases, kRegistrationCases});
}

// Checks the whole row of a query, where many cases look at just a few columns and would miss an
// added or moved one. A plain table name stands for all fields of that table, and "Verein.VE_Name"
// for a single one. Qualified names matter in pS_Stammdaten: both of its tables have a VE_REF, so
// its case reads Teilnehmer.VE_REF and Verein.VE_REF. pS_TN_search returns only the club's VE_REF,
// and there the short name is enough.
TEST_F(PeopleQueries, RowsHoldAllFieldsInTheirOrderWithSharedNamesQualified)
{
    // The parameters are chosen so that the queries find rows in the fixture: existing keys, or
    // "*" where a pattern is expected. CheckTeilnMeldung lists Wertung alone, so the TN_REF it
    // returns is the one stored in the entry.
    const ColumnLayout layouts[] = {
        {"pS_VE_GetByIndex", {{"iVE_REF", 2}}, {"Verein"}},
        {"pS_LVA_GetAllValues", {}, {"Landesverband"}},
        {"pS_TN_GetByIndex", {{"iTN_REF", 1}}, {"Teilnehmer"}},
        {"pS_AM_GetAllValues", {}, {"Anmeldung"}},
        {"pS_Chipnummer", {{"iTN_REF", 1}}, {"Chip"}},
        {"pS_VE_GetBy_VARef", {{"iVA_REF", 1}}, {"Verein"}},
        {"pS_VE_GetBy_LARef", {{"iVA_REF", 1}, {"iLA_REF", 0}}, {"Verein"}},
        {"pS_frmPrefsTN", {}, {"Teilnehmer", "Verein.VE_Name"}},
        {"pS_frmPrefsSearchTN", {{"iTN_Vorname", "*"}}, {"Teilnehmer", "Verein.VE_Name"}},
        {"pS_SelTN_GetGrid",
         {},
         {"Teilnehmer.TN_REF", "Teilnehmer.TN_Vorname", "Teilnehmer.TN_Zuname", "Teilnehmer.TN_Jahrgang",
          "Verein.VE_Name"}},
        {"pS_TN_search",
         {{"iTN_Vorname", "*"}, {"iTN_Zuname", "*"}},
         {"Teilnehmer.TN_REF", "Teilnehmer.TN_Vorname", "Teilnehmer.TN_Zuname", "Teilnehmer.TN_Jahrgang",
          "Verein.VE_Name", "Verein.VE_REF", "Verein.VE_Landesverbände", "Teilnehmer.TN_Geschlecht",
          "Teilnehmer.TN_StartpassNr"}},
        {"pS_TN_GetBy_VARef",
         {{"iVA_REF", 1}},
         {"Teilnehmer.TN_REF", "Teilnehmer.TN_Vorname", "Teilnehmer.TN_Zuname", "Teilnehmer.TN_Jahrgang",
          "Verein.VE_Name"}},
        {"CheckTeilnMeldung",
         {{"iTN_Vorname", "Maier"},
          {"iTN_Zuname", "Anna"},
          {"iTN_Jahrgang", 1990},
          {"iTN_Geschlecht", "w"},
          {"iLA_REF", 10}},
         {"Wertung"}},
        {"pS_Stammdaten", {}, {"Teilnehmer", "Verein"}},
    };
    expectColumnLayouts(db(), layouts);
}

TEST_F(PeopleQueries, EveryQueryIsInstalledAndRuns)
{
    const QStringList names = catalogNames(catalogPeople());
    // The names come from the catalogue itself, so a query dropped from it would simply not be run
    // below. The fixed number makes such a loss visible and has to be raised with each query
    // added. As an EXPECT it does not stop the test, and the remaining names still run.
    EXPECT_EQ(names.size(), 51);
    expectEveryQueryRuns(db(), names);
}

// Needs no database, hence TEST without the fixture class. Ids and names are written out and not
// taken from the catalogue, so a renumbered or renamed query shows up as a difference. The ids
// have gaps, such as 9 to 13, and must not be closed up. A new query needs a line here as well as
// a case and a higher count in the test above.
TEST(PeopleCatalogue, IdsAndNamesAsCallersAskForThem)
{
    const std::pair<int, const char *> expected[] = {
        {7, "pI_LVA_OhneReferenz"},
        {8, "pI_TN_OhneReferenz"},
        {9, "pI_AM_OhneReferenz"},
        {13, "pI_VE_OhneReferenz"},
        {26, "pI_VE_Import"},
        {31, "pI_TN_Import"},
        {34, "pI_LVA_Import"},
        {44, "pD_AM_all"},
        {45, "pD_VE_all"},
        {46, "pD_LVA_all"},
        {48, "pD_TN_all"},
        {56, "pS_VE_GetAllValues"},
        {57, "pS_LVA_GetAllValues"},
        {59, "pS_TN_GetAllValues"},
        {72, "pS_VE_GetBy_VERef"},
        {73, "pS_LVA_GetBy_LVARef"},
        {75, "pS_TN_GetBy_TNRef"},
        {87, "pS_VE_GetByIndex"},
        {92, "pS_TN_GetByIndex"},
        {96, "pS_frmPrefsTN"},
        {97, "pS_frmPrefsSearchTN"},
        {101, "pS_SelTN_GetGrid"},
        {105, "pS_CheckTeilnehmer"},
        {106, "pS_CheckAnmeldung"},
        {109, "pS_CheckVerein"},
        {112, "pS_TN_search"},
        {114, "pS_VE_Search"},
        {115, "pU_TN_by_TNRef"},
        {118, "pU_VE_by_VERef"},
        {135, "pS_VE_GetBy_VARef"},
        {136, "pS_TN_GetBy_VARef"},
        {151, "CheckTeilnMeldung"},
        {153, "pU_MergeVereine"},
        {154, "pD_VE_By_VE_Ref"},
        {159, "pU_MergeTeilnehmer"},
        {160, "pD_TN_By_TN_Ref"},
        {164, "pS_Stammdaten"},
        {167, "pU_Teilnehmer"},
        {168, "pU_Verein"},
        {175, "pI_CHIP"},
        {176, "pU_CHIP"},
        {192, "pS_NT_ChkStartpNr"},
        {199, "pI_AM"},
        {200, "pS_AM_GetAllValues"},
        {201, "pD_AM_ByIndex"},
        {202, "pD_AM_AllValues"},
        {203, "pD_AM_TN"},
        {205, "pD_TN_clean"},
        {206, "pD_VE_clean"},
        {207, "pS_Chipnummer"},
        {224, "pS_VE_GetBy_LARef"},
    };
    expectCatalogEntries(catalogPeople(), expected);
}

// The catalogue writes pD_TN_By_TN_Ref and pD_VE_By_VE_Ref with a capital B, while the first two
// names here have a small one. The lookup must therefore ignore case, which the fully upper and
// fully lower names test for whole words.
TEST_F(PeopleQueries, CallersMayAskForNamesInAnotherCase)
{
    // The name is added to the message because the failed condition alone would not tell which of
    // the four was not found.
    for (const char *name : {"pD_TN_by_TN_Ref", "pD_VE_by_VE_Ref", "PS_CHECKVEREIN", "checkteilnmeldung"})
        EXPECT_TRUE(db().hasQueryDef(QString::fromUtf8(name))) << name;
}
