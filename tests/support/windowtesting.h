#pragma once

#include "gui/windowlist.h"
#include "gui/windowregistry.h"
#include "platform/menu/CommandBar.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

// Counts the events of the given types that reach a widget (or any object).
class EventCount : public QObject {
public:
    EventCount(QObject *watched, std::initializer_list<QEvent::Type> types) : m_types(types)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (std::find(m_types.begin(), m_types.end(), event->type()) != m_types.end())
            ++count;
        return false;
    }

private:
    std::vector<QEvent::Type> m_types;
};
// Presses and keys that reach a control.
inline std::unique_ptr<EventCount> inputCount(QWidget *control)
{
    return std::make_unique<EventCount>(
        control, std::initializer_list<QEvent::Type>{QEvent::MouseButtonPress, QEvent::KeyPress});
}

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

    // The user goes to another window and comes back: the window is activated anew.
    void activateAgain(QWidget *window)
    {
        if (!elsewhere) {
            elsewhere = new QWidget;
            area.addSubWindow(elsewhere)->show();
        }
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(elsewhere->parentWidget()));
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window->parentWidget()));
        QCoreApplication::processEvents();
    }

private:
    QWidget *elsewhere = nullptr;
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

// The rows a choice lists, as its list shows them (what tells rows of one
// name apart included).
inline QStringList listedTexts(const widgets::DataCombo *combo)
{
    QStringList texts;
    for (int r = 0; r < combo->rows(); ++r)
        texts << combo->rowText(r);
    return texts;
}

// The row of a keyed choice whose "REF" is key; -1 when none has it.
inline int rowOfKey(const widgets::DataCombo *combo, const QString &key)
{
    for (int r = 0; r < combo->rows(); ++r)
        if (combo->cellAt(r, QStringLiteral("REF")) == key)
            return r;
    return -1;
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

// Types text as keys; characters beyond ASCII (umlauts) come as the text of a key.
inline void typeKeys(QWidget *box, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(box, &press);
        }
    }
}

// The user types over what a choice shows: its window active, the box's text
// selected, then the keys.
inline void typeOver(QComboBox *combo, const QString &text)
{
    QApplication::setActiveWindow(combo->window());
    combo->setFocus();
    combo->lineEdit()->selectAll();
    typeKeys(combo, text);
}

// Where the user clicks to open a combo's list: its arrow.
inline QPoint arrowOf(QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.subControls = QStyle::SC_All;
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo).center();
}

// The middle of the row's first visible cell.
inline QPoint rowPoint(widgets::DataGrid *grid, int row)
{
    QTableView *view = grid->view();
    int column = 0;
    while (view->isColumnHidden(column))
        ++column;
    return view->visualRect(view->model()->index(row, column)).center();
}

inline void clickRow(widgets::DataGrid *grid, int row, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, modifiers, rowPoint(grid, row));
}

// Only the press of a click: what a grid gets when a question shown on the
// press takes the release.
inline void pressRow(widgets::DataGrid *grid, int row)
{
    QTest::mousePress(grid->view()->viewport(), Qt::LeftButton, {}, rowPoint(grid, row));
}

// The lines of a window's log grid (dbgOutput), top to bottom.
inline QStringList logLines(QWidget *window)
{
    auto *grid = control<widgets::DataGrid>(window, QStringLiteral("dbgOutput"));
    QStringList lines;
    for (int row = 0; grid && row < grid->rowCount(); ++row)
        lines << grid->cellText(row, 0);
    return lines;
}

// The user picks a row of a combo's list.
inline void pick(widgets::DataCombo *combo, int row)
{
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

// The room the child windows have in a 1024×768 main window under a window
// manager: the screen less the window's title bar, menu, toolbar and status bar.
inline const QSize kSmallestWorkspace{1024, 660};

// Each window of the list opens whole in that room: its frame fits, and no
// button is squeezed below what its caption needs.
inline void expectWindowsFit(WindowHost &host, const std::vector<WindowEntry> &windows)
{
    host.area.resize(kSmallestWorkspace);
    for (const WindowEntry &entry : windows) {
        QWidget *window = entry.factory();
        const QString name = window->metaObject()->className();
        SCOPED_TRACE(name.toStdString());
        PRJ_ShowDialogWindow(entry.ids.front(), window);
        QWidget *frame = window->parentWidget();
        ASSERT_NE(frame, nullptr);
        EXPECT_LE(frame->width(), kSmallestWorkspace.width());
        EXPECT_LE(frame->height(), kSmallestWorkspace.height());
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->isVisible()) {
                // A button made narrow on purpose ("...") counts at its own maximum.
                EXPECT_GE(button->width(), std::min(button->minimumSizeHint().width(), button->maximumWidth()))
                    << button->objectName().toStdString();
            }
        }
        // No caption is cut, and a box for a few characters shows them all.
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()) {
                EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
            }
        }
        for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
            if (box->isVisible() && box->maxLength() <= 6) {
                // The text stands inside the frame and a margin of 2 pixels on each side.
                const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
                EXPECT_GE(box->width() - 2 * (frame + 2),
                          box->fontMetrics().horizontalAdvance(QString(box->maxLength(), QLatin1Char('0'))))
                    << box->objectName().toStdString();
            }
        }
        delete frame;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
