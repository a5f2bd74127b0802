#pragma once

#include "core/logsink.h"
#include "imports/staffelmatrix.h"
#include "imports/timebooking.h"

#include <optional>

struct ZeitmessSatz;

// How a record's start number leads to its relay and leg (the options optArt).
enum class StaffelArt {
    Startnummer = 0,  // "Startnummer (11, 12, 13 ...)": relay and leg in the number
    Staffelplatz = 1, // "Staffelplatz": the runner's entry names leg and relay
    Staffelstab = 2,  // "Staffelnummer (Staffelstab)": the relay's number, legs counted
};

// Places the records of one import into the matrix: each becomes a leg cell,
// an error cell when its leg cannot follow the one before, or is skipped with
// its "-E-" line. Relay names and baton counts start afresh with the object.
class RelayPlacement {
public:
    // vaRef: the event whose entries the relay-place and baton modes look up.
    RelayPlacement(StaffelMatrix &matrix, StaffelArt art, qint32 vaRef);
    // False when the record was skipped.
    bool place(const ZeitmessSatz &record, LogSink &log);

private:
    struct Position {
        int relay = 0;      // 1 = the first row
        int leg = 0;        // 1 to AnzWechsel
        qint64 startNr = 0; // what the cell books
    };
    std::optional<Position> byStartNumber(qint64 startNr, LogSink &log) const;
    std::optional<Position> byRelayPlace(qint64 startNr, LogSink &log);
    std::optional<Position> byBaton(qint64 baton, LogSink &log);
    bool outside(const Position &at) const;

    StaffelMatrix &m_matrix;
    StaffelArt m_art;
    qint32 m_vaRef;
    StaffelNamen m_names;
    StabZaehler m_batons;
};

struct RelayReadRun {
    bool opened = false; // false: the file could not be opened, the matrix is empty
    qint64 records = 0;
    qint64 placed = 0;
};

// The matrix rebuilt from the stopwatch program's result file: kStaffelZeilen
// empty rows, then the records placed in file order. Writes nothing to the
// database.
RelayReadRun readRelayFile(const QString &path, StaffelArt art, qint32 vaRef, StaffelMatrix &matrix, LogSink &log);

// Books the leg time of every filled cell into the entry of the target with
// the cell's start number (gross and net, milliseconds, seconds and time text)
// and adds it as a split time unless the entry holds that value already; then
// ranks the target's event with its lines in the log. A cell that holds no
// whole leg, no start number above 0 or a leg time not above 0 is refused
// with its "-E-" line. One transaction, a savepoint per cell; errors of the
// database itself end the run with nothing booked and are thrown.
ImportCounts bookRelayLegs(const StaffelMatrix &matrix, const TimingTarget &target, LogSink &log);
// The same up to the summary line, without the ranking.
ImportCounts bookRelayCells(const StaffelMatrix &matrix, const TimingTarget &target, LogSink &log);
