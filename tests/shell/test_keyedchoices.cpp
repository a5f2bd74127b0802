#include "certificates/certificateswindows.h"
#include "core/lastuser.h"
#include "core/programfolder.h"
#include "eventdata/eventdatawindows.h"
#include "gui/frmStammdaten.h"
#include "gui/windowlist.h"
#include "imports/importswindows.h"
#include "labels/labelswindows.h"
#include "online/onlinewindows.h"
#include "online/seriesdb.h"
#include "people/peoplewindows.h"
#include "platform/base/settings.h"
#include "platform/widgets/DataCombo.h"
#include "printcenter/printcenterwindows.h"
#include "raceday/racedaywindows.h"
#include "reports/reportswindows.h"
#include "shell/exchangewindows.h"
#include "shell/settingsdialogs.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <set>

// Every window the menu opens, and in it every choice whose text names one of
// its rows: a name typed into it acts as a pick of that row from the list does,
// however the typing ends, and a name of no row gives way to the row shown
// before. A box whose text is input of its own says so when it is made; the
// list of those below is the whole list.

namespace {

std::vector<WindowEntry> everyWindow()
{
    std::vector<WindowEntry> all;
    for (const auto &list : {eventdataWindows(), peopleWindows(), racedayWindows(), printcenterWindows(),
                             certificatesWindows(), importsWindows(), labelsWindows(), reportsWindows(),
                             onlineWindows(), settingsWindows(), exchangeWindows()})
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

// The boxes whose free text is input, and why.
const std::set<std::pair<QString, QString>> kFreeText = {
    // A club's name as typed: the save finds or makes the club by it.
    {QStringLiteral("frmWertungErfassen"), QStringLiteral("cboVerein")},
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
                 "UKZ_Farbe, UKZ_XPos, UKZ_YPos, UKZ_DefaultText) VALUES (2, 'Text', 1, 'Arial', 0, 12, 0, 10, 10, 'a'), "
                 "(2, 'Text', 2, 'Arial', 0, 12, 0, 10, 20, 'b')",
                 "INSERT INTO Label (LB_REF, LB_Name, LB_Besch, LB_Hintergrund) VALUES (1, 'Adresse', 'A', '-')",
                 "INSERT INTO Label (LB_REF, LB_Name, LB_Besch, LB_Hintergrund) VALUES (2, 'Umschlag', 'U', '-')",
                 "INSERT INTO Labelzeilen (LB_REF, LBZ_DBField, LBZ_Zeile, LBZ_Fontname, LBZ_Fontbold, LBZ_Fontsize, "
                 "LBZ_Farbe, LBZ_XPos, LBZ_YPos, LBZ_DefaultText) VALUES (1, 'Text', 1, 'Arial', 0, 12, 0, 10, 10, 'a'), "
                 "(1, 'Text', 2, 'Arial', 0, 12, 0, 10, 20, 'b')",
                 "INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('NLV', 'Niedersachsen')",
                 "INSERT INTO Landesverband (LVA_Kz, LVA_Beschreibung) VALUES ('WLV', 'Württemberg')",
                 "INSERT INTO Mannschaften (VA_REF, MA_Altersklassen, MA_Beschreibung, MA_Wertungsmodus, "
                 "MA_AnzTeilnehmer, MA_SortIndex) VALUES (1, ';1;2;', 'Männer', 1, 3, 1)",
             })
            race->execute(QString::fromUtf8(sql));
        setProgramFolder(folder.path());
        writePlain(folder.filePath(QStringLiteral("Klassenliste.txt")),
                   "M35      M\xe4nner 35   m   35   39\r\nW35      Frauen 35   w   35   39\r\n");
        writePlain(folder.filePath(QStringLiteral("Diszipline.txt")), "HM      Halbmarathon\r\nM       Marathon\r\n");
        writePlain(folder.filePath(QStringLiteral("Serienwertung.mdb")), "");
        // The series program has recorded two runs.
        settings::SaveSetting(kSeriesAppTitle, kLastUserSection, QStringLiteral("MaxLaufErf"), QStringLiteral("2"));
    }
    ~KeyedChoicesFile() { setProgramFolder(QString()); }

    QTemporaryDir folder;
    ScriptedUiGuard ui;
    RaceDayFixture race;
    WindowHost host;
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

// The choice in the window, brought where the user reaches it: its tab in
// front, its panel shown, a master-data window in its edit mode.
widgets::DataCombo *reach(QWidget *window, const QString &name)
{
    auto *combo = window->findChild<widgets::DataCombo *>(name);
    if (!combo)
        return nullptr;
    if (auto *masterData = qobject_cast<frmStammdaten *>(window))
        masterData->setEditMode();
    for (QWidget *w = combo; w && w != window; w = w->parentWidget()) {
        if (auto *pages = qobject_cast<QStackedWidget *>(w->parentWidget()))
            if (auto *tabs = qobject_cast<QTabWidget *>(pages->parentWidget()))
                tabs->setCurrentWidget(w);
        if (!w->isVisibleTo(w->parentWidget()))
            w->show();
    }
    QCoreApplication::processEvents();
    return combo;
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

QWidget *openWindow(const WindowEntry &entry)
{
    QWidget *window = entry.factory();
    PRJ_ShowDialogWindow(entry.ids.front(), window);
    QCoreApplication::processEvents();
    return window;
}

void closeWindow(QWidget *window)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        delete frame;
    else
        delete window;
}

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
std::optional<Prelude> preludeFor(const WindowEntry &entry, const QString &name, const QStringList &keyed)
{
    auto names = [&](const Prelude &prelude) {
        QWidget *window = openWindow(entry);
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
        QWidget *window = openWindow(entry);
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

class KeyedChoices : public ::testing::TestWithParam<size_t> {};

} // namespace

// GIVEN each window the menu opens, WHEN the user types the name of another
// row into one of its keyed choices (outer blanks as they come) and ends the
// typing with Tab, Enter or a click on a button, THEN the window holds what a
// pick of that row from the list gives it; WHEN the user then types a name of
// no row, THEN the choice shows the row before again and the window holds what
// it held.
TEST_P(KeyedChoices, ATypedNameActsAsAPickOfItsRowAndAnyOtherTextGivesWay)
{
    KeyedChoicesFile file;
    const WindowEntry entry = everyWindow()[GetParam()];
    QWidget *first = openWindow(entry);
    const QString windowName = QString::fromLatin1(first->metaObject()->className());
    SCOPED_TRACE(windowName.toStdString());
    QStringList keyed;
    for (widgets::DataCombo *combo : first->findChildren<widgets::DataCombo *>()) {
        const bool listedFree = kFreeText.count({windowName, combo->objectName()}) > 0;
        EXPECT_EQ(combo->isFreeText(), listedFree) << combo->objectName().toStdString();
        if (!combo->isFreeText())
            keyed << combo->objectName();
    }
    closeWindow(first);

    for (const QString &name : keyed) {
        SCOPED_TRACE(name.toStdString());
        // The row picked from the list, in a window of its own.
        QWidget *picked = openWindow(entry);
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
            const std::optional<Prelude> found = preludeFor(entry, name, keyed);
            ASSERT_TRUE(found) << "no second row to name";
            prelude = *found;
            picked = openWindow(entry);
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
            QWidget *window = openWindow(entry);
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

INSTANTIATE_TEST_SUITE_P(EveryWindow, KeyedChoices, ::testing::Range(size_t(0), everyWindow().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             return "command" + std::to_string(everyWindow()[info.param].ids.front());
                         });
