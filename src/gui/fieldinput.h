#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// A box bound to a field of the database takes only what the field can hold,
// as the schema describes it, so nothing typed is cut or refused later on
// save: a text field at most its width in characters, a whole-number field
// (Byte, Integer, Long) only a whole number within the field's range, a
// Currency, Single or Double field only a number with a decimal comma (or
// point). A key the box refuses sounds the bell; the box's tool tip names the
// width of a text field when it has none of its own. Pasted text is taken
// only when it fits as a whole. Memo, date and yes/no fields stay free.
// tableField names "Table.Field"; a field the schema does not know throws
// AppError ItemNotFound.
void limitToField(QLineEdit *box, const QString &tableField);

// A box of several lines bound to a text field: it holds at most the field's
// width in characters, a line break counting as one. A change that would make
// it longer (a key, a paste, a drop) is taken back whole, with the bell and a
// German message naming the field and its width. Other field types are left
// free. Throws as above for an unknown field.
void limitToField(QPlainTextEdit *box, const QString &tableField);
// The message a box of several lines gives when a change would overflow it.
QString tooLongForField(const QString &tableField);
