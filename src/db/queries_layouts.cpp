/*
 * Supplies the SQL text for storing, reading, changing and deleting layouts, their lines and event
 * reports, as numbered strings behind a read-only view. A layout is a head row in Urkunde or Label
 * plus line rows in Urkundezeilen or Labelzeilen that carry the head's UK_REF or LB_REF, so the
 * head's key must be known before its lines are inserted. The head inserts 27, 28 and 174 take no
 * key; 110 and 111 can find a head by name, with several rows if the name repeats. Each delete
 * names one table, so clearing a certificate layout takes 22 for the lines and 21 for the head.
 */
#include "db/querycatalog.h"

// Stored queries of certificate layouts (Urkunde, Urkundezeilen, Urkundefeld),
// label layouts (Label, Labelzeilen) and event reports (Veranstaltungsbericht).

namespace {

constexpr CatalogString kQueries[] = {
    {0, ""},

    {16, "pI_VB_Import§ "
         R"(
PARAMETERS iVA_Ref Long, iVB_Logo Text, iVB_Beschreibung Text, iVB_Adresse Text, iVB_Begin Text,
iVB_Bezirk Text, iVB_Kreis Text, iVB_Vereinsnummer Text, iVB_Mitarbeiter Long, iVB_Kampfrichter Long,
iVB_Teilnehmer Long, iVB_Laufart Long, iVB_Text1 Text, iVB_Text2 Text, iVB_Text3 Text, iVB_Text4 Text,
iVB_Text5 Text;
INSERT INTO Veranstaltungsbericht (VA_Ref, VB_Logo, VB_Beschreibung, VB_Adresse, VB_Begin, VB_Bezirk,
VB_Kreis, VB_Vereinsnummer, VB_Mitarbeiter, VB_Kampfrichter, VB_Teilnehmer, VB_Laufart,
VB_Text1, VB_Text2, VB_Text3, VB_Text4, VB_Text5)
VALUES (iVA_Ref, iVB_Logo, iVB_Beschreibung, iVB_Adresse, iVB_Begin, iVB_Bezirk,
iVB_Kreis, iVB_Vereinsnummer, iVB_Mitarbeiter, iVB_Kampfrichter, iVB_Teilnehmer, iVB_Laufart,
iVB_Text1, iVB_Text2, iVB_Text3, iVB_Text4, iVB_Text5);)"},

    {17, "pU_VB_byVB_Ref§ "
         R"(
PARAMETERS iVB_Ref Long, iVA_Ref Long, iVB_Logo Text, iVB_Beschreibung Text, iVB_Adresse Text,
iVB_Begin Text, iVB_Bezirk Text, iVB_Kreis Text, iVB_Vereinsnummer Text, iVB_Mitarbeiter Long,
iVB_Kampfrichter Long, iVB_Teilnehmer Long, iVB_Laufart Long, iVB_Text1 Text, iVB_Text2 Text,
iVB_Text3 Text, iVB_Text4 Text, iVB_Text5 Text;
UPDATE Veranstaltungsbericht SET
VA_Ref = iVA_Ref, VB_Logo = iVB_Logo, VB_Beschreibung = iVB_Beschreibung, VB_Adresse = iVB_Adresse,
VB_Begin = iVB_Begin, VB_Bezirk = iVB_Bezirk, VB_Kreis = iVB_Kreis, VB_Vereinsnummer = iVB_Vereinsnummer,
VB_Mitarbeiter = iVB_Mitarbeiter, VB_Kampfrichter = iVB_Kampfrichter, VB_Teilnehmer = iVB_Teilnehmer,
VB_Laufart = iVB_Laufart, VB_Text1 = iVB_Text1, VB_Text2 = iVB_Text2, VB_Text3 = iVB_Text3,
VB_Text4 = iVB_Text4, VB_Text5 = iVB_Text5
WHERE VB_Ref = iVB_Ref;)"},

    {18, "pS_VB_byVA_Ref§ "
         R"(
PARAMETERS iVA_Ref Long;
SELECT Veranstaltungsbericht.*
FROM Veranstaltungsbericht
WHERE Veranstaltungsbericht.VA_Ref = iVA_Ref;)"},

    {19, "pS_VB_byVB_Ref§ "
         R"(
PARAMETERS iVB_Ref Long;
SELECT Veranstaltungsbericht.*
FROM Veranstaltungsbericht
WHERE Veranstaltungsbericht.VB_Ref = iVB_Ref;)"},

    {20, "pD_VB_byVA_Ref§ "
         R"(
PARAMETERS iVA_Ref Long;
DELETE FROM Veranstaltungsbericht
WHERE VA_Ref = iVA_Ref;)"},

    {21, "pD_UK_byUK_Ref§ "
         R"(
PARAMETERS iUK_Ref Long;
DELETE FROM Urkunde
WHERE UK_Ref = iUK_Ref;)"},

    {22, "pD_UKZ_byUK_Ref§ "
         R"(
PARAMETERS iUK_Ref Long;
DELETE FROM Urkundezeilen
WHERE UK_Ref = iUK_Ref;)"},

    {23, "pD_VB_byVB_Ref§ "
         R"(
PARAMETERS iVB_Ref Long;
DELETE FROM Veranstaltungsbericht
WHERE VB_Ref = iVB_Ref;)"},

    {27, "pI_UK_Import§ "
         R"(
PARAMETERS iUK_Name Text, iUK_Beschreibung Text, iUK_Hintergrund Text, iUK_Orientation Long,
iUK_BlockverschiebungX Long, iUK_BlockverschiebungY Long;
INSERT INTO Urkunde (UK_Name, UK_Beschreibung, UK_Hintergrund, UK_Orientation,
UK_BlockverschiebungX, UK_BlockverschiebungY)
VALUES (iUK_Name, iUK_Beschreibung, iUK_Hintergrund, iUK_Orientation,
iUK_BlockverschiebungX, iUK_BlockverschiebungY);)"},

    {28, "pI_LB_Import§ "
         R"(
PARAMETERS iLB_Name Text, iLB_Besch Text, iLB_Orient Long, iLB_Hintergrund Text, iLB_VerschRechts Long,
iLB_VerschUnten Long, iLB_AnzHorizontal Long, iLB_AnzVertikal Long;
INSERT INTO Label (LB_Name, LB_Besch, LB_Orient, LB_Hintergrund, LB_VerschRechts, LB_VerschUnten,
LB_AnzHorizontal, LB_AnzVertikal)
VALUES (iLB_Name, iLB_Besch, iLB_Orient, iLB_Hintergrund, iLB_VerschRechts, iLB_VerschUnten,
iLB_AnzHorizontal, iLB_AnzVertikal);)"},

    {29, "pI_UKZ_Import§ "
         R"(
PARAMETERS iUK_REF Long, iUKZ_Zeile Long, iUKZ_DBField Text, iUKZ_Fontname Text, iUKZ_Fontbold Long,
iUKZ_Fontsize Long, iUKZ_Farbe Long, iUKZ_XPos Long, iUKZ_YPos Long, iUKZ_DefaultText Text;
INSERT INTO UrkundeZeilen (UK_REF, UKZ_Zeile, UKZ_DBField, UKZ_Fontname, UKZ_Fontbold, UKZ_Fontsize,
UKZ_Farbe, UKZ_XPos, UKZ_YPos, UKZ_DefaultText)
VALUES (iUK_REF, iUKZ_Zeile, iUKZ_DBField, iUKZ_Fontname, iUKZ_Fontbold, iUKZ_Fontsize,
iUKZ_Farbe, iUKZ_XPos, iUKZ_YPos, iUKZ_DefaultText);)"},

    {30, "pI_LBZ_Import§ "
         R"(
PARAMETERS iLB_REF Long, iLBZ_Zeile Long, iLBZ_DBField Text, iLBZ_Fontname Text, iLBZ_Fontbold Long,
iLBZ_Fontsize Long, iLBZ_Farbe Long, iLBZ_XPos Long, iLBZ_YPos Long, iLBZ_DefaultText Text;
INSERT INTO Labelzeilen (LB_REF, LBZ_Zeile, LBZ_DBField, LBZ_Fontname, LBZ_Fontbold, LBZ_Fontsize,
LBZ_Farbe, LBZ_XPos, LBZ_YPos, LBZ_DefaultText)
VALUES (iLB_REF, iLBZ_Zeile, iLBZ_DBField, iLBZ_Fontname, iLBZ_Fontbold, iLBZ_Fontsize,
iLBZ_Farbe, iLBZ_XPos, iLBZ_YPos, iLBZ_DefaultText);)"},

    {37, "pD_UK_all§ "
         R"(
DELETE FROM Urkunde;)"},

    {38, "pD_UKZ_all§ "
         R"(
DELETE FROM Urkundezeilen;)"},

    {39, "pD_LB_all§ "
         R"(
DELETE FROM Label;)"},

    {40, "pD_LBZ_all§ "
         R"(
DELETE FROM Labelzeilen;)"},

    {41, "pD_VB_all§ "
         R"(
DELETE FROM Veranstaltungsbericht;)"},

    {53, "pS_LB_GetAllValues§ "
         R"(
SELECT Label.*
FROM Label;)"},

    {54, "pS_UK_GetAllValues§ "
         R"(
SELECT Urkunde.*
FROM Urkunde;)"},

    {55, "pS_UKZ_GetAllValues§ "
         R"(
SELECT UrkundeZeilen.*
FROM UrkundeZeilen;)"},

    {65, "pS_UKZ_GetBy_UKRef§ "
         R"(
PARAMETERS iUK_REF Long;
SELECT UrkundeZeilen.*
FROM UrkundeZeilen
WHERE (UrkundeZeilen.UK_REF = iUK_REF OR iUK_REF = 0)
ORDER BY UrkundeZeilen.UKZ_Zeile;)"},

    {66, "pS_UKZ_GetMaxUKZeile§ "
         R"(
PARAMETERS iUK_REF Long;
SELECT UrkundeZeilen.UKZ_Zeile
FROM UrkundeZeilen
WHERE UrkundeZeilen.UK_REF = iUK_REF
ORDER BY UrkundeZeilen.UKZ_Zeile DESC;)"},

    {67, "pS_UKZ_GetByUKZZeile§ "
         R"(
PARAMETERS iUKZ_Zeile Long, iUK_REF Long;
SELECT UrkundeZeilen.*
FROM UrkundeZeilen
WHERE UrkundeZeilen.UKZ_Zeile = iUKZ_Zeile
AND UrkundeZeilen.UK_REF = iUK_REF;)"},

    {83, "pS_UK_GetByIndex§ "
         R"(
PARAMETERS iUK_REF Long;
SELECT Urkunde.*
FROM Urkunde
WHERE Urkunde.UK_REF = iUK_Ref;)"},

    {84, "pS_LB_GetByIndex§ "
         R"(
PARAMETERS iLB_REF Long;
SELECT Label.*
FROM Label
WHERE Label.LB_REF = iLB_Ref;)"},

    {88, "pS_UKZ_GetByIndex§ "
         R"(
PARAMETERS iUK_REF Long;
SELECT Urkundezeilen.*
FROM Urkundezeilen
WHERE Urkundezeilen.UK_REF = iUK_REF;)"},

    {110, "pS_CheckUrkunde§ "
          R"(
PARAMETERS iUK_Name Text;
SELECT Urkunde.*
FROM Urkunde
WHERE Urkunde.UK_Name = iUK_Name;)"},

    {111, "pS_CheckLabel§ "
          R"(
PARAMETERS iLB_Name Text;
SELECT Label.*
FROM Label
WHERE Label.LB_Name = iLB_Name;)"},

    {116, "pU_UK_by_UKRef§ "
          R"(
PARAMETERS iUK_REF Long, iUK_Name Text, iUK_Beschreibung Text, iUK_Hintergrund Text, iUK_Orientation Long,
iUK_BlockverschiebungX Long, iUK_BlockverschiebungY Long;
UPDATE Urkunde SET
UK_Name = iUK_Name, UK_Beschreibung = iUK_Beschreibung, UK_Hintergrund = iUK_Hintergrund,
UK_Orientation = iUK_Orientation, UK_BlockverschiebungX = iUK_BlockverschiebungX,
UK_BlockverschiebungY = iUK_BlockverschiebungY
WHERE UK_Ref = iUK_Ref;)"},

    {117, "pU_LB_by_LBRef§ "
          R"(
PARAMETERS iLB_Name Text, iLB_REF Long;
UPDATE Label SET LB_Name = iLB_Name
WHERE LB_REF = iLB_Ref;)"},

    {174, "pI_LAB_OhneReferenz§ "
          R"(
PARAMETERS iLB_Name Text, iLB_Besch Text, iLB_Hintergrund Text, iLB_Orient Long, iLB_VerschRechts Long,
iLB_VerschUnten Long, iLB_AnzHorizontal Long, iLB_AnzVertikal Long;
INSERT INTO Label (LB_Name, LB_Besch, LB_Orient, LB_Hintergrund, LB_VerschRechts, LB_VerschUnten,
LB_AnzHorizontal, LB_AnzVertikal)
VALUES (iLB_Name, iLB_Besch, iLB_Orient, iLB_Hintergrund, iLB_VerschRechts, iLB_VerschUnten,
iLB_AnzHorizontal, iLB_AnzVertikal);)"},

    {177, "pU_LABEL_byRef§ "
          R"(
PARAMETERS iLB_REF Long, iLB_Name Text, iLB_Besch Text, iLB_Hintergrund Text, iLB_Orient Long,
iLB_VerschRechts Long, iLB_VerschUnten Long, iLB_AnzHorizontal Long, iLB_AnzVertikal Long;
UPDATE Label SET
LB_Name = iLB_Name, LB_Besch = iLB_Besch, LB_Hintergrund = iLB_Hintergrund, LB_Orient = iLB_Orient,
LB_VerschRechts = iLB_VerschRechts, LB_VerschUnten = iLB_VerschUnten,
LB_AnzHorizontal = iLB_AnzHorizontal, LB_AnzVertikal = iLB_AnzVertikal
WHERE LB_REF = iLB_REF;)"},

    {178, "pU_LABEL_byRef2§ "
          R"(
PARAMETERS iLB_REF Long, iLB_VerschRechts Long, iLB_VerschUnten Long, iLB_AnzHorizontal Long,
iLB_AnzVertikal Long;
UPDATE Label SET
LB_VerschRechts = iLB_VerschRechts, LB_VerschUnten = iLB_VerschUnten,
LB_AnzHorizontal = iLB_AnzHorizontal, LB_AnzVertikal = iLB_AnzVertikal
WHERE LB_REF = iLB_REF;)"},

    {179, "pS_LABEL_AllValues§ "
          R"(
SELECT Label.*
FROM Label
ORDER BY Label.LB_Name;)"},

    {180, "pS_LABEL_ByIndex§ "
          R"(
PARAMETERS iLB_REF Long;
SELECT Label.*
FROM Label
WHERE Label.LB_REF = iLB_REF;)"},

    {181, "pD_LABEL_ByIndex§ "
          R"(
PARAMETERS iLB_REF Long;
DELETE FROM Label
WHERE LB_REF = iLB_REF;)"},

    {182, "pD_LB_byLB_Ref§ "
          R"(
PARAMETERS iLB_REF Long;
DELETE FROM Label
WHERE LB_REF = iLB_REF;)"},

    {183, "pS_LBZ_GetBy_LBRef§ "
          R"(
PARAMETERS iLB_REF Long;
SELECT Labelzeilen.*
FROM Labelzeilen
WHERE Labelzeilen.LB_REF = iLB_REF
ORDER BY Labelzeilen.LBZ_Zeile;)"},

    {184, "ps_LBZ_GetByLBZZeile§ "
          R"(
PARAMETERS iLBZ_Zeile Long, iLB_REF Long;
SELECT Labelzeilen.*
FROM Labelzeilen
WHERE Labelzeilen.LBZ_Zeile = iLBZ_Zeile
AND Labelzeilen.LB_REF = iLB_REF;)"},

    {185, "pS_LBZ_GetBy_Zeile§ "
          R"(
PARAMETERS iLB_REF Long, iLBZ_Zeile Long;
SELECT Labelzeilen.*
FROM Labelzeilen
WHERE Labelzeilen.LB_REF = iLB_REF
AND Labelzeilen.LBZ_Zeile = iLBZ_Zeile;)"},

    {186, "pI_LBZ_OhneReferenz§ "
          R"(
PARAMETERS iLB_REF Long, iLBZ_DBField Text, iLBZ_Zeile Long, iLBZ_Fontname Text, iLBZ_Fontbold Long,
iLBZ_Fontsize Long, iLBZ_Farbe Long, iLBZ_XPos Long, iLBZ_YPos Long, iLBZ_DefaultText Text;
INSERT INTO Labelzeilen (LB_REF, LBZ_Zeile, LBZ_DBField, LBZ_Fontname, LBZ_Fontbold, LBZ_Fontsize,
LBZ_Farbe, LBZ_XPos, LBZ_YPos, LBZ_DefaultText)
VALUES (iLB_REF, iLBZ_Zeile, iLBZ_DBField, iLBZ_Fontname, iLBZ_Fontbold, iLBZ_Fontsize,
iLBZ_Farbe, iLBZ_XPos, iLBZ_YPos, iLBZ_DefaultText);)"},

    {187, "pU_LBZ_byZeile§ "
          R"(
PARAMETERS iLB_REF Long, iLBZ_Zeile Long, iLBZ_DBField Text, iLBZ_Fontname Text, iLBZ_Fontbold Long,
iLBZ_Fontsize Long, iLBZ_Farbe Long, iLBZ_XPos Long, iLBZ_YPos Long, iLBZ_DefaultText Text;
UPDATE Labelzeilen SET
LBZ_DBField = iLBZ_DBField, LBZ_Fontname = iLBZ_Fontname, LBZ_Fontbold = iLBZ_Fontbold,
LBZ_Fontsize = iLBZ_Fontsize, LBZ_Farbe = iLBZ_Farbe, LBZ_XPos = iLBZ_XPos, LBZ_YPos = iLBZ_YPos,
LBZ_DefaultText = iLBZ_DefaultText
WHERE LB_REF = iLB_REF
AND LBZ_Zeile = iLBZ_Zeile;)"},

    // Layout and line number are declared but do not take part.
    {188, "pU_LBZ_by_LBZ_Ref§ "
          R"(
PARAMETERS iLBZ_REF Long, iLB_REF Long, iLBZ_DBField Text, iLBZ_Zeile Long, iLBZ_Fontname Text,
iLBZ_Fontbold Long, iLBZ_Fontsize Long, iLBZ_Farbe Long, iLBZ_XPos Long, iLBZ_YPos Long,
iLBZ_DefaultText Text;
UPDATE Labelzeilen SET
LBZ_DBField = iLBZ_DBField, LBZ_Fontname = iLBZ_Fontname, LBZ_Fontbold = iLBZ_Fontbold,
LBZ_Fontsize = iLBZ_Fontsize, LBZ_Farbe = iLBZ_Farbe, LBZ_XPos = iLBZ_XPos, LBZ_YPos = iLBZ_YPos,
LBZ_DefaultText = iLBZ_DefaultText
WHERE LBZ_Ref = iLBZ_REF;)"},

    {189, "pS_LBZ_MaxLBZZeile§ "
          R"(
PARAMETERS iLB_REF Long;
SELECT Labelzeilen.LBZ_Zeile
FROM Labelzeilen
WHERE Labelzeilen.LB_REF = iLB_REF
ORDER BY Labelzeilen.LBZ_Zeile DESC;)"},

    {190, "pD_LBZ_ByKey§ "
          R"(
PARAMETERS iLB_REF Long, iLBZ_Zeile Long;
DELETE FROM Labelzeilen
WHERE LB_REF = iLB_REF
AND LBZ_Zeile = iLBZ_Zeile;)"},

    {191, "pD_LBZ_By_LB_Ref§ "
          R"(
PARAMETERS iLB_REF Long;
DELETE FROM Labelzeilen
WHERE LB_REF = iLB_REF;)"},

    {219, "pS_UKF_GetAllValues§ "
          R"(
SELECT Urkundefeld.*
FROM Urkundefeld;)"},

    {220, "pS_UKF_GetbyName§ "
          R"(
PARAMETERS iUKF_Name Text;
SELECT Urkundefeld.*
FROM Urkundefeld
WHERE Urkundefeld.UKF_Name = iUKF_Name;)"},

    {225, "pS_UKZ_OnlineGet§ "
          R"(
SELECT Urkunde.*, UrkundeZeilen.*
FROM Urkunde, UrkundeZeilen
WHERE Urkunde.UK_REF = UrkundeZeilen.UK_REF
ORDER BY Urkunde.UK_REF, UrkundeZeilen.UKZ_Zeile;)"},

    {239, "pS_CheckUrkundenzeilen§ "
          R"(
PARAMETERS iUK_REF Long, iUKZ_Zeile INTEGER;
SELECT Urkundezeilen.*
FROM Urkundezeilen
WHERE Urkundezeilen.UK_REF = iUK_REF
AND Urkundezeilen.UKZ_Zeile = iUKZ_Zeile;)"},

    {240, "pU_UKZ_by_UKZRef§ "
          R"(
PARAMETERS iUKZ_REF Long, iUK_REF Long, iUKZ_Zeile Long, iUKZ_DBField Text, iUKZ_Fontname Text,
iUKZ_Fontbold Long, iUKZ_Fontsize Long, iUKZ_Farbe Long, iUKZ_XPos Long, iUKZ_YPos Long,
iUKZ_DefaultText Text;
UPDATE UrkundeZeilen SET
UK_REF = iUK_REF, UKZ_Zeile = iUKZ_Zeile, UKZ_DBField = iUKZ_DBField, UKZ_Fontname = iUKZ_Fontname,
UKZ_Fontbold = iUKZ_Fontbold, UKZ_Fontsize = iUKZ_Fontsize, UKZ_Farbe = iUKZ_Farbe,
UKZ_XPos = iUKZ_XPos, UKZ_YPos = iUKZ_YPos, UKZ_DefaultText = iUKZ_DefaultText
WHERE UKZ_REF = iUKZ_REF;)"},
};

} // namespace

// The strings here differ in form from those of catalogEventStructure: a line break follows the
// space after §, and the statement ends in a semicolon, which is absent there. In both, the first
// semicolon of a query with parameters closes the PARAMETERS clause, so text cut at that point
// would lose the statement itself. The declared order of parameters need not be the column order,
// and near twins differ in it: 28 declares iLB_Orient before iLB_Hintergrund, 174 the reverse, and
// 184 and 185 swap layout and line. Values bound by position must follow the query's own
// PARAMETERS clause.
std::span<const CatalogString> catalogLayouts()
{
    // Leaves out the number 0 entry, so the view begins with query 16. The table runs in ascending
    // order but with gaps, for example from 23 to 27 and from 30 to 37, so a number cannot be
    // turned into an index by subtracting 16: that works up to 23, but 27 would give 11 while it
    // stands at index 8. The unnamed namespace keeps this kQueries apart from the array of the
    // same name in the event queries, so each function returns a view of its own table.
    return std::span<const CatalogString>(kQueries).subspan(1);
}
