#include "core/headingline.h"

#include <gtest/gtest.h>

namespace {

// A person's own four fields tell a heading, two of them captions of their
// field, however written: a race or club named like a caption ("Lauf",
// "Verein") never counts, a person whose values are odd, missing or a word
// stays a person, one caption alone ("Jahr", "Name" as a surname) makes no
// heading, and a year of digits makes none whatever the rest holds.
TEST(HeadingLine, TwoCaptionsOfThePersonsFieldsMakeAHeadingAndValuesNever)
{
    const struct {
        const char *name;
        PersonFields fields;
        bool heading;
    } cases[] = {
        {"the window's own captions", {"Name", "Vorname", "Jahrgang", "Geschlecht"}, true},
        {"Familienname and m/w", {"Familienname", "Vorname", "Jahrgang", "m/w"}, true},
        {"Zuname, Jg. and M/W", {"Zuname", "Vorname", "Jg.", "M/W"}, true},
        {"Teilnehmer, Vor-Name, Geb.-Jahr, Geschl.", {"Teilnehmer", "Vor-Name", "Geb.-Jahr", "Geschl."}, true},
        {"Läufer/in, Jahrg., Geschl. without a first name", {"Läufer/in", "", "Jahrg.", "Geschl."}, true},
        {"Athlete, YOB, Gender", {"Athlete", "", "YOB", "Gender"}, true},
        {"Geburtsjahrgang and m/w/d", {"", "Rufname", "Geburtsjahrgang", "m / w / d"}, true},
        {"a year column cut to Geb.", {"", "", "Geb.", "Sex"}, true},
        {"capitals, blanks, colons and dots", {" NACHNAME: ", "vorname.", "", ""}, true},
        {"English captions", {"Last Name", "First  Name", "Year of Birth", "Sex"}, true},
        {"a column of whole names", {"Name, Vorname", "", "Jhg", "Geschlecht"}, true},
        {"a person", {"Roth", "Ute", "1985", "w"}, false},
        {"Jahr as a surname", {"Jahr", "Verena", "1980", "w"}, false},
        {"Ort as a surname", {"Ort", "Olaf", "1975", "m"}, false},
        {"Name as a surname", {"Name", "Nina", "1990", "w"}, false},
        {"Läufer as a surname, a year not known", {"Läufer", "Lars", "k.A.", "m"}, false},
        {"captions in another field's column", {"Jahrgang", "Name", "Vorname", "Jahr"}, false},
        {"a year 'unbekannt', a sex x", {"Schulz", "Alex", "unbekannt", "x"}, false},
        {"a year with letters, sex divers", {"Weber", "Toni", "19xx", "divers"}, false},
        {"a class for a year, Junge for a sex", {"Roth", "Rolf", "U12", "Junge"}, false},
        {"a caption inside a value", {"Namen", "Vornamen", "Jahrgang 1985", "w"}, false},
        {"nothing", {"", "", "", ""}, false},
        // Captions with a note in brackets, each beside one plain caption.
        {"Geschlecht (m/w)", {"Name", "", "", "Geschlecht (m/w)"}, true},
        {"Jahrgang (JJJJ)", {"Name", "", "Jahrgang (JJJJ)", ""}, true},
        {"Sex (M/F)", {"", "Vorname", "", "Sex (M/F)"}, true},
        {"Vorname(n)", {"Nachname", "Vorname(n)", "", ""}, true},
        {"Geb. am", {"Nachname", "", "Geb. am", ""}, true},
        {"a sex caption that is all note", {"Name", "", "", "(m/w)"}, true},
        {"a heading of noted captions only",
         {"Nachname [Pflicht]", "Vorname(n)", "Jahrgang (JJJJ)", "Geschlecht (m/w)"},
         true},
        // A field too long for the normal form is compared as written: its
        // note still goes, and a long value stays a value.
        {"a caption with a long note",
         {"Name", "", "",
          "Geschlecht (m für männlich, w für weiblich, d für divers; bitte nur einen Buchstaben angeben)"},
         true},
        {"a surname of ellipses beside one caption", {QString(100000, QChar(0x2026)), "Vorname", "", ""}, false},
        // One normal form: an umlaut as a letter and a combining diaeresis,
        // letters of full width.
        {"Läufer with a combining diaeresis", {"La\u0308ufer", "", "Jahrg.", ""}, true},
        {"full-width captions", {"\uFF2E\uFF41\uFF4D\uFF45", "\uFF36\uFF4F\uFF52\uFF4E\uFF41\uFF4D\uFF45", "", ""}, true},
        // The length that keeps a field from the normal form is the trimmed
        // field's: a spreadsheet pads its cells.
        {"Läufer with a combining diaeresis padded to 65 characters",
         {QStringLiteral("La\u0308ufer") + QString(58, u' '), "", "Jahrg.", ""},
         true},
        {"Läufer with a combining diaeresis between 60 blanks each side",
         {QString(60, u' ') + QStringLiteral("La\u0308ufer") + QString(60, u' '), "Vorname", "", ""},
         true},
        {"a full-width caption of 11 characters",
         {"Name", "", "\uFF27\uFF45\uFF42\uFF55\uFF52\uFF54\uFF53\uFF4A\uFF41\uFF48\uFF52", ""},
         true},
        {"a caption of 64 characters with a combining diaeresis and a note",
         {QStringLiteral("La\u0308ufer (") + QString(54, u'x') + QStringLiteral(")"), "Vorname", "", ""},
         true},
        // A year of digits is a value: no caption is a number.
        {"Sportler born 1980, sex M/W", {"Sportler", "Sven", "1980", "M/W"}, false},
        {"captions beside a two-digit year", {"Name", "Vorname", "80", "Geschlecht"}, false},
        {"captions beside a birth date", {"Läufer", "", " 01.02.1980 ", "m/w"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isPersonHeading(c.fields), c.heading);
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
        {"one column, Vereinsname with a note", "Vereinsname (vollständig)", {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isClubHeading(c.clubName, c.others), c.heading);
    }
}

} // namespace
