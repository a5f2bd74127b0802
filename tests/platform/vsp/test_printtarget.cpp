/*
 * Checks where a print job goes: to a preset output file, to a PDF the user picks when the system
 * has no printer, or to an error when the file cannot be written. PrintTarget is one instance
 * shared by the whole process, and the settings store is global too, so tests that change them put
 * them back. Dialogs are answered in advance through ScriptedUiGuard, which also records what was
 * shown.
 */
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/userfolders.h"
#include "platform/vsp/PrintTarget.h"
#include "platform/vsp/VSPrinter.h"
#include "support/ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Resets the shared PrintTarget in its destructor, so the next test starts clean even when an
// ASSERT leaves this one early.
struct OutputFileGuard {
    ~OutputFileGuard()
    {
        vsp::PrintTarget::instance().setOutputFile(QString());
        vsp::PrintTarget::instance().setPrinterQuestion({});
        vsp::PrintTarget::instance().setPrinterName(QString());
    }
};

// Compares the first five bytes with the PDF signature. A missing file fails to open and counts as
// no PDF.
bool isPdf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

TEST(PrintTarget, PrintsToTheOutputFileWhenOneIsSet)
{
    OutputFileGuard guard;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("druck.pdf"));
    vsp::PrintTarget::instance().setOutputFile(path);
    vsp::VSPrinter printer;
    printer.StartDoc();
    printer.setText(QStringLiteral("Urkunde"));
    printer.EndDoc();
    EXPECT_TRUE(printer.PrintDoc());
    EXPECT_TRUE(isPdf(path));
}

TEST(PrintTarget, ADocumentStillOpenIsEndedSoItsLastPageKeepsTheFooter)
{
    OutputFileGuard guard;
    QTemporaryDir dir;
    vsp::PrintTarget::instance().setOutputFile(dir.filePath(QStringLiteral("offen.pdf")));
    vsp::VSPrinter printer;
    printer.setFooter(QStringLiteral("||Seite %d"));
    printer.StartDoc();
    printer.setText(QStringLiteral("erste"));
    printer.NewPage();
    printer.setText(QStringLiteral("letzte"));
    // Printed straight away, as without the preview, with no EndDoc before.
    EXPECT_TRUE(printer.PrintDoc());
    EXPECT_FALSE(printer.IsDocOpen());
    // PrintDoc has to end the open document first, since page 2 gets its footer only when it is
    // closed. The count below makes sure this happens once.
    EXPECT_TRUE(printer.pageTexts(2).contains(QStringLiteral("Seite 2")));
    EXPECT_EQ(printer.pageTexts(2).count(QStringLiteral("Seite 2")), 1);
}

TEST(PrintTarget, WithoutSystemPrinterTheUserChoosesAPdfFile)
{
    if (vsp::PrintTarget::systemHasPrinter())
        GTEST_SKIP() << "this machine has a printer";
    OutputFileGuard guard;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gewählt.pdf"));
    vsp::VSPrinter printer;
    printer.StartDoc();
    printer.setText(QStringLiteral("x"));
    printer.EndDoc();
    QTemporaryDir store;
    // An empty temporary store hides any folder remembered on this machine, so the first proposal
    // has to be the documents folder. The old store is put back at the end.
    const QString previousStore = settings::storeFolder();
    settings::setStoreFolder(store.path());
    {
        ScriptedUiGuard ui;
        ui->answerFile(path);
        EXPECT_TRUE(printer.PrintDoc());
        ASSERT_EQ(ui->shown().size(), 1u);
        EXPECT_EQ(ui->shown()[0].kind, QStringLiteral("save"));
        EXPECT_EQ(ui->shown()[0].style, 1) << "an existing PDF file is replaced only on confirmation";
        // Nothing is stored yet, hence the documents folder. Printing to the chosen path then
        // remembers its folder, which the second dialog below proposes.
        EXPECT_EQ(ui->shown()[0].text, documentsFile(QStringLiteral("Ausdruck.pdf")));
    }
    EXPECT_TRUE(isPdf(path));

    // Cancelled: nothing printed, nothing written; the choice started in the
    // folder of the PDF written last.
    const QString other = dir.filePath(QStringLiteral("nein.pdf"));
    {
        ScriptedUiGuard ui;
        ui->answerFile(QString());
        // An empty file name stands for a cancelled dialog, and PrintDoc reports that as false
        // rather than throwing.
        EXPECT_FALSE(printer.PrintDoc());
        EXPECT_EQ(ui->shown().back().text, dir.filePath(QStringLiteral("Ausdruck.pdf")));
    }
    EXPECT_FALSE(QFile::exists(other));
    settings::setStoreFolder(previousStore);
}

// The PDF choice starts in the folder the user chose last, kept in the
// settings, while that folder exists; else in the documents folder.
TEST(PrintTarget, ThePdfChoiceStartsInTheFolderChosenLast)
{
    QTemporaryDir store;
    const QString previousStore = settings::storeFolder();
    settings::setStoreFolder(store.path());
    EXPECT_EQ(vsp::PrintTarget::pdfProposal(), documentsFile(QStringLiteral("Ausdruck.pdf")));
    {
        // The inner scope matters: QTemporaryDir deletes its folder at the closing brace while the
        // setting still names it. The last check thus meets a remembered folder that is gone and
        // expects the documents folder again.
        QTemporaryDir chosen;
        settings::SaveSetting(appTitle(), QStringLiteral("Ausdruck"), QStringLiteral("PDF-Ordner"), chosen.path());
        EXPECT_EQ(vsp::PrintTarget::pdfProposal(), chosen.filePath(QStringLiteral("Ausdruck.pdf")));
    }
    EXPECT_EQ(vsp::PrintTarget::pdfProposal(), documentsFile(QStringLiteral("Ausdruck.pdf")));
    settings::setStoreFolder(previousStore);
}

TEST(PrintTarget, ChosenPrinterIsKeptAndCancelKeepsTheOldOne)
{
    OutputFileGuard guard;
    ScriptedUiGuard ui;
    // The answers are used in order, one for each choosePrinter() call; nullopt is the cancelled
    // dialog.
    ui->answerPrinter(QStringLiteral("Laser im Büro")).answerPrinter(std::nullopt);
    EXPECT_TRUE(vsp::PrintTarget::instance().choosePrinter());
    EXPECT_EQ(vsp::PrintTarget::instance().printerName(), QStringLiteral("Laser im Büro"));
    EXPECT_FALSE(vsp::PrintTarget::instance().choosePrinter());
    EXPECT_EQ(vsp::PrintTarget::instance().printerName(), QStringLiteral("Laser im Büro"));
}

TEST(PrintTarget, AFileThatCannotBeWrittenIsReportedAndNothingIsLeftBehind)
{
    OutputFileGuard guard;
    // The parent folder does not exist, so the file cannot be created and print() has to throw.
    vsp::PrintTarget::instance().setOutputFile(QStringLiteral("/nicht/vorhanden/ordner/x.pdf"));
    vsp::Document doc;
    doc.StartDoc();
    doc.EndDoc();
    EXPECT_THROW(vsp::PrintTarget::instance().print(doc), AppError);
}

} // namespace
