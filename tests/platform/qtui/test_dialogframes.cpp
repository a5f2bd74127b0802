#include "platform/qtui/qtservices.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What the open dialog showed before the "user" answered it.
struct Seen {
    QWidget *parent = nullptr;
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
        seen = {dialog->parentWidget(), dialog->windowFlags(), true};
        user(*dialog);
    });
}

void expectDialogFrame(const Seen &seen, QWidget *window)
{
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.parent, window) << "the dialog belongs to the window the user works in";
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
