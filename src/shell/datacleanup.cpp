/*
 * Puts a Yes/No question in front of two deletions; any answer but Yes returns without calling the
 * deletion, and the data stays as it is.
 */
#include "shell/datacleanup.h"

#include "db/deleteall.h"
#include "platform/base/ui.h"

namespace {

bool confirmed(const QString &question)
{
    return ui::MsgBox(question, ui::YesNo | ui::Critical) == ui::Yes;
}

} // namespace

void DB_DeleteAllData()
{
    if (confirmed(QStringLiteral("Wirkliche alle Daten löschen?")))
        deleteAllData();
}

void DB_DeleteUnusedData()
{
    if (confirmed(QStringLiteral("Wirkliche unnötige Daten aus den Stammdaten löschen?")))
        deleteUnusedData();
}
