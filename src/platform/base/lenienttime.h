#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

// The forms of dates and times of day: the fixed ones every date and time is
// shown, printed, written and stored in, and those in which a text is taken
// for a time of day or a date wherever any of them will do (a stored time text
// read back, a text converted for a date field). One list, so every reader
// takes the same texts.

// Shown, printed and written in these, whatever the system's locale.
inline constexpr QStringView kGermanDateForm = u"dd.MM.yyyy";
inline constexpr QStringView kTimeOfDayForm = u"HH:mm:ss";
inline constexpr QStringView kGermanDateTimeForm = u"dd.MM.yyyy HH:mm:ss";
// The engine's text of a date as the file stores it, and its date part.
inline constexpr QStringView kStoredDateTimeForm = u"yyyy-MM-dd HH:mm:ss";
inline constexpr QStringView kStoredDateForm = u"yyyy-MM-dd";
// The forms a date is read in, in the order they are tried.
inline constexpr QStringView kLenientDateForms[] = {kGermanDateForm, u"d.M.yyyy", kStoredDateForm};

enum class SecondFraction { None, Milliseconds };

// "HH:mm:ss", "H:mm:ss", "HH:mm" or "H:mm"; with Milliseconds also
// "HH:mm:ss.zzz". An invalid time for any other text.
QTime lenientTimeOfDay(const QString &text, SecondFraction fraction = SecondFraction::None);
// "dd.MM.yyyy", "d.M.yyyy" or "yyyy-MM-dd"; an invalid date for any other text.
QDate lenientDate(const QString &text);
