#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The one HTML escaper and the one CSV quoter of the files the program writes
// (the list files, a grid's export). A page is Windows-1252 with references
// for the rest; a CSV line is text, whose file takes its code from
// TextFileBytes (codec1252.h).
namespace files {

// The entity HTML writes for &, <, > and "; nullptr for any other character.
const char *htmlEntity(char32_t c);
// The text with those four as entities, every other character as it is.
QString htmlEscaped(QStringView text);

// What appendHtml takes: a value shown on the page (a cell, a title) or
// markup whose escaping is done.
enum class HtmlText { Value, Markup };
// Appends text as page bytes: a character Windows-1252 holds as its byte, any
// other as "&#N;" (N its code point; half a surrogate pair 65533). A Value's
// &, <, > and " become entities and a control character (a line break too) a
// blank, so a value stays on its line.
void appendHtml(QByteArray &out, QStringView text, HtmlText kind);

// Appends one cell of a separated line: quoted with each '"' doubled when it
// holds the separator, a quote, a CR or a LF, else as it is. An empty
// separator is never found.
void appendCsvCell(QString &out, QStringView cell, QStringView separator);

} // namespace files
