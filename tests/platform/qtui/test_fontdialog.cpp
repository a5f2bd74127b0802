#include "platform/qtui/qtservices.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the program's font dialog; the "user" acts on the open dialog.
std::optional<ui::FontChoice> chooseFont(const ui::FontChoice &preset, const std::function<void(QFontDialog &)> &user)
{
    auto services = ui::makeQtServices();
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget()))
            user(*dialog);
    });
    return services->chooseFont(preset);
}

} // namespace

TEST(FontDialog, AStoredFamilyKeepsItsNameUnlessTheUserPicksAnother)
{
    for (const char *stored : {"Arial", "Nirgendwo Grotesk"}) {
        SCOPED_TRACE(stored);
        const QString name = QString::fromLatin1(stored);
        ui::FontChoice preset{name, 12, true, false};

        // Confirmed unchanged: the name stays, whatever family stands in for it here.
        QString shown;
        auto kept = chooseFont(preset, [&](QFontDialog &dialog) {
            shown = dialog.currentFont().family();
            dialog.accept();
        });
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->name, name);
        EXPECT_DOUBLE_EQ(kept->size, 12);
        EXPECT_TRUE(kept->bold);
        EXPECT_FALSE(kept->italic);
        // The dialog preselects the installed family that draws the stored one.
        EXPECT_EQ(shown, ui::fontStandIn(name));
        EXPECT_TRUE(QFontDatabase::families().contains(shown, Qt::CaseInsensitive)) << shown.toStdString();

        // Every style comes back as it went in when the dialog is confirmed unchanged.
        for (const auto &[bold, italic] : {std::pair{false, false}, {false, true}, {true, true}}) {
            auto same = chooseFont({name, 10, bold, italic}, [](QFontDialog &dialog) { dialog.accept(); });
            ASSERT_TRUE(same.has_value());
            EXPECT_EQ(same->bold, bold) << "bold " << bold << " italic " << italic;
            EXPECT_EQ(same->italic, italic) << "bold " << bold << " italic " << italic;
        }

        // Another size only: still the stored name.
        auto resized = chooseFont(preset, [](QFontDialog &dialog) {
            QFont f = dialog.currentFont();
            f.setPointSize(16);
            dialog.setCurrentFont(f);
            dialog.accept();
        });
        ASSERT_TRUE(resized.has_value());
        EXPECT_EQ(resized->name, name);
        EXPECT_DOUBLE_EQ(resized->size, 16);

        // Another family picked: that one.
        QString other;
        for (const QString &family : QFontDatabase::families())
            if (family.compare(shown, Qt::CaseInsensitive) != 0 && !QFontDatabase::isPrivateFamily(family)) {
                other = family;
                break;
            }
        ASSERT_FALSE(other.isEmpty());
        auto picked = chooseFont(preset, [&](QFontDialog &dialog) {
            dialog.setCurrentFont(QFont(other, 12));
            dialog.accept();
        });
        ASSERT_TRUE(picked.has_value());
        EXPECT_EQ(picked->name, other);

        // Cancelled: no choice.
        EXPECT_FALSE(chooseFont(preset, [](QFontDialog &dialog) { dialog.reject(); }).has_value());
    }
}
