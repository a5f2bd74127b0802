#include "core/headingline.h"

#include <gtest/gtest.h>

namespace {

// Only captions make a heading, and two of them: a person whose values are
// odd, missing or a word stays a person, and one field that happens to be a
// caption ("Jahr" is a surname) makes no heading.
TEST(HeadingLine, TwoCaptionsMakeAHeadingAndValuesNever)
{
    const struct {
        const char *name;
        QStringList fields;
        bool heading;
    } cases[] = {
        {"the window's own captions", {"Name", "Vorname", "Jahrgang", "Geschlecht", "Verein", "Lauf"}, true},
        {"Familienname and m/w", {"Familienname", "Vorname", "Jahrgang", "m/w", "Verein"}, true},
        {"Zuname, Jg. and M/W", {"Zuname", "Vorname", "Jg.", "M/W", "Verein", "Strecke"}, true},
        {"a first caption no list holds", {"Teilnehmer", "Vorname", "Jahr", "M/W", "Verein"}, true},
        {"Läufer and Mann/Frau", {"Läufer", "Vorname", "Jahrgang", "Mann/Frau", "Verein", "Lauf"}, true},
        {"capitals, blanks, colons and dots", {" NACHNAME: ", "vorname.", "JG.:", "", ""}, true},
        {"English captions", {"Last Name", "First  Name", "Year", "Sex", "Club"}, true},
        {"the near forms of an export", {"Startpassnummer", "Chipnummer", "E-Mail", "email"}, true},
        {"a club file's captions", {"Bezeichnung", "PLZ", "Ort", "Telefon"}, true},
        {"only the two names' captions", {"Name", "Vorname", "", ""}, true},
        {"a person", {"Roth", "Ute", "1985", "w", "TV Nord"}, false},
        {"a year not known and a sex d", {"Meier", "Kim", "k.A.", "d", "SV"}, false},
        {"a year 'unbekannt', a sex x", {"Schulz", "Alex", "unbekannt", "x"}, false},
        {"a year with letters, sex divers", {"Weber", "Toni", "19xx", "divers"}, false},
        {"a class for a year, Junge for a sex", {"Roth", "Rolf", "U12", "Junge"}, false},
        {"a year with a letter after it", {"Süd", "Sam", "1985a", "k"}, false},
        {"one caption among values", {"Jahr", "Lena", "1988", "w", "TV Nord"}, false},
        {"a caption inside a value", {"Namen", "Vornamen", "Jahrgang 1985", "w"}, false},
        {"nothing", {"", "", "", ""}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isHeadingLine(c.fields), c.heading);
    }
}

// A club file's first line: its name alone may be the caption, since a file of
// that one column has no second; any other single caption names a club.
TEST(HeadingLine, AClubNameCaptionAloneIsAClubFilesHeading)
{
    const struct {
        const char *name;
        QString clubName;
        QStringList others;
        bool heading;
    } cases[] = {
        {"one column, Verein", "Verein", {}, true},
        {"one column, Vereinsname with a colon", " Vereinsname:", {}, true},
        {"one column, Club", "CLUB", {}, true},
        {"a name without caption over address captions", "Bezeichnung", {"Ort", "Telefon"}, true},
        {"a club", "Verein für Leibesübungen", {}, false},
        {"a club in a town of a caption's name", "TSV Ort", {"Ort"}, false},
        {"a club named like another caption", "Lauf", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isClubHeading(c.clubName, c.others), c.heading);
    }
}

} // namespace
