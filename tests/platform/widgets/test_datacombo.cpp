#include "platform/widgets/DataCombo.h"

#include "platform/base/AppError.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using widgets::DataCombo;

namespace {

struct RaceCombo : ::testing::Test {
    DataCombo combo;
    void SetUp() override
    {
        combo.setObjectName(QStringLiteral("cboLauf"));
        combo.setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF")});
        combo.setColumnVisible(QStringLiteral("REF"), false);
        combo.addRow({QStringLiteral("Alle Läufe anzeigen"), QStringLiteral("0")});
        combo.addRow({QStringLiteral("10 km; Hauptlauf"), QStringLiteral("17")});
        combo.addRow({QStringLiteral("Bambini"), QStringLiteral("23")});
    }
};

} // namespace

TEST_F(RaceCombo, FillingAndWritingTheTextChooseNothing)
{
    QSignalSpy spy(&combo, &DataCombo::chosen);
    EXPECT_EQ(combo.text(), QString());
    combo.setText(QStringLiteral("-\?\?\?-"));
    combo.addRow({QStringLiteral("Staffel"), QStringLiteral("31")});
    EXPECT_EQ(combo.text(), QStringLiteral("-\?\?\?-"));
    EXPECT_EQ(combo.chosenRow(), -1);
    EXPECT_EQ(combo.cell(QStringLiteral("REF")), QString());
    combo.choose(2);
    EXPECT_EQ(combo.cell(QStringLiteral("REF")), QStringLiteral("23"));
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(RaceCombo, AUserChoiceByKeyboardSignalsOnceAndGivesTheRowsCells)
{
    QSignalSpy spy(&combo, &DataCombo::chosen);
    combo.choose(0);
    QTest::keyClick(&combo, Qt::Key_Down);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    // A cell that holds ";" comes back whole.
    EXPECT_EQ(combo.text(), QStringLiteral("10 km; Hauptlauf"));
    EXPECT_EQ(combo.cell(QStringLiteral("ref")), QStringLiteral("17"));

    // Showing a name afterwards keeps the chosen row's cells readable.
    combo.setText(QStringLiteral("-\?\?\?-"));
    EXPECT_EQ(combo.text(), QStringLiteral("-\?\?\?-"));
    EXPECT_EQ(combo.cell(QStringLiteral("REF")), QStringLiteral("17"));
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(RaceCombo, AChoiceFromTheDropDownListSignals)
{
    QSignalSpy spy(&combo, &DataCombo::chosen);
    combo.show();
    combo.showPopup();
    QAbstractItemView *list = combo.view();
    // Each visible cell shows whole: the list is as wide as its longest texts.
    const QString longest = QStringLiteral("Alle Läufe anzeigen");
    EXPECT_GE(list->visualRect(list->model()->index(0, 0)).width(), list->fontMetrics().horizontalAdvance(longest));
    const QRect cell = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(combo.cell(QStringLiteral("REF")), QStringLiteral("23"));
    EXPECT_EQ(combo.text(), QStringLiteral("Bambini"));
}

TEST_F(RaceCombo, TypedTextStaysFreeAndEmptyingTheListForgetsTheChoice)
{
    QSignalSpy spy(&combo, &DataCombo::chosen);
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("Bam"));
    EXPECT_EQ(combo.text(), QStringLiteral("Bam"));
    EXPECT_EQ(spy.count(), 0);
    combo.choose(1);
    combo.removeAll();
    EXPECT_EQ(combo.rows(), 0);
    EXPECT_EQ(combo.chosenRow(), -1);
    EXPECT_EQ(combo.cell(QStringLiteral("REF")), QString());
    EXPECT_EQ(combo.cellAt(0, QStringLiteral("REF")), QString());
}

// GIVEN a row shown (or a text naming none), WHEN the user picks another row
// by key, from the list or by typing its name, and the window takes the pick
// back, THEN the row shown before is the chosen one again, its cells and its
// text (in a box of free text what was typed), and no pick is signalled.
TEST_F(RaceCombo, APickTakenBackChoosesTheRowBeforeAgain)
{
    struct Way {
        const char *name;
        std::function<void(DataCombo &)> pick;
    };
    const Way ways[] = {
        {"Down", [](DataCombo &c) { QTest::keyClick(&c, Qt::Key_Down); }},
        {"the list",
         [](DataCombo &c) {
             c.showPopup();
             QAbstractItemView *list = c.view();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(2, 0)).center());
         }},
        {"a typed name",
         [](DataCombo &c) {
             c.lineEdit()->selectAll();
             QTest::keyClicks(c.lineEdit(), QStringLiteral("bambini"));
             QTest::keyClick(&c, Qt::Key_Return);
         }},
    };
    const struct {
        const char *what;
        int before; // the row chosen before; -1: a text naming none
        bool freeText;
        const char *shown;
        const char *key;
    } cases[] = {
        {"a row", 1, false, "10 km; Hauptlauf", "17"},
        {"no row", -1, false, "-\?\?\?-", ""},
        {"a row, free text typed over", 0, true, "Neu", "0"},
    };
    combo.show();
    for (const Way &way : ways) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(way.name) + " / " + c.what);
            combo.setFreeText(c.freeText);
            combo.setText(QStringLiteral("-\?\?\?-"));
            combo.removeAll();
            combo.addRow({QStringLiteral("Alle Läufe anzeigen"), QStringLiteral("0")});
            combo.addRow({QStringLiteral("10 km; Hauptlauf"), QStringLiteral("17")});
            combo.addRow({QStringLiteral("Bambini"), QStringLiteral("23")});
            combo.choose(c.before);
            if (c.freeText) {
                combo.lineEdit()->selectAll();
                QTest::keyClicks(combo.lineEdit(), QStringLiteral("Neu"));
            }
            QSignalSpy spy(&combo, &DataCombo::chosen);
            way.pick(combo);
            if (c.freeText && std::string(way.name) == "a typed name") {
                // In a box of free text a typed name is no pick.
                EXPECT_EQ(spy.count(), 0);
                continue;
            }
            ASSERT_EQ(spy.count(), 1);
            ASSERT_NE(combo.chosenRow(), c.before);
            combo.undoChoice();
            EXPECT_EQ(spy.count(), 1);
            EXPECT_EQ(combo.chosenRow(), c.before);
            EXPECT_EQ(combo.cell(QStringLiteral("REF")), QString::fromLatin1(c.key));
            EXPECT_EQ(combo.text(), QString::fromUtf8(c.shown));
        }
    }
}

// A text longer than the box shows its beginning: set by the program, chosen
// by the user, and once the user leaves the box; while typing the end shows.
// A list put in whole ends as the same rows added one by one after emptying:
// the text stays, no row is chosen, and the first row stays current only when
// it shows that text; the same rows again change nothing of that.
TEST_F(RaceCombo, RowsPutInWholeEndAsRowsAddedOneByOne)
{
    const std::vector<QStringList> races = {{QStringLiteral("Alle Läufe anzeigen"), QStringLiteral("0")},
                                            {QStringLiteral("Staffel"), QStringLiteral("31"), QStringLiteral("x")},
                                            {QStringLiteral("Walking")}};
    struct Case {
        const char *text;
        int chosenBefore;
        bool sameRows;
    };
    for (const Case &c : {Case{"", -1, false}, Case{"Alle Läufe anzeigen", -1, false}, Case{"Bambini", 2, false},
                          Case{"-\?\?\?-", 1, true}, Case{"Alle Läufe anzeigen", 0, true}}) {
        SCOPED_TRACE(c.text);
        DataCombo byRow, whole;
        for (DataCombo *box : {&byRow, &whole}) {
            box->setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF")});
            box->setColumnVisible(QStringLiteral("REF"), false);
            box->setRows(c.sameRows ? races
                                    : std::vector<QStringList>{{QStringLiteral("Bambini"), QStringLiteral("23")}});
            if (c.chosenBefore >= 0 && c.chosenBefore < box->rows())
                box->choose(c.chosenBefore);
            box->setText(QString::fromUtf8(c.text));
        }
        byRow.removeAll();
        for (const QStringList &row : races)
            byRow.addRow(row);
        QSignalSpy spy(&whole, &DataCombo::chosen);
        whole.setRows(races);
        EXPECT_EQ(spy.count(), 0);
        for (DataCombo *box : {&byRow, &whole}) {
            EXPECT_EQ(box->text(), QString::fromUtf8(c.text));
            EXPECT_EQ(box->chosenRow(), -1);
            EXPECT_EQ(box->currentIndex(), byRow.currentIndex());
            ASSERT_EQ(box->rows(), 3);
            // Missing cells are empty, extra ones dropped; the hidden column stays hidden.
            EXPECT_EQ(box->cellAt(1, QStringLiteral("REF")), QStringLiteral("31"));
            EXPECT_EQ(box->cellAt(2, QStringLiteral("REF")), QString());
            EXPECT_EQ(box->model()->columnCount(), 2);
            EXPECT_FALSE(box->isColumnVisible(QStringLiteral("REF")));
        }
        whole.show();
        whole.showPopup();
        auto *list = qobject_cast<QTableView *>(whole.view());
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isColumnHidden(1));
        whole.hidePopup();
        whole.choose(1);
        EXPECT_EQ(whole.cell(QStringLiteral("REF")), QStringLiteral("31"));
        EXPECT_EQ(whole.text(), QStringLiteral("Staffel"));
    }
}

TEST_F(RaceCombo, ALongTextShowsItsBeginning)
{
    const QString event = QStringLiteral("Stadtlauf der Bürgermeisterin 64521/Groß-Gerau");
    combo.addRow({event, QStringLiteral("42")});
    combo.resize(90, combo.sizeHint().height());
    combo.show();

    combo.setText(event);
    EXPECT_EQ(combo.lineEdit()->cursorPosition(), 0);
    combo.choose(0);
    combo.choose(3);
    EXPECT_EQ(combo.lineEdit()->cursorPosition(), 0);

    combo.setFocus();
    combo.choose(1);
    QTest::keyClick(&combo, Qt::Key_Down);
    ASSERT_EQ(combo.text(), QStringLiteral("Bambini"));
    QTest::keyClick(&combo, Qt::Key_Down);
    ASSERT_EQ(combo.text(), event);
    EXPECT_EQ(combo.lineEdit()->cursorPosition(), 0) << "a row the user chose";

    combo.lineEdit()->end(false);
    QTest::keyClicks(combo.lineEdit(), QStringLiteral(" (Kreis)"));
    EXPECT_EQ(combo.lineEdit()->cursorPosition(), combo.text().size()) << "typing goes on at the end";
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&combo, &out);
    EXPECT_EQ(combo.lineEdit()->cursorPosition(), 0);
}

TEST(ClubComboWhileTyping, TheListNarrowsToWhatIsTypedAndThePointerChangesNothing)
{
    DataCombo clubs;
    clubs.setColumns({QStringLiteral("Vereinsname"), QStringLiteral("REF")});
    for (const char *name : {"LG Nordheide", "ohne Verein", "TV Südstadt", "TV Höchberg"})
        clubs.addRow({QString::fromUtf8(name), QStringLiteral("1")});
    clubs.setListWhileTyping(true);
    clubs.show();
    QSignalSpy spy(&clubs, &DataCombo::chosen);

    QTest::keyClicks(clubs.lineEdit(), QStringLiteral("TV"));
    EXPECT_EQ(clubs.typingList(), (QStringList{"TV Südstadt", "TV Höchberg"}));
    QTest::keyClicks(clubs.lineEdit(), QStringLiteral(" H"));
    EXPECT_EQ(clubs.typingList(), (QStringList{"TV Höchberg"}));
    // The pointer passing over a row of the open list leaves the typing as it is.
    int lists = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *list = qobject_cast<QAbstractItemView *>(top); list && list->isVisible()) {
            ++lists;
            list->setCurrentIndex(list->model()->index(0, 0));
        }
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(clubs.text(), QStringLiteral("TV H"));

    // A name no club has opens no list that could cover the panel's buttons.
    clubs.lineEdit()->clear();
    QTest::keyClicks(clubs.lineEdit(), QStringLiteral("TG Hoechberg 1885"));
    EXPECT_EQ(clubs.typingList(), QStringList());
    EXPECT_EQ(clubs.text(), QStringLiteral("TG Hoechberg 1885"));
    EXPECT_EQ(spy.count(), 0);
}

// The box is sized by twelve characters and room for an icon, never by its
// rows: as a combo box of that size policy, for any font and any rows.
TEST(ComboSize, AsABoxSizedByItsMinimumContentsLength)
{
    QFont large = QApplication::font();
    large.setPointSize(large.pointSize() + 5);
    large.setBold(true);
    for (const QFont &font : {QApplication::font(), large}) {
        for (const bool longRow : {false, true}) {
            QComboBox reference;
            reference.setEditable(true);
            reference.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            reference.setMinimumContentsLength(12);
            DataCombo combo;
            EXPECT_EQ(combo.size(), reference.size()) << "as made, before any layout";
            reference.setFont(font);
            combo.setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF")});
            combo.setFont(font);
            if (longRow) {
                const QString name = QStringLiteral("Leichtathletikgemeinschaft Untere Mittelweser-Süd e.V.");
                reference.addItem(name);
                combo.addRow({name, QStringLiteral("7")});
            }
            EXPECT_TRUE(combo.isEditable());
            EXPECT_EQ(combo.sizeHint(), reference.sizeHint()) << font.pointSize() << longRow;
            EXPECT_EQ(combo.minimumSizeHint(), reference.minimumSizeHint()) << font.pointSize() << longRow;
        }
    }
}

namespace {

// A club list read when first wanted, counting its reads.
struct ClubsWhenNeeded : ::testing::Test {
    DataCombo clubs;
    int reads = 0;
    void SetUp() override
    {
        clubs.setColumns({QStringLiteral("Vereinsname"), QStringLiteral("REF")});
        clubs.setText(QStringLiteral("Alle Vereine anzeigen"));
        clubs.setRowsWhenNeeded([this] {
            ++reads;
            return std::vector<QStringList>{{QStringLiteral("Alle Vereine anzeigen"), QStringLiteral("0")},
                                            {QStringLiteral("LG Nordheide"), QStringLiteral("4")},
                                            {QStringLiteral("TV Südstadt"), QStringLiteral("7")}};
        });
    }
};

} // namespace

TEST_F(ClubsWhenNeeded, EachWayOfWantingTheRowsReadsThemOnce)
{
    struct Way {
        const char *name;
        std::function<void(DataCombo &)> want;
        QString textAfter;
    };
    const QString all = QStringLiteral("Alle Vereine anzeigen");
    const Way ways[] = {
        {"count", [](DataCombo &c) { EXPECT_EQ(c.rows(), 3); }, all},
        {"a cell", [](DataCombo &c) { EXPECT_EQ(c.cellAt(2, QStringLiteral("REF")), QStringLiteral("7")); }, all},
        {"a choice from code", [](DataCombo &c) { c.choose(1); }, QStringLiteral("LG Nordheide")},
        {"the list opening", [](DataCombo &c) { c.showPopup(); }, all},
        {"a key", [](DataCombo &c) { QTest::keyClick(&c, Qt::Key_Down); }, QStringLiteral("LG Nordheide")},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        SetUp();
        reads = 0;
        way.want(clubs);
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(clubs.text(), way.textAfter);
        way.want(clubs);
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(clubs.rows(), 3);
        clubs.hidePopup();
    }
}

TEST_F(ClubsWhenNeeded, NothingIsReadUntilWantedAndAnotherFillDropsTheRead)
{
    clubs.setText(QStringLiteral("TV Südstadt"));
    EXPECT_EQ(clubs.text(), QStringLiteral("TV Südstadt"));
    EXPECT_EQ(reads, 0);
    clubs.setRows({{QStringLiteral("ohne Verein"), QStringLiteral("1")}});
    EXPECT_EQ(clubs.rows(), 1);
    EXPECT_EQ(reads, 0);
}

// A read that fails leaves the list empty; nothing throws out of the key
// that asked, and a later fill works as ever.
TEST_F(ClubsWhenNeeded, AFailedReadLeavesTheListEmpty)
{
    clubs.setRowsWhenNeeded([this]() -> std::vector<QStringList> {
        ++reads;
        throw AppError(3044, QStringLiteral("DAO"), QStringLiteral("Datenbank nicht lesbar"));
    });
    reads = 0;
    QTest::keyClick(&clubs, Qt::Key_Down);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(clubs.rows(), 0);
    EXPECT_EQ(clubs.text(), QStringLiteral("Alle Vereine anzeigen"));
    clubs.setRows({{QStringLiteral("ohne Verein"), QStringLiteral("1")}});
    EXPECT_EQ(clubs.rows(), 1);
}

// The rows read at the first key typed: the keys after it go on where the
// first one left the cursor.
TEST_F(ClubsWhenNeeded, TypingThatReadsTheRowsKeepsItsPlaceInTheText)
{
    clubs.setText(QString());
    clubs.setListWhileTyping(true);
    clubs.show();
    QTest::keyClicks(clubs.lineEdit(), QStringLiteral("TV S"));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(clubs.text(), QStringLiteral("TV S"));
    EXPECT_EQ(clubs.typingList(), (QStringList{"TV Südstadt"}));
}

namespace {

// Esc presses that reach a widget.
struct EscCount : QObject {
    explicit EscCount(QWidget *watched) { watched->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            ++count;
        return false;
    }
};

// An event choice as the windows make it: rows of names with their places,
// the box showing the name alone, the key of the row shown held elsewhere.
struct EventChoice : ::testing::Test {
    QWidget window;
    DataCombo *events = new DataCombo(&window);
    QLineEdit *other = new QLineEdit(&window);
    // A command the user starts by its key or by a click while the box keeps the focus.
    QAction *command = new QAction(&window);
    QToolButton *tool = new QToolButton(&window);
    QString keySeenByCommand;

    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : std::initializer_list<QWidget *>{events, other, tool})
            layout->addWidget(w);
        events->setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF")});
        events->setColumnVisible(QStringLiteral("REF"), false);
        events->setRows({{QStringLiteral("Stadtlauf Musterstadt"), QStringLiteral("1")},
                         {QStringLiteral("Herbstlauf Musterstadt"), QStringLiteral("2")},
                         {QStringLiteral("Nachtlauf Nordheim"), QStringLiteral("3")},
                         {QStringLiteral("Nachtlauf Südheim"), QStringLiteral("4")},
                         {QStringLiteral("Übungslauf"), QStringLiteral("5")}});
        events->setFurtherRowNames([this](int row) {
            return QStringList{events->cellAt(row, QStringLiteral("Beschreibung")).section(QLatin1Char(' '), 0, 0)};
        });
        command->setShortcut(QKeySequence(Qt::ALT | Qt::Key_E));
        window.addAction(command);
        QObject::connect(command, &QAction::triggered, [this] { keySeenByCommand = events->cell("REF"); });
        tool->setFocusPolicy(Qt::NoFocus);
        QObject::connect(tool, &QToolButton::pressed, [this] { keySeenByCommand = events->cell("REF"); });
        window.show();
        QApplication::setActiveWindow(&window);
        events->setFocus();
        showStadtlauf();
    }
    void showStadtlauf()
    {
        events->choose(0);
        events->setText(QStringLiteral("Stadtlauf"));
        keySeenByCommand.clear();
    }
    void type(const QString &text)
    {
        events->lineEdit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(events, Qt::Key_Delete);
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(events, &key);
        }
    }
};

} // namespace

// Typed text that names one row chooses it, as a pick would, whichever way
// the typing ends; any other text gives way to the event shown before, and
// a command started while the box keeps the focus sees the key of the text
// it shows.
TEST_F(EventChoice, TypedTextChoosesTheRowItNamesOrGivesWay)
{
    struct Way {
        const char *name;
        std::function<void(EventChoice &)> settle;
        bool command;
    };
    const Way ways[] = {
        {"Enter", [](EventChoice &t) { QTest::keyClick(t.events, Qt::Key_Return); }, false},
        {"Enter of the keypad", [](EventChoice &t) { QTest::keyClick(t.events, Qt::Key_Enter, Qt::KeypadModifier); },
         false},
        {"Tab", [](EventChoice &t) { QTest::keyClick(t.events, Qt::Key_Tab); }, false},
        {"the focus leaving", [](EventChoice &t) { t.other->setFocus(Qt::MouseFocusReason); }, false},
        {"a shortcut", [](EventChoice &t) { QTest::keyClick(t.events, Qt::Key_E, Qt::AltModifier); }, true},
        {"a click on a tool", [](EventChoice &t) { QTest::mousePress(t.tool, Qt::LeftButton); }, true},
    };
    struct Typed {
        const char *text;
        QString key;       // chosen; empty: none
        const char *shown; // afterwards
    };
    const Typed texts[] = {
        {" herbstlauf ", "2", "Herbstlauf Musterstadt"},
        {"HERBSTLAUF MUSTERSTADT", "2", "Herbstlauf Musterstadt"},
        {"übungslauf", "5", "Übungslauf"},
        {"Nachtlauf", "", "Stadtlauf"}, // two events of that name
        {"Herbst", "", "Stadtlauf"},
        {"Frühlingslauf", "", "Stadtlauf"},
        {"", "", "Stadtlauf"},
        {"stadtlauf", "", "Stadtlauf"}, // the text shown, retyped
    };
    for (const Way &way : ways) {
        for (const Typed &typed : texts) {
            SCOPED_TRACE(std::string(way.name) + " / " + typed.text);
            events->setFocus();
            showStadtlauf();
            QSignalSpy spy(events, &DataCombo::chosen);
            type(QString::fromUtf8(typed.text));
            ASSERT_TRUE(events->holdsTyping());
            way.settle(*this);
            EXPECT_FALSE(events->holdsTyping());
            EXPECT_EQ(events->text(), QString::fromUtf8(typed.shown));
            EXPECT_EQ(spy.count(), typed.key.isEmpty() ? 0 : 1);
            EXPECT_EQ(events->cell(QStringLiteral("REF")), typed.key.isEmpty() ? QStringLiteral("1") : typed.key);
            if (way.command) {
                EXPECT_EQ(keySeenByCommand, events->cell(QStringLiteral("REF")));
            }
            QTest::mouseRelease(tool, Qt::LeftButton);
        }
    }
}

// The window shows the event of its key by name alone; its list opens on that
// row, and Enter in the list keeps it.
TEST_F(EventChoice, TheListOpensOnTheRowTheBoxShows)
{
    const struct {
        const char *shown;
        int row;
        const char *key;
    } cases[] = {
        {"Herbstlauf", 1, "2"},
        {"Übungslauf", 4, "5"},
        {"Stadtlauf Musterstadt", 0, "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        events->choose(2);
        events->setText(QString::fromUtf8(c.shown));
        QSignalSpy spy(events, &DataCombo::chosen);
        events->showPopup();
        ASSERT_TRUE(events->view()->isVisible());
        EXPECT_EQ(events->view()->currentIndex().row(), c.row);
        QTest::keyClick(events->view(), Qt::Key_Return);
        EXPECT_FALSE(events->view()->isVisible());
        EXPECT_EQ(events->cell(QStringLiteral("REF")), QString::fromLatin1(c.key));
        EXPECT_EQ(spy.count(), 1);
    }
}

// Opening the box's own list, a click into the box and the list's Esc leave
// the typing as it is; Esc then drops it before the window sees the key. A
// box whose text is free keeps what was typed.
TEST_F(EventChoice, TheListAndEscGoFirstAndAFreeTextStays)
{
    EscCount escapes(&window);
    type(QStringLiteral("Herbst"));
    QTest::mouseClick(events->lineEdit(), Qt::LeftButton);
    // The list takes the focus as it opens.
    events->showPopup();
    QTest::keyClick(events->view(), Qt::Key_Escape);
    EXPECT_FALSE(events->view()->isVisible());
    EXPECT_EQ(events->text(), QStringLiteral("Herbst"));
    EXPECT_TRUE(events->holdsTyping());
    QTest::keyClick(events, Qt::Key_Escape);
    EXPECT_EQ(events->text(), QStringLiteral("Stadtlauf"));
    EXPECT_FALSE(events->holdsTyping());
    EXPECT_EQ(escapes.count, 0);
    QTest::keyClick(events, Qt::Key_Escape);
    EXPECT_EQ(escapes.count, 1) << "with nothing typed, Esc is the window's";

    events->setFreeText(true);
    type(QStringLiteral("Herbstlauf"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(events->text(), QStringLiteral("Herbstlauf"));
    EXPECT_EQ(events->cell(QStringLiteral("REF")), QStringLiteral("1"));
}

namespace {

// Rows of names, of which some are shared, each with a place that tells
// them apart (none for the last two).
struct SharedNames : ::testing::Test {
    QWidget window;
    DataCombo *combo = new DataCombo(&window);
    QLineEdit *other = new QLineEdit(&window);
    QString placeSuffix;

    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(combo);
        layout->addWidget(other);
        combo->setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF"), QStringLiteral("Ort")});
        combo->setColumnVisible(QStringLiteral("REF"), false);
        combo->setColumnVisible(QStringLiteral("Ort"), false);
        combo->setRows({{QStringLiteral("Stadtlauf"), QStringLiteral("1"), QStringLiteral("Kassel")},
                        {QStringLiteral(" STADTLAUF"), QStringLiteral("2"), QStringLiteral("Berlin")},
                        {QStringLiteral("Herbstlauf"), QStringLiteral("3"), QStringLiteral("Kassel")},
                        {QStringLiteral("Nachtlauf"), QStringLiteral("4"), QString()},
                        {QStringLiteral("Nachtlauf"), QStringLiteral("5"), QString()}});
        combo->setTellApart([this](int row) {
            const QString place = combo->cellAt(row, QStringLiteral("Ort"));
            return place.isEmpty() ? QString()
                                   : combo->cellAt(row, QStringLiteral("Beschreibung")).trimmed() + QLatin1Char(' ') +
                                         place + placeSuffix;
        });
        window.show();
        QApplication::setActiveWindow(&window);
    }
    QStringList listed() const
    {
        QStringList texts;
        for (int row = 0; row < combo->rows(); ++row)
            texts << combo->view()->model()->index(row, 0).data().toString();
        return texts;
    }
};

} // namespace

// Rows that show one name (case and outer blanks ignored) show what tells
// them apart, in the list and in the box once chosen; their cells stay as
// they are, and a row no other shares shows its name.
TEST_F(SharedNames, TheListAndTheBoxShowWhatTellsTheRowsApart)
{
    EXPECT_EQ(listed(), (QStringList{"Stadtlauf Kassel", "STADTLAUF Berlin", "Herbstlauf", "Nachtlauf", "Nachtlauf"}));
    EXPECT_EQ(combo->cellAt(1, QStringLiteral("Beschreibung")), QStringLiteral(" STADTLAUF"));
    combo->choose(0);
    EXPECT_EQ(combo->text(), QStringLiteral("Stadtlauf Kassel"));
    combo->showPopup();
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_EQ(combo->text(), QStringLiteral("STADTLAUF Berlin"));
    EXPECT_EQ(combo->cell(QStringLiteral("REF")), QStringLiteral("2"));

    // A row added later that shares a name is told apart, and so is the other.
    combo->addRow({QStringLiteral("Herbstlauf"), QStringLiteral("6"), QStringLiteral("Bonn")});
    EXPECT_EQ(combo->rowText(2), QStringLiteral("Herbstlauf Kassel"));
    EXPECT_EQ(combo->rowText(5), QStringLiteral("Herbstlauf Bonn"));
    // What tells them apart changed, the rows did not: the box shows its row anew.
    placeSuffix = QStringLiteral(" (neu)");
    combo->retellApart();
    EXPECT_EQ(combo->rowText(0), QStringLiteral("Stadtlauf Kassel (neu)"));
    EXPECT_EQ(combo->text(), QStringLiteral("STADTLAUF Berlin (neu)"));
}

// Typed, what tells a row apart names it; the name the rows share names none.
TEST_F(SharedNames, TheTextThatTellsARowApartNamesIt)
{
    const struct {
        const char *typed;
        const char *key; // empty: the typing gives way
    } cases[] = {
        {"stadtlauf berlin", "2"}, {" Stadtlauf Kassel", "1"}, {"Stadtlauf", ""},
        {"Herbstlauf", "3"},       {"Herbstlauf Kassel", ""},  {"Nachtlauf", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        combo->setFocus();
        combo->choose(3);
        QSignalSpy chosen(combo, &DataCombo::chosen);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), QString::fromLatin1(c.typed));
        QTest::keyClick(combo, Qt::Key_Return);
        EXPECT_EQ(chosen.count(), *c.key ? 1 : 0);
        EXPECT_EQ(combo->cell(QStringLiteral("REF")), *c.key ? QString::fromLatin1(c.key) : QStringLiteral("4"));
    }
}

// A box of free text keeps what the user typed when its list is then opened
// by a click on its arrow or by Alt+Down and Enter is pressed, also text
// typed into the open list, with or without the list that narrows while
// typing (which stays shut while the whole list is open); no row of the list
// replaces it. Only a key that moved the list's row makes Enter take that row.
TEST(FreeTextCombo, EnterInAListOpenedByAClickOrAltDownKeepsTheTypedText)
{
    enum class Opening { Click, AltDown };
    enum class Typed { BeforeOpening, IntoTheList };
    struct Case {
        bool listWhileTyping;
        Opening opening;
        Typed typed;
        bool movedFirst;
    };
    std::vector<Case> cases;
    for (const bool narrowing : {false, true})
        for (const Opening opening : {Opening::Click, Opening::AltDown})
            for (const Typed typed : {Typed::BeforeOpening, Typed::IntoTheList})
                cases.push_back({narrowing, opening, typed, false});
    cases.push_back({false, Opening::AltDown, Typed::BeforeOpening, true});
    cases.push_back({true, Opening::Click, Typed::IntoTheList, true});
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.listWhileTyping ? "narrowing list, " : "") +
                     (c.opening == Opening::Click ? "a click" : "Alt+Down") +
                     (c.typed == Typed::BeforeOpening ? ", typed before" : ", typed into the list") +
                     (c.movedFirst ? ", Down moved the row" : ""));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *codes = new DataCombo(&window);
        codes->setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF")});
        codes->setColumnVisible(QStringLiteral("REF"), false);
        codes->setFreeText(true);
        codes->setListWhileTyping(c.listWhileTyping);
        for (const char *code : {"", "Firmenlauf", "Senioren", "Schüler"})
            codes->addRow({QString::fromUtf8(code), QStringLiteral("1")});
        layout->addWidget(codes);
        window.show();
        QApplication::setActiveWindow(&window);
        codes->setFocus();
        QSignalSpy picks(codes, &DataCombo::chosen);

        // Typed into the open list, "Se" would narrow a list of its own to "Senioren".
        const QString typed = c.typed == Typed::BeforeOpening ? QStringLiteral("FW") : QStringLiteral("Se");
        if (c.typed == Typed::BeforeOpening)
            QTest::keyClicks(codes->lineEdit(), typed);
        if (c.opening == Opening::Click) {
            QStyleOptionComboBox option;
            option.initFrom(codes);
            option.editable = true;
            option.subControls = QStyle::SC_All;
            const QRect arrow =
                codes->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, codes);
            QTest::mouseClick(codes, Qt::LeftButton, {}, arrow.center());
        } else {
            QTest::keyClick(codes, Qt::Key_Down, Qt::AltModifier);
        }
        ASSERT_TRUE(codes->view()->isVisible());
        if (c.typed == Typed::IntoTheList)
            QTest::keyClicks(codes->view(), typed);
        EXPECT_TRUE(codes->view()->isVisible());
        EXPECT_EQ(codes->typingList(), QStringList()) << "one list open at a time";
        EXPECT_EQ(codes->text(), typed);
        QString expected = typed;
        if (c.movedFirst) {
            QTest::keyClick(codes->view(), Qt::Key_Down);
            expected = codes->view()->currentIndex().data().toString();
            EXPECT_FALSE(expected.isEmpty());
        }
        QTest::keyClick(codes->view(), Qt::Key_Return);
        EXPECT_FALSE(codes->view()->isVisible());
        EXPECT_EQ(codes->text(), expected);
        EXPECT_EQ(picks.count(), c.movedFirst ? 1 : 0);
    }
}
