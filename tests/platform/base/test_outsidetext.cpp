#include "platform/base/outsidetext.h"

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

// Letters of U+0100-U+013F are Polish, Czech or Turkish letters in UTF-8 and
// just as well a Windows-1252 "Ä" before a quote or a dash: such a line reads
// in the code of the file it stands in, as before.
TEST(OutsideText, ALineOfLettersThatReadInBothCodesTakesItsFilesCode)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"alone", "W\xC4\x85sik;Y\xC4\xB1ld\xC4\xB1z", "Wąsik;Yıldız"},
        {"in a UTF-8 file", "M\xC3\xBCller\r\nW\xC4\x85sik\r\n", "Müller\r\nWąsik\r\n"},
        {"in a Windows-1252 file",
         "SP\xC4\x96Team\r\nM\xFCller\r\nB\xC4\x93\r\n",
         "SPÄ–Team\r\nMüller\r\nBÄ“\r\n"},
        // Where a Windows-1252 "Ä" stands before a byte 80-BF in names: a quote
        // or an ellipsis after a word, a dash, an apostrophe, a no-break space
        // or a soft hyphen between letters, a symbol that no letter follows.
        {"Ä in names of capitals in a Windows-1252 file",
         "M\xFCller\r\n\"M\xC4\x93 Team;B\xC4\x85;KR\xC4\x92S;H\xC4\xA0"
         "Nord;B\xC4\xAD"
         "CKER;GR\xC4\x97"
         "Ost;M\xC4\xB0 \r\n",
         "Müller\r\n\"MÄ“ Team;BÄ…;KRÄ’S;HÄ\u00A0Nord;BÄ\u00ADCKER;GRÄ—Ost;MÄ° \r\n"},
        {"in a part of its own behind a Windows-1252 file", "M\xFCller\r\n" + kMark + "W\xC4\x85sik",
         "Müller\r\nWąsik"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeOutsideText(c.bytes), c.text);
    }
}

} // namespace
