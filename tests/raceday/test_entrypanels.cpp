#include "gui/windowlist.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "raceday/entriesgrid.h"
#include "raceday/frmWertungErfassen.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/tablereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <optional>

namespace {

// The pop-up panels of the results screen's mask: the relay editor, opened by
// "..." beside "Staffel:" for Albers (#101, entry 1, no relay attribute;
// Carstens, #102, entry 2, has none either), the participant panel of a new
// entry and the association picker.
class EntryPanels : public ::testing::Test {
protected:
    void open()
    {
        window = new frmWertungErfassen;
        PRJ_ShowDialogWindow(40130, window);
        grid = control<widgets::DataGrid>(window, QStringLiteral("dbgWT"));
    }
    void close()
    {
        press(window, QStringLiteral("cmdBeenden"));
        QCoreApplication::processEvents();
    }

    int rowOf(const QString &startNr)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cellText(r, ColStartNr) == startNr)
                return r;
        return -1;
    }
    QLineEdit *box(int i) { return control<QLineEdit>(window, QStringLiteral("cmdAttribExt_%1").arg(i)); }
    QWidget *editor() { return control<QWidget>(window, QStringLiteral("fraAttribExtEdit")); }
    QString attributeShown()
    {
        return control<QPlainTextEdit>(window, QStringLiteral("edtWT_AttribExt"))->toPlainText();
    }
    QString entryShown() { return control<QLineEdit>(window, QStringLiteral("edtWT_Ref"))->text(); }
    QString stored(int wtRef)
    {
        return value(file.db(), QStringLiteral("SELECT COALESCE(WT_AttribExt, 'Null') FROM Wertung WHERE WT_REF = ?"),
                     {wtRef})
            .toString();
    }
    // Esc where the keys are, the question about typing answered when one is
    // due; the window stays.
    void pressEsc(QWidget *keys, std::optional<ui::Answer> answer)
    {
        keys->setFocus();
        if (answer)
            ui->answerMessage(*answer, QStringLiteral("Geänderte Daten speichern?"));
        QTest::keyClick(keys, Qt::Key_Escape);
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_FALSE(host.area.subWindowList().isEmpty()) << "Esc left the window";
    }
    // Albers's row, "...", and relay 900 "Nord Staffel", leg 1 typed.
    void typeRelayForAlbers()
    {
        clickRow(grid, rowOf(QStringLiteral("101")));
        press(window, QStringLiteral("cmdAttribExtEdit"));
        ASSERT_TRUE(editor()->isVisible());
        const char *typed[] = {"900", "Nord Staffel", "1"};
        for (int i = 0; i < 3; ++i) {
            box(i)->selectAll();
            QTest::keyClicks(box(i), QString::fromLatin1(typed[i]));
        }
    }

    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    frmWertungErfassen *window = nullptr;
    widgets::DataGrid *grid = nullptr;
};

// The editor belongs to the entry it was opened for. Before another entry
// comes into the mask (a row clicked, another event chosen), what it holds is
// asked about as the mask's own typing is: Ja stores it on Albers, Nein drops
// it, Abbrechen keeps row, mask and editor. Once another entry is shown (a new
// one too) the editor is closed, so "&übernehmen" can never write into that
// entry.
TEST_F(EntryPanels, AnotherEntryAsksAboutTheTypingAndClosesTheEditor)
{
    struct Case {
        const char *name;
        bool typed;
        std::optional<ui::Answer> answer; // to "Geänderte Daten speichern?"
        std::function<void()> leave;
        const char *albersAfter;
        const char *shownAfter; // the entry in the mask
    } cases[] = {
        {"row clicked, Ja", true, ui::Yes, [this] { clickRow(grid, rowOf(QStringLiteral("102"))); },
         "1,Nord Staffel,900,", "2"},
        {"row clicked, Nein", true, ui::No, [this] { clickRow(grid, rowOf(QStringLiteral("102"))); }, "Null", "2"},
        {"row clicked, Abbrechen", true, ui::Cancel, [this] { clickRow(grid, rowOf(QStringLiteral("102"))); }, "Null",
         "1"},
        {"row clicked, nothing typed", false, std::nullopt, [this] { clickRow(grid, rowOf(QStringLiteral("102"))); },
         "Null", "2"},
        {"a heading clicked, Nein: Albers again", true, ui::No, [this] { emit grid->headClicked(ColName); }, "Null",
         "1"},
        {"Einfügen, nothing typed", false, std::nullopt, [this] { press(window, QStringLiteral("SSCommand1_0")); },
         "Null", ""},
        {"Einfügen, Ja", true, ui::Yes, [this] { press(window, QStringLiteral("SSCommand1_0")); },
         "1,Nord Staffel,900,", ""},
        {"Einfügen, Abbrechen", true, ui::Cancel, [this] { press(window, QStringLiteral("SSCommand1_0")); }, "Null",
         "1"},
        {"another event, Ja", true, ui::Yes,
         [this] {
             auto *events = control<widgets::DataCombo>(window, QStringLiteral("cboSelVer"));
             for (int r = 0; r < events->rows(); ++r)
                 if (events->cellAt(r, QStringLiteral("REF")) == QStringLiteral("2"))
                     pick(events, r);
         },
         "1,Nord Staffel,900,", "9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        file->execute(QStringLiteral("UPDATE Wertung SET WT_AttribExt = NULL WHERE WT_REF IN (1, 2)"));
        open();
        if (c.typed) {
            typeRelayForAlbers();
        } else {
            clickRow(grid, rowOf(QStringLiteral("101")));
            press(window, QStringLiteral("cmdAttribExtEdit"));
        }
        if (c.answer)
            ui->answerMessage(*c.answer, QStringLiteral("Geänderte Daten speichern?"));
        c.leave();
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(stored(1), QString::fromLatin1(c.albersAfter));
        EXPECT_EQ(stored(2), QStringLiteral("Null"));
        EXPECT_EQ(entryShown(), QString::fromLatin1(c.shownAfter));
        if (c.answer == ui::Cancel) {
            EXPECT_TRUE(editor()->isVisible());
            EXPECT_EQ(box(1)->text(), QStringLiteral("Nord Staffel"));
            press(window, QStringLiteral("cmdAttribExtCancel"));
        } else {
            EXPECT_FALSE(editor()->isVisible());
            EXPECT_NE(attributeShown(), QStringLiteral("1,Nord Staffel,900,"));
        }
        close();
        EXPECT_TRUE(host.area.subWindowList().isEmpty()) << "nothing of Albers's relay is left to ask about";
        EXPECT_EQ(stored(1), QString::fromLatin1(c.albersAfter));
        EXPECT_EQ(stored(2), QStringLiteral("Null"));
        EXPECT_TRUE(ui->allAnswersUsed());
    }
}

// What the open editor holds is typing of the entry: a save of the mask
// ("&Speichern", Enter in the start number, Ja when the window closes) takes
// it as "&übernehmen" would. A "," pasted into a box is refused there too,
// and nothing is stored.
TEST_F(EntryPanels, ASaveOfTheMaskTakesWhatTheEditorHolds)
{
    const struct {
        const char *name;
        std::function<void()> save;
    } cases[] = {
        {"Speichern", [this] { press(window, QStringLiteral("SSCommand1_1")); }},
        {"Enter in the start number",
         [this] { QTest::keyClick(control<QLineEdit>(window, QStringLiteral("edtWT_StartNr")), Qt::Key_Return); }},
        {"Ja when the window closes",
         [this] {
             ui->answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?"));
             press(window, QStringLiteral("cmdBeenden"));
             QCoreApplication::processEvents();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        file->execute(QStringLiteral("UPDATE Wertung SET WT_AttribExt = NULL WHERE WT_REF = 1"));
        open();
        typeRelayForAlbers();
        box(3)->setText(QStringLiteral("A,B")); // pasted
        ui->answerMessage(ui::Ok, QStringLiteral("Ein Komma ist in den Staffeldaten nicht möglich!"));
        press(window, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(stored(1), QStringLiteral("Null"));
        EXPECT_TRUE(editor()->isVisible());
        EXPECT_EQ(window->focusWidget(), box(3));

        box(3)->clear();
        c.save();
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(stored(1), QStringLiteral("1,Nord Staffel,900,"));
        if (!host.area.subWindowList().isEmpty()) {
            EXPECT_FALSE(editor()->isVisible());
            close();
        }
        EXPECT_TRUE(host.area.subWindowList().isEmpty());
    }
}

// The participant panel serves the new entry "&Einfügen" started: a row
// clicked while it is open closes it, after the question about what its
// new-participant frame holds, so its "übernehmen" never hands a participant
// to the entry of that row.
TEST_F(EntryPanels, TheParticipantPanelServesTheNewEntryOnly)
{
    struct Case {
        const char *name;
        bool newTyped; // a new participant typed
        std::optional<ui::Answer> answer;
        bool panelAfter;
        const char *shownAfter;
    } cases[] = {
        {"searching", false, std::nullopt, false, "4"},
        {"new participant typed, Nein", true, ui::No, false, "4"},
        {"new participant typed, Abbrechen", true, ui::Cancel, true, ""},
    };
    const int participants = count(file.db(), "Teilnehmer");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        press(window, QStringLiteral("SSCommand1_0"));
        auto *panel = control<QWidget>(window, QStringLiteral("sspTN"));
        ASSERT_TRUE(panel->isVisible());
        if (c.newTyped) {
            press(window, QStringLiteral("cmdNewTN"));
            QTest::keyClicks(control<QLineEdit>(window, QStringLiteral("edtTNeing1_0")), QStringLiteral("Ilg"));
        }
        if (c.answer)
            ui->answerMessage(*c.answer, QStringLiteral("Geänderte Daten speichern?"));
        clickRow(grid, rowOf(QStringLiteral("104")));
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(panel->isVisible(), c.panelAfter);
        EXPECT_EQ(entryShown(), QString::fromLatin1(c.shownAfter));
        if (c.panelAfter) {
            EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtTNeing1_0"))->text(), QStringLiteral("Ilg"));
            ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
        }
        close();
        EXPECT_TRUE(host.area.subWindowList().isEmpty());
        EXPECT_TRUE(ui->allAnswersUsed());
        EXPECT_EQ(value(file.db(), QStringLiteral("SELECT TN_REF FROM Wertung WHERE WT_REF = 4")).toInt(), 2);
        EXPECT_EQ(count(file.db(), "Teilnehmer"), participants);
    }
}

// The association picker opened for Albers's club codes closes when Carstens
// comes into the mask: its "&Übernehmen" never writes into his club's codes.
TEST_F(EntryPanels, TheAssociationPickerClosesWithItsEntry)
{
    open();
    clickRow(grid, rowOf(QStringLiteral("101")));
    press(window, QStringLiteral("cmdSelLVA_1"));
    auto *picker = control<QWidget>(window, QStringLiteral("sspLandesverbände"));
    ASSERT_TRUE(picker->isVisible());
    clickRow(grid, rowOf(QStringLiteral("102")));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(entryShown(), QStringLiteral("2"));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtVE_Landesverbände"))->text(), QStringLiteral("/WLV/BLV"));
    close();
    EXPECT_TRUE(host.area.subWindowList().isEmpty());
}

// Esc with the relay editor open leaves the editor, never the window, from a
// box of the editor or from the grid. What it holds is asked about first, as
// every other way out asks: Ja takes it into the mask as "&übernehmen" does
// (the entry's save stores it), Nein drops it, Abbrechen keeps the editor.
TEST_F(EntryPanels, EscWithTheRelayEditorsTypingAsksFirst)
{
    const struct {
        const char *name;
        bool typed;
        bool keysInEditor;
        std::optional<ui::Answer> answer;
        bool editorAfter;
        const char *albersAfter; // stored, the mask saved after Ja
    } cases[] = {
        {"nothing typed", false, true, std::nullopt, false, "Null"},
        {"typed, Ja", true, true, ui::Yes, false, "1,Nord Staffel,900,"},
        {"typed, Nein", true, true, ui::No, false, "Null"},
        {"typed, Abbrechen", true, true, ui::Cancel, true, "Null"},
        {"typed, Esc in the grid, Nein", true, false, ui::No, false, "Null"},
        {"typed, Esc in the grid, Abbrechen", true, false, ui::Cancel, true, "Null"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        file->execute(QStringLiteral("UPDATE Wertung SET WT_AttribExt = NULL WHERE WT_REF = 1"));
        open();
        QApplication::setActiveWindow(window);
        if (c.typed) {
            typeRelayForAlbers();
        } else {
            clickRow(grid, rowOf(QStringLiteral("101")));
            press(window, QStringLiteral("cmdAttribExtEdit"));
        }
        const QString shownBefore = attributeShown();
        pressEsc(c.keysInEditor ? static_cast<QWidget *>(box(1)) : grid->view(), c.answer);
        EXPECT_EQ(editor()->isVisible(), c.editorAfter);
        if (c.editorAfter) {
            EXPECT_EQ(box(1)->text(), QStringLiteral("Nord Staffel"));
            press(window, QStringLiteral("cmdAttribExtCancel"));
        }
        EXPECT_EQ(attributeShown(), c.answer == ui::Yes ? QStringLiteral("1,Nord Staffel,900,") : shownBefore);
        if (c.answer == ui::Yes)
            press(window, QStringLiteral("SSCommand1_1"));
        EXPECT_EQ(stored(1), QString::fromLatin1(c.albersAfter));
        close();
        EXPECT_TRUE(host.area.subWindowList().isEmpty()) << "nothing typed is left to ask about";
        EXPECT_TRUE(ui->allAnswersUsed());
    }
}

// Esc in the participant panel of a new entry leaves the panel as
// "&abbrechen" does, and "&Einfügen" is offered again. A new participant
// typed is asked about first: Ja takes it over as "überneh&men" does, Nein
// drops it, Abbrechen keeps the panel with what was typed.
TEST_F(EntryPanels, EscInTheParticipantPanelAsksAboutANewParticipantFirst)
{
    const struct {
        const char *name;
        QStringList typed; // into the new-participant frame; none: searching
        std::optional<ui::Answer> answer;
        bool panelAfter;
        const char *surnameInMask;
    } cases[] = {
        {"searching", {}, std::nullopt, false, ""},
        {"new participant typed, Nein", {"Ilg"}, ui::No, false, ""},
        {"new participant typed, Abbrechen", {"Ilg"}, ui::Cancel, true, ""},
        {"new participant typed in full, Ja", {"Ilg", "Eva", "1990", "w"}, ui::Yes, false, "Ilg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        QApplication::setActiveWindow(window);
        press(window, QStringLiteral("SSCommand1_0"));
        auto *panel = control<QWidget>(window, QStringLiteral("sspTN"));
        ASSERT_TRUE(panel->isVisible());
        QWidget *keys = control<QLineEdit>(window, QStringLiteral("edtVorname"));
        if (!c.typed.isEmpty()) {
            press(window, QStringLiteral("cmdNewTN"));
            for (int i = 0; i < c.typed.size(); ++i)
                QTest::keyClicks(control<QLineEdit>(window, QStringLiteral("edtTNeing1_%1").arg(i)), c.typed[i]);
            if (c.typed.size() > 1)
                control<widgets::DataCombo>(window, QStringLiteral("cboNewVerein"))
                    ->setText(QStringLiteral("LG Nordheide"));
            keys = control<QLineEdit>(window, QStringLiteral("edtTNeing1_0"));
        }
        pressEsc(keys, c.answer);
        EXPECT_EQ(panel->isVisible(), c.panelAfter);
        EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtTN_Name"))->text(),
                  QString::fromLatin1(c.surnameInMask));
        // Cancelled, the new entry may be started again; one in progress keeps it off.
        EXPECT_EQ(control<QWidget>(window, QStringLiteral("SSCommand1_0"))->isEnabled(),
                  !c.panelAfter && c.answer != ui::Yes);
        if (c.panelAfter) {
            EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("edtTNeing1_0"))->text(), QStringLiteral("Ilg"));
            ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
        } else if (c.answer == ui::Yes) {
            ui->answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
        }
        close();
        EXPECT_TRUE(host.area.subWindowList().isEmpty());
        EXPECT_TRUE(ui->allAnswersUsed());
    }
}

} // namespace
