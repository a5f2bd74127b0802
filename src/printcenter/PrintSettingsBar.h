#pragma once

#include <QFrame>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace vsp {
class VSPrinter;
}

// The settings bar across the top of the print window (fraEinstellungen): the
// zoom slider, page stepping with "Seite n/m", the preview switch, "Vorschau
// schließen", the two print buttons of the preview, "&Beenden" and the hidden
// orientation list. It works on the window's printing control.
class PrintSettingsBar : public QFrame {
    Q_OBJECT
public:
    PrintSettingsBar(vsp::VSPrinter *printer, QWidget *parent);

    static constexpr int kHeightTwips = 645;
    // The zoom the slider offers, in percent.
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;

    // The print buttons whose captions the preview switch sets ("&Vorschau" while
    // it is ticked, "&Drucken" otherwise).
    void setPreviewButtons(const std::vector<QAbstractButton *> &buttons);

    // The preview switch's rule, run on every change of the switch and at every
    // activation: the preview's controls enabled with it, the captions set.
    void applyPreviewSwitch();
    bool previewOn() const;

    // Previous or next page of the preview; the label shows the page the control
    // reports afterwards.
    void stepPage(int delta);
    // "Seite n/m": the page shown and the page count.
    void showPageNumber();

    int zoom() const;
    // Puts the slider on a value (clamped to the range); the value-change step
    // runs and the value is stored.
    void setZoom(int percent);
    // The slider from setting "Zoom Slider Value" of section "Urkundendruck"; a
    // missing value or one that is no number gives the default. Nothing is stored.
    void loadZoom(int defaultPercent);
    // The slider's value-change step: the preview takes the zoom while it is shown.
    void applyZoom();

    // The orientation step of loading: the hidden list gets "Portrait" and
    // "Landscape" and its first row is chosen, which sets the control to portrait.
    void loadOrientations();

    QSlider *sliZoom() const { return m_zoom; }
    QCheckBox *chkVorschau() const { return m_preview; }
    QLabel *lblPage() const { return m_page; }
    QPushButton *cmdBeenden() const { return m_close; }

signals:
    // The slider moved (by the user, by code or following the preview).
    void zoomChanged(int percent);
    // "&Beenden" was clicked.
    void closeRequested();
    // "alles" (4) or "aktuelle" (0) was clicked.
    void printRequested(int index);

private:
    void storeZoom();
    void cboOrientation_Click(int index);

    vsp::VSPrinter *m_printer;
    QSlider *m_zoom;
    QPushButton *m_pageDown;
    QPushButton *m_pageUp;
    QLabel *m_page;
    QCheckBox *m_preview;
    QPushButton *m_closePreview;
    QPushButton *m_printAll;
    QPushButton *m_printCurrent;
    QPushButton *m_close;
    QComboBox *m_orientation;
    std::vector<QAbstractButton *> m_previewButtons;
    bool m_loadingZoom = false;
};
