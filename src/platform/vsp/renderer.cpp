/*
 * Replays the display lists of a document's pages through a QPainter, onto a printer or into a PDF
 * file. Both outputs take the same path: the page range is clamped, the device gets the first
 * page's layout before painting begins, and paintRange() draws page after page through
 * renderPage(). They differ in the scale from twips to device units, and in that the PDF counts as
 * written only once its atomic file is committed.
 */
#include "platform/vsp/renderer.h"

#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/apptitle.h"
#include "platform/base/errors.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace vsp {

namespace {

// Both ends are included, so the default 1 to 0 holds no page.
struct Range {
    int from = 1;
    int to = 0;
    bool empty() const { return to < from; }
};

Range clampRange(const Document &document, int fromPage, int toPage)
{
    Range r;
    // On a five-page document 4 to 9 becomes 4 to 5, while 7 to 9 becomes 7 to 5, which empty()
    // reports.
    r.from = std::max(1, fromPage);
    r.to = toPage <= 0 ? document.PageCount() : std::min(toPage, document.PageCount());
    return r;
}

QPageLayout layoutOf(const Document &document, const Page &page)
{
    return QPageLayout(document.PaperSize(), page.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// Pages of the range on a device already begun with the first page's layout;
// scale turns twips into device units.
void paintRange(const Document &document, QPagedPaintDevice &device, QPainter &painter, const Range &range,
                double scale)
{
    for (int number = range.from; number <= range.to; ++number) {
        // The painter's begin() already opened the first page. For the others the layout has to be
        // set before newPage(), or the new page would start with the previous orientation.
        if (number > range.from) {
            device.setPageLayout(layoutOf(document, document.page(number)));
            device.newPage();
        }
        // Without the reset the scale would multiply from page to page.
        painter.resetTransform();
        painter.scale(scale, scale);
        renderPage(painter, document, number);
    }
}

} // namespace

void renderPage(QPainter &painter, const Document &document, int number)
{
    if (number < 1 || number > document.PageCount())
        return;
    const Page &page = document.page(number);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    int currentFont = -1;
    QRgb currentColor = 0;
    // A flag is needed because 0 is itself a valid colour value and cannot mean "no pen set yet".
    bool colorSet = false;
    for (const Item &item : page.items) {
        if (const auto *t = std::get_if<TextItem>(&item)) {
            if (t->font != currentFont) {
                painter.setFont(document.font(t->font));
                currentFont = t->font;
            }
            if (!colorSet || t->color != currentColor) {
                painter.setPen(QColor::fromRgba(t->color));
                currentColor = t->color;
                colorSet = true;
            }
            painter.drawText(QPointF(t->x, t->baseline), t->text);
        } else if (const auto *l = std::get_if<LineItem>(&item)) {
            QPen pen(QColor::fromRgba(l->color));
            pen.setWidthF(l->penWidth);
            // A width above 0 scales with the page, 20 twips being one point; width 0 ignores the
            // scale.
            pen.setCosmetic(l->penWidth <= 0);
            painter.setPen(pen);
            painter.drawLine(QPointF(l->x1, l->y1), QPointF(l->x2, l->y2));
            // The line's pen replaced the text pen, so the next text must set its colour again
            // even if it is the same one.
            colorSet = false;
        } else if (const auto *r = std::get_if<RectItem>(&item)) {
            painter.fillRect(QRectF(r->x, r->y, r->width, r->height), QColor::fromRgba(r->fill));
        } else if (const auto *p = std::get_if<PictureItem>(&item)) {
            painter.drawImage(QRectF(p->x, p->y, p->width, p->height), p->image);
        }
    }
    painter.restore();
}

void printDocument(const Document &document, QPrinter &printer, int fromPage, int toPage)
{
    const Range range = clampRange(document, fromPage, toPage);
    if (range.empty())
        return;
    // Puts the origin at the corner of the paper instead of the printable area, as the item
    // positions expect.
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(document, document.page(range.from)));
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(err::PrinterError, QStringLiteral("PrintDoc"), QStringLiteral("Druckerfehler"));
    // At 1200 dpi the scale is 1200 / 1440, about 0.83, so 1440 twips cover 1200 device units.
    paintRange(document, printer, painter, range, printer.resolution() / kTwipsPerInch);
    painter.end();
}

void writePdf(const Document &document, const QString &path, int fromPage, int toPage)
{
    const Range range = clampRange(document, fromPage, toPage);
    files::AtomicFile file(path);
    // Builds the error only when called, so the disk-full state is the one after the step that
    // failed.
    const auto unwritten = [&] {
        return AppError(file.diskFull() ? err::DiskFull : err::PathFileAccess, QStringLiteral("writePdf"),
                        QStringLiteral("Datei kann nicht geschrieben werden: %1").arg(path));
    };
    if (!file.open())
        throw unwritten();
    {
        // The inner block destroys the painter, the writer and the device, in that order, before
        // commit(). An exception thrown in it skips the commit.
        files::AtomicFileDevice device(file);
        QPdfWriter writer(&device);
        // One device unit is one twip.
        writer.setResolution(int(kTwipsPerInch));
        writer.setCreator(appTitle());
        // For an empty range page(range.from) may not exist; the writer then keeps its default
        // layout, no item is drawn and the file is still committed.
        if (!range.empty())
            writer.setPageLayout(layoutOf(document, document.page(range.from)));
        QPainter painter;
        if (!painter.begin(&writer))
            throw AppError(err::PathFileAccess, QStringLiteral("writePdf"),
                           QStringLiteral("PDF kann nicht erzeugt werden"));
        paintRange(document, writer, painter, range, 1.0);
        painter.end();
    }
    if (!file.commit())
        throw unwritten();
}

} // namespace vsp
