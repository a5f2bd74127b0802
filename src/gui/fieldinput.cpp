#include "gui/fieldinput.h"

#include "db/schema.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"

#include <QApplication>
#include <QLineEdit>
#include <QValidator>
#include <limits>

namespace {

// Whole numbers within a range, or numbers with a fraction; a sign only where
// the range has negatives. An empty box and a lone sign are intermediate: the
// save decides what an empty field means.
class NumberValidator : public QValidator {
public:
    NumberValidator(qint64 minimum, qint64 maximum, int decimals, QObject *parent)
        : QValidator(parent), m_min(minimum), m_max(maximum), m_decimals(decimals)
    {
    }

    State validate(QString &input, int &) const override
    {
        const QString text = input.trimmed();
        if (text.isEmpty())
            return Intermediate;
        int at = 0;
        if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
            if (text[0] == QLatin1Char('-') && m_min >= 0)
                return Invalid;
            ++at;
        }
        if (at == text.size())
            return Intermediate;
        int digits = 0;
        int fraction = -1;
        for (; at < text.size(); ++at) {
            const QChar c = text[at];
            if (c.isDigit()) {
                if (fraction >= 0)
                    ++fraction;
                else
                    ++digits;
            } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && m_decimals > 0 && fraction < 0) {
                fraction = 0;
            } else {
                return Invalid;
            }
        }
        if (fraction > m_decimals || digits > 15)
            return Invalid;
        if (m_decimals > 0)
            return Acceptable;
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (!ok || value > m_max || value < m_min)
            return Invalid;
        return Acceptable;
    }

private:
    qint64 m_min;
    qint64 m_max;
    int m_decimals;
};

const schema::FieldDef &fieldOf(const QString &tableField)
{
    if (const schema::FieldDef *f = schema::findField(tableField))
        return *f;
    throw AppError(err::ItemNotFound, QStringLiteral("limitToField"),
                   QStringLiteral("Element in dieser Auflistung nicht gefunden: %1").arg(tableField));
}

} // namespace

void limitToField(QLineEdit *box, const QString &tableField)
{
    const schema::FieldDef &field = fieldOf(tableField);
    using dao::FieldType;
    switch (field.type) {
    case FieldType::Text:
        box->setMaxLength(field.size);
        if (box->toolTip().isEmpty())
            box->setToolTip(QStringLiteral("maximal %1 Zeichen").arg(field.size));
        break;
    case FieldType::Byte:
        box->setValidator(new NumberValidator(0, 255, 0, box));
        break;
    case FieldType::Integer:
        box->setValidator(
            new NumberValidator(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(), 0, box));
        break;
    case FieldType::Long:
        box->setValidator(
            new NumberValidator(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), 0, box));
        break;
    case FieldType::Currency:
        box->setValidator(new NumberValidator(0, 0, 4, box));
        break;
    case FieldType::Single:
    case FieldType::Double:
        box->setValidator(new NumberValidator(0, 0, 15, box));
        break;
    default:
        return;
    }
    // One bell per refused key, however often the box is limited.
    QObject::disconnect(box, &QLineEdit::inputRejected, nullptr, nullptr);
    QObject::connect(box, &QLineEdit::inputRejected, box, [] { QApplication::beep(); });
}
