#pragma once

#include "platform/vsp/Document.h"

#include <QString>
#include <functional>
#include <optional>

namespace vsp {

// Where printing goes: the chosen system printer, or a PDF file when the system
// has no printer (the user picks the file) or when an output file is set (tests,
// "print to file"). One instance for the program.
class PrintTarget {
public:
    static PrintTarget &instance();

    // Empty: the system's default printer.
    QString printerName() const { return m_printerName; }
    void setPrinterName(const QString &name) { m_printerName = name; }

    // Every print goes to this PDF file while it is set; empty switches it off.
    QString outputFile() const { return m_outputFile; }
    void setOutputFile(const QString &path) { m_outputFile = path; }

    // Asks for a printer (ui services, or the dialog installed by installPrinterDialog)
    // and keeps the choice. False when the user cancels.
    bool choosePrinter();
    // Replaces the printer question; the program installs the system print dialog.
    using PrinterQuestion = std::function<std::optional<QString>(const QString &current)>;
    void setPrinterQuestion(PrinterQuestion question) { m_question = std::move(question); }

    // Prints pages from..to (0, 0: all). True when printed; false when the user
    // cancelled the choice of a PDF file. Throws AppError on failure.
    bool print(const Document &document, int fromPage = 0, int toPage = 0);

    static bool systemHasPrinter();
    // The file the PDF choice proposes: "Ausdruck.pdf" in the folder of the PDF
    // the user chose last (while it exists), else in the documents folder.
    static QString pdfProposal();

private:
    QString m_printerName;
    QString m_outputFile;
    PrinterQuestion m_question;
};

// Installs the system print dialog as the printer question (the program does this
// at start-up; tests never do).
void installPrinterDialog();

} // namespace vsp
