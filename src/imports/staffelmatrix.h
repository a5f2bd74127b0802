#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The leg matrix of the relay import: one row per relay (row r-1 holds relay
// r), one column per leg (column c-1 holds leg c). Rows and columns are
// counted from 0 here; the log and the user count relays and legs from 1.

inline constexpr int AnzWechsel = 5;
// Rows of a fresh matrix; more only by appending them in the grid.
inline constexpr int kStaffelZeilen = 100;
// Relay names one import can number.
inline constexpr int kStaffelNamen = 999;
// Baton numbers run from 0 to this.
inline constexpr int kHoechsterStab = 999;

// Date-times of a cell in a fixed form, whatever the system's locale.
QString legDateTimeText(const std::optional<QDateTime> &dateTime);
std::optional<QDateTime> legDateTime(const QString &text);

// One cell of the matrix. A leg holds five fields: start and end of the leg
// (texts for the eye), start number, seconds and milliseconds; an error cell
// the record's clock time and start number; a cell typed by hand that is
// neither keeps the text as typed. The grid shows each as "|"-joined text.
struct LegCell {
    enum class Kind { Empty, Leg, Error, Invalid };
    Kind kind = Kind::Empty;
    QString start; // leg: field 1
    QString end;   // leg: field 2; error cell: the clock time
    qint64 startNr = 0;
    qint64 seconds = 0;
    qint64 ms = 0;
    QString typed; // invalid: the text as typed

    // A leg whose seconds are its milliseconds rounded (halves to the even number).
    static LegCell leg(const QString &start, const QString &end, qint64 startNr, qint64 ms);
    static LegCell error(const QString &clock, qint64 startNr);
    // A cell from the grid's text: blank is empty; five fields with whole
    // numbers (32 bits) in fields 3 to 5 a leg, "ERROR|clock|number|ERROR" an
    // error cell, anything else invalid.
    static LegCell fromText(const QString &text);

    bool isEmpty() const { return kind == Kind::Empty; }
    bool isLeg() const { return kind == Kind::Leg; }
    QString text() const;
};

class StaffelMatrix {
public:
    StaffelMatrix() { reset(); }

    // kStaffelZeilen empty rows, as after loading and before every import.
    void reset();
    int rowCount() const { return int(m_rows.size()); }
    // The index of the last row the grid shows.
    int LetzteZeile() const { return rowCount() - 1; }

    // A cell outside the matrix reads as empty; writing one is ignored.
    const LegCell &cell(int row, int column) const;
    void setCell(int row, int column, const LegCell &cell);
    void appendRow();
    // Removes the rows named (indexes outside the matrix and repeats ignored);
    // the others keep their order.
    void deleteRows(const QList<int> &rows);

    // The leg times (milliseconds) of the legs before column in the row;
    // nullopt when one of them holds no leg.
    std::optional<qint64> SumStaffelZeiten(int row, int column) const;

private:
    std::vector<std::array<LegCell, AnzWechsel>> m_rows;
};

// The relay names of one import in the relay-place mode: a relay's number is
// the slot of its name, first come, first numbered.
class StaffelNamen {
public:
    // 1 to kStaffelNamen for the name (compared case-sensitively); 0 when
    // every slot holds another name.
    int GetStaffelNr(const QString &name);

private:
    QList<QString> m_names;
};

// How many records of each baton one import has seen, in the baton mode.
class StabZaehler {
public:
    // The leg of the baton's next record: 1 for its first, 2 for its second…;
    // 0 for a baton outside 0 to kHoechsterStab, which is counted nowhere.
    int GetNextWechsel(qint64 baton);

private:
    std::array<int, kHoechsterStab + 1> m_counts{};
};
