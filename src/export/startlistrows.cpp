/*
 * Supplies the headings, row cells and group texts of the start lists, independent of the file
 * format. Headings and cells are chosen separately by list kind, so a column added to one must be
 * added to the other at the same position.
 */
#include "export/startlistrows.h"

#include "lists/finishers.h"

const QStringList &startListHeadings(StartList list)
{
    static const QStringList byClass{QStringLiteral("StNr."), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                                     QStringLiteral("Verein"), QStringLiteral("Info")};
    static const QStringList byClub{QStringLiteral("StNr."), QStringLiteral("Name, Vorname"), QStringLiteral("JG"),
                                    QStringLiteral("AK"),    QStringLiteral("Disziplin"),     QStringLiteral("Info")};
    static const QStringList byRace{QStringLiteral("StNr."), QStringLiteral("Name, Vorname"),
                                    QStringLiteral("JG"),    QStringLiteral("Verein"),
                                    QStringLiteral("AK"),    QStringLiteral("Info")};
    switch (list) {
    case StartList::ByClass:
        return byClass;
    case StartList::ByClub:
        return byClub;
    // The lists by number and by name share these columns.
    default:
        return byRace;
    }
}

QStringList startListCells(StartList list, const TeilnehmerErgebnis &r)
{
    // A missing number must not appear as a figure; the HTML page shows the empty cell as "-".
    const QString startNr = r.noStartNr ? QString() : QString::number(r.WT_StartNr);
    const QString year = QString::number(r.TN_Jahrgang);
    if (list == StartList::ByClass || list == StartList::ByClub) {
        const QString name = r.TN_Vorname + QStringLiteral(", ") + r.TN_Zuname;
        const QString info = r.WT_Titelverteidiger ? QStringLiteral("Titelverteidiger") : QStringLiteral(" ");
        if (list == StartList::ByClass)
            return {startNr, name, year, r.VE_Name, info};
        return {startNr, name, year, r.KL_Beschreibung, r.DI_Besch, info};
    }
    // The info cell joins both parts: "X" with the title mark gives "X Titelverteidiger", and
    // without either part a single blank remains.
    return {startNr,
            listName(r),
            year,
            r.VE_Name.trimmed(),
            r.KL_Kz.trimmed(),
            r.TN_Zusatzinfo.trimmed() +
                (r.WT_Titelverteidiger ? QStringLiteral(" Titelverteidiger") : QStringLiteral(" "))};
}

QString startListGroupText(StartList list, const TeilnehmerErgebnis &r, const QString &classJoin)
{
    // The class list is grouped by its key alone, so the discipline shown is that of the row
    // passed in, even if later rows of the group differ.
    if (list == StartList::ByClass)
        return r.KL_Beschreibung.trimmed() + classJoin + r.DI_Besch.trimmed();
    return startListGroupKey(list, r).trimmed();
}
