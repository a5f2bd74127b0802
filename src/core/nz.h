#pragma once

#include "platform/base/errors.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Null-safe reads of database fields and settings, and small text helpers.
// A value that may be null is a QVariant; null (isNull()) is the database's Null.

// The value as text the way the program shows it: numbers without grouping and
// with a decimal comma, dates "dd.MM.yyyy", times "HH:mm:ss", Booleans "Wahr"/"Falsch".
QString valueText(const QVariant &value);

// Reads the leading number of a text: blanks anywhere in the number are skipped,
// "." is the decimal point, an optional sign and exponent are read, and reading
// stops at the first character that cannot continue the number. A text without a
// leading number gives 0.
double readLeadingNumber(const QString &text);

// The fixed number test of typed numbers, the same in every locale: optional
// blanks around, an optional sign, digits with at most one decimal separator
// ("." or ","), at least one digit. "12", "-3", "12.5", "1,5" and ".5" pass; "",
// "-", "12a", "1.2.3" and "1.000,5" do not.
bool isNumericText(const QString &text);

// A whole number as the settings store keeps it under key: the whole text a
// number, a fraction (decimal comma or point) rounded half to even. A text that
// is no number throws AppError 13 "Typen unverträglich: <key> = "<text>"".
qint64 settingWholeNumber(const QString &text, const QString &key);

// Null gives 0. A text is read as its leading number and rounded half to even;
// a number value loses its fraction (cut toward zero). Throws AppError 6 when the
// result does not fit a 32-bit integer.
qint32 PRJ_NzLong(const QVariant &value);
// The same reading held in 64 bits, for keys, times and sums; AppError 6 only
// beyond that range.
qint64 nzLongWide(const QVariant &value);
// A currency field (four decimals) in ten-thousandths, so sums stay exact;
// Null or blank gives 0.
qint64 currencyUnits(const QVariant &value);

// Null gives " ". Otherwise the value's text without leading and trailing spaces;
// when nothing is left, " " (one blank).
QString PRJ_NzStr(const QVariant &value);

// The text without leading and trailing blanks; other white space (tabs, line
// breaks) stays.
QString trimBlanks(const QString &text);

// The one rule for a person's or a club's name, and an event's name and
// place, from outside (registration files, the download, the text import):
// the white space at either end goes, whatever its kind (blanks, no-break
// spaces, tabs, line breaks), so one person stays one participant, one club
// one club and one event one event however a file or the portal wrote them;
// inside the name nothing changes.
QString outsideName(const QString &text);

// "0" when the value is null or blank; otherwise its text unchanged.
QString PRJ_NzZero(const QVariant &value);

QString PRJ_BoolToJaNein(bool value);

// Replaces "/", "$", "%", "&" and ":" by "_" in the caller's text and returns it.
QString PRJ_ValidFileName(QString &text);
// The same for a text the caller does not keep.
QString PRJ_ValidFileName(const QString &text);

// Every "%" in text becomes valueText ("Platz %" with "3" gives "Platz 3").
QString PRJ_ReplacePercent(const QString &text, const QString &valueText);

// The text from position start (1-based) on, with occurrences of find replaced
// left to right, at most count of them (-1: all). A start below 1 throws AppError 5;
// a text shorter than start gives "". Replacements are not searched again, so a
// replacement that holds the find text is safe.
QString PRJ_Replace(const QString &text, const QString &find, const QString &replacement, int start = 1, int count = -1,
                    Qt::CaseSensitivity compare = Qt::CaseSensitive);

// What PRJ_SplitNext returns when no delimiter is left.
inline const QString splitEndMarker = QStringLiteral("~TWA");

// The part before the first delimiter; text is cut to what follows it. Without a
// delimiter in text, returns the end marker "~TWA" and leaves text unchanged.
QString PRJ_SplitNext(QString &text, const QString &delimiter, Qt::CaseSensitivity compare = Qt::CaseSensitive);

// Splits text at every delimiter into result (index 0 on) and returns it. An empty
// delimiter becomes " ", also in the caller's variable. A limit of -1 gives all
// parts; a positive limit gives at most that many, the last holding the rest.
// Every part is kept as it stands, also one that reads like the end marker.
QStringList PRJ_Split(const QString &text, QStringList &result, QString &delimiter, int limit = -1,
                      Qt::CaseSensitivity compare = Qt::CaseSensitive);
// The same for a delimiter the caller does not keep.
QStringList PRJ_Split(const QString &text, QStringList &result, const QString &delimiter, int limit = -1,
                      Qt::CaseSensitivity compare = Qt::CaseSensitive);

// True when the path names at least one ordinary, not hidden file; "*" and "?"
// in the last part of the path match as wildcards. Folders give false, as does
// any failure of the search.
bool PRJ_FileExists(const QString &path);
