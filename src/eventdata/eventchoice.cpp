#include "eventdata/eventchoice.h"

#include "db/getters.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"

int fillEventCombos(std::initializer_list<widgets::DataCombo *> combos, bool allEventsRow, bool withPlace)
{
    for (widgets::DataCombo *combo : combos) {
        combo->removeAll();
        if (allEventsRow)
            combo->addRow({kAllEvents, QStringLiteral("0")});
    }
    int count = 0;
    dao::Recordset rs = storedQuery("pS_VA_GetAllValues").openRecordset();
    for (; !rs.eof(); rs.moveNext()) {
        QString text = rs.field(QStringLiteral("VA_Name")).toString();
        if (withPlace)
            text += QLatin1Char(' ') + rs.field(QStringLiteral("VA_Ort")).toString();
        const QString key = rs.field(QStringLiteral("VA_REF")).toString();
        for (widgets::DataCombo *combo : combos)
            combo->addRow({text, key});
        ++count;
    }
    return count;
}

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
