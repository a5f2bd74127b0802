#pragma once

#include <QFont>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

namespace widgets {

// What the fitter knows and keeps of one column of a grid. Sizes are in twips.
struct FitColumn {
    QString caption;
    int width = 1200;
    bool visible = true;
    // A width the program or the user gave; a column without one is fitted to
    // its contents once the grid has rows.
    bool sized = false;
    // The user dragged the border (or had the columns fitted).
    bool sizedByUser = false;
    // Fitted to the rows by the program: widens to a longer text of later
    // rows, never narrows, until given a width.
    bool fitted = false;
    bool widensWithRows = false;
    // How the column's cells read as text; empty: a cell reads as its value's own text.
    std::function<QString(const QVariant &)> textOf;
};

// The grid as the fitter sees it: its columns, and its rows as lists of cells.
class FittedGrid {
public:
    virtual ~FittedGrid() = default;
    virtual int columnCount() const = 0;
    virtual FitColumn &fitColumn(int column) = 0;
    virtual int rowCount() const = 0;
    // Where the column's cell lies in a row's cells; -1: the column shows none.
    virtual int cellIndex(int column) const = 0;
    // The cells of a row as stored.
    virtual const QVariantList &cells(int row) const = 0;
    // True when rows read anew keep the cells of a row that did not change
    // (a row set's rows): rows seen before are then known by their cells.
    virtual bool rowsShared() const = 0;
    // The row that shows changes not yet written (-1 for none), and its cells.
    virtual int pendingRow() const = 0;
    virtual QVariant pendingCell(int row, int index) const = 0;
    // The column's width changed and is to be shown so.
    virtual void widthChanged(int column) = 0;
};

// Fits a grid's columns to the texts their cells show: every row the user can
// scroll to counted, each text's width measured as drawn in the cells' font.
// A fitted column only widens while rows come; a width set or dragged stays.
//
// What was measured is remembered so that a refill measures only what is new:
// the rows seen last and the number each row's cell held. Whatever changes
// what a cell shows or how wide a column may be goes through forget().
class ColumnFitter {
public:
    static constexpr int kAllColumns = -1;

    explicit ColumnFitter(FittedGrid &grid) : m_grid(grid) {}

    // The one invalidation: what was measured of that column (all columns:
    // kAllColumns) no longer counts, nor do the rows seen last.
    void forget(int column = kAllColumns);

    void setHeadFont(const QFont &font) { m_headFont = font; }
    void setCellFont(const QFont &font);

    // Makes the columns (only those without a width of their own: unsized
    // only) as wide as the widest of their caption and the texts of all rows.
    void fitColumns(bool unsizedOnly);
    // The columns without a width of their own are fitted once the grid has
    // rows: now, or when rows first come.
    void fitUnsizedColumns();
    // Rows first to last - 1 came or changed.
    void rowsCame(int first, int last);
    // A width the program (byUser false) or the user gave: it stays.
    void setWidth(int column, int twips, bool byUser);
    void setSizedByUser(int column, bool byUser);
    void setWidensWithRows(int column, bool widens);
    // The column's texts were not measured (hidden, new texts, another
    // field): widened to every row now. True when it widened.
    bool remeasure(int column);

private:
    // A number a cell held, by its type and bits; type 0: no number.
    struct MeasuredNumber {
        int type = 0;
        qint64 bits = 0;
        static MeasuredNumber of(const QVariant &cell, int type);
    };

    // Bound: the first row not among the rows seen last, in their order.
    int firstRowNotSeen() const;
    bool widenColumns(const std::vector<int> &columns, int first, int last);
    std::vector<int> wideningColumns() const;
    // In pixels, each column's widest text in rows first to last - 1; beyond
    // widths: only texts that may not fit the column as wide as it is.
    std::vector<int> widestTexts(const std::vector<int> &columns, int first, int last, bool beyondWidths);
    std::vector<MeasuredNumber> &numbersOf(int column);

    FittedGrid &m_grid;
    QFont m_headFont;
    QFont m_cellFont;
    bool m_fitPending = false;
    // Per column, the number each row held when its text was measured: a
    // refill measures (or makes) the text again only where the number changed.
    std::vector<std::vector<MeasuredNumber>> m_numbers;
    // Shared rows: those seen last, held so their cells keep their identity.
    std::vector<QVariantList> m_seenRows;
};

} // namespace widgets
