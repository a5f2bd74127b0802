/*
 * Asks the user where to save a start, result or team list, runs the writer installed for the
 * format and opens the written file in a viewer. The writers sit in function-local static maps:
 * list writers by value under format and kind, team and relay writers as unowned pointers under
 * format alone. saveListFile and saveTeamFile both go through askPath, then look up the writer,
 * and reach showListFile only after success. A writer has to be installed before a save; otherwise
 * the save ends after the dialog without a message.
 */
#include "printcenter/listfiles.h"

#include "core/lastuser.h"
#include "core/listfilesettings.h"
#include "core/nz.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/base/userfolders.h"
#include "teams/teamscoring.h"

#include <QDir>
#include <map>

namespace {

std::map<std::pair<ListFileFormat, ListFileKind>, ListFileWriter> &listWriters()
{
    static std::map<std::pair<ListFileFormat, ListFileKind>, ListFileWriter> writers;
    return writers;
}

// The ranking writers of one kind, by format.
template <typename Writer> std::map<ListFileFormat, Writer *> &rankingWriters()
{
    // Every Writer type instantiates its own map, so a team and a relay writer of the same format
    // do not replace each other.
    static std::map<ListFileFormat, Writer *> writers;
    return writers;
}

// Looks up with find, so asking for a format without a writer gives nullptr and adds no entry to
// the map.
template <typename Writer> Writer *rankingWriter(ListFileFormat format)
{
    const auto &writers = rankingWriters<Writer>();
    const auto it = writers.find(format);
    return it != writers.end() ? it->second : nullptr;
}

QString dialogTitle(ListFileFormat format)
{
    return format == ListFileFormat::Html ? QStringLiteral("HTML Datei speichern unter ...")
                                          : QStringLiteral("CSV Datei speichern unter ...");
}

// The proposal in the user's documents folder; only the name is made valid.
QString proposal(const QString &name)
{
    return documentsFile(PRJ_ValidFileName(name));
}

// The confirmed path; empty after a cancel or a blank name.
QString askPath(ListFileFormat format, const QString &filter, const QString &name)
{
    // The writers ask before they replace a file, so the dialog does not.
    const QString chosen = ui::services().saveFileName(dialogTitle(format), proposal(name), filter, false);
    // Trimming serves only the blank test; a path with other characters goes back exactly as the
    // dialog gave it.
    return chosen.trimmed().isEmpty() ? QString() : chosen;
}

} // namespace

void setListFileWriter(ListFileFormat format, ListFileKind kind, ListFileWriter writer)
{
    listWriters()[{format, kind}] = std::move(writer);
}

const ListFileWriter &listFileWriter(ListFileFormat format, ListFileKind kind)
{
    // An empty function stands for a missing writer, static so that the returned reference stays
    // valid. Callers test it before the call.
    static const ListFileWriter none;
    const auto it = listWriters().find({format, kind});
    return it != listWriters().end() ? it->second : none;
}

void setTeamFileWriter(ListFileFormat format, TeamFileWriter *writer)
{
    rankingWriters<TeamFileWriter>()[format] = writer;
}

TeamFileWriter *teamFileWriter(ListFileFormat format)
{
    return rankingWriter<TeamFileWriter>(format);
}

void setRelayFileWriter(ListFileFormat format, RelayFileWriter *writer)
{
    rankingWriters<RelayFileWriter>()[format] = writer;
}

RelayFileWriter *relayFileWriter(ListFileFormat format)
{
    return rankingWriter<RelayFileWriter>(format);
}

// Only Einlaufliste looks at sex, and anything other than exactly "m" or "w", such as "-", gives
// the suffix for all.
QString listFileSuffix(ListFileKind kind, const QString &sex)
{
    switch (kind) {
    case ListFileKind::StartlisteAK:
        return QStringLiteral(" - Startliste (Altersklasse)");
    case ListFileKind::StartlisteSTN:
        return QStringLiteral(" - Startliste (Startnummer)");
    case ListFileKind::StartlisteTN:
        return QStringLiteral(" - Startliste (Namen)");
    case ListFileKind::StartlisteVE:
        return QStringLiteral(" - Startliste (Verein)");
    case ListFileKind::Gesamteinlauf:
        return QStringLiteral(" - Einlaufliste (Altersklassen)");
    case ListFileKind::Einlaufliste:
        if (sex == QLatin1String("m"))
            return QStringLiteral(" - Einlaufliste (männlich)");
        if (sex == QLatin1String("w"))
            return QStringLiteral(" - Einlaufliste (weiblich)");
        return QStringLiteral(" - Einlaufliste (gesamt)");
    }
    // Every listed kind returns inside the switch, so this serves only a value outside the
    // enumeration.
    return QString();
}

void saveListFile(ListFileFormat format, bool resultList, const QString &raceText, std::optional<ListFileKind> kind,
                  ListFileRequest request)
{
    QString filter = QStringLiteral("HTML (*.html)");
    if (format == ListFileFormat::Csv)
        filter = resultList ? QStringLiteral("csv (*.csv)") : QStringLiteral("CSV (*.CSV)");
    // For example, "10 km" with StartlisteVE proposes "10 km - Startliste (Verein)". Without a
    // kind the proposed name is empty, though the dialog still opens.
    const QString name = kind ? raceText + listFileSuffix(*kind, request.sex) : QString();
    request.path = askPath(format, filter, name);
    if (request.path.isEmpty() || !kind)
        return;
    const ListFileWriter &writer = listFileWriter(format, *kind);
    // The first test is needed because calling an empty std::function throws. A writer that
    // returns false keeps the viewer closed.
    if (writer && writer(request))
        showListFile(format, request.path);
}

void saveTeamFile(ListFileFormat format, const QString &teamText, vsp::Document &document, ListPrintState &state,
                  const RankingPageValues &page, qint32 maRef, const ListFilter &filter, bool &done)
{
    // Cleared first, so a cancelled dialog or a missing writer leaves the caller with false.
    done = false;
    const bool html = format == ListFileFormat::Html;
    const QString path = askPath(format, html ? QStringLiteral("HTML (*.html)") : QStringLiteral("CSV (*.CSV)"),
                                 teamText + (html ? QStringLiteral(".html") : QStringLiteral(".CSV")));
    if (path.isEmpty())
        return;
    TeamFileWriter *writer = teamFileWriter(format);
    if (!writer)
        return;
    // The scoring gets mode, path and writer together, so "H" must go with the Html writer and "C"
    // with the Csv one; html and format keep them in step.
    PL_Mannschaftswertung(document, state, page, currentEventKey(), maRef, filter, done,
                          html ? QStringLiteral("H") : QStringLiteral("C"), path, writer);
    if (done)
        showListFile(format, path);
}

void showListFile(ListFileFormat format, const QString &path)
{
    const QString &section = format == ListFileFormat::Html ? kHtmlListsSection : kCsvListsSection;
    if (!showListFileSetting(section))
        return;
    const QString program = listFileViewerSetting(section).trimmed();
    if (program.isEmpty())
        return;
    ui::services().startProgram(program, {path});
}
