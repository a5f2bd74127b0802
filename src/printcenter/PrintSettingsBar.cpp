/*
 * A strip of controls that drives a print preview owned elsewhere: zoom, page, orientation and the
 * preview switch. The zoom slider is the one place the zoom is held; setZoom(), loadZoom() and a
 * zoom made in the preview itself all set the slider, and its valueChanged passes the value to the
 * printer, saves it and reports it. Printing and closing are only requested by signal. loadZoom()
 * and loadOrientations() are separate calls, as the constructor neither reads the saved zoom nor
 * fills the orientation list.
 */
#include "printcenter/PrintSettingsBar.h"

#include "core/printsettings.h"
#include "gui/controls.h"
#include "gui/formlook.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/vsp/VSPrinter.h"
#include "platform/widgets/units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

// The printer is used but not reparented; it must be there for as long as the bar's controls can
// be used.
PrintSettingsBar::PrintSettingsBar(vsp::VSPrinter *printer, QWidget *parent) : QFrame(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("fraEinstellungen"));
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(widgets::twipsToPixels(kHeightTwips));

    // The bar holds eleven controls in the window's designed width.
    QFont small = font();
    // Set before the controls are made, because the widths further down are measured with their
    // fontMetrics() and have to be those of the small font.
    small.setPointSizeF(8);
    setFont(small);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(3);
    auto *zoomLabel = new QLabel(QStringLiteral("Zoom"), this);
    zoomLabel->setObjectName(QStringLiteral("lblZoom"));
    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setObjectName(QStringLiteral("sliZoom"));
    m_zoom->setRange(kMinZoom, kMaxZoom);
    m_zoom->setSingleStep(10);
    m_zoom->setPageStep(50);
    // Set before valueChanged is connected, so the starting value is neither applied nor saved.
    // The same goes for the check mark of the preview box, which does not run
    // applyPreviewSwitch().
    m_zoom->setValue(100);
    m_zoom->setFixedWidth(70);
    m_pageDown = namedButton(QStringLiteral("cmd_pre_down"), QString(), this);
    m_pageDown->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_pageDown->setToolTip(QStringLiteral("vorherige Seite"));
    m_page = new QLabel(QStringLiteral("Seite"), this);
    m_page->setObjectName(QStringLiteral("lblPage"));
    // Room for four-digit page counts: the arrows beside it must not cover the text.
    m_page->setMinimumWidth(m_page->fontMetrics().horizontalAdvance(QStringLiteral("Seite 8888/8888")) + 2);
    m_page->setAlignment(Qt::AlignCenter);
    m_pageUp = namedButton(QStringLiteral("cmd_pre_up"), QString(), this);
    m_pageUp->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_pageUp->setToolTip(QStringLiteral("nächste Seite"));
    m_preview = new QCheckBox(QStringLiteral("Druckvorschau"), this);
    m_preview->setObjectName(QStringLiteral("chkVorschau"));
    m_preview->setChecked(true);
    m_closePreview = namedButton(QStringLiteral("cmdClosePreview"), QStringLiteral("Vorschau schließen"), this);
    auto *printLabel = new QLabel(QStringLiteral("Drucken:"), this);
    printLabel->setObjectName(QStringLiteral("lblDrucken"));
    // The digit ending the object name is the number that printRequested carries for this button:
    // 4 here, 0 for the next.
    m_printAll = namedButton(QStringLiteral("cmdPrint_4"), QStringLiteral("alles"), this);
    m_printCurrent = namedButton(QStringLiteral("cmdPrint_0"), QStringLiteral("aktuelle"), this);
    m_close = namedButton(QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden"), this);
    m_orientation = new QComboBox(this);
    m_orientation->setObjectName(QStringLiteral("cboOrientation"));
    // Never added to the layout; the combo only holds the orientation entries.
    m_orientation->hide();

    row->addWidget(zoomLabel);
    row->addWidget(m_zoom);
    row->addWidget(m_pageDown);
    row->addWidget(m_page);
    row->addWidget(m_pageUp);
    row->addWidget(m_preview);
    row->addWidget(m_closePreview);
    row->addStretch(1);
    row->addWidget(printLabel);
    row->addWidget(m_printAll);
    row->addWidget(m_printCurrent);
    row->addWidget(m_close);
    // Buttons as wide as their captions, not as the style's wide default.
    for (QPushButton *button : {m_closePreview, m_printAll, m_printCurrent, m_close})
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
    for (QPushButton *button : {m_pageDown, m_pageUp})
        button->setFixedWidth(28);

    // While the slider is dragged each step is applied but not saved; sliderReleased saves once at
    // the end. Dragging from 100 to 150 thus writes only 150. Keys and setZoom() have no release,
    // so their value is saved right here, except while loadZoom() runs.
    connect(m_zoom, &QSlider::valueChanged, this, [this](int value) {
        applyZoom();
        if (!m_zoom->isSliderDown() && !m_loadingZoom)
            storeZoom();
        emit zoomChanged(value);
    });
    connect(m_zoom, &QSlider::sliderReleased, this, &PrintSettingsBar::storeZoom);
    // The slider takes over the preview's zoom, bounded to its own range, and valueChanged then
    // applies and saves it. Setting a value the slider already has emits nothing, which ends the
    // round trip.
    connect(m_printer, &vsp::PreviewWidget::zoomChangedByUser, this, [this](int percent) {
        m_zoom->setValue(percent);
        m_zoom->update();
    });
    connect(m_printer, &vsp::PreviewWidget::previewPageChanged, this, [this] { showPageNumber(); });
    connect(m_pageDown, &QPushButton::clicked, this, [this] { stepPage(-1); });
    connect(m_pageUp, &QPushButton::clicked, this, [this] { stepPage(1); });
    connect(m_preview, &QCheckBox::toggled, this, [this] { applyPreviewSwitch(); });
    connect(m_closePreview, &QPushButton::clicked, this, [this] { m_printer->hide(); });
    connect(m_close, &QPushButton::clicked, this, &PrintSettingsBar::closeRequested);
    connect(m_printAll, &QPushButton::clicked, this, [this] { emit printRequested(4); });
    connect(m_printCurrent, &QPushButton::clicked, this, [this] { emit printRequested(0); });
    connect(m_orientation, &QComboBox::activated, this, &PrintSettingsBar::cboOrientation_Click);
}

// Keeps pointers only, so the buttons must outlive their use here. Their captions change at the
// next applyPreviewSwitch(), not in this call.
void PrintSettingsBar::setPreviewButtons(const std::vector<QAbstractButton *> &buttons)
{
    m_previewButtons = buttons;
}

bool PrintSettingsBar::previewOn() const
{
    return m_preview->isChecked();
}

// Without the preview, the controls that need it are disabled, while "aktuelle" and "Beenden" stay
// usable. The window's own buttons then read "Drucken" instead of "Vorschau".
void PrintSettingsBar::applyPreviewSwitch()
{
    const bool on = previewOn();
    for (QWidget *control : std::initializer_list<QWidget *>{m_printAll, m_closePreview, m_zoom, m_pageDown, m_pageUp})
        control->setEnabled(on);
    if (on)
        m_printAll->setText(QStringLiteral("alles"));
    for (QAbstractButton *button : m_previewButtons)
        button->setText(on ? QStringLiteral("&Vorschau") : QStringLiteral("&Drucken"));
}

void PrintSettingsBar::stepPage(int delta)
{
    m_printer->setPreviewPage(m_printer->PreviewPage() + delta);
    // The label reads the page back from the printer instead of using the sum above, so it shows
    // the page the printer is really on.
    showPageNumber();
}

void PrintSettingsBar::showPageNumber()
{
    const int count = m_printer->PageCount();
    // With no pages the label reads "Seite 0/0", whatever page the printer reports; page 3 of 12
    // reads "Seite 3/12".
    const int shown = count == 0 ? 0 : m_printer->PreviewPage();
    m_page->setText(QStringLiteral("Seite %1/%2").arg(shown).arg(count));
}

int PrintSettingsBar::zoom() const
{
    return m_zoom->value();
}

void PrintSettingsBar::setZoom(int percent)
{
    m_zoom->setValue(qBound(kMinZoom, percent, kMaxZoom));
    m_zoom->update();
}

// A value from the settings wins over the default, and both are bounded by setZoom(). If the
// result equals the slider's present value, valueChanged does not fire and the printer is not
// touched.
void PrintSettingsBar::loadZoom(int defaultPercent)
{
    const std::optional<int> stored = zoomSetting();
    // Keeps valueChanged from saving. Otherwise a default used for want of a setting would be
    // stored as if the user had chosen it.
    m_loadingZoom = true;
    setZoom(stored.value_or(defaultPercent));
    m_loadingZoom = false;
}

void PrintSettingsBar::applyZoom()
{
    // isHidden() is true only for a printer hidden itself, as by the button that closes the
    // preview, not for one whose window is yet to be shown. The slider keeps its value meanwhile.
    if (m_printer->isHidden())
        return;
    PRJ_SetHourglass(true);
    m_printer->setZoom(m_zoom->value());
    PRJ_SetHourglass(false);
}

void PrintSettingsBar::storeZoom()
{
    saveZoomSetting(m_zoom->value());
}

// The order of the entries matters: their index goes to setOrientation() as it is, 0 for Portrait
// and 1 for Landscape.
void PrintSettingsBar::loadOrientations()
{
    m_orientation->clear();
    m_orientation->addItem(QStringLiteral("Portrait"));
    m_orientation->addItem(QStringLiteral("Landscape"));
    m_orientation->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated, which only a user's choice does, so the handler
    // is called directly.
    cboOrientation_Click(0);
}

void PrintSettingsBar::cboOrientation_Click(int index)
{
    PRJ_SetHourglass(true);
    m_printer->setOrientation(index);
    // Applied again after the change of orientation and before the refresh. With a hidden printer
    // applyZoom() does nothing, but orientation and refresh still reach it.
    applyZoom();
    m_printer->Refresh();
    PRJ_SetHourglass(false);
}
