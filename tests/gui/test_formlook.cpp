/*
 * Builds small windows by hand, passes them through the PRJ_ functions and checks the result on
 * real widgets: fonts, colours, icons, panels, help texts and where the Esc key leads. Styling
 * comes after the controls, tags and object names are in place, since it acts on what it finds in
 * the window. Files the code looks for, such as the HTML template and the help file, are written
 * to a temporary program folder which the fixture sets before each test. Questions and messages
 * are answered by a scripted user interface, whose answers are queued before the action that asks.
 */
#include "core/helptexts.h"
#include "core/programfolder.h"
#include "gui/PopupPanel.h"
#include "gui/formlook.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The program folder and the loaded help topics outlive a test, so TearDown sets both back.
// Otherwise a later test could look into a deleted folder or find topics it never loaded.
class FormLook : public ::testing::Test {
protected:
    void SetUp() override { setProgramFolder(folder.path()); }
    void TearDown() override
    {
        setProgramFolder(QString());
        loadHelpFile(QString());
    }
    // The file is closed when f goes out of scope, so its bytes are on the disk once this returns.
    // A failed ASSERT_TRUE leaves only this helper: the failure is recorded and the calling test
    // runs on.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(folder.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TempFolder folder;
};

// The export panel as the printing windows build it.
QFrame *exportPanel(QWidget *window, bool withPredefined)
{
    // The size counts for the test of the position, and the numbered names sspExpKind_0 to
    // sspExpKind_2 are how the tests find the buttons. The panel belongs to the window, which
    // deletes it.
    auto *panel = new QFrame(window);
    panel->setObjectName(QStringLiteral("sspExport"));
    panel->resize(200, 120);
    auto *l = new QVBoxLayout(panel);
    QStringList captions{QStringLiteral("Textdatei"), QStringLiteral("HTML Datei")};
    if (withPredefined)
        captions << QStringLiteral("Vordef. Datei");
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions[i], panel);
        r->setObjectName(QStringLiteral("sspExpKind_%1").arg(i));
        l->addWidget(r);
    }
    panel->hide();
    return panel;
}

// A panel with one box of typing: "Übernehmen" takes what the box holds
// unless told to refuse it, "Abbrechen" hands nothing on.
class TypingPanel : public PopupPanel {
public:
    // The base class is built before edit, so the panel can already serve as the parent of the
    // box.
    explicit TypingPanel(QWidget *window)
        : PopupPanel(QStringLiteral("sspTyping"), QStringLiteral("Eingabe"), window), edit(new QLineEdit(this))
    {
        box()->addWidget(edit);
    }
    // A closed panel holds no typing even though its box keeps the text, so visibility has to be
    // asked too.
    bool holdsTyping() const override { return isVisible() && !edit->text().isEmpty(); }
    void cancel() override
    {
        ++cancelled;
        PopupPanel::cancel();
    }
    // Returning false leaves the panel open with its text. On success the base class's cancel is
    // called by its full name, which closes the panel without raising the count: after Ja the
    // tests expect cancelled to be 0 and taken to hold "Nord".
    bool takeTyping() override
    {
        if (refuse)
            return false;
        taken << edit->text();
        PopupPanel::cancel();
        return true;
    }

    QLineEdit *edit;
    bool refuse = false;
    int cancelled = 0;
    QStringList taken;
};

} // namespace

// Buttons are compared by font and check boxes by text colour, each as a pair of which one is
// tagged "#". The untagged one must lose its own look to the style, the tagged one must come
// through unchanged.
TEST_F(FormLook, ControlsTaggedHashKeepTheirDesignedLook)
{
    QWidget window;
    auto *styled = new QPushButton(QStringLiteral("&Drucken"), &window);
    auto *kept = new QPushButton(QStringLiteral("&Info"), &window);
    auto *check = new QCheckBox(QStringLiteral("Alle"), &window);
    auto *keptCheck = new QCheckBox(QStringLiteral("Rot"), &window);
    QFont courier(QStringLiteral("Courier New"));
    for (QWidget *w : {static_cast<QWidget *>(styled), static_cast<QWidget *>(kept)})
        w->setFont(courier);
    for (QWidget *w : {static_cast<QWidget *>(check), static_cast<QWidget *>(keptCheck)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        w->setPalette(p);
    }
    // The tags have to be set before the styling, which reads them while it goes through the
    // controls.
    setControlTag(kept, QStringLiteral("#"));
    setControlTag(keptCheck, QStringLiteral("#"));

    PRJ_SetFormStyle(&window);

    EXPECT_EQ(styled->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(kept->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(check->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(keptCheck->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(window.windowIcon().isNull());
}

TEST_F(FormLook, DisabledControlsKeepTheGreyedTextOfTheStyle)
{
    QWidget window;
    auto *option = new QRadioButton(QStringLiteral("Querformat"), &window);
    auto *button = new QPushButton(QStringLiteral("alles"), &window);
    option->setEnabled(false);
    button->setEnabled(false);
    PRJ_SetFormStyle(&window);

    const QPalette system = QApplication::palette();
    // If the style drew disabled text in the normal colour, the comparisons below would hold
    // without proving anything, so the test stops here in that case.
    ASSERT_NE(system.color(QPalette::Disabled, QPalette::WindowText), system.color(QPalette::WindowText));
    EXPECT_EQ(option->palette().color(QPalette::Disabled, QPalette::WindowText),
              system.color(QPalette::Disabled, QPalette::WindowText));
    // The active colour is checked as well: greying must stay confined to the disabled group and
    // not spread to the whole palette.
    EXPECT_EQ(option->palette().color(QPalette::Active, QPalette::WindowText), system.color(QPalette::WindowText));
    EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::ButtonText),
              system.color(QPalette::Disabled, QPalette::ButtonText));
}

TEST_F(FormLook, FrameCaptionsTakeTheHighlightColourAndTheirControlsKeepTheirs)
{
    QWidget window;
    auto *frame = new QGroupBox(QStringLiteral("Teilnehmer Wertung"), &window);
    auto *label = new QLabel(QStringLiteral("Name: Wertung Teilnehmer"), frame);
    (new QVBoxLayout(frame))->addWidget(label);
    (new QVBoxLayout(&window))->addWidget(frame);
    // A second styling must change nothing, neither the colour of the caption nor that of the
    // label inside the frame.
    PRJ_SetFormStyle(&window);
    PRJ_SetFormStyle(&window);
    window.resize(320, 140);
    window.show();

    // Pixels drawn in (nearly) the highlight colour: the caption's, none of the label's.
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    const QImage shot = frame->grab().toImage();
    int caption = 0;
    int inside = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Smoothed letter edges are mixed with the background, so near hits count too:
            // differences of 20, 30 and 25 add up to 75 and are taken, a sum of 80 is not. The
            // label is a child of the frame, so its geometry and the picture of the frame share
            // one origin.
            if (std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
                    std::abs(c.blue() - highlight.blue()) <
                80)
                ++(label->geometry().contains(x, y) ? inside : caption);
        }
    // A handful of stray pixels is not a caption, hence more than 5; inside the label a single one
    // is already too many.
    EXPECT_GT(caption, 5);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
}

// Esc with a pop-up panel open leaves the panel, never the window, wherever
// the keys are in the window. What was typed into the panel is asked about
// first, as every way out of a window asks: Ja hands it on as the panel's own
// take-over does (a refusal keeps the panel), Nein cancels, Abbrechen keeps
// the panel and its typing. Nothing typed: Esc cancels without a question.
TEST_F(FormLook, EscLeavesAnOpenPanelAndAsksAboutItsTypingFirst)
{
    // An empty answer means that no question is expected. The number under cancelled and the text
    // under taken tell the two ways of closing apart: Nein gives 1 and nothing taken, Ja gives 0
    // and "Nord", and a refused Ja or Abbrechen gives neither.
    const struct {
        const char *name;
        bool keysInPanel;
        const char *typed;
        std::optional<ui::Answer> answer;
        bool refuse;
        bool openAfter;
        int cancelled;
        const char *taken;
    } cases[] = {
        {"nothing typed, keys in the panel", true, "", std::nullopt, false, false, 1, ""},
        {"nothing typed, keys in the window", false, "", std::nullopt, false, false, 1, ""},
        {"typed, Ja", true, "Nord", ui::Yes, false, false, 0, "Nord"},
        {"typed, Ja refused", true, "Nord", ui::Yes, true, true, 0, ""},
        {"typed, Nein", true, "Nord", ui::No, false, false, 1, ""},
        {"typed, Abbrechen", true, "Nord", ui::Cancel, false, true, 0, ""},
        {"typed, keys in the window, Abbrechen", false, "Nord", ui::Cancel, false, true, 0, ""},
        {"typed, keys in the window, Nein", false, "Nord", ui::No, false, false, 1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiGuard ui;
        QWidget window;
        auto *other = new QLineEdit(&window);
        auto *beenden = new QPushButton(QStringLiteral("&Beenden"), &window);
        beenden->setObjectName(QStringLiteral("cmdBeenden"));
        auto *l = new QVBoxLayout(&window);
        l->addWidget(other);
        l->addWidget(beenden);
        auto *panel = new TypingPanel(&window);
        panel->refuse = c.refuse;
        PRJ_SetFormStyle(&window);
        window.resize(300, 200);
        window.show();
        // Focus is only given within the active window, and the test needs it to put the keys
        // either into the panel or outside it.
        QApplication::setActiveWindow(&window);
        QSignalSpy closing(beenden, &QPushButton::clicked);
        panel->showPanel();
        QTest::keyClicks(panel->edit, QString::fromLatin1(c.typed));
        // The text is typed into the panel in each case; only the focus moves afterwards. Esc is
        // then sent to the chosen box, so a panel must also react when the key arrives at a
        // neighbour.
        QWidget *keys = c.keysInPanel ? static_cast<QWidget *>(panel->edit) : other;
        keys->setFocus();
        if (c.answer)
            ui->answerMessage(*c.answer, QStringLiteral("Geänderte Daten speichern?"));
        QTest::keyClick(keys, Qt::Key_Escape);
        EXPECT_TRUE(ui->allAnswersUsed());
        // Esc must stop at the panel. If it went on to the window as well, cmdBeenden would be
        // clicked and the window closed along with the panel.
        EXPECT_EQ(closing.count(), 0);
        EXPECT_EQ(panel->isVisible(), c.openAfter);
        // Closing does not clear the box, whichever way it happened.
        EXPECT_EQ(panel->edit->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(panel->cancelled, c.cancelled);
        EXPECT_EQ(panel->taken.join(QLatin1Char(',')), QString::fromLatin1(c.taken));
        // Focus left in a hidden panel would swallow the next keys, so it has to return to a
        // control of the window.
        if (!c.openAfter)
            EXPECT_FALSE(panel->isAncestorOf(QApplication::focusWidget())) << "the keys went back to the window";
    }
}

TEST_F(FormLook, EscapePressesCmdBeendenOnceHoweverOftenStyled)
{
    QWidget window;
    auto *edit = new QPlainTextEdit(&window);
    auto *beenden = new QPushButton(QStringLiteral("&Beenden"), &window);
    beenden->setObjectName(QStringLiteral("cmdBeenden"));
    auto *l = new QVBoxLayout(&window);
    l->addWidget(edit);
    l->addWidget(beenden);
    PRJ_SetFormStyle(&window);
    // Styling twice must not hook up Esc twice, or one key would click the button two times.
    PRJ_SetFormStyle(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QSignalSpy clicked(beenden, &QPushButton::clicked);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(clicked.count(), 1);
}

// A menu of the window's bar closed with Esc leaves the bar holding the keys;
// the next Esc closes the window as it does everywhere else in it, whether the
// menu was opened by the mouse or by its Alt key. Esc in the open menu only
// closes the menu.
TEST_F(FormLook, AfterAMenuClosedWithEscTheNextEscPressesCmdBeenden)
{
    for (const bool byMouse : {true, false}) {
        SCOPED_TRACE(byMouse ? "opened by the mouse" : "opened by Alt+D");
        QWidget window;
        auto *l = new QVBoxLayout(&window);
        auto *bar = new QMenuBar(&window);
        // A native menu bar is drawn by the desktop and not by the window, and the test's mouse
        // click on the bar would not open a menu there.
        bar->setNativeMenuBar(false);
        QMenu *datei = bar->addMenu(QStringLiteral("&Datei"));
        datei->addAction(QStringLiteral("&Ende"));
        l->setMenuBar(bar);
        auto *edit = new QLineEdit(&window);
        auto *beenden = new QPushButton(QStringLiteral("&Beenden"), &window);
        beenden->setObjectName(QStringLiteral("cmdBeenden"));
        l->addWidget(edit);
        l->addWidget(beenden);
        PRJ_SetFormStyle(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        // The Alt key is sent to this box, so it must have the focus before the menu opens.
        edit->setFocus();
        QSignalSpy clicked(beenden, &QPushButton::clicked);

        if (byMouse)
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(datei->menuAction()).center());
        else
            QTest::keyClick(edit, Qt::Key_D, Qt::AltModifier);
        ASSERT_TRUE(datei->isVisible());
        QTest::keyClick(datei, Qt::Key_Escape);
        EXPECT_FALSE(datei->isVisible());
        EXPECT_EQ(clicked.count(), 0) << "the first Esc only closes the menu";

        // The key goes to whatever holds the focus now, as it would for a user, and not to the box
        // the test began with.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(clicked.count(), 1);
        // The bar must also let go of its highlighted entry, or it would go on taking the keys.
        EXPECT_EQ(bar->activeAction(), nullptr);
    }
}

TEST_F(FormLook, ReadOnlyBoxesShowTheWindowColourAndFollowWhenLockedLater)
{
    QWidget window;
    auto *typed = new QLineEdit(&window);
    auto *shown = new QLineEdit(&window);
    shown->setReadOnly(true);
    auto *l = new QVBoxLayout(&window);
    l->addWidget(typed);
    l->addWidget(shown);
    // The colour is read before styling, as the reference for boxes that can be typed in.
    const QColor input = typed->palette().color(QPalette::Base);
    PRJ_SetFormStyle(&window);
    const QColor face = window.palette().color(QPalette::Window);
    ASSERT_NE(input, face);
    EXPECT_EQ(typed->palette().color(QPalette::Base), input);
    EXPECT_EQ(shown->palette().color(QPalette::Base), face);

    // No second styling follows: the box must change its colour by itself when it is locked or
    // released.
    typed->setReadOnly(true);
    EXPECT_EQ(typed->palette().color(QPalette::Base), face);
    shown->setReadOnly(false);
    EXPECT_EQ(shown->palette().color(QPalette::Base), input);
}

// Without a cmdBeenden there is nothing for Esc to press. Styling must cope with that, and the
// window stays open.
TEST_F(FormLook, WindowWithoutNamedButtonsIsStyledAndEscDoesNothing)
{
    QWidget window;
    auto *edit = new QPlainTextEdit(&window);
    PRJ_SetFormStyle(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(FormLook, ExportPanelOffersHtmlOnlyWithTemplate)
{
    struct Case {
        const char *name;
        bool templatePresent;
        bool predefined;
    };
    const Case cases[] = {
        {"template present", true, false},
        {"template missing", false, false},
        {"template missing, window with predefined files", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder serves all cases, so a template left by an earlier row would hide the missing
        // one. Removing a file that is not there simply returns false.
        QFile::remove(folder.file(QStringLiteral("Template.html")));
        if (c.templatePresent)
            writeFile(QStringLiteral("Template.html"), "<html></html>");
        QWidget window;
        window.resize(600, 400);
        QFrame *panel = exportPanel(&window, c.predefined);
        // HTML is chosen beforehand, so the test sees whether the choice falls back to the text
        // file. This happens even with the template present, not just when HTML is hidden.
        panel->findChild<QRadioButton *>(QStringLiteral("sspExpKind_1"))->setChecked(true);

        ScriptedUiGuard ui;
        // Opened twice, because the message must come each time and not just at the first opening:
        // two openings without the template give two messages.
        for (int opening = 0; opening < 2; ++opening) {
            if (!c.templatePresent)
                ui->answerMessage(ui::Ok, QStringLiteral("Template.html"));
            PRJ_ShowPanel(panel, &window);
        }
        // Shown each time it is opened when the template is missing.
        EXPECT_EQ(ui->shown().size(), c.templatePresent ? 0u : 2u);
        if (!c.templatePresent) {
            EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Achtung ! Das File > Template.html < wurde im\n"
                                                          "aktuellen Programmverzeichnis nicht gefunden!\n\n"
                                                          "Kein HTML Export möglich!"));
            EXPECT_EQ(ui::iconOf(ui->shown()[0].style), ui::Critical);
        }
        EXPECT_TRUE(panel->findChild<QRadioButton *>(QStringLiteral("sspExpKind_0"))->isChecked());
        EXPECT_EQ(panel->findChild<QRadioButton *>(QStringLiteral("sspExpKind_1"))->isVisible(), c.templatePresent);
        if (c.predefined) {
            EXPECT_TRUE(panel->findChild<QRadioButton *>(QStringLiteral("sspExpKind_2"))->isVisible());
        }
        EXPECT_TRUE(panel->isVisible());
        // The panel is centred in the window: (600 - 200) / 2 = 200 across and (400 - 120) / 2 =
        // 140 down.
        EXPECT_EQ(panel->pos(), QPoint(200, 140));
    }
}

TEST_F(FormLook, InfoPanelShowsTheHelpTextOfTheWindowTag)
{
    // A topic starts with "#" and its number on a line of its own, and the lines below are its
    // text. The break after the last line is not shown in the panel.
    writeFile(QStringLiteral("Hilfe.txt"), "#40010\nVeranstaltungen anlegen.\nZweite Zeile\n");
    QWidget window;
    auto *l = new QVBoxLayout(&window);
    l->addWidget(createInfoPanel(&window));
    auto *edt = window.findChild<QPlainTextEdit *>(QStringLiteral("edtInfo"));
    ASSERT_NE(edt, nullptr);

    // Without loaded topics the look-up fails and the panel keeps its text.
    edt->setPlainText(QStringLiteral("vorher"));
    setControlTag(&window, QStringLiteral("40010"));
    PRJ_ShowFormInfo(&window);
    EXPECT_EQ(edt->toPlainText(), QStringLiteral("vorher"));

    // Reads the topics from the program folder. The file was there before, but the look-up above
    // failed because writing it does not load it.
    HLP_LoadHilfe();
    struct Case {
        QString tag;
        QString text;
    };
    // The order of the rows matters: the one without a tag expects the text the row before it left
    // in the panel.
    const Case cases[] = {
        {QStringLiteral("40010"), QStringLiteral("Veranstaltungen anlegen.\nZweite Zeile")},
        {QStringLiteral("40020"), QStringLiteral("Keine Hilfe vorhanden!")},
        {QStringLiteral("0"), QStringLiteral("Keine Hilfe vorhanden!")},
        {QString(), QStringLiteral("Keine Hilfe vorhanden!")}, // no tag: the text stays
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        setControlTag(&window, c.tag);
        PRJ_ShowFormInfo(&window);
        EXPECT_EQ(edt->toPlainText(), c.text);
        // The tooltip follows the tag in each case, so it becomes empty in the last row even
        // though the text stays.
        EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("Picture1"))->toolTip(), c.tag);
    }
}

TEST_F(FormLook, WindowIconGoesToTheTopmostOwnerToo)
{
    QWidget owner;
    QWidget middle(&owner);
    // A window of its own that still has a parent: the icon has to climb past middle, a plain
    // child, to reach owner.
    QWidget window(&middle, Qt::Window);
    PRJ_SetWindowIcon(&window, QStringLiteral("A00"));
    EXPECT_FALSE(window.windowIcon().isNull());
    // Icons cannot be compared directly; equal cache keys mean that both are copies of the same
    // icon.
    EXPECT_EQ(owner.windowIcon().cacheKey(), programIcon().cacheKey());

    QWidget alone;
    QWidget bystander;
    // A window outside the chain of parents must not be touched, so its key is noted before the
    // call.
    const qint64 before = bystander.windowIcon().cacheKey();
    PRJ_SetWindowIcon(&alone, QStringLiteral("A00"));
    EXPECT_EQ(alone.windowIcon().cacheKey(), programIcon().cacheKey());
    EXPECT_EQ(bystander.windowIcon().cacheKey(), before);

    QWidget other;
    PRJ_SetWindowIcon(&other, QStringLiteral("B17")); // unknown resource: unchanged
    EXPECT_NE(other.windowIcon().cacheKey(), programIcon().cacheKey());
}

TEST_F(FormLook, FileDateToTheSecondOrZeroDate)
{
    writeFile(QStringLiteral("merix.bin"), "x");
    QFile f(folder.file(QStringLiteral("merix.bin")));
    // setFileTime needs an open file, and ReadWrite opens it without emptying it.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The 750 milliseconds show that the time is cut and not rounded: 9:30:15.750 must give
    // 9:30:15, where rounding would give 9:30:16.
    const QDateTime stamp(QDate(2025, 6, 14), QTime(9, 30, 15, 750));
    ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    f.close();

    EXPECT_EQ(PRJ_GetFileDate(folder.file(QStringLiteral("merix.bin"))),
              QDateTime(QDate(2025, 6, 14), QTime(9, 30, 15)));
    // A missing file gives a fixed date, not an invalid one, so callers can compare it like any
    // other.
    EXPECT_EQ(PRJ_GetFileDate(folder.file(QStringLiteral("fehlt.bin"))), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(PRJ_GetFileDate(folder.path()), zeroDate()); // a folder is no file
}
