#pragma once

// The size of the race day every benchmark of it runs on: MERIX_BENCH_ENTRIES
// timed entries (2,000, 20,000 or 100,000 without a rebuild), 20,000 when the
// variable is absent or no positive number.

#include <QtGlobal>

namespace bench {

inline constexpr int kDefaultEntries = 20000;

inline int entryCount()
{
    static const int count = [] {
        bool ok = false;
        const int n = qEnvironmentVariable("MERIX_BENCH_ENTRIES").trimmed().toInt(&ok);
        return ok && n > 0 ? n : kDefaultEntries;
    }();
    return count;
}

} // namespace bench
