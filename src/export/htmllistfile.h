#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace files {
class AtomicFile;
}

// A colour number as the settings keep it (red in the low byte) in the page's
// form: six upper-case hexadecimal digits, red, green, blue.
QString htmlColourDigits(qint32 number);
// The colour of a key of "HTML Listen" (htmlColourSetting) in the page's form.
QString HTML_GetColor(const QString &key);

// One HTML list file: the page frame every HTML list is written in. A list
// writer opens it, writes head, header, its tables and rows, footer and end,
// and closes it; nothing reaches the target before HTML_CloseFile, so a failure
// at any point keeps the file that was there.
//
// Every text handed in (title, cells, anchor, caption) is written escaped: "&",
// "<", ">" and '"' as entities, a character Windows-1252 cannot hold as "&#N;",
// a control character as a blank. Cells come as lists, so no value can split
// its cell. The file is Windows-1252 with CR LF line ends.
class HtmlListFile {
public:
    HtmlListFile();
    // A page never closed is dropped: the target keeps its old content.
    ~HtmlListFile();
    HtmlListFile(const HtmlListFile &) = delete;
    HtmlListFile &operator=(const HtmlListFile &) = delete;

    // Asks before an existing file is replaced ("Es gibt schon ein HTML
    // File!" with its date); false when the user declines (nothing is said)
    // or the file cannot be made (a German message says why).
    bool HTML_OpenFile(const QString &path);
    // Puts the page in place of the target, and beside it a copy of the
    // program folder's style sheet when the page links it and no sheet of
    // that name lies there yet. Throws AppError with the German
    // reason when that fails; the old file then stays as it was.
    void HTML_CloseFile();
    bool isOpen() const { return m_file != nullptr; }

    // Head with the title, the character set, the optional style sheet, and
    // the body tag in the page and text colours.
    void HTML_WriteHead(const QString &title);
    // The page header and footer: three cells left, centre, right; cells
    // beyond the third are not written, missing ones are empty.
    void HTML_WriteHeader(const QStringList &cells);
    void HTML_WriteFooter(const QStringList &cells);
    // A bordered table with its anchor, caption and one heading cell per
    // column (an empty list gives one empty heading cell).
    void HTML_BeginTable(const QStringList &columns, const QString &anchor, const QString &caption);
    // One row; an empty or blank cell is written as "-".
    void HTML_WriteRow(const QStringList &cells);
    // The table end and a spacer.
    void HTML_EndTable();
    void HTML_WriteEnd();

private:
    void pageFrame(const char *anchor, const QStringList &cells);
    void put(const char *ascii) { m_buffer.append(ascii); }
    void putText(const QString &text);
    void endLine();

    std::unique_ptr<files::AtomicFile> m_file;
    QString m_path;
    bool m_linksStyleSheet = false;
    QByteArray m_buffer;
};
