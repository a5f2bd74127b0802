#pragma once

#include "platform/vsp/items.h"
#include "platform/vsp/tableformat.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vsp {

// The paged document that list generators, certificates and labels draw on: a
// list of pages, each a display list in twips. Properties and operations carry
// the names the program's printing code uses (StartDoc, CurrentX, FontName …).
//
// Positions (CurrentX, CurrentY, picture rectangle, lines) are measured from the
// top-left corner of the paper; the margins only bound the flowing content
// (tables, paragraphs) and place the page header and footer.
//
// Table settings, chosen here because the callers only pass numbers:
// - TableBorder: 0 draws every grid line, 5 none, any other value only the outer box.
// - TableAlign: 0 tables start at the left margin, 1 centred between the margins, 2 right.
// - TableLineWidth: width of the grid lines in points (0 = thinnest).
// - TableCellPadding: space above and below a cell's text, as a share of its line height.
class Document {
public:
    Document();
    virtual ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // --- document frame ---
    // A new document with its first page; the new-page notification is raised for it.
    void StartDoc();
    // Closes the document (the last page gets its header and footer); a second call changes nothing.
    void EndDoc();
    // Discards the document; afterwards there are no pages.
    void KillDoc();
    // Ends the current page and begins the next one, raising the notification.
    void NewPage();
    bool IsDocOpen() const { return m_open; }

    int PageCount() const { return int(m_pages.size()); }
    // Pages are counted from 1 here, as the preview and the page numbers count them.
    const Page &page(int number) const { return m_pages.at(std::size_t(number - 1)); }
    QStringList pageTexts(int number) const { return page(number).texts(); }
    // Font of a text item (its index into the font table).
    const QFont &font(int index) const { return m_fonts.at(std::size_t(index)); }

    // Called synchronously whenever a page begins (the first one too). The handler
    // may add content; page breaks that its own content causes raise nothing more.
    using NewPageHandler = std::function<void(int page)>;
    void setNewPageHandler(NewPageHandler handler) { m_newPageHandler = std::move(handler); }

    // Text naming the list being built.
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // --- page set-up ---
    // 0 portrait, 1 landscape. Applies to the current page while it is empty, else
    // from the next page on.
    int Orientation() const { return m_orientation; }
    void setOrientation(int orientation);
    QPageSize PaperSize() const { return m_paperSize; }
    void setPaperSize(const QPageSize &size) { m_paperSize = size; }
    // The paper of the current orientation (of the current page while a document is open).
    double PageWidth() const;
    double PageHeight() const;

    double MarginLeft() const { return m_marginLeft; }
    double MarginRight() const { return m_marginRight; }
    double MarginTop() const { return m_marginTop; }
    double MarginBottom() const { return m_marginBottom; }
    void setMarginLeft(double twips) { m_marginLeft = twips; }
    void setMarginRight(double twips) { m_marginRight = twips; }
    void setMarginTop(double twips) { m_marginTop = twips; }
    void setMarginBottom(double twips) { m_marginBottom = twips; }

    // "left|centre|right"; "%d" is the page number; a part "{first\line second}"
    // prints as two lines while HeaderRichText is on, and then "\\", "\{", "\}"
    // and "\|" print the character itself (richTextLiteral). A page takes the texts
    // in effect when it ends.
    QString Header() const { return m_header; }
    void setHeader(const QString &text) { m_header = text; }
    QString Footer() const { return m_footer; }
    void setFooter(const QString &text) { m_footer = text; }
    bool HeaderRichText() const { return m_headerRichText; }
    void setHeaderRichText(bool on) { m_headerRichText = on; }
    QString HdrFontName() const { return m_hdrFont.name; }
    void setHdrFontName(const QString &name) { m_hdrFont.name = name; }
    double HdrFontSize() const { return m_hdrFont.size; }
    void setHdrFontSize(double points) { m_hdrFont.size = points; }
    bool HdrFontBold() const { return m_hdrFont.bold; }
    void setHdrFontBold(bool on) { m_hdrFont.bold = on; }
    bool HdrFontItalic() const { return m_hdrFont.italic; }
    void setHdrFontItalic(bool on) { m_hdrFont.italic = on; }
    // 0: no border; otherwise a box along the margins of every page.
    int PageBorder() const { return m_pageBorder; }
    void setPageBorder(int border) { m_pageBorder = border; }

    // --- text ---
    QString FontName() const { return m_font.name; }
    void setFontName(const QString &name) { m_font.name = name; }
    double FontSize() const { return m_font.size; }
    void setFontSize(double points) { m_font.size = points; }
    bool FontBold() const { return m_font.bold; }
    void setFontBold(bool on) { m_font.bold = on; }
    bool FontItalic() const { return m_font.italic; }
    void setFontItalic(bool on) { m_font.italic = on; }
    bool FontUnderline() const { return m_font.underline; }
    void setFontUnderline(bool on) { m_font.underline = on; }
    FontSpec textFont() const { return m_font; }
    // Windows colour number.
    qint64 TextColor() const { return m_textColor; }
    void setTextColor(qint64 rgb) { m_textColor = rgb; }

    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }
    void setCurrentX(double twips) { m_currentX = twips; }
    void setCurrentY(double twips) { m_currentY = twips; }

    // Width and height in twips of a text in the current font (the widest line,
    // all lines).
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;
    // Prints the text with its top-left corner at CurrentX, CurrentY; CurrentX moves
    // past it. Lines split at line breaks go below one another.
    void setText(const QString &text);
    // A paragraph from the left margin, wrapped between the margins; CurrentY moves
    // below it. "" adds an empty line.
    void setParagraph(const QString &text);

    // --- lines and pictures ---
    void DrawLine(double x1, double y1, double x2, double y2);
    double PenWidth() const { return m_penWidth; }
    void setPenWidth(double twips) { m_penWidth = twips; }
    qint64 PenColor() const { return m_penColor; }
    void setPenColor(qint64 rgb) { m_penColor = rgb; }

    // The picture rectangle; assigning a picture draws it stretched into it.
    double x1() const { return m_x1; }
    double y1() const { return m_y1; }
    double x2() const { return m_x2; }
    double y2() const { return m_y2; }
    void setX1(double v) { m_x1 = v; }
    void setY1(double v) { m_y1 = v; }
    void setX2(double v) { m_x2 = v; }
    void setY2(double v) { m_y2 = v; }
    void setPicture(const QImage &picture);
    void DrawPicture(const QImage &picture, double left, double top, double right, double bottom);

    // --- tables ---
    int TableBorder() const { return m_tableBorder; }
    void setTableBorder(int value) { m_tableBorder = value; }
    int TableAlign() const { return m_tableAlign; }
    void setTableAlign(int value) { m_tableAlign = value; }
    double TableLineWidth() const { return m_tableLineWidth; }
    void setTableLineWidth(double points) { m_tableLineWidth = points; }
    double TableCellPadding() const { return m_tableCellPadding; }
    void setTableCellPadding(double share) { m_tableCellPadding = share; }

    // A table from a format string, a heading-row text and a body text (rows split
    // at ";", cells at "|"); shades are colour numbers, 0 = none. The heading row
    // repeats on every page the table continues on. A row that would cross the
    // bottom margin goes to a new page (raising the notification first); a row never splits.
    void AddTable(const QString &format, const QString &header, const QString &body, qint64 headerShade = 0,
                  qint64 bodyShade = 0);
    // The shade as the settings hold it: the decimal text of a colour number.
    void AddTable(const QString &format, const QString &header, const QString &body, qint64 headerShade,
                  const QString &bodyShade);
    // The same with cells as lists, so a cell may hold ";" and "|".
    void AddTableRows(const QString &format, const QStringList &headerCells, const QList<QStringList> &rows,
                      qint64 headerShade = 0, qint64 bodyShade = 0);
    // The shade as the settings hold it: the decimal text of a colour number.
    void AddTableRows(const QString &format, const QStringList &headerCells, const QList<QStringList> &rows,
                      qint64 headerShade, const QString &bodyShade);
    // "Table from one text": the format string, then the rows.
    void setTable(const QString &text);

    // Installed family for a requested one: the metric-compatible free fonts stand
    // in for Arial, Times New Roman and Courier New; a blank name is Arial.
    static QString resolveFamily(const QString &name);

protected:
    // The new-page notification; the default calls the handler.
    virtual void newPageRaised(int page);
    // Content or page count changed (the preview repaints).
    virtual void documentChanged() {}

private:
    struct Row {
        QStringList cells;
        qint64 shade = 0;
    };

    void ensureDocument();
    // The paper of the orientation now set, in twips.
    QSizeF paperTwips() const;
    void beginPage(bool raise);
    void finishPage(Page &page, int number);
    Page &current() { return m_pages.back(); }
    bool pageHasFlow() const;
    double bottomLimit() const;
    void breakPageFor(double height);
    int fontIndex(const FontSpec &spec);
    const QFontMetricsF &metrics(int index) const;
    // The width of one line of text in a font of the table.
    double advance(int font, const QString &text) const;
    void addText(double x, double y, const QString &text, int font, QRgb color);
    void addTable(const QList<TableColumn> &columns, const QList<Row> &header, const QList<Row> &body);
    struct LaidRow {
        std::vector<QStringList> lines; // per column
        double height = 0;
    };
    LaidRow layoutRow(const QList<TableColumn> &columns, const Row &row, int font) const;
    void placeRow(const QList<TableColumn> &columns, const Row &row, const LaidRow &laid, double left, int font);
    // Wraps at blanks to width; a word breaks only when it is wider than
    // wordWidth (the whole cell; 0: width), so a short text that only eats
    // into the cell's padding stays whole.
    QStringList wrapCell(const QString &text, double width, int font, double wordWidth = 0) const;

    std::vector<Page> m_pages;
    bool m_open = false;
    bool m_inNewPageHandler = false;
    NewPageHandler m_newPageHandler;
    QString m_tag;

    std::vector<QFont> m_fonts;
    mutable std::vector<std::unique_ptr<QFontMetricsF>> m_metrics;
    QHash<QString, int> m_fontIndex;
    // The font asked for last and the text measured last: a text is measured
    // for its width, placed and measured again, mostly in the same font.
    FontSpec m_lastFontSpec;
    int m_lastFontIndex = -1;
    struct Measure {
        int font = -1;
        QString text;
        double width = 0;
    };
    mutable Measure m_lastMeasure;

    int m_orientation = 0;
    QPageSize m_paperSize{QPageSize::A4};
    double m_marginLeft = 720, m_marginRight = 720, m_marginTop = 1080, m_marginBottom = 1080;
    QString m_header, m_footer;
    bool m_headerRichText = true;
    FontSpec m_hdrFont;
    int m_pageBorder = 0;

    FontSpec m_font;
    qint64 m_textColor = 0;
    double m_currentX = 720, m_currentY = 1080;

    double m_penWidth = 0;
    qint64 m_penColor = 0;
    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;

    int m_tableBorder = 0;
    int m_tableAlign = 0;
    double m_tableLineWidth = 0;
    double m_tableCellPadding = 0.1;
};

// A text to print as it stands inside a rich header or footer part: "\\", "{",
// "}" and "|" are escaped.
QString richTextLiteral(const QString &text);

// Loads a picture file; throws AppError 53 when the file is missing and 481 when
// it is no picture.
QImage LoadPicture(const QString &path);
// A picture's own size in twips as the screen shows it (one pixel = 15 twips).
QSizeF naturalSizeTwips(const QImage &picture);

} // namespace vsp
