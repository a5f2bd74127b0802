/*
 * Looks up events by key and words what the user is told when one is missing. requireEventOfRow
 * throws the same texts that the two information boxes show, so refusal and box always agree.
 */
#include "eventdata/eventchoice.h"

#include "core/nz.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/RowSet.h"

#include <QLineEdit>

std::optional<EventNames> eventNames(qint32 vaRef)
{
    dao::Recordset rs = DB_VA_GetByIndex(vaRef);
    if (rs.eof())
        return std::nullopt;
    return EventNames{rs.field(QStringLiteral("VA_Name")).toString(), rs.field(QStringLiteral("VA_Ort")).toString()};
}

namespace {

// The events window, where an event is made and, by its button, made the current one.
const QString kWhereEventsAreChosen = QStringLiteral("Menü: Grundeinstellungen -> Veranstaltungen -> Default Veranst.");

QString chooseEventText()
{
    return QStringLiteral("Bitte eine Veranstaltung auswählen!\r") + kWhereEventsAreChosen;
}

QString createEventText()
{
    return QStringLiteral("Bitte zuerst einen Veranstaltung anlegen!\r") + kWhereEventsAreChosen;
}

} // namespace

void showChooseEventMessage()
{
    ui::MsgBox(chooseEventText(), ui::OkOnly | ui::Information);
}

void showCreateEventMessage()
{
    ui::MsgBox(createEventText(), ui::OkOnly | ui::Information);
}

void requireEventOfRow(qint32 vaRef)
{
    if (vaRef > 0 && !DB_VA_GetByIndex(vaRef).eof())
        return;
    // Whether the file has any event is asked only after the key has failed, and it decides just
    // the wording.
    const bool anyEvent = !storedQuery("pS_VA_GetAllValues").openRecordset().eof();
    throw AppError(err::ValidationRule, QStringLiteral("Veranstaltung"),
                   anyEvent ? chooseEventText() : createEventText());
}

void giveEventToNewRow(const widgets::RowSet &rows, QLineEdit *eventBox, const QString &key)
{
    // Only a row being added may take the key; an existing row keeps its event.
    if (rows.editMode() != widgets::RowSet::EditMode::Add || PRJ_NzLong(key) <= 0)
        return;
    // A box that already names a stored event is left alone, so the choice fills only an empty or
    // unknown one.
    if (eventNames(PRJ_NzLong(eventBox->text())))
        return;
    eventBox->setText(key);
}
