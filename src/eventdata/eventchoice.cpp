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

void showChooseEventMessage()
{
    ui::MsgBox(
        QStringLiteral("Bitte eine Veranstaltung auswählen!\rMenü: Grundeinstellungen -> Veranstaltung auswählen"),
        ui::OkOnly | ui::Information);
}
