#pragma once

#include "support/LoopbackHttpServer.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

// A stand-in for the online event portal on a LoopbackHttpServer in the test's
// thread: it answers every request under "/merix/" and keeps the paths. Both
// base addresses of the portal (settings PortalBasis and PortalTestBasis of
// section frmOnline) point at it while it lives.
class FakePortal {
public:
    using Reply = LoopbackHttpServer::Reply;

    FakePortal();
    ~FakePortal();

    LoopbackHttpServer &server() { return m_server; }
    // "http://127.0.0.1:<port>/merix/"
    QString base() const;

    // Replies given in order, one per request; after them every request gets
    // the standing reply, a confirmation ("-I- OK-II-") unless set otherwise.
    void queue(const Reply &reply) { m_queued.push_back(reply); }
    void answerAll(const Reply &reply) { m_standing = reply; }

    // The request paths after the base ("regis/addx/<payload>"), in order.
    QStringList requests() const;
    // The records of the requests to an endpoint, each decoded to its fields.
    QList<QStringList> records(const QString &endpoint) const;
    // Reads a payload on its own terms: the path-safe alphabet back to standard
    // Base64, the bytes as Windows-1252, the fields split at "#".
    static QStringList decode(const QString &payload);

    // --- the event download
    // The key the portal gives for an event: the Base64 form of its download
    // address "<base>va/<event>".
    QString eventKey(const QString &event) const;
    // Serves the reply's bytes as they are (Windows-1252) at the event's
    // download addresses, with and without master data.
    void serveEvent(const QString &event, const QByteArray &reply,
                    LoopbackHttpServer::Delivery delivery = LoopbackHttpServer::Delivery::Whole);
    // How often the event's download addresses were asked for.
    int eventRequests(const QString &event) const;

    // --- the live timing link: its link points under "/live", answered from
    // the same replies as the uploads.
    // The link as the window's box holds it: Base64 of "http://127.0.0.1:<port>/live".
    QString liveLink() const;
    // The paths after "/live/" ("57/183500/182500/0/VDE="), in order.
    QStringList liveRequests() const;
    // Called with each request's target as it arrives, before it is answered:
    // what the window shows meanwhile can be looked at then.
    std::function<void(const QString &target)> whileRequestArrives;

private:
    Reply nextReply(const QString &target);

    LoopbackHttpServer m_server;
    std::deque<Reply> m_queued;
    Reply m_standing{"-I- OK-II-"};
};
