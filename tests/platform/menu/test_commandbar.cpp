/*
 * Checks a menu and toolbar layout held as bands of tools, and its display as Qt menus and
 * toolbars. The tests fill a CommandBar with one small layout, change it or send it through a
 * file, and compare the results, often as plain text lines. Failing calls are expected to throw
 * AppError, whose number tells one cause from another. In the last two tests a MenuPresenter joins
 * the bar to a main window: the bar's contents become actions, and a triggered action comes back
 * as the bar's toolClick signal with the tool's id.
 */
#include "platform/base/AppError.h"
#include "platform/menu/CommandBar.h"
#include "platform/menu/MenuPresenter.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace menu;

namespace {

// The name is derived from the id, so 10030 gives "tool10030". Tools that share an id therefore
// share a name too, as the two entries with id 0 in the sample do.
Tool tool(int id, const QString &caption, const QString &subBand = QString(), bool beginGroup = false)
{
    Tool t;
    t.id = id;
    t.caption = caption;
    t.subBand = subBand;
    t.beginGroup = beginGroup;
    t.name = QStringLiteral("tool%1").arg(id);
    return t;
}

// A small layout of the kind the main window uses: a menu bar with two pop-ups,
// one of them the window band, and a toolbar.
void fillSample(CommandBar &bar)
{
    // The bands come before their tools because addTool raises for a band it can't find.
    bar.addBand(QStringLiteral("bndHauptband"), QStringLiteral("Hauptband"), BandType::MenuBar);
    bar.addBand(QStringLiteral("bndDatei"), QStringLiteral("Datei"), BandType::Popup);
    bar.addBand(QStringLiteral("bndWindow"), QStringLiteral("bndWindow"), BandType::Popup);
    bar.addBand(QStringLiteral("Standart Tools"), QStringLiteral("Standart Tools"), BandType::Toolbar);
    // The last argument names the band this entry opens. The menu takes its title from this
    // entry's caption, "&Datei", and not from the band's own caption, "Datei"; the presenter test
    // relies on the difference.
    bar.addTool(QStringLiteral("bndHauptband"), tool(0, QStringLiteral("&Datei"), QStringLiteral("bndDatei")));
    bar.addTool(QStringLiteral("bndHauptband"), tool(0, QStringLiteral("&Window"), QStringLiteral("bndWindow")));
    bar.addTool(QStringLiteral("bndDatei"), tool(10030, QStringLiteral("Text-Datei einlesen")));
    bar.addTool(QStringLiteral("bndDatei"), tool(10090, QStringLiteral("&Beenden"), QString(), true));
    bar.addTool(QStringLiteral("bndWindow"), tool(60010, QStringLiteral("Ü&berlappend")));
    bar.addTool(QStringLiteral("bndWindow"), tool(60020, QStringLiteral("&Alle anordnen")));
    // This tool alone gets a tool tip and a category, so that the round trip through the file has
    // values to lose in both fields.
    Tool t = tool(70010, QStringLiteral("&Druckerei"));
    t.toolTip = QStringLiteral("Druckdialog aufrufen ...");
    t.category = QStringLiteral("Druckerei");
    bar.addTool(QStringLiteral("Standart Tools"), t);
}

// Flattens the layout to one line per band and per tool, in order, so that two layouts compare as
// string lists and a mismatch can be read. The print tool gives "
// 70010|tool70010|&Druckerei|Druckdialog aufrufen ...|Druckerei||0|" and then its visible flag.
// Pictures and the dock state are left out and need checks of their own.
QStringList describe(const CommandBar &bar)
{
    QStringList out;
    for (const Band &b : bar.bands()) {
        out << QStringLiteral("band %1|%2|%3|%4").arg(b.name, b.caption).arg(int(b.type)).arg(b.visible);
        for (const Tool &t : b.tools)
            out << QStringLiteral("  %1|%2|%3|%4|%5|%6|%7|%8")
                       .arg(t.id)
                       .arg(t.name, t.caption, t.toolTip, t.category, t.subBand)
                       .arg(t.beginGroup)
                       .arg(t.visible);
    }
    return out;
}

} // namespace

TEST(CommandBar, BandsAreFoundWithoutRegardToCaseAndAddedOnce)
{
    CommandBar bar;
    fillSample(bar);
    ASSERT_NE(bar.band(QStringLiteral("BNDWINDOW")), nullptr);
    // The addresses are compared, not the contents: adding a known name in another case must hand
    // back the band already there. The next checks show that it kept its caption and that no fifth
    // band arose.
    EXPECT_EQ(&bar.addBand(QStringLiteral("bndwindow"), QStringLiteral("x"), BandType::Popup),
              bar.band(QStringLiteral("bndWindow")));
    EXPECT_EQ(bar.bands().size(), 4u);
    EXPECT_EQ(bar.band(QStringLiteral("bndWindow"))->caption, QStringLiteral("bndWindow"));
}

TEST(CommandBar, RemoveToolByIdTextTakesEveryToolOfThatId)
{
    CommandBar bar;
    fillSample(bar);
    // The same id goes in twice on purpose: addTool keeps both, and one removal must take both and
    // return 2.
    bar.addTool(QStringLiteral("bndWindow"), tool(40010, QStringLiteral("Veranstaltungen")));
    bar.addTool(QStringLiteral("bndWindow"), tool(40010, QStringLiteral("Veranstaltungen")));
    bar.addTool(QStringLiteral("bndWindow"), tool(40020, QStringLiteral("Läufe")));

    EXPECT_EQ(bar.removeTool(QStringLiteral("bndWindow"), QStringLiteral("40010")), 2);
    EXPECT_EQ(bar.removeTool(QStringLiteral("bndWindow"), QStringLiteral("40010")), 0);
    EXPECT_EQ(bar.removeTool(QStringLiteral("bndWindow"), QString()), 0); // a window without tag
    EXPECT_EQ(bar.removeTool(QStringLiteral("bndWindow"), QStringLiteral("abc")), 0);
    const Band *w = bar.band(QStringLiteral("bndWindow"));
    // Two sample tools and three added ones make five, less the two removed. The size is asserted
    // first because back() on an empty list is undefined.
    ASSERT_EQ(w->tools.size(), 3u);
    EXPECT_EQ(w->tools.back().id, 40020);
}

TEST(CommandBar, UnknownBandRaises)
{
    CommandBar bar;
    // A try block is used because the error's number matters, not just its type. FAIL leaves the
    // test at once if nothing is thrown.
    try {
        bar.addTool(QStringLiteral("bndNirgends"), tool(1, QStringLiteral("x")));
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, err::BandNotFound);
    }
}

TEST(CommandBar, LayoutFileRoundTripKeepsBandsToolsAndPictures)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("USERLAYOUT.TB"));
    CommandBar saved;
    fillSample(saved);
    // These changes set the saved layout apart from the plain sample, so the file must carry the
    // current state.
    saved.setToolCaption(QStringLiteral("bndDatei"), 10030, QStringLiteral("Textdatei lesen"));
    saved.setBandVisible(QStringLiteral("Standart Tools"), false);
    // The length is given because the first byte is zero and would end a C string. The literal has
    // 8 bytes, and the ninth is its closing zero; they must all survive the file.
    saved.setDockState(QByteArray("\x00\x01state\xff", 9));
    saved.saveLayout(path);

    // The reader starts from another layout whose pictures it keeps by id.
    CommandBar read;
    read.addBand(QStringLiteral("Standart Tools"), QStringLiteral("Standart Tools"), BandType::Toolbar);
    // The old caption "alt" must give way to the saved one, while the picture must stay. The saved
    // tool was given no picture, so one found after loading can come only from here.
    Tool pictured = tool(70010, QStringLiteral("alt"));
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    pictured.icon = QIcon(pm);
    read.addTool(QStringLiteral("Standart Tools"), pictured);
    // The spy starts after the reader's own setup, so it counts the load alone: one signal for the
    // whole layout, not one for each of its 4 bands or 7 tools.
    QSignalSpy changed(&read, &CommandBar::layoutChanged);
    read.loadLayout(path);

    EXPECT_EQ(describe(read), describe(saved));
    EXPECT_EQ(read.dockState(), saved.dockState());
    EXPECT_FALSE(read.band(QStringLiteral("Standart Tools"))->tool(70010)->icon.isNull());
    EXPECT_EQ(changed.count(), 1);
}

TEST(CommandBar, BadLayoutFilesRaiseAndKeepTheCurrentLayout)
{
    struct Case {
        const char *name;
        QByteArray content; // empty name of content = no file at all
        int number;
    };
    const Case cases[] = {
        {"missing file", QByteArray(), err::FileNotFound},
        {"not json", "ActiveBar layout \x01\x02", err::InvalidFileFormat},
        {"foreign json", R"({"bands": []})", err::InvalidFileFormat},
        {"band without type", R"({"format":"Quarvel Merix Menülayout","version":1,"bands":[{"name":"a","tools":[]}]})",
         err::InvalidFileFormat},
        {"tool id text",
         R"({"format":"Quarvel Merix Menülayout","version":1,"bands":[{"name":"a","type":"popup",)"
         R"("tools":[{"id":"40010"}]}]})",
         err::InvalidFileFormat},
        {"newer version", R"({"format":"Quarvel Merix Menülayout","version":2,"bands":[]})", err::InvalidFileFormat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps a file written for one from being found by another.
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("USERLAYOUT.TB"));
        if (!c.content.isEmpty()) {
            // The file object ends with this block, which closes it and flushes the content before
            // loadLayout reads it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        CommandBar bar;
        fillSample(bar);
        const QStringList before = describe(bar);
        try {
            bar.loadLayout(path);
            // Unlike FAIL, this does not return, so the comparison below and the remaining cases
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, c.number);
        }
        // Loading is all or nothing: a fault found deep in the file, such as a tool id given as
        // text, must leave no part of the new layout behind.
        EXPECT_EQ(describe(bar), before);
    }
}

TEST(CommandBar, SaveIntoMissingFolderRaisesAndDeleteRemovesTheFile)
{
    TempFolder folder;
    CommandBar bar;
    fillSample(bar);
    try {
        // The folder "fehlt" was never made, and saving must report that instead of creating it.
        bar.saveLayout(folder.file(QStringLiteral("fehlt/USERLAYOUT.TB")));
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, err::PathFileAccess);
    }
    const QString path = folder.file(QStringLiteral("USERLAYOUT.TB"));
    // Nothing has been saved under this path yet, so deleting returns false and does not raise.
    EXPECT_FALSE(CommandBar::deleteLayout(path));
    bar.saveLayout(path);
    EXPECT_TRUE(CommandBar::deleteLayout(path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(MenuPresenter, ShowsBandsAndEveryActionClicksWithItsId)
{
    QMainWindow window;
    CommandBar bar;
    fillSample(bar);
    // The bar is already filled here, so the presenter must show what it finds as well as later
    // changes. It is declared last and so destroyed first, while the bar and window it points to
    // still exist.
    MenuPresenter presenter(&bar, &window);
    QSignalSpy clicks(&bar, &CommandBar::toolClick);

    QMenu *datei = presenter.menuOf(QStringLiteral("bndDatei"));
    ASSERT_NE(datei, nullptr);
    EXPECT_EQ(datei->title(), QStringLiteral("&Datei"));
    // The group flag puts a separator before "&Beenden".
    QStringList texts;
    for (QAction *a : datei->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Text-Datei einlesen"), QStringLiteral("-"), QStringLiteral("&Beenden")}));

    QToolBar *tb = presenter.toolBarOf(QStringLiteral("Standart Tools"));
    ASSERT_NE(tb, nullptr);
    ASSERT_EQ(tb->actions().size(), 1);
    EXPECT_EQ(tb->actions().first()->toolTip(), QStringLiteral("Druckdialog aufrufen ..."));

    // actionsOf leaves separators out, so index 1 is "&Beenden", although the menu's own list has
    // the separator there.
    presenter.actionsOf(QStringLiteral("bndDatei")).at(1)->trigger();
    tb->actions().first()->trigger();
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 10090);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 70010);
}

TEST(MenuPresenter, FollowsChangesOfTheWindowBandAndKeepsToolbars)
{
    QMainWindow window;
    CommandBar bar;
    fillSample(bar);
    MenuPresenter presenter(&bar, &window);
    // Kept for comparison at the end, after the window band has changed twice.
    QToolBar *tb = presenter.toolBarOf(QStringLiteral("Standart Tools"));

    // No refresh is called and no events are processed before the menu is read, so the presenter
    // must follow the change within the call itself.
    bar.addTool(QStringLiteral("bndWindow"), tool(40010, QStringLiteral("Veranstaltungen"), QString(), true));
    QStringList texts;
    for (QAction *a : presenter.menuOf(QStringLiteral("bndWindow"))->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Ü&berlappend"), QStringLiteral("&Alle anordnen"), QStringLiteral("-"),
                                  QStringLiteral("Veranstaltungen")}));

    bar.removeTool(QStringLiteral("bndWindow"), QStringLiteral("40010"));
    EXPECT_EQ(presenter.actionsOf(QStringLiteral("bndWindow")).size(), 2);
    // The toolbar is the same object: it keeps its place while menus change.
    EXPECT_EQ(presenter.toolBarOf(QStringLiteral("Standart Tools")), tb);
}
