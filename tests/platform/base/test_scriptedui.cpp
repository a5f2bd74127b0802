/*
 * Runs the scripted dialogs that tests use in place of real ones. While a ScriptedUiGuard lives,
 * queued answers are handed out in order and the dialogs shown are recorded for later checks. A
 * dialog of the wrong kind, a dialog without an answer and an answer left over become test
 * failures, which gtest-spi catches here by a part of their text.
 */
#include "platform/base/apptitle.h"
#include "platform/base/ui.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(ScriptedUi, AnswersFromTheQueueAndRecords)
{
    ScriptedUiGuard ui;
    // The queue order must match the dialogs below: the message box takes Yes, then the input box
    // takes 42.
    ui->answerMessage(ui::Yes, "löschen").answerInput(QString("42"));
    EXPECT_EQ(ui::MsgBox("Wirklich löschen?", ui::YesNo + ui::Question), ui::Yes);
    EXPECT_EQ(ui::services().inputBox("Startnummer", appTitle(), ""), QString("42"));
    ASSERT_EQ(ui->shown().size(), 2u);
    EXPECT_EQ(ui->shown()[0].title, appTitle());
    EXPECT_EQ(ui->shown()[0].style, ui::YesNo + ui::Question);
}

TEST(ScriptedUi, UnexpectedDialogFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUiGuard ui;
            ui::MsgBox("Keiner hat mit mir gerechnet");
        },
        "unexpected message dialog");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUiGuard ui;
            ui->answerMessage(ui::Ok);
            ui::services().openFileName("Datei öffnen", "", "");
        },
        "expected a message dialog, got file");
    // No dialog opens in this block, so the failure can come only when the guard ends with its
    // answer still queued.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUiGuard ui;
            ui->answerMessage(ui::Yes, "löschen");
        },
        "never asked for");
}

// A test that scripts nothing still never waits for a real dialog.
TEST(ScriptedUi, DialogWithoutAnyScriptFailsInsteadOfWaiting)
{
    EXPECT_NONFATAL_FAILURE(ui::MsgBox("Niemand klickt hier"), "unexpected message dialog");
    EXPECT_NONFATAL_FAILURE(ui::services().inputBox("Startnummer", appTitle(), ""), "unexpected input dialog");
}

TEST(ScriptedUi, EndProgramThrows)
{
    ScriptedUiGuard ui;
    EXPECT_THROW(ui::services().endProgram(0), ui::ProgramEnded);
}

TEST(ScriptedUi, ErrorDialogAnswers)
{
    ScriptedUiGuard ui;
    ui->answerError("w", "CheckLauf").answerError("e");
    const ui::ErrorReport r{3022, "DAO", "doppelt", "", "CheckLauf", ""};
    EXPECT_EQ(ui::services().showError(r), "w");
    EXPECT_THROW(ui::services().showError(r), ui::ProgramEnded);
    // Both reports are recorded, also the one whose answer "e" ended in ProgramEnded.
    ASSERT_EQ(ui->errors().size(), 2u);
    EXPECT_EQ(ui->errors()[0].number, 3022);
}
