/*
 * Plays the online portal for tests by registering two path prefixes on a loopback server and
 * pointing the portal settings at it. Requests under either prefix draw from one shared queue of
 * replies and then from the standing reply, while event downloads are served as fixed routes
 * beside that queue. What was asked is not stored here: the query methods filter and decode the
 * server's own request list whenever they are called.
 */
#include "FakePortal.h"

#include "core/appversion.h"
#include "platform/base/apptitle.h"
#include "platform/base/codec1252.h"
#include "platform/base/settings.h"

namespace {
const QString kPrefix = QStringLiteral("/merix/");
const QString kSection = QStringLiteral("frmOnline");
const QString kLivePrefix = QStringLiteral("/live/");
} // namespace

FakePortal::FakePortal()
{
    // The server is a member and already listening at this point, so base() below knows its port.
    m_server.servePrefix(kPrefix, [this](const QString &target) { return nextReply(target); });
    m_server.servePrefix(kLivePrefix, [this](const QString &target) { return nextReply(target); });
    for (const char *key : {"PortalBasis", "PortalTestBasis"})
        settings::SaveSetting(appTitle(), kSection, QString::fromLatin1(key), base());
}

FakePortal::~FakePortal()
{
    for (const char *key : {"PortalBasis", "PortalTestBasis"})
        settings::DeleteSetting(appTitle(), kSection, QString::fromLatin1(key));
}

FakePortal::Reply FakePortal::nextReply(const QString &target)
{
    // Runs before the queue is looked at, so the callback can still queue the reply to this very
    // request.
    if (whileRequestArrives)
        whileRequestArrives(target);
    if (m_queued.empty())
        return m_standing;
    // Copied, because pop_front destroys the element that front refers to.
    const Reply reply = m_queued.front();
    m_queued.pop_front();
    return reply;
}

QString FakePortal::base() const
{
    return m_server.url(kPrefix);
}

QStringList FakePortal::requests() const
{
    QStringList paths;
    // Event downloads lie under the same prefix and therefore appear here as "va/...".
    for (const QString &target : m_server.requests())
        if (target.startsWith(kPrefix))
            paths << target.mid(kPrefix.size());
    return paths;
}

QList<QStringList> FakePortal::records(const QString &endpoint) const
{
    QList<QStringList> out;
    for (const QString &path : requests())
        if (path.startsWith(endpoint))
            out << decode(path.mid(endpoint.size()));
    return out;
}

QStringList FakePortal::decode(const QString &payload)
{
    QByteArray base64 = payload.toLatin1();
    // For example, "MSNBYmM~" becomes "MSNBYmM=", which decodes to "1#Abc" and gives the fields
    // "1" and "Abc".
    base64.replace('_', '/').replace('-', '+').replace('~', '=');
    return files::fromWindows1252(QByteArray::fromBase64(base64)).split(u'#');
}

// --- the event download

namespace {
QString eventPath(const QString &event)
{
    return kPrefix + QStringLiteral("va/") + event;
}
} // namespace

QString FakePortal::eventKey(const QString &event) const
{
    // url puts back the leading slash that mid(1) drops.
    return QString::fromLatin1(m_server.url(eventPath(event).mid(1)).toLatin1().toBase64());
}

void FakePortal::serveEvent(const QString &event, const QByteArray &reply, LoopbackHttpServer::Delivery delivery)
{
    // A fixed route wins over the prefix, so these downloads use up no queued reply.
    for (const char *masterData : {"0", "1"})
        m_server.serve(eventPath(event) + QStringLiteral("/%1/").arg(kVersionMajor) + QLatin1String(masterData), reply,
                       200, delivery);
}

int FakePortal::eventRequests(const QString &event) const
{
    int n = 0;
    // The added slash keeps a request for event 12 from counting for event 1.
    for (const QString &target : m_server.requests())
        n += target.startsWith(eventPath(event) + QLatin1Char('/')) ? 1 : 0;
    return n;
}

QString FakePortal::liveLink() const
{
    // The prefix ends in a slash but the link must not, so the last character is cut.
    return QString::fromLatin1(m_server.url(kLivePrefix).chopped(1).toLatin1().toBase64());
}

QStringList FakePortal::liveRequests() const
{
    QStringList paths;
    for (const QString &target : m_server.requests())
        if (target.startsWith(kLivePrefix))
            paths << target.mid(kLivePrefix.size());
    return paths;
}
