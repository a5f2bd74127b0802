/*
 * Gathers text and file helpers: font style names, colour numbers, URL decoding, line ends and
 * counted words. URL decoding works on bytes first and turns them into text only at the end,
 * through PRJ_UTF8ToString. The two line-end converters read the whole file into memory, write a
 * sibling file through writeConverted and point the caller's path at it.
 */
#include "core/textroutines.h"

#include "platform/base/outsidetext.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/codec1252.h"
#include "platform/base/compression.h"
#include "platform/base/ui.h"

#include <QLocale>
#include <algorithm>
#include <limits>

qint32 PRJ_CompressFile(const QString &sourcePath, const QString &targetPath)
{
    return files::compressFile(sourcePath, targetPath);
}

qint32 PRJ_DecompressFile(const QString &sourcePath, const QString &targetPath)
{
    return files::decompressFile(sourcePath, targetPath);
}

QString PRJ_GetFontArtName(bool bold, bool italic)
{
    if (bold && italic)
        return QStringLiteral("Kursiv/Fett");
    if (bold)
        return QStringLiteral("Fett");
    if (italic)
        return QStringLiteral("Kursiv");
    return QStringLiteral("Standart");
}

// Reverses PRJ_GetFontArtName. The match is exact and case-sensitive, and any other name,
// "Standart" included, leaves both flags false.
void PRJ_ParseFontArt(bool &bold, bool &italic, const QString &styleName)
{
    bold = false;
    italic = false;
    if (styleName == QLatin1String("Kursiv/Fett")) {
        bold = true;
        italic = true;
    } else if (styleName == QLatin1String("Fett")) {
        bold = true;
    } else if (styleName == QLatin1String("Kursiv")) {
        italic = true;
    }
}

QString PRJ_GetSysCurrency()
{
    QString symbol = ui::services().systemLocale().currencySymbol(QLocale::CurrencySymbol);
    const qsizetype nul = symbol.indexOf(QChar(u'\0'));
    // A QString can hold a NUL in its middle, so the symbol is cut there by hand.
    if (nul >= 0)
        symbol.truncate(nul);
    return symbol;
}

void PRJ_SplitRGB(qint32 colour, qint16 &red, qint16 &green, qint16 &blue)
{
    // Division truncates toward zero and the remainder keeps the dividend's sign.
    red = qint16(colour % 256);
    // Red is the lowest byte: 66051 gives red 3, green 2 and blue 1. A negative colour gives
    // negative parts: -1 gives -1, 0, 0.
    green = qint16((colour / 256) % 256);
    blue = qint16((colour / 65536) % 256);
}

QString PRJ_RGBText(qint32 red, qint32 green, qint32 blue)
{
    // Clamping keeps a part from spilling into its neighbour: red 300 counts as 255, -5 as 0.
    const auto part = [](qint32 v) { return qint64(std::clamp(v, 0, 255)); };
    return QString::number(part(red) + 256 * part(green) + 65536 * part(blue));
}

bool PRJ_RedimVariantArray(QVariant &value, qint32 count)
{
    const int type = value.typeId();
    if (type != QMetaType::QVariantList && type != QMetaType::QStringList)
        return false;
    if (count < 0)
        return false;
    // The old elements are dropped, not carried over; count null values take their place, and a
    // string list becomes a variant list.
    value = QVariantList(count);
    return true;
}

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QString PRJ_UTF8ToString(const QByteArray &bytes, qint32 byteCount)
{
    // A negative count reads nothing, and one beyond the array reads just what is there.
    return decodeOutsideText(QByteArrayView(bytes).first(std::clamp<qsizetype>(byteCount, 0, bytes.size())));
}

QByteArray urlDecodedBytes(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        // Both hex digits must lie inside the input, otherwise the "%" stays as it is: "100%"
        // comes out unchanged. Decoded bytes are not read again, so "%2541" gives "%41".
        if (c == '%' && i + 2 < n && hexValue(bytes.at(i + 1)) >= 0 && hexValue(bytes.at(i + 2)) >= 0) {
            out += char(hexValue(bytes.at(i + 1)) * 16 + hexValue(bytes.at(i + 2)));
            i += 2;
        } else {
            // Only a literal "+" becomes a blank; an escaped "%2B" has taken the branch above and
            // stays a plus.
            out += c == '+' ? ' ' : c;
        }
    }
    return out;
}

QString PRJ_URLDecode(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // Escapes must become bytes before any text is decoded, since one character may span several:
    // "%C3%A4" is two bytes that belong together.
    const QByteArray out = urlDecodedBytes(files::toWindows1252(text));
    // The cap keeps a huge size from wrapping to a negative count, which would be read as 0 bytes.
    return PRJ_UTF8ToString(out, qint32(std::min<qsizetype>(out.size(), std::numeric_limits<qint32>::max())));
}

QString PRJ_GetLineEnding(const QString &path)
{
    const QByteArray bytes = files::readWholeFile(path);
    // CR LF has to be tested first, as it contains both other ends. In a mixed file one CR LF is
    // enough for "Win"; without any line end the result is a null string.
    if (bytes.contains("\r\n"))
        return QStringLiteral("Win");
    if (bytes.contains('\n'))
        return QStringLiteral("Unix");
    if (bytes.contains('\r'))
        return QStringLiteral("Mac");
    return QString();
}

namespace {

QString writeConverted(QString &path, const QByteArray &converted)
{
    const QString target = path + QStringLiteral("_conv");
    files::writeFileAtomically(target, converted);
    // The path moves on only after the write call has returned. The source file stays, and
    // converting again through the same variable adds a second "_conv".
    path = target;
    return target;
}

} // namespace

QString PRJ_ConvertLFToCRLF(QString &path)
{
    const QByteArray bytes = files::readWholeFile(path);
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Looking back in the source leaves existing pairs alone: "a\nb\r\n" becomes "a\r\nb\r\n".
        // A lone CR is kept.
        if (bytes.at(i) == '\n' && (i == 0 || bytes.at(i - 1) != '\r'))
            out += '\r';
        out += bytes.at(i);
    }
    return writeConverted(path, out);
}

QString PRJ_ConvertCRToCRLF(QString &path)
{
    const QByteArray bytes = files::readWholeFile(path);
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out += bytes.at(i);
        // A CR as the very last byte also gets its LF; a lone LF stays as it is.
        if (bytes.at(i) == '\r' && (i + 1 >= bytes.size() || bytes.at(i + 1) != '\n'))
            out += '\n';
    }
    return writeConverted(path, out);
}

QString countedText(qint64 count, const QString &one, const QString &many)
{
    // Only exactly 1 takes the singular; 0 and negative counts take the plural.
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}
