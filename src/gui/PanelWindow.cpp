/*
 * Prepares a fixed-size window with one frame in it, and can put it on screen while the caller's
 * own code keeps the event loop from running. The constructor neither places nor shows the window,
 * so centring it and calling showNow are left to the caller.
 */
#include "gui/PanelWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QScreen>

PanelWindow::PanelWindow(const QString &objectName, const QString &panelName, const QSize &panelSize,
                         const QColor &background, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    setAutoFillBackground(true);

    m_panel = new QFrame(this);
    m_panel->setObjectName(panelName);
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Raised);
    m_panel->setGeometry(QRect(QPoint(0, 0), panelSize));
    resize(panelSize);
}

void PanelWindow::centre()
{
    // The window's own centre is subtracted to get its top left corner: 300x100 on a free area of
    // 1920x1040 gives (959, 519) - (149, 49) = (810, 470). Without a primary screen the window
    // stays where it is.
    if (QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void PanelWindow::showNow()
{
    show();
    raise();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
