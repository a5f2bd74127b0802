/*
 * Converts loosely typed values to the form a column of a given FieldType stores, and maps SQL
 * type names to those types. convertValue passes Null through, then sends numeric targets through
 * toNumber and date texts through parseDateTime. What cannot be read raises ConversionError, and a
 * whole number outside its type's range raises Overflow. Dates leave as text and Booleans as -1 or
 * 0, so callers must not expect a QDateTime or a bool back.
 */
#include "platform/base/lenienttime.h"
#include "platform/base/rounding.h"
#include "platform/dao/dao.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <limits>

namespace dao {

namespace {

// Day zero of the numeric date form: dates count days from here, and a time without a date is
// placed on this day.
const QDateTime kDateZero(QDate(1899, 12, 30), QTime(0, 0));

[[noreturn]] void conversionError(const QVariant &value, FieldType type)
{
    raise(err::ConversionError, QStringLiteral("%1 -> %2").arg(value.toString()).arg(static_cast<int>(type)));
}

[[noreturn]] void overflow(const QVariant &value)
{
    raise(err::Overflow, value.toString());
}

// Number read from a text: "." or "," as the decimal point, blanks around ignored.
bool parseNumber(const QString &text, double &out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (!t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    out = t.toDouble(&ok);
    return ok && std::isfinite(out);
}

// Tries the exact forms first, then a date alone at midnight, then a time alone on day zero. An
// invalid QDateTime means that none matched; the caller raises the error.
QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    static constexpr QStringView forms[] = {kStoredDateTimeForm, u"yyyy-MM-ddTHH:mm:ss", u"yyyy-MM-dd HH:mm:ss.zzz",
                                            kGermanDateTimeForm, u"dd.MM.yyyy HH:mm",    u"yyyy-MM-dd HH:mm"};
    for (const QStringView f : forms) {
        QDateTime d = QDateTime::fromString(t, f);
        if (d.isValid())
            return d;
    }
    if (const QDate d = lenientDate(t); d.isValid())
        return QDateTime(d, QTime(0, 0));
    if (const QTime tm = lenientTimeOfDay(t, SecondFraction::Milliseconds); tm.isValid())
        return QDateTime(kDateZero.date(), tm);
    return {};
}

// The number behind a value of any source type. The target type matters only for the yes/no words
// and for the error text.
double toNumber(const QVariant &value, FieldType type)
{
    // True counts as -1, so it has to be caught here; isNumber leaves Bool out.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (isNumber(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate ||
        value.typeId() == QMetaType::QTime) {
        // Days since the engine's day zero, the time as the fraction.
        QDateTime d =
            value.typeId() == QMetaType::QTime ? QDateTime(kDateZero.date(), value.toTime()) : value.toDateTime();
        // 86400000 is the milliseconds of a day: 31 December 1899, 06:00 is 108000000 ms after day
        // zero and gives 1.25.
        return kDateZero.msecsTo(d) / 86400000.0;
    }
    double out = 0;
    const QString text = value.toString();
    if (parseNumber(text, out))
        return out;
    // Words are tried after digits and for Boolean targets only, so "ja" converts for a Boolean
    // but raises ConversionError for a Long.
    if (type == FieldType::Boolean) {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("wahr") || t == QLatin1String("yes") ||
            t == QLatin1String("ja"))
            return -1;
        if (t == QLatin1String("false") || t == QLatin1String("falsch") || t == QLatin1String("no") ||
            t == QLatin1String("nein"))
            return 0;
    }
    conversionError(value, type);
}

} // namespace

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

QString dateTimeText(const QDateTime &value)
{
    return value.toString(kStoredDateTimeForm);
}

FieldType parseTypeName(const QString &name)
{
    // A length is cut off before the lookup: "VARCHAR(50)" becomes "varchar" and yields Text.
    QString n = name.trimmed().toLower();
    const qsizetype paren = n.indexOf(QLatin1Char('('));
    if (paren >= 0)
        n = n.left(paren).trimmed();
    static const QHash<QString, FieldType> names = {
        {QStringLiteral("bit"), FieldType::Boolean},
        {QStringLiteral("yesno"), FieldType::Boolean},
        {QStringLiteral("boolean"), FieldType::Boolean},
        {QStringLiteral("logical"), FieldType::Boolean},
        {QStringLiteral("byte"), FieldType::Byte},
        {QStringLiteral("tinyint"), FieldType::Byte},
        {QStringLiteral("short"), FieldType::Integer},
        {QStringLiteral("integer"), FieldType::Integer},
        {QStringLiteral("smallint"), FieldType::Integer},
        {QStringLiteral("integer2"), FieldType::Integer},
        {QStringLiteral("long"), FieldType::Long},
        {QStringLiteral("int"), FieldType::Long},
        {QStringLiteral("integer4"), FieldType::Long},
        {QStringLiteral("counter"), FieldType::Long},
        {QStringLiteral("currency"), FieldType::Currency},
        {QStringLiteral("money"), FieldType::Currency},
        {QStringLiteral("single"), FieldType::Single},
        {QStringLiteral("ieeesingle"), FieldType::Single},
        {QStringLiteral("real"), FieldType::Single},
        {QStringLiteral("double"), FieldType::Double},
        {QStringLiteral("ieeedouble"), FieldType::Double},
        {QStringLiteral("float"), FieldType::Double},
        {QStringLiteral("number"), FieldType::Double},
        {QStringLiteral("datetime"), FieldType::Date},
        {QStringLiteral("date"), FieldType::Date},
        {QStringLiteral("time"), FieldType::Date},
        {QStringLiteral("text"), FieldType::Text},
        {QStringLiteral("char"), FieldType::Text},
        {QStringLiteral("varchar"), FieldType::Text},
        {QStringLiteral("string"), FieldType::Text},
        {QStringLiteral("memo"), FieldType::Memo},
        {QStringLiteral("longtext"), FieldType::Memo},
        {QStringLiteral("longbinary"), FieldType::LongBinary},
        {QStringLiteral("binary"), FieldType::LongBinary},
    };
    auto it = names.find(n);
    // The error carries the name as the caller wrote it, not the shortened lower-case one.
    if (it == names.end())
        raise(err::ConversionError, name);
    return *it;
}

// Same conversion, but an error is raised again with its number and detail kept and the field name
// added, so the message can tell which column failed.
QVariant convertValue(const QVariant &value, FieldType type, const QString &field)
{
    if (field.isEmpty())
        return convertValue(value, type);
    try {
        return convertValue(value, type);
    } catch (const AppError &e) {
        raise(e.number, e.detail, field);
    }
}

QVariant convertValue(const QVariant &value, FieldType type)
{
    // Null stays Null for every type. An empty text is not Null: numeric and date targets reject
    // it, while Text keeps it.
    if (!value.isValid() || value.isNull())
        return {};
    switch (type) {
    case FieldType::Boolean:
        // Every number other than zero becomes -1, so stored Booleans compare equal whatever
        // number they came from.
        return toNumber(value, type) != 0.0 ? -1 : 0;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        // Rounding comes before the range check: for a Byte, 255.4 becomes 255 and passes, while
        // 256 overflows.
        const double r = roundHalfEven(toNumber(value, type));
        double lo = -2147483648.0, hi = 2147483647.0;
        if (type == FieldType::Byte) {
            lo = 0;
            hi = 255;
        } else if (type == FieldType::Integer) {
            lo = -32768;
            hi = 32767;
        }
        // This check must precede the cast, because casting a double that does not fit an int is
        // undefined in C++.
        if (!std::isfinite(r) || r < lo || r > hi)
            overflow(value);
        return static_cast<int>(r);
    }
    case FieldType::Currency:
        // Keeps four decimals: 1.23456 is scaled to 12345.6, rounded to 12346 and returned as
        // 1.2346.
        return roundHalfEven(toNumber(value, type) * 10000.0) / 10000.0;
    case FieldType::Single:
        // The detour through float drops the digits a Single cannot hold, so 0.1 comes back as
        // about 0.100000001.
        return static_cast<double>(static_cast<float>(toNumber(value, type)));
    case FieldType::Double:
        return toNumber(value, type);
    case FieldType::Date: {
        QDateTime d;
        switch (value.typeId()) {
        case QMetaType::QDateTime:
            d = value.toDateTime();
            break;
        case QMetaType::QDate:
            d = QDateTime(value.toDate(), QTime(0, 0));
            break;
        case QMetaType::QTime:
            d = QDateTime(kDateZero.date(), value.toTime());
            break;
        case QMetaType::QString:
            // A text is read as a date here and never as a count of days; only values of a numeric
            // type take that way below.
            d = parseDateTime(value.toString());
            break;
        default:
            // The reverse of toNumber: 1.25 days are 108000000 ms, hence 31 December 1899, 06:00.
            // Other types, Bool among them, leave d invalid and end in the error.
            if (isNumber(value))
                d = kDateZero.addMSecs(static_cast<qint64>(std::llround(value.toDouble() * 86400000.0)));
        }
        if (!d.isValid())
            conversionError(value, type);
        return dateTimeText(d);
    }
    case FieldType::Text:
    case FieldType::Memo:
        switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QDateTime:
            return dateTimeText(value.toDateTime());
        case QMetaType::QDate:
            return value.toDate().toString(kStoredDateForm);
        case QMetaType::QTime:
            return value.toTime().toString(kTimeOfDayForm);
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen significant digits hide binary noise: the sum of 0.1 and 0.2 is written as
            // 0.3.
            return QString::number(value.toDouble(), 'g', 15);
        default:
            return value.toString();
        }
    case FieldType::LongBinary:
        return value.toByteArray();
    }
    conversionError(value, type);
}

} // namespace dao
