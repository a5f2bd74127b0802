#include "online/livesending.h"

#include "db/livemarks.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"

#include <utility>

LiveSender::LiveSender(LiveLink &link, LogSink &log, PortalCall call)
    : m_link(link), m_log(log), m_call(std::move(call))
{
}

LiveSender::~LiveSender() = default;

void LiveSender::send(const std::vector<OwedTime> &times, const LiveSending &sending)
{
    m_sending = sending.on;
    if (!sending.on) {
        stop();
        return;
    }
    // Times owed in another file than those before: what is known of those goes.
    if (m_db != gDatenbank || m_dbPath != gDatenbankPfad) {
        forget();
        m_db = gDatenbank;
        m_dbPath = gDatenbankPfad;
    }
    // A confirmation held when the pass read its line: the pass met it as owed.
    const QSet<QString> known = m_names;
    writeHeld();
    for (const OwedTime &time : times) {
        const QString name = liveLineName(time.id);
        if (known.contains(name) || m_names.contains(name))
            continue;
        m_names.insert(name);
        m_waiting.push_back({time, liveTimeAddress(sending.link, time.time, sending.measuringPoint)});
    }
    sendNext();
}

void LiveSender::stop()
{
    m_sending = false;
    dropWaiting();
}

void LiveSender::dropWaiting()
{
    for (const Waiting &waiting : m_waiting)
        m_names.remove(liveLineName(waiting.time.id));
    m_waiting.clear();
}

bool LiveSender::idle() const
{
    return !m_underWay && m_waiting.empty() && m_held.empty();
}

void LiveSender::sendNext()
{
    // An answer given before the call returned is taken here, the next request
    // sent after it: no round nests in the one before.
    while (m_sending && !m_underWay && !m_waiting.empty()) {
        m_underWay = std::move(m_waiting.front());
        m_waiting.pop_front();
        ++m_sent;
        m_calling = true;
        std::unique_ptr<QObject> request = m_call(m_underWay->address, [this](const QString &reply) { heard(reply); });
        m_calling = false;
        if (!m_answeredNow) {
            m_request = std::move(request);
            return;
        }
        if (!take(*std::exchange(m_answeredNow, std::nullopt)))
            return;
    }
}

void LiveSender::heard(const QString &reply)
{
    if (!m_underWay)
        return; // a request given up
    if (m_calling) {
        m_answeredNow = reply;
        return;
    }
    // Heard from inside the request's own call back: it goes once that has ended.
    if (m_request)
        m_request.release()->deleteLater();
    if (take(reply))
        sendNext();
}

bool LiveSender::take(const QString &reply)
{
    const Waiting answered = *std::exchange(m_underWay, std::nullopt);
    const QString name = liveLineName(answered.time.id);
    if (reply.isEmpty()) {
        m_names.remove(name);
        // No answer: the portal is not there or hangs. The times after this one
        // would wait as long each; they stay owed for a later pass.
        if (answered.time.booked)
            m_log.addLine(liveNotSentLine(answered.time.time));
        qsizetype booked = 0;
        for (const Waiting &waiting : m_waiting)
            booked += waiting.time.booked ? 1 : 0;
        if (booked > 0)
            m_log.addLine(QStringLiteral("-E- Das Portal antwortet nicht, %1 weitere Zeiten werden beim nächsten "
                                         "Durchlauf gesendet!")
                              .arg(booked));
        dropWaiting();
        return false;
    }
    if (const std::optional<QString> confirmation = portalConfirmation(reply)) {
        m_held.emplace_back(answered.time.id, *confirmation);
        writeHeld();
        return true;
    }
    m_names.remove(name);
    if (answered.time.booked)
        m_log.addLine(liveNotSentLine(answered.time.time));
    return true;
}

void LiveSender::writeHeld()
{
    // A transaction open on the file (another run's box or progress window
    // lets the answer in) would take the write along with it.
    if (m_held.empty() || !workingDatabaseFree())
        return;
    const auto held = std::exchange(m_held, {});
    for (const auto &[line, said] : held)
        m_names.remove(liveLineName(line));
    // Another file: the time stays owed in the one it was booked in.
    if (!gDatenbank || gDatenbank != m_db || gDatenbankPfad != m_dbPath)
        return;
    try {
        for (const auto &[line, said] : held) {
            liveLineSent(*m_db, line);
            m_link.confirmed(line);
            m_log.addLine(said);
        }
    } catch (const AppError &e) {
        // The mark still says the time is owed: it goes again later.
        m_log.addLine(QStringLiteral("-E- Direkteinbuchung: ") + e.description);
    }
}

void LiveSender::forget()
{
    m_request.reset();
    m_underWay.reset();
    m_waiting.clear();
    m_names.clear();
    m_held.clear();
}
