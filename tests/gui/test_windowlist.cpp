/*
 * Checks how child windows are opened, listed, placed, tiled and closed in an MDI area whose
 * Window band mirrors what is open. The fixture makes an area and a command bar the window host;
 * PRJ_ShowDialogWindow then puts a widget into a frame of that area and lists it in the band under
 * the given id, and closing the window takes frame and entry away. The tests read the outcome from
 * the area's sub-window list and from entries(). Stored places are in twips, 15 to a pixel, while
 * the frames are compared in pixels.
 */
#include "gui/MdiChild.h"
#include "gui/formlook.h"
#include "gui/windowlist.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/menu/CommandBar.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A main window's MDI area with the Window band and its three fixed tools.
class WindowList : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.resize(800, 500);
        area.show();
        bar.addBand(kWindowBand, kWindowBand, menu::BandType::Popup);
        // entries() skips exactly these three tools, so a change in their number has to be made
        // there too.
        for (int id : {60010, 60020, 60030}) {
            menu::Tool t;
            t.id = id;
            t.caption = QStringLiteral("fest %1").arg(id);
            bar.addTool(kWindowBand, t);
        }
        setWindowHost(&area, &bar);
    }
    // Runs before area and bar are destroyed, so the host does not go on pointing at them.
    void TearDown() override { setWindowHost(nullptr, nullptr); }

    // The window has no parent yet; it belongs to the area once PRJ_ShowDialogWindow has given it
    // a frame.
    QWidget *newWindow(const QString &caption)
    {
        auto *w = new QLabel(caption);
        w->setWindowTitle(caption);
        w->resize(300, 200);
        return w;
    }
    // Returns copies, so a list taken at one moment can still be checked after the band has
    // changed. The three fixed tools must be there, or begin() + 3 would run past the end.
    std::vector<menu::Tool> entries() const
    {
        const auto &tools = bar.band(kWindowBand)->tools;
        return std::vector<menu::Tool>(tools.begin() + 3, tools.end());
    }

    QMdiArea area;
    menu::CommandBar bar;
};

} // namespace

TEST_F(WindowList, OpeningTwiceListsOnceAndBringsTheWindowToTheFront)
{
    QWidget *events = newWindow(QStringLiteral("Veranstaltungen"));
    PRJ_ShowDialogWindow(40010, events);
    QWidget *races = newWindow(QStringLiteral("Läufe"));
    PRJ_ShowDialogWindow(40020, races);
    EXPECT_EQ(area.activeSubWindow()->widget(), races);

    // The same id with the same widget must find the existing frame: still two frames and two
    // entries, with the focus back on the first window.
    PRJ_ShowDialogWindow(40010, events);
    EXPECT_EQ(area.subWindowList().size(), 2);
    EXPECT_EQ(area.activeSubWindow()->widget(), events);

    const auto listed = entries();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].id, 40010);
    EXPECT_EQ(listed[0].name, QStringLiteral("Dialog_40010"));
    EXPECT_EQ(listed[0].caption, QStringLiteral("Veranstaltungen"));
    EXPECT_TRUE(listed[0].beginGroup);  // first entry after the fixed tools
    EXPECT_FALSE(listed[1].beginGroup); // other entries were listed already
    EXPECT_EQ(controlTag(events), QStringLiteral("40010"));
}

TEST_F(WindowList, MinimisedWindowIsRestoredWhenOpenedAgain)
{
    QWidget *w = newWindow(QStringLiteral("Vereine"));
    PRJ_ShowDialogWindow(40060, w);
    QMdiSubWindow *sub = area.subWindowList().first();
    sub->showMinimized();
    ASSERT_TRUE(sub->isMinimized());
    PRJ_ShowDialogWindow(40060, w);
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(area.activeSubWindow(), sub);
}

TEST_F(WindowList, ClosingTheWindowTakesItsEntriesAway)
{
    QWidget *first = newWindow(QStringLiteral("Teilnehmer"));
    PRJ_ShowDialogWindow(40070, first);
    QWidget *second = newWindow(QStringLiteral("Vereine"));
    PRJ_ShowDialogWindow(40060, second);
    QPointer<QWidget> guard = first;

    area.subWindowList().first()->close();
    const auto listed = entries(); // at once, before the window is deleted
    // No event loop runs in the test, so the pending deletion is delivered by hand; only then can
    // the QPointer show that the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()); // closed windows are gone, not hidden
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, 40060);

    // Opened again after closing: a new window, listed again, again first after the fixed tools.
    QWidget *again = newWindow(QStringLiteral("Teilnehmer"));
    PRJ_ShowDialogWindow(40070, again);
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(WindowList, WindowThatRefusesToCloseStaysListed)
{
    // Stands for a window that may veto its close: while queryUnload returns false, frame and
    // entry must both stay; once allow is set, the same close takes them away.
    struct Refusing : MdiChild {
        bool allow = false;
        bool queryUnload() override { return allow; }
    };
    auto *w = new Refusing;
    w->setWindowTitle(QStringLiteral("Ergebnisse"));
    PRJ_ShowDialogWindow(40130, w);
    area.subWindowList().first()->close();
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(entries().size(), 1u);
    w->allow = true;
    area.subWindowList().first()->close();
    EXPECT_TRUE(entries().empty());
}

namespace {

// A working window with the usual "&Beenden" and a text box, of fixed size or not.
class WorkingWindow : public MdiChild {
public:
    // A fixed window gets its size as a hard limit, so neither the layout nor the frame can change
    // it; a resizable one merely starts at that size.
    explicit WorkingWindow(bool fixed, const QSize &size = QSize(300, 200))
    {
        setWindowTitle(QStringLiteral("Arbeitsfenster"));
        box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("edtName"));
        body()->addWidget(box);
        beenden = new QPushButton(QStringLiteral("&Beenden"), this);
        beenden->setObjectName(QStringLiteral("cmdBeenden"));
        body()->addWidget(beenden);
        // This closes the child and not the frame around it, so the frame has to follow by itself.
        connect(beenden, &QPushButton::clicked, this, &QWidget::close);
        if (fixed) {
            useFixedFrame(false);
            setFixedSize(size);
        } else {
            resize(size);
        }
    }
    // Takes twips, and may be called before or after the window has its frame.
    void restoreAt(const QPoint &twips) { placeAt(twips); }
    QLineEdit *box;
    QPushButton *beenden;
};

} // namespace

TEST_F(WindowList, EveryWayOfClosingAChildTakesItsFrameAlong)
{
    struct Way {
        const char *name;
        std::function<void(WorkingWindow *)> close;
    };
    const Way ways[] = {
        {"its own close", [](WorkingWindow *w) { w->close(); }},
        {"its \"&Beenden\"", [](WorkingWindow *w) { w->beenden->click(); }},
        {"Esc in a box",
         [](WorkingWindow *w) {
             w->box->setFocus();
             QTest::keyClick(w->box, Qt::Key_Escape);
         }},
        {"Ctrl+F4 in a box",
         [](WorkingWindow *w) {
             // The frame's own close key is the platform's: Ctrl+F4 offscreen
             // and under Windows, Ctrl+W under X11. Made Ctrl+W here as under
             // X11, so that only the program's own shortcut can close.
             const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
             for (QAction *action : w->parentWidget()->findChildren<QAction *>()) {
                 QList<QKeySequence> keys = action->shortcuts();
                 // removeAll returns how many keys it took out, so only an action that had Ctrl+F4
                 // is changed, and its other keys stay.
                 if (keys.removeAll(ctrlF4) > 0)
                     action->setShortcuts(keys << QKeySequence(Qt::CTRL | Qt::Key_W));
             }
             w->box->setFocus();
             QTest::keyClick(w->box, Qt::Key_F4, Qt::ControlModifier);
         }},
        {"the frame's close box", [](WorkingWindow *w) { qobject_cast<QMdiSubWindow *>(w->parentWidget())->close(); }},
        {"the main window closing all", [this](WorkingWindow *) { area.closeAllSubWindows(); }},
    };
    // Qt matches a shortcut only in the active window, so the area must be active before a key is
    // sent.
    QApplication::setActiveWindow(&area);
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        QPointer<WorkingWindow> w = new WorkingWindow(true);
        PRJ_ShowDialogWindow(40020, w);
        ASSERT_EQ(area.subWindowList().size(), 1);
        way.close(w);
        // Closed windows are deleted later, through the event queue. Without this call w would not
        // be null yet, and the next way could start beside remains of this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_TRUE(area.subWindowList().isEmpty());
        EXPECT_TRUE(entries().empty());
    }
}

TEST_F(WindowList, ARestoredPositionLiesInsideASmallWorkspace)
{
    area.resize(640, 480);
    const QSize room = area.viewport()->size();
    struct Case {
        const char *name;
        QPoint twips;
        QSize size;
        QPoint expected; // -1: flush with the right or bottom edge
    };
    // Divided by 15, 1500 and 300 twips are 100 and 20 pixels. 30000 and 22500 are 2000 and 1500,
    // far outside a 640 by 480 area, so the frame is pushed back to the right and bottom edges.
    // -3000 and -1500 are -200 and -100 and end at 0. Each axis is handled by itself: the window
    // that is too wide goes to x 0 but keeps y 20.
    const Case cases[] = {
        {"inside stays", {1500, 300}, {300, 200}, {100, 20}},
        {"saved on a larger screen", {30000, 22500}, {300, 200}, {-1, -1}},
        {"above and left of the area", {-3000, -1500}, {300, 200}, {0, 0}},
        {"wider than the area", {1500, 300}, {room.width() + 100, 200}, {0, 20}},
        {"larger than the area", {7500, 7500}, {room.width() + 100, room.height() + 100}, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The place may come before the window has a frame, when it has to be kept until the frame
        // exists, or afterwards; both orders must end at the same spot.
        for (bool loadedFirst : {true, false}) {
            auto *w = new WorkingWindow(true, c.size);
            if (loadedFirst)
                w->restoreAt(c.twips); // while loading, before the window has its frame
            PRJ_ShowDialogWindow(40120, w);
            if (!loadedFirst)
                w->restoreAt(c.twips);
            QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
            // The frame's size is known only now, so -1 is resolved here: a frame 310 wide in a
            // room 640 wide is expected at x 330.
            const QPoint expected(c.expected.x() < 0 ? room.width() - sub->width() : c.expected.x(),
                                  c.expected.y() < 0 ? room.height() - sub->height() : c.expected.y());
            EXPECT_EQ(sub->pos(), expected) << (loadedFirst ? "restored while loading" : "restored when shown");
            // The frame owns w and deletes it too, so the next round starts with an empty area.
            delete sub;
        }
    }
}

TEST_F(WindowList, AStoredPositionIsReadAsANumberAndAnUnreadableOneGoesToTheFallback)
{
    const QString section = QStringLiteral("PositionTest");
    const QSize room = area.viewport()->size();
    // A null text means that the key is not written at all, which is a different case from a key
    // whose text cannot be read.
    constexpr const char *kNone = nullptr;
    struct Case {
        const char *name;
        const char *left;
        const char *top;
        QPoint fallback; // twips
        QPoint expected; // pixels; -1: flush with the right or bottom edge
    };
    // One unreadable number discards the whole place: "1500" with "oben" gives the fallback 1665,
    // 705, which is 111, 47 in pixels, and not 100, 47. A key that is merely absent does not
    // discard the other: "1500" alone still gives x 100. Comma and point both count as the decimal
    // sign, and 1500.5 rounds to 1500 while 299.5 rounds to 300, the even neighbours.
    const Case cases[] = {
        {"none: the corner", kNone, kNone, {}, {0, 0}},
        {"none: the window's own place", kNone, kNone, {1665, 705}, {111, 47}},
        {"one key absent", "1500", kNone, {}, {100, 0}},
        {"numbers", "1500", "300", {1665, 705}, {100, 20}},
        {"blanks around a number", " 1500 ", "300", {}, {100, 20}},
        {"a fraction rounds half to even", "1500,5", "299.5", {}, {100, 20}},
        {"a text that is no number: the corner", "links", "300", {}, {0, 0}},
        {"a number with text after it is no number", "1500px", "300", {}, {0, 0}},
        {"an unreadable place with a fallback", "1500", "oben", {1665, 705}, {111, 47}},
        {"off the screen to the right and below", "300000", "225000", {}, {-1, -1}},
        {"off the screen to the left and above", "-4500", "-3000", {}, {0, 0}},
        {"far beyond any number of pixels", "99999999999999", "-99999999999999", {}, {-1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Keys of the previous case would otherwise stand in for the ones this case leaves out.
        settings::DeleteSetting(appTitle(), section);
        if (c.left)
            settings::SaveSetting(appTitle(), section, QStringLiteral("Form Left"), QString::fromUtf8(c.left));
        if (c.top)
            settings::SaveSetting(appTitle(), section, QStringLiteral("Form Top"), QString::fromUtf8(c.top));
        auto *w = new WorkingWindow(true, QSize(300, 200));
        w->restorePosition(section, c.fallback);
        PRJ_ShowDialogWindow(40120, w);
        QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        // In the last case 99999999999999 twips are about 6.7 million million pixels, more than an
        // int holds. The place must be limited before it becomes an int, or it could wrap round to
        // the wrong edge.
        const QPoint expected(c.expected.x() < 0 ? room.width() - sub->width() : c.expected.x(),
                              c.expected.y() < 0 ? room.height() - sub->height() : c.expected.y());
        EXPECT_EQ(sub->pos(), expected);
        delete sub;
    }
    // The settings are not part of the fixture, so the section is taken out again for whatever
    // runs next.
    settings::DeleteSetting(appTitle(), section);
}

TEST_F(WindowList, AResizableWindowLargerThanASmallWorkspaceIsMadeToFit)
{
    area.resize(640, 480);
    const QSize room = area.viewport()->size();
    auto *w = new WorkingWindow(false);
    w->restoreAt(QPoint(1500, 750));
    PRJ_ShowDialogWindow(40120, w);
    QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    // The window takes its size when activated, larger than the room.
    sub->resize(room.width() + 150, room.height() + 120);
    // The resize alone has to bring this about: the frame was put at 100, 50 and nothing places it
    // again, yet it must move to the corner and shrink to the room.
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_EQ(sub->size(), room);
    // Inside the room a resizable window keeps its size.
    sub->resize(300, 200);
    sub->move(20, 20);
    // 300 twips are 20 pixels, where the frame already lies, so this shows that placing a window
    // that fits leaves its size alone.
    w->restoreAt(QPoint(300, 300));
    EXPECT_EQ(sub->size(), QSize(300, 200));
    delete sub;
}

TEST_F(WindowList, APositionFollowsTheWindowsLaterSizeUntilTheUserMovesIt)
{
    area.resize(640, 480);
    const QSize room = area.viewport()->size();
    auto *w = new WorkingWindow(true, QSize(200, 100));
    w->restoreAt(QPoint(1500, 750)); // 100, 50 pixels
    PRJ_ShowDialogWindow(40120, w);
    QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_EQ(sub->pos(), QPoint(100, 50));
    // The window takes its final size when activated: it stays inside.
    w->setFixedSize(room.width() - 60, 100);
    // Passes the child's new fixed size on to the frame at once, without waiting for the event
    // loop.
    sub->adjustSize();
    // Makes sure the case is a real one: the frame is at least room - 60 wide, so at x 100 it
    // would stick out by 40 or more. Only x then has to give way; y stays 50.
    ASSERT_GT(sub->width() + 100, room.width());
    EXPECT_EQ(sub->pos(), QPoint(room.width() - sub->width(), 50));

    // Moved by the user, the window goes where it is put.
    QTest::mousePress(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, 5));
    // The press and release hit the title bar, 5 pixels below the frame's top. They are needed
    // because move() looks the same whether the user or the program caused it.
    QTest::mouseRelease(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, 5));
    sub->move(room.width() - 50, 10);
    w->setFixedSize(room.width() - 70, 100);
    sub->adjustSize();
    // Only 50 pixels of the frame are inside the room now, and the later change of size must not
    // pull it back as it did above.
    EXPECT_EQ(sub->pos(), QPoint(room.width() - 50, 10));
}

TEST_F(WindowList, TilingGivesStripsButFixedWindowsKeepTheirSize)
{
    area.resize(800, 600);
    const QRect room = area.viewport()->rect();
    auto *teams = new WorkingWindow(true, QSize(500, 260));
    PRJ_ShowDialogWindow(40120, teams);
    auto *list = new WorkingWindow(false);
    PRJ_ShowDialogWindow(40070, list);
    auto *other = new WorkingWindow(false);
    PRJ_ShowDialogWindow(40060, other);
    QMdiSubWindow *fixedFrame = qobject_cast<QMdiSubWindow *>(teams->parentWidget());
    // Taken before tiling, and with the frame's borders and title bar, so that any change by the
    // tiling shows.
    const QSize fixedSize = fixedFrame->size();
    // Tiling has to bring a maximised window back to normal first, or it could not become a strip.
    qobject_cast<QMdiSubWindow *>(list->parentWidget())->showMaximized();

    tileChildWindows(&area);
    EXPECT_EQ(fixedFrame->size(), fixedSize);
    EXPECT_TRUE(room.contains(fixedFrame->geometry()));
    int covered = 0;
    for (QMdiSubWindow *sub : area.subWindowList()) {
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_TRUE(room.contains(sub->geometry())) << sub->geometry().y() << "+" << sub->height();
        if (sub != fixedFrame) {
            EXPECT_EQ(sub->width(), room.width());
            // The strips do not cover the fixed window.
            EXPECT_FALSE(sub->geometry().intersects(fixedFrame->geometry()));
        }
        // The fixed frame counts as well: in a room 600 high, a fixed frame of 290 leaves 310 for
        // the two strips together, and no pixel may be lost in dividing them.
        covered += sub->height();
    }
    EXPECT_EQ(covered, room.height());

    // More fixed height than the area has: each still lies inside, none shrinks.
    area.resize(800, 300);
    // The fixed frame is more than 260 high, so less than 40 of the 300 remain for two strips.
    // Overlapping is therefore not checked any more, only that each frame lies inside.
    tileChildWindows(&area);
    EXPECT_EQ(fixedFrame->size(), fixedSize);
    for (QMdiSubWindow *sub : area.subWindowList())
        EXPECT_TRUE(area.viewport()->rect().contains(sub->geometry()));
}

// A window of fixed size opened, or brought back, beside a maximised one comes
// at its own size with its frame and title, and the maximised one stays
// maximised behind it; a resizable window follows the maximised one as before.
TEST_F(WindowList, AFixedWindowBesideAMaximisedOneKeepsItsFrameAndTheOtherStaysMaximised)
{
    area.resize(800, 600);
    area.show();
    QApplication::setActiveWindow(&area);
    auto frameOf = [](QWidget *w) { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); };
    auto *print = new WorkingWindow(false);
    PRJ_ShowDialogWindow(40070, print);
    frameOf(print)->showMaximized();

    auto *teams = new WorkingWindow(true, QSize(400, 250));
    PRJ_ShowDialogWindow(40120, teams);
    // Used after each way of coming to the front, since opening, reopening and switching must all
    // end in the same state.
    auto expectFixedOverMaximised = [&] {
        EXPECT_EQ(area.activeSubWindow(), frameOf(teams));
        EXPECT_FALSE(frameOf(teams)->isMaximized());
        EXPECT_EQ(teams->size(), QSize(400, 250));
        EXPECT_GT(frameOf(teams)->height(), teams->height()) << "the frame keeps its title bar";
        EXPECT_TRUE(frameOf(print)->isMaximized());
    };
    expectFixedOverMaximised();

    // Puts the fixed window behind the maximised one, so that the next call brings back a window
    // already open instead of opening it.
    PRJ_ShowDialogWindow(40070, print);
    EXPECT_EQ(area.activeSubWindow(), frameOf(print));
    EXPECT_TRUE(frameOf(print)->isMaximized());
    PRJ_ShowDialogWindow(40120, teams);
    expectFixedOverMaximised();
    // With two windows, the first step goes to print and the second back to teams. This switches
    // through Qt itself and not through PRJ_ShowDialogWindow, so the rule must hold there too.
    area.activatePreviousSubWindow();
    area.activateNextSubWindow();
    expectFixedOverMaximised();

    auto *other = new WorkingWindow(false);
    PRJ_ShowDialogWindow(40060, other);
    // The active window before this was teams, which is not maximised; the new window has to
    // follow print, the maximised one behind it.
    EXPECT_TRUE(frameOf(other)->isMaximized());
}

TEST_F(WindowList, OneWindowUnderTwoIdsHasTwoEntriesAndLosesBothOnClose)
{
    QWidget *w = newWindow(QStringLiteral("Stammdaten sichern"));
    PRJ_ShowDialogWindow(1, w);
    PRJ_ShowDialogWindow(20030, w);
    EXPECT_EQ(area.subWindowList().size(), 1);
    ASSERT_EQ(entries().size(), 2u);
    // The tag holds one id only, the one the window was last opened under, so it cannot be used to
    // find all entries of a window.
    EXPECT_EQ(controlTag(w), QStringLiteral("20030"));

    area.subWindowList().first()->close();
    EXPECT_TRUE(entries().empty());
}

TEST_F(WindowList, EntryLeftInTheBandIsTakenOverByTheWindow)
{
    // An entry without window, as a saved menu layout may bring it back.
    menu::Tool stale;
    stale.id = 40030;
    stale.name = QStringLiteral("Dialog_40030");
    stale.caption = QStringLiteral("alt");
    // The entry has the id and name that the window's own entry will get, so opening the window
    // must reuse it and replace the old caption instead of adding a second one.
    bar.addTool(kWindowBand, stale);

    QWidget *w = newWindow(QStringLiteral("Altersklassen"));
    PRJ_ShowDialogWindow(40030, w);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].caption, QStringLiteral("Altersklassen"));
    EXPECT_EQ(controlTag(w), QStringLiteral("40030"));
    area.subWindowList().first()->close();
    EXPECT_TRUE(entries().empty());
}

TEST_F(WindowList, CentringChildWindows)
{
    QWidget *w = newWindow(QStringLiteral("Disziplinen"));
    PRJ_ShowDialogWindow(40040, w);
    QMdiSubWindow *sub = area.subWindowList().first();
    const QSize usable = area.viewport()->size();

    sub->setGeometry(5, 5, 300, 200);
    PRJ_CenterForm(&area, w);
    // In a viewport of 800 by 500 a frame of 300 by 200 goes to 250, 150.
    EXPECT_EQ(sub->pos(), QPoint((usable.width() - 300) / 2, (usable.height() - 200) / 2));

    // Plain centring would give -100, -50 here and put the title bar out of reach, so negative
    // values must become 0.
    sub->setGeometry(5, 5, usable.width() + 200, usable.height() + 100); // larger than the area
    PRJ_CenterForm(&area, w);
    EXPECT_EQ(sub->pos(), QPoint(0, 0));

    sub->showMaximized();
    const QRect maximised = sub->geometry();
    PRJ_CenterForm(&area, w);
    EXPECT_EQ(sub->geometry(), maximised);

    sub->showMinimized();
    const QPoint minimised = sub->pos();
    // Here the frame itself is passed and not the widget in it. A minimised window, like the
    // maximised one before, must stay where it is.
    PRJ_CenterForm(&area, sub);
    EXPECT_EQ(sub->pos(), minimised);
}

TEST_F(WindowList, HoverTestCountsTheEdgesAsInside)
{
    QWidget window;
    window.resize(300, 200);
    auto *button = new QLabel(&window);
    button->setObjectName(QStringLiteral("cmdSpeichern"));
    button->setGeometry(50, 40, 100, 30);
    window.show();
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    struct Case {
        QPoint local;
        bool over;
    };
    // The button spans 50 to 150 across and 40 to 70 down, with both ends counted. QRect::contains
    // would refuse 150, 70, because a QRect 100 wide from 50 ends at 149.
    const Case cases[] = {
        {{50, 40}, true},   {{150, 70}, true},  {{100, 55}, true},  {{49, 55}, false},
        {{151, 55}, false}, {{100, 39}, false}, {{100, 71}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.local.x()).arg(c.local.y()).toStdString());
        // Set anew for each point, since a miss must leave the old name standing and not clear it.
        gHoverControlName = QStringLiteral("vorher");
        PRJ_CheckMouseOver(button, origin + c.local);
        EXPECT_EQ(gHoverControlName, c.over ? QStringLiteral("cmdSpeichern") : QStringLiteral("vorher"));
    }
}

// Closing every window at once (the main window's close) asks each window
// with typing about it while that window is in front, so the user sees what
// the question is about; a window without typing is closed without a word,
// and "Abbrechen" keeps every window as it is.
TEST_F(WindowList, EachWindowAsksAboutItsTypingInFrontWhenAllAreClosed)
{
    ScriptedUiGuard ui;
    const auto open = [](const QString &title, const QString &typed, int id) {
        auto *w = new WorkingWindow(false);
        w->setWindowTitle(title);
        w->box->setText(typed);
        // The three functions tell whether there is typing, save it and drop it. Text in the box
        // counts as typing, so after "Nein" has cleared it the window has nothing left to ask
        // about.
        w->setTypedInput({[w] { return !w->box->text().isEmpty(); }, [] { return true; }, [w] { w->box->clear(); }});
        PRJ_ShowDialogWindow(id, w);
        return w;
    };
    open(QStringLiteral("Ergebnisse"), QStringLiteral("Meierneu"), 40130);
    open(QStringLiteral("Vereine"), QStringLiteral("LG Nord"), 40070);
    open(QStringLiteral("Ruhig"), QString(), 40080);
    // The window in front has no typing, so the two others must each be brought forward before
    // their question comes.
    ASSERT_EQ(area.activeSubWindow()->widget()->windowTitle(), QStringLiteral("Ruhig"));

    QStringList inFront;
    ui->whileMessageShows = [&](const QString &) {
        QMdiSubWindow *active = area.activeSubWindow();
        // WorkingWindow has no Q_OBJECT, so qobject_cast cannot be used for it.
        auto *w = active ? dynamic_cast<WorkingWindow *>(active->widget()) : nullptr;
        // The window in front is the one whose typing is asked about.
        inFront << (w && !w->box->text().isEmpty() ? w->windowTitle() : QStringLiteral("(keines)"));
    };
    // "Abbrechen" to the first question ends the round: no other window asks,
    // every window keeps its typing.
    ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
    EXPECT_FALSE(closeEveryWindow(&area));
    EXPECT_EQ(inFront.size(), 1);
    // The window without typing must still be there too, although it had nothing to ask: nothing
    // is closed before the questions are settled.
    EXPECT_EQ(area.subWindowList().size(), 3);
    EXPECT_TRUE(ui->allAnswersUsed());

    inFront.clear();
    // One answer for each of the two windows with typing; a question about the third would find no
    // answer waiting.
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    EXPECT_TRUE(closeEveryWindow(&area));
    // The order in which the windows ask is left open, so the titles are sorted before they are
    // compared.
    inFront.sort();
    EXPECT_EQ(inFront.join(QStringLiteral(", ")).toStdString(), "Ergebnisse, Vereine");
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(ui->allAnswersUsed());
}
