/*
 * Checks that Qt's own texts come out in German once the loaded translator is installed, in a
 * message box raised through the program's services and in Qt's own file dialog. The fixture
 * installs the translator before a test and removes it afterwards, so a widget has to be created
 * inside the test body to get the German texts.
 */
#include "gui/qttranslations.h"
#include "platform/qtui/qtservices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Qt's German texts for the length of a test.
class GermanQt : public ::testing::Test {
protected:
    void SetUp() override
    {
        german = loadQtGermanTranslations();
        ASSERT_NE(german, nullptr) << "no qtbase_de in " << qtTranslationsFolder().toStdString();
        ASSERT_TRUE(QCoreApplication::installTranslator(german.get()));
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT in SetUp, when german may be null.
        if (german)
            QCoreApplication::removeTranslator(german.get());
    }
    std::unique_ptr<QTranslator> german;
};

} // namespace

TEST_F(GermanQt, AMessageBoxOfTheProgramShowsGermanButtons)
{
    auto services = ui::makeQtServices();
    QStringList shown;
    // messageBox blocks until it is answered, so the timer is queued beforehand and fires inside
    // the box's event loop.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton *b : box->buttons())
            shown << b->text();
        box->button(QMessageBox::No)->click();
    });
    const ui::Answer answer = services->messageBox(QStringLiteral("Änderungen verwerfen?"),
                                                   ui::YesNoCancel | ui::Question, QStringLiteral("Quarvel Merix"));
    EXPECT_EQ(answer, ui::No);
    // The order of the buttons depends on the platform's style.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein"), QStringLiteral("Abbrechen")}));
}

TEST_F(GermanQt, TheFileDialogSpeaksGerman)
{
    QFileDialog dialog(nullptr, QStringLiteral("Datei speichern unter ..."));
    // A native dialog would have no lookInLabel to find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_NE(lookIn->text(), QStringLiteral("Look in:"));
    EXPECT_EQ(lookIn->text(), QStringLiteral("Suchen in:"));
}
