/*
 * Turns text into what an HTML page or a separated line can hold. Both HTML functions take their
 * entities from htmlEntity, one returning text, the other appending page bytes, where
 * windows1252Byte decides between a single byte and a numeric reference. The append functions only
 * add to the caller's buffer, so output is built by calls in sequence.
 */
#include "platform/base/escaping.h"

#include "platform/base/codec1252.h"

namespace files {

namespace {

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void appendReference(QByteArray &out, char32_t codePoint)
{
    out.append("&#");
    out.append(QByteArray::number(quint32(codePoint)));
    out.append(';');
}

bool needsQuotes(QStringView cell, QStringView separator)
{
    for (const QChar c : cell)
        if (c == u'"' || c == u'\r' || c == u'\n')
            return true;
    // An empty view counts as contained in any text, so without the first test an empty separator
    // would quote every cell.
    return !separator.isEmpty() && cell.contains(separator);
}

} // namespace

const char *htmlEntity(char32_t c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return nullptr;
    }
}

QString htmlEscaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (const char *entity = htmlEntity(c.unicode()))
            out += QLatin1String(entity);
        else
            out += c;
    }
    return out;
}

void appendHtml(QByteArray &out, QStringView text, HtmlText kind)
{
    const bool value = kind == HtmlText::Value;
    const qsizetype n = text.size();
    const QChar *chars = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = chars[i].unicode();
        // Markup skips this step, or its "&amp;" would become "&amp;amp;".
        if (value) {
            if (const char *entity = htmlEntity(c)) {
                out.append(entity);
                continue;
            }
            // Stands before the ASCII branch, which would write a tab or line break unchanged.
            if (isControl(c)) {
                out.append(' ');
                continue;
            }
        }
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        // U+1F600 arrives as D83D DE00 and leaves as one reference, "&#128512;"; the extra step of
        // i passes over the low half.
        if (QChar::isHighSurrogate(c) && i + 1 < n && chars[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(chars[i], chars[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = 0xFFFD; // half a character: the replacement sign
        }
        const int byte = windows1252Byte(c);
        if (byte >= 0)
            out.append(char(byte));
        else
            appendReference(out, c);
    }
}

void appendCsvCell(QString &out, QStringView cell, QStringView separator)
{
    if (!needsQuotes(cell, separator)) {
        out.append(cell);
        return;
    }
    out.append(u'"');
    for (const QChar c : cell) {
        if (c == u'"')
            out.append(u'"');
        out.append(c);
    }
    out.append(u'"');
}

} // namespace files
