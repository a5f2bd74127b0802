/*
 * Checks by plain function calls, without database or document, which rows a list filter keeps and
 * when a list shows stored places. Three builders set one kind of condition each on a default
 * filter, row supplies the four fields, and a table pairs both with the expected verdict. The
 * tests after it cover the text form of club numbers and the place counter.
 */
#include "lists/classplaces.h"
#include "lists/listfilter.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <vector>

namespace {

// An invalid QVariant stands for a database Null, which the cases keep apart from "" and " ".
const QVariant kNull;

struct FilterCase {
    const char *name;
    ListFilter filter;
    ListFilterFields row;
    bool passes;
};

ListFilter association(const QString &text)
{
    ListFilter f;
    f.association = text;
    return f;
}

// Against the default reference 23507 the district flag compares the first digit, 2, and the
// county flag the first two, 23: club 2120 passes as district but fails as county, while 2350
// passes as county.
ListFilter flags(bool startPass, bool district, bool county, const QString &reference = QStringLiteral("23507"))
{
    ListFilter f;
    f.startPass = startPass;
    f.district = district;
    f.county = county;
    f.refClubNumber = reference;
    return f;
}

ListFilter special(const QString &code)
{
    ListFilter f;
    f.specialCode = code;
    return f;
}

// A club with number and associations, a participant with a start pass, an
// entry with a special-ranking code.
ListFilterFields row(const QVariant &associations, const QVariant &clubNumber, const QVariant &startPass,
                     const QVariant &code = QStringLiteral(" "))
{
    return {associations, clubNumber, startPass, code};
}

// A start pass counts when it begins with a number other than zero, blanks before it skipped:
// "12/7" and "0815" count, "0", "-" and "A123" don't. District and county ask for such a pass as
// well as for matching digits, so 2120 with pass "0" fails. An empty reference matches no club,
// not even one without a number, although two empty texts would be equal.
TEST(ListFilter, EachConditionAsTheListsApplyIt)
{
    // The special code is trimmed on both sides before the comparison, and a filter code left
    // empty by that sets no condition. Case matters for codes and associations alike.
    const std::vector<FilterCase> cases{
        {"no condition keeps an empty row", ListFilter(), row(kNull, kNull, kNull, kNull), true},
        // association
        {"association is a substring", association("B"), row("/BW/BY", 2101, "1"), true},
        {"association is case-sensitive", association("b"), row("/BW/BY", 2101, "1"), false},
        {"association missing", association("/NLV"), row("/WLV/BLV", 2101, "1"), false},
        {"an empty association field passes only -", association("/NLV"), row(" ", 2101, "1"), false},
        {"a Null association field passes only -", association("/NLV"), row(kNull, 2101, "1"), false},
        {"- takes a club without associations", association("-"), row(kNull, 2101, "1"), true},
        // start pass
        {"start pass 12345", flags(true, false, false), row("/X", 2101, "12345"), true},
        {"start pass 12/7", flags(true, false, false), row("/X", 2101, "12/7"), true},
        {"start pass 0815", flags(true, false, false), row("/X", 2101, "0815"), true},
        {"start pass with a blank before it", flags(true, false, false), row("/X", 2101, " 88"), true},
        {"start pass 0", flags(true, false, false), row("/X", 2101, "0"), false},
        {"start pass -", flags(true, false, false), row("/X", 2101, "-"), false},
        {"start pass blank", flags(true, false, false), row("/X", 2101, " "), false},
        {"start pass A123", flags(true, false, false), row("/X", 2101, "A123"), false},
        {"start pass empty", flags(true, false, false), row("/X", 2101, ""), false},
        {"start pass Null counts as none", flags(true, false, false), row("/X", 2101, kNull), false},
        {"start pass off keeps a row without one", flags(false, false, false), row("/X", 2101, " "), true},
        // district and county against 23507
        {"district: same first digit with a start pass", flags(false, true, false), row("/X", 2120, "88"), true},
        {"district: same first digit without a start pass", flags(false, true, false), row("/X", 2120, "0"), false},
        {"district: other first digit", flags(false, true, false), row("/X", 3120, "88"), false},
        {"district: a Null club number counts as none", flags(false, true, false), row("/X", kNull, "88"), false},
        {"district: a Null start pass counts as none", flags(false, true, false), row("/X", 2120, kNull), false},
        {"county: same first two digits", flags(false, false, true), row("/X", 2350, "88"), true},
        {"county: other second digit", flags(false, false, true), row("/X", 2120, "88"), false},
        {"county: club number as text", flags(false, false, true), row("/X", "2350", "88"), true},
        {"all three flags together", flags(true, true, true), row("/X", 2399, "1"), true},
        {"all three flags, county fails", flags(true, true, true), row("/X", 2199, "1"), false},
        {"district with an empty reference", flags(false, true, false, ""), row("/X", 2120, "88"), false},
        {"district with an empty reference and no club number", flags(false, true, false, ""), row("/X", kNull, "88"),
         false},
        // special ranking
        {"code with blanks around it", special(" X "), row("/X", 2101, "1", "X"), true},
        {"code against an empty code", special(" X "), row("/X", 2101, "1", " "), false},
        {"code against a Null code", special("X"), row("/X", 2101, "1", kNull), false},
        {"code is case-sensitive", special("X"), row("/X", 2101, "1", "x"), false},
        {"stored code with blanks", special("FW"), row("/X", 2101, "1", " FW "), true},
        {"a blank code takes every row", special("  "), row("/X", 2101, "1", "FW"), true},
    };
    for (const FilterCase &c : cases)
        EXPECT_EQ(passesListFilter(c.filter, c.row), c.passes) << c.name;
}

TEST(ListFilter, ClubNumberTextIsTheDecimalNumber)
{
    EXPECT_EQ(clubNumberText(2101), QStringLiteral("2101"));
    // The text goes through a number, so blanks and the leading zero are lost. District and county
    // compare leading digits, and "0215" would otherwise count under 0 and not under 2.
    EXPECT_EQ(clubNumberText(QStringLiteral(" 0215 ")), QStringLiteral("215"));
    EXPECT_EQ(clubNumberText(kNull), QString());
    EXPECT_EQ(clubNumberText(QStringLiteral(" ")), QString());
}

TEST(ClassPlaces, TheStoredPlacesShowOnlyWhileNoAssociationOrFlagNarrowsTheList)
{
    EXPECT_TRUE(listShowsStoredPlaces(ListFilter()));
    EXPECT_TRUE(listShowsStoredPlaces(special(QStringLiteral("FW"))));
    EXPECT_FALSE(listShowsStoredPlaces(association(QStringLiteral("/NLV"))));
    // With blanks around it, " - " is not the "-" that means no condition: the association text is
    // taken untrimmed here, so it counts as narrowing the list.
    EXPECT_FALSE(listShowsStoredPlaces(association(QStringLiteral(" - "))));
    EXPECT_FALSE(listShowsStoredPlaces(flags(true, false, false)));
    EXPECT_FALSE(listShowsStoredPlaces(flags(false, true, false)));
    EXPECT_FALSE(listShowsStoredPlaces(flags(false, false, true)));

    // Told to use stored places, the counter hands back its third argument as it is: with the
    // first two arguments unchanged it gives 7 and then 0.
    ClassPlaceCounter stored(true);
    EXPECT_EQ(stored.next(QStringLiteral("1"), 10, 7), 7);
    EXPECT_EQ(stored.next(QStringLiteral("1"), 10, 0), 0);
}

} // namespace
