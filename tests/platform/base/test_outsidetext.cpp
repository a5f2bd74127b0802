#include "platform/base/outsidetext.h"
#include "support/realnames.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kMark = "\xEF\xBB\xBF";

// One reading for every outside file: each line in one code, each part a mark
// begins decided on its own; the mark itself is no text wherever it stands.
TEST(OutsideText, EachLineReadsInOneCodeAndNoByteOrderMarkKept)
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

// The bytes 81, 8D, 8F, 90 and 9D stand in no Windows-1252 text: valid UTF-8
// holding one is UTF-8, even a lone Hebrew letter or a Latin one in a
// Windows-1252 file; bytes that are not UTF-8 stay Windows-1252, the undefined
// byte a fault for the reader to name.
TEST(OutsideText, Utf8HoldingAByteWindows1252LeavesUndefinedReadsAsUtf8)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"a stamp of Hebrew alef alone (D7 90)", "7;183500;182500;57;\xD7\x90", "7;183500;182500;57;א"},
        {"Arabic fa alone (D9 81)", "\xD9\x81", "ف"},
        {"Armenian Se before a dash (D5 8D)", "\xD5\x8D-Team", "Ս-Team"},
        {"Czech c with caron (C4 8D)", "Ko\xC4\x8D", "Koč"},
        {"Croatian D with stroke (C4 90)", "\xC4\x90"
                                          "akovo",
         "Đakovo"},
        {"Greek Nu alone (CE 9D)", "\xCE\x9D", "Ν"},
        {"Cyrillic ya (D1 8F)", "\xD1\x8F", "я"},
        {"D7 90 beside a Windows-1252 umlaut is no UTF-8",
         "\xD7\x90;M\xFCller",
         QStringLiteral("×") + QChar(0x90) + QStringLiteral(";Müller")},
    };
    const QByteArray windowsLine = "M\xFCller\r\n";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeOutsideText(c.bytes), c.text);
        EXPECT_EQ(decodeOutsideLines({c.bytes}), QStringList{c.text});
        EXPECT_EQ(decodeOutsideText(windowsLine + c.bytes), QStringLiteral("Müller\r\n") + c.text)
            << "behind a Windows-1252 line";
        EXPECT_EQ(decodeOutsideLines({windowsLine.chopped(1), c.bytes}),
                  (QStringList{QStringLiteral("Müller\r"), c.text}))
            << "behind a Windows-1252 line";
    }
}

// Lines a reader made bytes of its own read as the file they make together.
TEST(OutsideText, LinesReadAsTheFileTheyMake)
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

// One line in each form a name or club comes in, each read as written: alone,
// as a file of that line, and as a file pasted together without a mark
// before or behind a file of either code. The Windows-1252 lines hold nothing
// beyond ASCII but letters before a byte 80-BF, so each is UTF-8 byte for
// byte; the UTF-8 lines are what real files from abroad hold.
TEST(OutsideText, EveryLineReadsAsWrittenAloneAndPastedTogether)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QString text;
    } lines[] = {
        {"Windows-1252: ß before a no-break space and a dash",
         "Strau\xDF\xA0;Jan;TuS Gro\xDF\x96Gerau", "Strauß\u00A0;Jan;TuS Groß–Gerau"},
        {"Windows-1252: Ö before a micro sign, Ü before a degree sign",
         "\xD6\xB5-Team;\xDC\xB0"
         "Nord",
         "Öµ-Team;Ü°Nord"},
        {"Windows-1252: ß before a quote, Ü before a low quote and an ellipsis",
         "Wei\xDF\x93;\xDC\x84;\xDC\x85",
         "Weiß“;Ü„;Ü…"},
        {"Windows-1252: an age class, Ü before a no-break space", "M\xDC\xA0"
                                                                  "30",
         "MÜ\u00A030"},
        {"Windows-1252: Ä before a quote beside ß before a dash",
         "B\xC4\x93;Gro\xDF\x97"
         "Gerau",
         "BÄ“;Groß—Gerau"},
        {"Windows-1252: Â before a dash, a C1 control in UTF-8", "Ab\xC2\x96Zu", "AbÂ–Zu"},
        {"UTF-8: umlauts and ß", "M\xC3\xBCller;Gro\xC3\x9F;\xC3\x96hringen;\xC3\x9C"
                                 "bach",
         "Müller;Groß;Öhringen;Übach"},
        {"UTF-8: typographic quotes, a dash, the euro", "\xE2\x80\x9ELauf\xE2\x80\x9C \xE2\x80\x93 5 \xE2\x82\xAC",
         "„Lauf“ – 5 €"},
        {"UTF-8: French, Polish, Czech, Turkish", "\xC3\x89lodie;\xC5\x81ukasz;Dvo\xC5\x99\xC3\xA1k;Y\xC4\xB1lmaz",
         "Élodie;Łukasz;Dvořák;Yılmaz"},
        // Each letter a Windows-1252 "Ä" pair byte for byte, but one no name
        // holds: "Ä" before a capital, or before an ellipsis, a quote or a
        // symbol inside a word.
        {"UTF-8: Polish, Czech, Turkish names as Windows-1252 Ä pairs",
         "D\xC4\x85"
         "browski;\xC4\x8C"
         "apek;Do\xC4\x9F"
         "an",
         "Dąbrowski;Čapek;Doğan"},
        {"UTF-8: Turkish, Polish, Romanian names as Windows-1252 Ä pairs",
         "\xC4\xB0"
         "brahim;Y\xC4\xB1ld\xC4\xB1z;M\xC4\x99"
         "czyk;B\xC4\x83"
         "lan;P\xC4\x93"
         "teris",
         "İbrahim;Yıldız;Męczyk;Bălan;Pēteris"},
        {"UTF-8: Polish names as Windows-1252 Å pairs",
         "\xC5\xBB"
         "ak;\xC5\x9A"
         "migiel",
         "Żak;Śmigiel"},
        {"UTF-8: names in capitals as Windows-1252 Ä pairs",
         "\xC4\xB0"
         "BRAH\xC4\xB0M;D\xC4\x84"
         "BROWSKI;\xC4\x8C"
         "APEK",
         "İBRAHİM;DĄBROWSKI;ČAPEK"},
        {"UTF-8: Cyrillic", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2;\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB3\xD0\xB5\xD0\xB9",
         "Иванов;Сергей"},
        {"UTF-8: Greek", "\xCE\xA0\xCE\xB1\xCF\x80\xCE\xAC\xCF\x82", "Παπάς"},
        {"UTF-8: Hebrew", "\xD7\x9B\xD7\x94\xD7\x9F;\xD7\x93\xD7\x95\xD7\x93", "כהן;דוד"},
        {"UTF-8: Arabic with a word of one letter",
         "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF \xD9\x88 \xD8\xB9\xD9\x84\xD9\x8A", "محمد و علي"},
        {"UTF-8: Armenian", "\xD5\x8A\xD5\xA5\xD5\xBF\xD6\x80\xD5\xB8\xD5\xBD", "Պետրոս"},
    };
    // The files pasted together with each line: nothing beyond ASCII but
    // letters that are UTF-8 only in one code.
    const QByteArray utf8File = kMark + "J\xC3\xBCrgen;S\xC3\xBC"
                                        "d\r\n";
    const QByteArray windows1252File = "J\xFCrgen;S\xFC"
                                       "d\r\n";
    const QString otherText = QStringLiteral("Jürgen;Süd\r\n");
    for (const auto &line : lines) {
        SCOPED_TRACE(line.name);
        const QByteArray lineBytes = line.bytes + "\r\n";
        const QString lineText = line.text + QStringLiteral("\r\n");
        EXPECT_EQ(decodeOutsideText(line.bytes), line.text);
        EXPECT_EQ(decodeOutsideLines({line.bytes}), QStringList{line.text});
        const struct {
            const char *name;
            QByteArray bytes;
            QString text;
        } files[] = {
            {"a file of the line", lineBytes, lineText},
            {"behind UTF-8 with a mark", utf8File + lineBytes, otherText + lineText},
            {"before UTF-8 without a mark", lineBytes + utf8File.mid(kMark.size()), lineText + otherText},
            {"behind Windows-1252", windows1252File + lineBytes, otherText + lineText},
            {"before Windows-1252", lineBytes + windows1252File, lineText + otherText},
            {"behind Windows-1252 and UTF-8 with a mark", windows1252File + utf8File + lineBytes,
             otherText + otherText + lineText},
        };
        for (const auto &file : files) {
            SCOPED_TRACE(file.name);
            EXPECT_EQ(decodeOutsideText(file.bytes), file.text);
            QList<QByteArray> fileLines = file.bytes.split('\n');
            QStringList textLines = file.text.split(u'\n');
            EXPECT_EQ(decodeOutsideLines(fileLines), textLines);
        }
    }
}

// A letter of U+0100-U+013F is a Windows-1252 "Ä" before a byte 80-BF, which
// no name holds but before a no-break space or a soft hyphen: the letter
// makes its line UTF-8, also behind a Windows-1252 line, when names are
// written in it, wherever it stands in a word, also in a fixed-width line
// whose fields stand without a blank between them.
TEST(OutsideText, AnUmlautAPairThatIsANamesLetterIsUtf8WhereverItStands)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"ć at a word's end (Ä before a double dagger)", "Mari\xC4\x87;Ivan", "Marić;Ivan"},
        {"ı at a word's end (Ä before a plus-minus sign)", "Sar\xC4\xB1 Spor", "Sarı Spor"},
        {"ė at a word's end (Ä before an em dash)", "Agn\xC4\x97", "Agnė"},
        {"ă at a word's end (Ä before a florin sign)", "Pan\xC4\x83", "Pană"},
        {"đ inside a word (Ä before a quote)",
         "An\xC4\x91"
         "a",
         "Anđa"},
        {"ē inside a word (Ä before a quote)", "R\xC4\x93zekne", "Rēzekne"},
        {"ą after a word's capital (Ä before an ellipsis)",
         "D\xC4\x85"
         "browski",
         "Dąbrowski"},
        {"Ē at a word's start (Ä before an apostrophe)", "\xC4\x92riks", "Ēriks"},
        {"Ğ at a word's start (Ä before ž)",
         "\xC4\x9E"
         "anim",
         "Ğanim"},
        {"Ğ among capitals (Ä before ž)",
         "DO\xC4\x9E"
         "AN",
         "DOĞAN"},
        {"Ě among capitals (Ä before š)",
         "D\xC4\x9A"
         "DEK",
         "DĚDEK"},
        {"Ć at the end of capitals (Ä before a dagger)", "MARI\xC4\x86", "MARIĆ"},
        {"İ at the end of capitals (Ä before a degree sign)", "AL\xC4\xB0", "ALİ"},
        {"Ē among capitals (Ä before an apostrophe)", "P\xC4\x92TERIS", "PĒTERIS"},
        {"Ė at the end of capitals (Ä before an en dash)", "AGN\xC4\x96", "AGNĖ"},
        {"İ after a sex column (Ä before a degree sign)", "1980m\xC4\xB0stanbul", "1980mİstanbul"},
        {"Ķ after a sex column in capitals (Ä before a pilcrow)",
         "1980M\xC4\xB6"
         "ekavas",
         "1980MĶekavas"},
        {"ē after a sex column and a capital (Ä before a quote)", "1980wR\xC4\x93zekne", "1980wRēzekne"},
    };
    const QByteArray windowsLine = "M\xFCller\r\n";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeOutsideText(c.bytes), c.text);
        EXPECT_EQ(decodeOutsideText(windowsLine + c.bytes), QStringLiteral("Müller\r\n") + c.text)
            << "behind a Windows-1252 line";
        EXPECT_EQ(decodeOutsideLines({windowsLine, c.bytes}), (QStringList{QStringLiteral("Müller\r\n"), c.text}))
            << "behind a Windows-1252 line";
    }
}

// A line whose letters beyond ASCII read as a Windows-1252 "Ä" pair and, in
// UTF-8, as letters no name holds (Esperanto's, a small letter before a
// capital, the pair before a no-break space or a soft hyphen) reads in the
// code of the file it stands in.
TEST(OutsideText, ALineOfLettersThatReadInBothCodesTakesItsFilesCode)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QString windows1252;
        QString utf8;
    } cases[] = {
        {"Ä before an acute accent among capitals", "KR\xC4\xB4S", "KRÄ´S", "KRĴS"},
        {"Ä before a trade mark sign among capitals", "B\xC4\x99SPORT", "BÄ™SPORT", "BęSPORT"},
        {"Ä before an em dash and a capital", "GR\xC4\x97Ost", "GRÄ—Ost", "GRėOst"},
        {"Ä before œ",
         "\xC4\x9C"
         "OJO",
         "ÄœOJO", "ĜOJO"},
        {"Ä before a no-break space", "H\xC4\xA0Nord", "HÄ\u00A0Nord", "HĠNord"},
        {"Ä before a soft hyphen",
         "B\xC4\xAD"
         "CKER",
         "BÄ\u00ADCKER", "BĭCKER"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeOutsideText(c.bytes), c.utf8) << "alone";
        EXPECT_EQ(decodeOutsideText("M\xFCller\r\n" + c.bytes +
                                    "\r\nS\xFC"
                                    "d"),
                  QStringLiteral("Müller\r\n") + c.windows1252 + QStringLiteral("\r\nSüd"))
            << "in a Windows-1252 file";
        EXPECT_EQ(decodeOutsideText(c.bytes + "\r\nS\xFC"
                                              "d"),
                  c.windows1252 + QStringLiteral("\r\nSüd"))
            << "before a Windows-1252 line";
        EXPECT_EQ(decodeOutsideText("M\xC3\xBCller\r\n" + c.bytes), QStringLiteral("Müller\r\n") + c.utf8)
            << "in a UTF-8 file";
        EXPECT_EQ(decodeOutsideText("M\xFCller\r\n" + kMark + c.bytes), QStringLiteral("Müller\r\n") + c.utf8)
            << "in a part of its own behind a Windows-1252 file";
    }
}

// Real names and clubs of every tried language, each a line of its own in
// UTF-8 behind a Windows-1252 line and, where that code holds it, in
// Windows-1252 behind a UTF-8 line: each reads as written, in a file read
// whole and in lines.
TEST(OutsideText, RealNamesReadAsWrittenBehindALineOfTheOtherCode)
{
    const std::vector<PastedLine> lines = pastedTexts([](const RealText &t, int) { return t.text; });
    QList<QByteArray> bytes = pastedBytes(lines).split('\n');
    bytes.removeLast(); // after the last line end
    const QStringList read = decodeOutsideLines(bytes);
    const QStringList readWhole = decodeOutsideText(pastedBytes(lines)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(read.size(), qsizetype(lines.size()));
    ASSERT_EQ(readWhole.size(), qsizetype(lines.size()) + 1);
    for (const PastedLine &line : lines) {
        SCOPED_TRACE(line.trace());
        EXPECT_EQ(read.at(line.number), line.line + u'\r');
        EXPECT_EQ(readWhole.at(line.number), line.line);
    }
}

} // namespace
