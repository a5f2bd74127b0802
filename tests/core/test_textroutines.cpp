/*
 * Covers helpers for font names, colour numbers, URL text, line ends, packed files and splitting
 * into lines. Some of them answer through their arguments, such as the style flags, the colour
 * parts and the path of a converted file; flags and colour parts are preset to wrong values so
 * that an untouched one shows. The file tests write bytes into a TempFolder and read them back.
 * Failures arrive as an AppError, or as a result other than 0 when packing. The line readers must
 * agree on bytes, text and device.
 */
#include "core/textlines.h"
#include "core/textroutines.h"
#include "platform/base/AppError.h"
#include "support/TempFolder.h"
#include "support/testhelpers.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <gtest/gtest.h>

namespace {

TEST(FontArt, NamesAndFlagsRoundTrip)
{
    struct Case {
        bool bold, italic;
        const char *name;
    };
    const Case cases[] = {
        {true, true, "Kursiv/Fett"},
        {true, false, "Fett"},
        {false, true, "Kursiv"},
        {false, false, "Standart"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PRJ_GetFontArtName(c.bold, c.italic), QString::fromUtf8(c.name));
        // Both flags start as the opposite of what is expected, so the parser has to set them even
        // to false.
        bool bold = !c.bold;
        bool italic = !c.italic;
        PRJ_ParseFontArt(bold, italic, PRJ_GetFontArtName(c.bold, c.italic));
        EXPECT_EQ(bold, c.bold);
        EXPECT_EQ(italic, c.italic);
    }
}

TEST(FontArt, AnyOtherNameIsNeither)
{
    for (const QString &name : {QStringLiteral("fett"), QStringLiteral("KURSIV"), QStringLiteral("Fett/Kursiv"),
                                QStringLiteral(" Fett"), QStringLiteral(""), QStringLiteral("Standard")}) {
        SCOPED_TRACE(name.toStdString());
        // Both start as true because an unknown name must clear them. Different case, the other
        // word order or a blank in front is enough to make a name unknown.
        bool bold = true;
        bool italic = true;
        PRJ_ParseFontArt(bold, italic, name);
        EXPECT_FALSE(bold);
        EXPECT_FALSE(italic);
    }
}

TEST(Colour, SplitAndBuildWithRedInTheLowByte)
{
    struct Case {
        const char *name;
        qint32 colour;
        qint16 red, green, blue;
    };
    // Red is the low byte, green the second and blue the third: 0x00FF8040 splits into 0x40 = 64,
    // 0x80 = 128 and 0xFF = 255. For -1 the sign stays with red, and green and blue are 0.
    const Case cases[] = {
        {"orange-ish", 0x00FF8040, 64, 128, 255}, {"black", 0, 0, 0, 0},
        {"white", 0xFFFFFF, 255, 255, 255},       {"pure red", 0x0000FF, 255, 0, 0},
        {"pure blue", 0xFF0000, 0, 0, 255},       {"negative keeps the sign", -1, -1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qint16 r = 99, g = 99, b = 99;
        PRJ_SplitRGB(c.colour, r, g, b);
        EXPECT_EQ(r, c.red);
        EXPECT_EQ(g, c.green);
        EXPECT_EQ(b, c.blue);
        // A negative colour has no way back: building the number takes a negative part as 0, as
        // the check with -5 below shows.
        if (c.colour >= 0) {
            EXPECT_EQ(PRJ_RGBText(r, g, b), QString::number(c.colour));
        }
    }
    EXPECT_EQ(PRJ_RGBText(64, 128, 255), QStringLiteral("16744512"));
    // Parts outside 0 to 255 are held at the nearer limit, so 300 counts as 255. With -5, 1, 0
    // green alone is left, which gives 1 * 256.
    EXPECT_EQ(PRJ_RGBText(300, 0, 0), QStringLiteral("255"));
    EXPECT_EQ(PRJ_RGBText(0, 256, 1000), QString::number(0xFFFF00));
    EXPECT_EQ(PRJ_RGBText(-5, 1, 0), QStringLiteral("256"));
}

TEST(RedimVariantArray, OnlyListsAreResized)
{
    QVariant table = QVariantList{1, QStringLiteral("x"), 3};
    // A size of 0 is valid and empties the list.
    EXPECT_TRUE(PRJ_RedimVariantArray(table, 0));
    EXPECT_TRUE(table.toList().isEmpty());

    EXPECT_TRUE(PRJ_RedimVariantArray(table, 3));
    const QVariantList three = table.toList();
    ASSERT_EQ(three.size(), 3);
    for (const QVariant &v : three)
        EXPECT_TRUE(v.isNull());

    // A list of strings counts as a list too, although it is another type inside the QVariant.
    QVariant names = QStringList{QStringLiteral("a")};
    EXPECT_TRUE(PRJ_RedimVariantArray(names, 2));
    EXPECT_EQ(names.toList().size(), 2);

    // What is not a list is refused and stays as it was. So is a negative size, after which table
    // still has its three entries.
    QVariant text = QStringLiteral("kein Feld");
    EXPECT_FALSE(PRJ_RedimVariantArray(text, 0));
    EXPECT_EQ(text, QVariant(QStringLiteral("kein Feld")));
    QVariant empty;
    EXPECT_FALSE(PRJ_RedimVariantArray(empty, 0));
    EXPECT_FALSE(PRJ_RedimVariantArray(table, -1));
    EXPECT_EQ(table.toList().size(), 3);
}

TEST(URLDecode, EscapesPlusAndFallbacks)
{
    struct Case {
        const char *name;
        QString in;
        QString out;
    };
    // "+" is a blank and "%2B" a plus. A percent sign without two hex digits behind it stays as
    // text. The resulting bytes are UTF-8 if they are valid throughout, otherwise Windows-1252
    // throughout: "%FC" alone gives ü, and the cut "%C3" gives Ã. "%C0%AF" would be a two-byte
    // form of "/", which UTF-8 forbids. A raw ü makes the text beside it Windows-1252 as well.
    const Case cases[] = {
        {"empty", "", ""},
        {"plain", "Lauf", "Lauf"},
        {"u umlaut as UTF-8", "M%C3%BCller", "Müller"},
        {"lower-case hex", "M%c3%bcller", "Müller"},
        {"plus is a blank", "Hans+Peter", "Hans Peter"},
        {"encoded plus stays a plus", "1%2B1", "1+1"},
        {"sharp s and blank", "Stra%C3%9Fe+1", "Straße 1"},
        {"euro in UTF-8", "%E2%82%AC", "€"},
        {"four-byte UTF-8", "%F0%9F%98%80", "😀"},
        {"ASCII escapes", "%41%42%3B", "AB;"},
        {"percent before a blank stays", "100% Lauf", "100% Lauf"},
        {"percent at the end stays", "50%", "50%"},
        {"one hex digit only", "%4", "%4"},
        {"no hex digits", "%zz", "%zz"},
        {"second character not hex", "%4g", "%4g"},
        {"escaped percent", "%25", "%"},
        {"not UTF-8: read as Windows-1252", "M%FCller", "Müller"},
        {"Windows-1252 euro", "%80", "€"},
        {"cut UTF-8 sequence", "%C3", "Ã"},
        {"overlong form is not UTF-8", "%C0%AF", "À¯"},
        // The bytes are decided together: not UTF-8 throughout is Windows-1252 throughout.
        {"mixed valid and invalid", "%C3%BC%FC", "Ã¼ü"},
        {"raw umlaut and a UTF-8 escape", "Müller+%C3%A4", "Müller Ã¤"},
        {"raw umlaut and a Windows-1252 escape", "Müller+%E4", "Müller ä"},
        {"sharp s before an escaped no-break space", "Gro%DF%A0+M%FCller", "Groß\u00A0 Müller"},
        {"CSV line", "12%3BM%C3%BCller%3BJ%C3%B6rg", "12;Müller;Jörg"},
        {"escaped byte-order mark is no text", "%EF%BB%BFMeier;Anna", "Meier;Anna"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PRJ_URLDecode(c.in), c.out);
    }
}

TEST(URLDecode, UTF8ToStringReadsOnlyTheGivenCount)
{
    // The count is in bytes, and ü takes two of them: 3 gives "Mü", while 2 cuts the ü apart and
    // falls back to Windows-1252. A count past the end reads what is there.
    const QByteArray bytes("M\xC3\xBCller");
    EXPECT_EQ(PRJ_UTF8ToString(bytes, 3), QStringLiteral("Mü"));
    EXPECT_EQ(PRJ_UTF8ToString(bytes, 2), QStringLiteral("MÃ"));
    EXPECT_EQ(PRJ_UTF8ToString(bytes, 100), QStringLiteral("Müller"));
    EXPECT_EQ(PRJ_UTF8ToString(bytes, 0), QString());
}

TEST(LineEnding, DetectedFromTheWholeFile)
{
    TempFolder tmp;
    // One CR LF is enough for Win, even after two plain LF. Without one, an LF means Unix even if
    // a CR stands elsewhere, and Mac is left for CR alone. LF CR is no CR LF. No line end at all
    // gives empty text.
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray("a\r\nb\r\n"), QStringLiteral("Win")},
        {QByteArray("a\nb\n"), QStringLiteral("Unix")},
        {QByteArray("a\rb\r"), QStringLiteral("Mac")},
        {QByteArray("eine Zeile"), QString()},
        {QByteArray(), QString()},
        {QByteArray("a\nb\nc\r\n"), QStringLiteral("Win")},
        {QByteArray("a\n\rb"), QStringLiteral("Unix")},
        {QByteArray("a\rb\nc"), QStringLiteral("Unix")},
    };
    const QString path = tmp.file(QStringLiteral("meldung.csv"));
    for (const auto &[bytes, expected] : cases) {
        SCOPED_TRACE(bytes.toStdString());
        writePlain(path, bytes);
        EXPECT_EQ(PRJ_GetLineEnding(path), expected);
    }
    try {
        // A missing file raises error 53, which keeps it apart from the empty answer for a file
        // without line ends.
        PRJ_GetLineEnding(tmp.file(QStringLiteral("fehlt.csv")));
        ADD_FAILURE() << "missing file accepted";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 53);
    }
}

TEST(LineEnding, ConversionWritesACopyBesideTheFile)
{
    TempFolder tmp;
    struct Case {
        const char *name;
        bool fromLF;
        QByteArray in;
        QByteArray out;
    };
    // A CR LF already there stays one end and does not become CR CR LF. The byte 0xFC passes
    // unchanged, so the text must not be decoded on the way. A CR as the last byte has no byte
    // after it to look at and still has to be completed.
    const Case cases[] = {
        {"LF", true, QByteArray("a\nb\n\nM\xFC"), QByteArray("a\r\nb\r\n\r\nM\xFC")},
        {"LF file without line break", true, QByteArray("abc"), QByteArray("abc")},
        {"LF keeps a CR LF", true, QByteArray("a\r\nb\nc"), QByteArray("a\r\nb\r\nc")},
        {"CR", false, QByteArray("a\rb\r\rc"), QByteArray("a\r\nb\r\n\r\nc")},
        {"CR keeps a CR LF", false, QByteArray("a\r\nb\rc"), QByteArray("a\r\nb\r\nc")},
        {"CR at the very end", false, QByteArray("x\r"), QByteArray("x\r\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString original = tmp.file(QStringLiteral("meldung.txt"));
        writePlain(original, c.in);
        // path goes in as the original and comes out as the copy, so the original's name is kept
        // apart for the checks.
        QString path = original;
        const QString converted = c.fromLF ? PRJ_ConvertLFToCRLF(path) : PRJ_ConvertCRToCRLF(path);
        EXPECT_EQ(converted, original + QStringLiteral("_conv"));
        EXPECT_EQ(path, converted);
        EXPECT_EQ(readAll(converted), c.out);
        EXPECT_EQ(readAll(original), c.in);
    }
}

TEST(LineEnding, SecondConversionReplacesTheFirstCopyWhole)
{
    TempFolder tmp;
    const QString original = tmp.file(QStringLiteral("meldung.txt"));
    // The first copy is over 5000 bytes long and the second a few, so a copy written without
    // emptying the old file would keep the old tail.
    writePlain(original, QByteArray(5000, 'x') + "\n");
    QString path = original;
    PRJ_ConvertLFToCRLF(path);
    writePlain(original, "kurz\n");
    // The first call left path on the copy; without this line the copy itself would be converted.
    path = original;
    PRJ_ConvertLFToCRLF(path);
    EXPECT_EQ(readAll(path), QByteArray("kurz\r\n"));
}

TEST(LineEnding, ConversionFailuresReachTheCaller)
{
    TempFolder tmp;
    QString missing = tmp.file(QStringLiteral("fehlt.txt"));
    try {
        PRJ_ConvertLFToCRLF(missing);
        ADD_FAILURE() << "missing file accepted";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 53);
    }
    // After a failure path must still name the original, as there is no copy to point to.
    EXPECT_EQ(missing, tmp.file(QStringLiteral("fehlt.txt")));

    // A folder where the copy should go: the copy cannot be written.
    const QString original = tmp.file(QStringLiteral("mac.txt"));
    writePlain(original, "a\rb");
    QDir(tmp.path()).mkdir(QStringLiteral("mac.txt_conv"));
    QString path = original;
    EXPECT_THROW(PRJ_ConvertCRToCRLF(path), AppError);
    EXPECT_EQ(path, original);
    // The folder in the way must survive: it is not removed to make room for the copy.
    EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("mac.txt_conv"))).isDir());
}

TEST(CompressFile, RoundTripAndResultCodes)
{
    TempFolder tmp;
    QByteArray data;
    // All 256 byte values once, so zero bytes and line ends have to survive the packing as well.
    for (int b = 255; b >= 0; --b)
        data.append(char(b));
    const QString source = tmp.file(QStringLiteral("export.tmp"));
    const QString packed = tmp.file(QStringLiteral("Vereine.exp"));
    const QString restored = tmp.file(QStringLiteral("import.tmp"));
    writePlain(source, data);
    EXPECT_EQ(PRJ_CompressFile(source, packed), 0);
    // A plain copy would pass the round trip too; this rules it out.
    EXPECT_NE(readAll(packed), data);
    EXPECT_EQ(PRJ_DecompressFile(packed, restored), 0);
    EXPECT_EQ(readAll(restored), data);

    EXPECT_NE(PRJ_CompressFile(tmp.file(QStringLiteral("fehlt.tmp")), packed), 0);
    // source holds raw bytes and no packed data, so it has to be refused, and the file restored
    // earlier must keep its content.
    EXPECT_NE(PRJ_DecompressFile(source, restored), 0);
    EXPECT_EQ(readAll(restored), data);
}

TEST(IsNothing, NullReferences)
{
    QObject object;
    QObject *none = nullptr;
    EXPECT_TRUE(QS_IsNothing(none));
    EXPECT_FALSE(QS_IsNothing(&object));
    EXPECT_TRUE(QS_IsNothing(std::unique_ptr<QObject>()));
    EXPECT_FALSE(QS_IsNothing(std::make_unique<QObject>()));
}

} // namespace

// Lines of a file's bytes and of its decoded text alike: CR LF, CR and LF each
// end one line, a last line without an end counts, an end at the end of the
// text adds no empty line.
TEST(TextLines, EveryLineEndEndsOneLine)
{
    // LF CR is two ends, so "a\n\rb" has an empty line in between. "a\r\r\n\nb" has three ends,
    // CR, CR LF and LF, and so two empty lines.
    const struct {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\n\nb", {"a", "", "", "b"}},
        {"\r\n", {""}},
        {" x \n\n", {" x ", ""}},
    };
    for (const auto &c : cases) {
        // The percent form makes CR and LF visible in a failure message.
        SCOPED_TRACE(QByteArray(c.text).toPercentEncoding().toStdString());
        QStringList fromBytes;
        TextLines<QByteArrayView> bytes{QByteArrayView(c.text)};
        for (QByteArrayView line; bytes.next(line);)
            fromBytes << QString::fromLatin1(line);
        EXPECT_EQ(fromBytes, c.lines);

        // Kept in a variable because the line views point into it; a temporary would be gone
        // before the loop reads them.
        const QString decoded = QString::fromLatin1(c.text);
        QStringList fromText;
        TextLines<QStringView> text{QStringView(decoded)};
        for (QStringView line; text.next(line);)
            fromText << line.toString();
        EXPECT_EQ(fromText, c.lines);

        // Read from a device a few bytes at a time: a CR LF cut apart by two
        // reads is still one end.
        for (const qsizetype block : {1, 2, 64 * 1024}) {
            // A block of 1 cuts every CR LF apart. With 2 it depends on the position: in
            // "a\r\nb\r\n" the first pair is cut and the second is not. The large block takes the
            // text in one read.
            QBuffer device;
            // Comes before open(), since an open QBuffer does not take new data.
            device.setData(c.text);
            ASSERT_TRUE(device.open(QIODevice::ReadOnly));
            DeviceLines read(device, block);
            QStringList fromDevice;
            for (QByteArray line; read.next(line);)
                fromDevice << QString::fromLatin1(line);
            EXPECT_EQ(fromDevice, c.lines) << "block " << block;
        }
    }
}
