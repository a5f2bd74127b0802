#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// Fetching over HTTP: one plain GET per call, no proxy (the portal uploads
// take net::httpGetViaSystemProxy), no cache, no state between calls, no
// message. Both routines block the caller until the transfer has ended;
// meanwhile the program's windows take no user input (other events, repaints
// and timers included, go on); net::requestViaSystemProxy does not.
//
// A transfer that cannot connect, breaks off, makes no progress for too long or
// grows past its size limit is a failure: nothing of it reaches the caller.

// The body of the reply as text, read as every outside text is
// (decodeOutsideText: each line UTF-8 or Windows-1252, weighed by what its
// letters would be, no byte-order mark kept wherever it stood); "" on any failure. The HTTP status
// is not looked at: an error page of the server comes back as its text.
QString PRJ_HttpGet(const QString &url);

// Stores the body of the reply in the file at path. True only when the server
// answered with a success status and the whole body arrived; the file is then
// replaced whole. On False an existing file stays as it was.
bool PRJ_DownloadFile(const QString &url, const QString &path);

namespace net {

// How long a transfer may wait and how much it may take. Settable so that a
// caller (and a test) can choose tighter limits.
struct Limits {
    int connectTimeoutMs = 15000;               // until the first byte of the reply arrives
    int stallTimeoutMs = 30000;                 // between two pieces of the reply
    qint64 maxTextBytes = 64LL * 1024 * 1024;   // body of PRJ_HttpGet
    qint64 maxFileBytes = 1024LL * 1024 * 1024; // body of PRJ_DownloadFile
};

Limits limits();
void setLimits(const Limits &limits);

// The body of the reply as it came, direct, for a caller that decodes it
// itself (the update list, read as every outside text is); "" on any failure.
QByteArray httpGetBytes(const QString &url);

// PRJ_HttpGet through the proxy the system's settings name for the address
// (environment or desktop settings), with the same limits; addresses of this
// machine go direct. The portal uploads use it; downloads stay direct.
QString httpGetViaSystemProxy(const QString &url);

// httpGetViaSystemProxy without holding up the caller: answered gets the
// reply's text ("" on any failure, the limits counted as there) once, from
// the event loop, whose windows take input meanwhile. Deleting the request
// first ends the transfer, and answered is not called.
std::unique_ptr<QObject> requestViaSystemProxy(const QString &url, std::function<void(const QString &)> answered);

// The fixed user-agent text of every request.
inline const QString userAgent = QStringLiteral("Quarvel Merix");

} // namespace net
