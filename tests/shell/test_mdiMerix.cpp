/*
 * Exercises the main window of an MDI program through its command bar, menus, status panels and
 * saved state, using Qt widgets and GoogleTest. The fixture points the program folder at a
 * temporary folder, builds the main window and registers child windows under command ids. The
 * tests then click ids on the command bar and look at the MDI area, the Window menu, the layout
 * file or the settings. Message boxes, the clock, the Shift key and files opened through the shell
 * come from a scripted interface, so the tests run without a user.
 */
#include "core/programfolder.h"
#include "gui/formlook.h"
#include "gui/windowlist.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/menu/CommandBar.h"
#include "platform/menu/MenuPresenter.h"
#include "shell/mdiMerix.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

class MainWindow : public ::testing::Test {
protected:
    // The program folder is set before the main window is built, so the window and the layout file
    // the tests look for use the temporary folder. The third registration gives one window two
    // command ids.
    void SetUp() override
    {
        setProgramFolder(folder.path());
        main = std::make_unique<mdiMerix>();
        main->resize(1000, 700);
        main->show();
        addWindow({40010}, QStringLiteral("Veranstaltungen"));
        addWindow({40070}, QStringLiteral("Teilnehmer"));
        addWindow({1, 20030}, QStringLiteral("Stammdaten sichern"));
    }
    void addWindow(std::initializer_list<int> ids, const QString &caption)
    {
        // The factory runs only when a command needs the window, long after addWindow has
        // returned. That is why it copies the caption instead of keeping the reference. Counting
        // its runs in made lets a test tell a new window from one that was merely brought forward.
        main->registerWindow(ids, [this, caption] {
            ++made;
            auto *w = new QLabel(caption);
            w->setWindowTitle(caption);
            w->resize(300, 200);
            return w;
        });
    }
    // The main window goes first, while the program folder is still set and the scripted interface
    // still exists. Clearing the path afterwards keeps this test's folder from staying set for the
    // next one.
    void TearDown() override
    {
        main.reset();
        setProgramFolder(QString());
    }
    // Captions of the Window menu's entries after its fixed commands.
    QStringList windowMenu() const
    {
        QStringList out;
        const auto actions = main->menuPresenter()->actionsOf(QStringLiteral("bndWindow"));
        // The band starts with three fixed commands, so entries for open windows begin at index 3.
        // With two windows open the band has five actions and the result two captions. If a fixed
        // command is added, this index and the count of 3 in the closing test must change
        // together.
        for (int i = 3; i < actions.size(); ++i)
            out << actions[i]->text();
        return out;
    }
    // Returns the first entry whose text matches exactly, or null if there is none, and callers
    // trigger the result without checking it.
    QAction *windowMenuEntry(const QString &caption) const
    {
        for (QAction *a : main->menuPresenter()->actionsOf(QStringLiteral("bndWindow")))
            if (a->text() == caption)
                return a;
        return nullptr;
    }

    ScriptedUiGuard ui; // an unexpected message box fails the test
    TempFolder folder;
    // Declared after ui and folder because members are destroyed in reverse order, so both outlive
    // the main window even if TearDown has not released it.
    std::unique_ptr<mdiMerix> main;
    int made = 0;
};

} // namespace

TEST_F(MainWindow, CaptionMenuBarToolbarsAndStatusPanels)
{
    mdiMerix fresh; // reads the scripted clock
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Quarvel Merix V 5.0.59"));
    QStringList titles;
    for (QAction *a : fresh.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&Datei", "D&atenbank", "&Veranstaltung", "Dr&ucken", "&Grundeinstellungen",
                                   "&Stammdaten", "&Tools", "S&tatistik", "&Window", "&Hilfe", "&Online"}));
    // The entry-record editor has no tool of its own: it closes the master-data menu.
    const auto masterData = fresh.menuPresenter()->actionsOf(QStringLiteral("bndDatenerfassung"));
    // An assertion that stops the test, since back() on an empty list is undefined.
    ASSERT_FALSE(masterData.isEmpty());
    EXPECT_EQ(masterData.back()->text(), QStringLiteral("Wertungen erfassen"));
    ASSERT_NE(fresh.menuPresenter()->toolBarOf(QStringLiteral("Standart Tools")), nullptr);
    EXPECT_EQ(fresh.menuPresenter()->toolBarOf(QStringLiteral("Grundeinstellungen"))->actions().size(), 7);
    EXPECT_EQ(fresh.panelText(1), QStringLiteral("01.05.2026"));
    EXPECT_EQ(fresh.panelText(3), QStringLiteral("CAPS"));
    fresh.setPanelText(2, QStringLiteral("/daten/Merix.mdb"));
    EXPECT_EQ(fresh.findChild<QLabel *>(QStringLiteral("StatusBar1_Panel2"))->text(),
              QStringLiteral("/daten/Merix.mdb"));
}

TEST_F(MainWindow, CommandOpensItsWindowOnceAndTheWindowMenuFollows)
{
    main->commandBar()->click(40010);
    main->commandBar()->click(40070);
    // The third click repeats an id whose window is already open. It must only activate that
    // window, so made stays at 2 and 40010 is in front again although 40070 was opened later.
    main->commandBar()->click(40010);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), main->openedWindow(40010));
    EXPECT_EQ(windowMenu(), (QStringList{QStringLiteral("Veranstaltungen"), QStringLiteral("Teilnehmer")}));

    // Choosing an entry of the Window menu brings its window to the front.
    windowMenuEntry(QStringLiteral("Teilnehmer"))->trigger();
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), main->openedWindow(40070));
    EXPECT_EQ(made, 2);

    // Closing takes the entry away; the command then makes a new window.
    main->mdiArea()->activeSubWindow()->close();
    EXPECT_EQ(windowMenu(), QStringList{QStringLiteral("Veranstaltungen")});
    // No event loop runs in the test, so deletions posted by deleteLater would stay pending.
    // Delivering them here destroys the closed window before the test asks whether its id has been
    // forgotten.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->openedWindow(40070), nullptr);
    main->commandBar()->click(40070);
    EXPECT_EQ(made, 3);
}

TEST_F(MainWindow, WindowOpenedUnderTwoIdsIsOneWindowWithTwoEntries)
{
    main->commandBar()->click(1);
    main->commandBar()->click(20030);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    // The menu is counted by id, not by window: ids 1 and 20030 share one window but add an entry
    // each.
    EXPECT_EQ(windowMenu().size(), 2);
}

TEST_F(MainWindow, CommandsWithoutWindow)
{
    int ran = 0;
    main->registerCommand(20020, [&ran] { ++ran; });
    main->commandBar()->click(20020);
    EXPECT_EQ(ran, 1);

    // The answer has to be queued before the click, because a box without a scripted answer fails
    // the test. The text expected in the box is the bare id.
    ui->answerMessage(ui::Ok, QStringLiteral("30010"));
    main->commandBar()->click(30010); // an id without a command
    ASSERT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("30010"));
    EXPECT_EQ(ui->shown()[0].style, ui::OkOnly);

    // A failing command is not reported, whatever failed in it; a window that
    // fails while it is made does not take the program down either.
    main->registerCommand(20090, [] { throw AppError(3200, QStringLiteral("DAO"), QStringLiteral("verweigert")); });
    main->registerCommand(20080, [] { throw std::out_of_range("vector::_M_range_check"); });
    main->registerWindow({40050}, []() -> QWidget * { throw std::bad_alloc(); });
    for (int id : {20090, 20080, 40050})
        EXPECT_NO_THROW(main->commandBar()->click(id)) << id;
    // The one box is still the one from id 30010, so the three failing commands have added none.
    EXPECT_EQ(ui->shown().size(), 1u);
}

TEST_F(MainWindow, TileCommandStacksTheWindowsInFullWidthStrips)
{
    main->commandBar()->click(40010);
    main->commandBar()->click(40070);
    main->commandBar()->click(60020);
    const QRect area = main->mdiArea()->viewport()->rect();
    // The front window on top, each as wide as the area.
    const QRect front = main->mdiArea()->subWindowList()[1]->geometry();
    const QRect back = main->mdiArea()->subWindowList()[0]->geometry();
    EXPECT_EQ(front, QRect(0, 0, area.width(), area.height() / 2));
    // The back strip takes what integer division leaves over. With a height of 601 the front strip
    // gets 300, and the back one starts at 300 and is 301 high, so no row stays uncovered.
    EXPECT_EQ(back, QRect(0, area.height() / 2, area.width(), area.height() - area.height() / 2));
}

TEST_F(MainWindow, CentringCommandCentresEveryChildButMaximisedOnes)
{
    main->commandBar()->click(40010);
    main->commandBar()->click(40070);
    const auto subs = main->mdiArea()->subWindowList();
    subs[0]->setGeometry(0, 0, 300, 200);
    subs[1]->setGeometry(10, 10, 200, 100);
    main->commandBar()->click(60030);
    const QSize usable = main->mdiArea()->viewport()->size();
    // Half of the free space goes on each side. In a usable area of 1000 by 600, the 300 by 200
    // window lands at (350, 200) and the 200 by 100 one at (400, 250).
    EXPECT_EQ(subs[0]->pos(), QPoint((usable.width() - 300) / 2, (usable.height() - 200) / 2));
    EXPECT_EQ(subs[1]->pos(), QPoint((usable.width() - 200) / 2, (usable.height() - 100) / 2));
}

TEST_F(MainWindow, LayoutFileRoundTripAndDelete)
{
    main->commandBar()->setToolCaption(QStringLiteral("bndDatei"), 10030, QStringLiteral("Textdatei lesen"));
    main->commandBar()->setBandVisible(QStringLiteral("Standart Tools"), false);
    main->saveMenuLayout();
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("USERLAYOUT.TB"))));

    // A second main window starts with its own command bar, so the changed caption and the hidden
    // toolbar can only reach it through the file.
    mdiMerix next;
    next.loadMenuLayout();
    QStringList captions;
    for (QAction *a : next.menuPresenter()->menuOf(QStringLiteral("bndDatei"))->actions())
        captions << a->text();
    EXPECT_EQ(captions.first(), QStringLiteral("Textdatei lesen"));
    // isHidden is asked because this window is never shown: isVisible would be false for its
    // toolbars whatever the layout says.
    EXPECT_TRUE(next.menuPresenter()->toolBarOf(QStringLiteral("Standart Tools"))->isHidden());

    EXPECT_TRUE(mdiMerix::deleteMenuLayout());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("USERLAYOUT.TB"))));
    // The second call finds no file left and reports that with false.
    EXPECT_FALSE(mdiMerix::deleteMenuLayout());
}

TEST_F(MainWindow, ClosingClosesChildrenAndSavesTheLayoutWithoutTheirEntries)
{
    main->commandBar()->click(40010);
    main->commandBar()->click(40070);
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(windowMenu().isEmpty());

    menu::CommandBar saved;
    saved.loadLayout(folder.file(QStringLiteral("USERLAYOUT.TB")));
    // The file is read back into a separate command bar. Three tools are the fixed commands alone;
    // with the entries of the two windows there would be five.
    EXPECT_EQ(saved.band(QStringLiteral("bndWindow"))->tools.size(), 3u);
}

TEST_F(MainWindow, DoubleClickOnTheEmptyAreaMaximisesAndWithShiftOpensTheHelpFile)
{
    // The pass without Shift has to come first. The list of opened files is not cleared between
    // passes, so it must be empty after the first and hold one entry after the second.
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        main->showNormal();
        ui->shift = shift;
        QTest::mouseDClick(main->mdiArea()->viewport(), Qt::LeftButton);
        EXPECT_TRUE(main->isMaximized());
        EXPECT_EQ(ui->openedByShell.size(), shift ? 1u : 0u);
    }
    EXPECT_EQ(ui->openedByShell.back(), folder.file(QStringLiteral("Hilfe.txt")));
}

TEST_F(MainWindow, LayoutThatCannotBeSavedStillLeavesTheCleanEndMark)
{
    const QString app = appTitle();
    // Activation sets the mark to 0 for as long as the program runs, and a proper close sets it to
    // 1. A 0 found later therefore means the last run did not end cleanly.
    main->MDIForm_Activate();
    EXPECT_EQ(settings::GetSetting(app, QStringLiteral("LastUser"), QStringLiteral("Unload")), QStringLiteral("0"));
    // A folder where the layout file belongs: the layout cannot be written.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("USERLAYOUT.TB")));
    EXPECT_TRUE(main->close());
    EXPECT_EQ(settings::GetSetting(app, QStringLiteral("LastUser"), QStringLiteral("Unload")), QStringLiteral("1"));
    EXPECT_NE(settings::GetSetting(app, QStringLiteral("LastUser"), QStringLiteral("MDILastWidth")), QString());
}

TEST_F(MainWindow, TheEventMenuEndsWithTheTimeFileImport)
{
    const auto tools = main->menuPresenter()->actionsOf(QStringLiteral("bndVeranstaltung"));
    ASSERT_FALSE(tools.isEmpty());
    EXPECT_EQ(tools.back()->text(), QStringLiteral("Zeit-Datei einlesen"));
    // The action carries its command id as data, so the check covers the command behind the
    // caption as well.
    EXPECT_EQ(tools.back()->data().toInt(), 50070);
}

// A mask in a child window with a "&Speichern" button and a "&Datei" menu of its
// own: the main menu has "&Stammdaten" and "&Datei" too.
struct Mask {
    // The pointers stay null until the command is clicked and the factory fills them in. The input
    // and the menu are children of the window and are destroyed with it.
    QWidget *window = nullptr;
    QLineEdit *input = nullptr;
    QMenuBar *menu = nullptr;
    int saved = 0;
};

TEST_F(MainWindow, AnAltKeyOfTheMainMenuAndTheWindowInFrontGoesToTheWindow)
{
    // The factories and click handlers keep references into this array, so they may run only while
    // the test body does.
    Mask masks[2];
    const int ids[2] = {40080, 40090};
    for (int i = 0; i < 2; ++i) {
        Mask &m = masks[i];
        // The index is copied because the loop has ended by the time the factory runs, while m
        // refers to an array element that is still there.
        main->registerWindow({ids[i]}, [&m, i] {
            m.window = new QWidget;
            m.window->setWindowTitle(QStringLiteral("Maske %1").arg(i));
            auto *layout = new QVBoxLayout(m.window);
            m.menu = new QMenuBar(m.window);
            m.menu->addMenu(QStringLiteral("&Datei"))->addAction(QStringLiteral("&Ende"));
            layout->setMenuBar(m.menu);
            m.input = new QLineEdit(m.window);
            layout->addWidget(m.input);
            auto *save = new QPushButton(QStringLiteral("&Speichern"), m.window);
            QObject::connect(save, &QPushButton::clicked, [&m] { ++m.saved; });
            layout->addWidget(save);
            return m.window;
        });
    }
    // Qt matches shortcuts against the active window, and no user activates it here.
    QApplication::setActiveWindow(main.get());
    main->commandBar()->click(ids[0]);
    main->commandBar()->click(ids[1]); // in front

    // However often the key is pressed, the window in front saves; neither the
    // main menu nor the window behind takes the key.
    masks[1].input->setFocus();
    // Alt+S fits the main menu's "&Stammdaten" and the save button of both masks. Qt offers an
    // ambiguous shortcut to its candidates in turn, so a single press could hit the right one by
    // chance; three presses rule that out.
    for (int press = 1; press <= 3; ++press) {
        QTest::keyClick(masks[1].input, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(masks[1].saved, press);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    EXPECT_EQ(masks[0].saved, 0);

    // The window's own menu opens with its key.
    QTest::keyClick(masks[1].input, Qt::Key_D, Qt::AltModifier);
    EXPECT_NE(masks[1].menu->activeAction(), nullptr);
    EXPECT_EQ(main->menuBar()->activeAction(), nullptr);
    // An open popup would receive the next key itself, so it is closed before the test goes on.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();

    // A key the window in front does not use stays the main menu's.
    QTest::keyClick(masks[1].input, Qt::Key_V, Qt::AltModifier);
    // Only the main menu has an entry for Alt+V. The assertion stops the test here because the
    // next line dereferences the action.
    ASSERT_NE(main->menuBar()->activeAction(), nullptr);
    EXPECT_EQ(main->menuBar()->activeAction()->text(), QStringLiteral("&Veranstaltung"));
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}
