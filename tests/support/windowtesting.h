#pragma once

#include "gui/windowlist.h"
#include "platform/menu/CommandBar.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// A main window's MDI area and window list for the window tests, and small
// helpers that drive a window through its named controls.
struct WindowHost {
    QMdiArea area;
    menu::CommandBar bar;

    WindowHost()
    {
        area.resize(1400, 900);
        area.show();
        bar.addBand(kWindowBand, kWindowBand, menu::BandType::Popup);
        setWindowHost(&area, &bar);
    }
    ~WindowHost()
    {
        for (QMdiSubWindow *sub : area.subWindowList())
            delete sub;
        setWindowHost(nullptr, nullptr);
    }
};

template <typename T> T *control(QWidget *window, const QString &name)
{
    T *c = window->findChild<T *>(name);
    EXPECT_NE(c, nullptr) << "no control " << name.toStdString();
    return c;
}

inline void press(QWidget *window, const QString &name)
{
    if (auto *b = control<QAbstractButton>(window, name))
        b->click();
}

inline QString boxText(QWidget *window, int index)
{
    auto *b = control<QLineEdit>(window, QStringLiteral("edtDisplay_%1").arg(index));
    return b ? b->text() : QString();
}

// Types into a visible box as the user does: select all, then the keys.
inline void typeInto(QWidget *window, int index, const QString &text)
{
    auto *b = control<QLineEdit>(window, QStringLiteral("edtDisplay_%1").arg(index));
    if (!b)
        return;
    b->selectAll();
    if (text.isEmpty())
        QTest::keyClick(b, Qt::Key_Delete);
    else
        QTest::keyClicks(b, text);
}

inline void clickRow(widgets::DataGrid *grid, int row, Qt::KeyboardModifiers modifiers = {})
{
    QTableView *view = grid->view();
    int column = 0;
    while (view->isColumnHidden(column))
        ++column;
    const QPoint cell = view->visualRect(view->model()->index(row, column)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell);
}

// The user picks a row of a combo's list.
inline void pick(widgets::DataCombo *combo, int row)
{
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}
