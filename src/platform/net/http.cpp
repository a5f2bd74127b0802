#include "platform/net/http.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/outsidetext.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <utility>

namespace net {

namespace {

Limits &limitSlot()
{
    static Limits current;
    return current;
}

struct Outcome {
    bool complete = false; // the reply arrived whole, whatever its status
    int status = 0;        // the HTTP status; 0 without one
};

// Errors Qt reports for an HTTP error status: the reply itself arrived.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

enum class Route { Direct, SystemProxy };

// The proxies the system's settings name for an address; none for this machine
// itself, whatever they say (the local test server).
class SystemProxyFactory final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString host = query.peerHostName();
        const QHostAddress address(host);
        if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || address.isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return QNetworkProxyFactory::systemProxyForQuery(query);
    }
};

bool requestable(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    return QCoreApplication::instance() && address.isValid() && !address.host().isEmpty() &&
           (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

// One GET under way; every piece of the body goes to sink, which answers false
// to stop. done comes once, from the event loop, with the outcome; a transfer
// deleted before that ends without it.
class PendingGet final : public QObject {
public:
    PendingGet(const QString &url, qint64 maxBytes, std::function<bool(const QByteArray &)> sink, Route route,
               std::function<void(const Outcome &)> done)
        : m_maxBytes(maxBytes), m_sink(std::move(sink)), m_done(std::move(done))
    {
        const QUrl address(url.trimmed());
        if (!requestable(address)) {
            end({});
            return;
        }
        const Limits limit = limits();
        m_manager = new QNetworkAccessManager(this);
        if (route == Route::SystemProxy)
            m_manager->setProxyFactory(new SystemProxyFactory); // the manager owns it
        else
            m_manager->setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(address);
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
        // The body as the server holds it: no compression to undo, so its length can be checked.
        request.setRawHeader("Accept-Encoding", "identity");
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        m_reply = m_manager->get(request);

        m_watchdog.setSingleShot(true);
        connect(&m_watchdog, &QTimer::timeout, this, [this] { fail(); });
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this, limit] {
            m_watchdog.start(limit.stallTimeoutMs);
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > m_maxBytes)
                fail();
        });
        connect(m_reply, &QNetworkReply::readyRead, this, [this, limit] {
            m_watchdog.start(limit.stallTimeoutMs);
            take();
        });
        connect(m_reply, &QNetworkReply::finished, this, [this] { finished(); });
        m_watchdog.start(limit.connectTimeoutMs);
        if (m_reply->isFinished())
            finished();
    }
    ~PendingGet() override
    {
        m_done = nullptr;
        if (m_reply && !m_reply->isFinished())
            m_reply->abort();
    }
    PendingGet(const PendingGet &) = delete;
    PendingGet &operator=(const PendingGet &) = delete;

private:
    void fail()
    {
        m_failed = true;
        if (m_reply && !m_reply->isFinished())
            m_reply->abort(); // finished follows
    }
    void take()
    {
        const QByteArray piece = m_reply->readAll();
        if (piece.isEmpty())
            return;
        m_received += piece.size();
        if (m_received > m_maxBytes || !m_sink(piece))
            fail();
    }
    void finished()
    {
        m_watchdog.stop();
        if (!m_failed)
            take();
        if (m_failed)
            return end({});
        Outcome outcome;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        outcome.status = status.isValid() ? status.toInt() : 0;
        const QNetworkReply::NetworkError error = m_reply->error();
        if (error != QNetworkReply::NoError && !(outcome.status > 0 && isStatusError(error)))
            return end({});
        // A connection closed before the announced length is a broken transfer.
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() != m_received)
            return end({});
        outcome.complete = true;
        end(outcome);
    }
    // Told from the event loop, never from inside a signal of the reply: the
    // caller may delete the transfer as it hears of it.
    void end(const Outcome &outcome)
    {
        if (m_ended)
            return;
        m_ended = true;
        QMetaObject::invokeMethod(
            this,
            [this, outcome] {
                if (const auto done = std::exchange(m_done, nullptr))
                    done(outcome);
            },
            Qt::QueuedConnection);
    }

    qint64 m_maxBytes;
    std::function<bool(const QByteArray &)> m_sink;
    std::function<void(const Outcome &)> m_done;
    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr; // the manager's child
    QTimer m_watchdog;
    qint64 m_received = 0;
    bool m_failed = false;
    bool m_ended = false;
};

// One GET, the caller held until it has ended.
Outcome transfer(const QString &url, qint64 maxBytes, const std::function<bool(const QByteArray &)> &sink,
                 Route route = Route::Direct)
{
    if (!requestable(QUrl(url.trimmed())))
        return {};
    Outcome outcome;
    QEventLoop loop;
    PendingGet get(url, maxBytes, sink, route, [&](const Outcome &ended) {
        outcome = ended;
        loop.quit();
    });
    // The windows stay painted but take no input while the caller waits.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return outcome;
}

} // namespace

Limits limits()
{
    return limitSlot();
}

void setLimits(const Limits &limits)
{
    limitSlot() = limits;
}

} // namespace net

namespace net {
namespace {

QByteArray bodyOf(const QString &url, Route route)
{
    QByteArray body;
    const Outcome outcome = transfer(
        url, limits().maxTextBytes,
        [&](const QByteArray &piece) {
            body += piece;
            return true;
        },
        route);
    return outcome.complete ? body : QByteArray();
}

QString textOf(const QString &url, Route route)
{
    return decodeOutsideText(bodyOf(url, route));
}

} // namespace

QByteArray httpGetBytes(const QString &url)
{
    return bodyOf(url, Route::Direct);
}

QString httpGetViaSystemProxy(const QString &url)
{
    return textOf(url, Route::SystemProxy);
}

std::unique_ptr<QObject> requestViaSystemProxy(const QString &url, std::function<void(const QString &)> answered)
{
    auto body = std::make_shared<QByteArray>();
    return std::make_unique<PendingGet>(
        url, limits().maxTextBytes,
        [body](const QByteArray &piece) {
            *body += piece;
            return true;
        },
        Route::SystemProxy,
        [body, answered = std::move(answered)](const Outcome &outcome) {
            answered(outcome.complete ? decodeOutsideText(*body) : QString());
        });
}

} // namespace net

QString PRJ_HttpGet(const QString &url)
{
    return net::textOf(url, net::Route::Direct);
}

bool PRJ_DownloadFile(const QString &url, const QString &path)
{
    files::AtomicFile file(path);
    if (!file.open())
        return false;
    const net::Outcome outcome =
        net::transfer(url, net::limits().maxFileBytes, [&](const QByteArray &piece) { return file.write(piece); });
    if (!outcome.complete || outcome.status < 200 || outcome.status > 299) {
        file.discard();
        return false;
    }
    return file.commit();
}
