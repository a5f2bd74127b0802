#include "gui/MdiChild.h"

#include "gui/formlook.h"
#include "platform/base/AppError.h"

#include <QCloseEvent>
#include <QFrame>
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
