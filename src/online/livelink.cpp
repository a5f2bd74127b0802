#include "online/livelink.h"

#include "core/lastuser.h"
#include "core/textlines.h"
#include "core/timetext.h"
#include "db/getters.h"
#include "db/livemarks.h"
#include "db/recordrun.h"
#include "db/workingdatabase.h"
#include "imports/timebooking.h"
#include "platform/base/AppError.h"
#include "platform/base/codec1252.h"
#include "platform/base/filereasons.h"
#include "platform/base/lenienttime.h"
#include "platform/base/outsidetext.h"
#include "platform/base/settings.h"
#include "platform/base/settingsnames.h"
#include "platform/base/ui.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace {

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

// The marks an older program wrote name the line by the settings store's
// form of its key (lower case, "/" and backslash as "_"), read as its whole log
// was then: UTF-8 or Windows-1252. Each form it may have had.
QStringList olderKeys(const QByteArray &keyBytes)
{
    QStringList keys;
    if (keyBytes.isValidUtf8())
        keys << settings::flatName(QString::fromUtf8(keyBytes)).toLower();
    const QString windows = settings::flatName(files::fromWindows1252(keyBytes)).toLower();
    if (!keys.contains(windows))
        keys << windows;
    return keys;
}

// An older key has no "/": the store's form turned it into "_".
bool isOlderKey(const QString &key)
{
    return !key.contains(QLatin1Char('/'));
}

// A key within its event: it counts once there.
QString eventKey(qint32 vaRef, const QString &key)
{
    return QString::number(vaRef) + QLatin1Char('|') + key;
}

// The part of a line its mark names, gross time to stamp ("183500;182500;57;T1"
// of "7;183500;182500;57;T1"); empty for a line without start number.
QByteArrayView namedPart(QByteArrayView line)
{
    qsizetype field = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != ';')
            continue;
        ++field;
        if (field == 1)
            start = i + 1;
        else if (field == 5)
            return line.sliced(start, i - start);
    }
    return field < 3 ? QByteArrayView() : line.sliced(start);
}

struct Booking {
    enum class Result {
        Booked,      // times, split time and mark written
        Refused,     // the entry refused the values: only the mark written
        MarkedBefore // the file had the line's mark already: nothing written
    };
    Result result = Result::Booked;
    int updated = 0;
    bool splitAdded = false;
    std::optional<AppError> refusal;
};

// Times, split time and the line's mark in one record of the chunk's
// transaction, so that a line is either booked and marked or neither,
// whatever ends the program meanwhile. It is in the file before it is sent to
// the portal and re-ranked. A line the entry refuses is marked all the same:
// it would be refused again. logOrder: of the log the line came from.
Booking book(dao::Database &db, RecordRun &chunk, TimeBooker &booker, const LiveTime &time, const LiveLineId &id,
             qint32 vaRef, bool sendOwed, qint64 logOrder)
{
    Booking b;
    bool marked = true;
    const bool booked = chunk.record(
        [&] {
            // The mark first: a line marked meanwhile is not booked again.
            if (!markLiveLine(db, id, vaRef, sendOwed, logOrder, time.startNr)) {
                marked = false;
                return false;
            }
            b.updated = booker.bookTimes(time.startNr, timeForms(time.grossMs), timeForms(time.netMs));
            if (b.updated > 0) {
                const qint32 wtRef = booker.entryOf(time.startNr);
                if (wtRef > 0 && !booker.hasSplitTime(wtRef, time.grossMs))
                    b.splitAdded = booker.addSplitTime(wtRef, time.grossMs);
            } else {
                liveLineTookNoEntry(db, id);
            }
            return true;
        },
        [&](const AppError &e) {
            b.refusal = e;
            markLiveLine(db, id, vaRef, false, logOrder);
        });
    if (!marked) {
        b.result = Booking::Result::MarkedBefore;
        return b;
    }
    b.result = booked ? Booking::Result::Booked : Booking::Result::Refused;
    return b;
}

QString timesLine(const LiveTime &time)
{
    return QStringLiteral("Startnummer: ") + time.startNrText + QStringLiteral(" Zeit (brutto): ") +
           timeForms(time.grossMs).text + QStringLiteral(" Zeit (netto): ") + timeForms(time.netMs).text;
}

// Why the link cannot read its marks: a file without the table, or with the
// older one the start could not remake (and why not), or the fault itself.
QString marksFault(dao::Database &db, const AppError &e)
{
    const LiveMarksForm form = liveLineMarksForm(db);
    if (form == LiveMarksForm::Current)
        return e.description;
    const bool exists = form == LiveMarksForm::Older;
    QString reason = liveLineMarksFault(db);
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    QString table;
    if (reason.isEmpty())
        table = (exists ? QStringLiteral("die Tabelle %1 hat noch die Form einer älteren Version")
                        : QStringLiteral("die Tabelle %1 fehlt"))
                    .arg(kLiveMarksTable);
    else
        table = (exists ? QStringLiteral("die Tabelle %1 konnte beim Start nicht umgestellt werden: %2")
                        : QStringLiteral("die Tabelle %1 konnte beim Start nicht angelegt werden: %2"))
                    .arg(kLiveMarksTable, reason);
    return QStringLiteral("Die Datenbank kann nicht vermerken, welche Zeilen der Stoppuhr Datei eingebucht sind (%1), "
                          "es wird nichts eingebucht. Bitte das Programm neu starten.")
        .arg(table);
}

// Where the lines whose end is written end: after the last CR or LF.
qsizetype endOfWholeLines(const QByteArray &bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && bytes.at(end - 1) != '\n' && bytes.at(end - 1) != '\r')
        --end;
    return end;
}

// Where an older program kept the log it followed last, for whatever file
// was open: read once into a file that keeps no logs yet.
const QString kFollowedLogKey = QStringLiteral("DirektDatei");

// Bytes after the last line end that are a line still being written: blanks
// too, the stopwatch program may have written only a line's leading ones.
bool holdsALine(QByteArrayView tail)
{
    return !withoutByteOrderMarks(tail).isEmpty();
}

// What the link still reads of a log: it follows it, or has to finish it.
bool stillRead(const FollowedLog &log)
{
    return log.state != FollowedLog::State::Finished;
}

bool isOld(const FollowedLog &log)
{
    return log.state == FollowedLog::State::ToFinish || log.state == FollowedLog::State::ToFinishIfMarked;
}

// An event and a start number in one key.
quint64 numberInEvent(qint32 vaRef, qint32 startNr)
{
    return (quint64(quint32(vaRef)) << 32) | quint32(startNr);
}

// Two paths of one log: one path once cleaned and made absolute, or two paths
// of one file. Two other paths that name no file are two logs: either may
// still be made, as a file of its own.
bool sameLog(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a == b;
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath()))
        return true;
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

// The log's line on an old log finished (or not): what became of it, then the
// log named now.
QString switchLine(const QString &kind, const QString &what, const QString &named)
{
    return kind + QStringLiteral("Stoppuhr Datei gewechselt: ") + what +
           (named.isEmpty() ? QStringLiteral(", die Stoppuhr nennt keine neue.")
                            : QStringLiteral(", weiter mit %1.").arg(QDir::toNativeSeparators(named)));
}

} // namespace

QString LiveTime::key() const
{
    return keyBytes.isValidUtf8() ? QString::fromUtf8(keyBytes) : files::fromWindows1252(keyBytes);
}

QString stopwatchLogPath()
{
    return settings::otherProgramSetting(kStopwatchTitle, kStopwatchSection, kStopwatchLogKey).trimmed();
}

LiveLine readLiveLine(QByteArrayView raw)
{
    LiveLine read;
    // Read as outside text, the line alone: what stands around it in the log
    // changes nothing. A byte-order mark is no part of a number or a stamp.
    const QByteArray line = decodeOutsideText(raw).toUtf8().trimmed();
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
    read.time.startNrText = QString::fromUtf8(startNr);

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

    read.time.stamp = QString::fromUtf8(fields.value(4));
    if (read.time.stamp.size() > kLongestStamp || holdsControlCharacter(read.time.stamp) ||
        holdsControlCharacter(read.time.startNrText))
        return malformed(QStringLiteral("Kennung %1 ist unlesbar!").arg(shownField(fields.value(4))));
    // The fields lie alike in the bytes and in the text: ";" is the same byte in either code.
    const QList<QByteArray> own = withoutByteOrderMarks(raw).trimmed().split(';');
    read.time.keyBytes = own.value(3) + '/' + own.value(4);
    read.kind = LiveLine::Kind::Time;
    return read;
}

QString liveTimeAddress(const QString &link, const LiveTime &time, int measuringPoint)
{
    const QString stamp = time.stamp.isEmpty() ? ui::services().now().toString(kGermanDateTimeForm) : time.stamp;
    return Base64_Decode(link.trimmed()) + QLatin1Char('/') + QString::number(time.startNr) + QLatin1Char('/') +
           QString::number(time.grossMs) + QLatin1Char('/') + QString::number(time.netMs) + QLatin1Char('/') +
           QString::number(measuringPoint) + QLatin1Char('/') + Base64_Encode(stamp);
}

QString liveLineName(const LiveLineId &line)
{
    return line.key + QLatin1Char('|') + QString::number(line.grossMs) + QLatin1Char('|') + QString::number(line.netMs);
}

QString liveNotSentLine(const LiveTime &time)
{
    return QStringLiteral("-E- Startnummer %1: Die Zeit ist nicht beim Portal angekommen, sie wird beim nächsten "
                          "Durchlauf erneut gesendet!")
        .arg(time.startNrText);
}

void LiveLink::confirmed(const LiveLineId &line)
{
    markDone(liveLineName(line));
}

void LiveLink::readMarks(dao::Database &db)
{
    // Only this link writes marks while it runs; the read takes what it and
    // another writer added since, and the first read takes them all.
    for (const LiveLineMark &mark : liveLineMarksAfter(db, m_lastMark.ref))
        takeMark(mark);
    if (m_marksRead == 0 || liveLineMarksHeld(db, m_marksRead, m_lastMark))
        return;
    // Emptied ("Alle Tabellen löschen") or another file: what it holds now is all.
    forgetMarks();
    for (const LiveLineMark &mark : liveLineMarksAfter(db, 0))
        takeMark(mark);
}

void LiveLink::takeMark(const LiveLineMark &mark)
{
    m_eventKeys.insert(eventKey(mark.vaRef, mark.line.key));
    if (isOlderKey(mark.line.key))
        m_olderKeys = true;
    // A mark without times (an older table's) names no line: its key
    // stands for it in every event, as it did.
    if (!mark.timesKnown) {
        m_keysWithoutTimes.insert(mark.line.key);
    } else if (const QString name = liveLineName(mark.line); mark.sendOwed) {
        m_lines.remove(name);
        m_awaitingSend.insert(name);
    } else {
        markDone(name);
    }
    if (mark.bookedStartNr > 0 && mark.logOrder > 0)
        tookTimesFrom(mark.vaRef, mark.bookedStartNr, mark.logOrder);
    m_lastMark = mark;
    ++m_marksRead;
}

void LiveLink::forgetMarks()
{
    m_lines.clear();
    m_awaitingSend.clear();
    m_eventKeys.clear();
    m_keysWithoutTimes.clear();
    m_olderKeys = false;
    m_doneLines.clear();
    m_latestLogOf.clear();
    // What was passed over as handled may not be in this file.
    m_readPoints.clear();
    m_marksRead = 0;
    m_lastMark = LiveLineMark();
}

void LiveLink::markDone(const QString &name)
{
    m_awaitingSend.remove(name);
    m_lines.insert(name);
}

void LiveLink::tookTimesFrom(qint32 vaRef, qint32 startNr, qint64 logOrder)
{
    qint64 &latest = m_latestLogOf[numberInEvent(vaRef, startNr)];
    latest = std::max(latest, logOrder);
}

std::vector<LiveLineId> LiveLink::namesOf(const LiveTime &time) const
{
    std::vector<LiveLineId> names{{time.key(), time.grossMs, time.netMs}};
    if (m_olderKeys)
        for (const QString &key : olderKeys(time.keyBytes))
            names.push_back({key, time.grossMs, time.netMs});
    return names;
}

std::optional<LiveLineId> LiveLink::knownIn(const std::vector<LiveLineId> &names, const QSet<QString> &known)
{
    for (const LiveLineId &name : names)
        if (known.contains(liveLineName(name)))
            return name;
    return std::nullopt;
}

bool LiveLink::holdsMarkedLine(QByteArrayView written) const
{
    TextLines<QByteArrayView> lines(written);
    QByteArrayView raw;
    while (lines.next(raw)) {
        raw = raw.trimmed();
        const QByteArrayView part = namedPart(raw);
        if (part.isEmpty())
            continue;
        if (m_doneLines.contains(QByteArray::fromRawData(part.data(), part.size())))
            return true;
        const LiveLine line = readLiveLine(raw);
        if (line.kind != LiveLine::Kind::Time)
            continue;
        const std::vector<LiveLineId> names = namesOf(line.time);
        if (knownIn(names, m_lines) || knownIn(names, m_awaitingSend) ||
            std::any_of(names.begin(), names.end(),
                        [&](const LiveLineId &name) { return m_keysWithoutTimes.contains(name.key); }))
            return true;
    }
    return false;
}

std::vector<FollowedLog> LiveLink::follow(dao::Database &db, const QString &path)
{
    std::vector<FollowedLog> logs = followedLogs(db);
    qint64 last = 0;
    for (const FollowedLog &log : logs)
        last = std::max(last, log.order);
    std::vector<FollowedLog> changes;
    if (logs.empty()) {
        // A file an older program booked from: it kept the log it followed in
        // the settings store, for whatever file was open then.
        const QString remembered = appSetting(kOnlineSection, kFollowedLogKey).trimmed();
        if (!remembered.isEmpty() && !sameLog(remembered, path))
            changes.push_back({0, remembered, ++last, FollowedLog::State::ToFinishIfMarked, true});
    }
    // The latest followed, should the file hold more than one.
    const auto followed = std::find_if(
        logs.rbegin(), logs.rend(), [](const FollowedLog &log) { return log.state == FollowedLog::State::Followed; });
    const bool switched = followed != logs.rend() ? !sameLog(followed->path, path) : !path.isEmpty();
    if (switched) {
        for (FollowedLog &log : logs)
            if (log.state == FollowedLog::State::Followed) {
                log.state = FollowedLog::State::ToFinish;
                changes.push_back(log);
            }
        if (!path.isEmpty()) {
            // A log named again is read whole, as the named one is.
            const auto again =
                std::find_if(logs.begin(), logs.end(), [&](const FollowedLog &log) { return sameLog(log.path, path); });
            FollowedLog now = again != logs.end() ? *again : FollowedLog();
            now.path = path;
            now.order = ++last;
            now.state = FollowedLog::State::Followed;
            if (again != logs.end()) {
                changes.erase(std::remove_if(changes.begin(), changes.end(),
                                             [&](const FollowedLog &log) { return log.ref == now.ref; }),
                              changes.end());
                m_said.remove(again->path);
            }
            changes.push_back(now);
        }
    }
    if (changes.empty())
        return logs;
    saveFollowedLogs(db, changes);
    return followedLogs(db);
}

void LiveLink::currentEventChanged(qint32 before, const QString &named, LogSink &log)
{
    // Lines that came while no event was current wait for one: the one chosen.
    if (before <= 0)
        return;
    std::vector<FollowedLog> followed;
    try {
        followed = followedLogs(workingDatabase());
    } catch (const AppError &) {
        // A file without the table books nothing: only the named log counts.
    }
    std::vector<std::pair<QString, bool>> logs; // path, read by the link
    for (const FollowedLog &l : followed)
        if (stillRead(l))
            logs.emplace_back(l.path, l.read);
    if (!named.isEmpty())
        logs.emplace_back(named, false);
    LiveEventChange change{0, before, {}};
    for (const auto &[path, read] : logs) {
        const auto known = std::find_if(change.logs.begin(), change.logs.end(),
                                        [&](const EventChangeLog &l) { return sameLog(l.path, path); });
        if (known != change.logs.end())
            continue;
        EventChangeLog stood;
        stood.path = path;
        if (standing(stood, path)) {
            if (stood.length == 0)
                continue; // no line yet: every one comes after the change
        } else if (!read && !QFileInfo::exists(path)) {
            continue; // not made yet
        }
        // Else it cannot be read now (a folder in its place, a drive away):
        // what it holds when it is read again was written before.
        change.logs.push_back(stood);
    }
    if (change.logs.empty())
        return;
    m_unwritten.push_back(std::move(change));
    if (!m_running)
        writeEventChanges(log);
}

bool LiveLink::writeEventChanges(LogSink &log)
{
    if (m_unwritten.empty())
        return true;
    // A run's transaction would take the change with it, were it undone.
    if (!workingDatabaseFree())
        return false;
    try {
        while (!m_unwritten.empty()) {
            m_eventChanges.push_back(saveLiveEventChange(workingDatabase(), m_unwritten.front()));
            m_unwritten.erase(m_unwritten.begin());
        }
    } catch (const AppError &e) {
        const QString said = QStringLiteral("-E- Der Wechsel der aktuellen Veranstaltung konnte nicht in der Datenbank "
                                            "vermerkt werden (%1): Die Zeilen der Stoppuhr Datei davor gehen nur in "
                                            "die Veranstaltung davor, solange dieses Fenster offen ist.")
                                 .arg(e.description);
        if (said != m_unwrittenSaid)
            log.addLine(said);
        m_unwrittenSaid = said;
        return false;
    }
    m_unwrittenSaid.clear();
    return true;
}

void LiveLink::readEventChanges(dao::Database &db)
{
    m_eventChanges = liveEventChanges(db);
    m_eventChanges.insert(m_eventChanges.end(), m_unwritten.begin(), m_unwritten.end());
}

void LiveLink::measureLate(dao::Database &db, const QString &path)
{
    const auto measure = [&](std::vector<LiveEventChange> &changes, bool written) {
        for (LiveEventChange &change : changes)
            for (EventChangeLog &stood : change.logs) {
                if (stood.measured() || !sameLog(stood.path, path))
                    continue;
                if (!standing(stood, path))
                    continue;
                if (written)
                    measureEventChangeLog(db, stood);
            }
    };
    measure(m_eventChanges, true);
    measure(m_unwritten, false);
}

void LiveLink::settleEventChanges(dao::Database &db, const std::vector<FollowedLog> &logs)
{
    // Given up, finished, or read past the change.
    const auto readPast = [&](const EventChangeLog &stood) {
        const auto log = std::find_if(logs.begin(), logs.end(), [&](const FollowedLog &l) {
            return stillRead(l) && sameLog(l.path, stood.path);
        });
        return log == logs.end() || (stood.measured() && m_readPoints.value(log->path).offset >= stood.length);
    };
    std::vector<qint64> settled;
    const auto settle = [&](std::vector<LiveEventChange> &changes) {
        for (LiveEventChange &change : changes) {
            auto &at = change.logs;
            for (const EventChangeLog &stood : at)
                if (stood.ref > 0 && readPast(stood))
                    settled.push_back(stood.ref);
            at.erase(std::remove_if(at.begin(), at.end(), readPast), at.end());
        }
        changes.erase(std::remove_if(changes.begin(), changes.end(),
                                     [](const LiveEventChange &change) { return change.logs.empty(); }),
                      changes.end());
    };
    settle(m_eventChanges);
    settle(m_unwritten);
    settleEventChangeLogs(db, settled);
}

namespace {

// How much of a log is read at a time while only its digest is taken.
constexpr qint64 kDigestBlock = 64 * 1024;

// The file's bytes from where it stands into digest, up to upTo bytes in
// all (to its end for -1); last: the last byte taken. False when the file
// ends before.
bool takeDigest(QFile &file, ByteDigest &digest, qint64 upTo, char &last)
{
    QByteArray block(kDigestBlock, Qt::Uninitialized);
    while (upTo < 0 || digest.size() < upTo) {
        const qint64 want = upTo < 0 ? kDigestBlock : std::min(kDigestBlock, upTo - digest.size());
        const qint64 got = file.read(block.data(), want);
        if (got <= 0)
            return upTo < 0 && got == 0;
        digest.add(QByteArrayView(block.constData(), got));
        last = block.at(got - 1);
    }
    return true;
}

} // namespace

LiveLink::ReadPoint LiveLink::LogRead::pointAfter(qsizetype taken, qint64 lines) const
{
    if (taken == 0)
        return from;
    ByteDigest digest = before;
    digest.add(QByteArrayView(bytes).first(taken));
    return {base + taken, lines, digest.value()};
}

bool LiveLink::LogRead::stoodAt(const ReadPoint &point) const
{
    return point.offset > base && point.offset <= base + bytes.size() &&
           pointAfter(point.offset - base, 0).digest == point.digest;
}

bool LiveLink::LogRead::endsWith(qint64 offset, const QByteArray &ending) const
{
    if (ending.isEmpty() || offset <= base || offset > base + bytes.size())
        return false;
    const qsizetype inside = std::min<qint64>(ending.size(), offset - base);
    return QByteArrayView(bytes).sliced(offset - base - inside, inside) == QByteArrayView(ending).last(inside);
}

LiveLink::LogRead LiveLink::readLog(QFile &file, ReadPoint &point) const
{
    // The bytes before the point are only taken into their digest: a pass
    // costs a read of the log, not a look at each of its lines.
    LogRead read;
    char last = 0;
    if (!file.seek(0) || (point.offset > 0 && (!takeDigest(file, read.before, point.offset, last) ||
                                               read.before.value() != point.digest))) {
        point = ReadPoint();
        read.before = ByteDigest();
        last = 0;
        file.seek(0);
    }
    read.bytes = file.readAll();
    // The LF of a CR LF written after the pass that read its CR ends no line of its own.
    if (last == '\r' && read.bytes.startsWith('\n')) {
        read.bytes.remove(0, 1);
        read.before.add("\n");
        point = {point.offset + 1, point.lines, read.before.value()};
    }
    read.from = point;
    read.base = point.offset;
    read.whole = endOfWholeLines(read.bytes);
    // Where the log stood at each change still to apply after the point: as
    // it was before it, or with the same last bytes there (a line before
    // them corrected in place); a log written anew stood nowhere. Lines
    // before the point are handled: no change matters to them.
    for (const LiveEventChange &change : m_eventChanges)
        for (const EventChangeLog &stood : change.logs)
            if (stood.measured() && sameLog(stood.path, file.fileName()) &&
                (read.stoodAt({stood.length, 0, stood.digest}) || read.endsWith(stood.length, stood.ending)))
                read.changes.push_back({stood.length, change.vaRef});
    return read;
}

std::optional<LiveLink::ReadPoint> LiveLink::endOf(const QString &path)
{
    QFile file(path);
    ByteDigest digest;
    char last = 0;
    if (!file.open(QIODevice::ReadOnly) || !takeDigest(file, digest, -1, last))
        return std::nullopt;
    return ReadPoint{digest.size(), 0, digest.value()};
}

bool LiveLink::standing(EventChangeLog &stood, const QString &path)
{
    const std::optional<ReadPoint> end = endOf(path);
    QFile file(path);
    if (!end || !file.open(QIODevice::ReadOnly))
        return false;
    const qint64 from = std::max<qint64>(0, end->offset - kEventChangeEnding);
    if (!file.seek(from))
        return false;
    stood.length = end->offset;
    stood.digest = end->digest;
    // Its last line: a correction of an earlier one leaves it as it was.
    const QByteArray tail = file.read(end->offset - from);
    const qsizetype lineStart = tail.lastIndexOf('\n', tail.size() - 2) + 1;
    stood.ending = tail.mid(lineStart);
    return true;
}

void LiveLink::fault(LogSink &log, const QString &text)
{
    // One "-E-" line per fault, not one per pass while it lasts.
    if (text != m_lastFault)
        log.addLine(QStringLiteral("-E- Direkteinbuchung angehalten: ") + text);
    m_lastFault = text;
}

namespace {

// The lines of bytes as TextLines cuts them.
qint64 lineCount(QByteArrayView bytes)
{
    TextLines<QByteArrayView> lines(bytes);
    qint64 count = 0;
    QByteArrayView line;
    while (lines.next(line))
        ++count;
    return count;
}

} // namespace

// One pass over the logs the file follows: each log read on from its read
// point, its new lines booked into the event they were written for, a chunk
// of them in a transaction, said in the window's log and handed on to be sent.
class LiveLink::Pass {
public:
    Pass(LiveLink &link, dao::Database &db, const LiveSending &sending, LogSink &log, const Hooks &hooks)
        : m_link(link), m_db(db), m_sending(sending), m_log(log), m_hooks(hooks),
          m_decodableLink(sending.on && !Base64_Decode(sending.link.trimmed()).isEmpty())
    {
        outcome.ran = true;
    }

    LivePassOutcome outcome;
    // Lines were marked: the pass reads their marks back.
    bool marked = false;
    // A line waits for a current event.
    bool eventMissing = false;

    // A log named before the one named now (named), read to its last line:
    // what the stopwatch program wrote there after the last pass. Its marks
    // keep a line read twice from being booked twice. Finished, or said once
    // to wait.
    void finishOldLog(FollowedLog &old, const QString &named);
    // The log named now, read on; one that cannot be read is passed over
    // quietly: the stopwatch program may not have made it yet.
    void readNamedLog(FollowedLog &named);

private:
    // The log read, and how its lines are named in the window's log.
    struct Source {
        const FollowedLog &log;
        QString in; // " in " and the path for an old log
    };
    // A line of the log: where it begins, and its number as an editor shows it.
    struct LineAt {
        qint64 offset = 0;
        qint64 number = 0;
    };

    LogRead readOn(QFile &file, const Source &source);
    void bookLines(const LogRead &read, ReadPoint &point, const Source &source);
    bool bookLine(QByteArrayView raw, const LineAt &at, const std::vector<EventAt> &changes, const Source &source);
    bool passedOver(const LiveTime &time, const std::vector<LiveLineId> &names, qint32 vaRef, const LineAt &at,
                    const Source &source);
    bool bookTime(const LiveTime &time, qint32 vaRef, const Source &source);
    void owe(const LiveTime &time, const LiveLineId &id, bool booked);
    RecordRun &chunk();
    void commitChunk();
    qint32 eventAt(qint64 offset, const std::vector<EventAt> &changes);
    bool exists(qint32 vaRef);
    void sayOnce(const QString &path, const QString &line);
    void finish(FollowedLog &old);
    void opened(FollowedLog &log);

    LiveLink &m_link;
    dao::Database &m_db;
    const LiveSending &m_sending;
    LogSink &m_log;
    const Hooks &m_hooks;
    const bool m_decodableLink;
    // Events asked for once a pass: a line marked into no event would never be booked.
    QHash<qint32, bool> m_events;
    std::optional<qint32> m_current;
    std::map<qint32, TimeBooker> m_bookers;
    // Keys booked in this pass, whose marks the next read brings.
    QSet<QString> m_keysThisPass;
    // The transaction of the lines written since the last commit, how many
    // they are and whether an entry took times among them.
    std::optional<RecordRun> m_chunk;
    int m_chunkLines = 0;
    bool m_chunkBooked = false;

public:
    // Stopped between two chunks: the lines after wait.
    bool stopped() const { return outcome.more; }
    // The lines written since the last commit rolled back (a fault of the
    // file): true when there were any.
    bool rollBack()
    {
        const bool any = m_chunk.has_value();
        m_chunk.reset();
        return any;
    }
};

void LiveLink::Pass::finishOldLog(FollowedLog &old, const QString &named)
{
    const QString shown = QDir::toNativeSeparators(old.path);
    const auto said = [&](const QString &kind, const QString &what) { return switchLine(kind, shown + what, named); };
    QFile file(old.path);
    if (!file.open(QIODevice::ReadOnly)) {
        const bool there = file.exists();
        // A path that never named a file the link read (a settings file of
        // the stopwatch program caught half written) left nothing behind; nor
        // did an older program's log for a file that holds no mark at all.
        if (!there && (!old.read || (old.state == FollowedLog::State::ToFinishIfMarked && m_link.m_marksRead == 0))) {
            finish(old);
            return;
        }
        // It may come back (a drive away for a moment, the file opened on
        // another computer, a lock): its lines wait, said once.
        sayOnce(old.path, said(QStringLiteral("-E- "),
                               there ? QStringLiteral(" kann nicht gelesen werden (%1), ihre letzten Zeilen warten")
                                           .arg(files::systemReason(file))
                                     : QStringLiteral(" ist nicht da, ihre letzten Zeilen warten, bis sie wieder da "
                                                      "ist")));
        return;
    }
    opened(old);
    if (old.state == FollowedLog::State::ToFinishIfMarked) {
        // A log an older program followed is this file's only when the file
        // holds marks of its lines: another file's old log books nothing here.
        ReadPoint start;
        if (!m_link.holdsMarkedLine(m_link.readLog(file, start).wholeLines())) {
            m_log.addLine(said(QStringLiteral("-I- "),
                               QStringLiteral(" hat keine Zeile in dieser Datenbank und wird nicht eingelesen")));
            finish(old);
            return;
        }
        old.state = FollowedLog::State::ToFinish;
        saveFollowedLogs(m_db, {old});
    }
    const LogRead read = readOn(file, {old, QStringLiteral(" in ") + shown});
    if (eventMissing)
        return; // its lines wait with the named log's
    if (holdsALine(QByteArrayView(read.bytes).sliced(read.whole))) {
        // The stopwatch program is writing its last line: it waits until its
        // end is written, and is booked then.
        sayOnce(old.path, said(QStringLiteral("-I- "),
                               QStringLiteral(" ist bis auf ihre letzte Zeile eingelesen, die noch nicht zu Ende "
                                              "geschrieben ist und wartet")));
        return;
    }
    const QString readToItsEnd = said(QStringLiteral("-I- "), QStringLiteral(" ist bis zur letzten Zeile eingelesen"));
    if (m_link.m_readPoints.value(old.path).offset < read.base + read.whole) {
        // A time the portal owes keeps it read until it is confirmed; each
        // line is booked all the same.
        if (!stopped())
            sayOnce(old.path, readToItsEnd);
        return;
    }
    sayOnce(old.path, readToItsEnd);
    finish(old);
}

void LiveLink::Pass::readNamedLog(FollowedLog &named)
{
    QFile file(named.path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    opened(named);
    readOn(file, {named, QString()});
}

// The log read on from its read point, its whole lines booked; the point
// moves past the lines that need no other look.
LiveLink::LogRead LiveLink::Pass::readOn(QFile &file, const Source &source)
{
    ReadPoint &point = m_link.m_readPoints[source.log.path];
    LogRead read = m_link.readLog(file, point);
    file.close();
    bookLines(read, point, source);
    return read;
}

// Throws AppError (a fault of the file): the lines of the chunk wait for the
// next pass.
void LiveLink::Pass::bookLines(const LogRead &read, ReadPoint &point, const Source &source)
{
    const QByteArrayView written = read.wholeLines();
    // Cut into lines first: each line reads from its own bytes (readLiveLine).
    TextLines<QByteArrayView> lines(written);
    // Every line counts, blank ones too: the number is the line an editor shows.
    LineAt at{read.base, point.lines};
    // The point moves up to the first line that waits, over lines whose
    // writes are committed; its digest grows with it.
    qsizetype settled = 0;
    qint64 settledLines = point.lines;
    bool waits = false;
    ByteDigest digest = read.before;
    qsizetype digested = 0;
    const auto commit = [&] {
        commitChunk();
        if (settled == digested)
            return;
        digest.add(written.sliced(digested, settled - digested));
        digested = settled;
        point = {read.base + settled, settledLines, digest.value()};
    };
    std::optional<qint64> total;
    QByteArrayView raw;
    while (lines.next(raw)) {
        ++at.number;
        at.offset = read.base + (raw.data() - written.data());
        if (!bookLine(raw, at, read.changes, source))
            waits = true;
        if (!waits) {
            settled = lines.taken();
            settledLines = at.number;
        }
        if (m_chunkLines < kChunkLines)
            continue;
        commit();
        if (!m_hooks.betweenChunks)
            continue;
        if (!total)
            total = read.from.lines + lineCount(written);
        if (!m_hooks.betweenChunks({source.log.path, at.number, *total})) {
            outcome.more = true;
            return;
        }
    }
    commit();
}

// One line of a log, not handled yet: booked, passed over, or said. False
// when it needs another look at a later pass (its event or the portal's
// confirmation waits).
bool LiveLink::Pass::bookLine(QByteArrayView raw, const LineAt &at, const std::vector<EventAt> &changes,
                              const Source &source)
{
    raw = raw.trimmed();
    // Lines handled before cost no more than finding their mark.
    const QByteArrayView part = namedPart(raw);
    if (part.isEmpty() || m_link.m_doneLines.contains(QByteArray::fromRawData(part.data(), part.size())))
        return true;
    if (m_link.m_malformedReported.contains(QByteArray::fromRawData(raw.data(), raw.size())))
        return true;
    const LiveLine line = readLiveLine(raw);
    if (line.kind == LiveLine::Kind::Ignored)
        return true;
    if (line.kind == LiveLine::Kind::Malformed) {
        m_link.m_malformedReported.insert(raw.toByteArray());
        m_log.addLine(QStringLiteral("-E- Zeile %1").arg(at.number) + source.in + QStringLiteral(": ") + line.fault);
        return true;
    }
    // The names the file may know the line by: its own, and while it holds
    // marks of an older program, theirs.
    const std::vector<LiveLineId> names = m_link.namesOf(line.time);
    if (knownIn(names, m_link.m_lines)) {
        m_link.m_doneLines.insert(part.toByteArray());
        return true;
    }
    if (const std::optional<LiveLineId> owed = knownIn(names, m_link.m_awaitingSend)) {
        // It waits until the portal's confirmation is in its mark.
        owe(line.time, *owed, false);
        return false;
    }
    const qint32 vaRef = eventAt(at.offset, changes);
    if (vaRef == 0) {
        eventMissing = true;
        return false;
    }
    if (passedOver(line.time, names, vaRef, at, source))
        return true;
    return bookTime(line.time, vaRef, source);
}

// A line not booked into event vaRef, marked so that no other event takes it
// later: its number and stamp were handled there, or a log the stopwatch
// program named later booked that number's time (said). False for a line to book.
bool LiveLink::Pass::passedOver(const LiveTime &time, const std::vector<LiveLineId> &names, qint32 vaRef,
                                const LineAt &at, const Source &source)
{
    const LiveLineId id{time.key(), time.grossMs, time.netMs};
    const bool keyHandled = std::any_of(names.begin(), names.end(), [&](const LiveLineId &name) {
        const QString inEvent = eventKey(vaRef, name.key);
        return m_link.m_eventKeys.contains(inEvent) || m_keysThisPass.contains(inEvent) ||
               m_link.m_keysWithoutTimes.contains(name.key);
    });
    if (keyHandled) {
        chunk();
        markLiveLine(m_db, id, vaRef, false, source.log.order);
        marked = true;
        return true;
    }
    // An older log read late does not take the place of a later one's time.
    if (m_link.m_latestLogOf.value(numberInEvent(vaRef, time.startNr)) <= source.log.order)
        return false;
    chunk();
    markLiveLine(m_db, id, vaRef, false, source.log.order);
    marked = true;
    m_keysThisPass.insert(eventKey(vaRef, id.key));
    ++outcome.handled;
    m_log.addLine(QStringLiteral("-E- Startnummer %1 nicht eingebucht (Zeile %2%3, Zeit (brutto): %4 Zeit "
                                 "(netto): %5): sie hat schon eine Zeit aus einer später genannten Stoppuhr "
                                 "Datei.")
                      .arg(time.startNrText)
                      .arg(at.number)
                      .arg(source.in, timeForms(time.grossMs).text, timeForms(time.netMs).text));
    return true;
}

// The line's times into the entries of its number in event vaRef with its
// mark, said, and handed on to be sent. False when the portal owes its
// confirmation.
bool LiveLink::Pass::bookTime(const LiveTime &time, qint32 vaRef, const Source &source)
{
    const LiveLineId id{time.key(), time.grossMs, time.netMs};
    TimeBooker &booker = m_bookers.try_emplace(vaRef, TimingTarget{vaRef, 0}).first->second;
    const Booking booking = book(m_db, chunk(), booker, time, id, vaRef, m_sending.on, source.log.order);
    // What the link knows of it comes from its mark at the next read.
    if (booking.result == Booking::Result::MarkedBefore)
        return true;
    marked = true;
    m_keysThisPass.insert(eventKey(vaRef, id.key));
    ++outcome.handled;
    if (booking.result == Booking::Result::Refused) {
        m_log.addLine(QStringLiteral("-E- Startnummer %1 konnte nicht eingebucht werden: %2")
                          .arg(time.startNrText, booking.refusal->description));
        return true;
    }
    if (booking.updated > 0) {
        m_link.tookTimesFrom(vaRef, time.startNr, source.log.order);
        ++outcome.booked;
        m_chunkBooked = true;
    }
    if (booking.splitAdded)
        m_log.addLine(QStringLiteral("-I- Zwischenzeit eingebucht!"));
    m_log.addLine(timesLine(time));
    if (!m_sending.on)
        return true;
    owe(time, id, true);
    return false;
}

// A time the portal owes, with sending on: handed on to be sent. A link that
// names no address sends nothing; a time just booked says so.
void LiveLink::Pass::owe(const LiveTime &time, const LiveLineId &id, bool booked)
{
    if (!m_sending.on)
        return;
    if (m_decodableLink)
        outcome.owed.push_back({time, id, booked});
    else if (booked)
        m_log.addLine(liveNotSentLine(time));
}

// The transaction of the lines written now, begun with the first of them.
RecordRun &LiveLink::Pass::chunk()
{
    if (!m_chunk)
        m_chunk.emplace(m_db);
    ++m_chunkLines;
    return *m_chunk;
}

// The lines written since the last commit are in the file: an open results
// screen ranks the times they booked.
void LiveLink::Pass::commitChunk()
{
    m_chunkLines = 0;
    if (!m_chunk)
        return;
    m_chunk->commit();
    m_chunk.reset();
    if (std::exchange(m_chunkBooked, false) && m_hooks.reRank)
        m_hooks.reRank();
}

// The event current when the stopwatch program wrote the line at offset: the
// one before a change the link was told of, else the one current now; 0 for none.
qint32 LiveLink::Pass::eventAt(qint64 offset, const std::vector<EventAt> &changes)
{
    for (const EventAt &change : changes)
        if (offset < change.offset && exists(change.event))
            return change.event;
    if (!m_current) {
        const qint32 key = currentEventKey();
        m_current = exists(key) ? key : 0;
    }
    return *m_current;
}

bool LiveLink::Pass::exists(qint32 vaRef)
{
    if (vaRef <= 0)
        return false;
    const auto known = m_events.constFind(vaRef);
    if (known != m_events.constEnd())
        return *known;
    const bool is = !DB_VA_GetByIndex(vaRef).eof();
    m_events.insert(vaRef, is);
    return is;
}

// The log's line on an old log, said once while it stays what it is.
void LiveLink::Pass::sayOnce(const QString &path, const QString &line)
{
    if (m_link.m_said.value(path) != line)
        m_log.addLine(line);
    m_link.m_said.insert(path, line);
}

void LiveLink::Pass::finish(FollowedLog &old)
{
    old.state = FollowedLog::State::Finished;
    saveFollowedLogs(m_db, {old});
    m_link.m_readPoints.remove(old.path);
    m_link.m_said.remove(old.path);
}

// A log opened: the link has read it (gone later, it waits to be there
// again); a change that could not measure it measures it now.
void LiveLink::Pass::opened(FollowedLog &log)
{
    m_link.measureLate(m_db, log.path);
    if (log.read)
        return;
    log.read = true;
    saveFollowedLogs(m_db, {log});
}

LivePassOutcome LiveLink::pass(const QString &path, const LiveSending &sending, LogSink &log, const Hooks &hooks)
{
    // A box opened inside a pass (a failure's) lets the timer fire again: that
    // pass waits for the next tick.
    if (m_running)
        return {};
    m_running = true;
    const auto running = qScopeGuard([this] { m_running = false; });

    dao::Database &db = workingDatabase();
    std::vector<FollowedLog> logs;
    Pass run(*this, db, sending, log, hooks);
    try {
        readMarks(db);
        // The logs this file follows, the one named now among them, written
        // before any line of it is booked.
        logs = follow(db, path);
        // The changes of the current event heard since, in the file before a
        // line of them is booked; then every change the file holds.
        writeEventChanges(log);
        readEventChanges(db);
    } catch (const AppError &e) {
        // Without its marks the link cannot know what it booked: it books nothing.
        fault(log, marksFault(db, e));
        return run.outcome;
    }
    try {
        // The logs named before the one named now, the earliest first.
        for (FollowedLog &old : logs)
            if (isOld(old) && !run.stopped())
                run.finishOldLog(old, path);
        const auto named = std::find_if(logs.begin(), logs.end(),
                                        [](const FollowedLog &l) { return l.state == FollowedLog::State::Followed; });
        if (named != logs.end() && !run.stopped())
            run.readNamedLog(*named);
        // What this pass marked, read back: a table emptied or another file
        // before the next pass is told by them.
        if (run.marked)
            readMarks(db);
        settleEventChanges(db, logs);
    } catch (const AppError &e) {
        // The file itself: the lines of the chunk wait for the next pass.
        // What the link noted of them goes with them: it reads the file afresh.
        if (run.rollBack())
            forgetMarks();
        // A time owed in a mark rolled back has none to confirm; the others are met again.
        run.outcome.owed.clear();
        fault(log, e.description);
        return run.outcome;
    }
    if (run.eventMissing) {
        fault(log, QStringLiteral("Keine aktuelle Veranstaltung gewählt, die neuen Zeilen der Stoppuhr Datei warten."));
        return run.outcome;
    }
    m_lastFault.clear();
    return run.outcome;
}
