#pragma once

#include "core/timetext.h"
#include "platform/base/AppError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <span>
#include <vector>

// The checks and writes behind the entry mask of the results screen. They take
// the mask's texts as the user typed them; the mask shows the messages.

inline const QString kResultsScreenCaption = QStringLiteral("Teilnehmer für Veranstaltung anmelden");

// A key or number as the mask reads its boxes: the leading number of the text,
// rounded halves to even; 0 for a text without one or beyond 32 bits.
qint32 maskNumber(const QString &text);

// The stored forms of a time box's text; nullopt unless it is a valid time of
// day "hh:mm:ss" (a box with unfilled positions is none).
std::optional<TimeForms> maskTime(const QString &text);

// True for a pass number "0" or "-", one no participant holds, or one whose
// first holder has exactly (letter case included) this surname, first name,
// birth year and sex.
bool CheckStartpassNr(const QString &pass, const QString &surname, const QString &firstName, const QString &year,
                      const QString &sex);

// False when the race has an entry of a participant with this surname, first
// name, birth year and sex (startNr then holds that entry's start number); True
// and 0 otherwise, also when the look-up fails.
bool CheckTeilnMeldung(const QString &surname, const QString &firstName, const QString &year, const QString &sex,
                       qint32 laRef, qint32 &startNr);

// The key of the first entry with that start number in the race (race 0: in
// every race of the event); 0 when there is none.
qint32 GetWTRefByStartNr(const QString &laRef, const QString &startNr, qint32 vaRef);

// Everything a save writes, as the mask holds it.
struct MaskEntry {
    QString wtRef, tnRef, diRef, klRef, laRef, veRef;
    QString startNr, platz;
    int bezahlt = 0, portobezahlt = 0, titelverteidiger = 0;
    QString attribExt, sonderKz;
    QString grossTime, netTime;
    QString surname, firstName, year, sex, pass, info;
    QString clubName, clubCodes;
    qint32 eventKey = 0; // the event whose waiting registration of the person goes
    // The waiting registration taken over into the mask (its event and key),
    // which goes with the save whatever the typing made of its texts, when it
    // is one of eventKey's; 0 for none.
    qint32 registrationEvent = 0, registrationRef = 0;
    // The stored milliseconds behind a time box that shows the stored time: a
    // save keeps them, where a typed time is whole seconds.
    std::optional<qint64> grossMs, netMs;
};

// What a time box shows for no time.
inline const QString kNoTime = QStringLiteral("00:00:00");

// An entry as the file holds it, in the texts the mask shows (times
// "hh:mm:ss", numbers as decimal text, flags 0 or 1), with what the boxes do
// not show: the times' milliseconds and the names of its keys' rows.
struct StoredEntry {
    MaskEntry values;
    qint64 grossMs = 0;
    qint64 netMs = 0;
    QString participant, raceName, className, discipline;
};

// How a value reads from its column of the stored entry: text (Null empty), a
// whole number as decimal text, a flag 0 or 1, a time as its box shows it.
enum class MaskColumn { Text, Number, Flag, Time };

// One value of the mask: where MaskEntry holds it (a text or a flag), the box
// that shows it (its object name in the mask), the column of the stored entry
// it is read from, how the question about values stored meanwhile names it,
// and for a key the name of its row.
struct MaskValue {
    QString MaskEntry::*text = nullptr;
    int MaskEntry::*flag = nullptr;
    const char *box = nullptr;
    const char *column = nullptr;
    MaskColumn reads = MaskColumn::Text;
    const char *label = nullptr; // nullptr: named by another value (the club by its name)
    QString StoredEntry::*rowName = nullptr;
    bool asks = true; // false: taken without a question (the place, which every save ranks anew)
};

// Every value a save writes, each once: the mask loads, shows, gathers and
// empties its boxes by it, and a save holds them against the file by it. The
// entry's own key comes first and never changes under the mask.
std::span<const MaskValue> maskValueTable();

// The entry of that key as the mask loads it; nullopt when the file has none.
std::optional<StoredEntry> readStoredEntry(qint32 wtRef);

// The mask's values in one list, in a fixed order (the event key aside): two
// entries that list the same show the same.
QStringList maskValues(const MaskEntry &entry);

// True when the file holds the entry otherwise than `loaded`, in anything the
// mask writes; the place aside, which every save ranks anew.
bool storedEntryChanged(const StoredEntry &loaded, const StoredEntry &now);

// The mask's values held against what another writer stored since the mask
// read its entry.
struct MaskMerge {
    // What a save writes: the user's typing, and the stored value wherever the
    // user typed nothing over a value that changed.
    MaskEntry merged;
    // The mask's values as shown from the file now: the typed ones stay typed.
    MaskEntry shown;
    // A value other than the place was stored meanwhile: the save asks first.
    bool asks = false;
    // "Zeit (brutto): 00:42:00" for each value stored meanwhile that the
    // question names.
    QStringList changed;
    // The same for each of them the user's typing would replace, with the typed value.
    QStringList typedOver;
};
// loaded: the entry as the mask read it; shown: the mask's values right after;
// typed: its values now; now: the entry as the file holds it now.
MaskMerge mergeWithStored(const StoredEntry &loaded, const MaskEntry &shown, const MaskEntry &typed,
                          const StoredEntry &now);
// The question before a save over values stored meanwhile (Ja saves).
QString storedMeanwhileQuestion(const MaskMerge &merge);
// The same for any writer: what is stored now, what of it the user's input
// replaces (none: the mask shows what is stored, the typing kept), and the
// question it ends with.
QString storedMeanwhileQuestion(const QStringList &changed, const QStringList &typedOver, const QString &question);
// "Zeit (brutto): 00:42:00": a stored time text (WT_Zeit, or WT_ZeitNetto when
// not gross) as that question names it.
QString namedTime(bool gross, const QVariant &stored);
inline const QString kEntryGoneMeanwhile =
    QStringLiteral("Die Wertung wurde inzwischen gelöscht und kann nicht mehr gespeichert werden!\r"
                   "Die Eingaben bleiben in der Maske stehen.");

// The first box whose text the database would refuse, as a German message that
// names it; empty when every box fits. Start number and birth year must be
// whole numbers of 16 bits, the association codes at most 30 characters, the
// club name not empty and no other club's name.
QString maskFieldProblem(const MaskEntry &entry);

// The box a message of the save concerns: the mask puts the focus there.
enum class MaskField { None, GrossTime, NetTime, Race, AgeClass, StartNr, Club };

// One message of the save's checks, shown in a message box of that style
// (ui::Style) and title (empty: the program's), the focus then on its field.
// One without a message refuses the save silently.
struct SaveProblem {
    QString message;
    MaskField field = MaskField::None;
    int style = 0;
    QString title;
};

// What the save's checks found in the mask's entry.
struct SaveCheck {
    // Shown in order; any of them refuses the save. Only the question about a
    // start pass another person holds (style ui::YesNo), when it comes alone,
    // lets the save check on after a Yes.
    std::vector<SaveProblem> problems;
    // The start number the save gives a new entry: the mask shows it, whether
    // the save then goes on or not.
    std::optional<QString> startNr;
    // A new entry of a person the race has already: the mask offers a new
    // entry and the delete again.
    bool alreadyEntered = false;
    // The database failure that ended the checks, shown after the problems.
    std::optional<AppError> failure;

    bool passed() const { return problems.empty() && !failure; }
    bool onlyAsksAboutPass() const;
};

// The checks of a save of the mask's entry, in the order the user meets them:
// a gross time beyond six hours alone; then race, gross and net time and the
// start pass, each said; then an age class of another race than the entry's,
// or a discipline of another class; then, for a new entry, the person already
// in the race and the start number the race gives; then the start number, the
// keys, the club and the boxes the database would refuse (maskFieldProblem).
// passKept: the user has answered Yes to the start-pass question. Reads the
// file, writes nothing.
SaveCheck checkMaskSave(const MaskEntry &entry, bool newEntry, bool passKept = false);

// A write of the save that changed no row or that the database refused: the
// message names the write; error holds the database's failure, if any.
struct WriteRefused {
    QString message;
    std::optional<AppError> error;
};

// Writes club, participant and entry (updated by key, or inserted without one)
// and deletes the person's waiting registration of the event, inside the
// caller's transaction; returns the entry's key found again by race and start
// number. The place is 0 for an entry without a time on the scoring basis. A
// write that changes no row or fails throws WriteRefused naming it, as does an
// age class of another race or a discipline of another class, before anything
// is written; the caller then rolls everything back.
qint32 writeMaskEntry(const MaskEntry &entry, bool grossBasis);

// A stored save: the entry's key, and the failure of ranking its classes again
// if that failed (the entry stays stored).
struct MaskSaved {
    qint32 wtRef = 0;
    std::optional<AppError> rankingFailure;
};
// The entry a save would update is no longer as the mask's values were taken
// from it (or is gone); nothing was written.
struct EntryChangedMeanwhile {};

// Writes the checked entry (writeMaskEntry) in one transaction, then ranks the
// classes the save touched, the entry's class before and after, again. A
// refused or failed write throws as writeMaskEntry does, and nothing is stored.
// expected: the entry as the file held it when the mask's values were merged;
// a file that holds it otherwise now throws EntryChangedMeanwhile.
MaskSaved storeMaskEntry(const MaskEntry &entry, bool grossBasis, const StoredEntry *expected = nullptr);

// A two-character birth year as the mask completes it: "yy" above the current
// year's last two digits gives 19yy, any other number 20yy; two characters that
// are no number give nullopt. Other texts come back trimmed, unchanged.
std::optional<QString> completedBirthYear(const QString &text, int currentYear);

// The relay editor's boxes for an attribute "leg,name,relay number,code": (0)
// the relay start number, (1) the relay name, (2) the leg position, (3) the
// code; an attribute of fewer than four fields gives 0, "", 0, "".
QStringList relayEditorBoxes(const QString &attribute);
// The attribute joined from the boxes as typed, in the order (2), (1), (0), (3).
QString relayAttributeFromBoxes(const QStringList &boxes);
