/*
 * Shows one page of a document, drawn into a cached image that paintEvent copies to the viewport.
 * Setters only record the new state and request a repaint; the page is rendered during the next
 * paint, and only if the page, zoom or validity flag no longer matches the cache. Changes inside
 * the document are not noticed here, so invalidate() must follow them.
 */
#include "platform/vsp/PreviewWidget.h"

#include "platform/vsp/Document.h"
#include "platform/vsp/renderer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace vsp {

namespace {
constexpr int kGap = 12; // pixels around the page
}

PreviewWidget::PreviewWidget(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

void PreviewWidget::setDocument(const Document *document)
{
    // Only the pointer is kept, so the document must stay alive until it is replaced here, by null
    // if need be.
    m_document = document;
    invalidate();
}

int PreviewWidget::previewPageCount() const
{
    return m_document ? m_document->PageCount() : 0;
}

void PreviewWidget::setZoom(int percent)
{
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    if (percent == m_zoom)
        return;
    // The cache needs no reset, as ensureRendered() compares the zoom it was drawn at.
    m_zoom = percent;
    updateScrollBars();
    viewport()->update();
}

int PreviewWidget::PreviewPage() const
{
    return std::clamp(m_page, 1, std::max(1, previewPageCount()));
}

void PreviewWidget::setPreviewPage(int page)
{
    const int count = previewPageCount();
    page = count == 0 ? 1 : std::clamp(page, 1, count);
    if (page == m_page)
        return;
    m_page = page;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit previewPageChanged(m_page);
}

void PreviewWidget::setPreview(bool on)
{
    m_preview = on;
    invalidate();
}

void PreviewWidget::invalidate()
{
    m_cacheValid = false;
    // The document may have shrunk: on page 5 of one that now has 3, page 3 is shown; without
    // pages the number falls back to 1.
    if (m_page > std::max(1, previewPageCount()))
        m_page = std::max(1, previewPageCount());
    updateScrollBars();
    viewport()->update();
}

QSize PreviewWidget::pagePixels() const
{
    if (!m_document || m_page > m_document->PageCount())
        return {};
    const Page &page = m_document->page(m_page);
    // Twips to logical pixels: at 96 dpi and 50 percent, a page 12240 twips wide becomes 408
    // pixels.
    const double scale = logicalDpiX() / kTwipsPerInch * m_zoom / 100.0;
    return QSize(int(page.width * scale + 0.5), int(page.height * scale + 0.5));
}

void PreviewWidget::ensureRendered()
{
    if (m_cacheValid && m_cachePage == m_page && m_cacheZoom == m_zoom)
        return;
    m_cache = QImage();
    // Set before the early return, so an empty result counts as cached too and is kept until
    // invalidate().
    m_cacheValid = true;
    m_cachePage = m_page;
    m_cacheZoom = m_zoom;
    const QSize size = pagePixels();
    if (!m_preview || size.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // The image holds physical pixels, but its device pixel ratio lets the painter below keep the
    // logical scale used in pagePixels().
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    const double scale = logicalDpiX() / kTwipsPerInch * m_zoom / 100.0;
    painter.scale(scale, scale);
    renderPage(painter, *m_document, m_page);
    painter.end();
    m_cache = image;
    ++m_renderCount;
}

void PreviewWidget::paintEvent(QPaintEvent *)
{
    ensureRendered();
    if (m_cache.isNull())
        return;
    QPainter painter(viewport());
    const QSize size = pagePixels();
    // Centres a page narrower than the viewport, else keeps the gap at its left: 1000 pixels for a
    // 408 pixel page give 296.
    const int x = std::max(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const int y = kGap - verticalScrollBar()->value();
    painter.fillRect(QRect(x + 4, y + 4, size.width(), size.height()), QColor(0, 0, 0, 80));
    painter.drawImage(QPoint(x, y), m_cache);
}

void PreviewWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PreviewWidget::updateScrollBars()
{
    const QSize size = pagePixels() + QSize(2 * kGap, 2 * kGap);
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, size.height() - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
}

void PreviewWidget::zoomByUser(int delta)
{
    const int before = m_zoom;
    setZoom(m_zoom + delta);
    // Silent when clamping leaves the zoom as it was, for example "+" at 400 percent.
    if (m_zoom != before)
        emit zoomChangedByUser(m_zoom);
}

void PreviewWidget::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            zoomByUser(steps * 10);
        // Accepted even without a full step of 120, so the page doesn't scroll while Ctrl is held.
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PreviewWidget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
        zoomByUser(10);
        return;
    case Qt::Key_Minus:
        zoomByUser(-10);
        return;
    case Qt::Key_PageDown:
        // Stepping past either end is clamped in setPreviewPage().
        setPreviewPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        setPreviewPage(m_page - 1);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

} // namespace vsp
