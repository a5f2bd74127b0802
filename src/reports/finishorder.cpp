#include "reports/finishorder.h"

#include "db/workingdatabase.h"
#include "lists/ResultRowReader.h"
#include "platform/dao/dao.h"

const char *finishOrderQuery(bool overview, bool gross)
{
    if (overview)
        return gross ? "pS_GetGesEinlKlB" : "pS_GetGesEinlKlN";
    return gross ? "pS_GetGesEinlB" : "pS_GetGesEinlN";
}

FinishOrder loadFinishOrder(qint32 vaRef, qint32 laRef, bool overview, bool gross)
{
    dao::QueryDef query = storedQuery(finishOrderQuery(overview, gross));
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    query.setParameter(QStringLiteral("iLA_REF"), laRef);
    query.setParameter(QStringLiteral("iKL_Geschlecht"), QStringLiteral("-"));
    const dao::Recordset rs = query.openRecordset();
    FinishOrder order;
    if (rs.eof())
        return order;
    // The view shows texts only; the reader's time of the basis is the gross
    // one, which all four queries hold.
    const ResultRowReader reader(rs, ResultRowReader::Finish, ResultRowReader::Texts::AsStored, true);
    order.rows.reserve(rs.rows().size());
    order.tree.reserve(rs.rows().size() + 2);
    QString lastClass;
    for (const std::vector<QVariant> &row : rs.rows()) {
        const TeilnehmerErgebnis r = reader.read(row);
        if (order.tree.empty())
            order.tree.emplace_back(r.LA_Name, 1);
        const QString place = QString::number(r.WT_Platz) + QStringLiteral(" (") + r.WT_Zeit + QLatin1Char(')');
        const QString startNr = r.noStartNr ? QString() : QString::number(r.WT_StartNr);
        const QString name = r.TN_Vorname + QStringLiteral(", ") + r.TN_Zuname;
        const QString year = QString::number(r.TN_Jahrgang);
        order.rows.push_back({place, r.KL_Beschreibung, startNr, name, r.TN_Geschlecht, year, r.VE_Name});
        if (order.tree.size() == 1 || r.KL_REF != lastClass) {
            order.tree.emplace_back(r.KL_Beschreibung, 2);
            lastClass = r.KL_REF;
        }
        order.tree.emplace_back(place + QLatin1Char(' ') + startNr + QStringLiteral(" - ") + name +
                                    QStringLiteral(" - ") + year + QStringLiteral(" - ") + r.VE_Name,
                                3);
    }
    return order;
}
