#include "gui/MdiChild.h"

#include "gui/formlook.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/widgets/units.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QMdiSubWindow>
#include <QVBoxLayout>

MdiChild::MdiChild(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_info = createInfoPanel(this);
    outer->addWidget(m_info);
    m_body = new QVBoxLayout();
    m_body->setContentsMargins(8, 8, 8, 8);
    outer->addLayout(m_body, 1);
}

QString MdiChild::tag() const
{
    return controlTag(this);
}

void MdiChild::setTag(const QString &tag)
{
    setControlTag(this, tag);
}

void MdiChild::closeEvent(QCloseEvent *event)
{
    bool close = true;
    try {
        close = queryUnload();
    } catch (const AppError &) {
        // a failing query-unload handler does not keep the window open
    }
    if (close)
        event->accept();
    else
        event->ignore();
}

QWidget *MdiChild::frame() const
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return const_cast<MdiChild *>(this);
}

void MdiChild::placeAt(const QPoint &twips)
{
    const QPoint pixels(widgets::twipsToPixels(twips.x()), widgets::twipsToPixels(twips.y()));
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->move(pixels);
    else if (!isWindow())
        move(pixels);
    else
        m_pendingPosition = pixels;
}

void MdiChild::savePosition(const QString &section) const
{
    const QWidget *placed = frame();
    saveAppSetting(section, QStringLiteral("Form Top"), QString::number(widgets::pixelsToTwips(placed->y())));
    saveAppSetting(section, QStringLiteral("Form Left"), QString::number(widgets::pixelsToTwips(placed->x())));
}

void MdiChild::useFixedFrame(bool minimiseButton)
{
    m_fixedFrame = true;
    m_minimiseButton = minimiseButton;
    applyFrame();
}

void MdiChild::applyFrame()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub || !m_fixedFrame)
        return;
    Qt::WindowFlags flags = Qt::SubWindow | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_minimiseButton)
        flags |= Qt::WindowMinimizeButtonHint;
    sub->setWindowFlags(flags);
}

bool MdiChild::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        applyFrame();
    return QWidget::event(event);
}

void MdiChild::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && m_pendingPosition) {
        sub->move(*m_pendingPosition);
        m_pendingPosition.reset();
    }
}
