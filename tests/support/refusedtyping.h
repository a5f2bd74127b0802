#pragma once

#include "gui/MdiChild.h"
#include "support/ScriptedUi.h"
#include "support/windowtesting.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

// Typing a window has nowhere to store: "&Speichern" and the close's "Ja" each
// say reason, the window stays open with the typing in box and storedRows()
// as it was; "Nein" then lets the window close.
inline void expectTypingRefusedAndKept(ScriptedUi &ui, MdiChild *window, QLineEdit *box, const QString &reason,
                                       const std::function<int()> &storedRows)
{
    const QString typed = box->text();
    const int rows = storedRows();
    const QPointer<MdiChild> open = window;

    ui.answerMessage(ui::Ok, reason);
    press(window, QStringLiteral("SSCommand1_1"));
    EXPECT_TRUE(ui.allAnswersUsed());
    EXPECT_EQ(box->text(), typed);

    ui.answerMessage(ui::Yes, QStringLiteral("Geänderte Daten speichern?")).answerMessage(ui::Ok, reason);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(open.isNull());
    EXPECT_TRUE(ui.allAnswersUsed());
    EXPECT_EQ(box->text(), typed);
    EXPECT_EQ(storedRows(), rows);

    ui.answerMessage(ui::No, QStringLiteral("Geänderte Daten speichern?"));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
    EXPECT_TRUE(ui.allAnswersUsed());
    if (open)
        delete open->frame();
}
