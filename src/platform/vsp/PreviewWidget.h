#pragma once

#include <QAbstractScrollArea>
#include <QImage>

namespace vsp {

class Document;

// Shows one page of a document at a zoom, rendering only the page shown. The
// user zooms with Ctrl+wheel or "+"/"-" and pages with Page Up/Down.
class PreviewWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PreviewWidget(QWidget *parent = nullptr);

    void setDocument(const Document *document);
    const Document *previewDocument() const { return m_document; }

    // Percent of the paper's real size.
    int Zoom() const { return m_zoom; }
    void setZoom(int percent);
    // Counted from 1; clamped to the pages there are.
    int PreviewPage() const;
    void setPreviewPage(int page);
    int previewPageCount() const;

    // True shows the document; false an empty area.
    bool Preview() const { return m_preview; }
    void setPreview(bool on);

    // The page shown, as drawn at the current zoom (empty when nothing is shown).
    QImage renderedPage() const { return m_cache; }
    // How many times a page was rendered since the widget was made.
    int renderCount() const { return m_renderCount; }

    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;

public slots:
    // The document changed: draw again.
    void invalidate();

signals:
    void zoomChangedByUser(int percent);
    void previewPageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QSize pagePixels() const;
    void ensureRendered();
    void updateScrollBars();
    void zoomByUser(int delta);

    const Document *m_document = nullptr;
    int m_zoom = 100;
    int m_page = 1;
    bool m_preview = true;
    QImage m_cache;
    int m_cachePage = 0;
    int m_cacheZoom = 0;
    bool m_cacheValid = false;
    int m_renderCount = 0;
};

} // namespace vsp
