/*
 * Tests the error dialog from its texts to its answers and the report file it writes. run() blocks
 * in an event loop, so each test that calls it first queues its clicks or keys with a zero timer,
 * which fires once the loop runs. The scripted UI answers file dialogs and message boxes; its
 * answers have to be queued before the click that needs them, and shown() lists what came up, in
 * order. The last test installs the Qt services instead and reaches the dialog through
 * PRJ_ShowError.
 */
#include "core/errordialog.h"
#include "gui/frmShowError.h"
#include "gui/programwindows.h"
#include "platform/base/codec1252.h"
#include "platform/qtui/qtservices.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/testhelpers.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The values go in by position: number, source, description, extra message, procedure and engine
// detail. The detail is empty here, and a report saved from it has just four lines.
ui::ErrorReport sampleReport()
{
    return {53,
            QStringLiteral("X"),
            QStringLiteral("File not found"),
            QStringLiteral("Fehler in Funktion!"),
            QStringLiteral("PL_PrintStartlisteAK"),
            QString()};
}

// Presses the named buttons of the dialog, in order, once its event loop runs.
void pressLater(frmShowError &dialog, QStringList buttons)
{
    // The dialog is the timer's context object, so the clicks are dropped if it is destroyed
    // before they run. The list is captured by copy because the parameter is gone by the time the
    // timer fires.
    QTimer::singleShot(0, &dialog, [&dialog, buttons] {
        for (const QString &name : buttons) {
            auto *b = dialog.findChild<QPushButton *>(name);
            // ASSERT_NE returns from the lambda alone: a name that is not found skips the
            // remaining presses, while run() goes on waiting.
            ASSERT_NE(b, nullptr) << name.toStdString();
            b->click();
        }
    });
}

} // namespace

TEST(ErrorDialog, ErrorTextHasNumberSourceAndDescriptionLines)
{
    // The text separates its lines with a bare carriage return, and the report file keeps it in
    // that form.
    EXPECT_EQ(frmShowError::errorText(53, QStringLiteral("X"), QStringLiteral("File not found")),
              QStringLiteral("Fehler Nr. : 53 ist aufgetreten.\r\rHerkunft   : X\rHinweis    : File not found"));
}

TEST(ErrorDialog, ShowsProcedureErrorAndExtraMessage)
{
    frmShowError dialog(sampleReport());
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("lblFunction"))->text(),
              QStringLiteral("PL_PrintStartlisteAK"));
    // The label shows the same text with each carriage return turned into a line feed, so "\r\r"
    // becomes the blank line "\n\n".
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("lblError"))->text(),
              QStringLiteral("Fehler Nr. : 53 ist aufgetreten.\n\nHerkunft   : X\nHinweis    : File not found"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("lblZusatzText"))->text(),
              QStringLiteral("Fehler in Funktion!"));
    EXPECT_TRUE(dialog.windowTitle().startsWith(QStringLiteral("Errorhandler")));

    // The three frame captions stay red when the common look is applied on showing.
    dialog.show();
    const QList<QGroupBox *> frames = dialog.findChildren<QGroupBox *>();
    // Checked before the loop, since a loop over no frames would pass without looking at a
    // caption.
    ASSERT_EQ(frames.size(), 3);
    for (QGroupBox *frame : frames) {
        SCOPED_TRACE(frame->title().toStdString());
        // Only a strip one text line high is grabbed from the top of the frame, where the group
        // box draws its title, so red inside the frame does not count.
        const QImage caption = frame->grab(QRect(0, 0, frame->width(), frame->fontMetrics().height())).toImage();
        int red = 0;
        for (int y = 0; y < caption.height(); ++y)
            for (int x = 0; x < caption.width(); ++x) {
                const QColor c = caption.pixelColor(x, y);
                // The condition adds 0 or 1 per pixel. The wide limits leave room for smoothed
                // letter edges, where the red blends with the background.
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        EXPECT_GT(red, 10);
    }
}

TEST(ErrorDialog, WeiterAndClosingByTheFrameAnswerW)
{
    ScriptedUiGuard ui;
    {
        frmShowError dialog(sampleReport());
        pressLater(dialog, {QStringLiteral("cmdWeiter")});
        EXPECT_EQ(dialog.run(), QStringLiteral("w"));
        EXPECT_EQ(dialog.answer(), QStringLiteral("w"));
    }
    {
        frmShowError dialog(sampleReport());
        // reject() is where QDialog ends up when its frame is closed. No button has set an answer
        // then, so answer() stays empty and run() itself supplies the "w".
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
        EXPECT_EQ(dialog.run(), QStringLiteral("w"));
        EXPECT_TRUE(dialog.answer().isEmpty());
    }
}

TEST(ErrorDialog, BeendenEndsTheProgram)
{
    ScriptedUiGuard ui;
    frmShowError dialog(sampleReport());
    pressLater(dialog, {QStringLiteral("cmdEnde")});
    // Under the scripted UI the end of the program arrives as an exception. The answer "e" is
    // already set when it leaves run(), so it can still be read afterwards.
    EXPECT_THROW(dialog.run(), ui::ProgramEnded);
    EXPECT_EQ(dialog.answer(), QStringLiteral("e"));
}

// The dialog comes up while the user types on in the window behind it (a save
// refused at Enter in the middle of a class name): the keys reach the dialog,
// and none of them may end the program and drop what the windows hold.
TEST(ErrorDialog, KeysTypedOnWhenTheDialogOpensNeverEndTheProgram)
{
    // A space clicks the focused button and Return the default one. "bis 30" begins with the
    // access key of "&beenden" and has a space in the middle.
    for (const QString &typed : {QStringLiteral(" "), QStringLiteral("bis 30"), QStringLiteral("\r")}) {
        SCOPED_TRACE(typed.toStdString());
        ScriptedUiGuard ui;
        frmShowError dialog(sampleReport());
        QTimer::singleShot(0, &dialog, [&dialog, typed] {
            QApplication::setActiveWindow(&dialog);
            for (const QChar c : typed) {
                // The target is looked up again for each key, because the key before may have
                // moved the focus. Without a focused widget the dialog itself gets the key.
                QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
                // One of the keys may already have pressed "&weiter"; the rest are then dropped
                // instead of being sent to a closed dialog.
                if (!dialog.isVisible())
                    return;
                if (c == QLatin1Char('\r'))
                    QTest::keyClick(target, Qt::Key_Return);
                else
                    QTest::keyClick(target, c.toLatin1());
            }
            // Keys that press nothing leave the dialog open, and run() would not return without
            // this click.
            if (dialog.isVisible())
                dialog.findChild<QPushButton *>(QStringLiteral("cmdWeiter"))->click();
        });
        // Catching the exception here reports which typed text caused it and lets the loop go on
        // to the next one.
        try {
            EXPECT_EQ(dialog.run(), QStringLiteral("w"));
        } catch (const ui::ProgramEnded &) {
            ADD_FAILURE() << "the typed keys pressed \"&beenden\"";
        }
        EXPECT_EQ(dialog.answer(), QStringLiteral("w"));
    }
}

TEST(ErrorDialog, SpeichernWritesTheReportAndKeepsTheDialogOpen)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("fehler.log"));
    ScriptedUiGuard ui;
    // Command1 first asks for a file and then confirms with a message box, so the path is queued
    // before the Ok. The text given here is just a part of the message; the whole of it is
    // compared below.
    ui->answerFile(path).answerMessage(ui::Ok, QStringLiteral("erfolgreich angelegt"));
    ui::ErrorReport report = sampleReport();
    report.message = QStringLiteral("Fehler beim Urkundendruck! (Größe)");
    frmShowError dialog(report);
    pressLater(dialog, {QStringLiteral("Command1"), QStringLiteral("cmdWeiter")});
    EXPECT_EQ(dialog.run(), QStringLiteral("w"));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are compared exactly: four lines ending in "\r\n", with the bare carriage returns
    // of the error text kept inside the third. In Windows-1252 the ö and ß of "Größe" take one
    // byte each.
    EXPECT_EQ(f.readAll(), files::toWindows1252(QStringLiteral(
                               "Version:  5.0.59\r\n"
                               "Funktion: PL_PrintStartlisteAK\r\n"
                               "Fehler Nr. : 53 ist aufgetreten.\r\rHerkunft   : X\rHinweis    : File not found\r\n"
                               "Zusatz:   Fehler beim Urkundendruck! (Größe)\r\n")));
    // The file dialog is entry 0 and the closing message entry 1.
    ASSERT_EQ(ui->shown().size(), 2u);
    EXPECT_EQ(ui->shown()[1].text, QStringLiteral("Datei: ") + path +
                                       QStringLiteral(" erfolgreich angelegt.\n\nBitte senden Sie die Datei an den "
                                                      "Vertrieb!"));
    EXPECT_EQ(ui->shown()[1].style, ui::Information);
}

// A report naming a record of a name Windows-1252 lacks letters of keeps the
// name: the file is UTF-8 behind a byte-order mark, and the closing box says so.
TEST(ErrorDialog, AReportWithANameWindows1252LacksIsWrittenInUtf8)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("fehler.log"));
    ScriptedUiGuard ui;
    ui->answerFile(path).answerMessage(ui::Ok, QStringLiteral("erfolgreich angelegt"));
    ui::ErrorReport report = sampleReport();
    report.message = QStringLiteral("Teilnehmer Jurković, Ivan (Größe)");
    frmShowError dialog(report);
    pressLater(dialog, {QStringLiteral("Command1"), QStringLiteral("cmdWeiter")});
    EXPECT_EQ(dialog.run(), QStringLiteral("w"));

    const QByteArray bytes = readAll(path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBFVersion:"));
    // The "ć" switches the whole file to UTF-8, so "ö" and "ß" take two bytes as well. The literal
    // is split after \x9F because the following "e" would be read as another hex digit.
    EXPECT_TRUE(bytes.endsWith("Zusatz:   Teilnehmer Jurkovi\xC4\x87, Ivan (Gr\xC3\xB6\xC3\x9F"
                               "e)\r\n"));
    ASSERT_EQ(ui->shown().size(), 2u);
    EXPECT_EQ(ui->shown()[1].text, QStringLiteral("Datei: ") + path +
                                       QStringLiteral(" erfolgreich angelegt.\n\nBitte senden Sie die Datei an den "
                                                      "Vertrieb!\n\n") +
                                       files::utf8FileNote(path));
}

TEST(ErrorDialog, TheEngineDetailGoesIntoTheReportFileOnlyAfterTheFourLines)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("fehler.log"));
    ScriptedUiGuard ui;
    ui->answerFile(path).answerMessage(ui::Ok, QStringLiteral("erfolgreich angelegt"));
    const AppError error(err::FieldRequired, QStringLiteral("DAO"),
                         QStringLiteral("Das Feld \"Beschreibung\" darf keinen Nullwert enthalten, da es erforderlich "
                                        "ist."),
                         QStringLiteral("NOT NULL constraint failed: Mannschaften.MA_Beschreibung [INSERT INTO "
                                        "Mannschaften (MA_Beschreibung) VALUES (?1)]"),
                         QStringLiteral("Mannschaften.MA_Beschreibung"));
    // The extra message is left empty. The detail goes along in the report, although the dialog
    // must not show it.
    ui::ErrorReport report{error.number, error.source, error.description, QString(), QStringLiteral("frmPrefsMA"),
                           error.detail};
    frmShowError dialog(report);
    // Each label is searched, not just lblError, so the engine's wording cannot turn up elsewhere
    // in the dialog unnoticed.
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        EXPECT_FALSE(label->text().contains(QStringLiteral("constraint"))) << label->objectName().toStdString();
        EXPECT_FALSE(label->text().contains(QStringLiteral("INSERT"))) << label->objectName().toStdString();
    }
    EXPECT_TRUE(
        dialog.findChild<QLabel *>(QStringLiteral("lblError"))->text().contains(QStringLiteral("Beschreibung")));
    pressLater(dialog, {QStringLiteral("Command1"), QStringLiteral("cmdWeiter")});
    dialog.run();

    // Splitting at "\r\n" leaves the error text in one piece, since it holds only bare carriage
    // returns. Index 4 is therefore the detail, right after the four fixed lines.
    const QStringList lines = QString::fromLatin1(readAll(path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 6); // four lines, the detail, the end of the last line
    EXPECT_EQ(lines[4], QStringLiteral("Detail:   NOT NULL constraint failed: Mannschaften.MA_Beschreibung [INSERT "
                                       "INTO Mannschaften (MA_Beschreibung) VALUES (?1)]"));
}

TEST(ErrorDialog, SpeichernWithoutFileOrIntoMissingFolderSaysSo)
{
    TempFolder folder;
    // An empty name is a cancelled file dialog; the other lies in a folder that does not exist.
    // Both end in the same critical message, and the missing folder must not be created.
    for (const QString &chosen : {QString(), folder.file(QStringLiteral("fehlt/fehler.log"))}) {
        SCOPED_TRACE(chosen.toStdString());
        ScriptedUiGuard ui;
        ui->answerFile(chosen).answerMessage(ui::Ok, QStringLiteral("Datei konnte nicht geseichert werden!"));
        frmShowError dialog(sampleReport());
        pressLater(dialog, {QStringLiteral("Command1"), QStringLiteral("cmdWeiter")});
        EXPECT_EQ(dialog.run(), QStringLiteral("w"));
        EXPECT_EQ(ui->shown().back().style, ui::Critical);
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("fehlt"))));
    }
}

TEST(ErrorDialog, InstalledDialogAnswersPrjShowError)
{
    // The production services with the dialog installed; the test presses "&weiter".
    auto previous = ui::install(ui::makeQtServices());
    // The replaced services are held in previous and go back at the end, after the windows are
    // uninstalled; otherwise later tests would run against the Qt services.
    installProgramWindows();
    // PRJ_ShowError makes the dialog itself, so there is no pointer to capture. The timer searches
    // the top-level widgets when it fires, and has to be queued before the blocking call.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<frmShowError *>(w))
                d->findChild<QPushButton *>(QStringLiteral("cmdWeiter"))->click();
    });
    const QString answer = PRJ_ShowError(AppError(err::DuplicateKey, QStringLiteral("DAO"), QStringLiteral("doppelt")),
                                         QString(), QStringLiteral("DB_CheckMannschaft"));
    uninstallProgramWindows();
    ui::install(std::move(previous));
    EXPECT_EQ(answer, QStringLiteral("w"));
}
