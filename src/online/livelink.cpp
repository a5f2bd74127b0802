#include "online/livelink.h"

#include "core/lastuser.h"
#include "core/timetext.h"
#include "db/workingdatabase.h"
#include "imports/timebooking.h"
#include "online/resultsupload.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/codec1252.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace {

const QString kDoneMark = QStringLiteral("False");
// A stamp is a short text of the stopwatch program; anything longer is no stamp.
constexpr qsizetype kLongestStamp = 80;

// A whole number of a log field (a fraction rounded, halves to even) up to
// the largest 32-bit number; the fault otherwise. Negative numbers pass.
std::variant<qint64, QString> wholeNumber(const QByteArray &field, const QString &what)
{
    const QByteArray text = field.trimmed();
    const std::optional<double> number = plainNumber(text);
    // Digits beyond what a double holds are a number all the same: too large.
    const bool digitsOnly =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!number && !digitsOnly)
        return QStringLiteral("%1 %2 ist keine Zahl!").arg(what, shownField(field));
    if (!number)
        return QStringLiteral("%1 %2 ist zu groß!").arg(what, shownField(field));
    if (*number > double(std::numeric_limits<qint32>::max()) || *number < double(std::numeric_limits<qint32>::min()))
        return QStringLiteral("%1 %2 ist zu groß!").arg(what, shownField(field));
    return roundToWhole(*number);
}

bool holdsControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// The key as the store compares it.
QString markKey(const LiveTime &time)
{
    return settings::flatName(time.key()).toLower();
}

// The done marks: read once per pass, the new ones written together at its
// end, also when a fault ends it.
class DoneMarks {
public:
    DoneMarks()
    {
        const QStringList keys = settings::GetAllKeys(appTitle(), kUploadMarksSection);
        m_done.reserve(keys.size());
        for (const QString &key : keys)
            m_done.insert(key.toLower());
    }
    ~DoneMarks()
    {
        try {
            settings::SaveSettings(appTitle(), kUploadMarksSection, m_new);
        } catch (...) {
            // marks that cannot be written: those lines are booked again next time
        }
    }
    DoneMarks(const DoneMarks &) = delete;
    DoneMarks &operator=(const DoneMarks &) = delete;

    bool done(const QString &markKey) const { return m_done.contains(markKey); }
    void mark(const LiveTime &time, const QString &markKey)
    {
        m_done.insert(markKey);
        m_new.emplace_back(time.key(), kDoneMark);
    }
    int added() const { return int(m_new.size()); }

private:
    QSet<QString> m_done;
    std::vector<std::pair<QString, QString>> m_new;
};

// The log's lines one by one; CR LF, CR and LF end a line.
class LogLines {
public:
    explicit LogLines(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    bool next(QByteArray &line)
    {
        if (m_at >= m_bytes.size())
            return false;
        qsizetype end = m_at;
        while (end < m_bytes.size() && m_bytes[end] != '\r' && m_bytes[end] != '\n')
            ++end;
        line = m_bytes.sliced(m_at, end - m_at);
        m_at = end;
        if (m_at < m_bytes.size() && m_bytes[m_at] == '\r')
            ++m_at;
        if (m_at < m_bytes.size() && m_bytes[m_at] == '\n' && (m_at == end || m_bytes[m_at - 1] == '\r'))
            ++m_at;
        ++m_number;
        return true;
    }
    qint64 number() const { return m_number; }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
    qint64 m_number = 0;
};

struct Booking {
    int updated = 0;
    bool splitAdded = false;
};

// Times and split time of one line together or not at all.
Booking book(TimeBooker &booker, const LiveTime &time)
{
    Booking b;
    dao::Transaction one(workingDatabase());
    b.updated = booker.bookTimes(time.startNr, timeForms(time.grossMs), timeForms(time.netMs));
    if (b.updated > 0) {
        const qint32 wtRef = booker.entryOf(time.startNr);
        if (wtRef > 0 && !booker.hasSplitTime(wtRef, time.grossMs))
            b.splitAdded = booker.addSplitTime(wtRef, time.grossMs);
    }
    one.commit();
    return b;
}

QString timesLine(const LiveTime &time)
{
    return QStringLiteral("Startnummer: ") + time.startNrText + QStringLiteral(" Zeit (brutto): ") +
           timeForms(time.grossMs).text + QStringLiteral(" Zeit (netto): ") + timeForms(time.netMs).text;
}

} // namespace

QString stopwatchLogPath()
{
    return settings::GetSetting(kStopwatchTitle, kStopwatchSection, kStopwatchLogKey).trimmed();
}

LiveLine readLiveLine(const QByteArray &raw)
{
    LiveLine read;
    const QByteArray line = raw.trimmed();
    if (!line.contains(';'))
        return read;
    const QList<QByteArray> fields = line.split(';');
    const QByteArray gross = fields.value(1);
    const QByteArray startNr = fields.value(3);
    if (gross.isEmpty() || startNr.isEmpty())
        return read;

    const auto malformed = [&read](const QString &fault) {
        read.kind = LiveLine::Kind::Malformed;
        read.fault = fault;
        return read;
    };
    const auto number = wholeNumber(startNr, QStringLiteral("Startnummer"));
    if (const QString *fault = std::get_if<QString>(&number))
        return malformed(*fault);
    if (std::get<qint64>(number) < 1)
        return read;
    read.time.startNr = qint32(std::get<qint64>(number));
    read.time.startNrText = files::fromWindows1252(startNr);

    const std::pair<const char *, qint64 LiveTime::*> times[] = {{"Bruttozeit", &LiveTime::grossMs},
                                                                 {"Nettozeit", &LiveTime::netMs}};
    for (std::size_t i = 0; i < 2; ++i) {
        const QByteArray field = fields.value(qsizetype(i) + 1);
        const QString what = QString::fromLatin1(times[i].first);
        const auto ms = wholeNumber(field, what);
        if (const QString *fault = std::get_if<QString>(&ms))
            return malformed(*fault);
        if (std::get<qint64>(ms) < 0)
            return malformed(QStringLiteral("%1 %2 ist negativ!").arg(what, shownField(field)));
        if (exceedsEntryTime(std::get<qint64>(ms)))
            return malformed(QStringLiteral("%1 %2: ").arg(what, shownField(field)) + kEntryTimeTooLong);
        read.time.*times[i].second = std::get<qint64>(ms);
    }

    read.time.stamp = files::fromWindows1252(fields.value(4));
    if (read.time.stamp.size() > kLongestStamp || holdsControlCharacter(read.time.stamp) ||
        holdsControlCharacter(read.time.startNrText))
        return malformed(QStringLiteral("Kennung %1 ist unlesbar!").arg(shownField(fields.value(4))));
    read.kind = LiveLine::Kind::Time;
    return read;
}

QString liveTimeAddress(const QString &link, const LiveTime &time, int measuringPoint)
{
    const QString stamp =
        time.stamp.isEmpty() ? ui::services().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : time.stamp;
    return Base64_Decode(link.trimmed()) + QLatin1Char('/') + QString::number(time.startNr) + QLatin1Char('/') +
           QString::number(time.grossMs) + QLatin1Char('/') + QString::number(time.netMs) + QLatin1Char('/') +
           QString::number(measuringPoint) + QLatin1Char('/') + Base64_Encode(stamp);
}

LivePassOutcome LiveLink::pass(const QString &path, const LiveSending &sending, LogSink &log, const Hooks &hooks)
{
    LivePassOutcome outcome;
    // The re-rank's question lets the timer fire again: that pass waits for the next tick.
    if (m_running)
        return outcome;
    m_running = true;
    struct Running {
        bool &flag;
        ~Running() { flag = false; }
    } running{m_running};
    outcome.ran = true;

    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return outcome;
    LogLines lines(file.readAll());
    file.close();

    const bool decodableLink = sending.on && !Base64_Decode(sending.link.trimmed()).isEmpty();
    // True when the portal confirmed the time; its line goes to the log.
    const auto send = [&](const LiveTime &time) {
        if (!decodableLink)
            return false;
        ++outcome.sent;
        const QString reply = hooks.send(liveTimeAddress(sending.link, time, sending.measuringPoint));
        const std::optional<QString> confirmation = reply.isEmpty() ? std::nullopt : portalConfirmation(reply);
        if (confirmation)
            log.addLine(*confirmation);
        return confirmation.has_value();
    };

    DoneMarks marks;
    TimeBooker booker(TimingTarget{currentEventKey(), 0});
    QByteArray raw;
    while (lines.next(raw)) {
        const LiveLine line = readLiveLine(raw);
        if (line.kind == LiveLine::Kind::Ignored)
            continue;
        if (line.kind == LiveLine::Kind::Malformed) {
            const QByteArray trimmed = raw.trimmed();
            if (!m_malformedReported.contains(trimmed)) {
                m_malformedReported.insert(trimmed);
                log.addLine(QStringLiteral("-E- Zeile %1: %2").arg(lines.number()).arg(line.fault));
            }
            continue;
        }
        const LiveTime &time = line.time;
        const QString key = markKey(time);
        if (marks.done(key))
            continue;

        if (m_awaitingSend.contains(key)) {
            // Booked before; only the portal has not confirmed it yet.
            if (!sending.on || send(time)) {
                m_awaitingSend.remove(key);
                marks.mark(time, key);
            }
            continue;
        }

        Booking booking;
        try {
            booking = book(booker, time);
        } catch (const AppError &e) {
            if (!refusesTheRecord(e)) {
                // The file itself: the line waits for the next pass.
                if (e.description != m_lastFault)
                    log.addLine(QStringLiteral("-E- Direkteinbuchung angehalten: ") + e.description);
                m_lastFault = e.description;
                outcome.handled = marks.added();
                return outcome;
            }
            log.addLine(QStringLiteral("-E- Startnummer %1 konnte nicht eingebucht werden: %2")
                            .arg(time.startNrText, e.description));
            marks.mark(time, key);
            continue;
        }
        if (booking.splitAdded)
            log.addLine(QStringLiteral("-I- Zwischenzeit eingebucht!"));
        log.addLine(timesLine(time));
        if (sending.on && !send(time)) {
            m_awaitingSend.insert(key);
            log.addLine(QStringLiteral("-E- Startnummer %1: Die Zeit ist nicht beim Portal angekommen, sie wird "
                                       "beim nächsten Durchlauf erneut gesendet!")
                            .arg(time.startNrText));
        } else {
            marks.mark(time, key);
        }
        if (booking.updated > 0) {
            ++outcome.booked;
            if (hooks.reRank)
                hooks.reRank();
        }
    }
    m_lastFault.clear();
    outcome.handled = marks.added();
    return outcome;
}
