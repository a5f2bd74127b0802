#pragma once

#include "platform/base/codec1252.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace files {
class AtomicFile;
}

// One CSV list file: the file every CSV list is written through. A writer
// opens it, writes its lines as lists of cells and closes it; nothing reaches
// the target before CSV_CloseFile, so a declined overwrite or a failure at any
// point keeps the file that was there.
//
// The cells of a line are joined by the field separator of section
// "CSV Listen" (used exactly as stored, any length, also empty). A cell that
// holds the separator (when it is not empty), '"', CR or LF is quoted with its
// inner quotes doubled, so a reader gets it back whole; every other cell is
// written as it stands. CR LF after every line. A file whose lines all fit
// Windows-1252 is written in it; one with a character it lacks is written
// whole in UTF-8 behind a byte-order mark (TextFileBytes), and the close says
// so (tellWrittenCode). The lines are kept until the close, where the code is
// known.
class CsvListFile {
public:
    CsvListFile();
    // A file never closed is dropped: the target keeps its old content.
    ~CsvListFile();
    CsvListFile(const CsvListFile &) = delete;
    CsvListFile &operator=(const CsvListFile &) = delete;

    // Asks before an existing file is replaced ("Es gibt schon ein CSV File!"
    // with its date); false when the user declines (nothing is said) or the
    // file cannot be made (its German reason is shown). Loads the separator
    // and the heading flag unless the user declined.
    bool CSV_OpenFile(const QString &path);
    // One line of cells.
    void CSV_WriteLine(const QStringList &cells);
    // Puts the file in place of the target and says its code when it is UTF-8.
    // Throws AppError with the German reason when that fails; the old file
    // then stays as it was.
    void CSV_CloseFile();
    bool isOpen() const { return m_file != nullptr; }

    const QString &separator() const { return m_separator; }
    // Setting "Header": a heading line before each group.
    bool heading() const { return m_heading; }

private:
    std::unique_ptr<files::AtomicFile> m_file;
    files::TextFileBytes m_text;
    QString m_line;
    QString m_separator = QStringLiteral(";");
    bool m_heading = false;
};
