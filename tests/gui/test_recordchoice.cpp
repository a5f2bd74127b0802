#include "gui/MdiChild.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A record choice (a list whose pick moves its window to another record)
// asks about the window's typing while the record shown still stands, and
// only then lets the pick move the window.

namespace {

const QString kQuestion = QStringLiteral("Geänderte Daten speichern?");

// A window whose typing is pending until it is saved or dropped; what its
// save does besides (read the list again) is the test's.
struct TypingWindow {
    MdiChild window;
    bool typing = true;
    int saves = 0;
    std::function<void()> onSave;
    // The keys the window moved to, in order.
    QStringList moves;

    TypingWindow()
    {
        window.setTypedInput({[this] { return typing; },
                              [this] {
                                  ++saves;
                                  typing = false;
                                  if (onSave)
                                      onSave();
                                  return true;
                              },
                              [this] { typing = false; }});
    }
};

// Events of which two share the name "Stadtlauf".
const std::vector<QStringList> kEvents = {
    {QStringLiteral("Stadtlauf"), QStringLiteral("1"), QStringLiteral("Kassel")},
    {QStringLiteral("Stadtlauf"), QStringLiteral("2"), QStringLiteral("Berlin")},
    {QStringLiteral("Herbstlauf"), QStringLiteral("3"), QStringLiteral("Kassel")}};

} // namespace

// GIVEN "Stadtlauf" (Kassel) shown with typing, WHEN the other "Stadtlauf"
// (Berlin) is picked, THEN the question comes while Kassel still stands and
// is chosen; "Ja" stores first and the window moves to Berlin, also where the
// save read the list again in another order and where the list shows no
// place; "Nein" drops the typing and moves; "Abbrechen" keeps Kassel chosen,
// its cells and its text, and moves nothing.
TEST(RecordChoice, ThePickIsAskedAboutFirstAndFoundAgainByAllItsCells)
{
    ScriptedUiGuard ui;
    const struct {
        const char *what;
        ui::Answer answer;
        bool tellApart;  // the list shows the events with their places
        bool readAgain;  // the save reads the list again, in another order
        const char *key; // the key the window shows afterwards
    } cases[] = {
        {"Ja", ui::Yes, true, false, "2"},
        {"Ja, without places", ui::Yes, false, false, "2"},
        {"Ja, read again", ui::Yes, true, true, "2"},
        {"Ja, read again without places", ui::Yes, false, true, "2"},
        {"Nein", ui::No, false, false, "2"},
        {"Abbrechen", ui::Cancel, true, false, "1"},
        {"Abbrechen without places", ui::Cancel, false, false, "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TypingWindow t;
        auto *events = new widgets::DataCombo(&t.window);
        events->setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF"), QStringLiteral("Ort")});
        events->setRows(kEvents);
        if (c.tellApart)
            events->setTellApart([events](int row) {
                return events->shownCell(row) + QLatin1Char(' ') + events->cellAt(row, QStringLiteral("Ort"));
            });
        events->choose(0);
        const QString shown = events->text();
        if (c.readAgain)
            t.onSave = [events] { events->setRows({kEvents[2], kEvents[1], kEvents[0]}); };
        t.window.watchRecordChoice(events, [&] { t.moves << events->cell(QStringLiteral("REF")); });

        QString asked;
        ui->whileMessageShows = [&](const QString &) {
            asked = events->cell(QStringLiteral("REF")) + QLatin1Char('|') + events->text();
        };
        ui->answerMessage(c.answer, kQuestion);
        events->setCurrentIndex(1);
        emit events->activated(1);
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(asked, QStringLiteral("1|") + shown);
        EXPECT_EQ(events->cell(QStringLiteral("REF")), QString::fromLatin1(c.key));
        EXPECT_EQ(t.saves, c.answer == ui::Yes ? 1 : 0);
        EXPECT_EQ(t.typing, c.answer == ui::Cancel);
        EXPECT_EQ(t.moves, c.answer == ui::Cancel ? QStringList() : QStringList{QStringLiteral("2")});
        if (c.answer == ui::Cancel) {
            EXPECT_EQ(events->chosenRow(), 0);
            EXPECT_EQ(events->text(), shown);
        }
    }
}

namespace {

// Layouts in a grid whose rows are the records, "REF" the key.
struct LayoutGrid : TypingWindow {
    widgets::DataGrid *grid = new widgets::DataGrid(&window);

    LayoutGrid()
    {
        window.body()->addWidget(grid);
        grid->addColumn(QStringLiteral("REF")).setVisible(false);
        grid->addColumn(QStringLiteral("Name"));
        grid->addColumn(QStringLiteral("Beschreibung"));
        fill({QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")});
        grid->setKeyColumn(0);
        grid->setCurrentRow(0);
        grid->selectRow(0);
        window.resize(500, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        window.watchRecordChoice(grid, [this] { moves << grid->currentCell(0); });
    }
    void fill(const QStringList &keys)
    {
        grid->removeAll();
        for (const QString &key : keys)
            grid->addRow(QStringList{key, QStringLiteral("Etikett ") + key, QString()});
    }
    QPoint rowCentre(int row) const { return grid->view()->visualRect(grid->view()->model()->index(row, 1)).center(); }
    void click(int row) { QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, rowCentre(row)); }
};

} // namespace

// GIVEN layout 7 shown with typing, WHEN the user clicks layout 8 or moves
// to it with an arrow key, THEN the question comes while 7 is still current;
// "Ja" stores first, "Nein" drops, and either moves to 8 (also where the save
// read the rows again in another order, 7 current); "Abbrechen" keeps 7 and
// moves nothing. A click on the row shown keeps the typing, and so does a
// column moved within the row; nothing typed, the pick moves at once.
TEST(RecordChoice, AGridOfRecordsAsksBeforeItsRowMoves)
{
    ScriptedUiGuard ui;
    const struct {
        const char *what;
        std::function<void(LayoutGrid &)> act;
        ui::Answer answer; // Ok: no question
        bool readAgain;
        const char *current;
        const char *moves; // the keys moved to
    } cases[] = {
        {"click, Ja", [](LayoutGrid &l) { l.click(1); }, ui::Yes, false, "8", "8"},
        {"click, Ja, read again", [](LayoutGrid &l) { l.click(1); }, ui::Yes, true, "8", "8"},
        {"click, Nein", [](LayoutGrid &l) { l.click(1); }, ui::No, false, "8", "8"},
        {"click, Abbrechen", [](LayoutGrid &l) { l.click(1); }, ui::Cancel, false, "7", ""},
        {"Down, Ja, read again", [](LayoutGrid &l) { QTest::keyClick(l.grid->view(), Qt::Key_Down); }, ui::Yes, true,
         "8", "8"},
        {"Down, Nein", [](LayoutGrid &l) { QTest::keyClick(l.grid->view(), Qt::Key_Down); }, ui::No, false, "8", "8"},
        {"Down, Abbrechen", [](LayoutGrid &l) { QTest::keyClick(l.grid->view(), Qt::Key_Down); }, ui::Cancel, false,
         "7", ""},
        {"the row shown clicked", [](LayoutGrid &l) { l.click(0); }, ui::Ok, false, "7", ""},
        {"Right within the row", [](LayoutGrid &l) { QTest::keyClick(l.grid->view(), Qt::Key_Right); }, ui::Ok, false,
         "7", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LayoutGrid l;
        l.grid->view()->setFocus();
        if (c.readAgain)
            l.onSave = [&l] {
                // As a window reads its rows again: quietly, the row stored current.
                const QSignalBlocker quiet(l.grid);
                l.fill({QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("7")});
                l.grid->setCurrentRow(2);
            };
        QString asked;
        ui->whileMessageShows = [&](const QString &) { asked = l.grid->currentCell(0); };
        if (c.answer != ui::Ok)
            ui->answerMessage(c.answer, kQuestion);
        c.act(l);
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(asked, c.answer == ui::Ok ? QString() : QStringLiteral("7"));
        EXPECT_EQ(l.grid->currentCell(0), QString::fromLatin1(c.current));
        QStringList moved = l.moves;
        moved.removeDuplicates();
        EXPECT_EQ(moved.join(QLatin1Char(',')), QString::fromLatin1(c.moves));
        EXPECT_EQ(l.typing, c.answer == ui::Cancel || c.answer == ui::Ok);
    }

    // Nothing typed: the pick moves at once.
    LayoutGrid l;
    l.typing = false;
    const std::size_t asked = ui->messages().size();
    l.click(2);
    EXPECT_EQ(l.grid->currentCell(0), QStringLiteral("9"));
    EXPECT_TRUE(l.moves.contains(QStringLiteral("9")));
    EXPECT_EQ(ui->messages().size(), asked);
    EXPECT_TRUE(l.grid->property(MdiChild::kRecordChoice).toBool());
}
