/*
 * Builds a small white please-wait window and hands out one shared instance of it. The constructor
 * places a centred label on a raised panel, fixes the window to the panel's size and centres it on
 * the primary screen. infoWindow creates the window on demand and gives later callers the same
 * one.
 */
#include "db/frmInfo.h"

#include "core/formlook.h"
#include "platform/base/ui.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScreen>

frmInfo::frmInfo(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QString::fromLatin1(ui::kAppTitle));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(13.5);
    font.setBold(true);
    setFont(font);

    // Sizes in pixels of the designed twips (15 per pixel).
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("SSPanel1"));
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Raised);
    m_panel->setGeometry(0, 0, 397, 85);

    m_info = new QLabel(QStringLiteral("Datenbank wird komprimiert ... bitte warten !!!"), m_panel);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_info->setGeometry(60, 20, 289, 49);
    m_info->setWordWrap(true);
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setAutoFillBackground(true);
    QPalette white = m_info->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_info->setPalette(white);
    setControlTag(m_info, QStringLiteral("#")); // keeps its white look

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    PRJ_SetFormStyle(this);
    // Fixed before the move, since the offset comes from the current size: 397 by 85 puts
    // rect().center() at (198, 42).
    setFixedSize(m_panel->size());
    if (QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmInfo *infoWindow()
{
    // QPointer turns null when the window is deleted, so the next call builds a new one.
    static QPointer<frmInfo> window;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (!window)
        window = new frmInfo;
    return window;
}
