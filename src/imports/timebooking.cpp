/*
 * Books times from two kinds of file onto the entries of the working database: stopwatch records
 * and text lines of the form "time;start number". Both imports open their file first, then run all
 * its records inside one transaction, with each record passed to RecordRun::record, so a refused
 * one is logged and the next follows. A TimeBooker made inside that transaction holds the race and
 * event for the whole run and takes the start number and times per call. Text lines are checked
 * completely by readTimeLine before anything reaches the database.
 */
#include "imports/timebooking.h"

#include "core/nz.h"
#include "core/textlines.h"
#include "core/timetext.h"
#include "db/entryservices.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "imports/zeitmesssatz.h"
#include "platform/base/AppError.h"
#include "platform/base/outsidetext.h"
#include "platform/dao/dao.h"

#include <QFile>
#include <cmath>
#include <limits>

namespace {

// Lines of one record, written once its savepoint is committed.
class PendingLines {
public:
    void add(const QString &line) { m_lines << line; }
    void writeTo(LogSink &log) const
    {
        for (const QString &line : m_lines)
            log.addLine(line);
    }

private:
    QStringList m_lines;
};

// Empty text is false, so callers need no check of their own. A sign is no digit and must be taken
// off first: "12" passes, "-12" and "" do not.
bool allDigits(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

QString shownField(const QByteArray &field)
{
    QString text = decodeOutsideText(field);
    // Measured before truncate, since afterwards a text of 25 characters looks like one of exactly
    // 20. Only the longer one gets the "…".
    const bool cut = text.size() > 20;
    text.truncate(20);
    // A tab or line break inside a field would tear the log line apart.
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    // Single quotes: a saved log quotes cells that hold a double one.
    return QLatin1Char('\'') + text + (cut ? QStringLiteral("…'") : QStringLiteral("'"));
}

std::optional<double> plainNumber(const QByteArray &text)
{
    QByteArray digits = text;
    if (digits.startsWith('-') || digits.startsWith('+'))
        digits.remove(0, 1);
    const qsizetype dot = digits.indexOf('.');
    const QByteArray whole = dot < 0 ? digits : digits.left(dot);
    const QByteArray fraction = dot < 0 ? QByteArray() : digits.mid(dot + 1);
    // Digits must stand before the dot, or after it when none stand before: ".5" passes, "." and
    // "1.2.3" do not.
    if (!(allDigits(whole) || (whole.isEmpty() && allDigits(fraction))) ||
        (!fraction.isEmpty() && !allDigits(fraction)))
        return std::nullopt;
    bool ok = false;
    // Converts the untouched text, so the sign counts. A run of digits too long for a double ends
    // as nullopt.
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

QString startNrText(qint64 startNr)
{
    return QStringLiteral("Startnummer: ") + QString::number(startNr);
}

void logRefusedRecord(LogSink &log, qint64 startNr, const AppError &e)
{
    log.addLine(QStringLiteral("-E- ") + startNrText(startNr) + QStringLiteral(" konnte nicht eingebucht werden!"));
    log.addLine(QStringLiteral("-E- ") + startNrText(startNr) + QStringLiteral(": ") + e.description);
}

// The commit is reached only when records returns normally. The run lives inside the try block, so
// it is already destroyed when the handler logs. The error is passed on after logging, so callers
// must expect an AppError.
void inOneTransaction(LogSink &log, const std::function<void(RecordRun &)> &records)
{
    try {
        RecordRun run(workingDatabase());
        records(run);
        run.commit();
    } catch (const AppError &e) {
        log.addLine(QStringLiteral("-E- Einlesen abgebrochen, es wurde nichts eingebucht: ") + e.description);
        throw;
    }
}

// A race that is found decides the event, even when the target names one too; the target's own
// event serves when no race is set or its row is missing.
qint32 rankingEvent(const TimingTarget &target)
{
    if (target.laRef > 0) {
        const dao::Recordset race = DB_LA_GetByIndex(target.laRef);
        if (!race.eof())
            return PRJ_NzLong(race.field(QStringLiteral("VA_REF")));
    }
    return target.vaRef;
}

void openImportLog(LogSink &log)
{
    const QString dashes = QStringLiteral("-I- ") + QString(72, QLatin1Char('-'));
    log.addLine(dashes);
    log.addLine(QStringLiteral("-I- -- Erfasste Zeiten werden eingebucht"));
    log.addLine(dashes);
    log.addLine(QStringLiteral(" "));
}

// The total need not equal OK plus errors: the stopwatch import counts some refusals as errors
// before they enter the total. Ten booked records and one with start number 0 give 10, 10 and 1.
QString importSummaryLine(const ImportCounts &counts)
{
    return QStringLiteral("-I- %1 Wertung eingebucht - %2 OK. - %3 Fehler!")
        .arg(counts.total)
        .arg(counts.ok)
        .arg(counts.errors);
}

TimeBooker::TimeBooker(const TimingTarget &target)
    : m_target(target), m_update(storedQuery("pU_WT_3")), m_entry(storedQuery("pS_WT_CheckStartNr")),
      m_splits(storedQuery("pS_ZZ_By_WT_Ref")), m_addSplit(storedQuery("pI_ZZ_OhneReferenz"))
{
    // Race and event are set once and stay for every later call; the methods set only what changes
    // from record to record.
    m_update.setParameter(QStringLiteral("iLA_Ref"), m_target.laRef);
    m_update.setParameter(QStringLiteral("iVA_REF"), m_target.vaRef);
    m_entry.setParameter(QStringLiteral("iLA_REF"), m_target.laRef);
    m_entry.setParameter(QStringLiteral("iVA_REF"), m_target.vaRef);
}

// Returns the count reported by the update. The callers take 0 as "no entry has this start
// number", which is not an AppError.
int TimeBooker::bookTimes(qint32 startNr, const TimeForms &gross, const TimeForms &net)
{
    m_update.setParameter(QStringLiteral("iWT_StartNr"), startNr);
    setStoredTimes(m_update, gross, net);
    return m_update.execute(true);
}

// 0 stands for no entry, so callers must test for it before using the result as a reference.
qint32 TimeBooker::entryOf(qint32 startNr)
{
    m_entry.setParameter(QStringLiteral("iWT_StartNr"), startNr);
    const dao::Recordset rs = m_entry.openRecordset();
    return rs.eof() ? 0 : PRJ_NzLong(rs.field(QStringLiteral("WT_REF")));
}

bool TimeBooker::hasSplitTime(qint32 wtRef, qint64 ms)
{
    m_splits.setParameter(QStringLiteral("iWT_REF"), wtRef);
    dao::Recordset rs = m_splits.openRecordset();
    const int column = rs.fieldIndex(QStringLiteral("ZZ_MillSek"));
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant value = rs.field(column);
        // The stored value is rounded to whole milliseconds before comparing, so a fraction from
        // the column's number type cannot hide a match. Null rows match nothing.
        if (!value.isNull() && roundToWhole(value.toDouble()) == ms)
            return true;
    }
    return false;
}

bool TimeBooker::addSplitTime(qint32 wtRef, qint64 ms)
{
    m_addSplit.setParameter(QStringLiteral("iWT_REF"), wtRef);
    m_addSplit.setParameter(QStringLiteral("iZZ_MillSek"), ms);
    return m_addSplit.execute(true) > 0;
}

// With intermediate set, records only add split times, and total and OK stay 0. Otherwise the
// gross and net times are booked and the gross time is added as a split time too. A file that does
// not open returns with opened unset and nothing logged.
ImportRun importStopwatchFile(const QString &path, const TimingTarget &target, bool intermediate, LogSink &log)
{
    ImportRun result;
    ZeitmessDatei file(path);
    if (!file.isOpen())
        return result;
    result.opened = true;
    ImportCounts &n = result.counts;
    inOneTransaction(log, [&](RecordRun &run) {
        TimeBooker booker(target);
        while (const std::optional<ZeitmessSatz> record = file.next()) {
            const qint64 gross = record->MillSekBrutto;
            const qint32 startNr = record->StartNr;
            // A gross time of 0 is refused like a negative one, but only for final times.
            if (!intermediate && gross <= 0) {
                log.addLine(QStringLiteral("-E- ") + startNrText(startNr) +
                            QStringLiteral(" hat eine negative Laufzeit!"));
                ++n.errors;
                continue;
            }
            // Entries without a number hold 0: a record must never reach them.
            if (startNr <= 0) {
                log.addLine(QStringLiteral("-E- ") + startNrText(startNr) + QStringLiteral(" wird nicht eingebucht!"));
                ++n.errors;
                continue;
            }
            // Collected per record and written only after record succeeds, so a record undone
            // halfway leaves no "eingebucht!" in the log.
            PendingLines lines;
            bool booked = true;
            if (!intermediate)
                ++n.total;
            const bool stored = run.record(
                [&] {
                    if (!intermediate) {
                        const qint64 netMs = record->MillSekNetto;
                        // A negative net time is passed on as 0 and the gross time is still
                        // booked: gross 60000 with net -500 books 60000 and 0, adds the "-E-" line
                        // and counts as OK.
                        const TimeForms net = timeForms(netMs < 0 ? 0 : netMs);
                        if (booker.bookTimes(startNr, timeForms(gross), net) == 0) {
                            // Nothing was updated, but nothing failed either: booked carries this
                            // out to the branch below, and the split time is skipped.
                            booked = false;
                            return true;
                        }
                        lines.add(QStringLiteral("-I- ") + startNrText(startNr) + QStringLiteral(" eingebucht!"));
                        if (netMs < 0)
                            lines.add(QStringLiteral("-E- ") + startNrText(startNr) +
                                      QStringLiteral(" hat eine negative Nettozeit, sie wird nicht eingebucht!"));
                    }
                    const qint32 wtRef = booker.entryOf(startNr);
                    // The order matters: the entry must exist before its split times are searched,
                    // and the insert comes last. The search keeps a final time read twice from
                    // adding its split time twice; intermediate records are added without it.
                    if (wtRef != 0 && (intermediate || !booker.hasSplitTime(wtRef, gross)) &&
                        booker.addSplitTime(wtRef, gross))
                        lines.add(QStringLiteral("-I- Zwischenzeit eingebucht!"));
                    return true;
                },
                [&](const AppError &e) { logRefusedRecord(log, startNr, e); });
            // The failure handler has already logged the reason, so only the count is left to do.
            if (!stored) {
                ++n.errors;
            } else if (!booked) {
                log.addLine(QStringLiteral("-E- ") + startNrText(startNr) +
                            QStringLiteral(" konnte nicht eingebucht werden!"));
                ++n.errors;
            } else {
                lines.writeTo(log);
                if (!intermediate)
                    ++n.ok;
            }
        }
    });
    // Asked after the transaction has been committed, so the records read before the fault stay
    // booked.
    if (const QString fault = file.endFault(); !fault.isEmpty()) {
        log.addLine(fault);
        ++n.errors;
    }
    return result;
}

// Yields a blank line, a time or the reason for refusal, to which the caller adds the line number.
// "61234;17;x" gives 61234 ms for start number 17; fields after the second are ignored.
std::variant<BlankLine, TimeLine, QString> readTimeLine(const QByteArray &line)
{
    // Read as text first: a byte-order mark before the first time is no part of it.
    const QByteArray trimmed = decodeOutsideText(line).toUtf8().trimmed();
    if (trimmed.isEmpty())
        return BlankLine{};
    const qsizetype split = trimmed.indexOf(';');
    const QByteArray timeField = (split < 0 ? trimmed : trimmed.left(split)).trimmed();
    TimeLine read;
    // The minus is taken off only for the digit test, so "-5" is reported as negative and "-x" as
    // no whole number.
    const QByteArray digits = timeField.startsWith('-') ? timeField.mid(1) : timeField;
    if (!allDigits(digits))
        return QStringLiteral("Zeit %1 ist keine ganze Zahl").arg(shownField(timeField));
    if (timeField.startsWith('-'))
        return QStringLiteral("Zeit %1 ist negativ").arg(shownField(timeField));
    bool fits = false;
    read.ms = timeField.toLongLong(&fits);
    // Both overflows end here: a value beyond 64 bits fails to convert, and 2147483648 converts
    // but exceeds the 32-bit limit.
    if (!fits || read.ms > std::numeric_limits<qint32>::max())
        return QStringLiteral("Zeit %1 ist zu groß").arg(shownField(timeField));

    const QByteArray numberField = split < 0 ? QByteArray() : trimmed.mid(split + 1).split(';').value(0).trimmed();
    if (numberField.isEmpty())
        return QStringLiteral("Startnummer fehlt");
    const std::optional<double> number = plainNumber(numberField);
    if (!number)
        return QStringLiteral("Startnummer %1 ist keine Zahl").arg(shownField(numberField));
    if (*number > double(std::numeric_limits<qint32>::max()))
        return QStringLiteral("Startnummer %1 ist zu groß").arg(shownField(numberField));
    // A negative number becomes -1 unrounded, so a huge one never reaches roundToWhole. With the
    // upper limit checked above, the cast to qint32 below cannot overflow.
    const qint64 startNr = *number < 0 ? -1 : roundToWhole(*number);
    if (startNr <= 0)
        return QStringLiteral("Startnummer %1 muss größer als 0 sein").arg(shownField(numberField));
    read.startNr = qint32(startNr);
    return read;
}

ImportRun importTimeFile(const QString &path, const TimingTarget &target, LogSink &log)
{
    ImportRun result;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return result;
    result.opened = true;
    // The file is decoded whole; its lines go on as UTF-8, which
    // readTimeLine reads as it stands.
    const QByteArray bytes = decodeOutsideText(file.readAll()).toUtf8();
    ImportCounts &n = result.counts;
    inOneTransaction(log, [&](RecordRun &run) {
        TimeBooker booker(target);
        qint64 lineNumber = 0;
        TextLines<QByteArrayView> lines(bytes);
        for (QByteArrayView line; lines.next(line);) {
            // Counted before blank lines are skipped, so the number in a message matches the line
            // in the file.
            ++lineNumber;
            const auto read = readTimeLine(line.toByteArray());
            if (std::holds_alternative<BlankLine>(read))
                continue;
            if (const QString *reason = std::get_if<QString>(&read)) {
                // The reason is filled in last, so a "%1" quoted from the file stays as it is.
                log.addLine(QStringLiteral("-E- Zeile %1: %2!").arg(lineNumber).arg(*reason));
                continue;
            }
            const TimeLine &time = std::get<TimeLine>(read);
            ++n.total;
            int updated = 0;
            const TimeForms forms = timeForms(time.ms);
            // True means only that no error occurred; updated then tells a booked time from an
            // unknown start number. The file holds one time per line, which serves as both gross
            // and net.
            if (!run.record(
                    [&] {
                        updated = booker.bookTimes(time.startNr, forms, forms);
                        return true;
                    },
                    [&](const AppError &e) { logRefusedRecord(log, time.startNr, e); })) {
                ++n.errors;
            } else if (updated > 0) {
                log.addLine(QStringLiteral("-I- ") + startNrText(time.startNr) + QStringLiteral(" eingebucht!"));
                ++n.ok;
            } else {
                log.addLine(QStringLiteral("-E- ") + startNrText(time.startNr) +
                            QStringLiteral(" konnte nicht eingebucht werden!"));
                ++n.errors;
            }
        }
    });
    return result;
}
