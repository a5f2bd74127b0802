#include "gui/runinputguard.h"
#include "support/TestDatabase.h"
#include "support/windowtesting.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// A run's window (its frame holding a box and the stop button) and another
// window: with a transaction open only the stop and the frame itself take a
// click or a key; with none open, all of them do, as if no run held anything.
TEST(RunInputGuard, OnlyTheStopAndTheFrameTakeInputWhileTheFileIsHeld)
{
    TestDatabase file;
    QWidget frame;
    auto *runBox = new QLineEdit(&frame);
    auto *stop = new QPushButton(QStringLiteral("&Beenden"), &frame);
    auto *frameLayout = new QVBoxLayout(&frame);
    frameLayout->addWidget(runBox);
    frameLayout->addWidget(stop);
    QWidget other;
    auto *otherBox = new QLineEdit(&other);
    auto *otherButton = new QPushButton(QStringLiteral("Speichern"), &other);
    auto *otherLayout = new QVBoxLayout(&other);
    otherLayout->addWidget(otherBox);
    otherLayout->addWidget(otherButton);
    frame.show();
    other.show();

    const struct {
        const char *name;
        QWidget *control;
        bool takesWhileHeld;
    } controls[] = {
        {"a box of another window", otherBox, false},     {"a button of another window", otherButton, false},
        {"a box of the run's own window", runBox, false}, {"the run's stop", stop, true},
        {"the frame of the run's window", &frame, true},
    };
    for (const bool held : {true, false}) {
        const RunInputGuard guard(&frame, {stop});
        std::optional<dao::Transaction> run;
        if (held)
            run.emplace(file.db());
        for (const auto &c : controls) {
            SCOPED_TRACE(std::string(c.name) + (held ? ", file held" : ", file free"));
            const auto count = inputCount(c.control);
            QTest::mouseClick(c.control, Qt::LeftButton);
            QTest::keyClick(c.control, Qt::Key_X);
            EXPECT_EQ(count->count, held && !c.takesWhileHeld ? 0 : 2);
        }
    }
    EXPECT_EQ(otherBox->text(), QStringLiteral("x"));
}

// A run's window in a main window, beside another window there, and two
// windows of their own (another window of the program such as the database
// chooser, a tip): while the run holds the file a close request of any of them
// but the run's own (its close is its stop) and a tip's is held; the main
// window's is held for the whole run, which it would take along. Only that one
// asks the run to stop: another window's close waits and the run goes on.
// When the run has ended, every held window closes.
TEST(RunInputGuard, ACloseWaitsForTheRunAndOnlyOneThatEndsItAsksItToStop)
{
    TestDatabase file;
    enum class Held { Never, WhileTheFileIsHeld, Always };
    const struct {
        const char *name;
        Held held;
        bool stops;
    } cases[] = {
        {"the main window, by the window system", Held::Always, true},
        {"another window of the program, by the window system", Held::WhileTheFileIsHeld, false},
        {"another window in the main window", Held::WhileTheFileIsHeld, false},
        {"the run's own window", Held::Never, false},
        {"a tip", Held::Never, false},
    };
    for (const bool fileHeld : {true, false})
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const auto &c = cases[i];
            SCOPED_TRACE(std::string(c.name) + (fileHeld ? ", file held" : ", file free"));
            QMdiArea main;
            QPointer<QMdiSubWindow> run = main.addSubWindow(new QWidget);
            QPointer<QMdiSubWindow> other = main.addSubWindow(new QWidget);
            main.show();
            QWidget own;
            own.show();
            QLabel tip(QStringLiteral("Tipp"), nullptr, Qt::ToolTip);
            tip.show();
            const std::function<void()> close[] = {
                [&] {
                    QCloseEvent request;
                    QCoreApplication::sendEvent(main.windowHandle(), &request);
                },
                [&] {
                    QCloseEvent request;
                    QCoreApplication::sendEvent(own.windowHandle(), &request);
                },
                [&] { other->close(); },
                [&] { run->close(); },
                [&] { tip.close(); },
            };
            const QPointer<QWidget> target = std::vector<QWidget *>{&main, &own, other, run, &tip}[i];
            const auto closed = [&target] { return !target || !target->isVisible(); };
            int stops = 0;
            const bool held = c.held == Held::Always || (c.held == Held::WhileTheFileIsHeld && fileHeld);
            {
                const RunInputGuard guard(run, {}, [&stops] { ++stops; });
                std::optional<dao::Transaction> transaction;
                if (fileHeld)
                    transaction.emplace(file.db());
                close[i]();
                EXPECT_EQ(closed(), !held);
                EXPECT_EQ(stops, held && c.stops ? 1 : 0);
                QCoreApplication::sendPostedEvents();
                EXPECT_EQ(closed(), !held) << "nothing closes before the run has ended";
            }
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(closed());
            EXPECT_LE(stops, 1);
        }
}

// A run in a window of its own: the main window's close would end the program
// and the run with it, so it waits for the whole run and asks it to stop.
TEST(RunInputGuard, TheMainWindowsCloseStopsARunInAWindowOfItsOwn)
{
    TestDatabase file;
    WindowHost host;
    QWidget run;
    run.show();
    int stops = 0;
    {
        const RunInputGuard guard(&run, {}, [&stops] { ++stops; });
        QCloseEvent request;
        QCoreApplication::sendEvent(host.area.windowHandle(), &request);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(host.area.isVisible());
        EXPECT_EQ(stops, 1);
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(host.area.isVisible());
}
