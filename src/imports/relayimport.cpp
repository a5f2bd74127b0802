/*
 * Turns stopwatch records into relay leg times and books them, in two steps that meet in the leg
 * matrix. Reading empties the matrix and hands the records in file order to one RelayPlacement,
 * which finds relay and leg by the chosen mode and stores the record's gross time less the legs
 * before it. File order therefore matters: a leg can be worked out only once the earlier legs of
 * its relay stand in their cells. Booking walks the finished matrix row by row and writes the leg
 * times in one transaction; the ranking comes after it and cannot undo it.
 */
#include "imports/relayimport.h"

#include "core/nz.h"
#include "core/timetext.h"
#include "db/entryservices.h"
#include "db/placement.h"
#include "imports/zeitmesssatz.h"
#include "platform/base/AppError.h"

#include <limits>

namespace {

QString recordLine(qint64 startNr, const QString &what)
{
    return QStringLiteral("-E- Startnummer %1 %2").arg(startNr).arg(what);
}

QString batonLine(qint64 baton, const QString &what)
{
    return QStringLiteral("-E- Staffelstab %1 %2").arg(baton).arg(what);
}

const QString kNoRelayData = QStringLiteral("hat keine Staffeldaten!");
const QString kNoAssignment = QStringLiteral("keine Zuteilung möglich!");

// The leg's end: its start plus the leg's whole seconds; empty when the start
// is no date-time.
QString legEnd(const QString &start, qint64 seconds)
{
    const std::optional<QDateTime> from = legDateTime(start);
    if (!from)
        return QString();
    // Beyond a few years a leg is nonsense; the text stays empty rather than wrap.
    if (seconds < -100'000'000 || seconds > 100'000'000)
        return QString();
    return legDateTimeText(from->addSecs(seconds));
}

// The relay attribute's fields as the relay modes read them: nullopt when the
// attribute is blank or has no ",".
std::optional<QStringList> attributeFields(const QString &attribute)
{
    // Splitting keeps empty parts, so a text with a "," gives at least two fields and the callers
    // may use at(0) unchecked. A third field can be missing, which value(2) turns into an empty
    // text.
    const QString trimmed = attribute.trimmed();
    if (trimmed.isEmpty() || !trimmed.contains(u','))
        return std::nullopt;
    return trimmed.split(u',');
}

} // namespace

RelayPlacement::RelayPlacement(StaffelMatrix &matrix, StaffelArt art, qint32 vaRef)
    : m_matrix(matrix), m_art(art), m_vaRef(vaRef)
{
}

bool RelayPlacement::outside(const Position &at) const
{
    // The relay is measured against the rows present, not against kStaffelNamen: with the 100 rows
    // of a fresh matrix, the 101st relay name gets a number but no place.
    return at.leg < 1 || at.leg > AnzWechsel || at.relay < 1 || at.relay > m_matrix.rowCount();
}

std::optional<RelayPlacement::Position> RelayPlacement::byStartNumber(qint64 startNr, LogSink &log) const
{
    // Both parts cut toward zero, so -11 is relay -1, leg -1.
    const Position at{int(startNr / 10), int(startNr % 10), startNr};
    if (at.relay < 1 || at.leg < 1) {
        log.addLine(
            recordLine(startNr, QStringLiteral("Startnummer stimmt nicht! (z.B.: 11,12,13 Staffel 1, Starter 1,2,3)")));
        return std::nullopt;
    }
    // 123 gives relay 12, leg 3. 120 was refused above for its leg 0, while 17 passes with leg 7
    // and is refused later by outside().
    return at;
}

std::optional<RelayPlacement::Position> RelayPlacement::byRelayPlace(qint64 startNr, LogSink &log)
{
    const std::optional<QStringList> fields = attributeFields(DB_WT_ByStartNr(m_vaRef, qint32(startNr)).WT_AttribExt);
    if (!fields) {
        log.addLine(recordLine(startNr, kNoRelayData));
        return std::nullopt;
    }
    const double leg = readLeadingNumber(fields->at(0));
    if (!(leg > 0)) {
        log.addLine(recordLine(startNr, kNoAssignment));
        return std::nullopt;
    }
    const QString name = fields->value(1).trimmed();
    if (name.isEmpty()) {
        log.addLine(recordLine(startNr, kNoRelayData));
        return std::nullopt;
    }
    // A leg number of 6 or more becomes 6 before the conversion to int, which a huge value would
    // overflow. The relay then stays 0 and place() reports the record as outside the matrix. A
    // relay of 0 also comes back when the name slots are used up.
    Position at{0, leg < AnzWechsel + 1 ? int(roundToWhole(leg)) : AnzWechsel + 1, startNr};
    // A leg outside the matrix numbers no relay.
    if (at.leg >= 1 && at.leg <= AnzWechsel)
        at.relay = m_names.GetStaffelNr(name);
    return at;
}

std::optional<RelayPlacement::Position> RelayPlacement::byBaton(qint64 baton, LogSink &log)
{
    // Relay 0 is returned instead of nullopt so that place() writes the line about the matrix;
    // nullopt means that a line has been written already.
    if (baton < 0 || baton > kHoechsterStab)
        return Position{0, 0, baton};
    // The count rises before the entry is looked up, so a record refused below still uses up its
    // leg. If the second record of a baton finds no entry, the third is taken as leg 3 and becomes
    // an error cell, because leg 2 is empty.
    const int leg = m_batons.GetNextWechsel(baton);
    if (leg > AnzWechsel)
        return Position{0, leg, baton};
    // The second record of baton 7 looks for "2,*,7,*": leg in the first field, baton in the
    // third.
    const WertungSatz entry = DB_WT_ByAttribExt(m_vaRef, QStringLiteral("%1,*,%2,*").arg(leg).arg(baton));
    const std::optional<QStringList> fields = attributeFields(entry.WT_AttribExt);
    if (!fields) {
        log.addLine(batonLine(baton, kNoRelayData));
        return std::nullopt;
    }
    const double relay = readLeadingNumber(fields->value(2));
    if (!(readLeadingNumber(fields->at(0)) > 0) || !(relay > 0)) {
        log.addLine(batonLine(baton, kNoAssignment));
        return std::nullopt;
    }
    // The cell gets the start number of the entry found, since the booking needs a runner and the
    // record carried only the baton. A relay number from 1000 up becomes 0, which lies outside the
    // matrix.
    return Position{relay < kStaffelNamen + 1 ? int(roundToWhole(relay)) : 0, leg, entry.WT_StartNr};
}

bool RelayPlacement::place(const ZeitmessSatz &record, LogSink &log)
{
    const qint64 startNr = record.StartNr;
    std::optional<Position> at;
    switch (m_art) {
    case StaffelArt::Startnummer:
        at = byStartNumber(startNr, log);
        break;
    case StaffelArt::Staffelplatz:
        at = byRelayPlace(startNr, log);
        break;
    case StaffelArt::Staffelstab:
        at = byBaton(startNr, log);
        break;
    }
    if (!at)
        return false;
    if (outside(*at)) {
        log.addLine(recordLine(startNr, QStringLiteral("liegt außerhalb der Staffelmatrix!")));
        return false;
    }
    const int row = at->relay - 1;
    const int column = at->leg - 1;
    const qint64 gross = record.MillSekBrutto;
    // The first leg has nothing to subtract: its gross time is the leg time, and its start is the
    // record's own start clock.
    if (column == 0) {
        const QString start = legDateTimeText(record.StartUhrzeit);
        // The cell is built twice because the end needs the rounded seconds that leg() works out.
        // A start at 10:00:00 with 300400 ms gives 300 seconds and the end 10:05:00.
        const LegCell leg = LegCell::leg(start, QString(), at->startNr, gross);
        m_matrix.setCell(row, column, LegCell::leg(start, legEnd(start, leg.seconds), at->startNr, gross));
        return true;
    }
    const LegCell &before = m_matrix.cell(row, column - 1);
    const std::optional<qint64> earlier = m_matrix.SumStaffelZeiten(row, column);
    // An empty cell just before yields an error cell without a line; the line is written when that
    // cell is filled but it or an earlier one is no leg.
    if (!before.isEmpty() && !earlier) {
        log.addLine(QStringLiteral("-E- Startnummer %1: ein Wechsel vor Wechsel %2 der Staffel %3 ist fehlerhaft, "
                                   "keine Laufzeit möglich!")
                        .arg(startNr)
                        .arg(at->leg)
                        .arg(at->relay));
    }
    // The error cell counts as placed and keeps the clock time for the eye. Every later leg of
    // this relay then fails too, as its sum runs over this cell.
    if (!earlier) {
        m_matrix.setCell(row, column, LegCell::error(legDateTimeText(record.Uhrzeit), at->startNr));
        return true;
    }
    // Gross times run on from the relay's start: with legs of 300000 and 310000 ms before it, a
    // gross time of 925000 makes leg 3 315000 ms. A result of 0 or less is stored here and refused
    // at booking. A second record for the same leg overwrites the cell, but later legs already
    // placed are not worked out again.
    const qint64 legMs = gross - *earlier;
    const QString start = before.end;
    const LegCell leg = LegCell::leg(start, QString(), at->startNr, legMs);
    m_matrix.setCell(row, column, LegCell::leg(start, legEnd(start, leg.seconds), at->startNr, legMs));
    return true;
}

RelayReadRun readRelayFile(const QString &path, StaffelArt art, qint32 vaRef, StaffelMatrix &matrix, LogSink &log)
{
    matrix.reset();
    RelayReadRun run;
    ZeitmessDatei file(path);
    if (!file.isOpen())
        return run;
    run.opened = true;
    // One object must serve the whole file, because it holds the relay names and baton counts that
    // later records build on.
    RelayPlacement placement(matrix, art, vaRef);
    while (const std::optional<ZeitmessSatz> record = file.next()) {
        ++run.records;
        if (placement.place(*record, log))
            ++run.placed;
    }
    // The fault is only logged; the cells placed so far stay in the matrix.
    if (const QString fault = file.endFault(); !fault.isEmpty())
        log.addLine(fault);
    return run;
}

ImportCounts bookRelayCells(const StaffelMatrix &matrix, const TimingTarget &target, LogSink &log)
{
    openImportLog(log);
    ImportCounts n;
    TimeBooker booker(target);
    inOneTransaction(log, [&](RecordRun &run) {
        for (int row = 0; row < matrix.rowCount(); ++row) {
            for (int column = 0; column < AnzWechsel; ++column) {
                const LegCell &cell = matrix.cell(row, column);
                if (cell.isEmpty())
                    continue;
                const QString nr = QStringLiteral("-E- ") + startNrText(cell.startNr);
                // Legs worked out from records are 64-bit differences without a limit, unlike
                // typed ones, so the 32-bit bound is checked here again.
                if (!cell.isLeg() || cell.ms > std::numeric_limits<qint32>::max()) {
                    log.addLine(
                        QStringLiteral("-E- Staffel %1, Wechsel %2: Zelle ungültig!").arg(row + 1).arg(column + 1));
                    ++n.errors;
                    continue;
                }
                // Entries without a number hold 0: a cell must never reach them.
                if (cell.startNr <= 0) {
                    log.addLine(nr + QStringLiteral(" wird nicht eingebucht!"));
                    ++n.errors;
                    continue;
                }
                // Zero is refused with the same line; it arises when a gross time equals the sum
                // of the legs before.
                if (cell.ms <= 0) {
                    log.addLine(nr + QStringLiteral(" hat eine negative Laufzeit!"));
                    ++n.errors;
                    continue;
                }
                // Cells refused above count as errors but not in the total: of ten filled cells
                // with two refused there, the total is 8.
                ++n.total;
                const qint32 startNr = qint32(cell.startNr);
                const TimeForms time = timeForms(cell.ms);
                int updated = 0;
                // The lines are held back until the record is stored, so a cell whose changes were
                // refused leaves no message of success in the log.
                LineLog lines;
                const bool stored = run.record(
                    [&] {
                        updated = booker.bookTimes(startNr, time, time);
                        if (updated > 0)
                            lines.addLine(QStringLiteral("-I- ") + startNrText(startNr) +
                                          QStringLiteral(" eingebucht!"));
                        const qint32 wtRef = booker.entryOf(startNr);
                        // The check for the same value keeps a repeated booking of the matrix from
                        // adding the split time twice.
                        if (wtRef != 0 && !booker.hasSplitTime(wtRef, time.ms) && booker.addSplitTime(wtRef, time.ms))
                            lines.addLine(QStringLiteral("-I- Zwischenzeit eingebucht!"));
                        return true;
                    },
                    [&](const AppError &e) { logRefusedRecord(log, startNr, e); });
                if (!stored) {
                    ++n.errors;
                    continue;
                }
                if (updated > 0) {
                    ++n.ok;
                } else {
                    log.addLine(nr + QStringLiteral(" konnte nicht eingebucht werden!"));
                    ++n.errors;
                }
                for (const QString &line : lines.lines)
                    log.addLine(line);
            }
        }
    });
    log.addLine(QStringLiteral(" "));
    log.addLine(importSummaryLine(n));
    return n;
}

ImportCounts bookRelayLegs(const StaffelMatrix &matrix, const TimingTarget &target, LogSink &log)
{
    const ImportCounts n = bookRelayCells(matrix, target, log);
    // The leg times are booked by now, so a failed ranking costs only a log line and the counts
    // are still returned.
    try {
        PRJ_SetPlatzierung(&log, true, rankingEvent(target));
    } catch (const AppError &e) {
        log.addLine(QStringLiteral("-E- Plätze konnten nicht zugeteilt werden: ") + e.description);
    }
    return n;
}
