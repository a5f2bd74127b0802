#pragma once

#include "platform/base/errors.h"

#include <QString>
#include <functional>

namespace dao {

// The engine's text for an error number (without detail); German.
QString describeError(int number);

// The German label of a field named "Table.Field", or empty when it has none.
// The layer that knows the program's fields installs it; without one a refusal
// names no field.
using FieldLabels = std::function<QString(const QString &tableField)>;
void setFieldLabels(FieldLabels labels);

// The text of a refused value: describeError, naming the field by its label
// where one is known ("Das Feld \"Beschreibung\" darf keinen Nullwert ...").
QString describeRefusal(int number, const QString &tableField);

// Throws AppError with source "DAO", the German text of the number (naming the
// field), the engine's detail for the error report file and the refused field.
[[noreturn]] void raise(int number, const QString &detail = QString(), const QString &field = QString());

} // namespace dao
