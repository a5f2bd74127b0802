#pragma once

#include "core/ergebnis.h"
#include "core/timetext.h"
#include "lists/listfilter.h"

#include <QString>
#include <functional>
#include <optional>

namespace dao {
class QueryDef;
class Recordset;
} // namespace dao

// Which finishers a printed list, a list file, a press list, the certificate
// run, the series file and the finish-order view read: one of the three finish
// queries, its gross or net form by the scoring basis, its parameters and the
// reading (finishers.h). Every finish output selects through this value.
struct FinisherSelection {
    enum class Kind {
        // Race, class, time of the basis (pS_GetGesamteinlaufB/N).
        ByClass,
        // The classes of one sex (sex), by race, class key and time of the
        // basis (pS_GetGesEinlKlB/N).
        BySex,
        // The classes of one sex in the order of the time of the basis alone
        // (pS_GetGesEinlB/N). Its rows carry the gross time only and none of
        // the filter's columns: they are read with the gross time as the time
        // of the basis, and take no filter.
        Overall,
    };

    Kind kind = Kind::ByClass;
    qint32 event = 0;
    qint32 race = 0; // 0: every race of the event
    // The class sex of BySex and Overall: "m", "w", "-" every class.
    QString sex = QStringLiteral("-");
    // None: every row the query finds.
    std::optional<ListFilter> filter = ListFilter();
    // The stored class places instead of those counted among the kept rows
    // (ClassPlaceCounter).
    bool storedPlaces = false;
    // The scoring basis, as set when the selection is made.
    bool gross = PRJ_IsBruttoWertung();

    // The kind's finishers of the race (0: every race) in event, as the filter
    // keeps them (none: every row), by the scoring basis, with places counted.
    static FinisherSelection of(Kind kind, qint32 event, qint32 race, std::optional<ListFilter> filter);
    // A list's selection: the race (0: every race of the current event) in
    // the event listEventKey names for it.
    static FinisherSelection ofList(Kind kind, qint32 race, const ListFilter &filter);

    // The stored query of the kind and basis.
    const char *queryName() const;
    // That query with the selection's parameters.
    dao::QueryDef query() const;
    // False for event and race both 0, where a query would take every event
    // of the file: such a selection finds no one.
    bool findsAny() const { return event != 0 || race != 0; }

    // The finishers that pass the filter, in query order, as readFinishers
    // reads them.
    TeilnehmerErgebnisse rows() const;
    // The same of a result the caller opened with query() (to look at the
    // result before the filter).
    TeilnehmerErgebnisse rowsOf(const dao::Recordset &result) const;
    // The same finishers handed to visit one at a time (visitFinishers), the
    // query's rows read step by step, for a view or file that keeps only what
    // it makes of them.
    void visit(const std::function<void(const TeilnehmerErgebnis &)> &visit) const;
    // How many finishers visit hands on (the length of a progress bar before
    // it): counted by the engine while the filter keeps every row, else by a
    // visit.
    int count() const;
    // The cursor form for a run that holds each finisher apart: every field a
    // certificate prints (readFinisherDetails), each read into the empty row
    // room() gives, the query's rows read step by step.
    void stream(const std::function<TeilnehmerErgebnis &()> &room) const;
};
