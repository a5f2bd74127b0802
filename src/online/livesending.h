#pragma once

#include "core/logsink.h"
#include "online/livelink.h"
#include "online/portal.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace dao {
class Database;
}

// The times the live link's passes hand on (LivePassOutcome::owed), sent to
// the portal one after another without holding up the window or a booking:
// a request is answered from the event loop, and the next goes when the one
// before was answered. A confirmation is written into the line's mark at once
// (a small write of its own) while no transaction is open on the file, else
// held until none is, and the window's log says it then; a confirmation for a
// file that is no longer the working one is dropped, its time owed there. A
// request that gets no answer (nothing came back in time, or at all) ends the
// round: the times after it stay owed in their marks and go with a later pass.
// A reply that confirms nothing leaves its time owed and the round goes on.
class LiveSender {
public:
    LiveSender(LiveLink &link, LogSink &log, PortalCall call);
    // A request under way ends unanswered: its time stays owed.
    ~LiveSender();
    LiveSender(const LiveSender &) = delete;
    LiveSender &operator=(const LiveSender &) = delete;

    // The times, behind those waiting, each once; with sending off nothing
    // is sent and the times waiting are dropped (stop).
    void send(const std::vector<OwedTime> &times, const LiveSending &sending);
    // Sending switched off: the times waiting are not sent (they stay owed);
    // the answer to the one under way is still heard.
    void stop();
    // Nothing under way, waiting or held.
    bool idle() const;
    // Requests sent so far.
    int sent() const { return m_sent; }

private:
    struct Waiting {
        OwedTime time;
        QString address;
    };
    void sendNext();
    void heard(const QString &reply);
    // The answer to the request under way; false when the round ends there.
    bool take(const QString &reply);
    void dropWaiting();
    void writeHeld();
    void forget();

    LiveLink &m_link;
    LogSink &m_log;
    PortalCall m_call;
    // The file the times are owed in.
    dao::Database *m_db = nullptr;
    QString m_dbPath;
    std::deque<Waiting> m_waiting;
    std::optional<Waiting> m_underWay;
    std::unique_ptr<QObject> m_request;
    // Names of the times waiting, under way or held.
    QSet<QString> m_names;
    // Confirmed times and the portal's line, until the file is free.
    std::vector<std::pair<LiveLineId, QString>> m_held;
    // A stand-in that answers before its call returns: its answer, taken
    // after it, so a long round of such answers does not nest.
    bool m_calling = false;
    std::optional<QString> m_answeredNow;
    bool m_sending = false;
    int m_sent = 0;
};
