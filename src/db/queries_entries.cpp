/*
 * Holds the SQL for entries and split times as a compile-time table, from which code elsewhere
 * asks for a query by name, sets its parameters and runs it. After its first row, each row pairs a
 * number with one text: the query's name, a separator, then the statement. Wide selects share
 * their column list and joins through two macros, pasted between raw strings as adjacent literals.
 * Ranking draws on several rows in turn: pU_WT_Zeiten stores summed split times,
 * pS_CountPlatzierungB or pS_CountPlatzierungN reads the timed entries, and pU_WT_2 writes back
 * each place.
 */
#include "db/querycatalog.h"

// Stored queries of entries (Wertung) and split times (Zwischenzeit).
//
// Time texts are taken as Text parameters "hh:mm:ss" so that hours are not
// capped at 24.

namespace {

// Entry with participant, the participant's club, race, event, age class and discipline.
#define WT_JOIN7                                                                                                       \
    "FROM Wertung\n"                                                                                                   \
    "INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF\n"                                                    \
    "INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF\n"                                                         \
    "INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF\n"                                                                \
    "INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF\n"                                                 \
    "INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF\n"                                                \
    "INNER JOIN Disziplin ON Wertung.DI_REF = Disziplin.DI_REF\n"

// The five main tables, then all seven in join order.
#define WT_WIDE_COLUMNS                                                                                                \
    "SELECT Lauf.*, Wertung.*, Teilnehmer.*, Verein.*, Disziplin.*,\n"                                                 \
    "Disziplin.*, Altersklasse.*, Veranstaltung.*, Lauf.*, Verein.*, Teilnehmer.*, Wertung.*\n"

// Rows are found by name, so a renamed query or parameter must change in its callers too. The two
// pS_CountPlatzierung selects must keep their order by class, then time, because PlacePass counts
// places in row order, and their joins and limit must match classRowsSql: 1000 ms is left out,
// 1001 ms is ranked. In pS_WT_CheckStartNr race 5 is answered by the first select alone, since 5 =
// 0 fails in the second; for race 0 the closing <> keeps an entry from coming back twice.
// pS_GetNextStartNr gives the highest number in use, null without entries: races at 40, none and
// 75 give 75.
constexpr CatalogString kQueries[] = {
    {0, ""},

    {2, "pD_ZZ_By_WT_Ref§ "
        R"(
PARAMETERS iWT_REF Long;
DELETE FROM Zwischenzeit
WHERE WT_REF = iWT_REF;)"},

    {3, "pD_ZZ_By_ZZ_Ref§ "
        R"(
PARAMETERS iZZ_REF Long;
DELETE FROM Zwischenzeit
WHERE ZZ_REF = iZZ_REF;)"},

    {4, "pS_ZZ_By_WT_Ref§ "
        R"(
PARAMETERS iWT_REF Long;
SELECT Zwischenzeit.*
FROM Zwischenzeit
WHERE Zwischenzeit.WT_REF = iWT_REF
ORDER BY Zwischenzeit.ZZ_REF;)"},

    {5, "pI_ZZ_OhneReferenz§ "
        R"(
PARAMETERS iWT_REF Text, iZZ_MillSek Text;
INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek)
VALUES (iWT_REF, iZZ_MillSek);)"},

    {6, "pS_WT_by_StartNr§ "
        R"(
PARAMETERS iVA_Ref Long, iWT_StartNr Long;
)" WT_WIDE_COLUMNS WT_JOIN7 R"(WHERE Veranstaltung.VA_REF = iVA_Ref
AND Wertung.WT_StartNr = iWT_StartNr;)"},

    {10, "pI_WT_OhneReferenz§ "
         R"(
PARAMETERS iDI_REF Long, iKL_REF Long, iLA_REF Long, iTN_REF Long, iWT_StartNr Long, iWT_Sekunden Long,
iWT_Zeit Text, iWT_MillSek Long, iWT_SekundenNetto Long, iWT_ZeitNetto Text, iWT_MillSekNetto Long,
iWT_Platz Long, iWT_Bezahlt Text, iWT_Portobezahlt Text, iWT_Titelverteidiger Text, iWT_AttribExt Text,
iWT_SonderKz Text;
INSERT INTO Wertung (DI_REF, KL_REF, LA_REF, TN_REF, WT_StartNr, WT_Sekunden, WT_Zeit, WT_MillSek,
WT_SekundenNetto, WT_ZeitNetto, WT_MillSekNetto, WT_Platz, WT_Bezahlt, WT_Portobezahlt,
WT_Titelverteidiger, WT_AttribExt, WT_SonderKz)
VALUES (iDI_REF, iKL_REF, iLA_REF, iTN_REF, iWT_StartNr, iWT_Sekunden, iWT_Zeit, iWT_MillSek,
iWT_SekundenNetto, iWT_ZeitNetto, iWT_MillSekNetto, iWT_Platz, iWT_Bezahlt, iWT_Portobezahlt,
iWT_Titelverteidiger, iWT_AttribExt, iWT_SonderKz);)"},

    {32, "pI_WT_Import§ "
         R"(
PARAMETERS iWT_REF Long, iDI_REF Long, iKL_REF Long, iLA_REF Long, iTN_REF Long, iWT_StartNr Long,
iWT_Sekunden Long, iWT_MillSek Long, iWT_Zeit Text, iWT_Platz Long, iWT_Bezahlt Text,
iWT_Portobezahlt Text, iWT_Titelverteidiger Text;
INSERT INTO Wertung (WT_REF, DI_REF, KL_REF, LA_REF, TN_REF, WT_StartNr, WT_Sekunden, WT_MillSek,
WT_Zeit, WT_Platz, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger)
VALUES (iWT_REF, iDI_REF, iKL_REF, iLA_REF, iTN_REF, iWT_StartNr, iWT_Sekunden, iWT_MillSek,
iWT_Zeit, iWT_Platz, iWT_Bezahlt, iWT_Portobezahlt, iWT_Titelverteidiger);)"},

    {47, "pD_WT_all§ "
         R"(
DELETE FROM Wertung;)"},

    {58, "pS_WT_GetAllValues§ "
         R"(
SELECT Wertung.*
FROM Wertung;)"},

    {74, "pS_WT_GetBy_WTRef§ "
         R"(
PARAMETERS iWT_REF Long;
SELECT Wertung.*
FROM Wertung
WHERE (Wertung.WT_REF = iWT_REF OR iWT_REF = 0);)"},

    // Race 0 means every race of the given event, never of every event. The
    // two cases are two selects, so each finds its entries by race and number
    // on the index; one condition with OR built a list of races per call.
    {78, "pS_WT_CheckStartNr§ "
         R"(
PARAMETERS iLA_REF Long, iWT_StartNr Long, iVA_REF Long;
SELECT Wertung.*
FROM Wertung
WHERE Wertung.LA_REF = iLA_REF
AND Wertung.WT_StartNr = iWT_StartNr
UNION ALL
SELECT Wertung.*
FROM Lauf INNER JOIN Wertung ON Wertung.LA_REF = Lauf.LA_REF
WHERE iLA_REF = 0
AND Lauf.VA_REF = iVA_REF
AND Wertung.WT_StartNr = iWT_StartNr
AND Wertung.LA_REF <> iLA_REF;)"},

    // Found by the participant's few entries: on the race's index each call
    // would read every entry of the race.
    {102, "pS_CheckWertung§ "
          R"(
PARAMETERS iLA_REF Long, iTN_REF Long;
SELECT Wertung.*
FROM Wertung
WHERE +Wertung.LA_REF = iLA_REF
AND Wertung.TN_REF = iTN_REF;)"},

    {119, "pU_WT_by_WTRef§ "
          R"(
PARAMETERS iWT_REF Long, iDI_REF Long, iKL_REF Long, iLA_REF Long, iTN_REF Long, iWT_StartNr Long,
iWT_Sekunden Long, iWT_Zeit Text, iWT_MillSek Long, iWT_SekundenNetto Long, iWT_ZeitNetto Text,
iWT_MillSekNetto Long, iWT_Platz Long, iWT_Bezahlt Long, iWT_Portobezahlt Long,
iWT_Titelverteidiger Long, iWT_AttribExt Text, iWT_SonderKz Text;
UPDATE Wertung SET
DI_REF = iDI_REF, KL_REF = iKL_REF, LA_REF = iLA_REF, TN_REF = iTN_REF, WT_StartNr = iWT_StartNr,
WT_Sekunden = iWT_Sekunden, WT_Zeit = iWT_Zeit, WT_MillSek = iWT_MillSek,
WT_SekundenNetto = iWT_SekundenNetto, WT_ZeitNetto = iWT_ZeitNetto, WT_MillSekNetto = iWT_MillSekNetto,
WT_Platz = iWT_Platz,
WT_Bezahlt = iWT_Bezahlt,
WT_Portobezahlt = iWT_Portobezahlt,
WT_Titelverteidiger = iWT_Titelverteidiger,
WT_AttribExt = iWT_AttribExt, WT_SonderKz = iWT_SonderKz
WHERE WT_REF = iWT_Ref;)"},

    // The entry key is declared so that leaving it unset is refused, not taken as a column.
    {120, "pU_WT_by_WTRef2§ "
          R"(
PARAMETERS iWT_Sekunden Long, iWT_Zeit Text, iWT_MillSek Long, iWT_SekundenNetto Long,
iWT_ZeitNetto Text, iWT_MillSekNetto Long, iWT_Platz Long, iWT_Ref Long;
UPDATE Wertung SET
WT_Sekunden = iWT_Sekunden, WT_Zeit = iWT_Zeit, WT_MillSek = iWT_MillSek,
WT_SekundenNetto = iWT_SekundenNetto, WT_ZeitNetto = iWT_ZeitNetto, WT_MillSekNetto = iWT_MillSekNetto,
WT_Platz = iWT_Platz
WHERE WT_REF = iWT_Ref;)"},

    {121, "pU_WT_Zeiten§ "
          R"(
PARAMETERS iWT_Ref Long, iWT_Zeit Text, iWT_Sekunden Long, iWT_MillSek Long, iWT_ZeitNetto Text,
iWT_SekundenNetto Long, iWT_MillSekNetto Long;
UPDATE Wertung SET
WT_Zeit = iWT_Zeit, WT_Sekunden = iWT_Sekunden, WT_MillSek = iWT_MillSek,
WT_ZeitNetto = iWT_ZeitNetto, WT_SekundenNetto = iWT_SekundenNetto, WT_MillSekNetto = iWT_MillSekNetto
WHERE WT_REF = iWT_Ref;)"},

    {122, "pU_WT_2§ "
          R"(
PARAMETERS iWT_REF Long, iWT_Platz Long;
UPDATE Wertung SET WT_Platz = iWT_Platz
WHERE WT_REF = iWT_REF;)"},

    // Race 0 means every race of the given event, never of every event.
    {123, "pU_WT_3§ "
          R"(
PARAMETERS iLA_Ref Long, iWT_Zeit Text, iWT_Sekunden Long, iWT_MillSek Long, iWT_ZeitNetto Text,
iWT_SekundenNetto Long, iWT_MillSekNetto Long, iWT_StartNr Long, iVA_REF Long;
UPDATE Wertung SET
WT_Zeit = iWT_Zeit, WT_Sekunden = iWT_Sekunden, WT_MillSek = iWT_MillSek,
WT_ZeitNetto = iWT_ZeitNetto, WT_SekundenNetto = iWT_SekundenNetto, WT_MillSekNetto = iWT_MillSekNetto
WHERE WT_StartNr = iWT_StartNr
AND (LA_REF = iLA_Ref
  OR (iLA_Ref = 0 AND LA_REF IN (SELECT Lauf.LA_REF FROM Lauf WHERE Lauf.VA_REF = iVA_REF)));)"},

    {125, "pS_GetWertungenByTNR§ "
          R"(
PARAMETERS iTN_REF Long;
SELECT Teilnehmer.TN_REF, Wertung.WT_Platz
FROM Teilnehmer
INNER JOIN Wertung ON Teilnehmer.TN_REF = Wertung.TN_REF
WHERE Teilnehmer.TN_REF = iTN_REF;)"},

    {137, "pS_WTErf_GetGrid§ "
          R"(
PARAMETERS iVA_REF Long, iLA_REF Long, iVE_REF Long;
SELECT Wertung.WT_REF, Wertung.WT_Startnr, Wertung.WT_Zeit, Wertung.WT_Platz, Wertung.WT_Sekunden,
Wertung.WT_MillSek, Wertung.WT_MillSekNetto, Wertung.WT_AttribExt, Wertung.WT_SonderKz,
Wertung.WT_ZeitNetto, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname, Teilnehmer.TN_Jahrgang,
Teilnehmer.TN_StartpassNr, Verein.VE_Name, Altersklasse.KL_Kz, Disziplin.DI_Besch, Lauf.LA_Name
)" WT_JOIN7 R"(WHERE Veranstaltung.VA_REF = iVA_REF
AND (Wertung.LA_REF = iLA_REF OR iLA_REF = 0)
AND (Verein.VE_REF = iVE_REF OR iVE_REF = 0)
ORDER BY Wertung.WT_Startnr;)"},

    // Each race's highest number is one step down the index of race and number;
    // a join of the entries read every entry of the event on each call.
    {138, "pS_GetNextStartNr§ "
          R"(
PARAMETERS iVA_Ref Long, iLA_Ref Long;
SELECT MAX((SELECT MAX(Wertung.WT_StartNr) FROM Wertung WHERE Wertung.LA_REF = Lauf.LA_REF)) AS MaxStartNr
FROM Veranstaltung
INNER JOIN Lauf ON Veranstaltung.VA_REF = Lauf.VA_REF
WHERE Veranstaltung.VA_REF = iVA_Ref
AND (Lauf.LA_REF = iLA_Ref OR iLA_Ref = 0);)"},

    {141, "pS_CountPlatzierungB§ "
          R"(
PARAMETERS iVA_Ref Long;
SELECT Wertung.*
FROM Wertung
INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF
INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF
WHERE Veranstaltung.VA_REF = iVA_Ref
AND Wertung.WT_MillSek > 1000
ORDER BY Wertung.KL_REF, Wertung.WT_MillSek;)"},

    {142, "pS_WertErf_Alles§ "
          R"(
PARAMETERS iWT_REF Long;
SELECT Wertung.*, Disziplin.*, Altersklasse.*, Lauf.*, Teilnehmer.*, Verein.*
FROM Wertung
INNER JOIN Disziplin ON Wertung.DI_REF = Disziplin.DI_REF
INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF
INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF
WHERE Wertung.WT_Ref = iWT_Ref;)"},

    {158, "pD_WT_By_WT_Ref§ "
          R"(
PARAMETERS iWT_REF Long;
DELETE FROM Wertung
WHERE WT_REF = iWT_REF;)"},

    {161, "pS_WT_by_WTStartNr§ "
          R"(
PARAMETERS iVA_Ref Long, iWT_StartNr Long, iLA_Ref Long;
)" WT_WIDE_COLUMNS WT_JOIN7 R"(WHERE Veranstaltung.VA_REF = iVA_Ref
AND Wertung.WT_StartNr = iWT_StartNr
AND (Wertung.LA_REF = iLA_Ref OR iLA_Ref = 0);)"},

    {162, "pS_WT_SchnellZeit§ "
          R"(
PARAMETERS iWT_Ref Long;
SELECT Wertung.*
FROM Wertung
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
WHERE Wertung.WT_Ref = iWT_Ref;)"},

    {163, "pS_WT_CheckMillSek§ "
          R"(
PARAMETERS iLA_Ref Long, iWT_Sekunden Long;
SELECT MAX(Wertung.WT_MillSek) AS MaxMillSek
FROM Wertung
WHERE Wertung.LA_REF = iLA_Ref
AND Wertung.WT_Sekunden = iWT_Sekunden;)"},

    {195, "pS_WT_GetEinlPlatz§ "
          R"(
PARAMETERS iLA_Ref Long;
SELECT Wertung.*
FROM Wertung
WHERE Wertung.LA_REF = iLA_Ref
AND Wertung.WT_MillSek > 0
ORDER BY Wertung.WT_MillSek;)"},

    {208, "pS_WTRef_by_CHChipNr§ "
          R"(
PARAMETERS iLA_REF Long, iCH_Chipnummer Text;
SELECT Wertung.*
FROM Teilnehmer
INNER JOIN Wertung ON Teilnehmer.TN_REF = Wertung.TN_REF
INNER JOIN Chip ON Teilnehmer.TN_REF = Chip.TN_REF
WHERE Wertung.LA_REF = iLA_REF
AND Chip.CH_ChipNummer = iCH_Chipnummer;)"},

    {209, "pS_WT_GetActCount§ "
          R"(
PARAMETERS iVA_REF Long;
SELECT COUNT(Wertung.WT_REF) AS AnzWertungen
FROM Lauf
INNER JOIN Wertung ON Lauf.LA_REF = Wertung.LA_REF
WHERE Lauf.VA_REF = iVA_REF;)"},

    {210, "pS_WT_CheckTN§ "
          R"(
PARAMETERS iLA_REF Long, iTN_Ref Long;
SELECT Wertung.*
FROM Wertung
WHERE Wertung.LA_REF = iLA_REF
AND Wertung.TN_REF = iTN_Ref;)"},

    {213, "pU_ZZ_By_ZZ_Ref§ "
          R"(
PARAMETERS iZZ_REF Long, iZZ_MillSek Text;
UPDATE Zwischenzeit SET ZZ_MillSek = iZZ_MillSek
WHERE ZZ_REF = iZZ_REF;)"},

    {214, "pS_ZZ_Ges_By_WT_Ref§ "
          R"(
PARAMETERS iWT_REF Long;
SELECT SUM(Zwischenzeit.ZZ_MillSek) AS SummeMillSek
FROM Zwischenzeit
WHERE Zwischenzeit.WT_REF = iWT_REF;)"},

    {215, "pS_GetStoppuhrDaten§ "
          R"(
PARAMETERS iVA_REF Long, iLA_REF Long, iKL_REF Long;
SELECT Wertung.*, Teilnehmer.*, Verein.*, Altersklasse.*, Disziplin.*, Wertung.*, Veranstaltung.*, Lauf.*
)" WT_JOIN7 R"(WHERE (Wertung.LA_REF = iLA_REF OR iLA_REF = 0)
AND (Wertung.KL_REF = iKL_REF OR iKL_REF = 0)
AND (Lauf.VA_REF = iVA_REF OR iVA_REF = 0)
AND Wertung.WT_MillSek > 0
ORDER BY Lauf.LA_REF, Wertung.WT_MillSek;)"},

    {226, "pS_WT_by_AttribExt§ "
          R"(
PARAMETERS iVA_Ref Long, iWT_AttribExt Text;
)" WT_WIDE_COLUMNS WT_JOIN7 R"(WHERE Veranstaltung.VA_REF = iVA_Ref
AND jet_like(Wertung.WT_AttribExt, iWT_AttribExt);)"},

    {231, "pS_CountPlatzierungN§ "
          R"(
PARAMETERS iVA_Ref Long;
SELECT Wertung.*
FROM Wertung
INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF
INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF
WHERE Veranstaltung.VA_REF = iVA_Ref
AND Wertung.WT_MillSekNetto > 1000
ORDER BY Wertung.KL_REF, Wertung.WT_MillSekNetto;)"},

    {238, "pU_WT_4§ "
          R"(
PARAMETERS iLA_Ref Long, iWT_Zeit Text, iWT_Sekunden Long, iWT_MillSek Long, iWT_ZeitNetto Text,
iWT_SekundenNetto Long, iWT_MillSekNetto Long, iWT_Platz Long;
UPDATE Wertung SET
WT_Zeit = iWT_Zeit, WT_Sekunden = iWT_Sekunden, WT_MillSek = iWT_MillSek,
WT_ZeitNetto = iWT_ZeitNetto, WT_SekundenNetto = iWT_SekundenNetto, WT_MillSekNetto = iWT_MillSekNetto,
WT_Platz = iWT_Platz
WHERE LA_REF = iLA_Ref;)"},
};

#undef WT_JOIN7
#undef WT_WIDE_COLUMNS

} // namespace

// The table has internal linkage, so this function is the one way to reach it from outside. It
// hands out a read-only view, not a copy: the rows have static storage, so the span stays valid
// for the whole run and the caller has nothing to free. The length comes from the array itself, so
// a row added to the table is included with no count to adjust here.
std::span<const CatalogString> catalogEntries()
{
    // Drops the row at index 0, whatever it holds, so the view starts with number 2,
    // pD_ZZ_By_WT_Ref. A query placed ahead of row 0 would be dropped in its stead and row 0 would
    // be handed out, so new rows belong after it. The index into the view is not the query's
    // number: index 0 holds number 2 and index 4 holds number 6. The call needs at least one row
    // in the table; with exactly one the view would be empty.
    return std::span<const CatalogString>(kQueries).subspan(1);
}
