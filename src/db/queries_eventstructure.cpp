/*
 * Supplies the SQL text for the tables Veranstaltung, Lauf, VAZusatz, Altersklasse, Disziplin and
 * Mannschaften as a constant table and hands it out as a read-only view; no query is run here.
 * Each entry after the first pairs a number with one string: the query's name, the sign §, then
 * the statement, led by a PARAMETERS clause if it takes values. The keys form a chain: a race
 * carries its event's VA_REF, a class its race's LA_REF, a discipline its class's KL_REF.
 * Inserting a child needs its parent's key, so rows are written from event down to discipline, and
 * the joins follow the same path.
 */
#include "db/querycatalog.h"

// Queries of events, races, list texts, age classes, disciplines and team
// definitions. A key parameter of 0 stands for "all" where the query says so;
// a sex parameter of "-" stands for both sexes.

namespace {
// The inner joins decide which rows come back: in 143, 230 and 94 a class with no discipline is
// missing and one with two appears twice, while 95 leaves Disziplin out and avoids both. In 143
// both year bounds count: a class from 1980 to 1989 takes 1980 and 1989 but not 1990. 140 and 139
// return the highest sort index in use, not the next free one, and NULL when no row matches. 103
// with race 5 gets rows from its first select only; with -1 the second searches the races in Lauf,
// and 0 is just another key.
constexpr CatalogString kQueries[] = {
    {0, ""},

    // Events, races and list texts

    {62, "pS_VA_GetAllValues§ \n"
         R"(SELECT * FROM Veranstaltung)"},
    {63, "pS_VA_GetBy_VARef§ \n"
         R"(PARAMETERS iVA_REF Long;
SELECT * FROM Veranstaltung
WHERE (VA_Ref = iVA_Ref OR iVA_Ref = 0))"},
    {90, "pS_VA_GetByIndex§ \n"
         R"(PARAMETERS iVA_REF Long;
SELECT * FROM Veranstaltung
WHERE VA_REF = iVA_REF)"},
    // Every event of the name: which of them is meant, by place and day, is
    // told apart by CheckVeranstaltung, the place with its parts trimmed.
    {107, "pS_CheckVeranstalt§ \n"
          R"(PARAMETERS iVA_Name Text;
SELECT * FROM Veranstaltung
WHERE VA_Name = iVA_Name)"},
    {211, "pS_VA_GetVE_Name§ \n"
          R"(PARAMETERS iVA_REF Long;
SELECT Verein.VE_Name
FROM Veranstaltung, Verein
WHERE Verein.VE_REF = Veranstaltung.VE_REF AND Veranstaltung.VA_REF = iVA_REF)"},
    {165, "pS_Veranstaltung§ \n"
          R"(SELECT Veranstaltung.*, Verein.*, Lauf.*
FROM Verein
INNER JOIN Veranstaltung ON Verein.VE_REF = Veranstaltung.VE_REF
INNER JOIN Lauf ON Veranstaltung.VA_REF = Lauf.VA_REF)"},
    {14, "pI_VA_OhneReferenz§ \n"
         R"(PARAMETERS iVA_Name Text, iVA_Ort Text, iVA_Datum DateTime, iVE_REF Long, iUK_REF Long;
INSERT INTO Veranstaltung (VE_REF, VA_Name, VA_Ort, VA_Datum, UK_REF)
VALUES (iVE_REF, iVA_Name, iVA_Ort, iVA_Datum, iUK_REF))"},
    {35, "pI_VA_Import§ \n"
         R"(PARAMETERS iVA_REF Long, iVE_REF Long, iVA_Name Text, iVA_Ort Text, iVA_Datum DateTime, iUK_REF Long;
INSERT INTO Veranstaltung (VA_REF, VE_REF, VA_Name, VA_Ort, VA_Datum, UK_REF)
VALUES (iVA_REF, iVE_REF, iVA_Name, iVA_Ort, iVA_Datum, iUK_REF))"},
    {169, "pU_Veranstaltung§ \n"
          R"(PARAMETERS iVA_Ref Long, iVA_Name Text, iVA_Ort Text, iVA_Datum DateTime, iVE_Ref Long, iUK_Ref Long;
UPDATE Veranstaltung
SET VA_Name = iVA_Name, VA_Ort = iVA_Ort, VA_Datum = iVA_Datum, VE_REF = iVE_Ref, UK_REF = iUK_Ref
WHERE VA_REF = iVA_Ref)"},
    {155, "pD_VA_By_VA_Ref§ \n"
          R"(PARAMETERS iVA_REF Long;
DELETE FROM Veranstaltung
WHERE VA_REF = iVA_REF)"},
    {51, "pD_VA_all§ \n"
         R"(DELETE FROM Veranstaltung)"},

    {61, "pS_LA_GetAllValues§ \n"
         R"(SELECT * FROM Lauf)"},
    {76, "pS_LA_GetBy_VARef§ \n"
         R"(PARAMETERS iVA_REF Long;
SELECT * FROM Lauf
WHERE (VA_Ref = iVA_Ref OR iVA_Ref = 0))"},
    {77, "pS_LA_GetBy_LARef§ \n"
         R"(PARAMETERS iLA_REF Long;
SELECT * FROM Lauf
WHERE (LA_Ref = iLA_Ref OR iLA_Ref = 0))"},
    {91, "pS_LA_GetByIndex§ \n"
         R"(PARAMETERS iLA_REF Long;
SELECT * FROM Lauf
WHERE LA_REF = iLA_REF)"},
    {108, "pS_CheckLauf§ \n"
          R"(PARAMETERS iLA_Name Text, iVA_REF Long;
SELECT * FROM Lauf
WHERE LA_Name = iLA_Name AND VA_REF = iVA_REF)"},
    {93, "pS_LA_Get1§ \n"
         R"(PARAMETERS iVA_Ref Long, iLA_Name Text;
SELECT * FROM Lauf
WHERE VA_REF = iVA_Ref AND LA_Name = iLA_Name)"},
    // A Long written into the Yes/No field: 0 is No, any other value Yes.
    {15, "pI_LA_OhneReferenz§ \n"
         R"(PARAMETERS iVA_Ref Long, iLA_Name Text, iLA_AutoStartNr Long, iLA_NKG_von Long, iLA_NKG_bis Long;
INSERT INTO Lauf (VA_REF, LA_Name, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis)
VALUES (iVA_Ref, iLA_Name,
        CASE WHEN iLA_AutoStartNr IS NULL THEN NULL WHEN iLA_AutoStartNr <> 0 THEN -1 ELSE 0 END,
        iLA_NKG_von, iLA_NKG_bis))"},
    {33,
     "pI_LA_Import§ \n"
     R"(PARAMETERS iLA_REF Long, iVA_Ref Long, iLA_Name Text, iLA_AutoStartNr Long, iLA_NKG_von Long, iLA_NKG_bis Long;
INSERT INTO Lauf (LA_REF, VA_REF, LA_Name, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis)
VALUES (iLA_REF, iVA_Ref, iLA_Name,
        CASE WHEN iLA_AutoStartNr IS NULL THEN NULL WHEN iLA_AutoStartNr <> 0 THEN -1 ELSE 0 END,
        iLA_NKG_von, iLA_NKG_bis))"},
    {50, "pD_LA_all§ \n"
         R"(DELETE FROM Lauf)"},

    {173, "pS_VAZ§ \n"
          R"(PARAMETERS iVA_REF Long;
SELECT * FROM VAZusatz
WHERE VA_REF = iVA_REF)"},
    {171,
     "pI_VAZ§ \n"
     R"(PARAMETERS iVA_REF Long, iVAZ_PrintHeaderText Text, iVAZ_PrintHeaderBitmap Text, iVAZ_PrintFooterText Text, iVAZ_PrintFooterBitmap Text;
INSERT INTO VAZusatz (VA_REF, VAZ_PrintHeaderText, VAZ_PrintHeaderBitmap, VAZ_PrintFooterText, VAZ_PrintFooterBitmap)
VALUES (iVA_REF, iVAZ_PrintHeaderText, iVAZ_PrintHeaderBitmap, iVAZ_PrintFooterText, iVAZ_PrintFooterBitmap))"},
    {172,
     "pU_VAZ§ \n"
     R"(PARAMETERS iVA_REF Long, iVAZ_PrintHeaderText Text, iVAZ_PrintHeaderBitmap Text, iVAZ_PrintFooterText Text, iVAZ_PrintFooterBitmap Text;
UPDATE VAZusatz
SET VAZ_PrintHeaderText = iVAZ_PrintHeaderText, VAZ_PrintHeaderBitmap = iVAZ_PrintHeaderBitmap,
    VAZ_PrintFooterText = iVAZ_PrintFooterText, VAZ_PrintFooterBitmap = iVAZ_PrintFooterBitmap
WHERE VA_REF = iVA_REF)"},
    {43, "pD_VAZ_all§ \n"
         R"(DELETE FROM VAZusatz)"},

    // Age classes

    {60, "pS_KL_GetAllValues§ \n"
         R"(SELECT * FROM Altersklasse)"},
    {89, "pS_KL_GetByIndex§ \n"
         R"(PARAMETERS iKL_REF Long;
SELECT * FROM Altersklasse
WHERE KL_REF = iKL_REF)"},
    {82, "pS_KL_GetBy_KLRef§ \n"
         R"(PARAMETERS iKL_REF Long;
SELECT * FROM Altersklasse
WHERE (KL_Ref = iKL_Ref OR iKL_Ref = 0))"},
    {79, "pS_KL_GetBy_LARef§ \n"
         R"(PARAMETERS iLA_REF Long;
SELECT * FROM Altersklasse
WHERE (LA_Ref = iLA_Ref OR iLA_Ref = 0)
ORDER BY KL_Sortindex)"},
    {81, "pS_KL_GetBy_VARef§ \n"
         R"(PARAMETERS iVA_REF Long;
SELECT Altersklasse.*
FROM Lauf
INNER JOIN Altersklasse ON Lauf.LA_REF = Altersklasse.LA_REF
WHERE Lauf.VA_REF = iVA_REF
ORDER BY Altersklasse.LA_REF, Altersklasse.KL_Geschlecht, Altersklasse.KL_Kz)"},
    {230, "pS_KL_GetBy_VARef2§ \n"
          R"(PARAMETERS iVA_REF Long;
SELECT Lauf.*, Altersklasse.*, Disziplin.*
FROM Lauf, Altersklasse, Disziplin
WHERE Lauf.LA_REF = Altersklasse.LA_REF AND Altersklasse.KL_REF = Disziplin.KL_REF
  AND Lauf.VA_REF = iVA_REF)"},
    {80, "pS_KLGetByLARefAndWT§ \n"
         R"(PARAMETERS iLA_REF Long;
SELECT * FROM Altersklasse
WHERE KL_REF IN (SELECT Wertung.KL_REF FROM Wertung
                 WHERE Wertung.WT_Platz > 0 AND (Wertung.LA_REF = [iLA_REF] OR [iLA_REF] = 0))
ORDER BY KL_SortIndex)"},
    {152, "pS_KL_GroupByKL_kz§ \n"
          R"(PARAMETERS iLA_REF Long, iKL_Geschlecht Text, iVA_REF Long;
SELECT Altersklasse.KL_Kz, Altersklasse.KL_SortIndex
FROM Wertung
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF
WHERE Lauf.VA_REF = iVA_REF
  AND (Lauf.LA_REF = iLA_REF OR iLA_REF = 0)
  AND (Altersklasse.KL_Geschlecht = iKL_Geschlecht OR iKL_Geschlecht = '-')
GROUP BY Lauf.LA_REF, Altersklasse.KL_Kz, Altersklasse.KL_SortIndex
ORDER BY Lauf.LA_REF, Altersklasse.KL_sortIndex)"},
    {229, "pS_KL_SonderKz_GetBy_LARef§ \n"
          R"(PARAMETERS iVA_REF Long;
SELECT DISTINCT Altersklasse.KL_SonderKz
FROM Lauf
INNER JOIN Altersklasse ON Lauf.LA_REF = Altersklasse.LA_REF
WHERE Lauf.VA_REF = iVA_REF)"},
    {143, "pS_WertErf_SelKL§ \n"
          R"(PARAMETERS iVA_Ref Long, iLA_Ref Long, iKL_Gesch Text, iJahrgang Long;
SELECT Altersklasse.*, Disziplin.*, Lauf.*
FROM Lauf
INNER JOIN Altersklasse ON Lauf.LA_REF = Altersklasse.LA_REF
INNER JOIN Disziplin ON Altersklasse.KL_REF = Disziplin.KL_REF
WHERE Lauf.VA_REF = iVA_Ref
  AND (Lauf.LA_REF = iLA_Ref OR iLA_Ref = 0)
  AND Altersklasse.KL_Geschlecht = iKL_Gesch
  AND Altersklasse.KL_JGvon <= iJahrgang
  AND Altersklasse.KL_JGbis >= iJahrgang)"},
    // The race key -1 (not 0) searches every race. Each case is a select of its
    // own on the index of race, code and description: the race test inside an
    // OR read every class of the file.
    {103, "pS_CheckAltersklasse§ \n"
          R"(PARAMETERS iKL_Besch Text, iKL_Kz Text, iLA_Ref Long;
SELECT * FROM Altersklasse
WHERE LA_REF = iLA_Ref AND KL_Kz = iKL_Kz AND KL_Beschreibung = iKL_Besch
UNION ALL
SELECT * FROM Altersklasse
WHERE iLA_Ref = -1 AND LA_REF IN (SELECT LA_REF FROM Lauf)
  AND KL_Kz = iKL_Kz AND KL_Beschreibung = iKL_Besch
ORDER BY KL_REF)"},
    {197, "pS_KL_GetBy_KzBesch§ \n"
          R"(PARAMETERS iLA_Ref Long, iKL_Kz Text, iKL_Beschreibung Text;
SELECT * FROM Altersklasse
WHERE LA_REF = iLA_Ref AND KL_Kz = iKL_Kz AND KL_Beschreibung = iKL_Beschreibung)"},
    {140, "pS_GetNextAKSortIdx§ \n"
          R"(PARAMETERS iLA_REF Long;
SELECT MAX(KL_SortIndex)
FROM Altersklasse
WHERE LA_REF = iLA_REF)"},
    {11,
     "pI_KL_OhneReferenz§ \n"
     R"(PARAMETERS iLA_REF Long, iKL_SortIndex Long, iKL_Kz Text, iKL_Beschreibung Text, iKL_Geschlecht Text, iKL_JGvon Long, iKL_JGbis Long, iKL_Startgeld Currency, iKL_SonderKz Text, iKL_MeisterZeit Text;
INSERT INTO Altersklasse (LA_REF, KL_SortIndex, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, KL_JGbis,
                          KL_Startgeld, KL_SonderKz, KL_MeisterZeit)
VALUES (iLA_REF, iKL_SortIndex, iKL_Kz, iKL_Beschreibung, iKL_Geschlecht, iKL_JGvon, iKL_JGbis,
        iKL_Startgeld, iKL_SonderKz, iKL_MeisterZeit))"},
    {24,
     "pI_KL_Import§ \n"
     R"(PARAMETERS iKL_REF Long, iLA_REF Long, iKL_SortIndex Long, iKL_Kz Text, iKL_Beschreibung Text, iKL_Geschlecht Text, iKL_JGvon Long, iKL_JGbis Long, iKL_Startgeld Currency;
INSERT INTO Altersklasse (KL_REF, LA_REF, KL_SortIndex, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, KL_JGbis,
                          KL_Startgeld)
VALUES (iKL_REF, iLA_REF, iKL_SortIndex, iKL_Kz, iKL_Beschreibung, iKL_Geschlecht, iKL_JGvon, iKL_JGbis,
        iKL_Startgeld))"},
    {196,
     "pU_KL_by_KLRef§ \n"
     R"(PARAMETERS iKL_REF Long, iLA_REF Long, iKL_SortIndex Long, iKL_Kz Text, iKL_Beschreibung Text, iKL_Geschlecht Text, iKL_JGvon Long, iKL_JGbis Long, iKL_Startgeld Currency, iKL_SonderKz Text, iKL_MeisterZeit Text;
UPDATE Altersklasse
SET LA_REF = iLA_REF, KL_SortIndex = iKL_SortIndex, KL_Kz = iKL_Kz, KL_Beschreibung = iKL_Beschreibung,
    KL_Geschlecht = iKL_Geschlecht, KL_JGvon = iKL_JGvon, KL_JGbis = iKL_JGbis, KL_Startgeld = iKL_Startgeld,
    KL_SonderKz = iKL_SonderKz, KL_MeisterZeit = iKL_MeisterZeit
WHERE KL_REF = iKL_REF)"},
    {124, "pU_KL_Jahrgang§ \n"
          R"(PARAMETERS iKL_REF Long, iKL_JGvon Long, iKL_JGbis Long;
UPDATE Altersklasse
SET KL_JGvon = iKL_JGvon, KL_JGbis = iKL_JGbis
WHERE KL_REF = iKL_REF)"},
    {157, "pD_KL_By_KL_Ref§ \n"
          R"(PARAMETERS iKL_REF Long;
DELETE FROM Altersklasse
WHERE KL_REF = iKL_REF)"},
    {49, "pD_KL_all§ \n"
         R"(DELETE FROM Altersklasse)"},

    // Disciplines

    {52, "pS_DI_GetAllValues§ \n"
         R"(SELECT * FROM Disziplin)"},
    {86, "pS_DI_GetByIndex§ \n"
         R"(PARAMETERS iDI_REF Long;
SELECT * FROM Disziplin
WHERE DI_REF = iDI_REF)"},
    {68, "pS_DI_GetBy_DIRef§ \n"
         R"(PARAMETERS iDI_REF Long;
SELECT * FROM Disziplin
WHERE (DI_Ref = iDI_Ref OR iDI_Ref = 0))"},
    {69, "pS_DI_GetBy_KLRef§ \n"
         R"(PARAMETERS iKL_REF Long;
SELECT * FROM Disziplin
WHERE (KL_Ref = iKL_Ref OR iKL_Ref = 0))"},
    {70, "pS_DI_GetBy_VARef§ \n"
         R"(PARAMETERS iVA_REF Long;
SELECT Disziplin.*
FROM Lauf
INNER JOIN Altersklasse ON Lauf.LA_REF = Altersklasse.LA_REF
INNER JOIN Disziplin ON Altersklasse.KL_REF = Disziplin.KL_REF
WHERE (Lauf.VA_REF = iVA_REF OR iVA_REF = 0))"},
    {71, "pS_DI_GetBy_VARef_2§ \n"
         R"(PARAMETERS iVA_REF Long;
SELECT DISTINCT Disziplin.DI_Kz, Disziplin.DI_Besch
FROM Lauf
INNER JOIN Altersklasse ON Lauf.LA_REF = Altersklasse.LA_REF
INNER JOIN Disziplin ON Altersklasse.KL_REF = Disziplin.KL_REF
WHERE (Lauf.VA_REF = iVA_REF OR iVA_REF = 0))"},
    {104, "pS_CheckDisziplin§ \n"
          R"(PARAMETERS iDI_Besch Text, iKL_Ref Long;
SELECT * FROM Disziplin
WHERE DI_Besch = iDI_Besch AND KL_REF = iKL_Ref)"},
    {12, "pI_DI_OhneReferenz§ \n"
         R"(PARAMETERS iDI_KZ Text, iDI_Besch Text, iKL_REF Long;
INSERT INTO Disziplin (KL_REF, DI_Kz, DI_Besch)
VALUES (iKL_REF, iDI_KZ, iDI_Besch))"},
    {25, "pI_DI_Import§ \n"
         R"(PARAMETERS iDI_REF Long, iKL_REF Long, iDI_KZ Text, iDI_Besch Text;
INSERT INTO Disziplin (DI_REF, KL_REF, DI_Kz, DI_Besch)
VALUES (iDI_REF, iKL_REF, iDI_KZ, iDI_Besch))"},
    {170, "pU_DI_By_DI_Ref§ \n"
          R"(PARAMETERS iDI_Ref Long, iDI_Kz Text, iDI_Besch Text, iKL_Ref Long;
UPDATE Disziplin
SET KL_REF = iKL_Ref, DI_Kz = iDI_Kz, DI_Besch = iDI_Besch
WHERE DI_REF = iDI_Ref)"},
    {156, "pD_DI_By_DI_Ref§ \n"
          R"(PARAMETERS iDI_REF Long;
DELETE FROM Disziplin
WHERE DI_REF = iDI_REF)"},
    {36, "pD_DI_all§ \n"
         R"(DELETE FROM Disziplin)"},

    // Team definitions and window grids

    {64, "pS_MA_GetBy_VARef§ \n"
         R"(PARAMETERS iVA_REF Long;
SELECT * FROM Mannschaften
WHERE VA_REF = iVA_REF)"},
    {85, "pS_MA_GetByIndex§ \n"
         R"(PARAMETERS iMA_Ref Long, iVA_Ref Long;
SELECT * FROM Mannschaften
WHERE VA_REF = iVA_Ref AND (MA_REF = iMA_Ref OR iMA_Ref = 0))"},
    {223, "pS_CheckMannschaft§ \n"
          R"(PARAMETERS iVA_REF Long, iMA_Beschreibung Text;
SELECT * FROM Mannschaften
WHERE VA_REF = iVA_REF AND MA_Beschreibung = iMA_Beschreibung)"},
    {139, "pS_GetNextManSortIdx§ \n"
          R"(PARAMETERS iVA_REF Long;
SELECT MAX(MA_SortIndex)
FROM Mannschaften
WHERE VA_REF = iVA_REF)"},
    {221,
     "pI_MA_OhneReferenz§ \n"
     R"(PARAMETERS iVA_REF Long, iMA_Beschreibung Text, iMA_Altersklassen Text, iMA_Wertungsmodus Long, iMA_AnzTeilnehmer Long, iMA_SortIndex Long, iMA_Meisterzeit Text;
INSERT INTO Mannschaften (VA_REF, MA_Beschreibung, MA_Altersklassen, MA_Wertungsmodus, MA_AnzTeilnehmer,
                          MA_SortIndex, MA_Meisterzeit)
VALUES (iVA_REF, iMA_Beschreibung, iMA_Altersklassen, iMA_Wertungsmodus, iMA_AnzTeilnehmer,
        iMA_SortIndex, iMA_Meisterzeit))"},
    {222,
     "pU_MA_by_MARef§ \n"
     R"(PARAMETERS iMA_REF Long, iVA_REF Long, iMA_Beschreibung Text, iMA_Altersklassen Text, iMA_Wertungsmodus Long, iMA_AnzTeilnehmer Long, iMA_SortIndex Long, iMA_Meisterzeit Text;
UPDATE Mannschaften
SET VA_REF = iVA_REF, MA_Beschreibung = iMA_Beschreibung, MA_Altersklassen = iMA_Altersklassen,
    MA_Wertungsmodus = iMA_Wertungsmodus, MA_AnzTeilnehmer = iMA_AnzTeilnehmer, MA_SortIndex = iMA_SortIndex,
    MA_Meisterzeit = iMA_Meisterzeit
WHERE MA_REF = iMA_REF)"},
    {42, "pD_MA_all§ \n"
         R"(DELETE FROM Mannschaften)"},
    {147, "pS_frmPrefsMa§ \n"
          R"(PARAMETERS iVA_Ref Long;
SELECT * FROM Mannschaften
WHERE VA_REF = iVA_Ref)"},
    {145, "pS_VA_GetDialGrid§ \n"
          R"(SELECT Veranstaltung.*, Verein.*, Urkunde.*
FROM Verein
INNER JOIN Veranstaltung ON Verein.VE_REF = Veranstaltung.VE_REF
INNER JOIN Urkunde ON Veranstaltung.UK_REF = Urkunde.UK_REF)"},
    {100, "pS_frmPrefsVa§ \n"
          R"(SELECT Veranstaltung.*, Verein.VE_Name, Urkunde.UK_Name
FROM Verein
INNER JOIN Veranstaltung ON Verein.VE_REF = Veranstaltung.VE_REF
INNER JOIN Urkunde ON Veranstaltung.UK_REF = Urkunde.UK_REF)"},
    {99, "pS_frmPrefsLa§ \n"
         R"(PARAMETERS iVA_REF Long;
SELECT Lauf.*, Veranstaltung.VA_Name, Veranstaltung.VA_Ort
FROM Veranstaltung
INNER JOIN Lauf ON Veranstaltung.VA_REF = Lauf.VA_REF
WHERE (Lauf.VA_REF = iVA_REF OR iVA_REF = 0))"},
    {94, "pS_frmPrefsKl§ \n"
         R"(PARAMETERS iVA_REF Long, iLA_Ref Long;
SELECT Altersklasse.*, Lauf.*, Disziplin.*
FROM Lauf
INNER JOIN Altersklasse ON Lauf.LA_REF = Altersklasse.LA_REF
INNER JOIN Disziplin ON Altersklasse.KL_REF = Disziplin.KL_REF
WHERE Lauf.VA_REF = iVA_REF AND (Lauf.LA_REF = iLA_Ref OR iLA_Ref = 0))"},
    {95, "pS_frmPrefsMA_KLs§ \n"
         R"(PARAMETERS iVA_REF Long, iLA_Ref Long;
SELECT Altersklasse.*, Lauf.*
FROM Lauf
INNER JOIN Altersklasse ON Lauf.LA_REF = Altersklasse.LA_REF
WHERE Lauf.VA_REF = iVA_REF AND (Lauf.LA_REF = iLA_Ref OR iLA_Ref = 0))"},
    {98, "pS_frmPrefsDI§ \n"
         R"(PARAMETERS iVA_REF Long;
SELECT Disziplin.*, Altersklasse.KL_Beschreibung
FROM Lauf
INNER JOIN Altersklasse ON Lauf.LA_REF = Altersklasse.LA_REF
INNER JOIN Disziplin ON Altersklasse.KL_REF = Disziplin.KL_REF
WHERE (Lauf.VA_REF = iVA_REF OR iVA_REF = 0))"},
};
} // namespace

// The view points into static storage, so it stays valid for the whole run and the caller frees
// nothing. Numbers do not follow position: the first queries are 62, 63 and 90, so an entry has to
// be found by its number, not by its index. A new query needs a number unused both here and in
// catalogLayouts, because the two ranges interleave: 14, 15 and 24 are here, 16 to 23 there.
// Parameter names vary in case within a query, as in 63, which declares iVA_REF and also reads
// iVA_Ref, so they have to be matched without regard to case.
std::span<const CatalogString> catalogEventStructure()
{
    // Drops the leading entry with number 0, so that callers see real queries only and the first
    // element of the view is query 62. That entry has to stay first in the table: a query placed
    // above it would be cut off instead, and the placeholder would be handed out. It also keeps
    // the array from ever having no elements, which C++ does not allow; with the placeholder
    // alone, subspan(1) gives an empty view.
    return std::span<const CatalogString>(kQueries).subspan(1);
}
