#include "platform/base/outsidetext.h"

#include "platform/base/codec1252.h"

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;

// Length of the valid UTF-8 sequence at bytes[i], 0 when there is none.
int utf8SequenceLength(const unsigned char *bytes, qsizetype i, qsizetype n, char32_t &codePoint)
{
    const unsigned char b = bytes[i];
    if (b < 0x80) {
        codePoint = b;
        return 1;
    }
    int length;
    char32_t cp;
    char32_t minimum;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        cp = b & 0x1F;
        minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        cp = b & 0x0F;
        minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        cp = b & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > n)
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char c = bytes[i + k];
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    codePoint = cp;
    return length;
}

} // namespace

QString decodeOutsideText(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    // No byte gives more than one UTF-16 unit: a pair takes four bytes.
    QString text(n, Qt::Uninitialized);
    QChar *out = text.data();
    qsizetype at = 0;
    for (qsizetype i = 0; i < n;) {
        char32_t cp = 0;
        const int length = utf8SequenceLength(data, i, n, cp);
        if (length == 0) {
            out[at++] = QChar(files::windows1252Char(data[i]));
            ++i;
            continue;
        }
        i += length;
        if (cp == kByteOrderMark)
            continue;
        if (cp >= 0x10000) {
            out[at++] = QChar(QChar::highSurrogate(cp));
            out[at++] = QChar(QChar::lowSurrogate(cp));
        } else {
            out[at++] = QChar(char16_t(cp));
        }
    }
    text.truncate(at);
    return text;
}

QString withoutByteOrderMarks(QString text)
{
    text.remove(QChar(char16_t(kByteOrderMark)));
    return text;
}

QByteArray withoutUtf8ByteOrderMarks(QByteArray bytes)
{
    bytes.replace(QByteArrayView("\xEF\xBB\xBF"), QByteArrayView());
    return bytes;
}
