/*
 * Fills the print window's registry with the HTML and CSV writers for each list kind named here.
 * Start and finish lists are registered as plain functions, team and relay rankings as objects
 * passed by address. The registration only connects the writers; no list is written here.
 */
#include "export/exportwriters.h"

#include "export/csvfinishlists.h"
#include "export/csvrankings.h"
#include "export/csvstartlists.h"
#include "export/htmlfinishlists.h"
#include "export/htmlrankings.h"
#include "export/htmlstartlists.h"
#include "printcenter/listfiles.h"

void installExportWriters()
{
    setListFileWriter(ListFileFormat::Html, ListFileKind::StartlisteAK, HTML_GenStartlisteAK);
    setListFileWriter(ListFileFormat::Html, ListFileKind::StartlisteVE, HTML_GenStartlisteVE);
    setListFileWriter(ListFileFormat::Html, ListFileKind::StartlisteSTN, HTML_GenStartlisteSTN);
    setListFileWriter(ListFileFormat::Html, ListFileKind::StartlisteTN, HTML_GenStartlisteTN);
    setListFileWriter(ListFileFormat::Html, ListFileKind::Gesamteinlauf, HTML_Gesamteinlauf);
    setListFileWriter(ListFileFormat::Html, ListFileKind::Einlaufliste, HTML_GenEinlaufliste);
    // One writer serves the team and the relay files: one page is open at a time.
    static HtmlRankingFile rankings;
    setTeamFileWriter(ListFileFormat::Html, &rankings);
    setRelayFileWriter(ListFileFormat::Html, &rankings);

    setListFileWriter(ListFileFormat::Csv, ListFileKind::StartlisteAK, CSV_GenStartlisteAK);
    setListFileWriter(ListFileFormat::Csv, ListFileKind::StartlisteVE, CSV_GenStartlisteVE);
    setListFileWriter(ListFileFormat::Csv, ListFileKind::StartlisteSTN, CSV_GenStartlisteSTN);
    setListFileWriter(ListFileFormat::Csv, ListFileKind::StartlisteTN, CSV_GenStartlisteTN);
    setListFileWriter(ListFileFormat::Csv, ListFileKind::Gesamteinlauf, CSV_Gesamteinlauf);
    setListFileWriter(ListFileFormat::Csv, ListFileKind::Einlaufliste, CSV_GenEinlaufliste);
    // Static, because the registry receives its address and the object must still exist after this
    // function returns. As with the HTML object, the team and relay entries point to the same
    // instance.
    static CsvRankingFile csvRankings;
    setTeamFileWriter(ListFileFormat::Csv, &csvRankings);
    setRelayFileWriter(ListFileFormat::Csv, &csvRankings);
}
