/*
 * Prints the team and relay rankings as blocks, each with a record line, column headings and
 * member rows. Both entry points fill a RankingKind and hand it to one shared routine, which
 * prepares the list state and document, then walks the records in the order given. Nothing is
 * sorted here, so callers must pass the records already ranked. The list state carries settings,
 * fonts and headings between the steps and has to be filled before the first block.
 */
#include "teams/rankinglists.h"

#include "core/ranking.h"
#include "core/timetext.h"
#include "gui/frmWorking.h"
#include "gui/listprint.h"
#include "lists/ListPrintState.h"
#include "lists/listframe.h"
#include "platform/vsp/Document.h"
#include "teams/rankingoutput.h"

#include <QStringList>

namespace {

const QString kMemberFormat = QStringLiteral("<1100|<2200|<2200|^1000|^1000|<1480;");
const QString kColumnHeadings = QStringLiteral("StNr.|Name|Vorname|JG|Platz|Zeit;");
const QString kRecordLineFormat = QStringLiteral("<6490|<2500");
const QString kTitleFormat = QStringLiteral("^8980");

// What differs between the team and the relay list.
struct RankingKind {
    QString tag;
    bool titleLine = false; // teams: the definition's name on top of every page
    QString title;
    // 0 ranks by EinlaufSumme, 1 by PlatzSumme, 2 by ZeitSumme; relays keep the default.
    qint32 scoringMode = 2;     // decides the ranking sum, the points text and the place column
    bool relayTimes = false;    // relays: ZeitSumme in milliseconds at the list resolution
    qsizetype memberCount = -1; // teams: the definition's size; -1: every member row
};

qint64 rankingSum(const MannschaftsErgebnis &record, qint32 mode)
{
    switch (mode) {
    case 0:
        return record.EinlaufSumme;
    case 1:
        return record.PlatzSumme;
    default:
        return record.ZeitSumme;
    }
}

QStringList recordLine(const MannschaftsErgebnis &record, qint64 place, const RankingKind &kind)
{
    const QString placeText = QString::number(place) + QStringLiteral(". Platz ");
    // Relays are named by their own Titel, and their ZeitSumme needs the millisecond formatter; a
    // team's time sum goes through PRJ_SecToTime instead.
    if (kind.relayTimes)
        return {placeText + record.Titel, QStringLiteral(" Zeit: ") + PRJ_GetTimeText(record.ZeitSumme)};
    // A team is shown under the club of its first member; without members the name stays empty.
    const QString club = record.Mitglieder.empty() ? QString() : record.Mitglieder.front().VE_Name;
    if (kind.scoringMode == 2)
        return {placeText + club, QStringLiteral(" Zeit: ") + PRJ_SecToTime(record.ZeitSumme)};
    return {placeText + club, QStringLiteral(" Punkte: ") + QString::number(rankingSum(record, kind.scoringMode))};
}

QList<QStringList> memberRows(const MannschaftsErgebnis &record, const RankingKind &kind)
{
    qsizetype count = qsizetype(record.Mitglieder.size());
    // Caps the rows without padding: with a size of 3, five members print as three rows and two
    // members as two.
    if (kind.memberCount >= 0)
        count = std::min(count, kind.memberCount);
    QList<QStringList> rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const TeilnehmerErgebnis &m = record.Mitglieder[std::size_t(i)];
        // The arrival rank appears only for teams in mode 0, matching the sum they are ranked by;
        // every other case shows the stored class place.
        const qint32 place = kind.scoringMode == 0 && !kind.relayTimes ? m.Einlaufrang : m.WT_Platz;
        rows.append({QString::number(m.WT_StartNr), m.TN_Vorname.trimmed(), m.TN_Zuname.trimmed(),
                     QString::number(m.TN_Jahrgang), QString::number(place), PRJ_GetTimeText(m.MillSekBasis)});
    }
    return rows;
}

void addTitleLine(ListPrintState &state, vsp::Document &printer, const QString &title)
{
    state.addTitleRow(printer, kTitleFormat, title);
}

void printRanking(vsp::Document &printer, ListPrintState &state, qint32 vaRef, const MannschaftsErgebnisse &records,
                  qsizetype count, const QString &maxBlocks, const RankingKind &kind)
{
    // The settings must be read first, because the grid below and the colour of each record line
    // come from them.
    PRJ_GetListSettings(state.mListSettings);
    beginList(state, printer, kind.tag);
    setUpListDocument(state, printer, 0, 1, state.mListSettings.Gitter);
    PRJ_SetPrintMargins(printer);
    printer.setPageBorder(0);
    state.mHeadingFormat = kMemberFormat;
    state.mHeadingText = kColumnHeadings;
    if (kind.titleLine) {
        state.mGroupTitleMannschaft = kind.title;
        addTitleLine(state, printer, kind.title);
    } else {
        state.useGroupFont(printer);
    }

    // The caller's count may exceed the array, so it is cut to the real size; zero or less leaves
    // both loops without a pass.
    count = std::min(count, qsizetype(records.size()));
    // The last record that gets a block: no page is begun after it.
    qsizetype lastPrinted = -1;
    // With two blocks per page and three records, the last having PlatzSumme 0, this ends at 1, so
    // the full page after record 1 is not followed by an empty one.
    for (qsizetype i = 0; i < count; ++i)
        if (records[std::size_t(i)].PlatzSumme > 0)
            lastPrinted = i;

    const qint32 perPage = blocksPerPage(maxBlocks);
    const ListPageFrame frame(state, vaRef);
    qint32 blocks = 0;
    Ranking<> places;
    for (qsizetype i = 0; i < count; ++i) {
        const MannschaftsErgebnis &record = records[std::size_t(i)];
        // PlatzSumme decides whether a record is printed in every mode, even when time does the
        // ranking. A skipped record uses no room on the page, but places is still told of it.
        if (record.PlatzSumme <= 0) {
            places.passOver();
            continue;
        }
        ++blocks;
        frame.setForEvent(printer, record.VA_Name, record.VA_Ort);
        // The sum passed here must be the one recordLine prints, or the place and the value beside
        // it would disagree.
        const qint64 placeShown =
            places.place(kind.relayTimes ? record.ZeitSumme : rankingSum(record, kind.scoringMode));

        state.useGroupFont(printer);
        printer.AddTableRows(kRecordLineFormat, {}, {recordLine(record, placeShown, kind)}, 0,
                             state.mListSettings.ColorGruppe);
        state.addColumnHeadings(printer);
        state.useRowFont(printer);
        printer.AddTableRows(kMemberFormat, {}, memberRows(record, kind), 0, 0);

        // blocks is at least 1 here, so a perPage of zero would never match and the list would run
        // on without forced breaks.
        if (i < lastPrinted && blocks == perPage) {
            printer.NewPage();
            if (kind.titleLine)
                addTitleLine(state, printer, kind.title);
            else
                state.useGroupFont(printer);
            blocks = 0;
        } else {
            // An empty paragraph separates blocks that share a page; after a forced break it is
            // not needed.
            printer.setParagraph(QString());
        }
    }
    SD_CloseProgress();
}

} // namespace

void PL_PrintMannschaftswertung(vsp::Document &printer, ListPrintState &state, qint32 vaRef,
                                const MannschaftsErgebnisse &teams, qint32 teamCount, qint32 teamSize,
                                qint32 scoringMode, const QString &title, const QString &maxBlocks)
{
    RankingKind kind;
    kind.tag = QStringLiteral("Mannschaftswertung_Gesamt");
    kind.titleLine = true;
    kind.title = title;
    kind.scoringMode = scoringMode;
    // A negative size becomes 0 and prints no members; passed on as -1 it would mean every member.
    kind.memberCount = std::max<qsizetype>(teamSize, 0);
    printRanking(printer, state, vaRef, teams, teamCount, maxBlocks, kind);
}

void PL_PrintStaffelwertung(vsp::Document &printer, ListPrintState &state, qint32 vaRef,
                            const MannschaftsErgebnisse &relays, const QString &maxBlocks)
{
    RankingKind kind;
    kind.tag = QStringLiteral("Staffelwertung_Gesamt");
    kind.relayTimes = true;
    // memberCount stays at -1, so each relay lists all its legs.
    printRanking(printer, state, vaRef, relays, qsizetype(relays.size()), maxBlocks, kind);
}
