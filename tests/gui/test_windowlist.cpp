#include "gui/MdiChild.h"
#include "gui/formlook.h"
#include "gui/windowlist.h"
#include "platform/menu/CommandBar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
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
        for (int id : {60010, 60020, 60030}) {
            menu::Tool t;
            t.id = id;
            t.caption = QStringLiteral("fest %1").arg(id);
            bar.addTool(kWindowBand, t);
        }
        setWindowHost(&area, &bar);
    }
    void TearDown() override { setWindowHost(nullptr, nullptr); }

    QWidget *newWindow(const QString &caption)
    {
        auto *w = new QLabel(caption);
        w->setWindowTitle(caption);
        w->resize(300, 200);
        return w;
    }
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

TEST_F(WindowList, OneWindowUnderTwoIdsHasTwoEntriesAndLosesBothOnClose)
{
    QWidget *w = newWindow(QStringLiteral("Stammdaten sichern"));
    PRJ_ShowDialogWindow(1, w);
    PRJ_ShowDialogWindow(20030, w);
    EXPECT_EQ(area.subWindowList().size(), 1);
    ASSERT_EQ(entries().size(), 2u);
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
    EXPECT_EQ(sub->pos(), QPoint((usable.width() - 300) / 2, (usable.height() - 200) / 2));

    sub->setGeometry(5, 5, usable.width() + 200, usable.height() + 100); // larger than the area
    PRJ_CenterForm(&area, w);
    EXPECT_EQ(sub->pos(), QPoint(0, 0));

    sub->showMaximized();
    const QRect maximised = sub->geometry();
    PRJ_CenterForm(&area, w);
    EXPECT_EQ(sub->geometry(), maximised);

    sub->showMinimized();
    const QPoint minimised = sub->pos();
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
    const Case cases[] = {
        {{50, 40}, true},   {{150, 70}, true},  {{100, 55}, true},  {{49, 55}, false},
        {{151, 55}, false}, {{100, 39}, false}, {{100, 71}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.local.x()).arg(c.local.y()).toStdString());
        gHoverControlName = QStringLiteral("vorher");
        PRJ_CheckMouseOver(button, origin + c.local);
        EXPECT_EQ(gHoverControlName, c.over ? QStringLiteral("cmdSpeichern") : QStringLiteral("vorher"));
    }
}
