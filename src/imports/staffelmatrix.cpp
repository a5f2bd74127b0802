/*
 * Holds the relay legs between reading and booking, and turns each cell into the grid's text and
 * back. A cell's kind decides which of its fields count, so callers ask isLeg() before they trust
 * the milliseconds. The running sum over a row is what the import subtracts from a gross time, and
 * it fails as soon as one earlier cell is no leg. The name slots and baton counters at the end
 * keep state from record to record and must be new for each import.
 */
#include "imports/staffelmatrix.h"

#include "core/timetext.h"
#include "platform/base/lenienttime.h"

#include <QStringList>
#include <algorithm>
#include <limits>
#include <set>

namespace {

const QString kError = QStringLiteral("ERROR");

// A whole number of 32 bits, optionally signed; nullopt for anything else.
std::optional<qint64> wholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype digitsFrom = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
    // Refuses an empty text and a lone sign. Twelve characters hold any 32-bit number with its
    // sign and keep toLongLong() from overflowing; 2147483648 gets through here and fails the
    // range check below.
    if (t.size() == digitsFrom || t.size() > 12)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return std::nullopt;
    }
    const qint64 value = t.toLongLong();
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return value;
}

const LegCell &emptyCell()
{
    // Static, because cell() hands out a reference that must outlive the call.
    static const LegCell empty;
    return empty;
}

} // namespace

QString legDateTimeText(const std::optional<QDateTime> &dateTime)
{
    return dateTime && dateTime->isValid() ? dateTime->toString(kGermanDateTimeForm) : QString();
}

std::optional<QDateTime> legDateTime(const QString &text)
{
    // Read as a plain wall-clock time: adding a leg never meets a change of summer time.
    const QStringList parts = text.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    const QDate date = QDate::fromString(parts[0], kGermanDateForm);
    const QTime time = QTime::fromString(parts[1], kTimeOfDayForm);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

LegCell LegCell::leg(const QString &start, const QString &end, qint64 startNr, qint64 ms)
{
    LegCell cell;
    cell.kind = Kind::Leg;
    cell.start = start;
    cell.end = end;
    cell.startNr = startNr;
    cell.ms = ms;
    cell.seconds = millSekToUnit(ms, Resolution::Sek);
    return cell;
}

LegCell LegCell::error(const QString &clock, qint64 startNr)
{
    LegCell cell;
    cell.kind = Kind::Error;
    cell.end = clock;
    cell.startNr = startNr;
    return cell;
}

LegCell LegCell::fromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return LegCell();
    const QStringList fields = text.split(u'|');
    // The start and end texts are not checked: "||12|300|300400" is a leg without clock times.
    // Five fields with a bad number fall through to the invalid cell.
    if (fields.size() == 5) {
        const auto nr = wholeNumber(fields[2]);
        const auto seconds = wholeNumber(fields[3]);
        const auto ms = wholeNumber(fields[4]);
        if (nr && seconds && ms) {
            LegCell cell = leg(fields[0].trimmed(), fields[1].trimmed(), *nr, *ms);
            cell.seconds = *seconds; // as typed; the booking goes by the milliseconds
            return cell;
        }
    } else if (fields.size() == 4 && fields[0].trimmed() == kError && fields[3].trimmed() == kError) {
        if (const auto nr = wholeNumber(fields[2]))
            return error(fields[1].trimmed(), *nr);
    }
    // The text is kept untrimmed so the grid shows what was typed. Such a cell is not empty, so
    // booking reports it and the sum over its row stops there.
    LegCell cell;
    cell.kind = Kind::Invalid;
    cell.typed = text;
    return cell;
}

QString LegCell::text() const
{
    switch (kind) {
    case Kind::Leg:
        return QStringList{start, end, QString::number(startNr), QString::number(seconds), QString::number(ms)}.join(
            u'|');
    case Kind::Error:
        return QStringList{kError, end, QString::number(startNr), kError}.join(u'|');
    case Kind::Invalid:
        return typed;
    case Kind::Empty:
        break;
    }
    return QString();
}

void StaffelMatrix::reset()
{
    // Rows appended before are dropped as well.
    m_rows.assign(kStaffelZeilen, {});
}

const LegCell &StaffelMatrix::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= AnzWechsel)
        return emptyCell();
    return m_rows[size_t(row)][size_t(column)];
}

void StaffelMatrix::setCell(int row, int column, const LegCell &cell)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= AnzWechsel)
        return;
    m_rows[size_t(row)][size_t(column)] = cell;
}

void StaffelMatrix::appendRow()
{
    m_rows.emplace_back();
}

void StaffelMatrix::deleteRows(const QList<int> &rows)
{
    // The set absorbs repeats, and indexes outside simply match no row. Removing {1, 1, 9} from
    // five rows leaves the old rows 0, 2, 3 and 4 as 0 to 3, so the relays behind the gap get new
    // numbers.
    const std::set<int> gone(rows.begin(), rows.end());
    std::vector<std::array<LegCell, AnzWechsel>> kept;
    kept.reserve(m_rows.size());
    for (int row = 0; row < rowCount(); ++row) {
        if (!gone.count(row))
            kept.push_back(std::move(m_rows[size_t(row)]));
    }
    m_rows = std::move(kept);
}

// The column itself is left out: column 2 adds columns 0 and 1, and column 0 gives 0, not nullopt.
// A row outside the matrix reads as empty cells and gives nullopt for any column above 0.
std::optional<qint64> StaffelMatrix::SumStaffelZeiten(int row, int column) const
{
    qint64 sum = 0;
    for (int before = 0; before < std::min(column, AnzWechsel); ++before) {
        const LegCell &leg = cell(row, before);
        if (!leg.isLeg())
            return std::nullopt;
        sum += leg.ms;
    }
    return sum;
}

int StaffelNamen::GetStaffelNr(const QString &name)
{
    const qsizetype slot = m_names.indexOf(name);
    if (slot >= 0)
        return int(slot) + 1;
    // Only new names get 0 when the slots are full; the search above still finds the known ones.
    if (m_names.size() >= kStaffelNamen)
        return 0;
    m_names.append(name);
    return int(m_names.size());
}

int StabZaehler::GetNextWechsel(qint64 baton)
{
    if (baton < 0 || baton > kHoechsterStab)
        return 0;
    // Counting goes on past AnzWechsel, so a sixth record gives 6 and the caller has to check the
    // limit.
    return ++m_counts[size_t(baton)];
}
