/*
 * Shows a short waiting text in a fixed-size white window and shrinks the font until the text fits
 * its label. The window's own font stays at the designed size and is the starting point for each
 * new text. infoWindow() hands out one shared instance, made when first asked for.
 */
#include "gui/frmInfo.h"

#include "gui/formlook.h"
#include "platform/base/apptitle.h"
#include "platform/base/ui.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>

frmInfo::frmInfo(QWidget *parent)
    : PanelWindow(QStringLiteral("frmInfo"), QStringLiteral("SSPanel1"), QSize(397, 85), Qt::white, parent)
{
    setWindowTitle(appTitle());
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(13.5);
    font.setBold(true);
    setFont(font);

    // Sizes in pixels of the designed twips (15 per pixel).
    m_info = new QLabel(QStringLiteral("Datenbank wird komprimiert ... bitte warten !!!"), panel());
    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_info->setGeometry(60, 20, 289, 49);
    m_info->setWordWrap(true);
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setAutoFillBackground(true);
    QPalette white = m_info->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_info->setPalette(white);
    setControlTag(m_info, QStringLiteral("#")); // keeps its white look

    PRJ_SetFormStyle(this);
    // The window takes the panel's exact size, and centring follows because the position depends
    // on that size.
    setFixedSize(panel()->size());
    centre();
}

void frmInfo::showText(const QString &text)
{
    m_info->setText(text);
    // Starts from the window's font, not the label's, so a short text after a long one returns to
    // the full size.
    QFont font = this->font();
    // Measures the text wrapped at the label's width. The width is checked too, since a single
    // long word cannot be wrapped and may stick out.
    const auto fits = [&](const QFont &f) {
        const QRect needed =
            QFontMetrics(f).boundingRect(QRect(QPoint(0, 0), m_info->size()), Qt::AlignCenter | Qt::TextWordWrap, text);
        return needed.height() <= m_info->height() && needed.width() <= m_info->width();
    };
    // Goes down from 13.5 in half-point steps and stops at 7, even if the text still does not fit
    // there.
    while (!fits(font) && font.pointSizeF() > 7)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    m_info->setFont(font);
}

frmInfo *infoWindow()
{
    // Turns null if the window is deleted elsewhere, and the next call then makes a new one.
    static QPointer<frmInfo> window;
    // Widgets cannot be created without a QApplication, so callers must expect nullptr here.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (!window)
        window = new frmInfo;
    return window;
}
