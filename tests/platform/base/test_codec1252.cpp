/*
 * Checks the Windows-1252 conversion in both directions and the text files built on it. The plain
 * codec replaces what does not fit by a question mark, while TextFileBytes and textFileBytes
 * switch the whole text to UTF-8 so that nothing is lost. Expected bytes are spelled out for
 * chosen texts; for the real names the result is fed to decodeOutsideText and must equal the
 * input.
 */
#include "platform/base/codec1252.h"
#include "platform/base/outsidetext.h"
#include "support/realnames.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// A single char16_t is enough, as no character in the table needs a surrogate pair.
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
        // The size is asserted first because at(0) on an empty array is out of range.
        ASSERT_EQ(bytes.size(), 1);
        // Plain char may be signed, in which case 0x80 would read as -128 and never equal 128; the
        // cast prevents that.
        EXPECT_EQ(static_cast<unsigned char>(bytes.at(0)), c.byte);
        EXPECT_EQ(files::fromWindows1252(QByteArray(1, char(c.byte))), QString(QChar(c.character)));
        EXPECT_TRUE(files::isWindows1252(c.character));
    }
}

TEST(Codec1252, GermanTextRoundTrip)
{
    const QString text = QStringLiteral("Straße „Müller“ – 12,50 € Größe");
    const QByteArray bytes = files::toWindows1252(text);
    // One byte for each UTF-16 unit holds only because every character here fits the code page; in
    // UTF-8 the umlauts and the euro would take more.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(bytes, QByteArray("Stra\xDF"
                                "e \x84M\xFCller\x93 \x96 12,50 \x80 Gr\xF6\xDF"
                                "e"));
    EXPECT_EQ(files::fromWindows1252(bytes), text);
}

TEST(Codec1252, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = files::fromWindows1252(all);
    // One character for each byte makes the index equal to the byte value, which the check of the
    // open places below depends on.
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
    // In "Łódź" the first and last letters become question marks and ó keeps its byte 0xF3, giving
    // four bytes. The emoji takes two UTF-16 units yet yields one mark, and half a pair alone
    // yields one as well.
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
    // -1 lies outside 0 to 255, so it cannot be mistaken for a byte.
    EXPECT_EQ(files::windows1252Byte(U'Ж'), -1);
}

// A file for others to read: Windows-1252 byte for byte while every piece fits
// it; the first character it lacks turns the whole file, what came before too,
// into UTF-8 behind a byte-order mark.
TEST(TextFileBytes, Windows1252WhileItFitsElseTheWholeFileInUtf8BehindAMark)
{
    using files::TextCode;
    const QByteArray mark = files::kUtf8Mark;
    // A typed question mark must not be taken for a replaced character, and an empty file gets no
    // mark. Once turned, a file stays UTF-8: the euro in the later piece "Süd €" becomes E2 82 AC,
    // not 0x80.
    const struct {
        const char *name;
        std::vector<QString> pieces;
        TextCode code;
        QByteArray bytes;
    } cases[] = {
        {"German names",
         {QStringLiteral("Müller;Groß\r\n"), QStringLiteral("„Süd“ 5 €")},
         TextCode::Windows1252,
         "M\xFCller;Gro\xDF\r\n\x84S\xFC"
         "d\x93 5 \x80"},
        {"a question mark stays one", {QStringLiteral("Wer?")}, TextCode::Windows1252, "Wer?"},
        {"nothing", {}, TextCode::Windows1252, ""},
        {"a Croatian name after a German one",
         {QStringLiteral("Müller\r\n"), QStringLiteral("Jurković\r\n")},
         TextCode::Utf8,
         mark + "M\xC3\xBCller\r\nJurkovi\xC4\x87\r\n"},
        {"a Polish letter inside a piece",
         {QStringLiteral("Groß Łódź")},
         TextCode::Utf8,
         mark + "Gro\xC3\x9F \xC5\x81\xC3\xB3"
                "d\xC5\xBA"},
        {"Windows-1252 letters after the turn",
         {QStringLiteral("Işık;"), QStringLiteral("Süd €")},
         TextCode::Utf8,
         mark + "I\xC5\x9F\xC4\xB1k;S\xC3\xBC"
                "d \xE2\x82\xAC"},
        {"a character beyond the plane",
         {QStringLiteral("Lauf "), QStringLiteral("😀")},
         TextCode::Utf8,
         mark + "Lauf \xF0\x9F\x98\x80"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        files::TextFileBytes file;
        // The joined text goes through the one-call function as well, which must give the same
        // bytes however the text was cut into pieces.
        QString whole;
        for (const QString &piece : c.pieces) {
            file.append(piece);
            whole += piece;
        }
        EXPECT_EQ(file.code(), c.code);
        EXPECT_EQ(file.bytes(), c.bytes);
        // The variable starts with the opposite of the expected code, so a call that failed to set
        // it would be noticed.
        TextCode code = TextCode::Utf8 == c.code ? TextCode::Windows1252 : TextCode::Utf8;
        EXPECT_EQ(files::textFileBytes(whole, &code), c.bytes);
        EXPECT_EQ(code, c.code);
    }
}

// Every real name written as such a file reads back as written by the one
// reading of outside files: each name's line alone, the lines of each
// language, and all of them in one file.
TEST(TextFileBytes, EveryNameReadsBackAsWritten)
{
    const auto lineOf = [](const RealPerson &p) {
        return p.surname + QLatin1Char(';') + p.firstName + QLatin1Char(';') + p.club + QStringLiteral("\r\n");
    };
    QString all;
    std::map<std::string, QString> byLanguage;
    int outside = 0;
    for (const RealPerson &person : realPeople()) {
        const QString line = lineOf(person);
        SCOPED_TRACE(line.toStdString());
        files::TextCode code;
        const QByteArray bytes = files::textFileBytes(line, &code);
        EXPECT_EQ(decodeOutsideText(bytes), line);
        // UTF-8 must be chosen exactly when the line does not fit, neither more often nor less.
        EXPECT_EQ(code == files::TextCode::Windows1252, files::fitsWindows1252(line));
        outside += code == files::TextCode::Utf8 ? 1 : 0;
        byLanguage[person.language] += line;
        all += line;
    }
    // Guards the data itself: with few names outside Windows-1252 the UTF-8 path would hardly be
    // tried.
    EXPECT_GT(outside, 50);
    // Joining changes the outcome: one name that does not fit turns all lines of its language into
    // UTF-8, including those that were Windows-1252 when written alone.
    for (const auto &[language, text] : byLanguage) {
        SCOPED_TRACE(language);
        EXPECT_EQ(decodeOutsideText(files::textFileBytes(text)), text);
    }
    EXPECT_EQ(decodeOutsideText(files::textFileBytes(all)), all);
}

} // namespace
