#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The forms in which a text is taken for a time of day or a date wherever any
// of them will do: a stored time text read back, a text converted for a date
// field. One list, so every reader takes the same texts.

enum class SecondFraction { None, Milliseconds };

// "HH:mm:ss", "H:mm:ss", "HH:mm" or "H:mm"; with Milliseconds also
// "HH:mm:ss.zzz". An invalid time for any other text.
QTime lenientTimeOfDay(const QString &text, SecondFraction fraction = SecondFraction::None);
// "dd.MM.yyyy", "d.M.yyyy" or "yyyy-MM-dd"; an invalid date for any other text.
QDate lenientDate(const QString &text);
