/*
 * Pins down the small text language that describes tables: a format of columns divided by bars and
 * closed by a semicolon, and rows of cells divided in the same way. Formats are tested by a
 * parameterised suite, while row splitting and the combined text of format and rows have tests of
 * their own.
 */
#include "platform/vsp/tableformat.h"

#include <gtest/gtest.h>

using vsp::Align;
using vsp::TableColumn;

namespace {

// The name labels a failure and also becomes part of the generated test's name, so it has to stay
// unique after the replacement done below.
struct FormatCase {
    const char *name;
    QString format;
    QList<TableColumn> columns;
};

class TableFormatParsing : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TableFormatParsing, GivesColumnsInOrder)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(vsp::parseTableFormat(c.format), c.columns) << c.name;
}

// The width a column gets when its part has an alignment character but no number, as "^" in
// "^|<500;". A wholly empty part, as after a trailing bar, adds no column at all.
const double kDefault = vsp::kDefaultColumnWidth;

INSTANTIATE_TEST_SUITE_P(
    Cases, TableFormatParsing,
    ::testing::Values(
        FormatCase{"three aligned columns",
                   QStringLiteral("<1100|^800|>900;"),
                   {{Align::Left, 1100}, {Align::Center, 800}, {Align::Right, 900}}},
        FormatCase{"trailing bar adds no column",
                   QStringLiteral("^1000|<2500|;"),
                   {{Align::Center, 1000}, {Align::Left, 2500}}},
        FormatCase{"one title column without semicolon", QStringLiteral("^10100"), {{Align::Center, 10100}}},
        FormatCase{
            "no alignment character is left", QStringLiteral("1200|>300"), {{Align::Left, 1200}, {Align::Right, 300}}},
        FormatCase{"missing width takes the default",
                   QStringLiteral("^|<500;"),
                   {{Align::Center, kDefault}, {Align::Left, 500}}},
        FormatCase{"blanks around parts are ignored",
                   QStringLiteral(" <100 | >200 ;"),
                   {{Align::Left, 100}, {Align::Right, 200}}},
        FormatCase{"empty format has no columns", QString(), {}},
        FormatCase{"only a semicolon has no columns", QStringLiteral(";"), {}},
        FormatCase{"text after the semicolon is not format", QStringLiteral("<100;>999|^5"), {{Align::Left, 100}}}),
    [](const auto &info) {
        // GoogleTest allows only letters, digits and underscores here, so "three aligned columns"
        // becomes "three_aligned_columns". The cast is needed because isalnum is undefined for
        // negative char values.
        std::string n = info.param.name;
        for (char &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(TableRows, SplitAtSemicolonAndBar)
{
    struct Case {
        QString body;
        QList<QStringList> rows;
    } cases[] = {
        {QStringLiteral("a|b;c|d;"), {{"a", "b"}, {"c", "d"}}},
        {QStringLiteral("a|b;c|d"), {{"a", "b"}, {"c", "d"}}},
        {QStringLiteral(" "), {{" "}}},
        {QStringLiteral("a;;b"), {{"a"}, {""}, {"b"}}},
        {QStringLiteral("x||z"), {{"x", "", "z"}}},
        {QString(), {}},
    };
    // A closing semicolon adds no row, but an empty stretch between two does: "a;;b" gives three
    // rows, the middle one a single empty cell. A lone blank is a row, an empty body is none.
    for (const Case &c : cases)
        EXPECT_EQ(vsp::splitTableRows(c.body), c.rows) << c.body.toStdString();
}

TEST(TableText, FormatThenRows)
{
    // The first semicolon ends the format, which keeps it; everything after it is rows.
    const vsp::TableText t = vsp::parseTableText(QStringLiteral("<1100|<2200|^1000;1|Meier|00:30:00;2|Kunz|00:31:10;"));
    EXPECT_EQ(t.format, QStringLiteral("<1100|<2200|^1000;"));
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows.at(1), (QStringList{"2", "Kunz", "00:31:10"}));

    // With nothing after the format, the two columns are still read and the row list is empty.
    const vsp::TableText onlyFormat = vsp::parseTableText(QStringLiteral("<1100|<2200;"));
    EXPECT_EQ(vsp::parseTableFormat(onlyFormat.format).size(), 2);
    EXPECT_TRUE(onlyFormat.rows.isEmpty());
}

} // namespace
