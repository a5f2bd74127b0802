/*
 * Converts between bytes and text through one table for 0x80 to 0x9F; every other byte equals its
 * code point. Two single-character functions hold the mapping, and the string conversions, the fit
 * test and TextFileBytes rely on them. TextFileBytes collects a file piece by piece and switches
 * at most once between two calls of take(), from Windows-1252 to UTF-8, at the first character
 * without a byte.
 */
#include "platform/base/codec1252.h"

#include <array>
#include <utility>

namespace files {

namespace {

// 0x80..0x9F; the undefined places keep the C1 control of the same number.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char16_t windows1252Char(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return high[byte - 0x80];
    return byte;
}

int windows1252Byte(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    // Finds the character by value: U+20AC sits at index 0 and gives 0x80, U+0178 at index 31
    // gives 0x9F. U+0080 is not in the table, so it ends at -1.
    for (int i = 0; i < int(high.size()); ++i) {
        if (high[i] == codePoint)
            return 0x80 + i;
    }
    return -1;
}

bool isWindows1252(char32_t codePoint)
{
    return windows1252Byte(codePoint) >= 0;
}

QString fromWindows1252(const char *data, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(windows1252Char(static_cast<unsigned char>(data[i])));
    return text;
}

QString fromWindows1252(const QByteArray &bytes)
{
    return fromWindows1252(bytes.constData(), bytes.size());
}

QByteArray toWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t cp = text.at(i).unicode();
        // A valid pair is joined and its second half skipped, so it yields one '?' instead of two;
        // a lone half goes on unchanged and yields one as well.
        if (QChar::isHighSurrogate(cp) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        const int byte = windows1252Byte(cp);
        bytes.append(byte >= 0 ? char(byte) : unencodable1252);
    }
    return bytes;
}

bool fitsWindows1252(QStringView text)
{
    for (const QChar c : text) {
        if (windows1252Byte(c.unicode()) < 0)
            return false;
    }
    return true;
}

void TextFileBytes::append(QStringView text)
{
    if (m_code == TextCode::Windows1252) {
        const qsizetype before = m_bytes.size();
        for (const QChar c : text) {
            // Half a surrogate pair has no byte either: a character beyond the
            // plane turns the file as well.
            const int byte = c.unicode() < 0x80 ? int(c.unicode()) : windows1252Byte(c.unicode());
            if (byte < 0) {
                // Drops what this call already added, because the whole piece is appended as UTF-8
                // below. With "ä" stored and "bЖ" arriving, E4 62 is cut back to E4, becomes EF BB
                // BF C3 A4, then gains 62 D0 96.
                m_bytes.truncate(before);
                // What came before fits the code page, so it reads back whole.
                m_bytes = QByteArray(kUtf8Mark) + fromWindows1252(m_bytes).toUtf8();
                m_code = TextCode::Utf8;
                break;
            }
            m_bytes.append(char(byte));
        }
        if (m_code == TextCode::Windows1252)
            return;
    }
    m_bytes.append(text.toUtf8());
}

QByteArray TextFileBytes::take()
{
    m_code = TextCode::Windows1252;
    return std::exchange(m_bytes, QByteArray());
}

QByteArray textFileBytes(QStringView text, TextCode *code)
{
    TextFileBytes bytes;
    bytes.append(text);
    // Must come before take(), which sets the code back to Windows1252.
    if (code)
        *code = bytes.code();
    return bytes.take();
}

QString utf8FileNote(const QString &path)
{
    return QStringLiteral("Die Datei \"%1\" wurde in UTF-8 (mit Byte-Order-Mark) geschrieben, da sie Zeichen "
                          "enthält, die Windows-1252 nicht kennt.")
        .arg(path);
}

} // namespace files
