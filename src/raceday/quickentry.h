#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

// Routines of the quick entry windows: finding an entry by its start number
// and storing a finish time, a split time or a penalty on it. Each store runs
// in a transaction that a database error rolls back (the error is thrown).

// A start number as typed: the leading number of the text, rounded half to
// even; nullopt when the text is empty or the number lies outside 32 bits.
std::optional<qint32> quickStartNumber(const QString &text);

// True when the text reads as a number: an optional sign, digits and at most one
// decimal comma or point, blanks around it.
bool readsAsNumber(const QString &text);

// The entries of the event with that start number, in all its races, as rows of
// the seven search-grid cells: WT_Ref, the trimmed LA_Name, TN_Vorname,
// TN_Zuname, TN_Jahrgang, VE_Name, LA_Ref.
std::vector<QVariantList> startNumberRows(qint32 vaRef, qint32 startNr);
enum StartNrColumn : int { SnWtRef = 0, SnLauf, SnName, SnVorname, SnJahrgang, SnVerein, SnLaRef };

// The next free millisecond value of a whole second in the race: one above the
// largest stored value of the entries timed in that second, S × 1000 + 1 when
// there is none. On the gross basis the gross fields are read, on the net basis
// the net ones (the fields a store writes).
qint64 GetNextMillSek(qint32 laRef, qint64 seconds, bool gross);

// What a store tells the user in the status bar, or that it was not done.
enum class QuickStore { Stored, NothingChanged, EntryGone, Declined };

// Stores a time typed as "hh:mm:ss" (seconds its whole seconds) with the
// milliseconds typed (0: the next free millisecond of the second). A split
// time adds one split row; a finish time writes the gross or the net trio by
// the scoring basis and keeps the other as stored. The entry is read inside
// the write: when it has a time on that basis, the write is left and
// overwrite is asked with the question to show; after a true the entry is read
// again inside the write, and times stored since the question are asked about
// again, the question naming them. Any answer but true stores nothing.
QuickStore SaveSchnellZeit(qint32 wtRef, const QString &timeText, qint64 seconds, qint64 typedMs, bool split,
                           const std::function<bool(const QString &question)> &overwrite);
inline const QString kQuickOverwriteQuestion =
    QStringLiteral("Der Teilnehmer hat bereits eine Zeit!\r\rSoll die Zeit überschrieben werden?");

// Adds misses × penalty seconds to the entry's time on the scoring basis (a
// missing net time counts as 0). Returns nullopt when the entry is gone; throws
// AppError Overflow, writing nothing, when the new time does not fit 32 bits.
std::optional<QuickStore> SaveStrafZeit(qint32 wtRef, double misses, double penalty);
