/*
 * Collects CSV lines in memory and hands them to the target only at the close. Opening drops what
 * an earlier file left behind and loads the separator and heading flag; each line is built in
 * m_line and then appended to m_text. Writing without an open file throws, while closing without
 * one does nothing.
 */
#include "export/csvlistfile.h"

#include "core/listfilesettings.h"
#include "core/writtencode.h"
#include "export/listfiletarget.h"
#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/escaping.h"

CsvListFile::CsvListFile() = default;
CsvListFile::~CsvListFile() = default;

bool CsvListFile::CSV_OpenFile(const QString &path)
{
    m_file.reset();
    m_text.take();
    m_file = openListFileTarget(path, QStringLiteral("CSV"));
    if (!m_file)
        return false;
    // Read at every open: a changed setting counts from the next file on.
    m_separator = csvFieldSeparatorSetting();
    m_heading = csvHeadingSetting();
    return true;
}

void CsvListFile::CSV_WriteLine(const QStringList &cells)
{
    if (!m_file)
        throw AppError(err::PathFileAccess, QStringLiteral("modCSV"),
                       QStringLiteral("Es ist keine CSV-Datei geöffnet."));
    m_line.clear();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            m_line.append(m_separator);
        files::appendCsvCell(m_line, cells[i], m_separator);
    }
    m_line.append(QStringLiteral("\r\n"));
    m_text.append(m_line);
}

void CsvListFile::CSV_CloseFile()
{
    if (!m_file)
        return;
    // Closed whatever happens: the temporary file never outlives this call.
    const QString path = m_file->path();
    // Path and code are both read before take() and the move give up the objects they come from.
    const files::TextCode code = m_text.code();
    QByteArray bytes = m_text.take();
    commitListFile(std::move(m_file), bytes);
    tellWrittenCode(path, code);
}
