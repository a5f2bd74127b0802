#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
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

// The grid row of the class with the discipline, as the file holds them now;
// the discipline's cells are empty where the file holds no discipline of that
// key in the class. nullopt when there is no such class (or it has no race).
std::optional<QStringList> storedAgeClassRow(qint32 klRef, qint32 diRef);

// The sort index proposed for a new class of the race: 1 when the race has no
// class, 2 when its highest index is 0, else the highest plus 1.
int GetNextAKSortIdx(qint32 laRef);

// --- saving and deleting a class with its discipline

// The edit panel of the age-class window as texts: the keys of class, race and
// discipline, the class fields and the discipline fields.
struct AgeClassMask {
    QString klRef, laRef, sortIndex;
    QString kz, besch, sex;
    QString jgVon, jgBis, fee;
    QString sonderKz, meisterZeit;
    QString diRef, diKz, diBesch;
};

// Rewrites the panel before a save: the fee trimmed with its first "," as ".";
// keys, sort index, years and fee as the number they read (with "." as decimal
// point), "0" when they are no number; short and long name, sex code and the
// discipline's texts trimmed, "-" when empty. Special code, record time and the
// discipline key stay as they are.
void NormalizeMask(AgeClassMask &mask);

// Updates the class with the panel's key (pU_KL_by_KLRef) or, when none has it,
// inserts it (pI_KL_OhneReferenz) and reads its key back (pS_KL_GetBy_KzBesch).
// An empty special code or record time is stored in the form of empty texts.
// An insert that stores nothing shows "-E- Kann Altersklasse: <long name> nicht
// anlegen!"; a database refusal goes to the common error dialog under
// "SaveAltersklasse". Both answer false with nothing stored.
bool SaveAltersklasse(const AgeClassMask &mask, qint32 &klRef);

// Updates the discipline with the panel's key, moving it to the class (pU_DI_By_DI_Ref),
// or inserts it into the class (pI_DI_OhneReferenz); the key is the updated or the
// inserted row's. False when neither stores a row; database failures pass to the caller.
bool SaveDisziplin(const AgeClassMask &mask, qint32 klRef, qint32 &diRef);

// Stores a discipline: updates the one with the key diRef, moving it to the class
// (pU_DI_By_DI_Ref), or else inserts it into the class (pI_DI_OhneReferenz). The
// stored row's key goes to storedKey (an inserted row's own key, also when its
// class has other disciplines). False when neither stores a row; database
// refusals pass to the caller.
bool storeDisziplin(qint32 diRef, qint32 klRef, const QString &code, const QString &description, qint32 &storedKey);

// Deletes the discipline (pD_DI_By_DI_Ref); true when a row went. A discipline
// that entries refer to is refused by the database (AppError 3200).
bool DeleteDisziplin(qint32 diRef);

// In one transaction: deletes the discipline, then the class, each step going on
// when the database refuses it (a discipline with entries, a class with another
// discipline or entries stays). True when the class was deleted.
bool doDelete(qint32 diRef, qint32 klRef);
