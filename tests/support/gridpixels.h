#pragma once

#include "platform/widgets/DataGrid.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTableView>
#include <algorithm>
#include <cstdlib>

// What a grid shows of a cell's text, read from its pixels: the number of
// pixel rows that hold ink of the text, as the grid draws it between its grid
// lines and as the same font and colours draw it with room all round. A text
// cut at the cell's border has fewer rows drawn than alone.
namespace gridpixels {

inline bool isInk(QRgb pixel, QRgb back)
{
    return std::abs(qRed(pixel) - qRed(back)) + std::abs(qGreen(pixel) - qGreen(back)) +
               std::abs(qBlue(pixel) - qBlue(back)) >
           96;
}

inline int inkRows(const QImage &image, const QRect &area, QRgb back)
{
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x)
            ink = isInk(image.pixel(x, y), back);
        rows += ink;
    }
    return rows;
}

struct CellInk {
    int drawn = 0;
    int alone = 0;
};

// The cell's column is to be wider than its text, the grid shown.
inline CellInk cellInk(widgets::DataGrid &grid, int row, int column)
{
    QTableView *view = grid.view();
    const QImage shown = view->viewport()->grab().toImage();
    const QRect cell = view->visualRect(view->model()->index(row, column));
    const QString text = grid.cellText(row, column);
    const QFontMetrics metrics(view->font());
    const int width = metrics.horizontalAdvance(text);
    const QRgb back = shown.pixel(cell.right() - 2, cell.center().y());
    const QRect across(cell.left(), cell.top(), std::min(cell.width() - 3, width + 8), cell.height());

    const QColor fore = grid.effectiveForeColor(row, column).isValid() ? grid.effectiveForeColor(row, column)
                                                                       : view->palette().color(QPalette::Text);
    QImage alone(width + 40, metrics.height() * 4, QImage::Format_RGB32);
    alone.fill(back);
    {
        QPainter painter(&alone);
        painter.setFont(view->font());
        painter.setPen(fore);
        painter.drawText(QPoint(20, metrics.height() * 2), text);
    }
    return {inkRows(shown, across, back), inkRows(alone, alone.rect(), back)};
}

} // namespace gridpixels
