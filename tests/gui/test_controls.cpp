#include "db/namesapart.h"
#include "gui/controls.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "support/RaceDayFixture.h"
#include "support/testhelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

// A key typed into a combo opens its list; the keys a window uses itself (a
// button's Alt shortcut, the menu, Enter, Esc, Tab) leave the list shut, so the
// shortcut reaches the window.
TEST(DropDownOnKey, TypingOpensTheListAndTheWindowsKeysPassThrough)
{
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    const Case cases[] = {
        {"a letter", Qt::Key_A, Qt::NoModifier, true},
        {"a capital", Qt::Key_A, Qt::ShiftModifier, true},
        {"down", Qt::Key_Down, Qt::NoModifier, true},
        {"Alt alone", Qt::Key_Alt, Qt::NoModifier, false},
        {"a button's Alt shortcut", Qt::Key_E, Qt::AltModifier, false},
        {"Ctrl with a key", Qt::Key_C, Qt::ControlModifier, false},
        {"Enter", Qt::Key_Return, Qt::NoModifier, false},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, false},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox combo;
        combo.addItems({QStringLiteral("10 km"), QStringLiteral("5 km")});
        dropDownOnKey(&combo);
        combo.show();
        QTest::keyClick(&combo, c.key, c.modifiers);
        EXPECT_EQ(combo.view()->isVisible(), c.opens);
        combo.hidePopup();
    }
}

namespace {

// Types keys as the user does: the first reaches the box, the others the list
// it opened while that is open. A key named in braces ("{Down}", "{Shift+Home}")
// is pressed as such; any other character is typed.
void typeKeys(QComboBox &combo, const char *keys)
{
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } named[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier},          {"Up", Qt::Key_Up, Qt::NoModifier},
        {"PageUp", Qt::Key_PageUp, Qt::NoModifier},      {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
        {"Home", Qt::Key_Home, Qt::NoModifier},          {"End", Qt::Key_End, Qt::NoModifier},
        {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier}, {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
        {"Esc", Qt::Key_Escape, Qt::NoModifier},         {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
    };
    for (const char *k = keys; *k; ++k) {
        QWidget *target = combo.view()->isVisible() ? static_cast<QWidget *>(combo.view()) : &combo;
        if (*k != '{') {
            QTest::keyClick(target, *k);
            continue;
        }
        const char *end = std::strchr(k, '}');
        ASSERT_NE(end, nullptr) << keys;
        const std::string name(k + 1, end);
        const auto *key =
            std::find_if(std::begin(named), std::end(named), [&](const auto &n) { return name == n.name; });
        ASSERT_NE(key, std::end(named)) << name;
        QTest::keyClick(target, key->key, key->modifiers);
        k = end;
    }
}

// A combo of three races in the window, its text free or not.
widgets::DataCombo &raceCombo(QWidget &window, bool freeText)
{
    auto &combo = *new widgets::DataCombo(&window);
    combo.setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF")});
    combo.setColumnVisible(QStringLiteral("REF"), false);
    combo.setFreeText(freeText);
    combo.setRows({{QStringLiteral("10 km"), QStringLiteral("1")},
                   {QStringLiteral("5 km"), QStringLiteral("2")},
                   {QStringLiteral("Halbmarathon"), QStringLiteral("3")}});
    return combo;
}

} // namespace

// The list opened by the first key does not swallow the rest: the whole name
// is typed into the box, Backspace mends it, Home and End move in it, and
// Enter or Tab settles it as in a box whose list is shut (a name of one row
// chooses it, other text gives way; a box of free text keeps it), Tab moving
// on. Only a key that moved the list's row since the typing makes Enter take
// the row reached; typing again, or the list opening anew, makes Enter settle
// the text.
TEST(DropDownOnKey, ANameTypedWithTheListOpenGoesIntoTheBox)
{
    const struct {
        const char *typed;
        Qt::Key end;
        const char *shown;
        int chosen; // -1: none
        bool freeText = false;
    } cases[] = {
        {"10 kmx{Backspace}", Qt::Key_Return, "10 km", 0},
        {"halbmarathon", Qt::Key_Return, "Halbmarathon", 2},
        {"Marathon", Qt::Key_Return, "5 km", -1},
        {" HALBMARATHON ", Qt::Key_Tab, "Halbmarathon", 2},
        {"Winterlauf", Qt::Key_Tab, "5 km", -1},
        // The list opens on "5 km", the row shown.
        {"Ha{Down}", Qt::Key_Return, "Halbmarathon", 2},
        {"Ha{Down}{Up}{Up}", Qt::Key_Return, "10 km", 0},
        {"Ha{Down}{Up}", Qt::Key_Return, "5 km", 1},
        {"Ha{PageDown}", Qt::Key_Return, "Halbmarathon", 2},
        {"Ha{PageUp}", Qt::Key_Return, "10 km", 0},
        {"x{Down}{Backspace}10 km", Qt::Key_Return, "10 km", 0},
        {"x{Down}{Backspace}Winterlauf", Qt::Key_Return, "5 km", -1},
        // Home and End belong to the text.
        {"10 km{Home}", Qt::Key_Return, "10 km", 0},
        {"10 km{End}", Qt::Key_Return, "10 km", 0},
        {"0 km{Home}1", Qt::Key_Return, "10 km", 0},
        {"1{Shift+Home}Halbmarathon", Qt::Key_Return, "Halbmarathon", 2},
        // A key that moves no row: PageUp on the first, Down on the last.
        {"x{PageUp}{Backspace}Halbmarathon{PageUp}", Qt::Key_Return, "Halbmarathon", 2},
        {"x{PageDown}{Backspace}10 km{Down}", Qt::Key_Return, "10 km", 0},
        // The list shut by Esc and opened again shows no move: Enter
        // settles the text, which names no row.
        {"Ha{Down}{Esc}{Alt+Down}", Qt::Key_Return, "5 km", -1},
        // A box of free text keeps what Enter ends, unless the arrows moved.
        {"Neu", Qt::Key_Return, "Neu", -1, true},
        {"10 km{Home}", Qt::Key_Return, "10 km", -1, true},
        {"Neu", Qt::Key_Tab, "Neu", -1, true},
        {"Ha{Down}", Qt::Key_Return, "Halbmarathon", 2, true},
        {"Neu{Down}{Backspace}", Qt::Key_Return, "Ne", -1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.freeText ? " (free text)" : ""));
        QWidget window;
        widgets::DataCombo &combo = raceCombo(window, c.freeText);
        auto *next = new QLineEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(&combo);
        layout->addWidget(next);
        combo.choose(1);
        combo.setText(QStringLiteral("5 km"));
        dropDownOnKey(&combo);
        window.show();
        QApplication::setActiveWindow(&window);
        combo.setFocus();
        combo.lineEdit()->selectAll();
        QSignalSpy chosen(&combo, &widgets::DataCombo::chosen);
        typeKeys(combo, c.typed);
        ASSERT_TRUE(combo.view()->isVisible());
        QTest::keyClick(combo.view(), c.end);
        EXPECT_FALSE(combo.view()->isVisible());
        EXPECT_EQ(next->hasFocus(), c.end == Qt::Key_Tab);
        EXPECT_EQ(combo.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(chosen.count(), c.chosen >= 0 ? 1 : 0);
        if (c.chosen >= 0) {
            EXPECT_EQ(combo.cell(QStringLiteral("REF")), QString::number(c.chosen + 1));
        }
    }
}

// However the list opened (Alt+Down or a click on the box's arrow, also the
// first time), the keys go on into the box and Enter keeps what the box
// shows until a key moves the list's row: a free text stays as it stands,
// typed or not, and in a box of rows the row shown is taken again. After a
// move Enter takes the row reached.
TEST(DropDownOnKey, EnterInAListOpenedByAClickOrAltDownKeepsWhatTheBoxShows)
{
    enum class Opening { AltDown, Click };
    const struct {
        const char *what;
        bool freeText;
        int shownRow; // -1: the text "Neu", no row
        Opening opening;
        const char *keys;
        const char *shown;
        const char *chosenKey; // empty: no pick
    } cases[] = {
        {"free text, Alt+Down", true, -1, Opening::AltDown, "", "Neu", ""},
        {"free text, a click", true, -1, Opening::Click, "", "Neu", ""},
        {"free text naming a row, Alt+Down", true, 1, Opening::AltDown, "", "5 km", ""},
        {"free text naming a row, a click", true, 1, Opening::Click, "", "5 km", ""},
        {"free text, typed on", true, -1, Opening::AltDown, "{End}x", "Neux", ""},
        {"free text, a move", true, 1, Opening::Click, "{Down}", "Halbmarathon", "3"},
        {"rows, a click", false, 1, Opening::Click, "", "5 km", "2"},
        {"rows, Alt+Down and a move", false, 1, Opening::AltDown, "{Down}", "Halbmarathon", "3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        widgets::DataCombo &combo = raceCombo(window, c.freeText);
        (new QVBoxLayout(&window))->addWidget(&combo);
        if (c.shownRow >= 0)
            combo.choose(c.shownRow);
        else
            combo.setText(QStringLiteral("Neu"));
        dropDownOnKey(&combo);
        window.show();
        QApplication::setActiveWindow(&window);
        combo.setFocus();
        QSignalSpy chosen(&combo, &widgets::DataCombo::chosen);
        if (c.opening == Opening::AltDown)
            QTest::keyClick(&combo, Qt::Key_Down, Qt::AltModifier);
        else
            QTest::mouseClick(&combo, Qt::LeftButton, {}, QPoint(combo.width() - 6, combo.height() / 2));
        ASSERT_TRUE(combo.view()->isVisible());
        typeKeys(combo, c.keys);
        QTest::keyClick(combo.view(), Qt::Key_Return);
        EXPECT_FALSE(combo.view()->isVisible());
        EXPECT_EQ(combo.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(chosen.count(), *c.chosenKey ? 1 : 0);
        if (*c.chosenKey) {
            EXPECT_EQ(combo.cell(QStringLiteral("REF")), QString::fromLatin1(c.chosenKey));
        }
    }
}

// A list of classes of several races shows classes of one description by
// their races as the grids and the statistics do (classesApartByRace): the
// "10 km" of two events with its event, of two "Stadtlauf" with the place.
// The list is refilled with each case; what an event is called is read anew.
TEST(TellClassesApartByRace, AClassListShowsTheClassesAsTheGridsShowThem)
{
    RaceDayFixture file;
    // "Männer 30" of the 5 km as well.
    file->execute(QStringLiteral("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, "
                                 "KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (5, 3, 2, 'M30', "
                                 "'Männer 30', 'm', 1985, 1994, 8)"));
    const struct {
        const char *name;
        const char *secondEvent; // the name of event 2, whose 10 km holds class 4
        std::vector<qint32> classes;
        QStringList shown;
    } cases[] = {
        {"the races of one name in two events",
         "Herbstlauf",
         {1, 4, 3},
         {"Männer 30 (10 km (Stadtlauf))", "Männer 30 (10 km (Herbstlauf))", "Männer Hauptklasse"}},
        {"two races of one event", "Herbstlauf", {1, 5}, {"Männer 30 (10 km)", "Männer 30 (5 km)"}},
        {"two events of one name",
         "Stadtlauf",
         {1, 4, 3},
         {"Männer 30 (10 km (Stadtlauf 21244/Buchholz))", "Männer 30 (10 km (Stadtlauf 70173/Stuttgart))",
          "Männer Hauptklasse"}},
        {"two events of one name, three races",
         "Stadtlauf",
         {1, 4, 5},
         {"Männer 30 (10 km (Stadtlauf 21244/Buchholz))", "Männer 30 (10 km (Stadtlauf 70173/Stuttgart))",
          "Männer 30 (5 km)"}},
    };
    widgets::DataCombo *combo = keyCombo(QStringLiteral("cboAltersklasse"), nullptr);
    const std::unique_ptr<widgets::DataCombo> owned(combo);
    tellClassesApartByRace(combo);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        file->execute(QStringLiteral("UPDATE Veranstaltung SET VA_Name = ? WHERE VA_REF = 2"),
                      {QString::fromLatin1(c.secondEvent)});
        combo->removeAll();
        combo->addRow({QStringLiteral("Alle Altersklassen"), QStringLiteral("0")});
        std::vector<std::pair<qint32, QString>> classes;
        for (const qint32 key : c.classes) {
            const QString description =
                file->openRecordset(QStringLiteral("SELECT KL_Beschreibung FROM Altersklasse WHERE KL_REF = ?"), {key})
                    .field(0)
                    .toString();
            classes.emplace_back(key, description);
            combo->addRow({description, QString::number(key)});
        }
        const QHash<qint32, QString> grid = classesApartByRace(classes);
        QStringList shown;
        for (int row = 1; row < combo->rows(); ++row) {
            shown << combo->rowText(row);
            EXPECT_EQ(combo->rowText(row), grid.value(c.classes.at(std::size_t(row - 1))));
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(combo->rowText(0), QStringLiteral("Alle Altersklassen"));
    }
}
