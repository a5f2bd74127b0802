#include "gui/runinputguard.h"
#include "support/TestDatabase.h"
#include "support/windowtesting.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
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
