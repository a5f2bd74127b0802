#include "imports/starterlist.h"

#include "core/errordialog.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/rounding.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

namespace {

constexpr int kSecondsPerDay = 24 * 3600;

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

std::vector<StarterRow> readStopwatchStarters(qint32 vaRef, qint32 laRef, qint32 klRef)
{
    dao::QueryDef query = storedQuery("pS_GetStoppuhrDaten");
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    query.setParameter(QStringLiteral("iLA_REF"), laRef);
    query.setParameter(QStringLiteral("iKL_REF"), klRef);
    const dao::Recordset rs = query.openRecordset();
    const std::size_t number = std::size_t(rs.fieldIndex(QStringLiteral("Wertung.WT_StartNr")));
    const std::size_t gross = std::size_t(rs.fieldIndex(QStringLiteral("Wertung.WT_MillSek")));
    std::vector<StarterRow> rows;
    rows.reserve(std::size_t(rs.recordCount()));
    for (const std::vector<QVariant> &record : rs.rows()) {
        StarterRow row;
        if (!record[number].isNull())
            row.startNr = record[number].toInt();
        if (!record[gross].isNull())
            row.grossMs = qint32(roundHalfEven(record[gross].toDouble()));
        rows.push_back(row);
    }
    return rows;
}

std::optional<int> startTimeSeconds(const QString &text)
{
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
    const qint64 offset = qint64(roundHalfEven(double(offsetMs) / 1000.0));
    const int clock = int(((startSeconds + offset) % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay);
    return twoDigits(clock / 3600) + QLatin1Char(':') + twoDigits(clock / 60 % 60) + QLatin1Char(':') +
           twoDigits(clock % 60);
}

bool MakeStoppuhrStartListe(qint32 vaRef, qint32 laRef, qint32 klRef, const QString &startTime, const QString &path)
{
    try {
        const std::optional<int> start = startTimeSeconds(startTime);
        if (!start)
            throw AppError(err::TypeMismatch, QStringLiteral("MakeStoppuhrStartListe"),
                           QStringLiteral("Die Startzeit \"%1\" ist keine gültige Uhrzeit.").arg(startTime));
        const std::vector<StarterRow> rows = readStopwatchStarters(vaRef, laRef, klRef);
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
        QString chunk;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            progress.step();
            const QString number = QString::number(rows[i].startNr);
            chunk += number + QLatin1Char(';') + number + QLatin1Char(';') +
                     starterClock(*start, qint64(rows[i].grossMs) - base) + QStringLiteral("\r\n");
            if (chunk.size() > 64 * 1024 || i + 1 == rows.size()) {
                if (!file.writeText(chunk))
                    file.raise();
                chunk.clear();
            }
        }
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
