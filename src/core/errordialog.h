#pragma once

#include "platform/base/AppError.h"

#include <QString>

// Shows the common error dialog for the error being handled, with the caller's
// message and its procedure name. Returns "w" when the user chose "&weiter";
// "&beenden" ends the program. Every reporting handler of the program calls it.
QString PRJ_ShowError(const AppError &error, const QString &message, const QString &procedureName);
