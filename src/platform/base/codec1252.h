#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows-1252, the code page of every text file the program reads and writes.
// Qt has no such codec without ICU, so this is our own table.
//
// Decoding maps every byte to one character; the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the control characters of
// the same number, so any byte sequence survives a round trip.
// Encoding writes a character the code page cannot hold as '?' (one per
// character, also for characters outside the Basic Multilingual Plane); callers
// that need something better (HTML writers) test with isWindows1252 first. A
// file for others to read is written through TextFileBytes instead.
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
// Every character of the text has its byte.
bool fitsWindows1252(QStringView text);

// The code of a text file written for other programs and people to read (the
// CSV lists, the press lists, a grid's export, the predefinition files, an
// error report): Windows-1252 while every character fits it, so such a file
// stays byte for byte as it always was; else the whole file in UTF-8 behind a
// byte-order mark, which spreadsheets and this program's own readers
// (decodeOutsideText) read as UTF-8, so no letter turns into "?". Whoever
// writes a file in UTF-8 says so (utf8FileNote).
enum class TextCode { Windows1252, Utf8 };

inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// The bytes of such a file, built piece by piece: Windows-1252 until the
// first character it lacks, from then on the whole file, what came before
// too, in UTF-8 behind the mark.
class TextFileBytes {
public:
    void append(QStringView text);
    TextCode code() const { return m_code; }
    const QByteArray &bytes() const { return m_bytes; }
    // The bytes, handed over; the builder starts anew.
    QByteArray take();

private:
    QByteArray m_bytes;
    TextCode m_code = TextCode::Windows1252;
};

// A whole text as the bytes of such a file; code, when given, gets its code.
QByteArray textFileBytes(QStringView text, TextCode *code = nullptr);

// What a writer says of a file it wrote in UTF-8: the file and why.
QString utf8FileNote(const QString &path);

} // namespace files
