#include "export/exportwriters.h"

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
}
