/*
 * Decides where a print job goes and hands the document to the renderer. A set output file comes
 * first; without one, a system that has no printer makes print() ask for a PDF file name, and
 * otherwise a high-resolution QPrinter is opened. The printer name and the output file live in the
 * one shared PrintTarget, so a choice made through choosePrinter() holds for later prints until it
 * is replaced.
 */
#include "platform/vsp/PrintTarget.h"

#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/base/userfolders.h"
#include "platform/vsp/renderer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace vsp {

namespace {

const QString kPdfSection = QStringLiteral("Ausdruck");
const QString kPdfFolderKey = QStringLiteral("PDF-Ordner");

} // namespace

QString PrintTarget::pdfProposal()
{
    const QString folder = settings::GetSetting(appTitle(), kPdfSection, kPdfFolderKey);
    const QString start = !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : documentsFolder();
    return QDir(start).filePath(QStringLiteral("Ausdruck.pdf"));
}

PrintTarget &PrintTarget::instance()
{
    static PrintTarget target;
    return target;
}

bool PrintTarget::systemHasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool PrintTarget::choosePrinter()
{
    const std::optional<QString> chosen =
        m_question ? m_question(m_printerName) : ui::services().choosePrinter(m_printerName);
    if (!chosen)
        return false;
    // Reached only with an answer, so a cancel leaves the earlier printer in place.
    m_printerName = *chosen;
    return true;
}

bool PrintTarget::print(const Document &document, int fromPage, int toPage)
{
    // Zero or a negative number leaves that end open: on ten pages, 0 to 3 prints 1 to 3, and 4 to
    // 0 prints 4 to 10.
    const int from = fromPage > 0 ? fromPage : 1;
    const int to = toPage > 0 ? toPage : document.PageCount();
    QString pdf = m_outputFile;
    // True only when the user has to name the file, so printing to a set output file leaves the
    // remembered folder alone.
    const bool chosen = pdf.isEmpty() && !systemHasPrinter();
    if (chosen) {
        pdf = ui::services().saveFileName(QStringLiteral("Ausdruck als PDF-Datei speichern"), pdfProposal(),
                                          QStringLiteral("PDF-Dateien (*.pdf)"));
        if (pdf.isEmpty())
            return false;
    }
    if (!pdf.isEmpty()) {
        writePdf(document, pdf, from, to);
        // The next choice starts where the user put this one.
        if (chosen)
            settings::SaveSetting(appTitle(), kPdfSection, kPdfFolderKey, QFileInfo(pdf).absolutePath());
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printerName.isEmpty())
        printer.setPrinterName(m_printerName);
    printer.setDocName(document.Tag().isEmpty() ? appTitle() : document.Tag());
    printDocument(document, printer, from, to);
    return true;
}

void installPrinterDialog()
{
    PrintTarget::instance().setPrinterQuestion([](const QString &current) -> std::optional<QString> {
        // Only the name leaves this local printer; print() builds its own QPrinter from it.
        QPrinter printer;
        if (!current.isEmpty())
            printer.setPrinterName(current);
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return printer.printerName();
    });
}

} // namespace vsp
