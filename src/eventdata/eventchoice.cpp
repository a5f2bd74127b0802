#include "eventdata/eventchoice.h"

#include "db/getters.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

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

} // namespace

void showChooseEventMessage()
{
    ui::MsgBox(QStringLiteral("Bitte eine Veranstaltung auswählen!\r") + kWhereEventsAreChosen,
               ui::OkOnly | ui::Information);
}

void showCreateEventMessage()
{
    ui::MsgBox(QStringLiteral("Bitte zuerst einen Veranstaltung anlegen!\r") + kWhereEventsAreChosen,
               ui::OkOnly | ui::Information);
}
