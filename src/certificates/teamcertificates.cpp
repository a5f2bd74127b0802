/*
 * Prints certificate pages for ranked teams and relays through one shared page loop. Each of the
 * two print functions fills a RankedRun with its ranking key, its test for sums and its way of
 * resolving a line, then hands the records to printRanked. The loop takes the records in the order
 * given, without sorting, and asks the run for the text of each layout line. Team and relay items
 * are tried first, then the items both share, then the catalogue, and what is left is a user
 * field. The document is neither started nor ended here, so the caller has to do both.
 */
#include "certificates/teamcertificates.h"

#include "certificates/certificatepage.h"
#include "certificates/feldkatalog.h"
#include "core/errordialog.h"
#include "core/nz.h"
#include "core/ranking.h"
#include "core/timetext.h"
#include "platform/base/AppError.h"
#include "platform/base/rounding.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

namespace {

// The value of a line for one record, its place and the line's member row.
using LineValue =
    std::function<QString(const MannschaftsErgebnis &record, qint64 place, const TeilnehmerErgebnis &member,
                          const Urkundenzeile &line, UserFieldTemplates &templates)>;

// What tells a team run from a relay run.
struct RankedRun {
    // The name PRJ_ShowError gets when printing fails.
    QString procedure;
    qsizetype progressFrom = 1; // records needed for the progress window
    // Only neighbours with equal keys can share a place, so the records must arrive sorted by this
    // same key.
    std::function<qint64(const MannschaftsErgebnis &)> rankingKey;
    // False leaves the record without pages, though it has already taken its place in the ranking
    // by then.
    std::function<bool(const MannschaftsErgebnis &)> hasSums;
    LineValue value;
};

void showMismatchMessage()
{
    ui::MsgBox(QStringLiteral("Urkundenlayout stimmt nicht mit der Mannschaftsdefinition überein!\r"
                              "Bitte die Anzahl der Teilnehmer überprüfen!\r"
                              "Zeile beginnt möglicherweise mit einer Nummer!\r"
                              "Bitte Doku lesen!"),
               ui::Critical | ui::OkOnly);
}

bool currentPageEmpty(const vsp::Document &document)
{
    // The order of the tests matters: the last page is looked up only once the document is open
    // and has a page.
    return !document.IsDocOpen() || document.PageCount() == 0 || document.page(document.PageCount()).items.empty();
}

QString names(const TeilnehmerErgebnis &m)
{
    return m.TN_Vorname + QLatin1Char(' ') + m.TN_Zuname;
}

QString withBrackets(const QString &text, const QString &inBrackets)
{
    return text + QStringLiteral(" (") + inBrackets + QLatin1Char(')');
}

QString userField(const QString &item, const TeilnehmerErgebnis &member, UserFieldTemplates &templates)
{
    // The split times are built from the member's own WT_REF for each call, because neighbouring
    // lines may name different members.
    return PU_GetUrkundeFeldText(item, member, SplitTimes(member.WT_REF), &templates);
}

// The items that team and relay certificates resolve alike; member items by
// the catalogue on the member row, unknown names as user fields.
QString memberValue(const MannschaftsErgebnis &record, const TeilnehmerErgebnis &member, const Urkundenzeile &line,
                    UserFieldTemplates &templates)
{
    // The items named here are compared before the catalogue is asked, so that event name, town
    // and date come from the record and the times from MillSekBasis.
    const QString &item = line.UKZ_DBField;
    if (item == QLatin1String("Gesamtname"))
        return names(member);
    if (item == QLatin1String("Gesamtname + Zeit"))
        return withBrackets(names(member), member.WT_Zeit);
    if (item == QLatin1String("VA Veranstaltungsname"))
        return record.VA_Name;
    if (item == QLatin1String("VA Veranstaltungsort"))
        return record.VA_Ort;
    if (item == QLatin1String("VA Veranstaltungsdatum"))
        return record.VA_Datum;
    // Member rows carry the time of the scoring basis only.
    if (item == QLatin1String("WT Zeit") || item == QLatin1String("WT Zeit (brutto)") ||
        item == QLatin1String("WT Zeit (netto)"))
        return PRJ_GetTimeText(member.MillSekBasis);
    if (item == QLatin1String("WT Platzierung AK"))
        return QString::number(member.WT_Platz);
    if (item == QLatin1String("WT Platz Ges. Einlauf"))
        return QString::number(member.Einlaufrang);
    if (item == QLatin1String("Text"))
        return line.UKZ_DefaultText;
    // An item for which splitItemNumber gives anything but 0 is resolved as a user field, even if
    // the catalogue has a rule for it.
    if (splitItemNumber(item) == 0 && hasValueRule(item))
        return PU_GetFeldWert(item, member, SplitTimes(member.WT_REF));
    return userField(item, member, templates);
}

QString teamValue(qint32 scoringMode, const MannschaftsErgebnis &team, qint64 place, const TeilnehmerErgebnis &member,
                  const Urkundenzeile &line, UserFieldTemplates &templates)
{
    const QString &item = line.UKZ_DBField;
    if (item == QLatin1String("Platz Mannschaft"))
        return QString::number(place) + QLatin1Char('.');
    // Modes 1 and 2 both print PlatzSumme, so a team ranked by time still shows its summed places
    // as points.
    if (item == QLatin1String("Punkte Mannschaft"))
        return QString::number(scoringMode == 0 ? team.EinlaufSumme : team.PlatzSumme);
    if (item == QLatin1String("Gesamtzeit Mannschaft"))
        return PRJ_SecToTime(team.ZeitSumme);
    if (item == QLatin1String("Beschreibung Mannschaft"))
        return team.Titel.trimmed();
    if (item == QLatin1String("Meister Text"))
        return PRJ_GetMeisterText(place, PRJ_SecToTime(team.ZeitSumme), team.MeisterZeit, line.UKZ_DefaultText);
    // The member's own share of the points, chosen by the same rule as the team's sum: finish rank
    // in mode 0, class place otherwise.
    if (item == QLatin1String("Gesamtname + Punkte"))
        return withBrackets(names(member), QString::number(scoringMode == 0 ? member.Einlaufrang : member.WT_Platz));
    return memberValue(team, member, line, templates);
}

QString relayValue(const MannschaftsErgebnis &relay, qint64 place, const TeilnehmerErgebnis &leg,
                   const Urkundenzeile &line, UserFieldTemplates &templates)
{
    const QString &item = line.UKZ_DBField;
    if (item == QLatin1String("STA Name") || item == QLatin1String("Beschreibung Mannschaft"))
        return relay.Titel.trimmed();
    // A relay's ZeitSumme is in milliseconds, hence PRJ_GetTimeText; teamValue passes whole
    // seconds to PRJ_SecToTime. Swapping the two would misstate the time by a factor of 1000.
    if (item == QLatin1String("STA Zeit") || item == QLatin1String("Gesamtzeit Mannschaft"))
        return PRJ_GetTimeText(relay.ZeitSumme);
    if (item == QLatin1String("STA Platz"))
        return QString::number(place);
    if (item == QLatin1String("Platz Mannschaft"))
        return QString::number(place) + QLatin1Char('.');
    if (item == QLatin1String("Punkte Mannschaft"))
        return QString::number(relay.PlatzSumme);
    if (item == QLatin1String("STA Athlet"))
        return withBrackets(names(leg), PRJ_GetTimeText(leg.MillSekBasis));
    if (item == QLatin1String("STA Athlet (ohne Zeit)"))
        return names(leg);
    if (item == QLatin1String("STA SoWe"))
        return leg.StaffelSoWe.trimmed();
    if (item == QLatin1String("Gesamtname + Punkte"))
        return withBrackets(names(leg), QString::number(leg.WT_Platz));
    return memberValue(relay, leg, line, templates);
}

// Prints copies pages for each record in ranked order.
void printRanked(vsp::Document &document, qint32 ukRef, const MannschaftsErgebnisse &records, qsizetype count,
                 qint32 copies, qint32 positionFrom, qint32 positionTo, bool &printed, const RankedRun &run)
{
    // The caller's count may exceed the records at hand; the smaller number keeps the index below
    // in range.
    count = std::min<qsizetype>(count, qsizetype(records.size()));
    if (count <= 0 || copies <= 0)
        return;
    std::optional<ui::Progress> progress;
    try {
        std::vector<Urkundenzeile> lines;
        // Read up front, but a layout without lines is reported only when a record is really due
        // for a page, so a call that selects nothing stays silent.
        const bool haveLines = readLayoutLines(ukRef, lines);
        std::optional<UrkundeLayout> layout;
        // Multiplied in 64 bits and capped, since count times copies can exceed an int.
        if (count >= run.progressFrom)
            progress.emplace(int(std::min<qint64>(qint64(count) * copies, INT_MAX)));
        document.setFontBold(false);
        document.setFontItalic(false);
        document.setFontUnderline(false);

        UserFieldTemplates templates;
        CertificatePictures pictures;
        Ranking<> places;
        bool mismatchShown = false;
        int pagesBegun = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const MannschaftsErgebnis &record = records[std::size_t(i)];
            const qint64 position = i + 1;
            // The place is taken before any record is skipped, so a position range does not change
            // it. Keys 100, 120, 120, 130 give places 1, 2, 2, 4; printing positions 3 to 4 alone
            // still shows 2 and 4.
            const qint64 place = places.place(run.rankingKey(record));
            // The copies of a record are alike: the layout line picks the member, the copy number
            // does not.
            for (qint32 copy = 1; copy <= copies; ++copy) {
                if (progress)
                    progress->step();
                // One bound other than 0 switches the range on: 0 to 3 takes the first three
                // positions.
                if ((positionFrom != 0 || positionTo != 0) && (position < positionFrom || position > positionTo))
                    continue;
                // The sums are the same for every copy, so the remaining copies are dropped as
                // well.
                if (!run.hasSums(record))
                    break;
                if (!haveLines) {
                    // Nothing can be printed with this layout: said once for the call.
                    showNoLinesMessage();
                    return;
                }
                // Read for the first page and kept for all later ones of this call.
                if (!layout)
                    layout = readLayout(ukRef);
                setUpCertificatePage(document, *layout);
                // Only the first page of the call may use the document's current page, and only
                // while that is empty. Later ones begin a new page even if the one before received
                // no items.
                if (pagesBegun > 0 || !currentPageEmpty(document))
                    document.NewPage();
                ++pagesBegun;
                printed = true;
                PU_PrintUrkundeHintergrund(document, layout->background, &pictures);
                const qsizetype members = qsizetype(record.Mitglieder.size());
                for (const Urkundenzeile &line : lines) {
                    // Never below 1, so the check against the member count is all that guards the
                    // index member - 1. A record without members fails it for every line, "Text"
                    // lines included.
                    const qint32 member = lineMemberNumber(line);
                    if (member > members) {
                        // The layout names a member this record lacks: the line stays empty.
                        if (!mismatchShown)
                            showMismatchMessage();
                        mismatchShown = true;
                        continue;
                    }
                    // Picture lines and lines that print nothing keep an empty value but still go
                    // to PU_PrintUrkundeZeile, which is also given the pictures.
                    QString value;
                    if (!isNothingLine(line) && !isPictureLine(line))
                        value = run.value(record, place, record.Mitglieder[std::size_t(member - 1)], line, templates);
                    PU_PrintUrkundeZeile(document, line, value, layout->blockX, layout->blockY, &pictures);
                }
            }
        }
    } catch (const AppError &e) {
        // The document belongs to the caller, so it is not discarded here, and printed stays true
        // if a page had been begun before the failure.
        document.setTextColor(0);
        progress.reset();
        PRJ_ShowError(e, QStringLiteral("Fehler beim drucken."), run.procedure);
    }
}

} // namespace

qint32 lineMemberNumber(const Urkundenzeile &line)
{
    // Free text may well start with a figure: "10 km" must not be taken for member 10.
    if (line.UKZ_DBField == QLatin1String("Text"))
        return 1;
    // Two characters hold a number of their own: digits with a sign, a blank or
    // one decimal separator, never a letter.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+[.,]?\\d*|[.,]\\d+)$"));
    // Cut first, then trimmed: "3 x" leaves "3", and "12. " leaves "12". With two characters the
    // number cannot exceed 99.
    const QString head = line.UKZ_DefaultText.left(2).trimmed();
    if (!number.match(head).hasMatch())
        return 1;
    const double value = roundHalfEven(readLeadingNumber(head));
    // Signed input such as "-3" passes the pattern and ends here as member 1.
    return value < 1 ? 1 : qint32(value);
}

void PU_PrintUrkundeMannschaft(vsp::Document &document, qint32 ukRef, const MannschaftsErgebnisse &teams,
                               qint32 teamCount, qint32 teamSize, qint32 scoringMode, bool &printed, qint32 copies,
                               qint32 positionFrom, qint32 positionTo)
{
    Q_UNUSED(teamSize); // each team's member rows hold exactly that many
    RankedRun run;
    run.procedure = QStringLiteral("PU_PrintUrkundeMannschaft");
    run.rankingKey = [scoringMode](const MannschaftsErgebnis &t) {
        return scoringMode == 0 ? t.EinlaufSumme : scoringMode == 1 ? t.PlatzSumme : t.ZeitSumme;
    };
    // One positive sum is enough, whichever sum the scoring mode ranks by.
    run.hasSums = [](const MannschaftsErgebnis &t) {
        return t.PlatzSumme > 0 || t.ZeitSumme > 0 || t.EinlaufSumme > 0;
    };
    run.value = [scoringMode](const MannschaftsErgebnis &team, qint64 place, const TeilnehmerErgebnis &member,
                              const Urkundenzeile &line, UserFieldTemplates &templates) {
        return teamValue(scoringMode, team, place, member, line, templates);
    };
    printRanked(document, ukRef, teams, teamCount, copies, positionFrom, positionTo, printed, run);
}

void PU_PrintUrkundenStaffel(vsp::Document &document, qint32 ukRef, const MannschaftsErgebnisse &relays, bool &printed,
                             qint32 &copies, qint32 positionFrom, qint32 positionTo)
{
    // Relay 0 decides for all: if it has 3 legs, a relay with 4 legs also gets 3 pages. Without
    // relays copies stays -1, and printRanked returns before using it.
    if (copies == -1 && !relays.empty())
        copies = qint32(relays.front().Mitglieder.size());
    RankedRun run;
    run.procedure = QStringLiteral("PU_PrintUrkundenStaffel");
    // A single relay shows no progress window, however many copies it gets.
    run.progressFrom = 2;
    run.rankingKey = [](const MannschaftsErgebnis &r) { return r.ZeitSumme; };
    // EinlaufSumme does not count for relays, unlike in the team run.
    run.hasSums = [](const MannschaftsErgebnis &r) { return r.PlatzSumme > 0 || r.ZeitSumme > 0; };
    // Needs no lambda around it, as no scoring mode has to be passed along.
    run.value = relayValue;
    printRanked(document, ukRef, relays, qsizetype(relays.size()), copies, positionFrom, positionTo, printed, run);
}
