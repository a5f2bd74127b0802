/*
 * Holds input boxes to what a database field can store, while the user is still typing.
 * limitToField looks the field up in the schema and chooses the limit by its type: a maximum
 * length for text, a NumberValidator for numbers. A box of several lines has no such built-in
 * limit, so a PlainTextLimit watches it, takes back a change that overflows and shows the text of
 * tooLongForField. A field the schema does not know raises an AppError before the box is touched.
 * Validators and limiters are children of their box and are deleted with it.
 */
#include "gui/fieldinput.h"

#include "db/fieldlabels.h"
#include "db/schema.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QValidator>
#include <limits>

namespace {

// Whole numbers within a range, or numbers with a fraction; a sign only where
// the range has negatives. An empty box and a lone sign are intermediate: the
// save decides what an empty field means.
class NumberValidator : public QValidator {
public:
    // With decimals above 0 the bounds are not compared with the number; a minimum of 0 or more
    // then only bars the minus sign.
    NumberValidator(qint64 minimum, qint64 maximum, int decimals, QObject *parent)
        : QValidator(parent), m_min(minimum), m_max(maximum), m_decimals(decimals)
    {
    }

    // Invalid makes the line edit refuse the key, while Intermediate lets typing go on. Blanks at
    // the edges are ignored for the check but stay in the input.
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
        // Stays -1 until a separator is met, then counts the digits after it: "12,5" ends with
        // digits 2 and fraction 1. A second separator finds it at 0 or more and is refused.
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
        // With four decimals "1,2345" passes and "1,23456" does not. The cap of 15 whole digits
        // also keeps the conversion below from overflowing.
        if (fraction > m_decimals || digits > 15)
            return Invalid;
        if (m_decimals > 0)
            return Acceptable;
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        // Out of range is refused at once, not left as Intermediate: the ranges used here include
        // 0, so further digits could only lead further away. For 0 to 255, "25" stands and a
        // following 6 is refused.
        if (!ok || value > m_max || value < m_min)
            return Invalid;
        return Acceptable;
    }

private:
    qint64 m_min;
    qint64 m_max;
    int m_decimals;
};

// Turns a missing definition into an error that names the field, so callers can use the reference
// without a check.
const schema::FieldDef &fieldOf(const QString &tableField)
{
    if (const schema::FieldDef *f = schema::findField(tableField))
        return *f;
    throw AppError(err::ItemNotFound, QStringLiteral("limitToField"),
                   QStringLiteral("Element in dieser Auflistung nicht gefunden: %1").arg(tableField));
}

// Marks the limiter among the box's children; limitToField looks for this name to avoid attaching
// a second one.
const QString kLimitName = QStringLiteral("fieldWidthLimit");

// Keeps a box of several lines within a width: the text last accepted is put
// back, with its cursor, when a change overflows. Watches the document, whose
// signals a window blocking the box's own while it fills it does not silence.
class PlainTextLimit : public QObject {
public:
    PlainTextLimit(QPlainTextEdit *box, int width, QString message)
        : QObject(box), m_box(box), m_width(width), m_message(std::move(message)), m_accepted(box->toPlainText())
    {
        setObjectName(kLimitName);
        m_cursor = box->textCursor().position();
        connect(box->document(), &QTextDocument::contentsChanged, this, [this] { changed(); });
        // setPlainText moves the cursor while the old text is put back; without the guard that
        // jump would overwrite the position about to be restored.
        connect(box, &QPlainTextEdit::cursorPositionChanged, this, [this] {
            if (!m_restoring)
                m_cursor = m_box->textCursor().position();
        });
    }

private:
    void changed()
    {
        if (m_restoring)
            return;
        const QString text = m_box->toPlainText();
        // toPlainText gives a line break as a single character, so "ab", a break and "cd" count as
        // 5.
        if (text.size() <= m_width) {
            m_accepted = text;
            return;
        }
        // Must be set before setPlainText, which changes the document and so calls this method
        // again.
        m_restoring = true;
        m_box->setPlainText(m_accepted);
        QTextCursor cursor = m_box->textCursor();
        // The noted position can lie beyond the end of the restored text, and a QTextCursor does
        // not move to a position outside its document.
        cursor.setPosition(std::min<int>(m_cursor, int(m_accepted.size())));
        m_box->setTextCursor(cursor);
        // Cleared before the message, so a change made from here on is checked again.
        m_restoring = false;
        QApplication::beep();
        ui::MsgBox(m_message, ui::OkOnly | ui::Information);
    }

    QPlainTextEdit *m_box;
    int m_width;
    QString m_message;
    QString m_accepted;
    int m_cursor = 0;
    bool m_restoring = false;
};

} // namespace

QString tooLongForField(const QString &tableField)
{
    return QStringLiteral("Das Feld \"%1\" fasst höchstens %2 Zeichen (ein Zeilenwechsel zählt als eines).")
        .arg(fieldLabel(tableField))
        .arg(fieldOf(tableField).size);
}

// A field that is not text, or has no positive size, leaves the box unlimited. A later call for
// another field keeps the first width in force.
void limitToField(QPlainTextEdit *box, const QString &tableField)
{
    const schema::FieldDef &field = fieldOf(tableField);
    if (field.type != dao::FieldType::Text || field.size <= 0)
        return;
    // Once per box, however often it is limited.
    if (box->findChild<QObject *>(kLimitName, Qt::FindDirectChildrenOnly))
        return;
    new PlainTextLimit(box, field.size, tooLongForField(tableField));
    if (box->toolTip().isEmpty())
        box->setToolTip(QStringLiteral("maximal %1 Zeichen").arg(field.size));
}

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
        // The box does not own its validator; the parent passed here does. One replaced by a later
        // call stays alive until the box goes.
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
        // The two zeros are no range: with decimals they only keep out a minus sign.
        box->setValidator(new NumberValidator(0, 0, 4, box));
        break;
    case FieldType::Single:
    case FieldType::Double:
        box->setValidator(new NumberValidator(0, 0, 15, box));
        break;
    default:
        // Leaves before the bell is connected, so a box for another type stays as it was.
        return;
    }
    // One bell per refused key, however often the box is limited.
    QObject::disconnect(box, &QLineEdit::inputRejected, nullptr, nullptr);
    // Qt sends inputRejected both for a key the validator refuses and for one beyond the maximum
    // length, so one connection serves text and numbers. The disconnect before it drops all
    // receivers of this signal; a window's own handler has to be connected after this call.
    QObject::connect(box, &QLineEdit::inputRejected, box, [] { QApplication::beep(); });
}
