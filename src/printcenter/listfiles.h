#pragma once

#include "gui/listprint.h"
#include "lists/listfilter.h"

#include <QString>
#include <functional>
#include <optional>

class ListPrintState;
class RelayFileWriter;
class TeamFileWriter;
struct RankingPageValues;
namespace vsp {
class Document;
}

// The list files of the print window: the start and result lists as HTML or
// CSV files, written by writers the export subsystem installs here, and the
// team and relay rankings written through the team and relay scoring with an
// installed TeamFileWriter or RelayFileWriter. A front-end asks for the file, runs the writer and opens the
// written file in the viewer of section "HTML Listen" or "CSV Listen".

enum class ListFileFormat { Html, Csv };
enum class ListFileKind {
    StartlisteAK,  // start list by age class
    StartlisteSTN, // by start number
    StartlisteTN,  // by name
    StartlisteVE,  // by club
    Gesamteinlauf, // finish list by age class
    Einlaufliste   // overall finish list, all, men or women
};

// What a list writer is given; the writers read the current event themselves.
// The filter is the page's one list filter; a writer selects its rows with it
// (readStarters, readFinishers) as the printed lists do.
struct ListFileRequest {
    QString path;
    qint32 race = 0;
    QString sex; // Einlaufliste: "-", "m", "w"
    ListFilter filter;
    ListendruckEinstellungen settings;
};

// Writes one list file; true when the file was written (it reports its own
// failures, "no rows" and a declined overwrite included).
using ListFileWriter = std::function<bool(const ListFileRequest &request)>;

void setListFileWriter(ListFileFormat format, ListFileKind kind, ListFileWriter writer);
const ListFileWriter &listFileWriter(ListFileFormat format, ListFileKind kind);
// The team file writer of a format; not owned. nullptr while none is installed.
void setTeamFileWriter(ListFileFormat format, TeamFileWriter *writer);
TeamFileWriter *teamFileWriter(ListFileFormat format);
// The relay file writer of a format; not owned. nullptr while none is
// installed: the relay page's file modes then cannot run.
void setRelayFileWriter(ListFileFormat format, RelayFileWriter *writer);
RelayFileWriter *relayFileWriter(ListFileFormat format);

// The suffix of a list's proposed file name, " - Startliste (Altersklasse)" …;
// for the overall finish list by the sex of the request.
QString listFileSuffix(ListFileKind kind, const QString &sex);

// The start- or result-list front-end: the Save dialog with the proposal
// "<documents>/<raceText><suffix>" (the name made valid), then the writer of
// the chosen kind, then the viewer. No kind chosen: nothing is written. A
// cancel or a blank name ends silently.
void saveListFile(ListFileFormat format, bool resultList, const QString &raceText, std::optional<ListFileKind> kind,
                  ListFileRequest request);

// The team front-end: the proposal "<documents>/<teamText>.html" (".CSV"),
// then the team scoring in mode "H" or "C" into the chosen file, then the
// viewer when the file was written. done as the team scoring sets it.
void saveTeamFile(ListFileFormat format, const QString &teamText, vsp::Document &document, ListPrintState &state,
                  const RankingPageValues &page, qint32 maRef, const ListFilter &filter, bool &done);

// Opens a written file in the viewer of the format's settings section: only
// when "Anzeigen" is on and "Anzeigeprog" names a program; started without a
// shell with the path as its one argument. A viewer that does not start is ignored.
void showListFile(ListFileFormat format, const QString &path);
