#include "support/TestDatabase.h"
#include "support/queryplans.h"

#include <gtest/gtest.h>

namespace {

struct PlanCase {
    const char *query;
    PlanParams params;
    QStringList tables; // read only by a key that holds few of their rows
};

} // namespace

// The look-ups that bulk runs (the event download, the registration booking,
// the timing imports and the live link, the text and master-data imports) run
// once per record find their rows by index, as the engine plans them on a file
// after the start-up's upgrade: a scan, or a search by the race alone, would
// make each run grow with the square of its records. A race's highest number
// (pS_GetNextStartNr) is one step down the index of race and number, which its
// plan does not show: the bookings' tests count the work of each statement.
// Left out: the relay import's look-up by baton (pS_WT_by_AttribExt) matches a
// pattern that no index serves, once for each of at most 999 relays by five
// legs; a certificate layout by name (pS_CheckUrkunde) reads the few layouts.
TEST(QueryPlans, LookUpsRunOncePerRecordReadFewRows)
{
    TestDatabase t(TestDatabase::Schema::Upgraded);
    const PlanCase cases[] = {
        {"pS_CheckVerein", {{"iVE_Name", "LG Nordheide"}}, {"Verein"}},
        {"pS_CheckTeilnehmer",
         {{"iTN_Vorname", "Meier"},
          {"iTN_Zuname", "Anna"},
          {"iTN_Jahrgang", 1989},
          {"iTN_Geschlecht", "w"},
          {"iVE_REF", 1}},
         {"Teilnehmer"}},
        {"pS_CheckAnmeldung",
         {{"iVA_REF", 1},
          {"iAM_Name", "Meier"},
          {"iAM_Vorname", "Anna"},
          {"iAM_Jahrgang", 1989},
          {"iAM_Geschlecht", "w"},
          {"iAM_Verein", "LG Nordheide"}},
         {"Anmeldung"}},
        {"pD_AM_TN",
         {{"iVA_REF", 1},
          {"iAM_Name", "Meier"},
          {"iAM_Vorname", "Anna"},
          {"iAM_Jahrgang", 1989},
          {"iAM_Geschlecht", "w"},
          {"iAM_Verein", "LG Nordheide"}},
         {"Anmeldung"}},
        {"pS_CheckWertung", {{"iLA_REF", 1}, {"iTN_REF", 1}}, {"Wertung"}},
        {"pS_CheckVeranstalt", {{"iVA_Name", "Stadtlauf"}}, {"Veranstaltung"}},
        {"pS_CheckLauf", {{"iLA_Name", "10 km"}, {"iVA_REF", 1}}, {"Lauf"}},
        {"pS_CheckAltersklasse", {{"iKL_Besch", "Männer 40"}, {"iKL_Kz", "M40"}, {"iLA_Ref", 1}}, {"Altersklasse"}},
        {"pS_CheckAltersklasse", {{"iKL_Besch", "Männer 40"}, {"iKL_Kz", "M40"}, {"iLA_Ref", -1}}, {"Altersklasse"}},
        {"pS_CheckDisziplin", {{"iDI_Besch", "10 km Lauf"}, {"iKL_Ref", 1}}, {"Disziplin"}},
        {"pS_CheckMannschaft", {{"iVA_REF", 1}, {"iMA_Beschreibung", "Männerteam"}}, {"Mannschaften"}},
        {"pS_WertErf_SelKL",
         {{"iVA_Ref", 1}, {"iLA_Ref", 0}, {"iKL_Gesch", "w"}, {"iJahrgang", 1989}},
         {"Lauf", "Altersklasse", "Disziplin"}},
        {"pS_WT_CheckStartNr", {{"iLA_REF", 1}, {"iWT_StartNr", 150}, {"iVA_REF", 1}}, {"Wertung"}},
        {"pS_WT_CheckStartNr", {{"iLA_REF", 0}, {"iWT_StartNr", 150}, {"iVA_REF", 1}}, {"Wertung"}},
        {"pU_WT_3",
         {{"iLA_Ref", 1},
          {"iVA_REF", 1},
          {"iWT_StartNr", 150},
          {"iWT_Zeit", "00:41:40"},
          {"iWT_Sekunden", 2500},
          {"iWT_MillSek", 2500000},
          {"iWT_ZeitNetto", "00:41:38"},
          {"iWT_SekundenNetto", 2498},
          {"iWT_MillSekNetto", 2498000}},
         {"Wertung"}},
        {"pU_WT_3",
         {{"iLA_Ref", 0},
          {"iVA_REF", 1},
          {"iWT_StartNr", 150},
          {"iWT_Zeit", "00:41:40"},
          {"iWT_Sekunden", 2500},
          {"iWT_MillSek", 2500000},
          {"iWT_ZeitNetto", "00:41:38"},
          {"iWT_SekundenNetto", 2498},
          {"iWT_MillSekNetto", 2498000}},
         {"Wertung"}},
        {"pS_ZZ_By_WT_Ref", {{"iWT_REF", 1}}, {"Zwischenzeit"}},
        {"pS_WT_by_StartNr", {{"iVA_Ref", 1}, {"iWT_StartNr", 150}}, {"Wertung", "Teilnehmer", "Verein"}},
    };
    for (const PlanCase &c : cases) {
        const std::vector<PlanStep> plan = storedQueryPlan(t.db(), QString::fromLatin1(c.query), c.params);
        SCOPED_TRACE(std::string(c.query) + "\n" + planText(plan).toStdString());
        EXPECT_EQ(wideReads(plan, c.tables).join(QLatin1Char('\n')).toStdString(), "");
    }
}
