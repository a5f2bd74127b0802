#include "certificates/singlecertificates.h"

#include "certificates/certificatepage.h"
#include "certificates/feldkatalog.h"
#include "core/ergebnis.h"
#include "core/errordialog.h"
#include "core/ranking.h"
#include "core/timetext.h"
#include "lists/finisherselection.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <numeric>
#include <optional>

namespace {

// Every finisher is held apart: its room is given back as soon as its page is
// printed, and a run over a large event never needs one block for all of them.
using Finishers = std::vector<std::unique_ptr<TeilnehmerErgebnis>>;

// The finishers of the race of the event (race 0: every race of the event)
// that pass the list filter, in the query's order, with their class places
// among those finishers.
Finishers loadFinishers(qint32 vaRef, qint32 laRef, const ListFilter &filter)
{
    const FinisherSelection selection = FinisherSelection::of(FinisherSelection::Kind::ByClass, vaRef, laRef, filter);
    // Only pointers grow with the run: no count of the entries beforehand.
    Finishers finishers;
    selection.stream([&finishers]() -> TeilnehmerErgebnis & {
        return *finishers.emplace_back(std::make_unique<TeilnehmerErgebnis>());
    });
    return finishers;
}

// Overall, men's and women's places: the finish order by the time of the
// scoring basis, equal reduced times sharing a place. The rows keep their
// order. What the places need is taken from the rows in one pass and the
// places written back in another: going through the rows in finish order would
// jump across all of them.
void assignOverallPlaces(Finishers &rows)
{
    enum class Sex : char { Other, Male, Female };
    struct Finish {
        qint32 time;
        std::size_t row;
        qint32 reduced;
        Sex sex;
    };
    std::vector<Finish> finishes;
    finishes.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TeilnehmerErgebnis &r = *rows[i];
        const Sex sex = r.TN_Geschlecht == QLatin1String("m")   ? Sex::Male
                        : r.TN_Geschlecht == QLatin1String("w") ? Sex::Female
                                                                : Sex::Other;
        finishes.push_back({r.MillSekBasis, i, r.ZeitReduziert, sex});
    }
    // Equal times keep the rows' order.
    std::sort(finishes.begin(), finishes.end(),
              [](const Finish &a, const Finish &b) { return std::pair(a.time, a.row) < std::pair(b.time, b.row); });
    struct Places {
        qint32 overall = 0, bySex = 0;
        Sex sex = Sex::Other;
    };
    std::vector<Places> places(rows.size());
    Ranking<> overall, men, women;
    for (const Finish &f : finishes) {
        Places &p = places[f.row];
        p.sex = f.sex;
        p.overall = qint32(overall.place(f.reduced));
        if (f.sex == Sex::Male)
            p.bySex = qint32(men.place(f.reduced));
        else if (f.sex == Sex::Female)
            p.bySex = qint32(women.place(f.reduced));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TeilnehmerErgebnis &r = *rows[i];
        const Places &p = places[i];
        r.PlatzGesamt = p.overall;
        if (p.sex == Sex::Male)
            r.PlatzMaennlich = p.bySex;
        else if (p.sex == Sex::Female)
            r.PlatzWeiblich = p.bySex;
    }
}

// The pages' order, as positions of the rows. The sort by initial reads
// TN_Zuname, which the other builders fill with the first name: the names
// change places for the sort so that it goes by the surname, and change back
// for the values.
std::vector<std::size_t> pageOrder(Finishers &rows, qint32 sortKey)
{
    std::vector<const TeilnehmerErgebnis *> pointers;
    pointers.reserve(rows.size());
    for (const auto &r : rows)
        pointers.push_back(r.get());
    switch (sortKey) {
    case 2:
    case 3:
    case 6:
        return sortedResultOrder(pointers, sortKey);
    case 4: {
        for (const auto &r : rows)
            std::swap(r->TN_Vorname, r->TN_Zuname);
        std::vector<std::size_t> order = sortedResultOrder(pointers, 4);
        for (const auto &r : rows)
            std::swap(r->TN_Vorname, r->TN_Zuname);
        return order;
    }
    default: {
        std::vector<std::size_t> order(rows.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        return order;
    }
    }
}

bool chosen(const TeilnehmerErgebnis &r, qint32 tnRef, qint32 klRef, qint32 placeFrom, qint32 placeTo,
            const QString &sexCode)
{
    if (tnRef != 0 && tnRef != r.TN_REF)
        return false;
    if ((placeFrom != 0 || placeTo != 0) && (r.WT_Platz < placeFrom || r.WT_Platz > placeTo))
        return false;
    if (klRef != 0 && QString::number(klRef) != r.KL_REF)
        return false;
    if (sexCode != QLatin1String("a") && sexCode != r.TN_Geschlecht)
        return false;
    return true;
}

QString overallPlaceBySex(const TeilnehmerErgebnis &r, const QString &sexCode)
{
    qint32 place = 0;
    if (sexCode == QLatin1String("a"))
        place = r.PlatzGesamt;
    else if (sexCode == QLatin1String("m"))
        place = r.PlatzMaennlich;
    else if (sexCode == QLatin1String("w"))
        place = r.PlatzWeiblich;
    else
        return QString();
    return QString::number(place) + QLatin1Char('.');
}

// What a line prints on a single certificate: the catalogue's rules with the
// run's own differences; a name without a rule is a user field.
QString lineValue(const Urkundenzeile &line, const TeilnehmerErgebnis &row, const SplitTimes &splits,
                  const QString &sexCode, UserFieldTemplates &templates)
{
    const QString &item = line.UKZ_DBField;
    if (isNothingLine(line) || isPictureLine(line))
        return QString();
    if (item == QLatin1String("Text"))
        return line.UKZ_DefaultText;
    if (item == QLatin1String("Meister Text"))
        return PRJ_GetMeisterText(row.WT_Platz, PRJ_SecToTime(roundToWhole(row.MillSekBasis / 1000.0)),
                                  row.KL_MeisterZeit, line.UKZ_DefaultText);
    if (item == QLatin1String("WT Platz Ges. Einlauf"))
        return overallPlaceBySex(row, sexCode);
    if (item == QLatin1String("Gesamtname"))
        return QString(); // a team item: nothing for one participant
    if (hasValueRule(item))
        return PU_GetFeldWert(item, row, splits);
    return PU_GetUrkundeFeldText(item, row, splits, &templates);
}

} // namespace

void PU_PrintUrkunde(vsp::Document &document, qint32 vaRef, qint32 laRef, qint32 klRef, qint32 tnRef, qint32 ukRef,
                     const ListFilter &filter, qint32 placeFrom, qint32 placeTo, qint32 sortKey, const QString &sexCode,
                     bool &printed)
{
    const bool printedBefore = printed;
    bool started = false;
    std::optional<ui::Progress> progress;
    try {
        // The lines first: a layout without lines starts no document.
        std::vector<Urkundenzeile> lines;
        const bool haveLines = readLayoutLines(ukRef, lines);
        const UrkundeLayout layout = haveLines ? readLayout(ukRef) : UrkundeLayout{};

        Finishers rows = loadFinishers(vaRef, laRef, filter);
        if (rows.empty()) {
            ui::MsgBox(QStringLiteral("Keine Teilnehmer gefunden!"), ui::Information | ui::OkOnly);
            return;
        }
        if (!haveLines) {
            showNoLinesMessage();
            return;
        }
        assignOverallPlaces(rows);
        const std::vector<std::size_t> order = pageOrder(rows, sortKey);

        progress.emplace(int(std::min<std::size_t>(rows.size(), std::size_t(INT_MAX))));
        setUpCertificatePage(document, layout);
        document.StartDoc();
        started = true;
        // Certificates print regular, whatever an earlier output left set.
        document.setFontBold(false);
        document.setFontItalic(false);
        document.setFontUnderline(false);

        UserFieldTemplates templates;
        CertificatePictures pictures;
        bool drawn = false;
        for (const std::size_t position : order) {
            // A finisher's room goes to the pages still to come once the
            // finisher has had its turn.
            const std::unique_ptr<TeilnehmerErgebnis> finisher = std::move(rows[position]);
            TeilnehmerErgebnis &row = *finisher;
            if (!chosen(row, tnRef, klRef, placeFrom, placeTo, sexCode)) {
                progress->step();
                continue;
            }
            printed = true;
            if (drawn)
                document.NewPage();
            drawn = true;
            PU_PrintUrkundeHintergrund(document, layout.background, &pictures);
            const SplitTimes splits(row.WT_REF);
            progress->step();
            for (const Urkundenzeile &line : lines) {
                row.ZeilenText = line.UKZ_DefaultText;
                PU_PrintUrkundeZeile(document, line, lineValue(line, row, splits, sexCode, templates), layout.blockX,
                                     layout.blockY, &pictures);
            }
        }
        if (drawn)
            document.EndDoc();
        else
            document.KillDoc();
    } catch (const AppError &e) {
        // Nothing half-built reaches the preview or the printer.
        if (started)
            document.KillDoc();
        document.setTextColor(0);
        printed = printedBefore;
        progress.reset();
        PRJ_ShowError(e, QStringLiteral("Fehler beim Urkundendruck!"), QStringLiteral("PU_PrintUrkunde"));
    }
}
