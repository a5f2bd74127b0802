#pragma once

#include "core/ergebnis.h"

#include <QVariant>
#include <vector>

namespace dao {
class Recordset;
}

// Reads the result rows of team members and relay legs from a query that
// joins each entry with its participant, club, class, discipline, event and
// race (every field). The columns are found once by name; entry, class and
// race keys by their qualified names, because such a query returns them more
// than once. Null texts read as one blank (PRJ_NzStr), Null numbers as 0, a
// Null date as no date. Throws AppError 3265 when a field is missing.
class EntryRowReader {
public:
    explicit EntryRowReader(const dao::Recordset &rows);

    // Start number, time text and seconds, both times, the time of the scoring
    // basis (gross when gross is set), class place, flags, relay attribute,
    // participant, club, class, discipline, event and race fields.
    TeilnehmerErgebnis read(const std::vector<QVariant> &row, bool gross) const;

    // The raw fields the selections test before reading a row.
    const QVariant &classKey(const std::vector<QVariant> &row) const { return row[m_klRef]; }
    const QVariant &raceKey(const std::vector<QVariant> &row) const { return row[m_laRef]; }
    const QVariant &clubName(const std::vector<QVariant> &row) const { return row[m_veName]; }
    const QVariant &associations(const std::vector<QVariant> &row) const { return row[m_veVerbaende]; }
    const QVariant &clubNumber(const std::vector<QVariant> &row) const { return row[m_veNummer]; }
    const QVariant &startPassNr(const std::vector<QVariant> &row) const { return row[m_tnPass]; }
    const QVariant &grossMs(const std::vector<QVariant> &row) const { return row[m_millSek]; }
    const QVariant &netMs(const std::vector<QVariant> &row) const { return row[m_millSekNetto]; }
    const QVariant &attribute(const std::vector<QVariant> &row) const { return row[m_attrib]; }

private:
    std::size_t m_startNr, m_zeit, m_sekunden, m_millSek, m_millSekNetto, m_platz, m_bezahlt, m_porto, m_titel,
        m_attrib, m_tnVorname, m_tnZuname, m_tnGeschlecht, m_tnJahrgang, m_tnStrasse, m_tnPlz, m_tnOrt, m_tnTel,
        m_tnPass, m_tnInfo, m_veRef, m_veNummer, m_veName, m_veVerbaende, m_veAnsprech, m_veStrasse, m_vePlz, m_veOrt,
        m_veTel, m_veFax, m_veMail, m_veHttp, m_klRef, m_klSort, m_klKz, m_klBesch, m_klGeschlecht, m_klVon, m_klBis,
        m_klGeld, m_diKz, m_diBesch, m_vaName, m_vaOrt, m_vaDatum, m_laRef, m_laName;
};

// A member row of a team or relay record: the entry's own values, without the
// keys, sort key, event, race and relay name, which the record carries.
TeilnehmerErgebnis memberRowOf(const TeilnehmerErgebnis &row);

// The event date as the records carry it: "dd.MM.yyyy", "" without a date.
QString shortDateText(const QDateTime &date);
