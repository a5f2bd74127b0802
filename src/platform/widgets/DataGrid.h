#pragma once

#include "platform/base/codec1252.h"
#include "platform/widgets/columnfitter.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QTableView;

namespace vsp {
class Document;
}

namespace widgets {

class RowSet;
class GridModel;
class GridView;
class GridFitting;

enum class Alignment { Left = 0, Right = 1, Center = 2 };

// A named look for rows or cells; an invalid colour leaves the grid's own.
struct StyleSet {
    QColor foreColor;
    QColor backColor;
};

// Which rows a print or export takes: bits that add up, 7 being all rows.
enum RowRange : int { CurrentRow = 1, MarkedRows = 2, UnmarkedRows = 4, AllRows = 7 };

// Kinds of file the export writes.
enum ExportKind : int {
    ExportText = 0, // cells separated by ";", a heading line of captions
    ExportHtml = 1, // a table placed into the HTML template
    ExportTabs = 2, // cells separated by tabs, a heading line of captions
};

class DataGrid;

// What a column is made with when several are added at once.
struct ColumnSpec {
    QString caption;
    QString field;
    Alignment alignment = Alignment::Left;
    bool visible = true;
};

// One column of a grid, changed in place: grid.column(0).setCaption("REF").setVisible(false).
class GridColumn {
public:
    GridColumn(DataGrid *grid, int index) : m_grid(grid), m_index(index) {}

    int index() const { return m_index; }
    QString name() const;
    QString caption() const;
    QString field() const;
    int width() const; // twips
    // The user dragged the column's border (or had the columns fitted): only
    // such a width is the user's own and is kept from one opening to the next.
    bool isSizedByUser() const;
    // A width the program or the user gave; a column without one is fitted to
    // its contents once the grid has rows (fitUnsizedColumns).
    bool isSized() const;
    bool isVisible() const;
    bool isLocked() const;
    Alignment alignment() const;
    QColor backColor() const;
    bool isCheckBox() const;

    GridColumn &setName(const QString &name);
    GridColumn &setCaption(const QString &caption);
    GridColumn &setField(const QString &field);
    // A width the program gives; the column counts as sized.
    GridColumn &setWidth(int twips);
    GridColumn &setSizedByUser(bool byUser);
    GridColumn &setVisible(bool visible);
    GridColumn &setLocked(bool locked);
    GridColumn &setAlignment(Alignment alignment);
    GridColumn &setBackColor(const QColor &color);
    // Cells drawn as check boxes; a value is ticked when it reads as true (-1, 1, "True").
    GridColumn &setCheckBox(bool checkBox);
    // How the column's cells read as text wherever the grid shows, measures,
    // prints or exports them; the cells keep their values. Made when a cell is
    // read, not when it is filled: a grid of many rows shows few of them.
    // Without one (an empty function), a cell reads as its value's own text.
    GridColumn &setTextOf(std::function<QString(const QVariant &value)> textOf);
    // The column widens to each row added, also long after the first fill, and
    // never narrows: a log whose long lines are read whole by scrolling.
    GridColumn &setWidensWithRows(bool widens);

private:
    DataGrid *m_grid;
    int m_index;
};

// The data grid: rows of cells under captioned columns. Unbound, the window adds
// rows as lists of cells; bound, the rows are those of a RowSet and the grid's
// current row is the row set's. Rows can be marked (multi-selection in the order
// the user marked them). Sizes are in twips.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // --- columns
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    // Removes all columns (and, unbound, all rows).
    void removeColumns();
    // Appends a column; returns it.
    GridColumn addColumn(const QString &caption = QString(), const QString &field = QString());
    // Appends several columns with one reset of the view instead of one per column.
    void addColumns(const std::vector<ColumnSpec> &columns);
    // Grows or shrinks the column set.
    void setColumnCount(int count);
    GridColumn column(int index); // AppError 3265 for an index out of range
    // Index of the column with that name, else that field, else that caption
    // (case-insensitive); -1 when none.
    int columnIndex(const QString &name) const;
    // Makes each column as wide as the widest of its caption (heading font) and
    // the texts of all its rows (cell font), plus 200 twips; hidden columns
    // included. Fitted widths are not the user's and widen with later rows
    // (as fitUnsizedColumns' do).
    void fitColumns();
    // The columns that have no width of their own are fitted to their contents
    // once the grid has rows: now, or when rows first come. A column fitted to
    // rows counts as sized; while it is shown it widens to a longer text of
    // rows filled or added later (what the user can scroll to is never cut)
    // and never narrows (no border jumps under the user's work). A width the
    // window or the user sets ends that.
    void fitUnsizedColumns();

    // Asked before the user moves to another row by mouse or keys; false keeps
    // the current row (and the marked rows) as they are. Moves made by the
    // program are not asked about, unless a bound row set still holds changes
    // (the guard settles them; refused, the row set's row stays the only one
    // marked).
    // A guard that reads the rows again (a save that refills the grid) makes
    // a click land on the row it was meant for, found by its key column.
    void setRowChangeGuard(std::function<bool()> guard) { m_rowGuard = std::move(guard); }
    // The column whose cell names a row's record (bound: the row set's key
    // field by default); -1 for none.
    void setKeyColumn(int column) { m_keyColumn = column; }
    int keyColumn() const;

    // --- rows
    int rowCount() const;
    // Unbound: empties the grid.
    void removeAll();
    // Unbound: appends a row (cells in column order) and raises rowLoaded.
    void addRow(const QVariantList &cells);
    void addRow(const QStringList &cells);
    // Unbound: appends many rows at once (the view is reset once, not per row)
    // and raises rowLoaded for each.
    void addRows(std::vector<QVariantList> rows);
    QVariant cellValue(int row, int column) const;
    QString cellText(int row, int column) const;
    QString cellText(int row, const QString &column) const;
    // Unbound: writes a cell. Bound: writes the row set's field of the current row.
    void setCellValue(int row, int column, const QVariant &value);
    // Cells of the current row; empty when there is none.
    QString currentCell(int column) const { return cellText(currentRow(), column); }
    QString currentCell(const QString &column) const { return cellText(currentRow(), column); }

    // --- binding
    // Binds the grid to a row set (nullptr unbinds). Without columns, one column
    // per field of the rows is made.
    void setRowSet(RowSet *rowSet);
    RowSet *rowSet() const { return m_rowSet; }
    // Re-reads the bound rows and raises rowLoaded for each.
    void rebind();

    // --- current row and marked rows
    int currentRow() const; // -1 when none
    void setCurrentRow(int row);
    QList<int> selectedRows() const { return m_marked; } // in marking order
    int selectedCount() const { return static_cast<int>(m_marked.size()); }
    bool isSelected(int row) const { return m_marked.contains(row); }
    void selectRow(int row); // adds a row to the marked ones
    void deselectRow(int row);
    void clearSelection();
    // Rows chosen by the range bits, in grid order.
    QList<int> rowsInRange(int rangeFlags) const;

    // --- look
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QFont headFont() const { return m_headFont; }
    void setHeadFont(const QFont &font);
    int headFont3D() const { return m_headFont3D; }
    void setHeadFont3D(int effect) { m_headFont3D = effect; }
    QFont cellFont() const { return m_cellFont; }
    void setCellFont(const QFont &font);
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    QColor backColorEven() const { return m_backEven; }
    void setBackColorEven(const QColor &color);
    QColor backColorOdd() const { return m_backOdd; }
    void setBackColorOdd(const QColor &color);
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor &color);
    QColor foreColorEven() const { return m_foreEven; }
    void setForeColorEven(const QColor &color);
    QColor foreColorOdd() const { return m_foreOdd; }
    void setForeColorOdd(const QColor &color);
    // The row height asked for, in twips. Rows are never lower than the cell
    // font's full height and the grid line, so no accent or descender is cut
    // off, whatever font the grid draws in.
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int twips);

    // Style sets by name (case-insensitive). addStyleSet refuses a name that exists
    // (AppError); styleSet() finds or makes one.
    void addStyleSet(const QString &name, const StyleSet &style = StyleSet());
    bool hasStyleSet(const QString &name) const;
    StyleSet styleSet(const QString &name) const;
    void setStyleSet(const QString &name, const StyleSet &style);
    QStringList styleSetNames() const;
    // The style set of the current row ("" for none).
    void setActiveRowStyle(const QString &name);
    QString activeRowStyle() const { return m_activeRowStyle; }
    // Styles of single rows and cells; usually set from rowLoaded.
    void setRowStyle(int row, const QString &name);
    void setCellStyle(int row, int column, const QString &name);
    QString rowStyle(int row) const;
    QString cellStyle(int row, int column) const;
    // What a cell is drawn with: the active row's style, the cell's, the row's, the
    // column's back colour, then even/odd rows and the grid's colours.
    QColor effectiveBackColor(int row, int column) const;
    QColor effectiveForeColor(int row, int column) const;

    // --- behaviour
    bool allowUpdate() const { return m_allowUpdate; }
    void setAllowUpdate(bool allow);
    bool multiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool multi);
    bool recordSelectors() const;
    void setRecordSelectors(bool on);
    bool columnHeaders() const;
    void setColumnHeaders(bool on);
    // Separator characters of row texts; kept for windows that read them.
    QString fieldSeparator() const { return m_fieldSeparator; }
    QString fieldDelimiter() const { return m_fieldDelimiter; }
    void setFieldSeparator(const QString &s) { m_fieldSeparator = s; }
    void setFieldDelimiter(const QString &s) { m_fieldDelimiter = s; }

    // Redrawing off marks a refill; the grid still paints when a message shown
    // meanwhile lets the window repaint, so it never stands black behind it.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // --- print and export (gridexport.cpp)
    // Writes the rows of the range (visible columns, a heading line of captions)
    // to a file. ExportText and ExportTabs quote a cell holding the separator, a
    // quote or a line break. ExportHtml reads the template and replaces {TITLE}
    // (the grid's caption, else the file's base name), {TABLE} (the rows; without
    // the marker the table goes before </body>) and {DATE}; a missing template gives
    // a plain page. CR LF; the old file stays when writing fails (AppError). A page
    // is Windows-1252 with other characters as &#N;; text is Windows-1252 while it
    // fits, else UTF-8 behind a byte-order mark (TextFileBytes). Answers the code
    // written, for the caller to say.
    files::TextCode exportRows(int kind, int rangeFlags, const QString &fileName, const QString &templatePath) const;
    // Prints the rows of the range (visible columns, captions as heading row, the
    // grid's caption as page header) through the print target: the chosen printer,
    // or a PDF file the user picks when the system has none (a cancelled choice
    // prints nothing).
    void printRows(int rangeFlags, bool showDialog = false, bool noHeadings = false) const;
    // Page header and footer of the printout ("left|centre|right", "%d" the page
    // number) in place of the caption and the page count.
    void setPrintFrame(const QString &header, const QString &footer);
    // Prints to a PDF file.
    void printRowsToPdf(int rangeFlags, const QString &pdfPath) const;
    // The printout in a paged document (StartDoc to EndDoc).
    void fillPrintDocument(vsp::Document &document, int rangeFlags) const;
    // The HTML table of the rows of the range (visible columns only).
    QString htmlTable(int rangeFlags) const;

    QTableView *view() const;
    // An edit still open in a cell is stored (as leaving the cell would store it).
    void finishEditing();

signals:
    void clicked();
    void doubleClicked();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyUp(int key, Qt::KeyboardModifiers modifiers);
    void headClicked(int column);
    // A row was added or (re)loaded: the moment to set its styles.
    void rowLoaded(int row);
    // The current row changed; lastRow is the one before.
    void rowColChanged(int lastRow);
    // The user changed a cell by editing it in the grid (not the program).
    void cellEdited(int row, int column);

private:
    friend class GridColumn;
    friend class GridModel;
    friend class GridView;
    friend class GridFitting;

    // The fitter keeps the caption, width and fitting of a column.
    struct Column : FitColumn {
        QString name;
        QString field;
        bool locked = false;
        Alignment alignment = Alignment::Left;
        QColor backColor;
        bool checkBox = false;
    };

    Column &col(int index);
    const Column &col(int index) const;
    void columnsChanged();
    void applyColumn(int index);
    void applyLook();
    // Sets the rows' height by the one rule (also at every change of the
    // cells' font).
    void applyRowHeight();
    void resetModel();
    void emitRowsLoaded(int first = 0);
    void onCurrentChanged(int row, int previous);
    void onSelectionChanged();
    void onRowSetMoved();
    void onRowSetReset();
    void onSectionResized(int index, int newPixels);
    void bindColumnsToFields();
    void dropRowStyles(int row);
    bool isChecked(const QVariant &value) const;
    // The column fitter, reading this grid's columns and rows.
    ColumnFitter &fitter() { return *m_fitter; }
    // Asks the guard before the user moves to target; when the guard read the
    // rows again, target becomes the row of the same key (-1 when it is gone).
    bool mayLeaveRow(int &target);
    // What a plain click on a row does: it becomes the current and only marked row.
    void chooseRow(int row);
    // Back to the row set's row, the only marked one, after a move was refused.
    void keepRowSetRow();

    std::vector<Column> m_columns;
    std::vector<QVariantList> m_rows;
    QHash<QString, StyleSet> m_styles; // lower-case name
    QStringList m_styleOrder;
    QHash<int, QString> m_rowStyles;
    QHash<qint64, QString> m_cellStyles; // row * 65536 + column
    QList<int> m_marked;
    QString m_activeRowStyle;
    QString m_caption;
    QString m_printHeader;
    QString m_printFooter;
    QFont m_headFont;
    QFont m_cellFont;
    int m_headFont3D = 0;
    QColor m_backColor;
    QColor m_backEven;
    QColor m_backOdd;
    QColor m_foreColor;
    QColor m_foreEven;
    QColor m_foreOdd;
    int m_rowHeight = 239;
    bool m_allowUpdate = false;
    bool m_multiSelect = true;
    bool m_redraw = true;
    bool m_settingWidths = false;
    bool m_syncing = false;
    int m_lastRow = -1;
    int m_keyColumn = -1;
    // Counts the times the rows were read anew (a guard may do so).
    int m_fills = 0;
    QString m_fieldSeparator = QStringLiteral(";");
    QString m_fieldDelimiter = QStringLiteral("|");
    RowSet *m_rowSet = nullptr;
    std::function<bool()> m_rowGuard;
    QLabel *m_captionLabel;
    GridView *m_view;
    GridModel *m_model;
    std::unique_ptr<GridFitting> m_fitting;
    ColumnFitter *m_fitter;
};

// Switches a grid's redrawing off for a scope and back on at its end.
class RedrawOff {
public:
    explicit RedrawOff(DataGrid &grid) : m_grid(grid), m_was(grid.redraw()) { m_grid.setRedraw(false); }
    ~RedrawOff() { m_grid.setRedraw(m_was); }
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;

private:
    DataGrid &m_grid;
    bool m_was;
};

// Adds the style sets "Green" and "Red" (green and red text) and colours each
// loaded row: red when the first cell begins with "-E-", green otherwise.
void installLogColouring(DataGrid &grid);

} // namespace widgets
