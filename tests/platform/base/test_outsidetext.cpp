#include "platform/base/outsidetext.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kMark = "\xEF\xBB\xBF";

// One reading for every outside file, decided for the whole text: UTF-8 when
// it is UTF-8 throughout, else Windows-1252 throughout, each part a mark
// begins decided on its own; the mark itself is no text wherever it stands.
TEST(OutsideText, TheCodeIsDecidedForTheWholeTextAndNoByteOrderMarkKept)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"Windows-1252",
         "M\xFCller;TV S\xFC"
         "dstadt",
         "Müller;TV Südstadt"},
        {"UTF-8", "M\xC3\xBCller", "Müller"},
        {"mark over Windows-1252",
         kMark + "M\xFCller;TV S\xFC"
                 "dstadt",
         "Müller;TV Südstadt"},
        {"mark over UTF-8", kMark + "M\xC3\xBCller", "Müller"},
        // Each of these pairs is a valid UTF-8 letter; the file's other bytes are not UTF-8.
        {"Windows-1252: ß before a no-break space", "Gro\xDF\xA0;\xD6mer", "Groß\u00A0;Ömer"},
        {"Windows-1252: ß before low and high quotes",
         "SV \x84"
         "Blau-Wei\xDF\x93;Wei\xDF\x84",
         "SV „Blau-Weiß“;Weiß„"},
        {"Windows-1252: ß before a dash",
         "TuS Gro\xDF\x96Gerau;S\xFC"
         "d",
         "TuS Groß–Gerau;Süd"},
        {"Windows-1252: Ä, Ü, Ö before a quote, degree and micro",
         "\xC4\x93 \xDC\xB0 \xD6\xB5 \xFC"
         "ber",
         "Ä“ Ü° Öµ über"},
        {"Windows-1252 before a line end, the other byte lines later",
         "Gro\xDF\xA0\r\nS\xFC"
         "d\r\n",
         "Groß\u00A0\r\nSüd\r\n"},
        {"two marks", kMark + kMark + "Meier", "Meier"},
        {"a mark split by another", "M\xC3\xBC\xEF\xEF\xBB\xBF\xBB\xBFller", "Müller"},
        {"a mark split twice", "\xEF\xEF\xEF\xBB\xBF\xBB\xBF\xBB\xBFMeier", "Meier"},
        {"a lone EF and an EF BB stay Windows-1252",
         "\xEF\xBB"
         "a\xEF",
         "ï»aï"},
        {"second export pasted after an empty line", "Roth\r\n\r\n" + kMark + "Meier\r\n", "Roth\r\n\r\nMeier\r\n"},
        {"mark inside a field", "Meier;" + kMark + "Anna", "Meier;Anna"},
        {"Windows-1252 and UTF-8 pasted together", "M\xFCller\r\n" + kMark + "J\xC3\xBCrgen", "Müller\r\nJürgen"},
        {"UTF-8 and Windows-1252 pasted together", kMark + "J\xC3\xBCrgen\r\n" + kMark + "Gro\xDF\xA0 M\xFCller",
         "Jürgen\r\nGroß\u00A0 Müller"},
        {"sequence cut at the end", "Ma\xC3", "MaÃ"},
        {"four-byte UTF-8", "\xF0\x9F\x98\x80", "😀"},
        {"surrogate halves are no UTF-8", "\xED\xA0\x80", "í\u00A0\u20AC"},
        {"byte the code page leaves undefined", "\x81", QString(QChar(0x81))},
        {"nothing", "", ""},
        {"only marks", kMark + kMark, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeOutsideText(c.bytes), c.text);
    }
}

// Lines a reader made bytes of its own are decided as one file: a
// Windows-1252 byte in one line makes the others Windows-1252 too, up to the
// next mark.
TEST(OutsideText, LinesAreDecidedTogether)
{
    EXPECT_EQ(decodeOutsideLines({"Gro\xDF\xA0", "",
                                  "S\xFC"
                                  "d"}),
              (QStringList{"Groß\u00A0", "", "Süd"}));
    EXPECT_EQ(decodeOutsideLines({"Gro\xC3\x9F", "S\xC3\xBC"
                                                 "d"}),
              (QStringList{"Groß", "Süd"}));
    EXPECT_EQ(decodeOutsideLines({"Gro\xDF\xA0",
                                  "S\xFC"
                                  "d",
                                  kMark + "J\xC3\xBCrgen", "Wei\xC3\x9F"}),
              (QStringList{"Groß\u00A0", "Süd", "Jürgen", "Weiß"}));
    EXPECT_EQ(decodeOutsideLines({"M\xC3\xBC\xEF\xEF\xBB\xBF\xBB\xBFller"}), QStringList{"Müller"});
    EXPECT_EQ(decodeOutsideLines({}), QStringList());
}

} // namespace
