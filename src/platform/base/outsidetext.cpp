#include "platform/base/outsidetext.h"

#include "platform/base/codec1252.h"

#include <QChar>

#include <string_view>
#include <vector>

namespace {

// The code point of the valid UTF-8 sequence at bytes[i] and its length; length
// 0 when there is none.
struct Sequence {
    int length;
    char32_t cp;
};

Sequence utf8Sequence(const unsigned char *bytes, qsizetype i, qsizetype n)
{
    const unsigned char b = bytes[i];
    if (b < 0x80)
        return {1, b};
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
        return {0, 0};
    }
    if (i + length > n)
        return {0, 0};
    for (int k = 1; k < length; ++k) {
        const unsigned char c = bytes[i + k];
        if ((c & 0xC0) != 0x80)
            return {0, 0};
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {0, 0};
    return {length, cp};
}

enum class Code : unsigned char { Utf8, Windows1252, Either };

// What a Windows-1252 letter C2-DF before a byte 80-BF reads as in UTF-8: a C1
// control (after "Â"), U+0100-U+013F (after "Ä"), U+0340-U+037F (after "Í"),
// U+0530-U+07FF (after "Ô" to "ß", among them "Ö", "Ü" and "ß").
bool isC1(char32_t cp)
{
    return cp >= 0x80 && cp <= 0x9F;
}
bool isAfterUmlautA(char32_t cp)
{
    return cp >= 0x100 && cp <= 0x13F;
}
// Combining marks and rare Greek, or Hebrew, Arabic, Armenian and Syriac:
// real text of these comes in words, a Windows-1252 pair stands alone.
bool isLonePairLetter(char32_t cp)
{
    return (cp >= 0x340 && cp <= 0x37F) || (cp >= 0x530 && cp <= 0x7FF);
}

// The bytes no Windows-1252 text holds: the code leaves them undefined.
bool isUndefinedIn1252(unsigned char b)
{
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// The letters of U+0100-U+013F that names are written in (Latvian,
// Lithuanian, Polish, Czech, Slovak, Croatian, Romanian, Turkish, Maltese);
// not Esperanto's and the few others no name of today holds, nor "Ġ", a
// Windows-1252 "Ä" before a no-break space as names have it.
bool isNameLetter(char32_t cp)
{
    static constexpr std::u16string_view letters = u"ĀāĂăĄąĆćĊċČčĎďĐđĒēĖėĘęĚěĞğġĢģĦħĪīĮįİıĶķĹĺĻļĽľ";
    return letters.find(char16_t(cp)) != std::u16string_view::npos;
}

// Whether the character at bytes[i] is a capital: a small letter before one
// is no name's ("BęSPORT" is a Windows-1252 "BÄ™SPORT").
bool isCapitalAt(const unsigned char *bytes, qsizetype i, qsizetype n)
{
    return QChar::isUpper(bytes[i] < 0x80 ? char32_t(bytes[i]) : utf8Sequence(bytes, i, n).cp);
}

// The code of one line's stretch that holds a byte beyond ASCII, by the rule
// of outsidetext.h; Either for a stretch of nothing beyond ASCII but
// letters of U+0100-U+013F that are no name's in UTF-8. A letter of
// isLonePairLetter beside another is a word of its script; one standing alone
// is a Windows-1252 pair.
Code weigh(const unsigned char *bytes, qsizetype n)
{
    bool other = false;
    bool lonePair = false;
    bool previousPair = false; // the character before is a lone-pair letter
    bool alone = false;        // and has had no such neighbour yet
    bool nameLetter = false;   // a letter of U+0100-U+013F as names have it
    bool c1 = false;
    bool undefinedIn1252 = false;
    for (qsizetype i = 0; i < n;) {
        if (bytes[i] < 0x80) {
            lonePair = lonePair || alone;
            alone = false;
            previousPair = false;
            ++i;
            continue;
        }
        const Sequence s = utf8Sequence(bytes, i, n);
        if (s.length == 0)
            return Code::Windows1252;
        for (int k = 1; k < s.length; ++k)
            undefinedIn1252 = undefinedIn1252 || isUndefinedIn1252(bytes[i + k]);
        c1 = c1 || isC1(s.cp);
        i += s.length;
        if (isLonePairLetter(s.cp)) {
            if (previousPair)
                other = true;
            alone = !previousPair;
            previousPair = true;
            continue;
        }
        lonePair = lonePair || alone;
        alone = false;
        previousPair = false;
        if (!isAfterUmlautA(s.cp)) {
            other = true;
        } else if (isNameLetter(s.cp) && !(QChar::isLower(s.cp) && i < n && isCapitalAt(bytes, i, n))) {
            // Such a letter is a Windows-1252 "Ä" before a byte 80-BF, which
            // no name holds but before a no-break space or a soft hyphen.
            nameLetter = true;
        }
    }
    lonePair = lonePair || alone;
    // Valid UTF-8 that Windows-1252 could not have written is UTF-8 whatever
    // its letters ("א" alone is D7 90).
    if (undefinedIn1252)
        return Code::Utf8;
    if (c1)
        return Code::Windows1252;
    if (other)
        return Code::Utf8;
    if (lonePair)
        return Code::Windows1252;
    return nameLetter ? Code::Utf8 : Code::Either;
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
    // Taken up to each BF, the last byte of a mark.
    for (qsizetype from = 0; from < line.size();) {
        qsizetype to = line.indexOf('\xBF', from);
        to = to < 0 ? line.size() : to + 1;
        out.bytes.append(line.constData() + from, to - from);
        from = to;
        const qsizetype n = out.bytes.size();
        if (n < 3 || out.bytes.at(n - 1) != '\xBF' || out.bytes.at(n - 2) != '\xBB' || out.bytes.at(n - 3) != '\xEF')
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

// One line's stretch within one part that holds a byte beyond ASCII; the
// stretches of plain ASCII read alike in both codes and are not kept.
struct Stretch {
    qsizetype line;
    qsizetype from;
    qsizetype to;
    std::size_t part;
    Code code;
};

// The weighed stretches of all lines in order. Line ends (CR, LF) and the
// places of dropped marks end a stretch.
std::vector<Stretch> weighedStretches(const std::vector<Unmarked> &lines)
{
    std::vector<Stretch> stretches;
    std::size_t part = 0;
    for (qsizetype l = 0; l < qsizetype(lines.size()); ++l) {
        const Unmarked &line = lines[std::size_t(l)];
        const auto *data = reinterpret_cast<const unsigned char *>(line.bytes.constData());
        const qsizetype n = line.bytes.size();
        auto mark = line.partStarts.cbegin();
        const auto noMark = line.partStarts.cend();
        for (qsizetype from = 0;;) {
            const qsizetype stop = mark == noMark ? n : *mark;
            qsizetype i = from;
            unsigned char bits = 0;
            while (i < stop && data[i] != '\r' && data[i] != '\n')
                bits |= data[i++];
            if (bits >= 0x80) {
                const Code code = weigh(data + from, i - from);
                // One entry for the stretches of one code in a row: a file
                // decoded whole is one line.
                Stretch *last = stretches.empty() ? nullptr : &stretches.back();
                if (last && last->line == l && last->part == part && last->code == code && code != Code::Either)
                    last->to = i;
                else
                    stretches.push_back({l, from, i, part, code});
            }
            if (i < stop) { // a line end
                from = i + 1;
            } else if (mark != noMark) {
                ++part;
                ++mark;
                from = i;
            } else {
                break;
            }
        }
    }
    return stretches;
}

// A stretch that reads alike as a Windows-1252 "Ä" pair and as a Latin letter
// takes the code of the nearest decided stretch of its part, the one before it
// first; in a part with none it stays UTF-8, as a file of such letters is.
void settleEither(std::vector<Stretch> &stretches)
{
    for (std::size_t first = 0; first < stretches.size();) {
        std::size_t end = first;
        while (end < stretches.size() && stretches[end].part == stretches[first].part)
            ++end;
        Code before = Code::Either;
        std::size_t waiting = first; // the first stretch still without a code
        for (std::size_t i = first; i < end; ++i) {
            if (stretches[i].code == Code::Either) {
                if (before != Code::Either)
                    stretches[i].code = before;
                continue;
            }
            before = stretches[i].code;
            for (; waiting < i; ++waiting)
                stretches[waiting].code = before;
            waiting = end;
        }
        for (; waiting < end; ++waiting)
            stretches[waiting].code = Code::Utf8;
        first = end;
    }
}

QString decoded(QByteArrayView bytes, Code code)
{
    if (code == Code::Windows1252)
        return files::fromWindows1252(bytes.data(), bytes.size());
    return QString::fromUtf8(bytes);
}

} // namespace

QStringList decodeOutsideLines(const QList<QByteArray> &lines)
{
    std::vector<Unmarked> unmarked;
    unmarked.reserve(std::size_t(lines.size()));
    for (const QByteArray &line : lines)
        unmarked.push_back(withoutMarks(line));

    std::vector<Stretch> stretches = weighedStretches(unmarked);
    settleEither(stretches);

    // Each line read in runs of one code; the ASCII between two stretches goes
    // with the run before it, so a file of one code is read in one go.
    QStringList texts(lines.size());
    auto next = stretches.cbegin();
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QByteArray &bytes = unmarked[std::size_t(l)].bytes;
        QString &text = texts[l];
        qsizetype runFrom = 0;
        Code runCode = Code::Either;
        for (; next != stretches.cend() && next->line == l; ++next) {
            if (runCode != Code::Either && next->code != runCode) {
                text += decoded(QByteArrayView(bytes).sliced(runFrom, next->from - runFrom), runCode);
                runFrom = next->from;
            }
            runCode = next->code;
        }
        // A line without a stretch is ASCII, which reads alike in both codes.
        text += decoded(QByteArrayView(bytes).sliced(runFrom), runCode);
    }
    return texts;
}

QByteArray withoutByteOrderMarks(QByteArrayView bytes)
{
    return withoutMarks(bytes.toByteArray()).bytes;
}

QString decodeOutsideText(QByteArrayView bytes)
{
    return decodeOutsideLines({bytes.toByteArray()}).constFirst();
}
