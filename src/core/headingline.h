#pragma once

#include <QString>
#include <QStringList>

// A file's heading line is no record: exports of spreadsheets and portals
// begin with the captions of their columns, and a second file pasted behind
// the first brings its own. Only captions tell a heading; a value never does,
// however odd: a person whose year is a word is a person (stored with 1900).

// The four fields of a person as a file form cuts them.
struct PersonFields {
    QString surname;
    QString firstName;
    QString year;
    QString sex;
};

// At least two of the four hold a caption of their own field ("Nachname",
// "Teilnehmer", "Läufer", "Vorname", "Jahrgang", "Geb.-Jahr", "Geb. am",
// "YOB", "Geschlecht", "Geschl.", "Gender", "m/w", …; the German and English
// forms and abbreviations exports write), compared in one Unicode normal form
// (NFKC), by letters and digits alone, without case and without a note in
// brackets ("Geschlecht (m/w)", "Vorname(n)"). A race or club never counts:
// its value names a race of the event or a club ("Lauf", "Verein"). One
// caption alone is no heading either, since a surname may be a caption word
// ("Name", "Jahr", "Läufer"). A year or birth date in digits ("1980", "80")
// makes the line a person's whatever the other fields hold: no caption is a
// number.
bool isPersonHeading(const PersonFields &fields);

// The first line of a club file: its club name alone is the caption of a name
// column ("Name", "Verein", "Vereinsname", "Club"), since a file of that one
// column has no second caption and no club is called so; or two of its fields
// are captions of a club file's columns (name, number, contact, address,
// phone).
bool isClubHeading(const QString &name, const QStringList &otherFields);

// The closing boxes' line for the headings a run passed over:
// "1 Überschriftzeile übergangen.", "3 Überschriftzeilen übergangen."; empty
// for none.
QString headingsPassedOverText(int count);
