#include "gui/owedplaces.h"

#include "db/placement.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"

bool OwedPlacesRanking::rankEvent(qint32 eventKey)
{
    return run([eventKey] { rankOwedPlaces(eventKey); });
}

bool OwedPlacesRanking::rankEveryEvent()
{
    return run([] { rankEveryOwedEvent(); });
}

bool OwedPlacesRanking::run(const std::function<void()> &rank)
{
    try {
        rank();
        m_failureTold = false;
        return true;
    } catch (const AppError &e) {
        // The ranking's transaction has ended: the box may be shown. Once: an
        // activation after the box would only say it again.
        if (!m_failureTold) {
            m_failureTold = true;
            ui::MsgBox(QStringLiteral("Die Platzierungen konnten nicht berechnet werden; die angezeigten Plätze sind "
                                      "noch nicht richtig.\n\n%1")
                           .arg(e.description),
                       ui::OkOnly | ui::Exclamation);
        }
        return false;
    }
}
