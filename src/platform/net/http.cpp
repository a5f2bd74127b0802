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

// One GET; every piece of the body goes to sink, which answers false to stop.
Outcome transfer(const QString &url, qint64 maxBytes, const std::function<bool(const QByteArray &)> &sink,
                 Route route = Route::Direct)
{
    const QUrl address(url.trimmed());
    const QString scheme = address.scheme().toLower();
    if (!QCoreApplication::instance() || !address.isValid() || address.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return {};

    const Limits limit = limits();
    QNetworkAccessManager manager;
    if (route == Route::SystemProxy)
        manager.setProxyFactory(new SystemProxyFactory); // the manager owns it
    else
        manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    // The body as the server holds it: no compression to undo, so its length can be checked.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QEventLoop loop;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool failed = false;
    qint64 received = 0;
    const auto fail = [&] {
        failed = true;
        reply->abort();
    };
    const auto take = [&] {
        const QByteArray piece = reply->readAll();
        if (piece.isEmpty())
            return;
        received += piece.size();
        if (received > maxBytes || !sink(piece))
            fail();
    };
    QObject::connect(&watchdog, &QTimer::timeout, reply.get(), fail);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        watchdog.start(limit.stallTimeoutMs);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            fail();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        watchdog.start(limit.stallTimeoutMs);
        take();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    watchdog.start(limit.connectTimeoutMs);
    // The windows stay painted but take no input while the caller waits.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    watchdog.stop();
    if (failed)
        return {};
    take();
    if (failed)
        return {};

    Outcome outcome;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    outcome.status = status.isValid() ? status.toInt() : 0;
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError && !(outcome.status > 0 && isStatusError(error)))
        return {};
    // A connection closed before the announced length is a broken transfer.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() != received)
        return {};
    outcome.complete = true;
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
