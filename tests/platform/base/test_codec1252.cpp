#include "platform/base/codec1252.h"

#include <gtest/gtest.h>

namespace {

struct CharCase {
    const char *name;
    char16_t character;
    unsigned char byte;
};

// The characters German names and texts use, and the places of the 0x80..0x9F
// block that differ from Latin-1.
const CharCase charCases[] = {
    {"euro", u'€', 0x80},
    {"sharp s", u'ß', 0xDF},
    {"u umlaut", u'ü', 0xFC},
    {"A umlaut", u'Ä', 0xC4},
    {"O umlaut", u'Ö', 0xD6},
    {"low double quote", u'„', 0x84},
    {"left double quote", u'“', 0x93},
    {"en dash", u'–', 0x96},
    {"S caron", u'Š', 0x8A},
    {"Y diaeresis", u'Ÿ', 0x9F},
    {"no-break space", u'\u00A0', 0xA0},
    {"y diaeresis", u'ÿ', 0xFF},
    {"plain letter", u'A', 0x41},
};

TEST(Codec1252, EachCharacterHasItsByteBothWays)
{
    for (const auto &c : charCases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = files::toWindows1252(QString(QChar(c.character)));
        ASSERT_EQ(bytes.size(), 1);
        EXPECT_EQ(static_cast<unsigned char>(bytes.at(0)), c.byte);
        EXPECT_EQ(files::fromWindows1252(QByteArray(1, char(c.byte))), QString(QChar(c.character)));
        EXPECT_TRUE(files::isWindows1252(c.character));
    }
}

TEST(Codec1252, GermanTextRoundTrip)
{
    const QString text = QStringLiteral("Straße „Müller“ – 12,50 € Größe");
    const QByteArray bytes = files::toWindows1252(text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(bytes, QByteArray("Stra\xDF"
                                "e \x84M\xFCller\x93 \x96 12,50 \x80 Gr\xF6\xDF"
                                "e"));
    EXPECT_EQ(files::fromWindows1252(bytes), text);
}

TEST(Codec1252, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = files::fromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(files::toWindows1252(text), all);
    // The five places the code page leaves open keep their number.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text.at(b).unicode(), b);
}

TEST(Codec1252, CharactersOutsideBecomeOneQuestionMarkEach)
{
    struct Case {
        const char *name;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"polish L", QStringLiteral("Łódź"),
         QByteArray("?\xF3"
                    "d?")},
        {"emoji is one character", QStringLiteral("a😀b"), QByteArray("a?b")},
        {"lone surrogate", QString(QChar(0xD800)) + QStringLiteral("x"), QByteArray("?x")},
        {"cyrillic", QStringLiteral("Ж"), QByteArray("?")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files::toWindows1252(c.text), c.bytes);
    }
    EXPECT_FALSE(files::isWindows1252(U'Ł'));
    EXPECT_FALSE(files::isWindows1252(U'😀'));
    EXPECT_EQ(files::windows1252Byte(U'Ж'), -1);
}

} // namespace
