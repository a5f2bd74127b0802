#include "export/csvlistfile.h"

#include "core/listfilesettings.h"
#include "export/listfiletarget.h"
#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/codec1252.h"
#include "platform/base/escaping.h"

CsvListFile::CsvListFile() = default;
CsvListFile::~CsvListFile() = default;

bool CsvListFile::CSV_OpenFile(const QString &path)
{
    m_file.reset();
    m_buffer.clear();
    m_file = openListFileTarget(path, QStringLiteral("CSV"));
    if (!m_file)
        return false;
    // Read at every open: a changed setting counts from the next file on.
    m_separator = csvFieldSeparatorSetting();
    m_separatorBytes = files::toWindows1252(m_separator);
    m_heading = csvHeadingSetting();
    m_buffer.reserve(kListFileChunk + 4096);
    return true;
}

void CsvListFile::CSV_WriteLine(const QStringList &cells)
{
    if (!m_file)
        throw AppError(err::PathFileAccess, QStringLiteral("modCSV"),
                       QStringLiteral("Es ist keine CSV-Datei geöffnet."));
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            m_buffer.append(m_separatorBytes);
        files::appendCsvCell(m_buffer, cells[i], m_separatorBytes);
    }
    m_buffer.append("\r\n");
    flushListFileChunk(*m_file, m_buffer);
}

void CsvListFile::CSV_CloseFile()
{
    // Closed whatever happens: the temporary file never outlives this call.
    if (m_file)
        commitListFile(std::move(m_file), m_buffer);
}
