/*
 * Checks values against the schema's definition of their field and answers with a German sentence,
 * or an empty text when nothing is wrong. fieldFault and cutToField both begin at fieldOf, so an
 * unknown field throws whatever the value is. fieldFaults runs fieldFault over a record and
 * gathers at most one fault per value. cutToField shortens a text instead of refusing it, and
 * birthYearFault needs no schema.
 */
#include "db/fieldcheck.h"

#include "db/fieldlabels.h"
#include "db/schema.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"

#include <QHash>
#include <limits>
#include <utility>

namespace {

// Each name is looked up in the schema once: a bulk run checks every field of
// every record. The schema's definitions stay where they are for the whole run.
const schema::FieldDef &fieldOf(const QString &tableField)
{
    // Each thread fills its own table, so no lock is needed. The key is the name as the caller
    // spelled it.
    thread_local QHash<QString, const schema::FieldDef *> known;
    if (const auto it = known.constFind(tableField); it != known.constEnd())
        return **it;
    if (const schema::FieldDef *f = schema::findField(tableField)) {
        known.insert(tableField, f);
        return *f;
    }
    throw AppError(err::ItemNotFound, QStringLiteral("fieldFault"),
                   QStringLiteral("Das Feld \"%1\" ist nicht bekannt.").arg(tableField));
}

// The bounds are 64 bits wide so that a number too large for its field can still be compared.
// Types without a range here give nullopt.
std::optional<std::pair<qint64, qint64>> wholeNumberRange(dao::FieldType type)
{
    switch (type) {
    case dao::FieldType::Byte:
        return std::pair<qint64, qint64>{0, 255};
    case dao::FieldType::Integer:
        return std::pair<qint64, qint64>{std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case dao::FieldType::Long:
        return std::pair<qint64, qint64>{std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    default:
        return std::nullopt;
    }
}

// A byte-order mark counts with them: the readers drop it (decodeOutsideText),
// and one that slipped through would make a name that no longer matches itself.
bool holdsControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        // The category covers tab and line breaks too, so a text of several lines is refused.
        // U+FEFF belongs to the format characters and needs its own test.
        if (c.category() == QChar::Other_Control || c == QChar::ByteOrderMark)
            return true;
    }
    return false;
}

} // namespace

QString fieldFault(const QString &tableField, const QVariant &value)
{
    const schema::FieldDef &field = fieldOf(tableField);
    // Named only in a fault: most values have none.
    const auto label = [&] { return fieldLabel(tableField); };
    const QString text = value.isNull() ? QString() : value.toString();
    if (field.type == dao::FieldType::Text || field.type == dao::FieldType::Memo) {
        if (holdsControlCharacter(text))
            return QStringLiteral("Das Feld \"%1\" enthält ein Steuerzeichen.").arg(label());
        // A size of 0 sets no limit.
        if (field.size > 0 && text.size() > field.size)
            return QStringLiteral("Das Feld \"%1\" ist länger als %2 Zeichen.").arg(label()).arg(field.size);
        if (field.required && !field.allowZeroLength && text.trimmed().isEmpty())
            return QStringLiteral("Das Feld \"%1\" ist leer.").arg(label());
        return QString();
    }
    if (const auto range = wholeNumberRange(field.type)) {
        // A blank number passes before parsing, which would refuse it.
        if (text.trimmed().isEmpty())
            return QString();
        bool whole = false;
        const qint64 number = text.trimmed().toLongLong(&whole);
        // Both texts go into one arg call, so a "%1" inside the value is not taken for a
        // placeholder.
        if (!whole)
            return QStringLiteral("Das Feld \"%1\" enthält keine ganze Zahl: \"%2\".").arg(label(), text);
        // Both bounds are allowed: 255 passes for a Byte, 300 is reported with "0 bis 255".
        if (number < range->first || number > range->second)
            return QStringLiteral("Der Wert %1 im Feld \"%2\" liegt außerhalb des zulässigen Bereichs (%3 bis %4).")
                .arg(number)
                .arg(label())
                .arg(range->first)
                .arg(range->second);
    }
    return QString();
}

QStringList fieldFaults(const QString &table, const std::vector<FieldValue> &values)
{
    QStringList faults;
    for (const FieldValue &v : values) {
        const QString fault = fieldFault(table + QLatin1Char('.') + QString::fromUtf8(v.field), v.value);
        if (!fault.isEmpty())
            faults << fault;
    }
    return faults;
}

QString cutToField(const QString &tableField, const QString &text, QStringList &cut)
{
    const schema::FieldDef &field = fieldOf(tableField);
    if (field.size <= 0 || text.size() <= field.size)
        return text;
    // Blanks at the end carry no meaning: losing them cuts nothing.
    qsizetype end = text.size();
    // With a width of 5, "Meier" and two blanks shrinks from 7 to 5 and is cut silently; "Meier A"
    // stops at 7 and is reported.
    while (end > field.size && text.at(end - 1) == QLatin1Char(' '))
        --end;
    if (end <= field.size)
        return text.left(field.size);
    cut << QStringLiteral("Das Feld \"%1\" wurde nach %2 Zeichen abgeschnitten.")
               .arg(fieldLabel(tableField))
               .arg(field.size);
    return text.left(field.size);
}

QString birthYearFault(qint64 year, int currentYear)
{
    if (year == 0 || (year >= 1900 && year <= currentYear))
        return QString();
    return QStringLiteral("Der Jahrgang %1 ist kein mögliches Geburtsjahr (1900 bis %2).").arg(year).arg(currentYear);
}
