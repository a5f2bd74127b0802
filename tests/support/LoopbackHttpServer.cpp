/*
 * A small HTTP server for tests that runs on the event loop of its thread and answers one request
 * per connection. accept takes in the sockets, and answer collects bytes until the headers are
 * complete, records the target and picks the reply: a fixed route first, then a registered prefix,
 * then a 404 page. The delivery of the reply decides whether it arrives whole, without a length,
 * cut short, stalled or not at all. Silent connections are kept until breakOff ends them.
 */
#include "LoopbackHttpServer.h"

#include <QFile>
#include <QTcpSocket>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

namespace {

QString normalPath(const QString &path)
{
    return path.startsWith(u'/') ? path : QStringLiteral("/") + path;
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    // Port 0 takes a free port, so several servers can run at once. A failure to listen is
    // reported to the running test without stopping it.
    const bool listening = m_server.listen(QHostAddress::LocalHost, 0);
    EXPECT_TRUE(listening) << m_server.errorString().toStdString();
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_server.close();
}

QString LoopbackHttpServer::url(const QString &path) const
{
    // The path is filled in last, so a percent sign in it is not mistaken for a placeholder.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(normalPath(path));
}

void LoopbackHttpServer::serve(const QString &path, const QByteArray &body, int status, Delivery delivery)
{
    m_routes.insert(normalPath(path), Route{body, status, delivery, QString()});
}

void LoopbackHttpServer::serveFile(const QString &path, const QString &filePath)
{
    // Only the file's path is kept; its content is read at each request, and a file that cannot be
    // opened then gives a 404.
    m_routes.insert(normalPath(path), Route{QByteArray(), 200, Delivery::Whole, filePath});
}

void LoopbackHttpServer::forget(const QString &path)
{
    m_routes.remove(normalPath(path));
}

quint16 LoopbackHttpServer::deadPort()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::servePrefix(const QString &prefix, Responder responder)
{
    // Prefixes are tried in the order they were added, and the first match answers.
    m_prefixes.emplace_back(normalPath(prefix), std::move(responder));
}

void LoopbackHttpServer::breakOff()
{
    // A connection closed before any reply would be asked again by the client.
    for (const QPointer<QTcpSocket> &socket : std::exchange(m_silent, {}))
        if (socket) {
            // Announces 100 bytes but sends 3, so the client sees a reply that broke off.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n-I-");
            socket->disconnectFromHost();
        }
}

int LoopbackHttpServer::requestCount(const QString &path) const
{
    // Compares the whole target as it was received, including a query if there is one.
    return int(m_requests.count(normalPath(path)));
}

QByteArray LoopbackHttpServer::notFoundPage()
{
    return "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<html><head>\n<title>404 Not Found</title>\n"
           "</head><body>\n<h1>Not Found</h1>\n<p>The requested URL was not found on this server.</p>\n"
           "</body></html>\n";
}

void LoopbackHttpServer::accept()
{
    // One signal can stand for several waiting connections.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Without this, a later socket at the same address would find the old request and be
            // taken as answered.
            m_pending.remove(socket);
            socket->deleteLater();
        });
        // Bytes that came in before readyRead was connected may raise no further signal.
        if (socket->bytesAvailable() > 0)
            answer(socket);
    }
}

void LoopbackHttpServer::answer(QTcpSocket *socket)
{
    QByteArray &request = m_pending[socket];
    if (request.contains("\r\n\r\n"))
        return; // answered already
    // A request can arrive in pieces, such as "GET /a HT" and then "TP/1.1" with the rest, so the
    // parts are joined across calls.
    request += socket->readAll();
    if (!request.contains("\r\n\r\n"))
        return; // the headers are not complete yet

    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    // "GET /merix/x HTTP/1.1" gives "/merix/x". A malformed line gives an empty target, which
    // matches no route or prefix and ends in a 404.
    const QString target = requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString();
    // Recorded before the reply is chosen, so a responder already finds its own request in the
    // list.
    m_requests.append(target);

    Route route;
    const auto found = m_routes.constFind(target);
    const auto prefix =
        std::find_if(m_prefixes.cbegin(), m_prefixes.cend(), [&](const auto &p) { return target.startsWith(p.first); });
    if (found == m_routes.constEnd() && prefix != m_prefixes.cend()) {
        const Reply reply = prefix->second(target);
        route = Route{reply.body, reply.status, reply.delivery, QString()};
    } else if (found == m_routes.constEnd()) {
        route.status = 404;
        route.body = notFoundPage();
    } else {
        route = *found;
        if (!route.filePath.isEmpty()) {
            QFile file(route.filePath);
            if (file.open(QIODevice::ReadOnly)) {
                route.body = file.readAll();
            } else {
                route.status = 404;
                route.body = notFoundPage();
            }
        }
    }

    QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonOf(route.status) + "\r\n";
    reply += "Content-Type: text/html\r\n";
    // Without a length the client can tell the end of the body only by the closed connection.
    if (route.delivery != Delivery::Unannounced)
        reply += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    reply += "Connection: close\r\n\r\n";
    switch (route.delivery) {
    case Delivery::Whole:
    case Delivery::Unannounced:
        socket->write(reply + route.body);
        socket->disconnectFromHost();
        break;
    case Delivery::CutShort:
        // The header still names the full size: of a body of 10 bytes, 10 are announced and 5
        // sent.
        socket->write(reply + route.body.left(route.body.size() / 2));
        socket->disconnectFromHost();
        break;
    case Delivery::Stalled:
        // The headers promise a body that does not follow, and the connection stays open, so the
        // client waits.
        socket->write(reply);
        break;
    case Delivery::Silent:
        // Nothing is written; the socket is remembered so that breakOff can end it later.
        m_silent << socket;
        break;
    }
}
