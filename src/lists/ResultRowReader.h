#pragma once

#include "core/ergebnis.h"
#include "core/timetext.h"

#include <QVariant>
#include <functional>
#include <vector>

namespace dao {
class Cursor;
class Recordset;
} // namespace dao

// Reads the rows of an entry query (an entry joined with its participant, club,
// class, discipline, event and race) into result rows: the one place that knows
// which column fills which member. The columns are found once, by their
// qualified names ("Wertung.WT_StartNr"), which every entry query answers,
// also one that selects the entry's fields twice; a missing column throws
// AppError 3265 when the reader is made. Every value is read Null-safe: a Null
// number is 0, a Null flag False, a Null date no date, a Null text as the
// reader's text reading says.
//
// Every reader fills start number (noStartNr for a Null one), the participant's names and birth year, the
// club's name, class code and description, discipline, event name and place
// and race name; the fields below add the rest.
class ResultRowReader {
public:
    enum Field : unsigned {
        // time text (as stored, Null ""), stored class place, the time of the
        // scoring basis, its reduced time at the ranking resolution, sex, class
        // key as text and sort index, event date
        Finish = 1u << 0,
        EntryKey = 1u << 1,  // WT_REF
        StartInfo = 1u << 2, // title defender flag, the participant's additional info
        // both times, the paid and postage flags; the participant's address,
        // phone and start pass; club number, associations and contact; class
        // sex, birth years and fee; discipline code; race key
        Details = 1u << 3,
        Certificate = 1u << 4, // participant key, class record time, the race's start-number fields
        ClubKey = 1u << 5,     // VE_REF
        Attribute = 1u << 6,   // the relay attribute as stored (Null "")
        // with Finish: the reduced time is the stored gross whole seconds
        // (WT_Sekunden), as the team and relay loaders take it
        WholeSeconds = 1u << 7,
    };

    enum class Texts {
        AsStored, // the lists: a text as stored, Null ""
        Trimmed,  // PRJ_NzStr: without outer blanks, Null or blank " "
    };

    // gross: the scoring basis, gross (WT_MillSek) or net (WT_MillSekNetto)
    // time; read only with Finish.
    ResultRowReader(const dao::Recordset &rows, unsigned fields, Texts texts, bool gross = true);
    ResultRowReader(const dao::Cursor &rows, unsigned fields, Texts texts, bool gross = true);

    // The columns this reading reads, each once: a row read from a cursor
    // needs only these.
    const std::vector<std::size_t> &columns() const { return m_columns; }

    TeilnehmerErgebnis read(const std::vector<QVariant> &row) const;
    // The same into a row the caller holds (as a rule one just placed in its
    // vector): the members of this reading are set, the others left as they are.
    TeilnehmerErgebnis &readInto(const std::vector<QVariant> &row, TeilnehmerErgebnis &into) const;

    // A column found and the member it fills.
    template <typename T> struct Slot {
        std::size_t column;
        T TeilnehmerErgebnis::*member;
    };

private:
    using ColumnOf = std::function<std::size_t(const char *name)>;
    ResultRowReader(const ColumnOf &columnOf, unsigned fields, Texts texts, bool gross);

    unsigned m_fields;
    Texts m_texts;
    Resolution m_ranking = Resolution::Sek;
    std::vector<Slot<QString>> m_textSlots, m_storedTextSlots;
    std::vector<Slot<qint32>> m_numberSlots;
    std::vector<Slot<bool>> m_flagSlots;
    std::size_t m_startNr;
    std::size_t m_basis = 0, m_seconds = 0, m_classKey = 0, m_eventDate = 0, m_fee = 0;
    std::vector<std::size_t> m_columns;
    // The texts of the row read last, per text slot and then the class key.
    mutable std::vector<QString> m_lastTexts;
};

// Fills the four relay members of a row (leg, relay name, relay start number,
// special-ranking code) from its relay attribute WT_AttribExt.
void takeRelayParts(TeilnehmerErgebnis &row);
