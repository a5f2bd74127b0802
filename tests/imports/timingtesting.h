#pragma once

#include "imports/zeitmesssatz.h"
#include "support/tablereads.h"

#include <QByteArray>
#include <QtEndian>
#include <bit>
#include <initializer_list>

// Result files of the stopwatch program as the tests write them.

struct StopwatchRecord {
    qint32 gross = 0;
    qint32 startNr = 0;
    qint32 net = 0;
    double clock = 45000.5;      // offset 4
    double startClock = 45000.4; // offset 12
    char filler = ' ';           // the fields no import reads
};

inline QByteArray recordBytes(const StopwatchRecord &r)
{
    QByteArray bytes(kZeitmessSatzBytes, r.filler);
    char *at = bytes.data();
    qToLittleEndian<quint64>(std::bit_cast<quint64>(r.clock), at + 4);
    qToLittleEndian<quint64>(std::bit_cast<quint64>(r.startClock), at + 12);
    qToLittleEndian<qint32>(r.gross, at + 32);
    qToLittleEndian<qint32>(r.startNr, at + 36);
    qToLittleEndian<qint32>(r.net, at + 40);
    return bytes;
}

inline QByteArray resultFile(std::initializer_list<StopwatchRecord> records)
{
    QByteArray bytes;
    for (const StopwatchRecord &r : records)
        bytes += recordBytes(r);
    return bytes;
}

// Gross and net time of the entry in all three forms: "ms|s|hh:mm:ss|ms|s|hh:mm:ss".
inline QString entryTimes(dao::Database &db, int wt)
{
    return row(db,
               QStringLiteral("SELECT CAST(WT_MillSek AS INTEGER), WT_Sekunden, WT_Zeit, "
                              "CAST(WT_MillSekNetto AS INTEGER), WT_SekundenNetto, WT_ZeitNetto "
                              "FROM Wertung WHERE WT_REF = ?"),
               {wt});
}

// The entry's split times in milliseconds, in the order they were added.
inline QStringList entrySplits(dao::Database &db, int wt)
{
    return rows(db,
                QStringLiteral("SELECT CAST(ZZ_MillSek AS INTEGER) FROM Zwischenzeit WHERE WT_REF = ? ORDER BY "
                               "ZZ_REF"),
                {wt});
}
