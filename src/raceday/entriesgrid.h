#pragma once

#include "core/timetext.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

// The rows of the results screen's entries grid and the split times typed on it.

// The columns before the split times; the split times follow from column 14,
// then "Attribute" and "Sonderwertung".
enum EntriesGridColumn : int {
    ColRef = 0,
    ColStartNr = 1,
    ColName = 2,
    ColVorname = 3,
    ColJahrgang = 4,
    ColVerein = 5,
    ColKlasse = 6,
    ColZeit = 7,
    ColZeitNetto = 8,
    ColPlatz = 9,
    ColDisziplin = 10,
    ColLauf = 11,
    ColSekunden = 12,
    ColStartpass = 13,
    ColFirstSplit = 14,
};

// The cells of one grid row per entry of the event (race and club narrowed
// unless 0), in start-number order or, with a sort field, ascending by that
// field of the query. Times are the millisecond fields as they are stored (the
// grid shows them through entriesGridTimeText); columns 14 to 13 + splitCount
// hold the entry's first split times in the order they were taken ("-" where
// it has fewer); other Null fields give an empty cell. The split times of all
// listed entries come from one query.
std::vector<QVariantList> entriesGridRows(qint32 vaRef, qint32 laRef, qint32 veRef, int splitCount,
                                          const QString &sortField);

// What a time cell of the grid shows: a number of milliseconds as its time
// text at the resolution (Null "00:00:00"), any other value as its text ("-").
QString entriesGridTimeText(const QVariant &cell, Resolution resolution);

// A split time as the user types it: "hh:mm:ss" of exactly eight characters,
// optionally "," and a fraction of one (tenths), two (hundredths) or three
// (milliseconds) digits; a fraction of another length or with other characters
// counts as 0, anything after a second "," is ignored.
struct TypedSplitTime {
    enum Kind { Empty, Invalid, Valid } kind = Empty;
    qint64 ms = 0;
};
TypedSplitTime readSplitTimeText(const QString &text);
