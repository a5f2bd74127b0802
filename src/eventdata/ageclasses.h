#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// The routines of the age-class window that work on values and stored data,
// apart from the window so that tests call them directly. Database failures
// pass to the caller as AppError.

// One column of the age-class grid: its caption and the field of pS_frmPrefsKl
// it shows (a name the join returns twice is qualified with its table).
struct AgeClassColumn {
    const char *caption;
    const char *field;
};
// The fifteen columns in grid order; the fee's caption is completed by
// feeCaption().
inline constexpr int kAgeClassColumnCount = 15;
extern const AgeClassColumn kAgeClassColumns[kAgeClassColumnCount];
// Indexes of the columns the window reads back.
namespace klcol {
constexpr int KlRef = 0, LaRef = 1, LaName = 2, Sort = 3, Kz = 4, Besch = 5, Sex = 6, JgVon = 7, JgBis = 8, Fee = 9,
              DiRef = 10, DiKz = 11, DiBesch = 12, SonderKz = 13, MeisterZeit = 14;
}

// "Startgeld (" + the currency of setting Urkundendruck/Währung ("DM") + ")".
QString feeCaption();

// A fee as the grid shows it: no leading zeros, two decimals after a decimal
// comma, one trailing blank (12.5 -> "12,50 ", 0 -> ",00 "); Null is empty.
QString feeText(const QVariant &fee);

// The grid rows of an event's classes and disciplines (race 0: all races of the
// event), one per discipline, each as the fifteen cell texts. Unsorted rows come
// in the query's order; with a sort field, ascending by that field (numbers by
// value, texts in German order, Null first).
std::vector<QStringList> ageClassGridRows(qint32 vaRef, qint32 laRef, const QString &sortField = QString());

// The sort index proposed for a new class of the race: 1 when the race has no
// class, 2 when its highest index is 0, else the highest plus 1.
int GetNextAKSortIdx(qint32 laRef);

// A birth year typed with two digits becomes a full year (above this year's last
// two digits 19yy, else 20yy); any other text comes back as it is.
QString fullBirthYearText(const QString &text, int currentYear);
