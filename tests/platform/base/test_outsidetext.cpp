#include "platform/base/outsidetext.h"

#include <gtest/gtest.h>

namespace {

// One reading for every outside file, decided by its bytes: UTF-8 where they
// are UTF-8, Windows-1252 where they are not, whatever mark stands before
// them; the mark itself is no text wherever it stands.
TEST(OutsideText, DecidedByTheBytesAndNoByteOrderMarkKept)
{
    const QByteArray mark = "\xEF\xBB\xBF";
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
         mark + "M\xFCller;TV S\xFC"
                "dstadt",
         "Müller;TV Südstadt"},
        {"mark over UTF-8", mark + "M\xC3\xBCller", "Müller"},
        {"two marks", mark + mark + "Meier", "Meier"},
        {"second export pasted after an empty line", "Roth\r\n\r\n" + mark + "Meier\r\n", "Roth\r\n\r\nMeier\r\n"},
        {"mark inside a field", "Meier;" + mark + "Anna", "Meier;Anna"},
        {"Windows-1252 and UTF-8 pasted together", "M\xFCller\r\n" + mark + "J\xC3\xBCrgen", "Müller\r\nJürgen"},
        {"sequence cut at the end", "Ma\xC3", "MaÃ"},
        {"four-byte UTF-8", "\xF0\x9F\x98\x80", "😀"},
        {"byte the code page leaves undefined", "\x81", QString(QChar(0x81))},
        {"nothing", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeOutsideText(c.bytes), c.text);
    }
    EXPECT_EQ(withoutByteOrderMarks(QStringLiteral("\uFEFFMeier \uFEFFAnna\uFEFF")), QStringLiteral("Meier Anna"));
    // A text read in Windows-1252 loses the marks' bytes before it is decoded;
    // every other byte stays, a lone EF or an EF BB without its BF too.
    EXPECT_EQ(withoutUtf8ByteOrderMarks(mark + "x#R\xA7" + mark + "M\xFCller\xB5" + mark),
              QByteArray("x#R\xA7M\xFCller\xB5"));
    EXPECT_EQ(withoutUtf8ByteOrderMarks("\xEF\xBB"
                                        "a\xEF"),
              QByteArray("\xEF\xBB"
                         "a\xEF"));
}

} // namespace
