/*
 * Tests the online window through its widgets, by object name, and checks what it shows, stores
 * and logs. The first test gets the window from the command table; the others work on the
 * fixture's open window, which some close and open again because settings, marks and test mode
 * take effect at opening. Answers to dialogs and portal replies have to be queued before the
 * action that uses them. The last test then drives the upload by calling the timer handler itself.
 */
#include "onlinetesting.h"

#include "core/commandids.h"
#include "online/onlinewindows.h"
#include "support/faultyfiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

namespace {

// Ends the window by its own button and proves that the object is gone: the QPointer turns null by
// itself on deletion, so the caller can assign a fresh window to it afterwards.
void closeAndDelete(QPointer<frmOnline> &window)
{
    press(window, QStringLiteral("cmdBeenden"));
    // A deferred deletion is only a posted event, and no event loop runs here to deliver it.
    // Without this call the window would still exist at the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace

// Searches by command id, not by position, so the order of the entries does not matter. The window
// is declared last and is therefore destroyed first, while the scripted dialogs and the race day
// data still exist.
TEST(OnlineWindows, TheOnlineCommandOpensTheWindow)
{
    const std::vector<WindowEntry> entries = onlineWindows();
    const auto online = std::find_if(entries.begin(), entries.end(), [](const WindowEntry &e) {
        return std::find(e.ids.begin(), e.ids.end(), cmd::Online) != e.ids.end();
    });
    // Has to stop the test here, since the end iterator must not be dereferenced for the factory
    // call.
    ASSERT_NE(online, entries.end());
    ScriptedUiGuard ui;
    RaceDayFixture race;
    std::unique_ptr<QWidget> window(online->factory());
    EXPECT_EQ(window->objectName(), QStringLiteral("frmOnline"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Online"));
}

TEST_F(OnlineWindowTest, FourTabsWithTheLaterFunctionsPresentButIdle)
{
    auto *tabs = control<QTabWidget>(window, QStringLiteral("SSTab1"));
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ((QStringList{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2), tabs->tabText(3)}),
              (QStringList{"Daten übertragen", "Veranstaltung", "Direkteinbuchung", "Startpassnummern"}));
    // A widget also counts as disabled when one of its parents is, so this covers the pages and
    // frames around the buttons as well.
    for (const char *name :
         {"cmdUpload", "cmdRetrVA", "cmdUploadUK", "cmdUploadTN", "cmdUploadVAs", "cmdStartpassUpload"})
        EXPECT_TRUE(control<QPushButton>(window, QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(control<QCheckBox>(window, QStringLiteral("chkDirektLink"))->isEnabled());
    // The live link is off at opening.
    EXPECT_EQ(control<QSlider>(window, QStringLiteral("sliDirektInterval"))->value(), 0);
    EXPECT_EQ(control<QLabel>(window, QStringLiteral("lblDirektSek"))->text(), QStringLiteral("aus"));
    EXPECT_FALSE(control<QCheckBox>(window, QStringLiteral("chkDirektLink"))->isChecked());
    // Athletes and events show only in test mode; the stopwatch chooser and the measuring point never.
    for (const char *name : {"cmdUploadTN", "cmdUploadVAs", "cmdDirektFilename", "cboMessstelle", "lblMessstelle"})
        EXPECT_TRUE(control<QWidget>(window, QString::fromLatin1(name))->isHidden()) << name;
    EXPECT_EQ(control<widgets::DataGrid>(window, QStringLiteral("dbgStartpass"))->caption(),
              QStringLiteral("Startpassnummnern (0 Einträge)"));
    auto *points = control<QComboBox>(window, QStringLiteral("cboMessstelle"));
    QStringList items;
    for (int i = 0; i < points->count(); ++i)
        items << points->itemText(i);
    EXPECT_EQ(items, (QStringList{"", "1", "2", "3", "4", "5"}));

    // The first window was opened outside test mode. It is closed before the guard switches the
    // mode, so that the buttons are judged on a window opened entirely in test mode.
    closeAndDelete(window);
    const TestModeGuard testing(true);
    window = openWindow();
    // isHidden looks at the widget's own state and not at its parents. A button on a tab page that
    // is not in front therefore still counts as not hidden, where isVisible would fail.
    for (const char *name : {"cmdUploadTN", "cmdUploadVAs"})
        EXPECT_FALSE(control<QWidget>(window, QString::fromLatin1(name))->isHidden()) << name;
}

TEST_F(OnlineWindowTest, SettingsAreReadAtLoadAndWrittenTrimmedAtClosing)
{
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtVALink"))->text(), QString());
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtDirektLink"))->text(), QString());
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtDirektFilename"))->text(), QString());

    // Blanks at both ends have to disappear on the way to the settings, while the closing "==" has
    // to stay. The next field holds nothing but blanks and must be stored as an empty text.
    control<QLineEdit>(window, QStringLiteral("edtVALink"))->setText(QStringLiteral("  aHR0cDovL3BvcnRhbA==  "));
    control<QLineEdit>(window, QStringLiteral("edtDirektLink"))->setText(QStringLiteral("   "));
    closeAndDelete(window);
    EXPECT_EQ(storedSetting(kOnlineSection, QStringLiteral("VALink")), QStringLiteral("aHR0cDovL3BvcnRhbA=="));
    EXPECT_EQ(storedSetting(kOnlineSection, QStringLiteral("DirektLink")), QString());
    EXPECT_EQ(storedSetting(kOnlineSection, QStringLiteral("StopuhrDatei")), QString());
    EXPECT_NE(storedSetting(kOnlineSection, QStringLiteral("Form Top")), QStringLiteral("<absent>"));

    // The closing above stored StopuhrDatei empty, so the path the next window shows can only come
    // from this entry under another application name. It has to be written before the window
    // opens, and its outer blanks must be gone in the field.
    settings::SaveSetting(QStringLiteral("Quarvel Stoppuhr"), QStringLiteral("frmStoppuhr"), QStringLiteral("LogDatei"),
                          QStringLiteral(" /daten/stoppuhr.log "));
    window = openWindow();
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtVALink"))->text(), QStringLiteral("aHR0cDovL3BvcnRhbA=="));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtDirektFilename"))->text(),
              QStringLiteral("/daten/stoppuhr.log"));
    closeAndDelete(window);
    // Closing copies the path taken over from the other entry into the window's own section,
    // already trimmed.
    EXPECT_EQ(storedSetting(kOnlineSection, QStringLiteral("StopuhrDatei")), QStringLiteral("/daten/stoppuhr.log"));
}

TEST_F(OnlineWindowTest, EveryLoadDeletesTheDoneMarks)
{
    storeSetting(kUploadMarksSection, QStringLiteral("3"), QStringLiteral("False"));
    storeSetting(kUploadMarksSection, QStringLiteral("57/T1"), QStringLiteral("False"));
    closeAndDelete(window);
    // Both marks must survive the closing. This shows that they really were stored and that it is
    // the next load, not the closing, that removes them.
    EXPECT_EQ(settings::GetAllKeys(appTitle(), kUploadMarksSection).size(), 2);
    window = openWindow();
    EXPECT_TRUE(settings::GetAllKeys(appTitle(), kUploadMarksSection).isEmpty());
}

// The marker counts only at the very start and in capitals: "-e- klein" and a marker after one
// blank both stay green, as does a text without any marker.
TEST_F(OnlineWindowTest, LogRowsAreRedOnlyWhenTheyBeginWithTheErrorMarker)
{
    auto *log = control<widgets::DataGrid>(window, QStringLiteral("dbgOutput"));
    const std::pair<const char *, const char *> rows[] = {{"-E- Keine Daten", "Red"},
                                                          {"-I- OK", "Green"},
                                                          {"-e- klein", "Green"},
                                                          {" -E- mit Blank davor", "Green"},
                                                          {"Text", "Green"}};
    for (const auto &[text, style] : rows) {
        log->addRow(QStringList{QString::fromLatin1(text)});
        EXPECT_EQ(log->rowStyle(log->rowCount() - 1), QString::fromLatin1(style)) << text;
    }
}

// A line longer than the log is wide is read whole: by scrolling (the column
// grows to the longest line so far and never narrows), by widening the
// window, whose log follows its frame, and in the tip over a line the log
// cuts, which shows the whole line; a line shown whole has no tip.
TEST_F(OnlineWindowTest, ALongLogLineCanBeReadWhole)
{
    auto *log = control<widgets::DataGrid>(window, QStringLiteral("dbgOutput"));
    QTableView *view = log->view();
    const QFontMetrics metrics(log->cellFont());
    // Taken before any row is added, as the width that a short line must leave unchanged.
    const int designed = view->columnWidth(0);
    // The run of 100 letters keeps this line wider than the log even after the window is widened
    // by 300 further down, which the tip check for row 1 depends on.
    const QString longest = QStringLiteral("-I- Satz 1 (#V): Die Veranstaltung \"Stadtlauf\" in 21244/Buchholz am "
                                           "15.05.2027 wurde neu angelegt; die Veranstaltung gleichen Namens in "
                                           "21244/Buchholz am 12.05.2024 bleibt unverändert. ") +
                            QString(100, QLatin1Char('x'));
    // The order matters: the third line is short but expects the width of the second, which is how
    // the test shows that the column does not shrink again.
    const struct {
        const char *name;
        QString line;
        int width; // of the column after it, 0: as designed
    } lines[] = {
        {"short", QStringLiteral("-I- OK"), 0},
        {"longer than the log", longest, metrics.horizontalAdvance(longest)},
        {"short after a long one", QStringLiteral("-E- Keine Daten"), metrics.horizontalAdvance(longest)},
    };
    for (const auto &l : lines) {
        SCOPED_TRACE(l.name);
        log->addRow(QStringList{l.line});
        // Lets pending layout work finish, so that the widths and the scroll range are measured in
        // their final state.
        QCoreApplication::processEvents();
        if (l.width == 0) {
            EXPECT_EQ(view->columnWidth(0), designed);
            continue;
        }
        // At least, not exactly: the font metrics give the bare text width, and the cell may add
        // its own margins.
        EXPECT_GE(view->columnWidth(0), l.width);
        // The scroll range reaches the column's end.
        EXPECT_GE(view->horizontalScrollBar()->maximum() + view->viewport()->width(), view->columnWidth(0));
    }

    // The frame can be widened, and the log takes the room.
    QWidget *frame = window->frame();
    // The window sits inside a separate frame. Flags and size belong to that outer widget, so the
    // checks below would say nothing if both were the same.
    ASSERT_NE(frame, window);
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    const int narrow = log->width();
    frame->resize(frame->width() + 300, frame->height());
    QCoreApplication::processEvents();
    EXPECT_GE(log->width(), narrow + 300);

    // The tip over each row: the whole line where the log cuts it. A tip
    // shown before is hidden at once (QToolTip hides it only after a while).
    const auto hideTip = [] {
        // Qt's tip label is a top-level widget of its own and is found here by the object name Qt
        // gives it.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("qtooltip_label"))
                top->hide();
    };
    // Sends the help event straight to the viewport, where an item view handles its tips, with no
    // need for a real mouse or a delay. The point lies slightly inside the row's top left corner.
    // The tip may be rich text, so it is turned into plain text for comparison; an empty result
    // means that no tip is showing.
    const auto tipOver = [&](int row) {
        hideTip();
        const QPoint at = view->visualRect(view->model()->index(row, 0)).topLeft() + QPoint(20, 4);
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &help);
        return QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().trimmed()
                                     : QString();
    };
    EXPECT_EQ(tipOver(0), QString());
    EXPECT_EQ(tipOver(1), longest);
    // Row 2 is short although its column is as wide as the longest line, so the tip must depend on
    // the text and not on the column width. The tip of row 1 would still be up here if tipOver did
    // not hide it first.
    EXPECT_EQ(tipOver(2), QString());
    hideTip();
}

TEST_F(OnlineWindowTest, MenuHelpAndClosing)
{
    // The answer is queued before the click because the message appears during the call. An
    // unknown tool id must only report itself and leave the window open.
    ui->answerMessage(ui::Ok, QStringLiteral("ToolID nicht definiert!"));
    window->ActiveBar1_ToolClick(4711);
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_FALSE(window.isNull());

    QTest::mouseDClick(control<QWidget>(window, QStringLiteral("Picture1")), Qt::LeftButton);
    ASSERT_EQ(ui->openedByShell.size(), 1u);
    EXPECT_EQ(ui->openedByShell.back(), programFile(QStringLiteral("Hilfe.txt")));

    // Closes by the menu command instead of the button, so closeAndDelete does not fit here and
    // the deferred deletion is delivered by hand.
    window->ActiveBar1_ToolClick(cmd::ChildClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// GIVEN an events file of three lines WHEN the portal answers them as the case
// says THEN each line it did not confirm has its "-E-" line, and the run's
// closing line counts what it sent and, apart, what the portal confirmed and
// did not; only a run confirmed whole closes with "-I-", and no tick shows a box.
TEST_F(OnlineWindowTest, TheEventsUploadCountsWhatThePortalConfirmed)
{
    const TestModeGuard testing(true);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("veranstaltungen.txt"));
    writePlain(path, "e1|b|X|d|e|f|g|p q|i|j|k|l|m|n\r\n"
                     "e2|b|c|x|e|f|g|p q|i|j|k|l|m|n\r\n"
                     "e3|b|c|d|e|f|g|p q|i|j|k|l|m|n\r\n");
    const QByteArray ok = "-I- OK-II-";
    const QByteArray garbage = randomBytes(300);
    const struct {
        const char *name;
        std::vector<QByteArray> replies;
        QList<int> unconfirmed; // line numbers
        QString closing;
    } cases[] = {
        {"every line confirmed",
         {ok, ok, ok},
         {},
         QStringLiteral("-I- Übertragung beendet! Veranstaltungen: 3 gesendet.")},
        {"bytes of no meaning to every line",
         {garbage, garbage, garbage},
         {1, 2, 3},
         QStringLiteral("-E- Nicht alle Veranstaltungen wurden bestätigt! Veranstaltungen: 3 gesendet, 0 bestätigt, "
                        "3 nicht bestätigt.")},
        {"one line of three not confirmed",
         {ok, garbage, ok},
         {2},
         QStringLiteral("-E- Nicht alle Veranstaltungen wurden bestätigt! Veranstaltungen: 3 gesendet, 2 bestätigt, "
                        "1 nicht bestätigt.")},
        {"no reply after a line not confirmed",
         {garbage, ""},
         {1},
         QStringLiteral("-E- Keine Daten aus dem Internet empfangen! Veranstaltungen: 2 gesendet, 0 bestätigt, 2 "
                        "nicht bestätigt, die übrigen nicht gesendet.")},
    };
    auto *log = control<widgets::DataGrid>(window, QStringLiteral("dbgOutput"));
    auto *timer = window->findChild<QTimer *>(QStringLiteral("timUploadVAs"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one window, so rows of the previous case would otherwise be compared
        // again.
        log->removeAll();
        for (const QByteArray &reply : c.replies)
            portal.queue({reply});
        ui->answerFile(path);
        press(window, QStringLiteral("cmdUploadVAs"));
        // Counted after the button press, so that the file dialog is already included and only
        // boxes shown by the ticks can change the number.
        const std::size_t shown = ui->shown().size();
        // Calls the handler directly instead of waiting for the interval. The limit of five ends
        // the loop even if the timer does not stop, and the check after it then fails.
        for (int tick = 0; tick < 5 && timer->isActive(); ++tick)
            window->timUploadVAs_Timer();
        EXPECT_FALSE(timer->isActive());
        EXPECT_EQ(ui->shown().size(), shown);

        QStringList expected;
        for (const int line : c.unconfirmed)
            expected << QStringLiteral("-E- Zeile %1: Das Portal hat die Veranstaltung nicht bestätigt!").arg(line);
        const QStringList lines = logLines();
        // Compares the complete filtered list, so an extra, missing or misplaced line fails just
        // as a wrong number does.
        EXPECT_EQ(lines.filter(QStringLiteral("Das Portal hat")), expected);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.last(), c.closing);
    }
}
