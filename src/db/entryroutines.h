#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The relay attribute of an entry (WT_AttribExt) split into its four parts. The
// two texts are always exactly 80 characters, padded with blanks; users trim them.
struct AttribExtWerte {
    qint32 StaffelPosition = 0; // leg position
    QString StaffelName;        // relay name
    qint32 StaffelStartNr = 0;  // relay start number
    QString StaffelSoWe;        // special-ranking code
};

// Split times of an entry as time texts at the list resolution: texts[1..n] hold
// them in recording order, texts[0] stays empty. Without split times the list is
// cut to its first element (one empty element when it was empty). Database
// failures pass to the caller.
void PRJ_GetZZTexte(qint64 wtRef, QStringList &texts);

// True when the entry has split times; values[0..n-1] then hold their stored
// milliseconds. Without split times the list is left as it was.
bool PRJ_GetZZMillSek(qint64 wtRef, QVariantList &values);

// Sum of the entry's split times in milliseconds (rounded halves to even), 0 when
// it has none.
qint64 PRJ_GetZZSumme(qint64 wtRef);

// Leg position, relay name, relay start number and code of "pos,name,nr,code".
// Null, blank or fewer than four parts give 0, blanks, 0, blanks; parts beyond the
// fourth are ignored; a number part is its leading number, rounded halves to even.
AttribExtWerte PRJ_ParseAttribExt(const QVariant &attribute);

// The portal's sex code: "w" for 0, "m" for 1, "0" for anything else.
QString PRJ_GeschlechtKz(qint32 code);

// The highest start number of the current event; 1 when its entries have none yet
// (so the first number handed out is 2), 0 when it has no entry or the query
// cannot run. Never fails.
qint32 PRJ_GetMaxStartNr();
// The same for the given event.
qint32 PRJ_GetMaxStartNr(qint32 vaRef);
