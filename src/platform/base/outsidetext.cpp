#include "platform/base/outsidetext.h"

#include "platform/base/codec1252.h"

#include <vector>

namespace {

// Length of the valid UTF-8 sequence at bytes[i], 0 when there is none.
int utf8SequenceLength(const unsigned char *bytes, qsizetype i, qsizetype n)
{
    const unsigned char b = bytes[i];
    if (b < 0x80)
        return 1;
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
    return length;
}

bool isUtf8(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const int length = utf8SequenceLength(data, i, n);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// A line's bytes without marks, and where the dropped marks stood in them:
// each begins a part.
struct Unmarked {
    QByteArray bytes;
    std::vector<qsizetype> partStarts;
};

Unmarked withoutMarks(const QByteArray &line)
{
    Unmarked out;
    if (!line.contains('\xEF')) {
        out.bytes = line;
        return out;
    }
    out.bytes.reserve(line.size());
    for (const char b : line) {
        out.bytes.append(b);
        const qsizetype n = out.bytes.size();
        if (n < 3 || b != '\xBF' || out.bytes.at(n - 2) != '\xBB' || out.bytes.at(n - 3) != '\xEF')
            continue;
        // Dropped at once, so a mark split by another closes up and goes as well.
        out.bytes.chop(3);
        const qsizetype at = n - 3;
        while (!out.partStarts.empty() && out.partStarts.back() >= at)
            out.partStarts.pop_back();
        out.partStarts.push_back(at);
    }
    return out;
}

// One stretch of a line that lies in one part.
struct Stretch {
    qsizetype line;
    qsizetype from;
    qsizetype to;
    std::size_t part;
};

} // namespace

QStringList decodeOutsideLines(const QList<QByteArray> &lines)
{
    std::vector<Unmarked> unmarked;
    unmarked.reserve(std::size_t(lines.size()));
    for (const QByteArray &line : lines)
        unmarked.push_back(withoutMarks(line));

    std::vector<Stretch> stretches;
    std::vector<bool> partIsUtf8{true};
    for (qsizetype l = 0; l < qsizetype(unmarked.size()); ++l) {
        const Unmarked &line = unmarked[std::size_t(l)];
        qsizetype from = 0;
        auto close = [&](qsizetype to) {
            if (to > from) {
                stretches.push_back({l, from, to, partIsUtf8.size() - 1});
                if (partIsUtf8.back() && !isUtf8(QByteArrayView(line.bytes).sliced(from, to - from)))
                    partIsUtf8.back() = false;
            }
            from = to;
        };
        for (const qsizetype start : line.partStarts) {
            close(start);
            partIsUtf8.push_back(true);
        }
        close(line.bytes.size());
    }

    QStringList texts(lines.size());
    for (const Stretch &s : stretches) {
        const QByteArrayView bytes = QByteArrayView(unmarked[std::size_t(s.line)].bytes).sliced(s.from, s.to - s.from);
        texts[s.line] +=
            partIsUtf8[s.part] ? QString::fromUtf8(bytes) : files::fromWindows1252(bytes.data(), bytes.size());
    }
    return texts;
}

QString decodeOutsideText(QByteArrayView bytes)
{
    return decodeOutsideLines({bytes.toByteArray()}).constFirst();
}
