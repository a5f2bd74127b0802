/*
 * Keeps the SQL that reads and changes clubs, regional associations, participants, registrations
 * and chips as one constant table, handed out as a span; running it is left to the caller. Merging
 * takes two statements: 153 moves the participants to the new club and 159 the entries to the new
 * participant, but the old row stays until 154 or 160 deletes it. Deleting first would leave rows
 * that point to a missing key. The clean-ups also build on each other: 205 removes participants
 * without entries, and 206 then finds the clubs that this has left without participants and that
 * no event refers to.
 */
#include "db/querycatalog.h"

// Queries of clubs, regional associations, participants, registrations and
// chip numbers. A key parameter of 0 stands for "all" where the query says so;
// Like patterns take the caller's text with "*" as the wildcard.

namespace {
// The OhneReferenz inserts leave out the key column, while the Import ones write the key they are
// given, so references between imported tables stay intact. Key 0 opens 72, 73, 75, 135 and 224,
// but 87 and 92 match the key exactly. Entries 9 and 199 hold the same INSERT, so a new column has
// to go into both. In 203, printf('%80s', '') yields 80 blanks: a name of 5 letters becomes 85
// characters and substr cuts it to 80, the full width. AM_Geschlecht is compared as given or
// trimmed only, without padding.
constexpr CatalogString kQueries[] = {
    {0, ""},

    // Clubs and regional associations

    {7, "pI_LVA_OhneReferenz§ \n"
        R"(PARAMETERS iLVA_Kz Text, iLVA_Beschreibung Text;
INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung)
VALUES (iLVA_Kz, iLVA_Beschreibung))"},
    {13,
     "pI_VE_OhneReferenz§ \n"
     R"(PARAMETERS iVE_Nummer Long, iVE_Name Text, iVE_Landesverbände Text, iVE_Ansprechpartner Text, iVE_Straße Text, iVE_Plz Text, iVE_Ort Text, iVE_Tel Text, iVE_Fax Text, iVE_EMail Text, iVE_Http Text;
INSERT INTO Verein (VE_Nummer, VE_Name, VE_Straße, VE_Landesverbände, VE_Ansprechpartner, VE_Plz, VE_Ort,
                    VE_Tel, VE_Fax, VE_EMail, VE_Http)
VALUES (iVE_Nummer, iVE_Name, iVE_Straße, iVE_Landesverbände, iVE_Ansprechpartner, iVE_Plz, iVE_Ort,
        iVE_Tel, iVE_Fax, iVE_EMail, iVE_Http))"},
    {26,
     "pI_VE_Import§ \n"
     R"(PARAMETERS iVE_REF Long, iVE_Nummer Long, iVE_Name Text, iVE_Landesverbände Text, iVE_Ansprechpartner Text, iVE_Straße Text, iVE_Plz Text, iVE_Ort Text, iVE_Tel Text, iVE_Fax Text, iVE_EMail Text, iVE_Http Text;
INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Straße, VE_Landesverbände, VE_Ansprechpartner, VE_Plz, VE_Ort,
                    VE_Tel, VE_Fax, VE_EMail, VE_Http)
VALUES (iVE_REF, iVE_Nummer, iVE_Name, iVE_Straße, iVE_Landesverbände, iVE_Ansprechpartner, iVE_Plz, iVE_Ort,
        iVE_Tel, iVE_Fax, iVE_EMail, iVE_Http))"},
    {34, "pI_LVA_Import§ \n"
         R"(PARAMETERS iLVA_REF Long, iLVA_Kz Text, iLVA_Beschreibung Text;
INSERT INTO Landesverband (LVA_REF, LVA_Kz, LVA_Beschreibung)
VALUES (iLVA_REF, iLVA_Kz, iLVA_Beschreibung))"},
    {45, "pD_VE_all§ \n"
         R"(DELETE FROM Verein)"},
    {46, "pD_LVA_all§ \n"
         R"(DELETE FROM Landesverband)"},
    {56, "pS_VE_GetAllValues§ \n"
         R"(SELECT * FROM Verein
ORDER BY VE_Name)"},
    {57, "pS_LVA_GetAllValues§ \n"
         R"(SELECT * FROM Landesverband)"},
    {72, "pS_VE_GetBy_VERef§ \n"
         R"(PARAMETERS iVE_REF Long;
SELECT * FROM Verein
WHERE (VE_REF = iVE_Ref OR iVE_Ref = 0)
ORDER BY VE_Name)"},
    {73, "pS_LVA_GetBy_LVARef§ \n"
         R"(PARAMETERS iLVA_REF Long;
SELECT * FROM Landesverband
WHERE (LVA_REF = iLVA_REF OR iLVA_REF = 0))"},
    {87, "pS_VE_GetByIndex§ \n"
         R"(PARAMETERS iVE_REF Long;
SELECT * FROM Verein
WHERE VE_REF = iVE_REF)"},
    {109, "pS_CheckVerein§ \n"
          R"(PARAMETERS iVE_Name Text;
SELECT * FROM Verein
WHERE VE_Name = iVE_Name)"},
    {114, "pS_VE_Search§ \n"
          R"(PARAMETERS iVE_Nummer Text, iVE_Name Text;
SELECT * FROM Verein
WHERE jet_like(CAST(VE_Nummer AS TEXT), iVE_Nummer) AND jet_like(VE_Name, iVE_Name))"},
    {118, "pU_VE_by_VERef§ \n"
          R"(PARAMETERS iVE_REF Long, iVE_Name Text, iVE_Landesverbände Text;
UPDATE Verein
SET VE_Name = iVE_Name, VE_Landesverbände = iVE_Landesverbände
WHERE VE_REF = iVE_Ref)"},
    {135, "pS_VE_GetBy_VARef§ \n"
          R"(PARAMETERS iVA_REF Long;
SELECT DISTINCT Verein.*
FROM Verein
INNER JOIN Teilnehmer ON Verein.VE_REF = Teilnehmer.VE_REF
INNER JOIN Wertung ON Teilnehmer.TN_REF = Wertung.TN_REF
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
WHERE (Veranstaltung.VA_REF = iVA_REF OR iVA_REF = 0)
ORDER BY Verein.VE_Name)"},
    {153, "pU_MergeVereine§ \n"
          R"(PARAMETERS iOldVE_Ref Long, iNewVE_Ref Long;
UPDATE Teilnehmer
SET VE_REF = iNewVE_Ref
WHERE VE_REF = iOldVE_Ref)"},
    {154, "pD_VE_By_VE_Ref§ \n"
          R"(PARAMETERS iVE_REF Long;
DELETE FROM Verein
WHERE VE_REF = iVE_REF)"},
    {168,
     "pU_Verein§ \n"
     R"(PARAMETERS iVE_Ref Long, iVE_Nummer Long, iVE_Name Text, iVE_Landesverbände Text, iVE_Ansprechpartner Text, iVE_Straße Text, iVE_Plz Text, iVE_Ort Text, iVE_Tel Text, iVE_Fax Text, iVE_EMail Text, iVE_Http Text;
UPDATE Verein
SET VE_Nummer = iVE_Nummer, VE_Name = iVE_Name, VE_Straße = iVE_Straße, VE_Landesverbände = iVE_Landesverbände,
    VE_Ansprechpartner = iVE_Ansprechpartner, VE_Plz = iVE_Plz, VE_Ort = iVE_Ort, VE_Tel = iVE_Tel,
    VE_Fax = iVE_Fax, VE_EMail = iVE_EMail, VE_Http = iVE_Http
WHERE VE_REF = iVE_Ref)"},
    {206, "pD_VE_clean§ \n"
          R"(DELETE FROM Verein
WHERE NOT EXISTS (SELECT 1 FROM Teilnehmer WHERE Teilnehmer.VE_REF = Verein.VE_REF)
  AND NOT EXISTS (SELECT 1 FROM Veranstaltung WHERE Veranstaltung.VE_REF = Verein.VE_REF))"},
    {224, "pS_VE_GetBy_LARef§ \n"
          R"(PARAMETERS iVA_REF Long, iLA_REF Long;
SELECT Verein.*
FROM Verein
WHERE EXISTS (SELECT 1
  FROM Teilnehmer
  INNER JOIN Wertung ON Teilnehmer.TN_REF = Wertung.TN_REF
  INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
  INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
  WHERE Teilnehmer.VE_REF = Verein.VE_REF
    AND (Veranstaltung.VA_REF = iVA_REF OR iVA_REF = 0)
    AND (Lauf.LA_REF = iLA_REF OR iLA_REF = 0))
ORDER BY Verein.VE_Name)"},

    // Participants

    {8,
     "pI_TN_OhneReferenz§ \n"
     R"(PARAMETERS iVE_REF Long, iTN_Vorname Text, iTN_Zuname Text, iTN_Jahrgang Long, iTN_Geschlecht Text, iTN_Straße Text, iTN_Plz Text, iTN_Ort Text, iTN_Tel Text, iTN_StartpassNr Text, iTN_Zusatzinfo Text;
INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Straße, TN_Plz, TN_Ort, TN_Tel,
                        TN_StartpassNr, TN_Geschlecht, TN_Zusatzinfo)
VALUES (iTN_Vorname, iVE_REF, iTN_Zuname, iTN_Jahrgang, iTN_Straße, iTN_Plz, iTN_Ort, iTN_Tel,
        iTN_StartpassNr, iTN_Geschlecht, iTN_Zusatzinfo))"},
    {31,
     "pI_TN_Import§ \n"
     R"(PARAMETERS iTN_REF Long, iVE_REF Long, iTN_Vorname Text, iTN_Zuname Text, iTN_Jahrgang Long, iTN_Geschlecht Text, iTN_Straße Text, iTN_Plz Text, iTN_Ort Text, iTN_Tel Text, iTN_StartpassNr Text, iTN_Zusatzinfo Text;
INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Straße, TN_Plz, TN_Ort, TN_Tel,
                        TN_StartpassNr, TN_Geschlecht, TN_Zusatzinfo)
VALUES (iTN_REF, iTN_Vorname, iVE_REF, iTN_Zuname, iTN_Jahrgang, iTN_Straße, iTN_Plz, iTN_Ort, iTN_Tel,
        iTN_StartpassNr, iTN_Geschlecht, iTN_Zusatzinfo))"},
    {48, "pD_TN_all§ \n"
         R"(DELETE FROM Teilnehmer)"},
    {59, "pS_TN_GetAllValues§ \n"
         R"(SELECT * FROM Teilnehmer
ORDER BY TN_Vorname, TN_Zuname)"},
    {75, "pS_TN_GetBy_TNRef§ \n"
         R"(PARAMETERS iTN_REF Long;
SELECT * FROM Teilnehmer
WHERE (TN_REF = iTN_REF OR iTN_REF = 0))"},
    {92, "pS_TN_GetByIndex§ \n"
         R"(PARAMETERS iTN_REF Long;
SELECT * FROM Teilnehmer
WHERE TN_REF = iTN_REF)"},
    {96, "pS_frmPrefsTN§ \n"
         R"(SELECT Teilnehmer.*, Verein.VE_Name
FROM Verein
INNER JOIN Teilnehmer ON Verein.VE_REF = Teilnehmer.VE_REF
ORDER BY Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname)"},
    {97, "pS_frmPrefsSearchTN§ \n"
         R"(PARAMETERS iTN_Vorname Text;
SELECT Teilnehmer.*, Verein.VE_Name
FROM Verein
INNER JOIN Teilnehmer ON Verein.VE_REF = Teilnehmer.VE_REF
WHERE jet_like(Teilnehmer.TN_Vorname, iTN_Vorname)
ORDER BY Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname)"},
    {101,
     "pS_SelTN_GetGrid§ \n"
     R"(SELECT Teilnehmer.TN_REF, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname, Teilnehmer.TN_Jahrgang, Verein.VE_Name
FROM Verein
INNER JOIN Teilnehmer ON Verein.VE_REF = Teilnehmer.VE_REF
ORDER BY Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname)"},
    {105, "pS_CheckTeilnehmer§ \n"
          R"(PARAMETERS iTN_Vorname Text, iTN_Zuname Text, iTN_Jahrgang Long, iTN_Geschlecht Text, iVE_REF Long;
SELECT * FROM Teilnehmer
WHERE TN_Vorname = iTN_Vorname AND TN_Zuname = iTN_Zuname AND TN_Jahrgang = iTN_Jahrgang
  AND TN_Geschlecht = iTN_Geschlecht AND VE_REF = iVE_REF)"},
    {112, "pS_TN_search§ \n"
          R"(PARAMETERS iTN_Vorname Text, iTN_Zuname Text;
SELECT Teilnehmer.TN_REF, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname, Teilnehmer.TN_Jahrgang, Verein.VE_Name,
       Verein.VE_REF, Verein.VE_Landesverbände, Teilnehmer.TN_Geschlecht, Teilnehmer.TN_StartpassNr
FROM Verein
INNER JOIN Teilnehmer ON Verein.VE_REF = Teilnehmer.VE_REF
WHERE jet_like(Teilnehmer.TN_Vorname, iTN_Vorname) AND jet_like(Teilnehmer.TN_Zuname, iTN_Zuname)
ORDER BY Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname)"},
    {115,
     "pU_TN_by_TNRef§ \n"
     R"(PARAMETERS iTN_REF Long, iVE_REF Long, iTN_Vorname Text, iTN_Zuname Text, iTN_Jahrgang Long, iTN_Geschlecht Text, iTN_Zusatzinfo Text, iTN_StartpassNr Text;
UPDATE Teilnehmer
SET VE_REF = iVE_REF, TN_Vorname = iTN_Vorname, TN_Zuname = iTN_Zuname, TN_Jahrgang = iTN_Jahrgang,
    TN_Geschlecht = iTN_Geschlecht, TN_Zusatzinfo = iTN_Zusatzinfo, TN_StartpassNr = iTN_StartpassNr
WHERE TN_REF = iTN_REF)"},
    {136, "pS_TN_GetBy_VARef§ \n"
          R"(PARAMETERS iVA_REF Long;
SELECT Teilnehmer.TN_REF, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname, Teilnehmer.TN_Jahrgang, Verein.VE_Name
FROM Verein
INNER JOIN Teilnehmer ON Verein.VE_REF = Teilnehmer.VE_REF
INNER JOIN Wertung ON Teilnehmer.TN_REF = Wertung.TN_REF
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
WHERE Veranstaltung.VA_REF = iVA_REF)"},
    {151, "CheckTeilnMeldung§ \n"
          R"(PARAMETERS iTN_Vorname Text, iTN_Zuname Text, iTN_Jahrgang Long, iTN_Geschlecht Text, iLA_REF Long;
SELECT Wertung.*
FROM Teilnehmer
INNER JOIN Wertung ON Teilnehmer.TN_REF = Wertung.TN_REF
WHERE Wertung.LA_REF = iLA_REF
  AND Teilnehmer.TN_Vorname = iTN_Vorname AND Teilnehmer.TN_Zuname = iTN_Zuname
  AND Teilnehmer.TN_Jahrgang = iTN_Jahrgang AND Teilnehmer.TN_Geschlecht = iTN_Geschlecht)"},
    {159, "pU_MergeTeilnehmer§ \n"
          R"(PARAMETERS iOldTN_Ref Long, iNewTN_Ref Long;
UPDATE Wertung
SET TN_REF = iNewTN_Ref
WHERE TN_REF = iOldTN_Ref)"},
    {160, "pD_TN_By_TN_Ref§ \n"
          R"(PARAMETERS iTN_REF Long;
DELETE FROM Teilnehmer
WHERE TN_REF = iTN_REF)"},
    {164, "pS_Stammdaten§ \n"
          R"(SELECT Teilnehmer.*, Verein.*
FROM Verein
INNER JOIN Teilnehmer ON Verein.VE_REF = Teilnehmer.VE_REF)"},
    // The club is written too: a declared parameter that the statement
    // silently ignored would lose the caller's change.
    {167,
     "pU_Teilnehmer§ \n"
     R"(PARAMETERS iVE_REF Long, iTN_Vorname Text, iTN_Zuname Text, iTN_Jahrgang Long, iTN_Geschlecht Text, iTN_Straße Text, iTN_Plz Text, iTN_Ort Text, iTN_Tel Text, iTN_StartpassNr Text, iTN_Zusatzinfo Text, iTN_REF Long;
UPDATE Teilnehmer
SET VE_REF = iVE_REF, TN_Vorname = iTN_Vorname, TN_Zuname = iTN_Zuname, TN_Jahrgang = iTN_Jahrgang,
    TN_Geschlecht = iTN_Geschlecht, TN_Straße = iTN_Straße, TN_Plz = iTN_Plz, TN_Ort = iTN_Ort, TN_Tel = iTN_Tel,
    TN_StartpassNr = iTN_StartpassNr, TN_Zusatzinfo = iTN_Zusatzinfo
WHERE TN_REF = iTN_REF)"},
    {192, "pS_NT_ChkStartpNr§ \n"
          R"(PARAMETERS iTN_StartpassNr Text;
SELECT * FROM Teilnehmer
WHERE TN_StartpassNr = iTN_StartpassNr)"},
    {205, "pD_TN_clean§ \n"
          R"(DELETE FROM Teilnehmer
WHERE NOT EXISTS (SELECT 1 FROM Wertung WHERE Wertung.TN_REF = Teilnehmer.TN_REF))"},

    // Registrations and chips

    {9,
     "pI_AM_OhneReferenz§ \n"
     R"(PARAMETERS iVA_REF Long, iAM_Name Text, iAM_Vorname Text, iAM_Jahrgang Long, iAM_Geschlecht Text, iAM_Verein Text, iAM_Chipnummer Long, iAM_StartpassNr Text, iAM_EMail Text, iAM_Lauf Text;
INSERT INTO Anmeldung (AM_Name, VA_REF, AM_Vorname, AM_Jahrgang, AM_Verein, AM_Chipnummer, AM_StartpassNr,
                       AM_Geschlecht, AM_EMail, AM_Lauf)
VALUES (iAM_Name, iVA_REF, iAM_Vorname, iAM_Jahrgang, iAM_Verein, iAM_Chipnummer, iAM_StartpassNr,
        iAM_Geschlecht, iAM_EMail, iAM_Lauf))"},
    {44, "pD_AM_all§ \n"
         R"(DELETE FROM Anmeldung)"},
    {106,
     "pS_CheckAnmeldung§ \n"
     R"(PARAMETERS iAM_Name Text, iAM_Vorname Text, iAM_Jahrgang Long, iAM_Geschlecht Text, iAM_Verein Text, iVA_REF Long;
SELECT * FROM Anmeldung
WHERE VA_REF = iVA_REF AND AM_Name = iAM_Name AND AM_Vorname = iAM_Vorname AND AM_Jahrgang = iAM_Jahrgang
  AND AM_Geschlecht = iAM_Geschlecht AND AM_Verein = iAM_Verein)"},
    {175, "pI_CHIP§ \n"
          R"(PARAMETERS iTN_REF Long, iCH_Chipnummer Text;
INSERT INTO Chip (TN_REF, CH_ChipNummer)
VALUES (iTN_REF, iCH_Chipnummer))"},
    {176, "pU_CHIP§ \n"
          R"(PARAMETERS iTN_REF Long, iCH_Chipnummer Text;
UPDATE Chip
SET CH_ChipNummer = iCH_Chipnummer
WHERE TN_REF = iTN_REF)"},
    {199,
     "pI_AM§ \n"
     R"(PARAMETERS iVA_REF Long, iAM_Name Text, iAM_Vorname Text, iAM_Jahrgang Long, iAM_Geschlecht Text, iAM_Verein Text, iAM_Chipnummer Long, iAM_StartpassNr Text, iAM_EMail Text, iAM_Lauf Text;
INSERT INTO Anmeldung (AM_Name, VA_REF, AM_Vorname, AM_Jahrgang, AM_Verein, AM_Chipnummer, AM_StartpassNr,
                       AM_Geschlecht, AM_EMail, AM_Lauf)
VALUES (iAM_Name, iVA_REF, iAM_Vorname, iAM_Jahrgang, iAM_Verein, iAM_Chipnummer, iAM_StartpassNr,
        iAM_Geschlecht, iAM_EMail, iAM_Lauf))"},
    {200, "pS_AM_GetAllValues§ \n"
          R"(SELECT * FROM Anmeldung
ORDER BY AM_Name, AM_Vorname)"},
    {201, "pD_AM_ByIndex§ \n"
          R"(PARAMETERS iVA_REF Long, iAM_REF Long;
DELETE FROM Anmeldung
WHERE AM_REF = iAM_REF AND VA_REF = iVA_REF)"},
    {202, "pD_AM_AllValues§ \n"
          R"(PARAMETERS iVA_REF Long;
DELETE FROM Anmeldung
WHERE VA_REF = iVA_REF)"},
    // Registrations are stored and asked for at full width or trimmed, depending
    // on who wrote them: a text matches as given, trimmed, or trimmed and padded
    // to its width, so that the person's unique index finds the row (a booking
    // deletes thousands of them, one by one).
    {203,
     "pD_AM_TN§ \n"
     R"(PARAMETERS iVA_REF Long, iAM_Name Text, iAM_Vorname Text, iAM_Jahrgang Long, iAM_Geschlecht Text, iAM_Verein Text;
DELETE FROM Anmeldung
WHERE VA_REF = iVA_REF
  AND AM_Name IN (iAM_Name, TRIM(iAM_Name), substr(TRIM(iAM_Name) || printf('%80s', ''), 1, 80))
  AND AM_Vorname IN (iAM_Vorname, TRIM(iAM_Vorname), substr(TRIM(iAM_Vorname) || printf('%80s', ''), 1, 80))
  AND AM_Jahrgang = iAM_Jahrgang
  AND AM_Geschlecht IN (iAM_Geschlecht, TRIM(iAM_Geschlecht))
  AND AM_Verein IN (iAM_Verein, TRIM(iAM_Verein), substr(TRIM(iAM_Verein) || printf('%80s', ''), 1, 80)))"},
    {207, "pS_Chipnummer§ \n"
          R"(PARAMETERS iTN_REF Long;
SELECT * FROM Chip
WHERE TN_REF = iTN_REF)"},
};
} // namespace

// Callers must expect different row counts. 135 uses DISTINCT and 224 EXISTS, so a club with ten
// entries comes once, but 136 gives a participant with two entries in the event twice. Lists that
// join Verein omit a participant whose club is missing. 176 changes nothing if the participant has
// no Chip row yet; 175 creates it. 118 and 115 write only some columns and keep the others, such
// as the address, while 168 and 167 overwrite these too, so a caller has to pass the old values it
// wants to keep. 105 compares the club as well, 151 does not.
std::span<const CatalogString> catalogPeople()
{
    // Element 0 of the result is query 7, as the number 0 placeholder is skipped. The table is
    // ordered by subject, and the numbers start again from a low value in each group: clubs run
    // from 7 to 224, participants from 8 to 205, registrations and chips from 9 to 207. The span
    // as a whole is thus not sorted, and a binary search over it would miss entries; it has to be
    // scanned or put into a map first. The view refers to the constant array itself, so the caller
    // has nothing to free.
    return std::span<const CatalogString>(kQueries).subspan(1);
}
