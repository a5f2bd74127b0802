#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <functional>
#include <utility>
#include <vector>

class QTcpSocket;

// A small HTTP server on 127.0.0.1 for tests of the program's HTTP routines. It
// runs on the test's own thread: it answers while the routine under test waits in
// its event loop, so no test needs to sleep. Each path is answered as set up;
// any other path gets a 404 page.
class LoopbackHttpServer : public QObject {
public:
    // How a reply goes out.
    enum class Delivery {
        Whole,    // status line, headers and the whole body
        CutShort, // announces the whole body, sends half of it, closes the connection
        Stalled,  // sends the status line and headers, then nothing
        // names no length, sends the body and closes the connection: the
        // client cannot tell a body cut short before it from a whole one
        Unannounced,
        // reads the request and sends nothing, the connection kept open until
        // breakOff (a server that hangs)
        Silent,
    };

    // One reply of a prefix route.
    struct Reply {
        QByteArray body;
        int status = 200;
        Delivery delivery = Delivery::Whole;
    };
    // Chooses the reply to a request target ("/merix/regis/addx/…").
    using Responder = std::function<Reply(const QString &target)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    // A port of 127.0.0.1 on which nothing listens: taken and given back at once.
    static quint16 deadPort();

    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>/" followed by path (without its leading "/").
    QString url(const QString &path = QString()) const;

    // Answers GET /path with the body and status.
    void serve(const QString &path, const QByteArray &body, int status = 200, Delivery delivery = Delivery::Whole);
    // Answers GET /path with the file's bytes as they are at the time of the request
    // (404 when the file is missing then).
    void serveFile(const QString &path, const QString &filePath);
    void forget(const QString &path);
    // Answers every GET whose path begins with prefix ("/merix/") with the
    // responder's reply; a path served on its own comes first.
    void servePrefix(const QString &prefix, Responder responder);

    // Ends the connections kept open by Silent replies with the start of a
    // reply cut short: each of those requests fails.
    void breakOff();

    // The request targets received so far ("/files/versions.txt" ...), in order.
    QStringList requests() const { return m_requests; }
    int requestCount(const QString &path) const;

    // The page every unknown path gets.
    static QByteArray notFoundPage();

private:
    struct Route {
        QByteArray body;
        int status = 200;
        Delivery delivery = Delivery::Whole;
        QString filePath; // served from this file when set
    };

    void accept();
    void answer(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    std::vector<std::pair<QString, Responder>> m_prefixes;
    QStringList m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending; // request bytes read so far
    QList<QPointer<QTcpSocket>> m_silent;
};
