#include "core/ergebnis.h"

#include "core/timetext.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/codec1252.h"
#include "platform/base/ui.h"

#include <QLocale>
#include <numeric>
#include <utility>

namespace {

const QString kSource = appTitle();

[[noreturn]] void throwError(int number, const char *description)
{
    throw AppError(number, kSource, QString::fromUtf8(description));
}

// (low + high) / 2 with the half going to the even neighbour: 0..3 -> 2, 0..1 -> 0.
qsizetype middleIndex(qsizetype low, qsizetype high)
{
    const qsizetype sum = low + high;
    const qsizetype half = sum / 2;
    if (sum % 2 == 0)
        return half;
    // sum is odd: the two neighbours are half and half + 1 (sums here are >= 0).
    return half % 2 == 0 ? half : half + 1;
}

// The quicksort every sort of result rows and team records shares. The pivot value
// is taken once; rows are compared by their key afresh each time. Both part
// ranges are independent, so sorting the smaller one first by recursion and the
// larger one in the loop gives the same order with a stack depth of log n.
template <class Row, class KeyOf, class PivotOf>
void quickSortRange(std::vector<Row> &rows, qsizetype low, qsizetype high, const KeyOf &keyOf, const PivotOf &pivotOf)
{
    while (low < high) {
        const auto pivot = pivotOf(rows[static_cast<size_t>(middleIndex(low, high))]);
        qsizetype i = low;
        qsizetype j = high;
        while (i <= j) {
            while (i < high && keyOf(rows[static_cast<size_t>(i)]) < pivot)
                ++i;
            while (j > low && pivot < keyOf(rows[static_cast<size_t>(j)]))
                --j;
            if (i <= j) {
                std::swap(rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        }
        const bool sortLeft = low < j;
        const bool sortRight = i < high;
        if (sortLeft && sortRight) {
            if (j - low < high - i) {
                quickSortRange(rows, low, j, keyOf, pivotOf);
                low = i;
            } else {
                quickSortRange(rows, i, high, keyOf, pivotOf);
                high = j;
            }
        } else if (sortLeft) {
            high = j;
        } else if (sortRight) {
            low = i;
        } else {
            return;
        }
    }
}

// The same sort run on the rows' keys and positions: the positions of
// rows[low..high] in sorted order, every other position left where it is. The
// positions see the same keys in the same places, so the order is the one
// sorting the rows themselves gives. Every row's key is read by the first
// partition anyway, so reading them all first refuses the same rows.
template <class Row, class KeyOf, class PivotOf>
std::vector<std::size_t> sortedPositions(const std::vector<Row> &rows, qsizetype low, qsizetype high,
                                         const KeyOf &keyOf, const PivotOf &pivotOf)
{
    using Key = decltype(keyOf(rows.front()));
    const std::size_t first = static_cast<std::size_t>(low), last = static_cast<std::size_t>(high);
    std::vector<Key> keys(last + 1);
    for (std::size_t i = first; i <= last; ++i)
        keys[i] = keyOf(rows[i]);
    std::vector<std::size_t> order(last + 1);
    std::iota(order.begin(), order.end(), std::size_t(0));
    quickSortRange(
        order, low, high, [&keys](std::size_t i) { return keys[i]; }, [&](std::size_t i) { return pivotOf(rows[i]); });
    return order;
}

// A result row is large and the sort would swap it many times: the rows are
// moved once into the places their sorted positions give, along each cycle of
// the permutation, without a second array of rows.
template <class Row, class KeyOf, class PivotOf>
void quickSortRows(std::vector<Row> &rows, qsizetype low, qsizetype high, const KeyOf &keyOf, const PivotOf &pivotOf)
{
    std::vector<std::size_t> order = sortedPositions(rows, low, high, keyOf, pivotOf);
    for (std::size_t start = static_cast<std::size_t>(low); start <= static_cast<std::size_t>(high); ++start) {
        if (order[start] == start)
            continue;
        Row held = std::move(rows[start]);
        std::size_t place = start;
        while (order[place] != start) {
            const std::size_t from = order[place];
            rows[place] = std::move(rows[from]);
            order[place] = place;
            place = from;
        }
        rows[place] = std::move(held);
        order[place] = place;
    }
}

template <class Row, class KeyOf>
void quickSort(std::vector<Row> &rows, qsizetype low, qsizetype high, const KeyOf &keyOf)
{
    if (high <= low)
        return;
    if (low < 0 || high >= static_cast<qsizetype>(rows.size()))
        throwError(9, "Index außerhalb des gültigen Bereichs");
    quickSortRows(rows, low, high, keyOf, keyOf);
}

// Windows-1252 code of a character; characters the code page lacks read as "?".
int ansiCode(QChar c)
{
    const int code = files::windows1252Byte(c.unicode());
    return code >= 0 ? code : int(files::unencodable1252);
}

QString fourDigits(qint32 value)
{
    const QString digits = QString::number(value < 0 ? -qint64(value) : qint64(value)).rightJustified(4, u'0');
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

// Sort index formatted "0000" followed by the place formatted "0000", read as one
// number; held in 64 bits, so large sort indexes cannot overflow.
qint64 classAndPlaceKey(const TeilnehmerErgebnis &row)
{
    if (row.KL_SortIndex >= 0 && row.KL_SortIndex <= 9999 && row.WT_Platz >= 0 && row.WT_Platz <= 9999)
        return qint64(row.KL_SortIndex) * 10000 + row.WT_Platz;
    bool ok = false;
    const qint64 value = (fourDigits(row.KL_SortIndex) + fourDigits(row.WT_Platz)).toLongLong(&ok);
    if (!ok)
        throwError(13, "Typen unverträglich");
    return value;
}

qint64 initialKey(const TeilnehmerErgebnis &row)
{
    if (row.TN_Zuname.isEmpty())
        throwError(5, "Ungültiger Prozeduraufruf oder ungültiges Argument");
    return ansiCode(row.TN_Zuname.at(0).toUpper());
}

// The number a sort-key text holds; "0012" and "12" are equal.
double sortKeyNumber(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        value = QLocale(QLocale::German).toDouble(t, &ok);
    if (!ok)
        throwError(13, "Typen unverträglich");
    return value;
}

void sortBySortKeyText(TeilnehmerErgebnisse &rows, qsizetype low, qsizetype high)
{
    if (high <= low)
        return;
    if (low < 0 || high >= static_cast<qsizetype>(rows.size()))
        throwError(9, "Index außerhalb des gültigen Bereichs");
    // The pivot's text is taken as a whole number (rounded), each row's as it stands.
    quickSortRows(
        rows, low, high, [](const TeilnehmerErgebnis &r) { return sortKeyNumber(r.Sortierschluessel); },
        [](const TeilnehmerErgebnis &r) {
            return static_cast<double>(roundToWhole(sortKeyNumber(r.Sortierschluessel)));
        });
}

} // namespace

namespace {

// Calls sort with the key QS_SortWertungen sorts by.
template <class Sort>
decltype(auto) withResultKey(int key, const Sort &sort)
{
    switch (key) {
    case 1:
        return sort([](const TeilnehmerErgebnis &r) { return qint64(r.ZeitReduziert); });
    case 2:
        return sort([](const TeilnehmerErgebnis &r) { return qint64(r.WT_Platz); });
    case 3:
        return sort(classAndPlaceKey);
    case 4:
        return sort(initialKey);
    case 5:
        return sort([](const TeilnehmerErgebnis &r) { return qint64(r.MillSekBasis); });
    case 6:
        return sort([](const TeilnehmerErgebnis &r) { return qint64(r.PlatzGesamt); });
    default:
        throwError(5, "Ungültiger Prozeduraufruf oder ungültiges Argument");
    }
}

} // namespace

void QS_SortWertungen(TeilnehmerErgebnisse &rows, qsizetype low, qsizetype high, int key)
{
    withResultKey(key, [&](const auto &keyOf) { quickSort(rows, low, high, keyOf); });
}

std::vector<std::size_t> sortedResultOrder(const std::vector<const TeilnehmerErgebnis *> &rows, int key)
{
    return withResultKey(key, [&](const auto &keyOf) {
        if (rows.size() < 2) {
            std::vector<std::size_t> order(rows.size());
            std::iota(order.begin(), order.end(), std::size_t(0));
            return order;
        }
        const auto keyAt = [&keyOf](const TeilnehmerErgebnis *row) { return keyOf(*row); };
        return sortedPositions(rows, 0, qsizetype(rows.size()) - 1, keyAt, keyAt);
    });
}

void QS_SortStaffelwertung(TeilnehmerErgebnisse &rows, qsizetype low, qsizetype high)
{
    sortBySortKeyText(rows, low, high);
}

void QS_SortMannschaftswertung(TeilnehmerErgebnisse &rows, qsizetype low, qsizetype high)
{
    sortBySortKeyText(rows, low, high);
}

void QS_SortStartlisteStaffel(TeilnehmerErgebnisse &rows, qsizetype low, qsizetype high)
{
    sortBySortKeyText(rows, low, high);
}

void QS_SortMannschaftenPlatz(MannschaftsErgebnisse &teams, qsizetype low, qsizetype high)
{
    quickSort(teams, low, high, [](const MannschaftsErgebnis &t) { return t.PlatzSumme; });
}

void QS_SortMannschaftenZeit(MannschaftsErgebnisse &teams, qsizetype low, qsizetype high)
{
    quickSort(teams, low, high, [](const MannschaftsErgebnis &t) { return t.ZeitSumme; });
}

void QS_SortMannschaftenPunkte(MannschaftsErgebnisse &teams, qsizetype low, qsizetype high)
{
    quickSort(teams, low, high, [](const MannschaftsErgebnis &t) { return t.EinlaufSumme; });
}
