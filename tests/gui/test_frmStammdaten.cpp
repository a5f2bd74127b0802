/*
 * Tests what the master-data windows share, using a small club window opened in a real MDI area.
 * Many tests follow one path: open the window, change or click something, close it, flush the
 * deferred deletes, then read the stored settings or open it again. Grid columns and settings
 * measure in twips, 15 to the pixel, while the grid's header and the frame positions use pixels.
 * Files such as Hilfe.txt and Template.html go into the temporary program folder before the step
 * that looks for them, and message answers are queued before the click that raises the message.
 */
#include "core/helptexts.h"
#include "core/programfolder.h"
#include "gui/formlook.h"
#include "gui/frmStammdaten.h"
#include "gui/gridlook.h"
#include "gui/windowlist.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/menu/CommandBar.h"
#include "platform/vsp/PrintTarget.h"
#include "platform/widgets/DataGrid.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QString kApp = appTitle();

// A master-data window over three clubs; the third column is a hidden key. Like
// the real windows it may read its rows only when it is activated.
class ClubWindow : public frmStammdaten {
public:
    explicit ClubWindow(const Config &config, bool rowsOnActivation = false)
        : frmStammdaten(config), m_rowsOnActivation(rowsOnActivation)
    {
        grid = new widgets::DataGrid(this);
        grid->setObjectName(QStringLiteral("dbgVE"));
        grid->setMinimumSize(400, 150);
        content()->addWidget(grid);
        // The base class works on this grid when it fits, stores, prints and exports; the tests
        // reach the same grid through the public pointer.
        setMainGrid(grid);
        grid->addColumn(QStringLiteral("Verein"));
        grid->addColumn(QStringLiteral("Ort"));
        // Hidden, but still a column: its width is stored as ColWith2, while exports leave it out.
        grid->addColumn(QStringLiteral("REF")).setVisible(false);
        if (!rowsOnActivation)
            addRows();
        addCommand(4, QStringLiteral("&Bearbeitungsmodus"));
    }
    void addRows()
    {
        grid->addRow(QStringList{QStringLiteral("LG Nordheide"), QStringLiteral("Buchholz"), QStringLiteral("2")});
        grid->addRow(QStringList{QStringLiteral("TV Südstadt"), QStringLiteral("Stuttgart"), QStringLiteral("3")});
        // The quotes, the semicolon and the ß are there for the text export, which has to quote
        // this cell, double its quotes and encode the letter.
        grid->addRow(QStringList{QStringLiteral("SC \"Blau; Weiß\""), QStringLiteral("Köln"), QStringLiteral("4")});
    }
    widgets::DataGrid *grid;
    int definitionFilesWritten = 0;
    int activations = 0;

protected:
    void onCommand(int index) override
    {
        if (index == 4)
            switchEditMode();
    }
    void SaveVordefDatei() override { ++definitionFilesWritten; }
    // The base class goes first. The layout is restored while the grid is still empty, so a width
    // fitted at that point knows only the captions. The row count check keeps a second activation
    // from adding the rows twice.
    void Form_Activate() override
    {
        ++activations;
        frmStammdaten::Form_Activate();
        if (m_rowsOnActivation && grid->rowCount() == 0) {
            LoadFormLayout();
            addRows();
        }
    }

private:
    bool m_rowsOnActivation;
};

frmStammdaten::Config clubConfig()
{
    frmStammdaten::Config c;
    c.caption = QStringLiteral("Vereine verwalten");
    // setting() reads from this same section, so the two names have to agree.
    c.section = QStringLiteral("VE");
    return c;
}

class MasterDataFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        setProgramFolder(folder.path());
        area.resize(1200, 800);
        area.show();
        bar.addBand(kWindowBand, kWindowBand, menu::BandType::Popup);
        // The host keeps plain pointers to members of this fixture, which is why TearDown has to
        // clear them.
        setWindowHost(&area, &bar);
    }
    void TearDown() override
    {
        // Windows still open are deleted first, while the area and the window list they belong to
        // are still set as host.
        for (QMdiSubWindow *sub : area.subWindowList())
            delete sub;
        setWindowHost(nullptr, nullptr);
        setProgramFolder(QString());
        // The print target is shared by the whole program and would send a later test's printing
        // to this test's file.
        vsp::PrintTarget::instance().setOutputFile(QString());
    }

    // The window ends up inside a frame of the area, which owns it from then on. The id 40060 is
    // also its tool in the window list, where listed() looks for it.
    ClubWindow *open(const frmStammdaten::Config &config = clubConfig())
    {
        auto *w = new ClubWindow(config);
        PRJ_ShowDialogWindow(40060, w);
        return w;
    }
    QMdiSubWindow *frameOf(QWidget *w) { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); }
    bool listed() const { return bar.band(kWindowBand)->tool(40060) != nullptr; }
    // Closing only schedules the window's deletion, and no event loop runs in these tests. The
    // pending deletes have to be sent by hand before a QPointer can be seen to turn null.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QString setting(const QString &key)
    {
        return settings::GetSetting(kApp, QStringLiteral("VE"), key, QStringLiteral("<none>"));
    }
    static void click(QWidget *window, const QString &name)
    {
        auto *b = window->findChild<QAbstractButton *>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
    }
    // The width that fits a column's caption and every one of its cells.
    static int fittedWidth(widgets::DataGrid &grid, int column)
    {
        int pixels = QFontMetrics(grid.headFont()).horizontalAdvance(grid.column(column).caption());
        for (int r = 0; r < grid.rowCount(); ++r)
            pixels = std::max(pixels, QFontMetrics(grid.cellFont()).horizontalAdvance(grid.cellText(r, column)));
        // A widest text of 100 pixels gives 100 * 15 + 200 = 1700 twips.
        return pixels * 15 + 200;
    }
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Members are destroyed in reverse order, so the folder outlasts the area, the command bar and
    // the scripted UI.
    TempFolder folder;
    ScriptedUiGuard ui;
    QMdiArea area;
    menu::CommandBar bar;
};

} // namespace

TEST_F(MasterDataFrame, OnlyWidthsTheUserSetAreStoredAndComeBack)
{
    ClubWindow *w = open();
    EXPECT_EQ(w->activations, 1);
    w->LoadFormLayout(); // nothing stored: the columns fit their rows
    EXPECT_EQ(w->grid->column(0).width(), fittedWidth(*w->grid, 0));
    const int fittedPlace = w->grid->column(1).width();
    EXPECT_EQ(frameOf(w)->pos(), QPoint(0, 0));

    // Resizing the header section works like dragging it and marks the width as set by hand; 200
    // pixels are 200 * 15 = 3000 twips.
    w->grid->view()->horizontalHeader()->resizeSection(0, 200); // dragged by the user
    frameOf(w)->move(30, 45);
    QPointer<ClubWindow> alive = w;
    click(w, QStringLiteral("cmdBeenden"));
    flushDeletes();
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(listed());

    EXPECT_EQ(setting(QStringLiteral("ColWith0")), QStringLiteral("3000"));
    // A "0" is stored for a column the user did not touch, so the next opening fits it again
    // instead of freezing today's width.
    EXPECT_EQ(setting(QStringLiteral("ColWith1")), QStringLiteral("0"));
    EXPECT_EQ(setting(QStringLiteral("ColWith2")), QStringLiteral("0"));
    // The frame position is stored in twips too: 45 * 15 = 675 from the top and 30 * 15 = 450 from
    // the left.
    EXPECT_EQ(setting(QStringLiteral("Form Top")), QStringLiteral("675"));
    EXPECT_EQ(setting(QStringLiteral("Form Left")), QStringLiteral("450"));

    ClubWindow *again = open();
    again->LoadFormLayout();
    EXPECT_EQ(again->grid->column(0).width(), 3000);
    EXPECT_EQ(again->grid->column(1).width(), fittedPlace);
    EXPECT_EQ(frameOf(again)->pos(), QPoint(30, 45));
}

TEST_F(MasterDataFrame, AWidthFittedToAnEmptyGridIsNeitherKeptNorStored)
{
    // The rows come with the activation, after the layout was restored.
    auto *w = new ClubWindow(clubConfig(), true);
    PRJ_ShowDialogWindow(40060, w);
    ASSERT_EQ(w->grid->rowCount(), 3);
    // The width must come from the rows, although the layout was restored before they were read.
    EXPECT_EQ(w->grid->column(1).width(), fittedWidth(*w->grid, 1));
    click(w, QStringLiteral("cmdBeenden"));
    flushDeletes();
    for (const char *key : {"ColWith0", "ColWith1", "ColWith2"})
        EXPECT_EQ(setting(QString::fromLatin1(key)), QStringLiteral("0")) << key;
}

TEST_F(MasterDataFrame, OpensAsAFixedFrameWithItsHelpTextAndColumnsFittedToTheRowsItReads)
{
    QFile help(folder.file(QStringLiteral("Hilfe.txt")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("#40060\r\nVereine anlegen und bearbeiten.\r\n");
    help.close();
    // The help is loaded after the file is closed and before a window opens, since the window
    // takes its text on its first activation. The line "#40060" ties the text to the window with
    // that id.
    HLP_LoadHilfe();

    for (const bool minimize : {true, false}) {
        SCOPED_TRACE(minimize);
        frmStammdaten::Config config = clubConfig();
        config.minimizeButton = minimize;
        auto *w = new ClubWindow(config, true);
        PRJ_ShowDialogWindow(40060, w);
        // The first activation already knows the window's id.
        EXPECT_EQ(w->findChild<QPlainTextEdit *>(QStringLiteral("edtInfo"))->toPlainText(),
                  QStringLiteral("Vereine anlegen und bearbeiten."));
        // Fitted to the rows read at the activation, not only to the captions.
        ASSERT_EQ(w->grid->rowCount(), 3);
        std::vector<int> opened;
        for (int i = 0; i < 3; ++i)
            opened.push_back(w->grid->column(i).width());
        // Fitting once more must change nothing. If the window had opened with widths fitted to
        // the captions alone, the longer cells would widen the columns here.
        PRJ_GridAutoWidth(w, *w->grid);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w->grid->column(i).width(), opened[size_t(i)]) << "column " << i;
        const Qt::WindowFlags flags = frameOf(w)->windowFlags();
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), minimize);
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        // Deleting the frame takes the window with it and frees the id 40060 for the second pass.
        delete frameOf(w);
    }
}

TEST_F(MasterDataFrame, APositionRestoredWhileLoadingAppliesOnceTheWindowIsShown)
{
    // In pixels this is 300 / 15 = 20 from the top and 1500 / 15 = 100 from the left.
    // LoadFormLayout runs before the window has a frame to move, so the position has to be kept
    // until the window is shown.
    settings::SaveSetting(kApp, QStringLiteral("VE"), QStringLiteral("Form Top"), QStringLiteral("300"));
    settings::SaveSetting(kApp, QStringLiteral("VE"), QStringLiteral("Form Left"), QStringLiteral("1500"));
    auto *w = new ClubWindow(clubConfig());
    w->LoadFormLayout();
    PRJ_ShowDialogWindow(40060, w);
    EXPECT_EQ(frameOf(w)->pos(), QPoint(100, 20));
}

TEST_F(MasterDataFrame, AStoredWidthOfFiftyTwipsOrMoreIsTheUsersAnyOtherColumnIsFitted)
{
    // A marker for the expected column width, outside the range of real widths.
    constexpr int kFitted = -1;
    struct Case {
        const char *name;
        QStringList stored;
        const char *mark; // nullptr: a file written before widths were marked as set by hand
        std::vector<int> widths;
    };
    // Two rules meet here. Without the mark "1" all three widths are ignored; with it each column
    // is judged alone, so 50 is kept, while 49 and "breit", read as 0, are fitted. "2500,7" is
    // read as 2500.
    const Case cases[] = {
        {"all wide enough", {"3000", "1500", "900"}, "1", {3000, 1500, 900}},
        {"exactly 50 stays", {"3000", "50", "900"}, "1", {3000, 50, 900}},
        {"49 fits that column, the others stay", {"3000", "49", "900"}, "1", {3000, kFitted, 900}},
        {"no number reads as 0", {"3000", "breit", "900"}, "1", {3000, kFitted, 900}},
        {"decimal comma drops the fraction", {"2500,7", "1500", "900"}, "1", {2500, 1500, 900}},
        {"an older file's widths were fitted ones", {"3000", "300", "900"}, nullptr, {kFitted, kFitted, kFitted}},
        {"an unknown mark is no mark", {"3000", "300", "900"}, "ja", {kFitted, kFitted, kFitted}},
    };
    // This window loads no layout and supplies the fitted widths to compare with.
    ClubWindow fitted(clubConfig());
    fitted.grid->fitUnsizedColumns();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The section is emptied first, or the mark from the case before would make an older
        // file's widths count as set by hand.
        settings::DeleteSetting(kApp, QStringLiteral("VE"));
        for (int i = 0; i < 3; ++i)
            settings::SaveSetting(kApp, QStringLiteral("VE"), QStringLiteral("ColWith%1").arg(i), c.stored[i]);
        if (c.mark)
            settings::SaveSetting(kApp, QStringLiteral("VE"), QStringLiteral("ColWith von Hand"),
                                  QString::fromLatin1(c.mark));
        ClubWindow w(clubConfig());
        w.LoadFormLayout();
        for (int i = 0; i < 3; ++i) {
            const int expected = c.widths[size_t(i)] == kFitted ? fitted.grid->column(i).width() : c.widths[size_t(i)];
            EXPECT_EQ(w.grid->column(i).width(), expected) << "column " << i;
        }
    }
}

TEST_F(MasterDataFrame, AnOlderFilesWidthsAreDroppedOnceAndHandSetOnesKeptFromThenOn)
{
    // A grid fitted to its captions on an empty first opening, stored as if set by hand.
    for (const char *key : {"ColWith0", "ColWith1", "ColWith2"})
        settings::SaveSetting(kApp, QStringLiteral("VE"), QString::fromLatin1(key), QStringLiteral("400"));
    ClubWindow *w = open();
    w->LoadFormLayout();
    EXPECT_EQ(w->grid->column(0).width(), fittedWidth(*w->grid, 0));
    // 150 pixels, stored below as 150 * 15 = 2250.
    w->grid->view()->horizontalHeader()->resizeSection(1, 150); // dragged by the user
    click(w, QStringLiteral("cmdBeenden"));
    flushDeletes();
    EXPECT_EQ(setting(QStringLiteral("ColWith0")), QStringLiteral("0"));
    EXPECT_EQ(setting(QStringLiteral("ColWith1")), QStringLiteral("2250"));
    // Closing writes the mark, so the next opening trusts the 2250 of column 1 and fits column 0,
    // whose "0" is below the limit of 50.
    EXPECT_EQ(setting(QStringLiteral("ColWith von Hand")), QStringLiteral("1"));

    ClubWindow *again = open();
    again->LoadFormLayout();
    EXPECT_EQ(again->grid->column(0).width(), fittedWidth(*again->grid, 0));
    EXPECT_EQ(again->grid->column(1).width(), 2250);
}

TEST_F(MasterDataFrame, WindowMenuHoldsTheToolsOfItsWindowInOrder)
{
    struct Case {
        const char *name;
        bool printAndExport;
        bool definitionTool;
        const char *gridWidthCaption; // nullptr: the default
        std::vector<std::pair<int, QString>> tools;
    };
    // The list order is the menu order. The definition tool 10040 sits between print and export
    // despite its higher id, so the menu must not be sorted by id.
    const Case cases[] = {
        {"the four of every window",
         true,
         false,
         nullptr,
         {{10010, QStringLiteral("Drucken")},
          {10020, QStringLiteral("&Export")},
          {10030, QStringLiteral("&Gridgröße anpassen")},
          {10090, QStringLiteral("&Ende")}}},
        {"definition file tool after print, fitting without access key",
         true,
         true,
         "Gridgröße anpassen",
         {{10010, QStringLiteral("Drucken")},
          {10040, QStringLiteral("Definitionsdatei laden")},
          {10020, QStringLiteral("&Export")},
          {10030, QStringLiteral("Gridgröße anpassen")},
          {10090, QStringLiteral("&Ende")}}},
        {"no panels: only closing", false, false, nullptr, {{10090, QStringLiteral("&Ende")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmStammdaten::Config config = clubConfig();
        config.printAndExport = c.printAndExport;
        config.definitionTool = c.definitionTool;
        if (c.gridWidthCaption)
            config.gridWidthCaption = QString::fromUtf8(c.gridWidthCaption);
        ClubWindow w(config);
        const menu::Band *popup = w.toolBar()->band(QStringLiteral("popSystem"));
        ASSERT_NE(popup, nullptr);
        // The sizes are compared first because the loop below indexes both lists.
        ASSERT_EQ(popup->tools.size(), c.tools.size());
        for (size_t i = 0; i < c.tools.size(); ++i) {
            EXPECT_EQ(popup->tools[i].id, c.tools[i].first);
            EXPECT_EQ(popup->tools[i].caption, c.tools[i].second);
        }
    }
}

TEST_F(MasterDataFrame, ToolsOpenThePanelsFitTheGridCloseAndRefuseOtherIds)
{
    ClubWindow *w = open();
    menu::CommandBar *tools = w->toolBar();

    ui->answerMessage(ui::Ok, QStringLiteral("ToolID nicht definiert!"));
    // An id that no window knows and the definition tool, which this window was not configured
    // with, are refused with the same message.
    tools->click(10099);
    ui->answerMessage(ui::Ok, QStringLiteral("ToolID nicht definiert!"));
    tools->click(10040); // only a window with a definition file has it
    EXPECT_EQ(ui->shown().back().style, ui::OkOnly);
    // printPanel() and exportPanel() make their panel if there is none yet, so these checks also
    // show that making one does not open it.
    EXPECT_FALSE(w->printPanel()->isVisible());
    EXPECT_FALSE(w->exportPanel()->isVisible());

    tools->click(10010);
    EXPECT_TRUE(w->printPanel()->isVisible());

    // Without the template the HTML kind is withheld.
    ui->answerMessage(ui::Ok, QStringLiteral("Kein HTML Export möglich!"));
    tools->click(10020);
    EXPECT_TRUE(w->exportPanel()->isVisible());
    EXPECT_FALSE(w->findChild<QAbstractButton *>(QStringLiteral("sspExpKind_1"))->isVisible());
    // An empty file is enough, since only its existence decides whether the HTML kind is offered.
    // It is looked up at each opening, so the second click raises no message and shows the button.
    QFile templ(folder.file(QStringLiteral("Template.html")));
    ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
    templ.close();
    tools->click(10020);
    EXPECT_TRUE(w->findChild<QAbstractButton *>(QStringLiteral("sspExpKind_1"))->isVisible());

    // 30000 twips are 2000 pixels, far more than the texts need, so fitting has to narrow the
    // column.
    w->grid->column(0).setWidth(30000);
    tools->click(10030);
    EXPECT_LT(w->grid->column(0).width(), 30000);

    QPointer<ClubWindow> alive = w;
    // The menu entry closes the window the same way as the button: the layout is stored, the
    // window leaves the list and is deleted.
    QAction *ende = w->findChild<QAction *>(QStringLiteral("mnuSystemEnde"));
    ASSERT_NE(ende, nullptr);
    ende->trigger();
    flushDeletes();
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(listed());
    EXPECT_NE(setting(QStringLiteral("ColWith0")), QStringLiteral("<none>")); // the fitted widths were stored
}

// The print and export panels are made when first opened; they then look as
// the rest of their window does, and a window not styled yet keeps them as
// made until it is styled.
TEST_F(MasterDataFrame, PanelsMadeOnFirstUseTakeTheLookOfTheirWindow)
{
    struct Case {
        int tool;
        const char *panel;
        const char *button;
    };
    const Case cases[] = {{10010, "sspDrucken", "cmdDrucken"}, {10020, "sspExport", "cmdExpSpeichern"}};
    ClubWindow *styled = open();
    const QString family = styled->findChild<QAbstractButton *>(QStringLiteral("cmdBeenden"))->font().family();
    // If the common look used the application's own font, the comparisons below could not tell a
    // styled panel from an unstyled one.
    ASSERT_NE(family, QApplication::font().family());
    ClubWindow bare(clubConfig());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.panel);
        // The panel is searched by name because printPanel() or exportPanel() would make it and
        // spoil the check.
        EXPECT_EQ(styled->findChild<QFrame *>(QString::fromUtf8(c.panel)), nullptr);
        if (c.tool == 10020)
            ui->answerMessage(ui::Ok, QStringLiteral("Kein HTML Export möglich!"));
        styled->toolBar()->click(c.tool);
        auto *panel = styled->findChild<QFrame *>(QString::fromUtf8(c.panel));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->findChild<QAbstractButton *>(QString::fromUtf8(c.button))->font().family(), family);
    }
    // The bare window was neither shown nor styled. Its panels are made here and keep the
    // application font until the whole window is styled.
    QAbstractButton *unstyled[] = {bare.printPanel()->findChild<QAbstractButton *>(QStringLiteral("cmdDrucken")),
                                   bare.exportPanel()->findChild<QAbstractButton *>(QStringLiteral("cmdExpSpeichern"))};
    for (QAbstractButton *button : unstyled)
        EXPECT_EQ(button->font().family(), QApplication::font().family());
    PRJ_SetFormStyle(&bare);
    for (QAbstractButton *button : unstyled)
        EXPECT_EQ(button->font().family(), family);
}

// Made on first use, in either order, the panels take the place in the focus
// order they had when made with the window: after the command row, print
// before export, then the window's own controls. Closing a panel moves the
// focus on from there.
TEST_F(MasterDataFrame, PanelsMadeOnFirstUseKeepTheirPlaceInTheFocusOrder)
{
    for (const bool exportFirst : {false, true}) {
        SCOPED_TRACE(exportFirst);
        ClubWindow window(clubConfig());
        if (exportFirst)
            window.exportPanel();
        // With exportFirst the print panel is made second but has to come first in the order. The
        // exportPanel() call after it makes the panel in the other pass and finds it already there
        // in this one.
        window.printPanel();
        window.exportPanel();
        QStringList order;
        QWidget *w = window.findChild<QWidget *>(QStringLiteral("cmdBeenden"));
        // The focus chain is a ring, so the walk stops at the grid or after 40 steps. Only the
        // command button and names beginning with "ssp" are collected.
        for (int i = 0; i < 40 && w != window.grid; ++i, w = w->nextInFocusChain())
            if (w->objectName().startsWith(QLatin1String("ssp")) || w->objectName() == QLatin1String("cmdBeenden"))
                order << w->objectName();
        // Shows that the walk really reached the grid and did not just run into its limit.
        EXPECT_EQ(w, window.grid);
        EXPECT_EQ(order, (QStringList{QStringLiteral("cmdBeenden"), QStringLiteral("sspDrucken"),
                                      QStringLiteral("sspDrucken_Caption"), QStringLiteral("sspExport"),
                                      QStringLiteral("sspExport_Caption"), QStringLiteral("sspExpKind_0"),
                                      QStringLiteral("sspExpKind_1")}));
    }
}

TEST_F(MasterDataFrame, ExportWritesTheMarkedRowsAndClosesThePanelAlsoWhenCancelled)
{
    QFile templ(folder.file(QStringLiteral("Template.html")));
    ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
    templ.write("<html><body><h1>Vorlage</h1>{TABLE}</body></html>");
    templ.close();

    ClubWindow *w = open();
    // Selecting adds to the marks already set. Row 2 is marked before row 0, yet the file below
    // has them in grid order.
    w->grid->selectRow(2);
    w->grid->selectRow(0);
    w->toolBar()->click(10020);
    click(w, QStringLiteral("ssoExpMode_3")); // "markierte Zeilen"
    const QString text = folder.file(QStringLiteral("vereine.txt"));
    ui->answerFile(text);
    click(w, QStringLiteral("cmdExpSpeichern"));
    EXPECT_FALSE(w->exportPanel()->isVisible());
    // The hidden key column is missing. The last club is quoted because of its semicolon and
    // quotes, each inner quote is doubled, and ß and ö are single Windows-1252 bytes.
    EXPECT_EQ(fileBytes(text),
              QByteArray("Verein;Ort\r\nLG Nordheide;Buchholz\r\n\"SC \"\"Blau; Wei\xdf\"\"\";K\xf6ln\r\n"));
    EXPECT_EQ(ui->shown().back().title, QStringLiteral("Datei speichern unter ..."));

    // HTML of the rows not marked, built on the template of the program folder.
    w->toolBar()->click(10020);
    click(w, QStringLiteral("sspExpKind_1"));
    // Mode 2 takes the rows not marked. Rows 0 and 2 are still marked from before, which leaves
    // row 1, the club from Stuttgart.
    click(w, QStringLiteral("ssoExpMode_2"));
    const QString html = folder.file(QStringLiteral("vereine.html"));
    ui->answerFile(html);
    click(w, QStringLiteral("cmdExpSpeichern"));
    const QByteArray page = fileBytes(html);
    EXPECT_TRUE(page.contains("<h1>Vorlage</h1>"));
    EXPECT_TRUE(page.contains("Stuttgart"));
    EXPECT_FALSE(page.contains("Buchholz"));

    // A cancelled dialog writes nothing and still closes the panel.
    w->toolBar()->click(10020);
    ui->answerFile(QString());
    click(w, QStringLiteral("cmdExpSpeichern"));
    EXPECT_FALSE(w->exportPanel()->isVisible());
    // The two files are the text and the HTML export; the cancelled one added none.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("vereine*")}).size(), 2);
}

// A club Windows-1252 lacks letters of: the text file is written in UTF-8
// behind a byte-order mark, every name as it stands, and the window says so.
TEST_F(MasterDataFrame, ATextExportOfNamesWindows1252LacksIsUtf8AndSaysSo)
{
    QFile templ(folder.file(QStringLiteral("Template.html")));
    ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
    templ.write("<html><body>{TABLE}</body></html>");
    templ.close();
    ClubWindow *w = open();
    // Windows-1252 has no "Đ", so this single row turns the whole file into UTF-8, "ü", "ß" and
    // "ö" included.
    w->grid->addRow(QStringList{QStringLiteral("NK Đakovo"), QStringLiteral("Đakovo"), QStringLiteral("5")});
    w->toolBar()->click(10020);
    click(w, QStringLiteral("ssoExpMode_0")); // "alle Zeilen"
    const QString text = folder.file(QStringLiteral("vereine.txt"));
    ui->answerFile(text);
    ui->answerMessage(ui::Ok, files::utf8FileNote(text));
    click(w, QStringLiteral("cmdExpSpeichern"));
    // The literals are split after \xBC and \x90 because the "d" and "a" that follow would be read
    // as further hex digits.
    EXPECT_EQ(fileBytes(text), QByteArray("\xEF\xBB\xBFVerein;Ort\r\nLG Nordheide;Buchholz\r\nTV S\xC3\xBC"
                                          "dstadt;Stuttgart\r\n\"SC \"\"Blau; Wei\xC3\x9F\"\"\";K\xC3\xB6ln\r\n"
                                          "NK \xC4\x90"
                                          "akovo;\xC4\x90"
                                          "akovo\r\n"));
    EXPECT_EQ(ui->shown().back().style, ui::Information);
    // The closing note was queued as an answer, so an unused one would mean the window had said
    // nothing.
    EXPECT_TRUE(ui->allAnswersUsed());
}

TEST_F(MasterDataFrame, PrintingTheMarkedRowsLeavesThePrintPanelOpen)
{
    const QString pdf = folder.file(QStringLiteral("druck.pdf"));
    // With an output file set, printing writes a PDF there, which the test can look for and read.
    vsp::PrintTarget::instance().setOutputFile(pdf);
    ClubWindow *w = open();
    w->grid->selectRow(1);
    w->toolBar()->click(10010);
    click(w, QStringLiteral("ssoPrintMode_3"));
    click(w, QStringLiteral("cmdDrucken"));
    // Unlike the export panel, this one stays open after its work and is closed by cmdAbbruch.
    EXPECT_TRUE(w->printPanel()->isVisible());
    ASSERT_TRUE(QFile::exists(pdf));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The printed text is checked where pdftotext is installed; elsewhere the test is content that
    // the file exists. The "-" makes the tool write to standard output.
    if (!pdftotext.isEmpty()) {
        QProcess p;
        p.start(pdftotext, {pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString printed = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(printed.contains(QStringLiteral("Stuttgart")));
        EXPECT_FALSE(printed.contains(QStringLiteral("Buchholz")));
        EXPECT_FALSE(printed.contains(QStringLiteral("Köln")));
    }
    click(w, QStringLiteral("cmdAbbruch"));
    EXPECT_FALSE(w->printPanel()->isVisible());
}

TEST_F(MasterDataFrame, DefinitionFileKindHidesTheRangeAndWritesOnlyOnYes)
{
    frmStammdaten::Config config = clubConfig();
    config.definitionFileKind = true;
    config.overwriteQuestionEnd = QStringLiteral("weitermachen?");
    ClubWindow *w = open(config);
    ui->answerMessage(ui::Ok, QStringLiteral("Kein HTML Export möglich!"));
    w->toolBar()->click(10020);
    QWidget *range = w->findChild<QWidget *>(QStringLiteral("ssfExpMode"));
    // Kind 2 is the definition file. It has no choice of rows, so the range frame disappears.
    click(w, QStringLiteral("sspExpKind_2"));
    EXPECT_FALSE(range->isVisible());

    // The question is a fixed sentence, a carriage return and the configured ending. No writes
    // nothing but still closes the panel.
    ui->answerMessage(ui::No, QStringLiteral("Achtung !!! Bisherige vordef. Datei wird überschrieben!\rweitermachen?"));
    click(w, QStringLiteral("cmdExpSpeichern"));
    EXPECT_EQ(w->definitionFilesWritten, 0);
    EXPECT_FALSE(w->exportPanel()->isVisible());
    EXPECT_EQ(ui->shown().back().style, ui::YesNo | ui::Critical);

    ui->answerMessage(ui::Ok, QStringLiteral("Kein HTML Export möglich!"));
    w->toolBar()->click(10020); // shows kind 0 and the range again
    EXPECT_TRUE(w->findChild<QAbstractButton *>(QStringLiteral("sspExpKind_0"))->isChecked());
    EXPECT_TRUE(range->isVisible());
    click(w, QStringLiteral("sspExpKind_2"));
    // The same steps with Yes: the counter in ClubWindow goes from 0 to 1.
    ui->answerMessage(ui::Yes);
    click(w, QStringLiteral("cmdExpSpeichern"));
    EXPECT_EQ(w->definitionFilesWritten, 1);
}

TEST_F(MasterDataFrame, EscapePressesBeendenAndEditModeSwitches)
{
    ClubWindow *w = open();
    QGroupBox *panel = w->editPanel();
    // The first title belongs to a window whose mode was not switched yet. Switching there and
    // back ends with "Bearbeitungs - Modus", not with "Eingaben" again.
    EXPECT_EQ(panel->title(), QStringLiteral("Eingaben"));
    EXPECT_TRUE(panel->isEnabled());
    click(w, QStringLiteral("SSCommand1_4"));
    EXPECT_EQ(panel->title(), QStringLiteral("Anzeige - Modus"));
    EXPECT_FALSE(panel->isEnabled());
    click(w, QStringLiteral("SSCommand1_4"));
    EXPECT_EQ(panel->title(), QStringLiteral("Bearbeitungs - Modus"));
    EXPECT_TRUE(panel->isEnabled());

    QPointer<ClubWindow> alive = w;
    // The area is made the active window first, so that the focus set on the grid takes effect
    // before the key is sent.
    QApplication::setActiveWindow(&area);
    w->grid->setFocus();
    QTest::keyClick(w->grid, Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(listed());
    EXPECT_NE(setting(QStringLiteral("Form Top")), QStringLiteral("<none>"));
}

TEST_F(MasterDataFrame, EscClosesAnOpenPanelFirstThenTheWindowWithItsFrame)
{
    // With the template present, opening the export panel raises no message that would need an
    // answer.
    QFile templ(folder.file(QStringLiteral("Template.html")));
    ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
    templ.close();
    ClubWindow *w = open();
    QPointer<ClubWindow> alive = w;
    QApplication::setActiveWindow(&area);
    for (int tool : {frmStammdaten::ToolPrint, frmStammdaten::ToolExport}) {
        w->ActiveBar1_ToolClick(tool);
        QFrame *panel = tool == frmStammdaten::ToolPrint ? w->printPanel() : w->exportPanel();
        ASSERT_TRUE(panel->isVisible());
        // The keyboard may be in the panel or still where it was before.
        QWidget *focus = w->grid->view();
        // For the print panel the focus goes to one of its radio buttons, for the export panel it
        // stays in the grid. Escape must close the panel from both places.
        if (tool == frmStammdaten::ToolPrint)
            focus = panel->findChildren<QRadioButton *>().constFirst();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(panel->isVisible());
        // The loop goes on using w, so the test stops here if Escape has already destroyed the
        // window.
        ASSERT_FALSE(alive.isNull());
        EXPECT_TRUE(frameOf(w)->isVisible());
    }
    // Both panels are closed now, so this Escape reaches the window itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(alive.isNull());
    // An empty frame left behind in the area would fail here.
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(MasterDataFrame, ActivationRunsWhenTheWindowComesBackFromAnother)
{
    ClubWindow *clubs = open();
    ASSERT_EQ(clubs->activations, 1);
    auto *other = new ClubWindow(clubConfig());
    PRJ_ShowDialogWindow(40070, other);
    // Opening a second window does not activate the first one again.
    EXPECT_EQ(clubs->activations, 1);
    PRJ_ShowDialogWindow(40060, clubs);
    EXPECT_EQ(clubs->activations, 2);
    // Showing the window already in front must not count as an activation, or its Form_Activate
    // work would be repeated for nothing.
    PRJ_ShowDialogWindow(40060, clubs); // already in front
    EXPECT_EQ(clubs->activations, 2);
}
