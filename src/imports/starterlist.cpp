/*
 * Writes the stopwatch program's starter list, each runner's clock being the start time plus the
 * gap to the first row's gross time. The start time is checked before the database is read, and
 * all rows are read before the file is opened, so a bad time or an empty result never touches the
 * file. The order of the query's rows matters, because the first one sets the base for all others.
 * The list and starterClock() share the same clock arithmetic and therefore agree to the second.
 */
#include "imports/starterlist.h"

#include "core/errordialog.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/rounding.h"
#include "platform/base/ui.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"

#include <charconv>

namespace {

constexpr int kSecondsPerDay = 24 * 3600;

// The second of the day a runner starts at.
int clockSeconds(int startSeconds, qint64 offsetMs)
{
    // Halves go to the even second: 4500 ms gives 4, 5500 ms gives 6.
    const qint64 offset = qint64(roundHalfEven(double(offsetMs) / 1000.0));
    // The remainder of a negative number is negative in C++, hence the added day and the second
    // remainder: 00:00:10 moved by -20 seconds gives -10, then 86390, which is 23:59:50.
    return int(((startSeconds + offset) % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay);
}

// "HH:MM:SS"
void appendClock(QByteArray &out, int clock)
{
    // Needs a clock from 0 to 86399, or a part would not fit two digits. 45296 gives 12, 34 and
    // 56.
    const int parts[] = {clock / 3600, clock / 60 % 60, clock % 60};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            out.append(':');
        out.append(char('0' + parts[i] / 10));
        out.append(char('0' + parts[i] % 10));
    }
}

} // namespace

std::vector<StarterRow> readStopwatchStarters(qint32 vaRef, qint32 laRef, qint32 klRef)
{
    dao::QueryDef query = storedQuery("pS_GetStoppuhrDaten");
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    query.setParameter(QStringLiteral("iLA_REF"), laRef);
    query.setParameter(QStringLiteral("iKL_REF"), klRef);
    // Two cells of every row: the select names every field of eight tables,
    // none of the others is made.
    dao::Cursor rs(workingDatabase(), query);
    const int number = rs.fieldIndex(QStringLiteral("Wertung.WT_StartNr"));
    const int gross = rs.fieldIndex(QStringLiteral("Wertung.WT_MillSek"));
    std::vector<StarterRow> rows;
    while (rs.next()) {
        StarterRow row;
        // A null number leaves the 0 of the row's default, and the runner is still listed.
        if (!rs.isNull(number))
            row.startNr = rs.value(number).toInt();
        if (!rs.isNull(gross))
            row.grossMs = qint32(roundHalfEven(rs.value(gross).toDouble()));
        rows.push_back(row);
    }
    return rows;
}

std::optional<int> startTimeSeconds(const QString &text)
{
    // The length is checked first, since at() must not be called beyond the end of the text.
    if (text.size() != 8 || text.at(2) != QLatin1Char(':') || text.at(5) != QLatin1Char(':'))
        return std::nullopt;
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QChar high = text.at(i * 3);
        const QChar low = text.at(i * 3 + 1);
        if (high < QLatin1Char('0') || high > QLatin1Char('9') || low < QLatin1Char('0') || low > QLatin1Char('9'))
            return std::nullopt;
        parts[i] = (high.unicode() - '0') * 10 + (low.unicode() - '0');
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

QString starterClock(int startSeconds, qint64 offsetMs)
{
    QByteArray clock;
    appendClock(clock, clockSeconds(startSeconds, offsetMs));
    return QString::fromLatin1(clock);
}

bool MakeStoppuhrStartListe(qint32 vaRef, qint32 laRef, qint32 klRef, const QString &startTime, const QString &path)
{
    try {
        const std::optional<int> start = startTimeSeconds(startTime);
        // Thrown inside the try block so that a bad start time ends in the same error dialog as a
        // database or file fault.
        if (!start)
            throw AppError(err::TypeMismatch, QStringLiteral("MakeStoppuhrStartListe"),
                           QStringLiteral("Die Startzeit \"%1\" ist keine gültige Uhrzeit.").arg(startTime));
        const std::vector<StarterRow> rows = readStopwatchStarters(vaRef, laRef, klRef);
        // Leaving here also protects rows.front() below, which needs at least one row.
        if (rows.empty()) {
            ui::MsgBox(QStringLiteral("Keine Daten für die Stoppuhr Starterliste gefunden!"),
                       ui::OkOnly | ui::Information);
            return false;
        }
        ui::Progress progress(int(rows.size()));
        files::AtomicFile file(path);
        if (!file.open())
            file.raise();
        const qint64 base = rows.front().grossMs;
        // Digits, separators and line breaks only: the bytes are the file's.
        constexpr qsizetype kChunk = 64 * 1024;
        QByteArray chunk;
        chunk.reserve(kChunk + 64);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            progress.step();
            // A 32-bit number takes at most 11 characters with its sign, so to_chars() cannot run
            // out of room. It writes no terminating zero, hence the explicit lengths.
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, rows[i].startNr).ptr;
            chunk.append(digits, end - digits).append(';').append(digits, end - digits).append(';');
            // Widened to 64 bits before subtracting, so the gap cannot overflow. With a start at
            // 09:00:00, a base of 3600000 and a gross time of 3605500, the gap of 5500 ms gives
            // 09:00:06.
            appendClock(chunk, clockSeconds(*start, qint64(rows[i].grossMs) - base));
            chunk.append("\r\n", 2);
            // The size is tested after a whole line, which is at most 34 bytes, so the 64 spare
            // bytes reserved above prevent a reallocation. The last row flushes what is left.
            if (chunk.size() > kChunk || i + 1 == rows.size()) {
                if (!file.write(chunk))
                    file.raise();
                // resize(0) keeps the reserved memory for the next chunk, where clear() would
                // release it.
                chunk.resize(0);
            }
        }
        // Must follow the last write: only the commit puts the new list in the old file's place.
        if (!file.commit())
            file.raise();
        return true;
    } catch (const AppError &e) {
        // The progress window has closed with its scope; the old file stays.
        PRJ_ShowError(e, QStringLiteral("Die Stoppuhr Starterliste konnte nicht geschrieben werden."),
                      QStringLiteral("MakeStoppuhrStartListe"));
        return false;
    }
}
