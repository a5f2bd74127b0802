#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace dao {
class Cursor;
class Recordset;
} // namespace dao

// The list filter set every printed list, list file, press list and certificate
// run narrows its rows by: one value, built once by the print window from the
// controls of a page and handed down as it is. The race is chosen by each
// output's query; the filter tests the rest, and a row is kept only when every
// condition holds:
//
// 1. association: the text is "-" exactly, or the club's VE_Landesverbände
//    holds it as a substring (case-sensitive);
// 2. start pass: off, or the row has a start pass (hasStartPass);
// 3. district: off, or the club number's first character equals the reference
//    club number's first character, and the row has a start pass;
// 4. county: the same with the first two characters;
// 5. special ranking: the code trimmed is empty, or equals WT_SonderKz trimmed
//    (case-sensitive). An output without this condition leaves the code empty.
//
// A Null field counts as empty: no association, no club number (matching no
// reference digit), no start pass, no code.
//
// Team and relay scoring take the same value and test it by their own rules
// (teamscoring.h, relayscoring.h).
struct ListFilter {
    QString association = QStringLiteral("-");
    bool startPass = false;
    bool district = false;
    bool county = false;
    QString specialCode;
    // VE_Nummer of the organiser club of the event chosen in the print window.
    QString refClubNumber;
};

// The four fields of a row the filter reads, as the query gives them (Null allowed).
struct ListFilterFields {
    QVariant associations; // VE_Landesverbände
    QVariant clubNumber;   // VE_Nummer
    QVariant startPassNr;  // TN_StartpassNr
    QVariant specialCode;  // WT_SonderKz
};

bool passesListFilter(const ListFilter &filter, const ListFilterFields &row);

// True when the number TN_StartpassNr begins with (blanks skipped) is above 0:
// "12345", "12/7" and "0815" count; "0", "-", " ", "A123", empty and Null do not.
bool hasStartPass(const QVariant &startPassNr);

// VE_Nummer written in decimal without leading zeros; "" for Null or blank.
QString clubNumberText(const QVariant &clubNumber);

// The district (n = 1) and county (n = 2) test: the first n characters of the
// club number (clubNumberText) equal those of the reference. An empty club
// number or reference matches nothing.
bool sameLeadingDigits(const QString &clubNumber, const QString &reference, qsizetype n);

// The filter's columns of a query result, found once by name, for readers of
// many rows. Throws AppError 3265 when the result lacks one of them.
class ListFilterColumns {
public:
    explicit ListFilterColumns(const dao::Recordset &rows);
    explicit ListFilterColumns(const dao::Cursor &rows);
    ListFilterFields fieldsOf(const std::vector<QVariant> &row) const;
    // The columns fieldsOf reads.
    std::vector<std::size_t> columns() const;

private:
    template <class Rows> explicit ListFilterColumns(const Rows &rows, int);

    int m_associations, m_clubNumber, m_startPassNr, m_specialCode;
};
