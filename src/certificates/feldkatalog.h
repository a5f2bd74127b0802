#pragma once

#include "core/ergebnis.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The fixed vocabulary of what a certificate line can print, and the value of
// each item for one result row. Item texts are stored in the layouts and are
// compared exactly, blanks and case included.

// One row of the designer's catalogue: an item with its kind ("A" every
// certificate, "M" team certificates, "F" a user field; "" for "Gesamtname"),
// a heading ("*** Teilnehmer ***" …) or the blank first row.
struct CatalogueRow {
    QString text;
    QString kind;
    bool heading = false;

    bool operator==(const CatalogueRow &) const = default;
};

// The designer's full catalogue: the blank row, the groups in their order with
// three split items per split time up to splitCount, then the user fields in
// the order given.
std::vector<CatalogueRow> fieldCatalogue(int splitCount, const QStringList &userFieldNames);
// The same with AnzZZ and the stored user fields (pS_UKF_GetAllValues).
std::vector<CatalogueRow> fieldCatalogue();

// What a user field's text can hold between two "§": the groups from
// "*** Teilnehmer ***" through "*** Veranstaltung ***", without the blank row
// and without the three Ja/Nein items of the Wertung group.
std::vector<CatalogueRow> placeholderList(int splitCount);
std::vector<CatalogueRow> placeholderList();

// The split times of one entry as the value rules read them. Loaded on first
// use, so a certificate whose lines name no split time reads nothing.
class SplitTimes {
public:
    // No entry (team and relay member rows): every element empty.
    SplitTimes() = default;
    explicit SplitTimes(qint32 wtRef) : m_wtRef(wtRef) {}

    // AnzZZ + 1 elements (4 when AnzZZ is 0 or less); element i-1 holds split i
    // as time text at the list resolution, "" where the entry has none.
    const QStringList &texts() const;
    // Split i (from 1) in whole milliseconds; nullopt when the entry has no
    // such split or i lies beyond the loaded elements.
    std::optional<qint64> millSek(int split) const;

private:
    qint32 m_wtRef = 0;
    mutable std::optional<QStringList> m_texts;
    mutable std::optional<std::vector<std::optional<qint64>>> m_millSek;
};

// The number i of a split item "WT Zeit<i>", "WT Zeit<i> (netto)" or
// "WT Zeit<i> (brutto)" for i = 1..9; 0 for any other text.
int splitItemNumber(const QString &item);

// True when PU_GetFeldWert has a rule for the item (its value may still be "",
// as for the team items on an entry row). Relay, series and the "sonstige"
// items other than "Text" have none: printers look them up as user fields.
bool hasValueRule(const QString &item);

// The value text of a catalogue item for the row; "" for an item without a rule.
QString PU_GetFeldWert(const QString &item, const TeilnehmerErgebnis &row, const SplitTimes &splits);

// User-field templates read once per certificate run instead of once per line.
class UserFieldTemplates {
public:
    // UKF_Text of the field of that name; "" when there is none.
    QString templateOf(const QString &name);

private:
    QHash<QString, QString> m_read;
};

// The user field's template with every "§item§" replaced by the item's value
// for the row; "-?\?\?-" when no user field has that name or its text is empty.
// Without a cache the template is read from the database.
QString PU_GetUrkundeFeldText(const QString &name, const TeilnehmerErgebnis &row, const SplitTimes &splits,
                              UserFieldTemplates *templates = nullptr);

// What a line prints for a name that no rule resolves.
inline const QString kUnknownField = QStringLiteral("-?\?\?-");
