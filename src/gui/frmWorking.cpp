#include "gui/frmWorking.h"

#include "gui/formlook.h"
#include "platform/base/ui.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

namespace {

const QString kWorking = QStringLiteral("Bearbeitung läuft ...");

QPointer<frmWorking> &openWindow()
{
    static QPointer<frmWorking> window;
    return window;
}

// An hourglass drawn once; the window keeps no image files.
QPixmap hourglass()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 50, 20), 2));
    p.drawLine(6, 3, 26, 3);
    p.drawLine(6, 29, 26, 29);
    QPolygonF glass;
    glass << QPointF(8, 4) << QPointF(24, 4) << QPointF(17, 16) << QPointF(24, 28) << QPointF(8, 28) << QPointF(15, 16);
    p.setBrush(QColor(255, 255, 230));
    p.drawPolygon(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 170, 60));
    QPolygonF sand;
    sand << QPointF(11, 27) << QPointF(21, 27) << QPointF(16, 20);
    p.drawPolygon(sand);
    return pm;
}

} // namespace

frmWorking::frmWorking(QWidget *parent)
    : PanelWindow(QStringLiteral("frmWorking"), QStringLiteral("sspWorking"), QSize(349, 64), QColor(0xFF, 0xC0, 0xC0),
                  parent)
{
    // Sizes in pixels of the designed twips (15 per pixel).
    panel()->hide();
    // Hiding the panel closes the window (PRJ_HidePanel).
    setProperty("closesWithPanel", true);

    m_picture = new QLabel(panel());
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setGeometry(20, 16, 32, 32);
    m_picture->setPixmap(hourglass());

    m_caption = new QLabel(kWorking, panel());
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    m_caption->setGeometry(68, 8, 270, 22);

    m_bar = new QProgressBar(panel());
    m_bar->setObjectName(QStringLiteral("ProBar"));
    m_bar->setGeometry(68, 35, 259, 17);
    m_bar->setTextVisible(false);

    centre();
    PRJ_SetFormStyle(this);
}

QString frmWorking::caption() const
{
    return m_caption->text();
}

void frmWorking::start(int steps)
{
    m_maximum = steps > 0 ? steps : 0;
    m_value = 0;
    // The bar of zero steps stands full at once instead of turning into a busy bar.
    m_bar->setRange(0, m_maximum > 0 ? m_maximum : 1);
    m_bar->setValue(m_maximum > 0 ? 0 : 1);
    m_caption->setText(kWorking);
    m_painted.invalidate();
}

void frmWorking::step()
{
    if (m_value < m_maximum)
        ++m_value;
    if (m_maximum > 0)
        m_bar->setValue(m_value);
    m_caption->setText(QStringLiteral("%1 (%2/%3)").arg(kWorking).arg(m_maximum).arg(m_value));
    // Painted at once, as the loop that steps keeps the event loop waiting; a
    // few times a second is enough, and a run of short steps would otherwise
    // spend more time painting than working.
    constexpr qint64 kPaintEveryMs = 50;
    if (m_painted.isValid() && m_painted.elapsed() < kPaintEveryMs && m_value < m_maximum)
        return;
    m_painted.start();
    panel()->repaint();
    raise();
}

void openProgressWindow(int stepCount)
{
    QPointer<frmWorking> &window = openWindow();
    if (!window)
        window = new frmWorking();
    PRJ_ShowPanel(window->panel(), window);
    window->start(stepCount);
    // A new window appears only once the window system has shown it; user input
    // stays queued, so the caller's loop is not entered again.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void stepProgressWindow()
{
    if (frmWorking *window = openWindow())
        window->step();
}

void closeProgressWindow()
{
    if (frmWorking *window = openWindow())
        PRJ_HidePanel(window->panel());
}

void SD_InitProgress(int stepCount)
{
    ui::services().progressInit(stepCount);
}

void SD_StepProgress()
{
    ui::services().progressStep();
}

void SD_CloseProgress()
{
    ui::services().progressClose();
}

frmWorking *SD_ProgressWindow()
{
    return openWindow();
}
