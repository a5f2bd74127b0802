#include "lists/finishers.h"

#include "core/nz.h"
#include "core/timetext.h"
#include "lists/classplaces.h"
#include "lists/listfilter.h"
#include "platform/dao/dao.h"

TeilnehmerErgebnisse readFinishers(const dao::Recordset &rs, const ListFilter &filter, bool gross, bool storedPlaces)
{
    // Qualified names read the same field in every result query, also where a
    // query selects the entry's fields twice.
    auto column = [&rs](const char *name) { return std::size_t(rs.fieldIndex(QString::fromUtf8(name))); };
    const ListFilterColumns filterColumns(rs);
    const std::size_t wtRef = column("Wertung.WT_REF"), startNr = column("Wertung.WT_StartNr"),
                      timeText = column("Wertung.WT_Zeit"), storedPlace = column("Wertung.WT_Platz"),
                      time = column(gross ? "Wertung.WT_MillSek" : "Wertung.WT_MillSekNetto"),
                      surname = column("TN_Vorname"), firstName = column("TN_Zuname"), sex = column("TN_Geschlecht"),
                      birthYear = column("TN_Jahrgang"), club = column("VE_Name"),
                      classKey = column("Altersklasse.KL_REF"), sortIndex = column("KL_SortIndex"),
                      classCode = column("KL_Kz"), classDescription = column("KL_Beschreibung"),
                      discipline = column("DI_Besch"), eventName = column("VA_Name"), eventPlace = column("VA_Ort"),
                      eventDate = column("VA_Datum"), raceName = column("LA_Name");
    auto text = [](const QVariant &value) { return value.isNull() ? QString() : value.toString(); };
    const Resolution ranking = rankingResolution();
    ClassPlaceCounter places(storedPlaces);
    TeilnehmerErgebnisse result;
    result.reserve(std::size_t(rs.recordCount()));
    for (const std::vector<QVariant> &row : rs.rows()) {
        if (!passesListFilter(filter, filterColumns.fieldsOf(row)))
            continue;
        TeilnehmerErgebnis r;
        r.WT_REF = PRJ_NzLong(row[wtRef]);
        r.WT_StartNr = PRJ_NzLong(row[startNr]);
        r.WT_Zeit = text(row[timeText]);
        r.MillSekBasis = PRJ_NzLong(row[time]);
        r.ZeitReduziert = qint32(millSekToUnit(r.MillSekBasis, ranking));
        r.TN_Vorname = text(row[surname]);
        r.TN_Zuname = text(row[firstName]);
        r.TN_Geschlecht = text(row[sex]);
        r.TN_Jahrgang = PRJ_NzLong(row[birthYear]);
        r.VE_Name = text(row[club]);
        r.KL_REF = QString::number(PRJ_NzLong(row[classKey]));
        r.KL_SortIndex = PRJ_NzLong(row[sortIndex]);
        r.KL_Kz = text(row[classCode]);
        r.KL_Beschreibung = text(row[classDescription]);
        r.DI_Besch = text(row[discipline]);
        r.VA_Name = text(row[eventName]);
        r.VA_Ort = text(row[eventPlace]);
        r.VA_Datum = row[eventDate].toDateTime();
        r.LA_Name = text(row[raceName]);
        r.WT_Platz = places.next(r.KL_REF, r.ZeitReduziert, PRJ_NzLong(row[storedPlace]));
        result.push_back(std::move(r));
    }
    return result;
}

QString listName(const TeilnehmerErgebnis &row)
{
    return row.TN_Vorname.trimmed() + QStringLiteral(", ") + row.TN_Zuname.trimmed();
}
