#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of every text file the program reads and writes.
// Qt has no such codec without ICU, so this is our own table.
//
// Decoding maps every byte to one character; the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the control characters of
// the same number, so any byte sequence survives a round trip.
// Encoding writes a character the code page cannot hold as '?' (one per
// character, also for characters outside the Basic Multilingual Plane); callers
// that need something better (HTML writers) test with isWindows1252 first.
namespace files {

constexpr char unencodable1252 = '?';

QString fromWindows1252(const QByteArray &bytes);
QString fromWindows1252(const char *data, qsizetype size);
QByteArray toWindows1252(const QString &text);

// The byte of a Unicode code point, or -1 when Windows-1252 has none.
int windows1252Byte(char32_t codePoint);
bool isWindows1252(char32_t codePoint);
// The character a byte stands for.
char16_t windows1252Char(unsigned char byte);

} // namespace files
