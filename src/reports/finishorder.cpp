/*
 * Turns the finishers of a race into grid rows and tree lines in one go. loadFinishOrder sets up a
 * selection and visits its results one by one, so both forms keep the selection's order and hold
 * the same entries.
 */
#include "reports/finishorder.h"

#include "lists/finisherselection.h"

namespace {

FinisherSelection finishOrderSelection(qint32 vaRef, qint32 laRef, bool overview, bool gross)
{
    // The view shows the stored places of every entry.
    FinisherSelection selection = FinisherSelection::of(
        overview ? FinisherSelection::Kind::BySex : FinisherSelection::Kind::Overall, vaRef, laRef, std::nullopt);
    selection.gross = gross;
    selection.storedPlaces = true;
    return selection;
}

} // namespace

FinishOrder loadFinishOrder(qint32 vaRef, qint32 laRef, bool overview, bool gross)
{
    FinishOrder order;
    QString lastClass;
    // Each finisher is made into its grid row and tree lines as it is read:
    // the view keeps those texts only.
    finishOrderSelection(vaRef, laRef, overview, gross).visit([&](const TeilnehmerErgebnis &r) {
        if (order.tree.empty())
            order.tree.emplace_back(r.LA_Name, 1);
        const QString place = QString::number(r.WT_Platz) + QStringLiteral(" (") + r.WT_Zeit + QLatin1Char(')');
        // An entry without a start number gets an empty cell instead of the number its record
        // holds.
        const QString startNr = r.noStartNr ? QString() : QString::number(r.WT_StartNr);
        const QString name = r.TN_Vorname + QStringLiteral(", ") + r.TN_Zuname;
        const QString year = QString::number(r.TN_Jahrgang);
        order.rows.push_back({place, r.KL_Beschreibung, startNr, name, r.TN_Geschlecht, year, r.VE_Name});
        // A size of 1 means that just the race line exists, so the first entry gets a class line
        // even if its KL_REF equals the empty start value. Rows of classes A, A, B, A give three
        // class lines.
        if (order.tree.size() == 1 || r.KL_REF != lastClass) {
            order.tree.emplace_back(r.KL_Beschreibung, 2);
            lastClass = r.KL_REF;
        }
        order.tree.emplace_back(place + QLatin1Char(' ') + startNr + QStringLiteral(" - ") + name +
                                    QStringLiteral(" - ") + year + QStringLiteral(" - ") + r.VE_Name,
                                3);
    });
    return order;
}
