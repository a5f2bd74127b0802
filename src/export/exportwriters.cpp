#include "export/exportwriters.h"

#include "export/htmlstartlists.h"
#include "printcenter/listfiles.h"

void installExportWriters()
{
    setListFileWriter(ListFileFormat::Html, ListFileKind::StartlisteAK, HTML_GenStartlisteAK);
    setListFileWriter(ListFileFormat::Html, ListFileKind::StartlisteVE, HTML_GenStartlisteVE);
    setListFileWriter(ListFileFormat::Html, ListFileKind::StartlisteSTN, HTML_GenStartlisteSTN);
    setListFileWriter(ListFileFormat::Html, ListFileKind::StartlisteTN, HTML_GenStartlisteTN);
}
