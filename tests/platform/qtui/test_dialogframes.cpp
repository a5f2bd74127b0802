#include "platform/qtui/qtservices.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What the open dialog showed before the "user" answered it.
struct Seen {
    QWidget *parent = nullptr;
    QWindow *transientParent = nullptr;
    Qt::WindowFlags flags;
    bool found = false;
};

// Looks at the modal dialog once it is open, then lets the user act on it.
template <class Dialog> void onDialog(Seen &seen, const std::function<void(Dialog &)> &user)
{
    QTimer::singleShot(0, [&seen, user] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const QWindow *native = dialog->windowHandle();
        seen = {dialog->parentWidget(), native ? native->transientParent() : nullptr, dialog->windowFlags(), true};
        user(*dialog);
    });
}

void expectDialogFrame(const Seen &seen, QWidget *window)
{
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.parent, window) << "the dialog belongs to the window the user works in";
    // The window manager keeps a dialog with its owner only through the native window.
    EXPECT_EQ(seen.transientParent, window->windowHandle());
    EXPECT_TRUE(seen.flags & Qt::CustomizeWindowHint) << "the frame takes the buttons it is given";
    EXPECT_FALSE(seen.flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(seen.flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(seen.flags & Qt::WindowTitleHint);
    EXPECT_TRUE(seen.flags & Qt::WindowCloseButtonHint);
}

} // namespace

// Message and input boxes belong to the active window and carry a title and a
// close button, but no minimise or maximise button.
TEST(DialogFrames, MessageAndInputBoxesBelongToTheActiveWindowWithoutMinimiseOrMaximise)
{
    auto services = ui::makeQtServices();
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);

    Seen message;
    onDialog<QMessageBox>(message, [](QMessageBox &box) { box.button(QMessageBox::No)->click(); });
    EXPECT_EQ(services->messageBox(QStringLiteral("Wirklich?"), ui::YesNo | ui::Question, QStringLiteral("Merix")),
              ui::No);
    expectDialogFrame(message, &window);

    // The first box has just closed; the focus has not come back to the
    // window yet, and the next box still belongs to it.
    Seen input;
    onDialog<QInputDialog>(input, [](QInputDialog &dialog) {
        dialog.setTextValue(QStringLiteral("12"));
        dialog.accept();
    });
    EXPECT_EQ(services->inputBox(QStringLiteral("Anzahl:"), QStringLiteral("Merix"), QStringLiteral("1")),
              std::optional<QString>(QStringLiteral("12")));
    expectDialogFrame(input, &window);

    Seen cancelled;
    onDialog<QInputDialog>(cancelled, [](QInputDialog &dialog) { dialog.reject(); });
    EXPECT_EQ(services->inputBox(QStringLiteral("Anzahl:"), QStringLiteral("Merix"), QStringLiteral("1")),
              std::nullopt);
}

// A window manager may offer minimise on a modal box whatever its hints say,
// and hide the box's owner with it. Whichever of them is minimised, both come
// back while the box waits for its answer, and the answer still counts.
TEST(DialogFrames, AMinimisedModalBoxAndItsOwnerComeBack)
{
    auto services = ui::makeQtServices();
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);

    const struct {
        const char *name;
        bool box, owner;
    } cases[] = {{"the box", true, false}, {"the owner", false, true}, {"both", true, true}};
    for (const auto &minimise : cases) {
        SCOPED_TRACE(minimise.name);
        bool minimised = false;
        bool boxBack = false;
        bool ownerBack = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (minimise.owner)
                window.setWindowState(window.windowState() | Qt::WindowMinimized);
            if (minimise.box)
                box->setWindowState(box->windowState() | Qt::WindowMinimized);
            minimised = window.isMinimized() == minimise.owner && box->isMinimized() == minimise.box;
            // Looked at once the events of the minimising have been handled.
            QTimer::singleShot(0, box, [&, box] {
                QTimer::singleShot(0, box, [&, box] {
                    boxBack = box->isVisible() && !box->isMinimized();
                    ownerBack = window.isVisible() && !window.isMinimized();
                    box->button(QMessageBox::Yes)->click();
                });
            });
        });
        EXPECT_EQ(services->messageBox(QStringLiteral("Wirklich?"), ui::YesNo | ui::Question, QStringLiteral("Merix")),
                  ui::Yes);
        EXPECT_TRUE(minimised);
        EXPECT_TRUE(boxBack);
        EXPECT_TRUE(ownerBack);
    }
}

// A message of more lines than the screen holds (a long list of races found)
// keeps the box on the screen with its buttons: the text scrolls instead. A
// short message is shown as it always was.
TEST(DialogFrames, AMessageTallerThanTheScreenScrollsAndKeepsItsButtonsOnIt)
{
    auto services = ui::makeQtServices();
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    const QRect screen = window.screen()->availableGeometry();

    QString races = QStringLiteral("Achtung ! Teilnehmer kann mehreren Läufen zugeordnet werden!\r"
                                   "Bitte die Laufzuordnung Prüfen!\r\rGefundene Läufe:\r\r");
    for (int i = 1; i <= 150; ++i)
        races += QStringLiteral("Lauf %1\r").arg(i);
    const struct {
        const char *name;
        QString text;
        bool scrolls;
    } cases[] = {{"150 races", races, true}, {"one line", QStringLiteral("Gespeichert."), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        QRect frame;
        QRect ok;
        bool scrolls = false;
        int scrollRange = 0;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            frame = box->frameGeometry();
            QAbstractButton *button = box->button(QMessageBox::Ok);
            ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            auto *area = box->findChild<QScrollArea *>();
            scrolls = area && area->isVisible();
            scrollRange = area ? area->verticalScrollBar()->maximum() : 0;
            button->click();
        });
        EXPECT_EQ(services->messageBox(c.text, ui::OkOnly | ui::Critical, QStringLiteral("Merix")), ui::Ok);
        ASSERT_TRUE(seen);
        EXPECT_EQ(scrolls, c.scrolls);
        EXPECT_EQ(scrollRange > 0, c.scrolls) << "the lines below can be scrolled to";
        EXPECT_LE(frame.height(), screen.height());
        EXPECT_TRUE(screen.contains(ok)) << "the OK button is on the screen";
    }
}
