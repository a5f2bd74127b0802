#pragma once

#include <QString>

// A person's year field in a file from outside (registration files, the text
// import): a year in digits ("1980", "80"), or a birth date in digits, as
// exports with a "Geb. am" column write it ("01.02.1980", "1.2.1980",
// "1980-02-01", "01/02/1980", "01.02.80"). The heading rule and the readers
// take it alike.

// Digits with nothing among them but ".", "-", "/" and blanks: a value of the
// year field, which no caption is.
bool isYearValue(const QString &field);

// The year's digits as the field writes them: the field without its outer
// blanks when it is digits alone, the year of a birth date (the last group of
// day, month and year; the first of year, month and day); empty for a field
// that holds no year in digits.
QString yearDigits(const QString &field);
