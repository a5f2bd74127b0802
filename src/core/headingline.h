#pragma once

#include <QString>

// A file's heading line is no record: exports of spreadsheets and portals
// begin with the captions of their columns, and a second file pasted behind
// the first brings its own. Case, the white space at either end and a closing
// ":" do not count in a caption.

// The fields of a line that would make a person, as the line holds them.
struct PersonLineFields {
    QString surname;
    QString firstName;
    QString year;
    QString sex;
};

// The surname and first name are the captions "Name" (or "Nachname") and
// "Vorname"; or the year and the sex both hold a word no person has: a year
// with a letter in it and a sex beginning with a letter other than m, w or f
// ("Jahrgang", "Geschlecht"). A year or sex left empty or a "-" makes no
// heading: that is a person whose values are missing.
bool isPersonHeading(const PersonLineFields &fields);

// The club's name is the caption "Name", "Verein" or "Vereinsname".
bool isClubHeading(const QString &name);
