/*
 * Packs an AppError and the caller's texts into one record for the dialog service.
 */
#include "core/errordialog.h"

#include "platform/base/ui.h"

QString PRJ_ShowError(const AppError &error, const QString &message, const QString &procedureName)
{
    return ui::services().showError(
        {error.number, error.source, error.description, message, procedureName, error.detail});
}
