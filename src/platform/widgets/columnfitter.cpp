#include "platform/widgets/columnfitter.h"

#include "platform/widgets/RowSet.h"
#include "platform/widgets/units.h"

#include <QFontMetrics>
#include <QHash>
#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <memory>
#include <utility>

namespace widgets {

namespace {

// The width of each character of a font, read once: a text's width is
// estimated from them for a look-up per character, where measuring the text
// costs its layout. Kept per font, as the measured texts are.
class CharWidths {
public:
    explicit CharWidths(const QFont &font) : m_metrics(font) { m_latin.fill(-1); }

    int estimate(QStringView text)
    {
        int width = 0;
        for (const QChar c : text)
            width += of(c);
        return width;
    }

private:
    int of(QChar c)
    {
        const char16_t code = c.unicode();
        if (code < m_latin.size()) {
            int &w = m_latin[code];
            if (w < 0)
                w = m_metrics.horizontalAdvance(c);
            return w;
        }
        auto known = m_other.constFind(code);
        if (known == m_other.constEnd())
            known = m_other.insert(code, m_metrics.horizontalAdvance(c));
        return *known;
    }

    QFontMetrics m_metrics;
    std::array<int, 256> m_latin;
    QHash<char16_t, int> m_other;
};

// The whole number a cell of that typeId() holds; 0 for any other value.
qint64 wholeNumberIn(const QVariant &cell, int type)
{
    switch (type) {
    case QMetaType::Int:
        return *static_cast<const int *>(cell.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(cell.constData());
    default:
        return 0;
    }
}

// Of the texts of one column, the few widest by estimate, the narrowest of
// them first: a text drawn is a little narrower than its characters side by
// side (kerning), never much wider, so only these are measured as drawn. A
// cell's own text and a number are estimated where they are: only a text that
// may be among the widest is made.
class WidestTexts {
public:
    static constexpr size_t kMeasured = 32;
    using TextOf = std::function<QString(const QVariant &)>;

    // Of that many rows: a few remember the text of the row before only.
    explicit WidestTexts(int rows) : m_offered(rows >= 64 ? 256 : 1) {}

    // Texts sure to fit this many pixels are passed over: a column that wide
    // already needs no more room for them.
    void setFloor(int pixels) { m_floor = pixels; }

    // type: the cell's typeId().
    void offer(CharWidths &chars, const QVariant &cell, int type, const TextOf *textOf)
    {
        if (textOf) {
            offerMade(chars, (*textOf)(cell));
            return;
        }
        switch (type) {
        case QMetaType::QString: {
            const QString &text = *static_cast<const QString *>(cell.constData());
            if (text.isEmpty() || offeredBefore(text))
                return;
            const int estimate = chars.estimate(text);
            if (among(estimate, text.size()))
                keep(estimate, text);
            return;
        }
        case QMetaType::Int:
        case QMetaType::LongLong: {
            // As QString::number writes it.
            const qint64 value = wholeNumberIn(cell, type);
            char16_t digits[24];
            qsizetype at = std::size(digits);
            quint64 rest = value < 0 ? 0 - quint64(value) : quint64(value);
            do {
                digits[--at] = char16_t(u'0' + rest % 10);
                rest /= 10;
            } while (rest != 0);
            if (value < 0)
                digits[--at] = u'-';
            const QStringView text(digits + at, qsizetype(std::size(digits)) - at);
            const int estimate = chars.estimate(text);
            if (among(estimate, text.size()))
                keep(estimate, text.toString());
            return;
        }
        default:
            offerMade(chars, valueText(cell));
        }
    }

    // In pixels; measured widths are kept in widths.
    int drawn(const QFontMetrics &metrics, QHash<QString, int> &widths) const
    {
        int width = 0;
        for (const auto &candidate : m_widest) {
            auto known = widths.constFind(candidate.second);
            if (known == widths.constEnd())
                known = widths.insert(candidate.second, metrics.horizontalAdvance(candidate.second));
            width = std::max(width, *known);
        }
        return width;
    }

private:
    // A text made for the cell.
    void offerMade(CharWidths &chars, QString text)
    {
        if (text.isEmpty() || text.isSharedWith(m_previousMade))
            return;
        m_previousMade = text;
        const int estimate = chars.estimate(text);
        if (among(estimate, text.size()))
            keep(estimate, std::move(text));
    }

    // A text many cells share (a race, a club, a class) is as wide as it was
    // when first offered; the cells hold their texts while the rows are measured.
    bool offeredBefore(const QString &text)
    {
        auto &slot = m_offered[(quintptr(text.constData()) >> 4) % m_offered.size()];
        if (slot.first == text.constData() && slot.second == text.size())
            return true;
        slot = {text.constData(), text.size()};
        return false;
    }

    bool among(int estimate, qsizetype length) const
    {
        // Each character's width is rounded on its own: drawn, the text may
        // be up to half a pixel per character wider than estimated.
        if (estimate + int(length + 1) / 2 + 1 <= m_floor)
            return false;
        return m_widest.size() < kMeasured || estimate > m_widest.front().first;
    }

    void keep(int estimate, QString text)
    {
        m_widest.emplace_back(estimate, std::move(text));
        std::push_heap(m_widest.begin(), m_widest.end(), narrower);
        if (m_widest.size() > kMeasured) {
            std::pop_heap(m_widest.begin(), m_widest.end(), narrower);
            m_widest.pop_back();
        }
    }

    static bool narrower(const std::pair<int, QString> &a, const std::pair<int, QString> &b)
    {
        return a.first > b.first;
    }

    int m_floor = std::numeric_limits<int>::min();
    std::vector<std::pair<const QChar *, qsizetype>> m_offered;
    QString m_previousMade;
    std::vector<std::pair<int, QString>> m_widest;
};

} // namespace

ColumnFitter::MeasuredNumber ColumnFitter::MeasuredNumber::of(const QVariant &cell, int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return {type, wholeNumberIn(cell, type)};
    case QMetaType::Double:
        return {type, std::bit_cast<qint64>(*static_cast<const double *>(cell.constData()))};
    default:
        return {};
    }
}

void ColumnFitter::forget(int column)
{
    if (column == kAllColumns)
        m_numbers.clear();
    else if (column >= 0 && size_t(column) < m_numbers.size())
        m_numbers[size_t(column)].clear();
    m_seenRows.clear();
}

void ColumnFitter::setCellFont(const QFont &font)
{
    m_cellFont = font;
    // Texts measured in another font.
    forget();
}

std::vector<ColumnFitter::MeasuredNumber> &ColumnFitter::numbersOf(int column)
{
    if (m_numbers.size() <= size_t(column))
        m_numbers.resize(size_t(column) + 1);
    return m_numbers[size_t(column)];
}

void ColumnFitter::setWidth(int column, int twips, bool byUser)
{
    FitColumn &c = m_grid.fitColumn(column);
    c.width = std::max(0, twips);
    c.sized = true;
    if (byUser)
        c.sizedByUser = true;
    c.fitted = false;
    // Narrower, the texts measured may no longer fit.
    forget(column);
}

void ColumnFitter::setSizedByUser(int column, bool byUser)
{
    FitColumn &c = m_grid.fitColumn(column);
    c.sizedByUser = byUser;
    if (byUser) {
        c.sized = true;
        c.fitted = false;
    }
}

void ColumnFitter::setWidensWithRows(int column, bool widens)
{
    m_grid.fitColumn(column).widensWithRows = widens;
    forget(column);
    if (widens)
        remeasure(column);
}

std::vector<int> ColumnFitter::widestTexts(const std::vector<int> &columns, int first, int last, bool beyondWidths)
{
    // Measured widths are kept per font from one fill to the next: a refill or
    // the next window measures the same names, classes and times again.
    static QHash<QString, QHash<QString, int>> byFont;
    static QHash<QString, std::shared_ptr<CharWidths>> charsByFont;
    const QString fontKey = m_cellFont.key();
    QHash<QString, int> &widths = byFont[fontKey];
    // Bounded: an event's texts fit many times over.
    if (widths.size() > 50000)
        widths.clear();
    std::shared_ptr<CharWidths> &chars = charsByFont[fontKey];
    if (!chars)
        chars = std::make_shared<CharWidths>(m_cellFont);

    struct Fitted {
        int index; // of the column's cell in a row's cells; -1 for none
        const std::function<QString(const QVariant &)> *textOf;
        std::vector<MeasuredNumber> *numbers;
        WidestTexts widest;
    };
    std::vector<Fitted> fitted;
    fitted.reserve(columns.size());
    for (const int c : columns) {
        // Each column's numbers first: growing the list moves the others.
        numbersOf(c);
    }
    for (const int c : columns) {
        FitColumn &column = m_grid.fitColumn(c);
        fitted.push_back({m_grid.cellIndex(c), column.textOf ? &column.textOf : nullptr, &m_numbers[size_t(c)],
                          WidestTexts(last - first)});
        // Beyond its width: a text that fits the column as it is need not be measured.
        if (beyondWidths)
            fitted.back().widest.setFloor((column.width - 200) / kTwipsPerPixel);
    }
    const auto offer = [&chars, last](Fitted &f, int row, const QVariant &cell) {
        const int type = cell.typeId();
        const MeasuredNumber number = MeasuredNumber::of(cell, type);
        if (number.type != 0) {
            if (int(f.numbers->size()) < last)
                f.numbers->resize(size_t(last));
            MeasuredNumber &measured = (*f.numbers)[size_t(row)];
            if (number.type == measured.type && number.bits == measured.bits)
                return;
            measured = number;
        }
        f.widest.offer(*chars, cell, type, f.textOf);
    };
    // Row by row, every column at once: a row's cells lie together, the rows do not.
    const QVariant none;
    const int pending = m_grid.pendingRow();
    for (int r = first; r < last; ++r) {
        if (r == pending) {
            // The current row shows its changes not yet written.
            for (Fitted &f : fitted)
                offer(f, r, m_grid.pendingCell(r, f.index));
            continue;
        }
        const QVariantList &cells = m_grid.cells(r);
        for (Fitted &f : fitted)
            offer(f, r, f.index >= 0 && f.index < cells.size() ? cells.at(f.index) : none);
    }
    const QFontMetrics metrics(m_cellFont);
    std::vector<int> drawn;
    drawn.reserve(fitted.size());
    for (const Fitted &f : fitted)
        drawn.push_back(f.widest.drawn(metrics, widths));
    return drawn;
}

void ColumnFitter::fitUnsizedColumns()
{
    m_fitPending = true;
    rowsCame(0, m_grid.rowCount());
}

void ColumnFitter::rowsCame(int first, int last)
{
    const int rows = m_grid.rowCount();
    if (rows == 0)
        return;
    if (m_fitPending) {
        m_fitPending = false;
        fitColumns(true);
        std::vector<int> widening;
        for (const int c : wideningColumns())
            if (m_grid.fitColumn(c).widensWithRows)
                widening.push_back(c);
        widenColumns(widening, 0, rows);
        return;
    }
    if (m_grid.rowsShared() && first == 0 && last == rows) {
        // Read anew: the rows shared, in their order, with those seen last (a
        // search narrowed from the same read) fit already.
        first = firstRowNotSeen();
        if (first < last) {
            widenColumns(wideningColumns(), first, last);
            m_seenRows.clear();
            m_seenRows.reserve(size_t(last));
            for (int r = 0; r < last; ++r)
                m_seenRows.push_back(m_grid.cells(r));
        }
        return;
    }
    widenColumns(wideningColumns(), first, last);
}

int ColumnFitter::firstRowNotSeen() const
{
    const int rows = m_grid.rowCount();
    size_t known = 0;
    for (int r = 0; r < rows; ++r) {
        const QVariant *row = m_grid.cells(r).constData();
        while (known < m_seenRows.size() && m_seenRows[known].constData() != row)
            ++known;
        if (!row || known == m_seenRows.size())
            return r;
        ++known;
    }
    return rows;
}

std::vector<int> ColumnFitter::wideningColumns() const
{
    std::vector<int> widening;
    for (int c = 0; c < m_grid.columnCount(); ++c) {
        const FitColumn &column = m_grid.fitColumn(c);
        if (column.widensWithRows || (column.fitted && column.visible))
            widening.push_back(c);
    }
    return widening;
}

bool ColumnFitter::remeasure(int column)
{
    forget(column);
    return widenColumns({column}, 0, m_grid.rowCount());
}

bool ColumnFitter::widenColumns(const std::vector<int> &columns, int first, int last)
{
    const int rows = m_grid.rowCount();
    first = std::clamp(first, 0, rows);
    last = std::clamp(last, first, rows);
    if (first == last || columns.empty())
        return false;
    const std::vector<int> widest = widestTexts(columns, first, last, true);
    bool widened = false;
    for (size_t i = 0; i < columns.size(); ++i) {
        FitColumn &column = m_grid.fitColumn(columns[i]);
        const int width = std::max(column.width, pixelsToTwips(widest[i]) + 200);
        if (width != column.width) {
            column.width = width;
            m_grid.widthChanged(columns[i]);
            widened = true;
        }
    }
    return widened;
}

void ColumnFitter::fitColumns(bool unsizedOnly)
{
    const QFontMetrics head(m_headFont);
    const int rows = m_grid.rowCount();
    std::vector<int> fitted;
    for (int c = 0; c < m_grid.columnCount(); ++c) {
        if (!unsizedOnly || !m_grid.fitColumn(c).sized) {
            // A width fitted anew may be narrower than the one the numbers fitted.
            forget(c);
            fitted.push_back(c);
        }
    }
    const std::vector<int> widest = rows > 0 ? widestTexts(fitted, 0, rows, false) : std::vector<int>(fitted.size(), 0);
    for (size_t i = 0; i < fitted.size(); ++i) {
        const int c = fitted[i];
        FitColumn &column = m_grid.fitColumn(c);
        int width = pixelsToTwips(head.horizontalAdvance(column.caption)) + 200;
        if (rows > 0)
            width = std::max(width, pixelsToTwips(widest[i]) + 200);
        column.width = width;
        column.sizedByUser = false;
        // Fitted to rows, the width only grows while the rows change.
        column.sized = rows > 0;
        column.fitted = rows > 0;
        m_grid.widthChanged(c);
    }
}

} // namespace widgets
