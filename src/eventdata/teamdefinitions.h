#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Small rules of the team definitions that the team definitions window uses.

// The class list of a team definition: "/" followed by each key and a further
// "/" ("/12/15/"); no key gives "/".
QString classListText(const QStringList &klRefs);
// True when "/", the key and "/" occur one after the other in the text ("/3/"
// holds 3 but not 13 or 31).
bool classListHolds(const QString &altersklassen, const QString &klRef);
// The class list after a take-over of the picker's marks: the picker shows
// the classes `shown` (one race, or all) and marks `marked` of them, in its
// order. A class of the stored list the picker does not show stays, so a
// definition over several races keeps its other races' classes; the classes
// stay in their stored order, and those newly marked follow in the picker's.
QString takeOverClasses(const QString &stored, const QStringList &shown, const QStringList &marked);

// The rows of the scoring-mode box: display text and code.
struct ScoringModeRow {
    QString text;
    int code;
};
const std::vector<ScoringModeRow> &scoringModes();
// The display text of a stored code; nullopt for a code outside the table or a
// text that is no number.
std::optional<QString> scoringModeText(const QString &code);

// The sort index proposed for a new team definition of the event: 1 when the
// event has none, 2 when the highest is 0, else the highest + 1. Failures give 1.
qint32 GetNextManSortIdx(qint32 vaRef);
