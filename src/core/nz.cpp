/*
 * Converts loosely typed values to text, numbers and file names under fixed rules for null and
 * blank input, and offers 1-based replace and split helpers. valueText() is the common base for
 * text: PRJ_NzStr(), PRJ_NzZero() and the text branch of nzLongWide() build on it. Numbers in text
 * pass through readLeadingNumber(), then rounding, then a range check, and overflow is raised as
 * AppError. Two notions of blank coexist: some functions ignore only the space character, others
 * tabs and line breaks too.
 */
#include "core/nz.h"

#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/errors.h"
#include "platform/base/lenienttime.h"
#include "platform/base/rounding.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <limits>

namespace {

const QString blank = QStringLiteral(" ");

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// Wider than trimBlanks(): number reading also passes over tabs and line breaks.
bool isBlankChar(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

[[noreturn]] void raiseOverflow(const QString &procedure)
{
    throw AppError(err::Overflow, procedure, QStringLiteral("Überlauf"));
}

qint64 checkedWide(double x, const QString &procedure)
{
    // 2^63 itself does not fit; every double below it does.
    if (!std::isfinite(x) || x < -9223372036854775808.0 || x >= 9223372036854775808.0)
        raiseOverflow(procedure);
    // The check has to come first, since converting a double outside the range of qint64 is
    // undefined in C++.
    return qint64(x);
}

} // namespace

QString valueText(const QVariant &value)
{
    if (isNull(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case QMetaType::Double:
    case QMetaType::Float: {
        // The shortest digits that read back as the same double. 1e20 would come out with an
        // exponent and is therefore written again in full; the point then becomes a comma, so 1.5
        // gives "1,5".
        QString text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        if (text.contains(u'e'))
            text = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        return text.replace(u'.', u',');
    }
    case QMetaType::QDate:
        return value.toDate().toString(kGermanDateForm);
    case QMetaType::QTime:
        return value.toTime().toString(kTimeOfDayForm);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A time of exactly midnight is dropped, so the text does not tell it from a plain date.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(kGermanDateForm);
        return dt.toString(kGermanDateTimeForm);
    }
    default:
        return value.toString();
    }
}

bool isNumericText(const QString &text)
{
    // Accepts "12", "-1,5", "1." and ",5" with blanks around them; refuses "1.234,5", exponents
    // and empty text.
    static const QRegularExpression number(QStringLiteral("^ *[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+) *$"));
    return number.match(text).hasMatch();
}

double readLeadingNumber(const QString &text)
{
    QByteArray number;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlankChar(text.at(i)))
            ++i;
    };
    auto isDigitAt = [&](qsizetype k) { return k < n && text.at(k) >= u'0' && text.at(k) <= u'9'; };
    auto readDigits = [&] {
        bool any = false;
        for (;;) {
            // Blanks inside a number are passed over, so "1 234" reads as 1234.
            skipBlanks();
            if (!isDigitAt(i))
                return any;
            number += char(text.at(i).unicode());
            any = true;
            ++i;
        }
    };

    skipBlanks();
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        number += char(text.at(i).unicode());
        ++i;
    }
    bool digits = readDigits();
    skipBlanks();
    if (i < n && text.at(i) == u'.') {
        ++i;
        number += '.';
        // readDigits() must stand first: with the operands swapped, the short circuit would skip
        // the fraction whenever digits came before the point.
        digits = readDigits() || digits;
    }
    if (!digits)
        return 0.0;
    // An exponent counts only when at least one digit follows it.
    skipBlanks();
    if (i < n && QStringLiteral("eEdD").contains(text.at(i))) {
        qsizetype k = i + 1;
        QByteArray exponent("e");
        auto skipAt = [&] {
            while (k < n && isBlankChar(text.at(k)))
                ++k;
        };
        skipAt();
        if (k < n && (text.at(k) == u'+' || text.at(k) == u'-'))
            exponent += char(text.at(k++).unicode());
        bool any = false;
        for (;;) {
            skipAt();
            if (!(k < n && text.at(k) >= u'0' && text.at(k) <= u'9'))
                break;
            exponent += char(text.at(k++).unicode());
            any = true;
        }
        if (any)
            number += exponent;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (ok)
        return value;
    // Out of the range of a double: keep the sign, the caller reports the overflow.
    return number.startsWith('-') ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

qint64 currencyUnits(const QVariant &value)
{
    if (PRJ_NzZero(value) == QLatin1String("0"))
        return 0;
    // Counts ten-thousandths, so amounts can be compared and added as whole numbers: 12.34 gives
    // 123400. Null and all-blank values have returned 0 above.
    return qint64(roundHalfEven(value.toDouble() * 10000.0));
}

// The type decides the rounding: a double is cut towards zero, so 2.7 gives 2 and -2.7 gives -2,
// while a text is rounded half to even, so "2.7" gives 3, "2.5" gives 2 and "3.5" gives 4. True is
// -1.
qint64 nzLongWide(const QVariant &value)
{
    static const QString procedure = QStringLiteral("PRJ_NzLong");
    if (isNull(value))
        return 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // Checked before the cast, which would otherwise turn a large unsigned value negative.
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            raiseOverflow(procedure);
        return qint64(v);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return checkedWide(std::trunc(value.toDouble()), procedure);
    default:
        return checkedWide(roundHalfEven(readLeadingNumber(valueText(value))), procedure);
    }
}

qint32 PRJ_NzLong(const QVariant &value)
{
    // The wide value is checked once more for 32 bits: 2147483647 passes, 2147483648 raises the
    // overflow.
    const qint64 v = nzLongWide(value);
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        raiseOverflow(QStringLiteral("PRJ_NzLong"));
    return qint32(v);
}

QString trimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // The bound by to matters for a text of blanks only: from reaches the end, the second loop
    // does nothing and the result is empty.
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from);
}

QString outsideName(const QString &text)
{
    // Unlike trimBlanks(), this also removes tabs, line breaks and other white space at the ends.
    return text.trimmed();
}

QString PRJ_NzStr(const QVariant &value)
{
    if (isNull(value))
        return blank;
    const QString text = trimBlanks(valueText(value));
    // The result is never empty: null, empty and all-blank values become one blank, so callers
    // cannot test it with isEmpty().
    return text.isEmpty() ? blank : text;
}

QString PRJ_NzZero(const QVariant &value)
{
    if (isNull(value))
        return QStringLiteral("0");
    const QString text = valueText(value);
    for (QChar c : text) {
        // One character other than a blank returns the text untrimmed, so " 5 " keeps its blanks;
        // a lone tab counts as content.
        if (c != u' ')
            return text;
    }
    return QStringLiteral("0");
}

QString PRJ_BoolToJaNein(bool value)
{
    return value ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

QString PRJ_ValidFileName(QString &text)
{
    // Changes the caller's string itself as well as returning it; the const overload works on a
    // copy. "A/B: 5%" becomes "A_B_ 5_".
    for (QChar &c : text) {
        if (c == u'/' || c == u'$' || c == u'%' || c == u'&' || c == u':')
            c = u'_';
    }
    return text;
}

QString PRJ_ValidFileName(const QString &text)
{
    QString copy = text;
    return PRJ_ValidFileName(copy);
}

QString PRJ_ReplacePercent(const QString &text, const QString &valueText)
{
    if (text == QLatin1String("%"))
        return valueText; // the value itself, not a copy of it
    QString result = text;
    return result.replace(u'%', valueText);
}

QString PRJ_Replace(const QString &text, const QString &find, const QString &replacement, int start, int count,
                    Qt::CaseSensitivity compare)
{
    if (start < 1)
        throw AppError(err::InvalidProcedureCall, QStringLiteral("PRJ_Replace"),
                       QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    if (text.size() < start)
        return QString();
    // Positions count from 1, and the text before start is left out of the result: "abcabc" from 3
    // with "b" to "x" gives "caxc".
    const QString working = text.mid(start - 1);
    // An empty search text would be found at the same place again and again, so it must not reach
    // the loop.
    if (find.isEmpty() || count == 0)
        return working;

    QString result;
    result.reserve(working.size());
    qsizetype from = 0;
    int done = 0;
    // A negative count replaces without limit. The search goes on behind each match in the source,
    // so a replacement containing the search text is not replaced again.
    while (count < 0 || done < count) {
        const qsizetype at = working.indexOf(find, from, compare);
        if (at < 0)
            break;
        result += QStringView(working).mid(from, at - from);
        result += replacement;
        from = at + find.size();
        ++done;
    }
    result += QStringView(working).mid(from);
    return result;
}

// Cuts the first part off the caller's text. "a;b" returns "a" and leaves "b"; the next call
// returns splitEndMarker and leaves "b" in place, so the last part has to be taken from text.
QString PRJ_SplitNext(QString &text, const QString &delimiter, Qt::CaseSensitivity compare)
{
    const qsizetype at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter, 0, compare);
    if (at < 0)
        return splitEndMarker;
    const QString part = text.left(at);
    text.remove(0, at + delimiter.size());
    return part;
}

QStringList PRJ_Split(const QString &text, QStringList &result, QString &delimiter, int limit,
                      Qt::CaseSensitivity compare)
{
    // The default is written back to the caller's variable. It also guarantees progress, as an
    // empty delimiter would match without moving forward.
    if (delimiter.isEmpty())
        delimiter = blank;
    result.clear();
    if (limit == 0)
        return result;
    qsizetype from = 0;
    for (;;) {
        // The last place is kept for the unsplit rest: "a;b;c" with limit 2 gives "a" and "b;c". A
        // negative limit splits fully, and an empty text gives one empty part.
        if (limit > 0 && result.size() == limit - 1)
            break;
        const qsizetype at = text.indexOf(delimiter, from, compare);
        if (at < 0)
            break;
        result.append(text.mid(from, at - from));
        from = at + delimiter.size();
    }
    result.append(text.mid(from));
    return result;
}

QStringList PRJ_Split(const QString &text, QStringList &result, const QString &delimiter, int limit,
                      Qt::CaseSensitivity compare)
{
    QString copy = delimiter;
    return PRJ_Split(text, result, copy, limit, compare);
}

bool PRJ_FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    // Without wildcards the path must be a visible file; a folder or a hidden file does not count.
    // The wildcard branch agrees, since entryList() leaves hidden files out unless asked.
    if (!name.contains(u'*') && !name.contains(u'?'))
        return info.isFile() && !info.isHidden();

    const QDir dir = info.dir();
    if (!dir.exists())
        return false;
    // Only "*" and "?" are wildcards; a trailing ".*" also matches a name without
    // extension. Letter case does not count, as in the search this data comes from.
    QString pattern = name;
    QString tail;
    // The ending becomes optional: "Liste*.*" finds "Liste1.txt" and also "Liste1".
    if (pattern.endsWith(QStringLiteral(".*"))) {
        pattern.chop(2);
        tail = QStringLiteral("(\\..*)?");
    }
    QString regex;
    for (QChar c : pattern) {
        if (c == u'*')
            regex += QStringLiteral(".*");
        else if (c == u'?')
            regex += u'.';
        else
            regex += QRegularExpression::escape(QString(c));
    }
    // Anchored, so the pattern must cover the whole file name and not just a piece of it.
    const QRegularExpression matcher(QRegularExpression::anchoredPattern(regex + tail),
                                     QRegularExpression::CaseInsensitiveOption |
                                         QRegularExpression::DotMatchesEverythingOption);
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString &file : files) {
        if (matcher.match(file).hasMatch())
            return true;
    }
    return false;
}

qint64 settingWholeNumber(const QString &text, const QString &key)
{
    bool ok = false;
    // Tried first because a double holds whole numbers exactly only up to 2^53.
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (ok)
        return n;
    // Comma and point both serve as decimal sign: "2,5" gives 2 and "3,5" gives 4. Unlike
    // PRJ_NzLong(), trailing text is refused, so "12 km" throws, and so does an empty text.
    const double d = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // The bound lies just under 2^63, about 9.22e18, so the conversion to qint64 cannot leave its
    // range.
    if (ok && std::isfinite(d) && std::abs(d) < 9.2e18)
        return qint64(roundHalfEven(d));
    throw AppError(err::TypeMismatch, appTitle(), QStringLiteral("Typen unverträglich: %1 = \"%2\"").arg(key, text));
}
