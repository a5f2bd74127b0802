#include "app/menuwindows.h"
#include "core/commandids.h"
#include "core/lastuser.h"
#include "core/programfolder.h"
#include "gui/MdiChild.h"
#include "gui/frmStammdaten.h"
#include "gui/rerankhook.h"
#include "menuwalk.h"
#include "online/seriesdb.h"
#include "platform/base/settings.h"
#include "platform/menu/CommandBar.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RowSet.h"
#include "raceday/EntryMask.h"
#include "shell/dispatcher.h"
#include "shell/mdiMerix.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <optional>
#include <set>

// Every window the program's menu opens, and in it every choice whose text
// names one of its rows, also in the panels the window shows later: a name
// typed into it acts as a pick of that row from the list does, however the
// typing ends, and a name of no row gives way to the row shown before. A box
// whose text is input of its own says so when it is made; the list of those
// below is the whole list.

namespace {

// The boxes whose free text is input, and why.
const std::set<std::pair<QString, QString>> kFreeText = {
    // A club's name as typed: the save finds or makes the club by it, also
    // the club of a new participant in the participant panel.
    {QStringLiteral("frmWertungErfassen"), QStringLiteral("cboVerein")},
    {QStringLiteral("frmWertungErfassen"), QStringLiteral("cboNewVerein")},
    // The special scoring's code as typed or picked: the lists filter by it.
    {QStringLiteral("frmDruckerei"), QStringLiteral("cboSonderwertung_100")},
    {QStringLiteral("frmDruckerei"), QStringLiteral("cboSonderwertung_200")},
    {QStringLiteral("frmDruckerei"), QStringLiteral("cboSonderwertung_201")},
    {QStringLiteral("frmDruckerei"), QStringLiteral("cboSonderwertung_500")},
    // The line's stored field, bound to the box's text.
    {QStringLiteral("frmPrefsUKD"), QStringLiteral("cboInhalt")},
    {QStringLiteral("frmPrefsLabel"), QStringLiteral("cboInhalt")},
    // The report's description, which a save stores as typed.
    {QStringLiteral("frmVABericht"), QStringLiteral("cboVB_Beschreibung")},
};

// The race day with what the lists need to offer two rows at least: a second
// certificate and label layout, associations, a team, predefined classes and
// disciplines, each certificate and label layout with lines.
struct KeyedChoicesFile {
    KeyedChoicesFile()
    {
        ui->answerUnqueuedMessages = true;
        for (const char *sql : {
                 "INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) VALUES (2, 'Sieger', 'S', 0)",
                 "INSERT INTO Urkundezeilen (UK_REF, UKZ_DBField, UKZ_Zeile, UKZ_Fontname, UKZ_Fontbold, UKZ_Fontsize, "
                 "UKZ_Farbe, UKZ_XPos, UKZ_YPos, UKZ_DefaultText) VALUES (2, 'Text', 1, 'Arial', 0, 12, 0, 10, 10, "
                 "'a'), "
                 "(2, 'Text', 2, 'Arial', 0, 12, 0, 10, 20, 'b')",
                 "INSERT INTO Label (LB_REF, LB_Name, LB_Besch, LB_Hintergrund) VALUES (1, 'Adresse', 'A', '-')",
                 "INSERT INTO Label (LB_REF, LB_Name, LB_Besch, LB_Hintergrund) VALUES (2, 'Umschlag', 'U', '-')",
                 "INSERT INTO Labelzeilen (LB_REF, LBZ_DBField, LBZ_Zeile, LBZ_Fontname, LBZ_Fontbold, LBZ_Fontsize, "
                 "LBZ_Farbe, LBZ_XPos, LBZ_YPos, LBZ_DefaultText) VALUES (1, 'Text', 1, 'Arial', 0, 12, 0, 10, 10, "
                 "'a'), "
                 "(1, 'Text', 2, 'Arial', 0, 12, 0, 10, 20, 'b')",
                 "INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('NLV', 'Niedersachsen')",
                 "INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('WLV', 'Württemberg')",
                 "INSERT INTO Mannschaften (VA_REF, MA_Altersklassen, MA_Beschreibung, MA_Wertungsmodus, "
                 "MA_AnzTeilnehmer, MA_SortIndex) VALUES (1, ';1;2;', 'Männer', 1, 3, 1)",
             })
            race->execute(QString::fromUtf8(sql));
        setUpMenuWalk(folder.path(), main);
    }
    ~KeyedChoicesFile() { setProgramFolder(QString()); }

    // A window of the menu, opened by its command as the main window opens it.
    QWidget *open(int command)
    {
        EXPECT_TRUE(main.openWindow(command)) << command;
        QCoreApplication::processEvents();
        return main.openedWindow(command);
    }

    QTemporaryDir folder;
    ScriptedUiGuard ui;
    RaceDayFixture race;
    mdiMerix main;
};

// Panels a window makes only when the user asks for them, and how the user
// brings each up.
struct LaterPanel {
    const char *window;
    const char *what;
    std::function<void(QWidget *)> show;
};
const LaterPanel kLaterPanels[] = {
    {"frmWertungErfassen", "the participant panel of a new entry, its new participant",
     [](QWidget *window) {
         press(window, QStringLiteral("SSCommand1_0"));
         press(window, QStringLiteral("cmdNewTN"));
     }},
};

// What the window holds: the text of every box (the hidden key boxes and the
// choices' own among them) and every check, by the control's path of names.
using WindowState = std::map<QString, QString>;

QString pathOf(const QObject *control, const QWidget *window)
{
    QString path;
    for (const QObject *o = control; o && o != window; o = o->parent())
        path.prepend(QLatin1Char('/') + o->objectName());
    return path;
}

WindowState stateOf(QWidget *window)
{
    WindowState state;
    for (QLineEdit *box : window->findChildren<QLineEdit *>())
        state[pathOf(box, window)] += box->text() + QLatin1Char('|');
    for (QAbstractButton *check : window->findChildren<QAbstractButton *>())
        if (check->isCheckable())
            state[pathOf(check, window)] += check->isChecked() ? QStringLiteral("1|") : QStringLiteral("0|");
    return state;
}

std::string differences(const WindowState &expected, const WindowState &actual)
{
    std::string said;
    for (const auto &[path, text] : expected) {
        const auto other = actual.find(path);
        const QString now = other == actual.end() ? QStringLiteral("(none)") : other->second;
        if (now != text)
            said += "\n  " + path.toStdString() + ": " + text.toStdString() + " -> " + now.toStdString();
    }
    return said;
}

// The control in the window, brought where the user reaches it: its tab in
// front, its panel shown, a master-data window in its edit mode.
template <typename Control> Control *reachControl(QWidget *window, Control *control)
{
    if (!control)
        return nullptr;
    if (auto *masterData = qobject_cast<frmStammdaten *>(window))
        masterData->setEditMode();
    for (QWidget *w = control; w && w != window; w = w->parentWidget()) {
        if (auto *pages = qobject_cast<QStackedWidget *>(w->parentWidget()))
            if (auto *tabs = qobject_cast<QTabWidget *>(pages->parentWidget()))
                tabs->setCurrentWidget(w);
        if (!w->isVisibleTo(w->parentWidget()))
            w->show();
    }
    QCoreApplication::processEvents();
    return control;
}

widgets::DataCombo *reach(QWidget *window, const QString &name)
{
    return reachControl(window, window->findChild<widgets::DataCombo *>(name));
}

// A row other than the one shown whose shown text names it alone.
int anotherNamedRow(widgets::DataCombo *combo)
{
    QStringList texts;
    for (int r = 0; r < combo->rows(); ++r)
        texts << combo->itemText(r).trimmed().toLower();
    for (int r = 0; r < combo->rows(); ++r) {
        const QString text = texts[r];
        if (!text.isEmpty() && texts.count(text) == 1 && text != combo->text().trimmed().toLower() &&
            r != combo->chosenRow())
            return r;
    }
    return -1;
}

enum class Ending { Tab, Enter, ButtonClick };
const char *nameOf(Ending e)
{
    return e == Ending::Tab ? "Tab" : e == Ending::Enter ? "Enter" : "a click on a button";
}

// The user types the text into the choice and ends the typing.
void typeAndEnd(QWidget *window, widgets::DataCombo *combo, const QString &text, Ending ending)
{
    typeOver(combo, text);
    // A list that the typing opened has the keyboard.
    QWidget *keys = combo->view() && combo->view()->isVisible() ? static_cast<QWidget *>(combo->view()) : combo;
    switch (ending) {
    case Ending::Tab:
        QTest::keyClick(keys, Qt::Key_Tab);
        break;
    case Ending::Enter:
        QTest::keyClick(keys, Qt::Key_Return);
        break;
    case Ending::ButtonClick: {
        // The press of a click: the button's command would act at its release.
        QPushButton *button = nullptr;
        for (QPushButton *b : window->findChildren<QPushButton *>())
            if (!button && b->isVisible() && b->isEnabled() && !combo->isAncestorOf(b) && !b->menu())
                button = b;
        if (!button) {
            ADD_FAILURE() << "no button to click";
            break;
        }
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-10, -10));
        break;
    }
    }
    if (combo->view() && combo->view()->isVisible())
        combo->hidePopup();
    QCoreApplication::processEvents();
}

void closeWindow(QWidget *window)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        delete frame;
    else
        delete window;
}

// Opens the walked window anew, with the panel its choice is in shown.
using Opener = std::function<QWidget *()>;

// Picks made before the choice is walked: a list whose rows follow another
// choice (a race's classes, a layout's lines) is walked with that other
// choice on a row that gives it two rows at least.
using Prelude = std::vector<std::pair<QString, int>>;

void play(QWidget *window, const Prelude &prelude)
{
    for (const auto &[name, row] : prelude) {
        pick(reach(window, name), row);
        QCoreApplication::processEvents();
    }
}

// The picks of another choice after which the list has a second row to name:
// one pick, or two where the window fills the list only at a change of that
// choice.
std::optional<Prelude> preludeFor(const Opener &open, const QString &name, const QStringList &keyed)
{
    auto names = [&](const Prelude &prelude) {
        QWidget *window = open();
        play(window, prelude);
        widgets::DataCombo *walked = reach(window, name);
        const bool named = walked->isEnabled() && anotherNamedRow(walked) >= 0;
        closeWindow(window);
        return named;
    };
    std::vector<std::pair<QString, int>> others;
    for (const QString &other : keyed) {
        if (other == name)
            continue;
        QWidget *window = open();
        widgets::DataCombo *combo = reach(window, other);
        others.emplace_back(other, combo && combo->isEnabled() ? combo->rows() : 0);
        closeWindow(window);
    }
    for (const auto &[other, rows] : others)
        for (int row = 0; row < rows; ++row)
            if (names({{other, row}}))
                return Prelude{{other, row}};
    // Two picks among the first rows: a short list (events, races) fills another.
    for (const auto &[other, rows] : others)
        for (int first = 0; first < std::min(rows, 4); ++first)
            for (int second = 0; second < std::min(rows, 4); ++second)
                if (first != second && names({{other, first}, {other, second}}))
                    return Prelude{{other, first}, {other, second}};
    return std::nullopt;
}

class KeyedChoices : public ::testing::TestWithParam<int> {};

} // namespace

// GIVEN each window the menu opens, WHEN the user types the name of another
// row into one of its keyed choices, also one of a panel the window shows
// later (outer blanks as they come), and ends the typing with Tab, Enter or a
// click on a button, THEN the window holds what a pick of that row from the
// list gives it; WHEN the user then types a name of no row, THEN the choice
// shows the row before again and the window holds what it held.
TEST_P(KeyedChoices, ATypedNameActsAsAPickOfItsRowAndAnyOtherTextGivesWay)
{
    KeyedChoicesFile file;
    const int command = GetParam();
    QWidget *first = file.open(command);
    ASSERT_NE(first, nullptr);
    const QString windowName = QString::fromLatin1(first->metaObject()->className());
    SCOPED_TRACE(windowName.toStdString());
    // Each choice, and the panel the user brings up to reach it (none: the window's own).
    std::map<QString, const LaterPanel *> panelOf;
    QStringList keyed;
    const auto meet = [&](const LaterPanel *panel) {
        for (widgets::DataCombo *combo : first->findChildren<widgets::DataCombo *>()) {
            const QString name = combo->objectName();
            if (!panelOf.emplace(name, panel).second)
                continue;
            const bool listedFree = kFreeText.count({windowName, name}) > 0;
            EXPECT_EQ(combo->isFreeText(), listedFree) << name.toStdString();
            if (!combo->isFreeText())
                keyed << name;
        }
    };
    meet(nullptr);
    for (const LaterPanel &panel : kLaterPanels)
        if (windowName == QLatin1String(panel.window)) {
            SCOPED_TRACE(panel.what);
            panel.show(first);
            meet(&panel);
        }
    // A box listed as free text that the window no longer has leaves the list stale.
    for (const auto &[window, box] : kFreeText)
        if (window == windowName) {
            EXPECT_EQ(panelOf.count(box), 1u) << "no box " << box.toStdString();
        }
    closeWindow(first);

    for (const QString &name : keyed) {
        SCOPED_TRACE(name.toStdString());
        const LaterPanel *panel = panelOf.at(name);
        const Opener open = [&file, command, panel] {
            QWidget *window = file.open(command);
            if (panel)
                panel->show(window);
            return window;
        };
        // The row picked from the list, in a window of its own.
        QWidget *picked = open();
        widgets::DataCombo *combo = reach(picked, name);
        ASSERT_NE(combo, nullptr);
        if (!combo->isEnabled()) {
            // The window keeps it from the user (its mode or settings): nothing can be typed.
            closeWindow(picked);
            continue;
        }
        Prelude prelude;
        if (anotherNamedRow(combo) < 0) {
            closeWindow(picked);
            const std::optional<Prelude> found = preludeFor(open, name, keyed);
            ASSERT_TRUE(found) << "no second row to name";
            prelude = *found;
            picked = open();
            play(picked, prelude);
            combo = reach(picked, name);
        }
        const WindowState before = stateOf(picked);
        const int row = anotherNamedRow(combo);
        const QString rowName = combo->itemText(row);
        pick(combo, row);
        QCoreApplication::processEvents();
        const WindowState afterPick = stateOf(picked);
        const int pickedRow = combo->chosenRow();
        closeWindow(picked);

        for (const Ending ending : {Ending::Tab, Ending::Enter, Ending::ButtonClick}) {
            SCOPED_TRACE(nameOf(ending));
            QWidget *window = open();
            play(window, prelude);
            combo = reach(window, name);
            ASSERT_EQ(stateOf(window), before) << differences(before, stateOf(window));
            typeAndEnd(window, combo, QLatin1Char(' ') + rowName + QLatin1Char(' '), ending);
            EXPECT_FALSE(combo->holdsTyping());
            EXPECT_EQ(combo->chosenRow(), pickedRow);
            const WindowState afterTyping = stateOf(window);
            EXPECT_EQ(afterTyping, afterPick) << differences(afterPick, afterTyping);

            const QString shown = combo->text();
            typeAndEnd(window, combo, QStringLiteral("Xyzzy Nirgendwo"), ending);
            EXPECT_EQ(combo->text(), shown);
            EXPECT_EQ(combo->chosenRow(), pickedRow);
            EXPECT_EQ(stateOf(window), afterTyping) << differences(afterTyping, stateOf(window));
            closeWindow(window);
        }
    }
}

// The walk takes its windows from the menu: a window the program registers
// but the menu does not offer would be passed over.
TEST(KeyedChoicesWalk, EveryWindowOfTheProgramIsOnTheMenu)
{
    EXPECT_EQ(menuWindowCommands().size(), menuWindows().size());
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, KeyedChoices, ::testing::ValuesIn(menuWindowCommands()),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "command" + std::to_string(info.param);
                         });

namespace {

// The choices whose pick moves their window to another record (another
// event, race, club, report, layout or line), by window: the whole list.
const std::set<std::pair<QString, QString>> kRecordChoices = {
    {QStringLiteral("frmVABericht"), QStringLiteral("cboVeranstaltung_0")},
    {QStringLiteral("frmVABericht"), QStringLiteral("cboVB_Beschreibung")},
    {QStringLiteral("frmPrefsVE"), QStringLiteral("cboVeranstaltung_0")},
    {QStringLiteral("frmPrefsLA"), QStringLiteral("cboVeranstaltung")},
    {QStringLiteral("frmPrefsMA"), QStringLiteral("cboVeranstaltung_0")},
    {QStringLiteral("frmPrefsMA"), QStringLiteral("cboLauf_0")},
    {QStringLiteral("frmPrefsKL"), QStringLiteral("cboVeranstaltung_0")},
    {QStringLiteral("frmPrefsKL"), QStringLiteral("cboLauf_0")},
    {QStringLiteral("frmPrefsDI"), QStringLiteral("cboVeranstaltung")},
    {QStringLiteral("frmWertungErfassen"), QStringLiteral("cboSelVer")},
    {QStringLiteral("frmWertungErfassen"), QStringLiteral("cboSelLauf")},
    {QStringLiteral("frmWertungErfassen"), QStringLiteral("cboSelVerein")},
    {QStringLiteral("frmZeitSchnelleingabe"), QStringLiteral("cboVeranstaltung_0")},
    {QStringLiteral("frmZeitSchnelleingabe"), QStringLiteral("cboSelLauf")},
    {QStringLiteral("frmFehlerpunkteSchnelleingabe"), QStringLiteral("cboVeranstaltung_0")},
    {QStringLiteral("frmFehlerpunkteSchnelleingabe"), QStringLiteral("cboSelLauf")},
    {QStringLiteral("frmShowWertung"), QStringLiteral("cboVeranstaltung_0")},
    {QStringLiteral("frmPrefsUKD"), QStringLiteral("cboUrkunde")},
    {QStringLiteral("frmPrefsUKD"), QStringLiteral("cboSelZeile")},
    {QStringLiteral("frmPrefsLabel"), QStringLiteral("cboEtiketten")},
    {QStringLiteral("frmPrefsLabel"), QStringLiteral("cboSelZeile")},
    {QStringLiteral("frmPrefsLabel"), QStringLiteral("dbgLabel")},
};
// The designers' choices of a layout and a line ask about what the choice
// replaces, the line in their editor or the label layout's fields, not about
// the window's typing as a whole: their own tests pick with a changed line or
// changed fields.
const std::set<std::pair<QString, QString>> kAskAboutTheirLine = {
    {QStringLiteral("frmPrefsUKD"), QStringLiteral("cboUrkunde")},
    {QStringLiteral("frmPrefsUKD"), QStringLiteral("cboSelZeile")},
    {QStringLiteral("frmPrefsLabel"), QStringLiteral("cboEtiketten")},
    {QStringLiteral("frmPrefsLabel"), QStringLiteral("cboSelZeile")},
    {QStringLiteral("frmPrefsLabel"), QStringLiteral("dbgLabel")},
};

class RecordChoices : public ::testing::TestWithParam<int> {};

} // namespace

namespace {

// The window's typing stands in for whatever the window holds: pending until
// it is saved or dropped. What the window held when the question came is kept.
struct StandInTyping {
    bool typing = true;
    int saves = 0;
    std::optional<WindowState> asked;
    StandInTyping(KeyedChoicesFile &file, MdiChild *window) : m_ui(*file.ui)
    {
        window->setTypedInput({[this] { return typing; },
                               [this] {
                                   ++saves;
                                   typing = false;
                                   return true;
                               },
                               [this] { typing = false; }});
        m_ui.whileMessageShows = [this, window](const QString &text) {
            if (text == QStringLiteral("Geänderte Daten speichern?"))
                asked = stateOf(window);
        };
    }
    ~StandInTyping() { m_ui.whileMessageShows = nullptr; }

private:
    ScriptedUi &m_ui;
};

// A record choice as the walk picks from it: a combo's list or a grid's rows.
struct Choice {
    std::function<void()> pick; // another row than the one shown
    std::function<QString()> shown;
};

std::optional<Choice> choiceIn(QWidget *window, QWidget *list)
{
    if (auto *combo = reachControl(window, qobject_cast<widgets::DataCombo *>(list))) {
        const int row = anotherNamedRow(combo);
        if (!combo->isEnabled() || row < 0)
            return std::nullopt;
        return Choice{[combo, row] { pick(combo, row); },
                      [combo] { return combo->text() + QLatin1Char('|') + QString::number(combo->chosenRow()); }};
    }
    widgets::DataGrid *grid = reachControl(window, qobject_cast<widgets::DataGrid *>(list));
    if (!grid || !grid->isEnabled() || !grid->isVisible() || grid->rowCount() < 2)
        return std::nullopt;
    const int row = grid->currentRow() == 0 ? 1 : 0;
    return Choice{[grid, row] { clickRow(grid, row); }, [grid] { return QString::number(grid->currentRow()); }};
}

} // namespace

// GIVEN each window the menu opens, holding typing not yet stored, WHEN the
// user picks another row of one of its record choices (a list, or a grid
// whose rows are the records), THEN "Geänderte Daten speichern?" is asked
// while the window still holds what it held, the choice naming the record
// shown; after "Abbrechen" nothing has moved; after "Ja" the typing is
// stored first and the pick stands. A click on another row of any other grid
// of the window asks first too, or stores the typing where leaving a row
// writes it, or moves nothing the typing could be in: a grid of records that
// no one marked would otherwise drop the typing unseen.
TEST_P(RecordChoices, TheQuestionComesWhileTheRecordShownStillStands)
{
    KeyedChoicesFile file;
    const int command = GetParam();
    QWidget *first = file.open(command);
    ASSERT_NE(first, nullptr);
    const QString windowName = QString::fromLatin1(first->metaObject()->className());
    SCOPED_TRACE(windowName.toStdString());
    const qsizetype grids = first->findChildren<widgets::DataGrid *>().size();
    QStringList marked;
    for (QWidget *list : first->findChildren<QWidget *>())
        if ((qobject_cast<widgets::DataCombo *>(list) || qobject_cast<widgets::DataGrid *>(list)) &&
            list->property(MdiChild::kRecordChoice).toBool())
            marked << list->objectName();
    for (const QString &name : marked)
        EXPECT_EQ(kRecordChoices.count({windowName, name}), 1u) << "not listed: " << name.toStdString();
    for (const auto &[window, name] : kRecordChoices)
        if (window == windowName) {
            EXPECT_TRUE(marked.contains(name)) << "asks nothing first: " << name.toStdString();
        }
    closeWindow(first);

    for (const QString &name : marked) {
        if (kAskAboutTheirLine.count({windowName, name}))
            continue;
        SCOPED_TRACE(name.toStdString());
        auto *window = qobject_cast<MdiChild *>(file.open(command));
        ASSERT_NE(window, nullptr);
        QWidget *list = window->findChild<widgets::DataCombo *>(name);
        if (!list)
            list = window->findChild<widgets::DataGrid *>(name);
        const std::optional<Choice> choice = choiceIn(window, list);
        if (!choice) {
            closeWindow(window);
            continue;
        }
        StandInTyping typed(file, window);
        const WindowState before = stateOf(window);
        const QString shown = choice->shown();
        file.ui->answerMessage(ui::Cancel, QStringLiteral("Geänderte Daten speichern?"));
        choice->pick();
        QCoreApplication::processEvents();
        ASSERT_TRUE(typed.asked);
        EXPECT_EQ(*typed.asked, before) << differences(before, *typed.asked);
        EXPECT_EQ(stateOf(window), before) << differences(before, stateOf(window));
        EXPECT_EQ(choice->shown(), shown);
        EXPECT_TRUE(typed.typing);

        typed.asked.reset();
        file.ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
        choice->pick();
        QCoreApplication::processEvents();
        ASSERT_TRUE(typed.asked);
        EXPECT_EQ(*typed.asked, before) << differences(before, *typed.asked);
        EXPECT_EQ(typed.saves, 1);
        EXPECT_NE(choice->shown(), shown);
        EXPECT_NE(stateOf(window), before);
        EXPECT_TRUE(file.ui->allAnswersUsed());
        closeWindow(window);
    }

    for (qsizetype index = 0; index < grids; ++index) {
        auto *window = qobject_cast<MdiChild *>(file.open(command));
        ASSERT_NE(window, nullptr);
        widgets::DataGrid *grid = window->findChildren<widgets::DataGrid *>().value(index);
        ASSERT_NE(grid, nullptr);
        SCOPED_TRACE("grid " + grid->objectName().toStdString());
        const std::optional<Choice> choice =
            grid->property(MdiChild::kRecordChoice).toBool() ? std::nullopt : choiceIn(window, grid);
        if (!choice) {
            closeWindow(window);
            continue;
        }
        StandInTyping typed(file, window);
        const WindowState before = stateOf(window);
        // Unqueued, the question is answered "Abbrechen".
        choice->pick();
        QCoreApplication::processEvents();
        if (typed.asked) {
            EXPECT_EQ(*typed.asked, before) << differences(before, *typed.asked);
            EXPECT_EQ(stateOf(window), before) << differences(before, stateOf(window));
            EXPECT_TRUE(typed.typing);
        } else if (typed.saves == 0) {
            // A grid bound to rows of its own writes the row the user leaves
            // (RowSet::move): the boxes bound to them follow the move.
            WindowState expected = before;
            WindowState after = stateOf(window);
            if (const widgets::RowSet *rows = grid->rowSet())
                for (const auto &[box, field] : rows->boundTextBoxes()) {
                    expected.erase(pathOf(box, window));
                    after.erase(pathOf(box, window));
                }
            EXPECT_EQ(after, expected) << "moved without asking:" << differences(expected, after);
        }
        closeWindow(window);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, RecordChoices, ::testing::ValuesIn(menuWindowCommands()),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "command" + std::to_string(info.param);
                         });

// GIVEN a window showing a stored row, WHEN the user types into one of these
// choices and has not ended the typing, THEN the window holds typed input,
// which a refill on the live link's timer keeps; WHEN the user then refreshes
// the window and answers "Nein" to keeping the typing, THEN the choice shows
// the stored row's name again, also where the row's keys stay the same.
TEST(TypedChoices, UnsettledTypingIsInputOfItsWindowAndALoadShowsTheStoredNameAgain)
{
    KeyedChoicesFile file;
    file.ui->answerUnqueuedMessages = false;
    const auto nothing = [](KeyedChoicesFile &, QWidget *) {};
    // A report of the current event stored and chosen.
    const auto storedReport = [](KeyedChoicesFile &f, QWidget *window) {
        press(window, QStringLiteral("cmdRefresh"));
        f.ui->answerInput(QStringLiteral("Bericht A"));
        f.ui->answerMessage(ui::Ok, QStringLiteral("Daten gespeichert!"));
        press(window, QStringLiteral("cmdSpeichern"));
        widgets::DataCombo *reports = control<widgets::DataCombo>(window, QStringLiteral("cboVB_Beschreibung"));
        for (int row = 0; row < reports->rows(); ++row)
            if (reports->itemText(row) == QStringLiteral("Bericht A"))
                pick(reports, row);
        ASSERT_EQ(reports->text(), QStringLiteral("Bericht A"));
    };
    const struct {
        const char *what;
        int command;
        std::function<void(KeyedChoicesFile &, QWidget *)> before;
        const char *box;
        const char *typed;
        bool refreshLoadsTheRow; // the results screen's refresh loads its entry anew
    } rows[] = {
        {"the results mask's race", cmd::ResultsScreen, nothing, "cboLauf", "Halb", true},
        {"the results mask's class", cmd::ResultsScreen, nothing, "cboAltersklasse", "Xy", true},
        {"a stored report's description typed anew", cmd::EventReport, storedReport, "cboVB_Beschreibung", "Bericht B",
         false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        auto *window = qobject_cast<MdiChild *>(file.open(r.command));
        ASSERT_NE(window, nullptr);
        r.before(file, window);
        auto *combo = control<widgets::DataCombo>(window, QString::fromLatin1(r.box));
        const QString stored = combo->text();
        ASSERT_FALSE(stored.isEmpty());
        ASSERT_FALSE(window->hasTypedInput());

        typeOver(combo, QString::fromUtf8(r.typed));
        combo->hidePopup();
        ASSERT_EQ(combo->text(), QString::fromUtf8(r.typed));
        EXPECT_TRUE(window->hasTypedInput());
        // The live link booked a time: the open results screen refills on its timer.
        reRankOpenScreens();
        EXPECT_EQ(combo->text(), QString::fromUtf8(r.typed)) << combo->text().toStdString();
        EXPECT_TRUE(window->hasTypedInput());

        if (r.refreshLoadsTheRow) {
            file.ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
            press(window, QStringLiteral("cmdRefresh"));
            EXPECT_EQ(combo->text(), stored) << combo->text().toStdString();
            EXPECT_FALSE(combo->holdsTyping());
            EXPECT_FALSE(window->hasTypedInput());
        }
        EXPECT_TRUE(file.ui->allAnswersUsed());
        closeWindow(window);
    }
}

namespace {

// The race day with rows the lists must tell apart: a second "Stadtlauf" at
// another place, with its own "10 km" and "Männer 30"; "Männer 30" in both
// races of the current event, each with a discipline "L" "Lauf"; "10 km Lauf"
// and "5 km Lauf" in several classes.
struct RowsApartFile : KeyedChoicesFile {
    RowsApartFile()
    {
        race->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum) "
                                     "VALUES (3, 'Stadtlauf', 2, 1, '21335/Lüneburg', ?)"),
                      {QDateTime(QDate(2024, 9, 1), QTime())});
        for (const char *sql : {
                 "INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
                 "VALUES (5, '10 km', 3, 0, 100, 199)",
                 "INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, "
                 "KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (5, 2, 2, 'M30', 'Männer 30', 'm', 1985, 1994, 8.5), "
                 "(6, 1, 5, 'M30', 'Männer 30', 'm', 1985, 1994, 10)",
                 "INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (6, '5', 5, '5 km Lauf'), "
                 "(7, '10', 6, '10 km Lauf'), (8, 'L', 1, 'Lauf'), (9, 'L', 5, 'Lauf')",
             })
            race->execute(QString::fromUtf8(sql));
    }
};

// Lists whose rows of one text are not told apart, and why: none is left;
// a list added here must say what keeps its rows from being told apart.
const std::map<std::pair<QString, QString>, const char *> kNotToldApart = {};

// Error dialogs a window shows, as it should, on a pick the walk makes, and why.
const std::set<std::pair<QString, QString>> kErrorsOnAPick = {
    // A race picked in the results mask without a participant: no birth year
    // to find the class by.
    {QStringLiteral("frmWertungErfassen"), QStringLiteral("frmErfassenWT - GetLaufAltersklasse")},
};

// Each list of the window whose rows show one text more than once, and each
// box that shows a text rows of its list share while the list tells them
// apart: the list's name and what it shows.
std::vector<std::pair<QString, std::string>> rowsNotApart(QWidget *window)
{
    std::vector<std::pair<QString, std::string>> found;
    for (widgets::DataCombo *combo : window->findChildren<widgets::DataCombo *>()) {
        const QString name = combo->objectName();
        std::map<QString, QStringList> byText;
        std::map<QString, int> byCell;
        bool toldApart = false;
        for (int r = 0; r < combo->rows(); ++r) {
            byText[combo->rowText(r).trimmed().toCaseFolded()] << combo->rowText(r);
            ++byCell[combo->shownCell(r).trimmed().toCaseFolded()];
            toldApart = toldApart || combo->rowText(r) != combo->shownCell(r);
        }
        for (const auto &[text, rows] : byText)
            if (rows.size() > 1)
                found.emplace_back(name, " lists \"" + rows.join(QStringLiteral("\", \"")).toStdString() + '"');
        const QString shown = combo->text().trimmed().toCaseFolded();
        if (toldApart && !shown.isEmpty() && byCell[shown] > 1 && byText.count(shown) == 0)
            found.emplace_back(name, " shows \"" + combo->text().toStdString() + "\", which names no row alone");
    }
    // A grid's rows by the cells it shows: two rows of other cells (keys)
    // that show one text. A row shown twice, keys and all, is one row.
    for (widgets::DataGrid *grid : window->findChildren<widgets::DataGrid *>()) {
        std::map<QString, std::set<QString>> byText;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList shown;
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c) {
                cells << grid->cellText(r, c);
                if (grid->column(c).isVisible())
                    shown << grid->cellText(r, c).trimmed();
            }
            const QString text = shown.join(QStringLiteral(" | "));
            if (shown.join(QString()).isEmpty())
                continue;
            std::set<QString> &rows = byText[text.toCaseFolded()];
            if (rows.insert(cells.join(QLatin1Char('|'))).second && rows.size() == 2)
                found.emplace_back(grid->objectName(), " lists \"" + text.toStdString() + "\" twice");
        }
    }
    return found;
}

class RowsApart : public ::testing::TestWithParam<int> {};

} // namespace

// GIVEN each window the menu opens, on a file with two events of one name at
// two places, classes of one name in several races and disciplines of one
// name in several classes, WHEN the user picks any row of any of its choices,
// and then any row of any choice again, THEN no list shows two rows of one
// text and no box a text that names no row alone, except the lists the
// program cannot tell apart, which are listed with their reason.
TEST_P(RowsApart, NoListShowsTwoRowsOfOneText)
{
    RowsApartFile file;
    const int command = GetParam();
    QWidget *first = file.open(command);
    ASSERT_NE(first, nullptr);
    const QString windowName = QString::fromLatin1(first->metaObject()->className());
    SCOPED_TRACE(windowName.toStdString());
    file.ui->whileErrorShows = [&](const QString &procedure) {
        if (kErrorsOnAPick.count({windowName, procedure}))
            file.ui->answerError();
    };
    std::set<std::string> faults;
    std::set<QString> listedAndSeen;
    const auto check = [&](QWidget *window, const std::string &after) {
        for (const auto &[name, fault] : rowsNotApart(window)) {
            if (kNotToldApart.count({windowName, name}))
                listedAndSeen.insert(name);
            else if (faults.insert(name.toStdString() + fault).second)
                ADD_FAILURE() << name.toStdString() << fault << after;
        }
    };
    check(first, " when the window opens");
    QStringList keyed;
    for (widgets::DataCombo *combo : first->findChildren<widgets::DataCombo *>())
        if (!combo->isFreeText())
            keyed << combo->objectName();
    closeWindow(first);

    // The rows a choice offers to pick from, in a window just opened.
    const auto rowsOf = [&](const QString &name) {
        QWidget *window = file.open(command);
        widgets::DataCombo *combo = reach(window, name);
        const int rows = combo && combo->isEnabled() ? combo->rows() : 0;
        closeWindow(window);
        return rows;
    };
    const auto picked = [](const QString &name, widgets::DataCombo *combo, int row) {
        return name.toStdString() + " \"" + combo->itemText(row).toStdString() + '"';
    };
    for (const QString &name : keyed) {
        for (int row = 0, rows = rowsOf(name); row < rows; ++row) {
            QWidget *window = file.open(command);
            widgets::DataCombo *combo = reach(window, name);
            const std::string path = " after " + picked(name, combo, row);
            SCOPED_TRACE(path);
            pick(combo, row);
            QCoreApplication::processEvents();
            check(window, path);
            // Then each row of each choice, one after the other.
            for (const QString &next : keyed) {
                widgets::DataCombo *then = reach(window, next);
                if (!then || !then->isEnabled())
                    continue;
                for (int r = 0; r < then->rows(); ++r) {
                    const std::string more = path + ", then " + picked(next, then, r);
                    SCOPED_TRACE(more);
                    pick(then, r);
                    QCoreApplication::processEvents();
                    check(window, more);
                }
            }
            closeWindow(window);
        }
    }
    // A list listed above that tells its rows apart by now leaves the list stale.
    for (const auto &[listed, why] : kNotToldApart)
        if (listed.first == windowName) {
            EXPECT_EQ(listedAndSeen.count(listed.second), 1u)
                << listed.second.toStdString() << " tells its rows apart: " << why;
        }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, RowsApart, ::testing::ValuesIn(menuWindowCommands()),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "command" + std::to_string(info.param);
                         });

namespace {

// The text of the last message shown.
QString lastMessage(KeyedChoicesFile &file)
{
    return file.ui->shown().empty() ? QString() : file.ui->shown().back().text;
}

// The grid row that shows the text in one of its cells; -1 for none.
int rowShowing(const widgets::DataGrid *grid, const QString &text)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            if (grid->cellText(row, column) == text)
                return row;
    return -1;
}

} // namespace

// GIVEN the race day with two events "Stadtlauf" at two places and classes of
// one name in several races, WHEN a window names a row in a message or a box
// that is no list, THEN the text names that row alone: a race found twice is
// named once, an event made current with its place, a stored discipline of
// another class with its class and race, and the quick look-up shows no
// runner of another race under the race chosen.
TEST(TextsApart, EachTextNamesItsRowAlone)
{
    const auto raceSearch = [](KeyedChoicesFile &file, QWidget *window) {
        auto *mask = window->findChild<EntryMask *>();
        mask->NewWertung();
        control<QLineEdit>(mask, QStringLiteral("edtTN_Geschlecht"))->setText(QStringLiteral("m"));
        control<QLineEdit>(mask, QStringLiteral("edtTN_Jahrgang"))->setText(QStringLiteral("1990"));
        mask->GetLaufAltersklasse();
        // The races after the list's heading, in the order found.
        QStringList races =
            lastMessage(file).section(QStringLiteral("Gefundene Läufe:\r\r"), 1).split(u'\r', Qt::SkipEmptyParts);
        races.sort();
        return races.join(QStringLiteral(", "));
    };
    const auto currentEvent = [](const QString &place) {
        return [place](KeyedChoicesFile &file, QWidget *window) {
            auto *grid = control<widgets::DataGrid>(window, QStringLiteral("dbgVA"));
            clickRow(grid, rowShowing(grid, place));
            press(window, QStringLiteral("SSCommand1_3"));
            return lastMessage(file);
        };
    };
    // Entry 1 with the discipline of "Frauen 30", which its class "Männer 30"
    // has by the same name; shown after a row of another class.
    const auto disciplineOfAnotherClass = [](KeyedChoicesFile &file, QWidget *window) {
        auto *grid = control<widgets::DataGrid>(window, QStringLiteral("dbgWT"));
        file.race->execute(QStringLiteral("UPDATE Wertung SET DI_REF = 3 WHERE WT_REF = 1"));
        press(window, QStringLiteral("cmdRefresh"));
        clickRow(grid, 3);
        clickRow(grid, 0);
        return control<widgets::DataCombo>(window, QStringLiteral("cboDisziplin"))->text();
    };
    // Number 201 (a "5 km" runner) looked up under all races, then a race chosen.
    const auto lookUpThenRace = [](const QString &race) {
        return [race](KeyedChoicesFile &, QWidget *window) {
            auto *number = control<QLineEdit>(window, QStringLiteral("edtEingStartNr"));
            number->setText(QStringLiteral("201"));
            QTest::keyClick(number, Qt::Key_Return);
            auto *races = control<widgets::DataCombo>(window, QStringLiteral("cboLauf_0"));
            pick(races, int(listedTexts(races).indexOf(race)));
            return races->text() + QStringLiteral(" | ") + boxText(window, 10) + QStringLiteral(" | ") +
                   boxText(window, 9);
        };
    };
    const struct {
        const char *what;
        int command;
        std::function<QString(KeyedChoicesFile &, QWidget *)> shown;
        const char *expected;
    } cases[] = {
        {"the race search names a race of several classes once", cmd::ResultsScreen, raceSearch, "10 km, 5 km"},
        {"an event of a shared name made current", cmd::Events, currentEvent(QStringLiteral("21335/Lüneburg")),
         "> Stadtlauf 21335/Lüneburg < ist die neue default Veranstaltung!"},
        {"an event of a name of its own made current", cmd::Events, currentEvent(QStringLiteral("70173/Stuttgart")),
         "> Herbstlauf < ist die neue default Veranstaltung!"},
        {"a stored discipline of another class of a listed discipline's name", cmd::EntryRecords,
         disciplineOfAnotherClass, "10 km Lauf (Frauen 30, 10 km)"},
        {"the runner shown under another race", cmd::QuickLookUp, lookUpThenRace(QStringLiteral("10 km")),
         "10 km |  | "},
        {"the runner shown under his race", cmd::QuickLookUp, lookUpThenRace(QStringLiteral("5 km")),
         "5 km | 5 km | Ehlers"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RowsApartFile file;
        QWidget *window = file.open(c.command);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(c.shown(file, window), QString::fromUtf8(c.expected));
        closeWindow(window);
    }
}
