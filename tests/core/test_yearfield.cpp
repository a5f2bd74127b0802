#include "core/yearfield.h"

#include <gtest/gtest.h>

namespace {

// A year field gives the year's digits as written: a year alone, or the year
// of a birth date in the forms exports write; a field that holds no year in
// digits gives none.
TEST(YearField, AYearOrTheYearOfABirthDate)
{
    const struct {
        const char *name;
        QString field;
        QString year;
    } cases[] = {
        {"a year", "1980", "1980"},
        {"a year between blanks", " 1980 ", "1980"},
        {"two digits", "80", "80"},
        {"day, month, year", "01.02.1980", "1980"},
        {"without leading zeros", "1.2.1980", "1980"},
        {"with blanks after the dots", "1. 2. 1980", "1980"},
        {"the stored form", "1980-02-01", "1980"},
        {"slashes", "01/02/1980", "1980"},
        {"month first", "12/31/1980", "1980"},
        {"a two-digit year", "01.02.80", "80"},
        {"between blanks", " 01.02.1980 ", "1980"},
        {"no day or month", "00.00.1980", ""},
        {"a day beyond 31", "32.01.1980", ""},
        {"no month among them", "13.13.1980", ""},
        {"a year of three digits", "01.02.198", ""},
        {"a two-digit year first", "80-02-01", ""},
        // A date that begins with its year goes on with month and day.
        {"year first, the last day of the year", "1980-12-31", "1980"},
        {"year first, a bad month and day", "1980-13-45", ""},
        {"year first, a month beyond 12 before a day", "1980-13-12", ""},
        {"year first, a day beyond 31", "1980-02-32", ""},
        {"year first, no month", "1980-00-10", ""},
        {"two groups", "02.1980", ""},
        {"four groups", "1.2.3.1980", ""},
        {"a dot at the end", "1980.", ""},
        {"a letter", "01.02.198O", ""},
        {"a word", "unbekannt", ""},
        {"a time", "01:02:1980", ""},
        {"nothing", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(yearDigits(c.field), c.year);
    }
}

} // namespace
