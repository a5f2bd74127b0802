#pragma once

#include <QString>

class QLineEdit;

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
