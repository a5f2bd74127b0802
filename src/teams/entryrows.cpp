/*
 * Helps load team members and relay legs: rows read from a query are appended behind a blank first
 * element, and an entry is cut down to what a member row needs.
 */
#include "teams/entryrows.h"

#include "platform/base/lenienttime.h"

#include <iterator>

ResultRowReader teamRowReader(const dao::Recordset &rows, bool gross)
{
    return ResultRowReader(rows,
                           ResultRowReader::Finish | ResultRowReader::WholeSeconds | ResultRowReader::StartInfo |
                               ResultRowReader::Details | ResultRowReader::ClubKey | ResultRowReader::Attribute,
                           ResultRowReader::Texts::Trimmed, gross);
}

bool appendLoaded(TeilnehmerErgebnisse &rows, TeilnehmerErgebnisse &&selected)
{
    if (selected.empty())
        return false;
    // Reached only with something to append: three rows loaded into an empty array give size 4,
    // with data at 1 to 3.
    if (rows.empty())
        rows.emplace_back();
    rows.reserve(rows.size() + selected.size());
    std::move(selected.begin(), selected.end(), std::back_inserter(rows));
    return true;
}

TeilnehmerErgebnis memberRowOf(const TeilnehmerErgebnis &row)
{
    // Copies everything and then blanks, so a field newly added to the struct reaches member rows
    // unless it is cleared here.
    TeilnehmerErgebnis m = row;
    m.Sortierschluessel.clear();
    m.VE_REF = 0;
    m.KL_REF.clear();
    m.VA_Name.clear();
    m.VA_Ort.clear();
    m.VA_Datum = QDateTime();
    m.LA_REF = 0;
    m.LA_Name.clear();
    m.StaffelName.clear();
    m.StaffelPosition = 0;
    m.StaffelStartNr = 0;
    return m;
}

QString shortDateText(const QDateTime &date)
{
    return date.isValid() ? date.toString(kGermanDateForm) : QString();
}
