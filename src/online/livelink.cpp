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
#include <algorithm>
#include <functional>
#include <limits>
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

// One text for a line's name, as the link keeps it between passes.
QString lineName(const LiveLineId &line)
{
    return line.key + QLatin1Char('|') + QString::number(line.grossMs) + QLatin1Char('|') + QString::number(line.netMs);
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

// Times, split time and the line's mark in one transaction, so that a line is
// either booked and marked or neither, whatever ends the program meanwhile.
// It is in the file before it is sent to the portal and re-ranked. A line the
// entry refuses is marked all the same: it would be refused again.
Booking book(dao::Database &db, TimeBooker &booker, const LiveTime &time, const LiveLineId &id, qint32 vaRef,
             bool sendOwed)
{
    Booking b;
    RecordRun line(db);
    bool marked = true;
    const bool booked = line.record(
        [&] {
            // The mark first: a line marked meanwhile is not booked again.
            if (!markLiveLine(db, id, vaRef, sendOwed)) {
                marked = false;
                return false;
            }
            b.updated = booker.bookTimes(time.startNr, timeForms(time.grossMs), timeForms(time.netMs));
            if (b.updated > 0) {
                const qint32 wtRef = booker.entryOf(time.startNr);
                if (wtRef > 0 && !booker.hasSplitTime(wtRef, time.grossMs))
                    b.splitAdded = booker.addSplitTime(wtRef, time.grossMs);
            }
            return true;
        },
        [&](const AppError &e) {
            b.refusal = e;
            markLiveLine(db, id, vaRef, false);
        });
    if (!marked) {
        b.result = Booking::Result::MarkedBefore;
        return b;
    }
    line.commit();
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

// The log's bytes up to its last line end; nullopt when it cannot be read.
std::optional<QByteArray> wholeLinesOf(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray written = file.readAll();
    file.close();
    // The stopwatch program may be writing the last line ("…;101" of
    // "…;1012", or up to the middle of a letter): without its end it waits.
    written.truncate(endOfWholeLines(written));
    return written;
}

// Where the link keeps the log it followed last, for the next opening.
const QString kFollowedLogKey = QStringLiteral("DirektDatei");

// Two paths of one log: the same text, or the same file written otherwise.
bool sameLog(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a) == QFileInfo(b);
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
    } else if (const QString name = lineName(mark.line); mark.sendOwed) {
        m_lines.remove(name);
        m_awaitingSend.insert(name);
    } else {
        markDone(name);
    }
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
    m_marksRead = 0;
    m_lastMark = LiveLineMark();
}

void LiveLink::markDone(const QString &name)
{
    m_awaitingSend.remove(name);
    m_lines.insert(name);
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
        if (known.contains(lineName(name)))
            return name;
    return std::nullopt;
}

bool LiveLink::holdsMarkedLine(const QByteArray &written) const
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

void LiveLink::follow(const QString &path)
{
    const auto pending = [&](const QString &log) {
        return std::any_of(m_oldLogs.begin(), m_oldLogs.end(),
                           [&](const OldLog &old) { return sameLog(old.path, log); });
    };
    if (!m_followed) {
        // The log an earlier opening followed: a new one named while no window
        // was open is a switch as well.
        m_remembered = appSetting(kOnlineSection, kFollowedLogKey);
        m_followed = path;
        if (!m_remembered.isEmpty() && !sameLog(m_remembered, path))
            m_oldLogs.push_back({m_remembered, true, {}});
    } else if (!sameLog(*m_followed, path)) {
        if (!m_followed->isEmpty() && !pending(*m_followed))
            m_oldLogs.push_back({*m_followed, false, {}});
        m_followed = path;
    }
    // A log named again is read whole, as the named one is.
    m_oldLogs.erase(
        std::remove_if(m_oldLogs.begin(), m_oldLogs.end(), [&](const OldLog &old) { return sameLog(old.path, path); }),
        m_oldLogs.end());
    rememberFollowed();
}

void LiveLink::rememberFollowed()
{
    // While an old log waits, the one remembered stays: an opening after this
    // one finishes it.
    if (!m_oldLogs.empty() || !m_followed || *m_followed == m_remembered)
        return;
    saveAppSetting(kOnlineSection, kFollowedLogKey, *m_followed);
    m_remembered = *m_followed;
}

LivePassOutcome LiveLink::pass(const QString &path, const LiveSending &sending, LogSink &log, const Hooks &hooks)
{
    LivePassOutcome outcome;
    // A box opened inside a pass (a failure's) lets the timer fire again: that
    // pass waits for the next tick.
    if (m_running)
        return outcome;
    m_running = true;
    struct Running {
        bool &flag;
        ~Running() { flag = false; }
    } running{m_running};
    outcome.ran = true;

    follow(path);
    // With no old log to finish, a log that cannot be read ends the pass quietly.
    std::optional<QByteArray> named;
    if (m_oldLogs.empty()) {
        named = wholeLinesOf(path);
        if (!named)
            return outcome;
    }

    // One "-E-" line per fault, not one per pass while it lasts.
    const auto fault = [&](const QString &text) {
        if (text != m_lastFault)
            log.addLine(QStringLiteral("-E- Direkteinbuchung angehalten: ") + text);
        m_lastFault = text;
    };
    dao::Database &db = workingDatabase();
    try {
        readMarks(db);
    } catch (const AppError &e) {
        // Without its marks the link cannot know what it booked: it books nothing.
        fault(marksFault(db, e));
        return outcome;
    }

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

    // The event new lines go into, asked for at the first of them: a line
    // marked into no event would never be booked.
    std::optional<qint32> event;
    const auto currentEvent = [&]() -> qint32 {
        if (!event) {
            const qint32 key = currentEventKey();
            event = key > 0 && !DB_VA_GetByIndex(key).eof() ? key : 0;
        }
        return *event;
    };
    std::optional<TimeBooker> booker;
    bool eventMissing = false;
    // Keys booked in this pass, whose marks the next read brings.
    QSet<QString> keysThisPass;

    // Every line of one log's whole lines not handled yet; false when a fault
    // of the file ended the pass (said), the line waiting for the next one.
    // in: after a line's number in the log, the old log's name ("" for the named one).
    const auto bookLines = [&](const QByteArray &written, const QString &in) -> bool {
        // Cut into lines first: each line reads from its own bytes (readLiveLine).
        TextLines<QByteArrayView> lines(written);
        // Every line counts, blank ones too: the number is the line an editor shows.
        qint64 lineNumber = 0;
        QByteArrayView raw;
        try {
            while (lines.next(raw)) {
                ++lineNumber;
                raw = raw.trimmed();
                // Lines handled before cost no more than finding their mark.
                const QByteArrayView part = namedPart(raw);
                if (part.isEmpty() || m_doneLines.contains(QByteArray::fromRawData(part.data(), part.size())))
                    continue;
                const QByteArray bytes = QByteArray::fromRawData(raw.data(), raw.size());
                if (m_malformedReported.contains(bytes))
                    continue;
                const LiveLine line = readLiveLine(raw);
                if (line.kind == LiveLine::Kind::Ignored)
                    continue;
                if (line.kind == LiveLine::Kind::Malformed) {
                    m_malformedReported.insert(raw.toByteArray());
                    log.addLine(QStringLiteral("-E- Zeile %1").arg(lineNumber) + in + QStringLiteral(": ") +
                                line.fault);
                    continue;
                }
                const LiveTime &time = line.time;
                const LiveLineId id{time.key(), time.grossMs, time.netMs};
                // The names the file may know the line by: its own, and while it
                // holds marks of an older program, theirs.
                const std::vector<LiveLineId> names = namesOf(time);
                if (knownIn(names, m_lines)) {
                    m_doneLines.insert(part.toByteArray());
                    continue;
                }

                if (const std::optional<LiveLineId> owed = knownIn(names, m_awaitingSend)) {
                    // Booked before; only the portal has not confirmed it yet. It
                    // waits while sending is off.
                    if (sending.on && send(time)) {
                        liveLineSent(db, *owed);
                        markDone(lineName(*owed));
                        ++outcome.handled;
                    }
                    continue;
                }

                const qint32 vaRef = currentEvent();
                if (vaRef == 0) {
                    eventMissing = true;
                    continue;
                }
                const bool keyHandled = std::any_of(names.begin(), names.end(), [&](const LiveLineId &name) {
                    const QString inEvent = eventKey(vaRef, name.key);
                    return m_eventKeys.contains(inEvent) || keysThisPass.contains(inEvent) ||
                           m_keysWithoutTimes.contains(name.key);
                });
                if (keyHandled) {
                    // Its number and stamp were handled in this event: the line is
                    // passed over, and marked so that no other event takes it later.
                    markLiveLine(db, id, vaRef, false);
                    continue;
                }
                if (!booker)
                    booker.emplace(TimingTarget{vaRef, 0});
                const Booking booking = book(db, *booker, time, id, vaRef, sending.on);
                // What the link knows of it comes from its mark at the next read.
                if (booking.result == Booking::Result::MarkedBefore)
                    continue;
                keysThisPass.insert(eventKey(vaRef, id.key));
                ++outcome.handled;
                if (booking.result == Booking::Result::Refused) {
                    log.addLine(QStringLiteral("-E- Startnummer %1 konnte nicht eingebucht werden: %2")
                                    .arg(time.startNrText, booking.refusal->description));
                    continue;
                }
                if (booking.splitAdded)
                    log.addLine(QStringLiteral("-I- Zwischenzeit eingebucht!"));
                log.addLine(timesLine(time));
                if (sending.on) {
                    if (send(time))
                        liveLineSent(db, id);
                    else
                        log.addLine(QStringLiteral("-E- Startnummer %1: Die Zeit ist nicht beim Portal angekommen, "
                                                   "sie wird beim nächsten Durchlauf erneut gesendet!")
                                        .arg(time.startNrText));
                }
                if (booking.updated > 0) {
                    ++outcome.booked;
                    if (hooks.reRank)
                        hooks.reRank();
                }
            }
        } catch (const AppError &e) {
            // The file itself: the line waits for the next pass.
            fault(e.description);
            return false;
        }
        return true;
    };

    // The logs named before the one named now, each read to its last whole
    // line first: what the stopwatch program wrote there after the last pass.
    // Their marks keep a line read twice from being booked twice.
    for (auto old = m_oldLogs.begin(); old != m_oldLogs.end();) {
        const QString shown = QDir::toNativeSeparators(old->path);
        QFile file(old->path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (!file.exists()) {
                log.addLine(switchLine(QStringLiteral("-E- "),
                                       shown + QStringLiteral(" ist nicht mehr da, was die Stoppuhr seit dem letzten "
                                                              "Durchlauf noch hineingeschrieben hat, ist nicht "
                                                              "eingebucht"),
                                       path));
                old = m_oldLogs.erase(old);
                continue;
            }
            // It may come back (a drive, a lock): its lines wait, said once.
            const QString said = switchLine(QStringLiteral("-E- "),
                                            shown + QStringLiteral(" kann nicht gelesen werden (%1), ihre letzten "
                                                                   "Zeilen warten")
                                                        .arg(files::systemReason(file)),
                                            path);
            if (said != old->said)
                log.addLine(said);
            old->said = said;
            ++old;
            continue;
        }
        QByteArray written = file.readAll();
        file.close();
        written.truncate(endOfWholeLines(written));
        // A log an earlier opening followed is this file's only when the file
        // holds marks of its lines: another file's old log books nothing here.
        if (old->namedBefore && !holdsMarkedLine(written)) {
            log.addLine(switchLine(QStringLiteral("-I- "),
                                   shown + QStringLiteral(" hat keine Zeile in dieser Datenbank und wird nicht "
                                                          "eingelesen"),
                                   path));
            old = m_oldLogs.erase(old);
            continue;
        }
        if (!bookLines(written, QStringLiteral(" in ") + shown))
            return outcome;
        if (eventMissing) {
            // Its lines wait with the named log's.
            ++old;
            continue;
        }
        log.addLine(
            switchLine(QStringLiteral("-I- "), shown + QStringLiteral(" ist bis zur letzten Zeile eingelesen"), path));
        old = m_oldLogs.erase(old);
    }
    rememberFollowed();

    if (!named)
        named = wholeLinesOf(path);
    if (named && !bookLines(*named, QString()))
        return outcome;
    if (eventMissing) {
        fault(QStringLiteral("Keine aktuelle Veranstaltung gewählt, die neuen Zeilen der Stoppuhr Datei warten."));
        return outcome;
    }
    m_lastFault.clear();
    return outcome;
}
