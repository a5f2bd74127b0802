#include "core/headingline.h"

#include <gtest/gtest.h>

namespace {

// A heading is told by its captions or by a year and a sex no person has; a
// person whose values are missing or odd is no heading.
TEST(HeadingLine, CaptionsOrAYearAndSexNoPersonHasMakeAHeading)
{
    const struct {
        const char *name;
        PersonLineFields fields;
        bool heading;
    } cases[] = {
        {"the captions", {"Name", "Vorname", "Jahrgang", "Geschlecht"}, true},
        {"captions in capitals, blanks and colons", {" NACHNAME: ", "vorname:", "", ""}, true},
        {"other names, year and sex captions", {"Zuname", "Rufname", "Jahrgang", "Geschlecht"}, true},
        {"short captions", {"Teilnehmer", "Vor", "JG", "G"}, true},
        {"a person", {"Roth", "Ute", "1985", "w"}, false},
        {"a person whose year is no number", {"Alt", "Ida", "unbekannt", "w"}, false},
        {"a person whose sex is F or M", {"Alt", "Ida", "ca. 1970", "F"}, false},
        {"a year and sex left empty", {"Alt", "Ida", "", ""}, false},
        {"a year and sex given as dashes", {"Alt", "Ida", "-", "-"}, false},
        {"a sex that is no word", {"Alt", "Ida", "JG", "1"}, false},
        {"only the surname is a caption", {"Name", "Ida", "1985", "w"}, false},
        {"a caption inside a name", {"Namen", "Vornamen", "1985", "w"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isPersonHeading(c.fields), c.heading);
    }
    EXPECT_TRUE(isClubHeading(QStringLiteral(" Vereinsname:")));
    EXPECT_TRUE(isClubHeading(QStringLiteral("VEREIN")));
    EXPECT_FALSE(isClubHeading(QStringLiteral("Verein für Leibesübungen")));
}

} // namespace
