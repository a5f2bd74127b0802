/*
 * Builds a constant table of numbered SELECT texts and hands it out as a span; nothing here runs a
 * query or binds a value. Many of the texts put macros for columns, joins and filter in front of a
 * raw string by adjacent-literal concatenation, so they are complete at compile time. The entry
 * queries start at Wertung and reach the event through Lauf and the club through Teilnehmer. As
 * the joins are inner, an entry with a joined reference that finds no row drops out of the result
 * without an error. The macros live only until the #undef block after the table.
 */
#include "db/querycatalog.h"

// Stored queries behind the start and finish lists, certificates and labels,
// receipts, team and relay scoring, the event report, statistics and the
// portal upload. All read; none writes.
//
// Race 0 in the finish lists by sex means every race of the event the caller
// names (the current event), never every event of the file. Net-time lists
// are ordered by the net time they select on.

namespace {

// Entry with its race, the race's event, participant, the participant's club,
// age class and discipline.
#define ENTRY_JOIN                                                                                                     \
    "FROM Wertung\n"                                                                                                   \
    "INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF\n"                                                                \
    "INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF\n"                                                 \
    "INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF\n"                                                    \
    "INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF\n"                                                         \
    "INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF\n"                                                \
    "INNER JOIN Disziplin ON Wertung.DI_REF = Disziplin.DI_REF\n"

// The entry join without the discipline.
#define ENTRY_JOIN_NO_DI                                                                                               \
    "FROM Wertung\n"                                                                                                   \
    "INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF\n"                                                                \
    "INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF\n"                                                 \
    "INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF\n"                                                    \
    "INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF\n"                                                         \
    "INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF\n"

// Start-list columns with the participant's extra info before the start pass.
#define START_COLUMNS(third)                                                                                           \
    "SELECT Wertung.WT_StartNr, Wertung.WT_Titelverteidiger, Wertung." third ", Teilnehmer.TN_Vorname,\n"              \
    "Teilnehmer.TN_Zuname, Teilnehmer.TN_Jahrgang, Teilnehmer.TN_Zusatzinfo, Teilnehmer.TN_StartpassNr,\n"             \
    "Verein.VE_Name, Verein.VE_Landesverbände, Verein.VE_Nummer, Altersklasse.KL_Beschreibung, Altersklasse.KL_Kz,\n" \
    "Disziplin.DI_Besch, Veranstaltung.VA_Name, Veranstaltung.VA_Ort, Veranstaltung.VA_Datum, Lauf.LA_Name\n"

// The event's races; the age-class and relay lists stay inside the event even for a given race.
#define START_FILTER                                                                                                   \
    "WHERE Lauf.VA_REF = iVA_REF\n"                                                                                    \
    "AND (Wertung.LA_REF = iLA_REF OR iLA_REF = 0)\n"

// A given race whatever its event; race 0 every race of the event.
#define START_FILTER_RACE "WHERE (Wertung.LA_REF = iLA_REF OR (iLA_REF = 0 AND Lauf.VA_REF = iVA_REF))\n"

// Wertung twice, as the overall finish list and the relay data give it.
#define FINISH_COLUMNS                                                                                                 \
    "SELECT Wertung.*, Teilnehmer.*, Verein.*, Altersklasse.*, Disziplin.*, Wertung.*, Veranstaltung.*, Lauf.*\n"

// Either reference at 0 switches its own test off, unlike START_FILTER and SEX_FILTER, where the
// event is binding. Race 5 with event 0 gives race 5 whatever its event; race 0 with event 3 gives
// the races of event 3; both at 0 leave the event and race open; race 5 with event 3 gives rows
// only if race 5 belongs to event 3. The brackets round each OR must stay, because the queries
// append further AND conditions and AND binds tighter than OR. Lauf has to be joined first, as the
// event is read from the race and not from the entry.
#define FINISH_FILTER                                                                                                  \
    "WHERE (Wertung.LA_REF = iLA_REF OR iLA_REF = 0)\n"                                                                \
    "AND (Lauf.VA_REF = iVA_REF OR iVA_REF = 0)\n"

// For the lists by sex that are sorted within race and age class. The plain and the net time both
// travel in the row, so entry 133, which selects and sorts on WT_MillSek, and entry 233, which
// does so on WT_MillSekNetto, share one layout. Compared with SEX_COLUMNS it adds WT_SonderKz,
// VE_Nummer and the net times and leaves out DI_Kz. WT_SonderKz sits third, so TN_Vorname is the
// fourth column here but the third there; code that reads by position cannot swap the two. KL_REF
// is a sort key of both lists, so a change in it marks the next class.
#define SEX_COLUMNS_KL                                                                                                 \
    "SELECT Wertung.WT_Platz, Wertung.WT_StartNr, Wertung.WT_SonderKz, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname,\n" \
    "Teilnehmer.TN_Jahrgang, Teilnehmer.TN_Geschlecht, Teilnehmer.TN_StartpassNr, Verein.VE_Name,\n"                   \
    "Verein.VE_Landesverbände, Verein.VE_Nummer, Altersklasse.KL_REF, Altersklasse.KL_Kz,\n"                          \
    "Altersklasse.KL_Beschreibung, Altersklasse.KL_SortIndex, Disziplin.DI_Besch, Wertung.WT_Zeit,\n"                  \
    "Wertung.WT_Sekunden, Wertung.WT_MillSek, Wertung.WT_ZeitNetto, Wertung.WT_SekundenNetto,\n"                       \
    "Wertung.WT_MillSekNetto, Veranstaltung.VA_Name, Veranstaltung.VA_Ort, Veranstaltung.VA_Datum, Lauf.LA_Name,\n"    \
    "Wertung.WT_REF\n"

// For entries 1 and 234, which sort by time alone. With race 0, rows of different races and
// classes therefore interleave, and LA_Name and KL_REF in the row tell them apart. WT_Platz is the
// place stored with the entry, not one counted from the row order: an entry stored with place 1 in
// its class may well be the fifth row of the list. Entries with the same time have no second sort
// key, so their order among themselves is undefined; WT_REF in the last column is there for a
// caller that has to tell such rows apart.
#define SEX_COLUMNS                                                                                                    \
    "SELECT Wertung.WT_Platz, Wertung.WT_StartNr, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname,\n"                      \
    "Teilnehmer.TN_Jahrgang, Teilnehmer.TN_Geschlecht, Teilnehmer.TN_StartpassNr, Verein.VE_Name,\n"                   \
    "Verein.VE_Landesverbände, Altersklasse.KL_REF, Altersklasse.KL_Kz, Altersklasse.KL_Beschreibung,\n"              \
    "Altersklasse.KL_SortIndex, Disziplin.DI_Besch, Disziplin.DI_Kz, Wertung.WT_Zeit, Wertung.WT_Sekunden,\n"          \
    "Wertung.WT_MillSek, Veranstaltung.VA_Name, Veranstaltung.VA_Ort, Veranstaltung.VA_Datum, Lauf.LA_Name,\n"         \
    "Wertung.WT_REF\n"

// The event is required: iVA_REF 0 is no wildcard here and matches only races whose own VA_REF is
// 0. Race 0 and sex '-' each open their test, so event 3, race 0 and '-' let through the entries
// of event 3, while race 7 of event 4 asked for with event 3 gives no row. The sex is that of the
// age class, not TN_Geschlecht of the participant, so an entry follows the class it is booked in.
// The queries with this filter declare iLA_REF, iKL_Geschlecht, iVA_REF in that order, whereas the
// finish and start lists declare iVA_REF first.
#define SEX_FILTER                                                                                                     \
    "WHERE Lauf.VA_REF = iVA_REF\n"                                                                                    \
    "AND (Wertung.LA_REF = iLA_REF OR iLA_REF = 0)\n"                                                                  \
    "AND (Altersklasse.KL_Geschlecht = iKL_Geschlecht OR iKL_Geschlecht = '-')\n"

// For the team scoring queries, which differ in time condition and order only. Sorting by VE_REF
// first keeps the rows of a club together, so a reader can close a team when the club changes; the
// Einl variants sort by race and time instead, and clubs interleave. The stars repeat column
// names: VE_REF comes from Teilnehmer and Verein, where the join makes both equal, but also from
// Veranstaltung, where it is the event's own club. Reading such a column by its bare name can thus
// pick the wrong one. The queries cover the whole event and take no race.
#define TEAM_COLUMNS "SELECT Wertung.*, Teilnehmer.*, Verein.*, Veranstaltung.*, Lauf.*, Disziplin.*, Altersklasse.*\n"

// A text starts with the query's name, closed by the "§" sign, then the PARAMETERS line if it has
// one, then the statement. Entry 126 groups by participant, so two entries of one person give one
// row; 113 and 166 do not, so they give one row for each matching entry. Entry 134 joins Verein
// twice, as Verein_1 for the participant's club and Verein_2 for the event's, with bracketed
// aliases that keep both names readable. In 212, iLoadAll 1 also lets entries without a time
// through; with 0 only WT_MillSek above 0 passes. jet_like is no standard SQL function, so the
// database connection has to provide it.
constexpr CatalogString kQueries[] = {
    {0, ""},

    {1, "pS_GetGesEinlB§ "
        R"(
PARAMETERS iLA_REF Long, iKL_Geschlecht Text, iVA_REF Long;
)" SEX_COLUMNS ENTRY_JOIN SEX_FILTER R"(AND Wertung.WT_MillSek > 0
ORDER BY Wertung.WT_MillSek;)"},

    {113, "pS_TN_search_UK§ "
          R"(
PARAMETERS iVA_Ref Long, iLA_Ref Long, iKL_Ref Long, iTN_Vorname Text, iTN_Zuname Text;
SELECT Teilnehmer.TN_REF, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname, Teilnehmer.TN_Jahrgang, Verein.VE_Name
)" ENTRY_JOIN_NO_DI R"(WHERE (Lauf.VA_REF = iVA_Ref OR iVA_Ref = 0)
AND (Wertung.LA_REF = iLA_Ref OR iLA_Ref = 0)
AND (Wertung.KL_REF = iKL_Ref OR iKL_Ref = 0)
AND Wertung.WT_Sekunden > 0
AND jet_like(Teilnehmer.TN_Vorname, iTN_Vorname)
AND jet_like(Teilnehmer.TN_Zuname, iTN_Zuname)
ORDER BY Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname;)"},

    {126, "pS_GetUkTnList§ "
          R"(
PARAMETERS iLA_REF Long, iKL_REF Long, iTN_Vorname Text, iTN_Zuname Text;
SELECT Teilnehmer.TN_REF, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname, Verein.VE_Name
FROM Wertung
INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF
INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF
WHERE (Wertung.LA_REF = iLA_REF OR iLA_REF = 0)
AND (Wertung.KL_REF = iKL_REF OR iKL_REF = 0)
AND jet_like(Teilnehmer.TN_Vorname, iTN_Vorname)
AND jet_like(Teilnehmer.TN_Zuname, iTN_Zuname)
GROUP BY Teilnehmer.TN_REF, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname, Verein.VE_Name
ORDER BY Teilnehmer.TN_Vorname;)"},

    {127, "pS_GetUrkundenData§ "
          R"(
PARAMETERS iVA_Ref Long, iLA_Ref Long, iKL_Ref Long, iTN_Ref Long;
SELECT Wertung.*, Teilnehmer.*, Verein.*, Altersklasse.*, Disziplin.*, Veranstaltung.*, Lauf.*
)" ENTRY_JOIN R"(WHERE (Lauf.VA_REF = iVA_Ref OR iVA_Ref = 0)
AND (Wertung.LA_REF = iLA_Ref OR iLA_Ref = 0)
AND (Wertung.KL_REF = iKL_Ref OR iKL_Ref = 0)
AND (Wertung.TN_REF = iTN_Ref OR iTN_Ref = 0)
AND Wertung.WT_Sekunden > 0
ORDER BY Altersklasse.KL_SortIndex, Wertung.WT_Platz;)"},

    {128, "pS_GetStartlisteAK§ "
          R"(
PARAMETERS iVA_REF Long, iLA_REF Long;
SELECT Wertung.WT_StartNr, Wertung.WT_Titelverteidiger, Wertung.WT_SonderKz, Teilnehmer.TN_Vorname,
Teilnehmer.TN_Zuname, Teilnehmer.TN_Jahrgang, Teilnehmer.TN_StartpassNr, Teilnehmer.TN_Zusatzinfo,
Verein.VE_Name, Verein.VE_Landesverbände, Verein.VE_Nummer, Altersklasse.KL_Beschreibung, Altersklasse.KL_Kz,
Disziplin.DI_Besch, Veranstaltung.VA_Name, Veranstaltung.VA_Ort, Veranstaltung.VA_Datum, Lauf.LA_Name
)" ENTRY_JOIN START_FILTER R"(ORDER BY Wertung.LA_REF, Altersklasse.KL_SortIndex, Wertung.WT_StartNr;)"},

    {129, "pS_GetStartlisteSTN§ "
          R"(
PARAMETERS iVA_REF Long, iLA_REF Long;
)" START_COLUMNS("WT_SonderKz") ENTRY_JOIN START_FILTER_RACE R"(ORDER BY Wertung.LA_REF, Wertung.WT_StartNr;)"},

    {130, "pS_GetStartlisteTN§ "
          R"(
PARAMETERS iVA_REF Long, iLA_REF Long;
)" START_COLUMNS("WT_SonderKz") ENTRY_JOIN START_FILTER_RACE
     R"(ORDER BY Wertung.LA_REF, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname, Wertung.WT_StartNr;)"},

    {131, "pS_GetStartlisteVE§ "
          R"(
PARAMETERS iVA_REF Long, iLA_REF Long;
)" START_COLUMNS("WT_SonderKz") ENTRY_JOIN START_FILTER_RACE
     R"(ORDER BY Wertung.LA_REF, Verein.VE_Name, Wertung.WT_StartNr;)"},

    {132, "pS_GetGesamteinlaufB§ "
          R"(
PARAMETERS iVA_REF Long, iLA_REF Long;
)" FINISH_COLUMNS ENTRY_JOIN FINISH_FILTER R"(AND Wertung.WT_MillSek > 0
ORDER BY Wertung.LA_REF, Wertung.KL_REF, Wertung.WT_MillSek;)"},

    {133, "pS_GetGesEinlKlB§ "
          R"(
PARAMETERS iLA_REF Long, iKL_Geschlecht Text, iVA_REF Long;
)" SEX_COLUMNS_KL ENTRY_JOIN SEX_FILTER R"(AND Wertung.WT_MillSek > 0
ORDER BY Wertung.LA_REF, Altersklasse.KL_REF, Wertung.WT_MillSek;)"},

    {134, "pS_GetQuittung§ "
          R"(
PARAMETERS iVA_REF Long, iVE_REF Long;
SELECT Wertung.WT_StartNr, Wertung.WT_Bezahlt, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname,
Teilnehmer.TN_Jahrgang, Altersklasse.KL_Kz, Altersklasse.KL_Startgeld,
Verein_1.VE_Name AS [Verein_1.VE_Name], Verein_2.VE_Name AS [Verein_2.VE_Name],
Veranstaltung.VA_Name, Veranstaltung.VA_Ort, Veranstaltung.VA_Datum, Disziplin.DI_Besch
FROM Wertung
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
INNER JOIN Verein AS Verein_2 ON Veranstaltung.VE_REF = Verein_2.VE_REF
INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF
INNER JOIN Verein AS Verein_1 ON Teilnehmer.VE_REF = Verein_1.VE_REF
INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF
INNER JOIN Disziplin ON Wertung.DI_REF = Disziplin.DI_REF
WHERE Lauf.VA_REF = iVA_REF
AND Teilnehmer.VE_REF = iVE_REF
ORDER BY Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname;)"},

    {144, "pS_VABerichtHeader§ "
          R"(
PARAMETERS iVA_REF Long;
SELECT Veranstaltung.*, Verein.*
FROM Veranstaltung
INNER JOIN Verein ON Veranstaltung.VE_REF = Verein.VE_REF
WHERE Veranstaltung.VA_REF = iVA_REF;)"},

    {146, "pS_VABerichtCounter§ "
          R"(
PARAMETERS iVA_REF Long;
SELECT Wertung.KL_REF, Teilnehmer.TN_Jahrgang, Altersklasse.KL_Geschlecht, Wertung.WT_MillSek
FROM Wertung
INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF
WHERE Veranstaltung.VA_REF = iVA_REF
ORDER BY Wertung.KL_REF;)"},

    {148, "pS_GetMADaten_Time§ "
          R"(
PARAMETERS iVA_Ref Long;
)" TEAM_COLUMNS ENTRY_JOIN R"(WHERE Lauf.VA_REF = iVA_Ref
AND Wertung.WT_Sekunden > 0
ORDER BY Verein.VE_REF, Wertung.WT_Sekunden;)"},

    {149, "pS_GetMADaten_Platz§ "
          R"(
PARAMETERS iVA_Ref Long;
)" TEAM_COLUMNS ENTRY_JOIN R"(WHERE Lauf.VA_REF = iVA_Ref
AND Wertung.WT_Sekunden > 0
ORDER BY Verein.VE_REF, Wertung.WT_Platz;)"},

    {150, "pS_GetMADaten_Einl§ "
          R"(
PARAMETERS iVA_Ref Long;
)" TEAM_COLUMNS ENTRY_JOIN R"(WHERE Lauf.VA_REF = iVA_Ref
AND Wertung.WT_Sekunden > 0
ORDER BY Wertung.LA_REF, Wertung.WT_MillSek;)"},

    {166, "pS_TN_Urkundendruck§ "
          R"(
PARAMETERS iVA_Ref Long, iLA_Ref Long, iKL_Ref Long;
SELECT Teilnehmer.*, Verein.*
)" ENTRY_JOIN_NO_DI R"(WHERE (Lauf.VA_REF = iVA_Ref OR iVA_Ref = 0)
AND (Wertung.LA_REF = iLA_Ref OR iLA_Ref = 0)
AND (Wertung.KL_REF = iKL_Ref OR iKL_Ref = 0)
AND Wertung.WT_Sekunden > 0;)"},

    {193, "pS_WT_by_VA_Ref§ "
          R"(
PARAMETERS iVA_Ref Long;
SELECT Wertung.*, Teilnehmer.*, Verein.*, Altersklasse.*, Lauf.*, Veranstaltung.*
)" ENTRY_JOIN_NO_DI R"(WHERE Lauf.VA_REF = iVA_Ref
ORDER BY Wertung.KL_REF;)"},

    {194, "pS_WT_by_VA_Ref2§ "
          R"(
PARAMETERS iVA_Ref Long;
SELECT Wertung.*, Teilnehmer.*, Verein.*, Altersklasse.*, Lauf.*, Veranstaltung.*
)" ENTRY_JOIN_NO_DI R"(WHERE Lauf.VA_REF = iVA_Ref
ORDER BY Verein.VE_Name;)"},

    {198, "pS_GetAnzVereine§ "
          R"(
PARAMETERS iVA_Ref Long;
SELECT DISTINCT Verein.*
FROM Wertung
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF
INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF
WHERE Veranstaltung.VA_REF = iVA_Ref
AND Wertung.WT_Sekunden > 0;)"},

    // Each entry once, under its own discipline (one of its class's).
    {204, "pS_StatDisziplin§ "
          R"(
PARAMETERS iVA_REF Long;
SELECT Disziplin.*, Wertung.*
FROM Wertung
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
INNER JOIN Disziplin ON Wertung.DI_REF = Disziplin.DI_REF
WHERE Veranstaltung.VA_REF = iVA_REF;)"},

    {212, "pS_OnlineUpload§ "
          R"(
PARAMETERS iVA_REF Long, iLA_REF Long, iKL_Geschlecht Text, iLoadAll Long;
SELECT Wertung.WT_Platz, Wertung.WT_StartNr, Wertung.WT_Bezahlt, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname,
Teilnehmer.TN_Jahrgang, Teilnehmer.TN_Geschlecht, Teilnehmer.TN_StartpassNr, Verein.VE_Name,
Verein.VE_Landesverbände, Altersklasse.KL_REF, Altersklasse.KL_Kz, Altersklasse.KL_Beschreibung,
Altersklasse.KL_SortIndex, Altersklasse.KL_Geschlecht, Altersklasse.KL_JGvon, Altersklasse.KL_JGbis,
Altersklasse.KL_Startgeld, Altersklasse.KL_SonderKz, Altersklasse.KL_MeisterZeit, Disziplin.DI_Besch,
Disziplin.DI_Kz, Wertung.WT_Zeit, Wertung.WT_Sekunden, Wertung.WT_MillSek, Wertung.WT_MillSekNetto,
Wertung.WT_AttribExt, Wertung.WT_SonderKz, Veranstaltung.VA_Name, Veranstaltung.VA_Ort, Veranstaltung.VA_Datum,
Lauf.LA_Name, Lauf.LA_AutoStartNr, Lauf.LA_NKG_von, Lauf.LA_NKG_bis, Wertung.WT_REF
)" ENTRY_JOIN R"(WHERE Lauf.VA_REF = iVA_REF
AND (Wertung.LA_REF = iLA_REF OR iLA_REF = 0)
AND (Altersklasse.KL_Geschlecht = iKL_Geschlecht OR iKL_Geschlecht = '-')
AND (Wertung.WT_MillSek > 0 OR iLoadAll = 1)
ORDER BY Wertung.WT_MillSek;)"},

    {227, "pS_GetStaffelLauf§ "
          R"(
PARAMETERS iVA_REF Long, iLA_REF Long;
)" FINISH_COLUMNS ENTRY_JOIN FINISH_FILTER R"(AND Wertung.WT_MillSek > 0
AND Wertung.WT_AttribExt IS NOT NULL
AND trim(Wertung.WT_AttribExt) <> ''
ORDER BY Wertung.WT_AttribExt;)"},

    {228, "pS_GetStartlisteStaffel§ "
          R"(
PARAMETERS iVA_REF Long, iLA_REF Long;
)" START_COLUMNS("WT_AttribExt") ENTRY_JOIN START_FILTER R"(AND Wertung.WT_AttribExt IS NOT NULL
AND trim(Wertung.WT_AttribExt) <> ''
ORDER BY Wertung.LA_REF, Wertung.WT_AttribExt;)"},

    {232, "pS_GetGesamteinlaufN§ "
          R"(
PARAMETERS iVA_REF Long, iLA_REF Long;
)" FINISH_COLUMNS ENTRY_JOIN FINISH_FILTER R"(AND Wertung.WT_MillSekNetto > 0
ORDER BY Wertung.LA_REF, Wertung.KL_REF, Wertung.WT_MillSekNetto;)"},

    {233, "pS_GetGesEinlKlN§ "
          R"(
PARAMETERS iLA_REF Long, iKL_Geschlecht Text, iVA_REF Long;
)" SEX_COLUMNS_KL ENTRY_JOIN SEX_FILTER R"(AND Wertung.WT_MillSekNetto > 0
ORDER BY Wertung.LA_REF, Altersklasse.KL_REF, Wertung.WT_MillSekNetto;)"},

    {234, "pS_GetGesEinlN§ "
          R"(
PARAMETERS iLA_REF Long, iKL_Geschlecht Text, iVA_REF Long;
)" SEX_COLUMNS ENTRY_JOIN SEX_FILTER R"(AND Wertung.WT_MillSekNetto > 0
ORDER BY Wertung.WT_MillSekNetto;)"},

    {235, "pS_GetMADaten_TimeN§ "
          R"(
PARAMETERS iVA_Ref Long;
)" TEAM_COLUMNS ENTRY_JOIN R"(WHERE Lauf.VA_REF = iVA_Ref
AND Wertung.WT_MillSekNetto > 0
ORDER BY Verein.VE_REF, Wertung.WT_MillSekNetto;)"},

    {236, "pS_GetMADaten_PlatzN§ "
          R"(
PARAMETERS iVA_Ref Long;
)" TEAM_COLUMNS ENTRY_JOIN R"(WHERE Lauf.VA_REF = iVA_Ref
AND Wertung.WT_MillSekNetto > 0
ORDER BY Verein.VE_REF, Wertung.WT_Platz;)"},

    {237, "pS_GetMADaten_EinlN§ "
          R"(
PARAMETERS iVA_Ref Long;
)" TEAM_COLUMNS ENTRY_JOIN R"(WHERE Lauf.VA_REF = iVA_Ref
AND Wertung.WT_MillSekNetto > 0
ORDER BY Wertung.LA_REF, Wertung.WT_MillSekNetto;)"},
};

#undef ENTRY_JOIN
#undef ENTRY_JOIN_NO_DI
#undef START_COLUMNS
#undef START_FILTER
#undef START_FILTER_RACE
#undef FINISH_COLUMNS
#undef FINISH_FILTER
#undef SEX_COLUMNS_KL
#undef SEX_COLUMNS
#undef SEX_FILTER
#undef TEAM_COLUMNS

} // namespace

// Positions in the span are not query numbers: element 0 is query 1, element 1 is query 113 and
// element 2 is query 126. A lookup therefore has to compare the number held in the entry and must
// not index by it. The numbers rise through the table with gaps, and none of them occurs in the
// table behind catalogPeople(), so both spans can go into one catalog without a clash. A new query
// needs a number that is free in both tables.
std::span<const CatalogString> catalogLists()
{
    // The subspan leaves out the {0, ""} placeholder, so callers do not meet number 0 or an empty
    // text. That entry has to stay first: without it, query 1 would be cut off silently instead.
    // It also means the array is not empty, which subspan(1) needs to be valid. The span copies
    // nothing; it points into kQueries, which has static storage, so the result stays usable after
    // the call and for the rest of the program.
    return std::span<const CatalogString>(kQueries).subspan(1);
}
