#pragma once

#include <QString>
#include <QStringList>

// A file's heading line is no record: exports of spreadsheets and portals
// begin with the captions of their columns, and a second file pasted behind
// the first brings its own. Only captions tell a heading; a value never does,
// however odd: a person whose year is a word is a person (stored with 1900).

// One of the captions exports give their columns (names, year, sex, club,
// race, start pass, chip, e-mail, a club's address; German and English),
// compared without case, the white space at either end and a closing ":" or
// ".". Each is a word no person's name, year or sex holds.
bool isColumnCaption(const QString &field);

// At least two of the line's fields are column captions: one alone may be a
// person's name ("Jahr", "Ort").
bool isHeadingLine(const QStringList &fields);

// The first line of a club file: a heading line, or its club name alone is the
// caption of a name column ("Name", "Verein", "Vereinsname", "Club"), since a
// file of that one column has no second caption and no club is called so.
bool isClubHeading(const QString &name, const QStringList &otherFields);
