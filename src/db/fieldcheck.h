#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Input from outside (exchange files, imports, portal replies) is checked field
// by field against the rules the schema gives each field before anything of a
// record is stored: the user learns which field is wrong and why, where the
// database would refuse it with an engine error or a text would be cut.

// What is wrong with the value for "Table.Field", one German sentence naming
// the field by its label; empty when the value may be stored. Texts: no control
// character (a NUL included) and no U+FEFF, which every reader of outside
// text drops wherever it stands (decodeOutsideText in
// platform/base/outsidetext.h), not longer than the field, not blank where the
// field must hold a text (Required, no zero-length text). Whole numbers (Byte,
// Integer, Long): a whole number within the type's range. Null counts as empty.
// A field the schema does not know throws AppError ItemNotFound.
QString fieldFault(const QString &tableField, const QVariant &value);

// One value of a record for a field of its table.
struct FieldValue {
    const char *field;
    QVariant value;
};
// Every fault of a record's values for fields of one table, in their order.
QStringList fieldFaults(const QString &table, const std::vector<FieldValue> &values);

// Where input from outside is cut at a text field's width rather than refused
// (registration files, the text import): the value cut to the width of
// "Table.Field"; when it was longer, cut names the field in one German sentence
// for the run's log, else cut stays as it was. A field the schema does not know
// throws AppError ItemNotFound.
QString cutToField(const QString &tableField, const QString &text, QStringList &cut);

// What is wrong with a birth year; empty for none (0) or a year from 1900 to
// currentYear.
QString birthYearFault(qint64 year, int currentYear);
