/*
 * Fills the print window's combos from the database's stored queries. A routine empties its
 * combos, adds any fixed rows, then copies the query's records in as text through rowsOf, which
 * reads them all before the first one is added. The combos hold the only state, so a query that
 * throws leaves a list with just its fixed rows. The race list has to be filled before the class
 * list, because its rows decide which classes are offered.
 */
#include "printcenter/selectionlists.h"

#include "core/errordialog.h"
#include "db/workingdatabase.h"
#include "gui/controls.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"

#include <QStringList>
#include <vector>

namespace {

QString cellOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// The query's records as rows of the named fields.
std::vector<QStringList> rowsOf(const dao::Recordset &rs, std::initializer_list<const char *> fields)
{
    // Positions are looked up once, then used for each record. Cells follow the order of the names
    // passed in, not the query's: {"VE_Name", "VE_REF"} puts the key in cell 1 wherever the query
    // has it.
    std::vector<std::size_t> columns;
    for (const char *field : fields)
        columns.push_back(std::size_t(rs.fieldIndex(QString::fromUtf8(field))));
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(rs.recordCount()));
    for (const std::vector<QVariant> &record : rs.rows()) {
        QStringList cells;
        for (std::size_t c : columns)
            cells.append(cellOf(record[c]));
        rows.push_back(cells);
    }
    return rows;
}

dao::Recordset openByEvent(const char *name, qint32 vaRef)
{
    dao::QueryDef query = storedQuery(name);
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    return query.openRecordset();
}

// PickLists only refers to the caller's braced list, so it is valid for the duration of the call
// and must not be stored.
void clear(PickLists lists)
{
    for (widgets::DataCombo *list : lists)
        list->removeAll();
}

void addTo(PickLists lists, const QStringList &cells)
{
    for (widgets::DataCombo *list : lists)
        list->addRow(cells);
}

// Caption first, key second, matching the two-column record rows. The key goes through Latin-1, so
// it has to stay plain ASCII.
QStringList fixedRow(const QString &text, const char *key)
{
    return {text, QString::fromLatin1(key)};
}

} // namespace

bool fillClubList(widgets::DataCombo &clubs, qint32 vaRef)
{
    clubs.removeAll();
    clubs.addRow(fixedRow(kAllClubs, "0"));
    const std::vector<QStringList> rows = rowsOf(openByEvent("pS_VE_GetBy_VARef", vaRef), {"VE_Name", "VE_REF"});
    for (const QStringList &cells : rows)
        clubs.addRow(cells);
    // The fixed row does not count: a list showing only "Alle Vereine" returns false.
    return !rows.empty();
}

qint32 fillRaceLists(PickLists lists, PickLists withAllRow, qint32 vaRef)
{
    clear(lists);
    const std::vector<QStringList> rows = rowsOf(openByEvent("pS_LA_GetBy_VARef", vaRef), {"LA_Name", "LA_REF"});
    // Leaves before the fixed row is added, so without races the lists stay empty.
    if (rows.empty())
        return 0;
    // Only the combos in lists were cleared, so those in withAllRow must be among them or they
    // keep old rows. With lists {a, b} and withAllRow {a}, a gets the fixed row and the races, b
    // the races alone.
    addTo(withAllRow, fixedRow(kAllRaces, "0"));
    for (const QStringList &cells : rows)
        addTo(lists, cells);
    return rows.front().at(1).toInt();
}

void fillClassList(widgets::DataCombo &classes, qint32 laRef, const widgets::DataCombo &races)
{
    classes.removeAll();
    classes.addRow(fixedRow(kAllClasses, "0"));
    classes.addRow(fixedRow(kAllClassesSorted, "9999"));
    dao::QueryDef query = storedQuery("pS_KLGetByLARefAndWT");
    query.setParameter(QStringLiteral("iLA_REF"), laRef);
    // Reads the race combo, which must already hold the current event's races.
    const ClassesOfListedRaces offered(laRef, &races);
    for (const QStringList &cells : rowsOf(query.openRecordset(), {"KL_Beschreibung", "KL_REF", "LA_REF"}))
        if (offered.holds(cells.at(2).toInt()))
            classes.addRow(cells);
    // Of all races: "Männer" of two races show their races.
    tellClassesApartByRace(&classes);
}

void fillAssociationLists(PickLists lists)
{
    clear(lists);
    addTo(lists, fixedRow(kNoAssociation, "-"));
    const dao::Recordset rs = storedQuery("pS_LVA_GetAllValues").openRecordset();
    for (const QStringList &cells : rowsOf(rs, {"LVA_Beschreibung", "LVA_Kz"}))
        addTo(lists, cells);
    // Runs after the last row is in, so that the whole list can be compared.
    for (widgets::DataCombo *list : lists)
        tellAssociationsApart(list);
}

void fillListModeLists(widgets::DataCombo &teams, widgets::DataCombo &relays)
{
    teams.removeAll();
    relays.removeAll();
    // Three cells, because the layouts below bring name, description and key: the mode's code sits
    // in the key column and the description stays empty.
    teams.addRow({kPrintList, QString(), QStringLiteral("-")});
    relays.addRow({kPrintStartList, QString(), QStringLiteral("S")});
    relays.addRow({QStringLiteral("Ergebinsliste drucken"), QString(), QStringLiteral("-")});
    relays.addRow({QStringLiteral("HTML-Liste drucken"), QString(), QStringLiteral("H")});
    relays.addRow({QStringLiteral("CSV-Liste drucken"), QString(), QStringLiteral("C")});
    const dao::Recordset rs = storedQuery("pS_UK_GetAllValues").openRecordset();
    for (const QStringList &cells : rowsOf(rs, {"UK_Name", "UK_Beschreibung", "UK_REF"})) {
        teams.addRow(cells);
        relays.addRow(cells);
    }
}

void fillTeamList(widgets::DataCombo &teams, qint32 vaRef)
{
    teams.removeAll();
    teams.addRow(fixedRow(kAllTeams, "-"));
    for (const QStringList &cells : rowsOf(openByEvent("pS_MA_GetBy_VARef", vaRef), {"MA_Beschreibung", "MA_REF"}))
        teams.addRow(cells);
}

void fillLabelLayoutList(widgets::DataCombo &labels)
{
    // Only AppError is reported here; any other exception still reaches the caller.
    try {
        labels.removeAll();
        const dao::Recordset rs = storedQuery("pS_LABEL_AllValues").openRecordset();
        // The key is cell 0 here, whereas the other lists have it behind the text.
        for (const QStringList &cells :
             rowsOf(rs, {"LB_REF", "LB_Name", "LB_Besch", "LB_Hintergrund", "LB_Orient", "LB_VerschRechts",
                         "LB_VerschUnten", "LB_AnzHorizontal", "LB_AnzVertikal"}))
            labels.addRow(cells);
    } catch (const AppError &error) {
        // A table or the stored query itself missing: an old or damaged file.
        const bool missing = error.number == err::TableNotFound || error.number == err::ItemNotFound;
        const QString message = missing ? QStringLiteral("Versuchen Sie es mit einer neuen Datenbank oder SQL-Queries "
                                                         "neu einlesen.")
                                        : QString();
        PRJ_ShowError(error, message, QStringLiteral("FillComboEtikette"));
    }
}

void fillCertificateLayoutList(widgets::DataCombo &layouts)
{
    layouts.removeAll();
    const dao::Recordset rs = storedQuery("pS_UK_GetAllValues").openRecordset();
    for (const QStringList &cells : rowsOf(rs, {"UK_Name", "UK_Beschreibung", "UK_REF"}))
        layouts.addRow(cells);
}

void fillSexList(widgets::DataCombo &sexes)
{
    sexes.removeAll();
    // The umlauts need fromUtf8; fromLatin1 would garble "männlich". These rows have no key cell,
    // so the text itself is the choice.
    for (const char *choice : {"alle", "männlich", "weiblich"})
        sexes.addRow({QString::fromUtf8(choice)});
}

void fillSpecialCodeLists(PickLists lists, qint32 vaRef)
{
    clear(lists);
    // Every row has the same key, so only the text tells two codes apart.
    for (const QStringList &cells : rowsOf(openByEvent("pS_KL_SonderKz_GetBy_LARef", vaRef), {"KL_SonderKz"}))
        addTo(lists, {cells.front(), QStringLiteral("0")});
}
