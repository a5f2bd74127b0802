#include "platform/base/colornumber.h"

#include <QGuiApplication>
#include <QPalette>

namespace colors {

namespace {

QColor systemColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 0:  // scroll bar
    case 15: // button face
    case 22: // 3D light
        return palette.color(QPalette::Button);
    case 1:  // desktop
    case 12: // MDI background
        return palette.color(QPalette::Dark);
    case 2:  // active caption
    case 13: // highlight
        return palette.color(QPalette::Highlight);
    case 3:  // inactive caption
    case 16: // button shadow
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 4: // menu
    case 5: // window
        return palette.color(QPalette::Base);
    case 6:  // window frame
    case 21: // 3D dark shadow
        return palette.color(QPalette::Shadow);
    case 7: // menu text
    case 8: // window text
        return palette.color(QPalette::Text);
    case 9:  // caption text
    case 14: // highlighted text
        return palette.color(QPalette::HighlightedText);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 20: // 3D highlight
        return palette.color(QPalette::Light);
    case 23: // tool tip text
        return palette.color(QPalette::ToolTipText);
    case 24: // tool tip background
        return palette.color(QPalette::ToolTipBase);
    default:
        return QColor();
    }
}

} // namespace

QColor colorFromNumber(qint64 number)
{
    if (number < 0) {
        const quint32 bits = static_cast<quint32>(number);
        if ((bits & 0xFFFFFF00u) != 0x80000000u)
            return QColor();
        return systemColor(static_cast<int>(bits & 0xFFu));
    }
    if (number > 0xFFFFFF)
        return QColor();
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                  static_cast<int>((number >> 16) & 0xFF));
}

qint64 numberFromColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return rgb.red() + 256 * rgb.green() + 65536 * rgb.blue();
}

} // namespace colors
