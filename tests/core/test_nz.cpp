/*
 * Runs tables of inputs through the routines that read numbers, blanks, file names and delimited
 * text out of QVariant and QString values. Results are returned, but PRJ_ValidFileName,
 * PRJ_SplitNext and PRJ_Split also write to an argument, and the tests check both. Failures arrive
 * as an AppError: number 6 for a value outside the target range, 5 for a bad start position. The
 * file search at the end works on real files in a TempFolder.
 */
#include "core/nz.h"
#include "platform/base/AppError.h"
#include "support/TempFolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct LongCase {
    const char *name;
    QVariant value;
    // The smallest value is written as -2147483647 - 1 in the table, because 2147483648 does not
    // fit an int and the plain literal with a minus sign would not have that type.
    qint32 expected;
};

TEST(NzLong, ReadsLeadingNumberOfText)
{
    // Text is read from the front until a character cannot continue the number; null, or text with
    // no number in front, gives 0. Blanks are skipped even between digits, so "12 .7 " is read as
    // 12.7 and rounds to 13. An exponent counts when digits follow it: "25E-1" is 2.5 and rounds
    // to 2, while "7e" stays 7.
    const LongCase cases[] = {
        {"null", QVariant(), 0},
        {"plain", QStringLiteral("12"), 12},
        {"stops at letters", QStringLiteral("12abc"), 12},
        {"no leading number", QStringLiteral("abc"), 0},
        {"empty text", QString(), 0},
        {"only a point", QStringLiteral("."), 0},
        {"only a sign", QStringLiteral("-"), 0},
        {"leading blanks", QStringLiteral("   7"), 7},
        {"tab and line feed", QStringLiteral("\t42\n"), 42},
        {"blanks inside the number", QStringLiteral("1 2 3"), 123},
        {"blank before the point", QStringLiteral("12 .7 "), 13},
        {"comma is no decimal point", QStringLiteral("1,9"), 1},
        {"stops at second point", QStringLiteral("1.2.3"), 1},
        {"stops at colon", QStringLiteral("10:30"), 10},
        {"plus sign", QStringLiteral("+5"), 5},
        {"minus sign", QStringLiteral("-17"), -17},
        {"two signs", QStringLiteral("--1"), 0},
        {"exponent", QStringLiteral("1e3"), 1000},
        {"exponent without digits", QStringLiteral("7e"), 7},
        {"negative exponent", QStringLiteral("25E-1"), 2},
        {"leading zeros", QStringLiteral("007"), 7},
        {"fraction only", QStringLiteral(".6"), 1},
        {"largest", QStringLiteral("2147483647"), 2147483647},
        {"smallest", QStringLiteral("-2147483648"), -2147483647 - 1},
    };
    for (const auto &c : cases) {
        // Puts the case name into a failure message, since all rows fail on the same line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PRJ_NzLong(c.value), c.expected);
    }
}

TEST(NzLong, TextRoundsHalfToEven)
{
    // An exact half goes to the even neighbour on both sides of zero: 12.5 gives 12, 13.5 gives
    // 14, -2.5 gives -2. "12.51" is past the half and goes up. "2147483646.5" goes down to the
    // even number and not up to the limit.
    const LongCase cases[] = {
        {"12.5 down to even", QStringLiteral("12.5"), 12},
        {"13.5 up to even", QStringLiteral("13.5"), 14},
        {"0.5", QStringLiteral("0.5"), 0},
        {"1.5", QStringLiteral("1.5"), 2},
        {"2.5", QStringLiteral("2.5"), 2},
        {"-2.5", QStringLiteral("-2.5"), -2},
        {"-3.5", QStringLiteral("-3.5"), -4},
        {"above half", QStringLiteral("12.51"), 13},
        {"below half", QStringLiteral("13.49"), 13},
        {"text 12.7", QStringLiteral("12.7"), 13},
        {"near the top", QStringLiteral("2147483646.5"), 2147483646},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PRJ_NzLong(c.value), c.expected);
    }
}

TEST(NzLong, NumberValuesLoseTheirFraction)
{
    // A value that is already a number is cut toward zero and not rounded: 13.5 gives 13 here, but
    // the text "13.5" gives 14. Turning a double into text before the call therefore changes the
    // result. true counts as -1.
    const LongCase cases[] = {
        {"double 12.7", QVariant(12.7), 12},
        {"double 13.5", QVariant(13.5), 13},
        {"double -12.7", QVariant(-12.7), -12},
        {"int", QVariant(42), 42},
        {"long long", QVariant(qlonglong(-5)), -5},
        {"float", QVariant(2.9f), 2},
        {"true", QVariant(true), -1},
        {"false", QVariant(false), 0},
        {"millisecond double", QVariant(3723456.0), 3723456},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PRJ_NzLong(c.value), c.expected);
    }
}

TEST(NzLong, OverflowRaisesError6)
{
    // The range applies to the rounded number: "2147483647.5" goes up to the even 2147483648,
    // which no longer fits. "1e400" is more than a double can hold and must end in the same error.
    // The unsigned 3000000000 must not wrap round to a negative number.
    const std::pair<const char *, QVariant> cases[] = {
        {"text above", QStringLiteral("2147483648")},
        {"text below", QStringLiteral("-2147483649")},
        {"half rounds up past the top", QStringLiteral("2147483647.5")},
        {"exponent", QStringLiteral("1e10")},
        {"beyond a double", QStringLiteral("1e400")},
        {"double", QVariant(3e9)},
        {"long long", QVariant(qlonglong(1) << 40)},
        {"unsigned", QVariant(quint32(3000000000u))},
    };
    for (const auto &[name, value] : cases) {
        SCOPED_TRACE(name);
        try {
            PRJ_NzLong(value);
            // Reached when the call returned a value. ADD_FAILURE lets the loop go on, so one run
            // names all failing rows.
            ADD_FAILURE() << "no overflow";
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, 6);
        }
    }
}

TEST(NzLong, WideReadingKeepsKeysAndTimesBeyond32Bits)
{
    // The rules for rounding and cutting stay as in PRJ_NzLong and the range grows: the text
    // 5000000001.5 goes up to the even 5000000002, while the double 5e9 + 0.7 loses its fraction.
    // The 1 is made 64 bits wide before the shift, since an int cannot be shifted by 40.
    const std::pair<QVariant, qint64> cases[] = {
        {QVariant(), 0},
        {QStringLiteral("5000000000.5"), 5000000000},
        {QStringLiteral("5000000001.5"), 5000000002},
        {QVariant(5e9 + 0.7), 5000000000},
        {QVariant(qlonglong(1) << 40), qint64(1) << 40},
        {QVariant(quint32(3000000000u)), 3000000000},
        {QStringLiteral("12abc"), 12},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(nzLongWide(value), expected) << value.toString().toStdString();
    // The signed 64-bit range ends at 2^63 - 1, about 9.22e18. 1e19 is beyond it as a number and
    // as text, and the unsigned 1 << 63 is the first whole number above it.
    for (const QVariant &value : {QVariant(1e19), QVariant(QStringLiteral("1e19")), QVariant(qulonglong(1) << 63)}) {
        try {
            nzLongWide(value);
            ADD_FAILURE() << "no overflow for " << value.toString().toStdString();
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, 6);
        }
    }
}

TEST(NumericText, OneFixedTestWhateverTheLocale)
{
    // Stricter than the reading above: the whole text must be a number, so "1 2" and "1e3" fail
    // although PRJ_NzLong reads such text. Blanks at the ends are allowed, a tab is not. Point or
    // comma may be the decimal mark, but "1.000,5" with both fails. Digits of other scripts are
    // refused.
    const std::pair<const char *, bool> cases[] = {
        {"12", true},     {" 12 ", true},     {"-3", true},   {"+3", true},   {"12.5", true}, {"1,5", true},
        {".5", true},     {"12.", true},      {"", false},    {"-", false},   {".", false},   {"12a", false},
        {"1.2.3", false}, {"1.000,5", false}, {"1 2", false}, {"1e3", false}, {"\t7", false}, {"٣", false},
    };
    for (const auto &[text, numeric] : cases)
        EXPECT_EQ(isNumericText(QString::fromUtf8(text)), numeric) << text;
}

TEST(NzStr, NullAndBlankGiveOneBlank)
{
    struct Case {
        const char *name;
        QVariant value;
        QString expected;
    };
    // Null, empty text and mere spaces give one space and not an empty text, so a caller looking
    // for a missing value must compare with " ". Trimming removes spaces and leaves the tab.
    // Numbers take a decimal comma and dates the order day, month, year.
    const Case cases[] = {
        {"null", QVariant(), QStringLiteral(" ")},
        {"empty", QString(""), QStringLiteral(" ")},
        {"three spaces", QStringLiteral("   "), QStringLiteral(" ")},
        {"trimmed both sides", QStringLiteral("  Müller "), QStringLiteral("Müller")},
        {"inner spaces stay", QStringLiteral(" Anna Maria "), QStringLiteral("Anna Maria")},
        {"tab is no space", QStringLiteral("\tName"), QStringLiteral("\tName")},
        {"number", QVariant(5), QStringLiteral("5")},
        {"negative number", QVariant(-12), QStringLiteral("-12")},
        {"double with decimal comma", QVariant(12.5), QStringLiteral("12,5")},
        {"whole double", QVariant(3.0), QStringLiteral("3")},
        {"date", QVariant(QDate(2026, 5, 1)), QStringLiteral("01.05.2026")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PRJ_NzStr(c.value), c.expected);
    }
}

TEST(NzZero, NullOrBlankGivesZeroOtherwiseUnchanged)
{
    struct Case {
        const char *name;
        QVariant value;
        QString expected;
    };
    // Text of blanks counts as nothing and gives "0", but text with content comes back as it was:
    // " 12,50 " keeps both its spaces.
    const Case cases[] = {
        {"null", QVariant(), QStringLiteral("0")},
        {"one blank", QStringLiteral(" "), QStringLiteral("0")},
        {"empty", QString(""), QStringLiteral("0")},
        {"amount kept untrimmed", QStringLiteral(" 12,50 "), QStringLiteral(" 12,50 ")},
        {"number", QVariant(8), QStringLiteral("8")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PRJ_NzZero(c.value), c.expected);
    }
    EXPECT_EQ(PRJ_BoolToJaNein(true), QStringLiteral("Ja"));
    EXPECT_EQ(PRJ_BoolToJaNein(false), QStringLiteral("Nein"));
}

TEST(ValidFileName, ReplacesOnlyTheFiveCharactersInPlace)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("10:00 Start 1/2"), QStringLiteral("10_00 Start 1_2")},
        {QStringLiteral("A$B%C&D"), QStringLiteral("A_B_C_D")},
        {QStringLiteral("Lauf\\Ergebnis"), QStringLiteral("Lauf\\Ergebnis")},
        {QStringLiteral("Größe*?.txt"), QStringLiteral("Größe*?.txt")},
        {QStringLiteral("::"), QStringLiteral("__")},
        {QString(), QString()},
    };
    for (const auto &[in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        // A copy, because the call writes the cleaned name into its argument as well as returning
        // it, and the last check still needs the text as it was.
        QString text = in;
        EXPECT_EQ(PRJ_ValidFileName(text), out);
        EXPECT_EQ(text, out);
        // The argument is a temporary here, so the returned text is the one result to look at.
        EXPECT_EQ(PRJ_ValidFileName(in + QStringLiteral("/x")), out + QStringLiteral("_x"));
    }
}

TEST(ReplacePercent, EveryPercentTakesTheValue)
{
    EXPECT_EQ(PRJ_ReplacePercent(QStringLiteral("Platz %"), QStringLiteral("3")), QStringLiteral("Platz 3"));
    EXPECT_EQ(PRJ_ReplacePercent(QStringLiteral("% von %"), QStringLiteral("7")), QStringLiteral("7 von 7"));
    EXPECT_EQ(PRJ_ReplacePercent(QStringLiteral("Sieger"), QStringLiteral("1")), QStringLiteral("Sieger"));
}

TEST(Replace, StartCountAndCompareMode)
{
    struct Case {
        const char *name;
        QString text, find, replacement;
        int start, count;
        Qt::CaseSensitivity compare;
        QString expected;
    };
    // start counts from 1, and the text before it is cut off: "abcabc" from 3 is "cabc" and
    // becomes "caxc". A count of -1 sets no limit. An empty find text replaces nothing, yet the
    // front is still cut. The search goes on behind the inserted text, so replacing "=" by "=="
    // comes to an end.
    const Case cases[] = {
        {"all from start", "a/b/c", "/", "_", 1, -1, Qt::CaseSensitive, "a_b_c"},
        {"start drops the front", "abcabc", "b", "x", 3, -1, Qt::CaseSensitive, "caxc"},
        {"count limits", "a+b+c", "+", "-", 1, 1, Qt::CaseSensitive, "a-b+c"},
        {"count zero replaces nothing", "a+b", "+", "-", 1, 0, Qt::CaseSensitive, "a+b"},
        {"exact compare", "aAa", "a", "x", 1, -1, Qt::CaseSensitive, "xAx"},
        {"compare without case", "aAa", "a", "x", 1, -1, Qt::CaseInsensitive, "xxx"},
        {"start past the end", "abc", "a", "x", 4, -1, Qt::CaseSensitive, ""},
        {"start at last character", "abc", "c", "x", 3, -1, Qt::CaseSensitive, "x"},
        {"empty find", "abc", "", "x", 2, -1, Qt::CaseSensitive, "bc"},
        {"replacement holds the find text", "a=b=", "=", "==", 1, -1, Qt::CaseSensitive, "a==b=="},
        {"longer find", "x--y--z", "--", "~", 1, -1, Qt::CaseSensitive, "x~y~z"},
        {"not found", "abc", "q", "x", 1, -1, Qt::CaseSensitive, "abc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PRJ_Replace(c.text, c.find, c.replacement, c.start, c.count, c.compare), c.expected);
    }
    try {
        // Positions begin at 1, so 0 is refused with error 5 and not taken as the beginning.
        PRJ_Replace(QStringLiteral("abc"), QStringLiteral("a"), QStringLiteral("x"), 0, -1, Qt::CaseSensitive);
        ADD_FAILURE() << "start 0 accepted";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 5);
    }
}

TEST(SplitNext, CutsBeforeAndAfterTheDelimiter)
{
    // The part before the delimiter is returned and the part after it stays in text, so repeated
    // calls walk through the fields.
    QString text = QStringLiteral("Meier;Hans;1970");
    EXPECT_EQ(PRJ_SplitNext(text, QStringLiteral(";")), QStringLiteral("Meier"));
    EXPECT_EQ(text, QStringLiteral("Hans;1970"));

    text = QStringLiteral("a;;b;;c");
    EXPECT_EQ(PRJ_SplitNext(text, QStringLiteral(";;")), QStringLiteral("a"));
    EXPECT_EQ(text, QStringLiteral("b;;c"));

    // Without a delimiter the marker ~TWA is returned and text stays whole. The last field must
    // therefore be taken from text: after "Meier" and "Hans" it holds "1970".
    text = QStringLiteral("ohne");
    EXPECT_EQ(PRJ_SplitNext(text, QStringLiteral(";")), QStringLiteral("~TWA"));
    EXPECT_EQ(text, QStringLiteral("ohne"));

    text = QStringLiteral("aXb");
    EXPECT_EQ(PRJ_SplitNext(text, QStringLiteral("x"), Qt::CaseSensitive), QStringLiteral("~TWA"));
    EXPECT_EQ(PRJ_SplitNext(text, QStringLiteral("x"), Qt::CaseInsensitive), QStringLiteral("a"));
    EXPECT_EQ(text, QStringLiteral("b"));
}

TEST(Split, PartsInOrderWithEmptyOnes)
{
    struct Case {
        const char *name;
        QString text;
        QString delimiter;
        int limit;
        Qt::CaseSensitivity compare;
        QStringList expected;
    };
    // Without a limit there is one part more than there are delimiters: ";" gives two empty parts
    // and empty text gives one. A limit of 2 cuts once and leaves "b;c" whole. A field that reads
    // ~TWA, the marker of PRJ_SplitNext, must not end the split early.
    const Case cases[] = {
        {"trailing delimiter", "a;b;", ";", -1, Qt::CaseSensitive, {"a", "b", ""}},
        {"only the delimiter", ";", ";", -1, Qt::CaseSensitive, {"", ""}},
        {"no delimiter", "abc", ";", -1, Qt::CaseSensitive, {"abc"}},
        {"empty text", "", ";", -1, Qt::CaseSensitive, {""}},
        {"empty fields inside", "a||b", "|", -1, Qt::CaseSensitive, {"a", "", "b"}},
        {"field that reads like the end marker", "a;~TWA;b;c", ";", -1, Qt::CaseSensitive, {"a", "~TWA", "b", "c"}},
        {"two-character delimiter", "1µµ2µµ3", "µµ", -1, Qt::CaseSensitive, {"1", "2", "3"}},
        {"line feed", "z1\nz2\n", "\n", -1, Qt::CaseSensitive, {"z1", "z2", ""}},
        {"without case", "aXbxc", "x", -1, Qt::CaseInsensitive, {"a", "b", "c"}},
        {"with case", "aXbxc", "x", -1, Qt::CaseSensitive, {"aXb", "c"}},
        {"limit keeps the rest", "a;b;c", ";", 2, Qt::CaseSensitive, {"a", "b;c"}},
        {"blanks kept", " a ; b ", ";", -1, Qt::CaseSensitive, {" a ", " b "}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Five old entries, more than any case expects, so that leftovers of an earlier call would
        // show.
        QStringList result = {QStringLiteral("alt1"), QStringLiteral("alt2"), QStringLiteral("alt3"),
                              QStringLiteral("alt4"), QStringLiteral("alt5")};
        // A copy, because the routine may write to the delimiter it is given, as the next test
        // shows.
        QString delimiter = c.delimiter;
        const QStringList returned = PRJ_Split(c.text, result, delimiter, c.limit, c.compare);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(returned, c.expected);
    }
}

TEST(Split, EmptyDelimiterBecomesBlankAlsoForTheCaller)
{
    QStringList result;
    QString delimiter;
    // The empty delimiter is replaced by a blank in the caller's variable too. Two blanks in a row
    // enclose an empty part, hence four parts.
    PRJ_Split(QStringLiteral("Hans Peter  Meier"), result, delimiter, -1, Qt::CaseSensitive);
    EXPECT_EQ(delimiter, QStringLiteral(" "));
    EXPECT_EQ(result, (QStringList{"Hans", "Peter", "", "Meier"}));
    EXPECT_EQ(PRJ_Split(QStringLiteral("a b"), result, QString()), (QStringList{"a", "b"}));
    EXPECT_EQ(PRJ_Split(QStringLiteral("a|b"), result, QStringLiteral("|")), (QStringList{"a", "b"}));
}

TEST(FileExists, OrdinaryFilesOnlyWithWildcards)
{
    TempFolder tmp;
    // The empty file is enough, as existence alone is asked for. A failed ASSERT_TRUE returns from
    // the lambda and not from the test.
    const auto touch = [&](const QString &name) {
        QFile f(tmp.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(QStringLiteral("Merix.mdb"));
    touch(QStringLiteral("README"));
    touch(QStringLiteral(".versteckt.txt"));
    touch(QStringLiteral("[klammer].csv"));
    QDir(tmp.path()).mkdir(QStringLiteral("Ordner.dat"));

    // * and ? are the wildcards, and brackets stand for themselves: "[klammer]*.csv" finds the
    // file of that name. "Mer?.mdb" fails because ? takes one character and two are left. "*.txt"
    // and "*.dat" could match just the hidden file and the folder, and neither counts. A missing
    // folder gives false and no error.
    const std::pair<QString, bool> cases[] = {
        {tmp.file(QStringLiteral("Merix.mdb")), true},
        {tmp.file(QStringLiteral("Fehlt.mdb")), false},
        {tmp.path(), false},
        {tmp.file(QStringLiteral("Ordner.dat")), false},
        {tmp.file(QStringLiteral(".versteckt.txt")), false},
        {tmp.file(QStringLiteral("*.mdb")), true},
        {tmp.file(QStringLiteral("*.MDB")), true},
        {tmp.file(QStringLiteral("Meri?.mdb")), true},
        {tmp.file(QStringLiteral("Mer?.mdb")), false},
        {tmp.file(QStringLiteral("*.txt")), false},
        {tmp.file(QStringLiteral("*.dat")), false},
        {tmp.file(QStringLiteral("READ*.*")), true},
        {tmp.file(QStringLiteral("[k]*.csv")), false},
        {tmp.file(QStringLiteral("[klammer]*.csv")), true},
        {tmp.file(QStringLiteral("fehlt/*.mdb")), false},
        {tmp.file(QStringLiteral("fehlt/Merix.mdb")), false},
        {QString(), false},
    };
    for (const auto &[path, expected] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(PRJ_FileExists(path), expected);
    }
}

} // namespace
