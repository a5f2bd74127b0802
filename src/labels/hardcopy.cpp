#include "labels/hardcopy.h"

#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"
#include "platform/vsp/PrintTarget.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <memory>

namespace {

// The printer the image is measured for; the page itself is kept in twips, so
// the printed size does not depend on the device that prints it.
constexpr double kPrinterTwipsPerPixel = 1440.0 / 600;
// Tab stops of the header lines, from the labels' left edge.
constexpr double kFirstTabStop = 1440;
constexpr double kTabStop = 720;

// Halves to the even neighbour.
qint64 wholePixels(double value)
{
    return std::llrint(value);
}

// The document of the images not yet sent to the printer, and the orientation
// the printer keeps from call to call.
std::unique_ptr<vsp::Document> &openDocument()
{
    static std::unique_ptr<vsp::Document> document;
    return document;
}

int &printerOrientation()
{
    static int orientation = 0;
    return orientation;
}

// The window with its frame, title bar and menu, or its client area. A frame
// that the window manager draws is only on the screen.
QImage capture(QWidget *window, bool clientAreaOnly)
{
    if (clientAreaOnly)
        return window->grab().toImage();
    QWidget *frame = window;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame = sub;
    if (frame->isWindow() && frame->screen()) {
        const QRect outer = frame->frameGeometry();
        const QPixmap shot = frame->screen()->grabWindow(0, outer.x(), outer.y(), outer.width(), outer.height());
        if (!shot.isNull())
            return shot.toImage();
    }
    return frame->grab().toImage();
}

void endAndPrint()
{
    std::unique_ptr<vsp::Document> document = std::move(openDocument());
    if (!document)
        return;
    document->EndDoc();
    vsp::PrintTarget::instance().print(*document);
}

} // namespace

std::optional<HardcopyPlacement> hardcopyPlacement(int w, int h, double scale, int leftMm, int topMm,
                                                   const HardcopyDevices &d)
{
    if (w <= 0 || h <= 0)
        return std::nullopt;
    HardcopyPlacement p;
    p.left = wholePixels(double(qint64(leftMm) * 14400) / (d.printerTwipsX * 254));
    p.top = wholePixels(double((qint64(topMm) + 5) * 14400) / (d.printerTwipsY * 254));
    p.scale = scale;
    if (scale == 0) {
        const double sx = (d.printableWidth - double(p.left)) * d.printerTwipsX / (w * d.screenTwipsX);
        const double sy = (d.printableHeight - double(p.top)) * d.printerTwipsY / (h * d.screenTwipsY);
        p.scale = sy < sx ? sy : sx;
    }
    p.width = wholePixels(w * p.scale * d.screenTwipsX / d.printerTwipsX);
    p.height = wholePixels(h * p.scale * d.screenTwipsY / d.printerTwipsY);
    return p;
}

void drawHardcopy(vsp::Document &page, const QImage &image, const QString &caption, const QDateTime &when,
                  const HardcopyPlacement &placement, const HardcopyDevices &devices)
{
    const double left = double(placement.left) * devices.printerTwipsX;
    const double top = double(placement.top) * devices.printerTwipsY;
    double y = page.CurrentY() + page.TextHeight(QStringLiteral("X"));
    const std::pair<QString, QString> lines[] = {
        {QStringLiteral("Titel:"), caption},
        {QStringLiteral("Datum:"), when.date().toString(kGermanDateForm)},
        {QStringLiteral("Uhrzeit:"), when.time().toString(kTimeOfDayForm)},
    };
    for (const auto &[label, value] : lines) {
        page.setFontBold(true);
        page.setCurrentX(left);
        page.setCurrentY(y);
        page.setText(label);
        double tab = left + kFirstTabStop;
        while (tab < page.CurrentX() + kTabStop / 6)
            tab += kTabStop;
        page.setFontBold(false);
        page.setCurrentX(tab);
        page.setText(value);
        y += page.TextHeight(QStringLiteral("X"));
    }
    page.setCurrentY(y);
    // The image keeps its place below the top margin whatever the header's height.
    page.DrawPicture(image, left, top, left + double(placement.width) * devices.printerTwipsX,
                     top + double(placement.height) * devices.printerTwipsY);
}

void HC_PrintForm(QWidget *window, short clientAreaOnly, double scale, int orientation, int leftMm, int topMm,
                  bool endDocument)
{
    try {
        const QImage image = window ? capture(window, clientAreaOnly != 0) : QImage();
        const QSizeF size = image.deviceIndependentSize();
        const int w = int(std::lround(size.width()));
        const int h = int(std::lround(size.height()));
        if (w > 0 && h > 0) {
            std::unique_ptr<vsp::Document> &document = openDocument();
            if (!document) {
                if (orientation == 1 || orientation == 2)
                    printerOrientation() = orientation == 2 ? 1 : 0;
                document = std::make_unique<vsp::Document>();
                document->setOrientation(printerOrientation());
                document->setMarginLeft(0);
                document->setMarginTop(0);
                document->setMarginRight(0);
                document->setMarginBottom(0);
                document->StartDoc();
                document->setCurrentY(0);
            }
            HardcopyDevices devices;
            devices.screenTwipsX = 1440.0 / window->logicalDpiX();
            devices.screenTwipsY = 1440.0 / window->logicalDpiY();
            devices.printerTwipsX = devices.printerTwipsY = kPrinterTwipsPerPixel;
            devices.printableWidth = document->PageWidth() / kPrinterTwipsPerPixel;
            devices.printableHeight = document->PageHeight() / kPrinterTwipsPerPixel;
            if (const auto placement = hardcopyPlacement(w, h, scale, leftMm, topMm, devices))
                drawHardcopy(*document, image, window->windowTitle(), ui::services().now(), *placement, devices);
        }
        if (endDocument)
            endAndPrint();
    } catch (...) {
        // Nothing half-made waits for the next call.
        openDocument().reset();
        throw;
    }
}
