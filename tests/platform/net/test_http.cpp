#include "platform/net/http.h"

#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"
#include "support/netlimits.h"
#include "support/testhelpers.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every byte value, repeated up to the size.
QByteArray allBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i % 256);
    return bytes;
}

// ASCII text of the size, so that its decoding is the identity.
QByteArray asciiBody(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

} // namespace

TEST(HttpGet, BodiesOfEverySizeArriveWhole)
{
    LoopbackHttpServer server;
    TempFolder tmp;
    // Around the 2048-byte pieces the body is read in, and far beyond.
    for (const qsizetype size : {0, 1, 2047, 2048, 2049, 4096, 100000}) {
        SCOPED_TRACE(size);
        const QByteArray body = asciiBody(size);
        server.serve(QStringLiteral("/text"), body);
        EXPECT_EQ(PRJ_HttpGet(server.url(QStringLiteral("text"))), QString::fromLatin1(body));

        const QByteArray binary = allBytes(size);
        server.serve(QStringLiteral("/file.bin"), binary);
        const QString target = tmp.file(QStringLiteral("file.bin"));
        ASSERT_TRUE(PRJ_DownloadFile(server.url(QStringLiteral("file.bin")), target));
        EXPECT_EQ(readAll(target), binary);
    }
}

TEST(HttpGet, BytesAreReadAsWindows1252)
{
    LoopbackHttpServer server;
    server.serve(QStringLiteral("/portal"), QByteArray("1\xa7Meier\xa7J\xfcrgen\xb5\x32\xa7M\x80ller\r\n"));
    EXPECT_EQ(PRJ_HttpGet(server.url(QStringLiteral("portal"))),
              QStringLiteral("1§Meier§Jürgen") + QStringLiteral("µ2§M€ller\r\n"));
}

// A reply pasted together from files saved as UTF-8 carries their marks: they
// go before the bytes are read, direct and through the system's proxy, so no
// "ï»¿" stands in front of a record. The bytes themselves come as they were.
TEST(HttpGet, ByteOrderMarksGoBeforeTheReplyIsRead)
{
    LoopbackHttpServer server;
    const QByteArray reply = "\xEF\xBB\xBFOK\xB5\xEF\xBB\xBFx#R\xA7M\xFCller\xB5\xEF\xBB\xBF";
    server.serve(QStringLiteral("/portal"), reply);
    const QString url = server.url(QStringLiteral("portal"));
    const QString read = QStringLiteral("OKµx#R§Müller") + QStringLiteral("µ");
    EXPECT_EQ(PRJ_HttpGet(url), read);
    EXPECT_EQ(net::httpGetViaSystemProxy(url), read);
    EXPECT_EQ(net::httpGetBytes(url), reply);
    EXPECT_EQ(net::httpGetBytes(server.url(QStringLiteral("fehlt"))), LoopbackHttpServer::notFoundPage());
}

TEST(HttpGet, AnErrorPageIsTextButNoDownload)
{
    LoopbackHttpServer server;
    TempFolder tmp;
    server.serve(QStringLiteral("/broken"), "Interner Fehler", 500);
    const QString target = tmp.file(QStringLiteral("versions.txt"));
    writePlain(target, "alt");

    EXPECT_EQ(PRJ_HttpGet(server.url(QStringLiteral("fehlt.txt"))),
              QString::fromLatin1(LoopbackHttpServer::notFoundPage()));
    EXPECT_EQ(PRJ_HttpGet(server.url(QStringLiteral("broken"))), QStringLiteral("Interner Fehler"));

    EXPECT_FALSE(PRJ_DownloadFile(server.url(QStringLiteral("fehlt.txt")), target));
    EXPECT_FALSE(PRJ_DownloadFile(server.url(QStringLiteral("broken")), target));
    EXPECT_EQ(readAll(target), QByteArray("alt"));
}

TEST(HttpGet, EveryCallReachesTheServer)
{
    LoopbackHttpServer server;
    server.serve(QStringLiteral("/versions.txt"), "0#5.0.59\n");
    EXPECT_EQ(PRJ_HttpGet(server.url(QStringLiteral("versions.txt"))), QStringLiteral("0#5.0.59\n"));
    server.serve(QStringLiteral("/versions.txt"), "0#5.0.60\n");
    EXPECT_EQ(PRJ_HttpGet(server.url(QStringLiteral("versions.txt"))), QStringLiteral("0#5.0.60\n"));
    EXPECT_EQ(server.requestCount(QStringLiteral("/versions.txt")), 2);
}

// Each failure gives "" and False, leaves an existing target as it was and
// creates none where there was none.
TEST(HttpGet, FailedTransfersDeliverNothing)
{
    LoopbackHttpServer server;
    TempFolder tmp;
    net::Limits tight = net::limits();
    tight.stallTimeoutMs = 50;
    tight.maxTextBytes = 1000;
    tight.maxFileBytes = 1000;
    const NetLimitsGuard limits(tight);

    server.serve(QStringLiteral("/cut"), asciiBody(800), 200, LoopbackHttpServer::Delivery::CutShort);
    server.serve(QStringLiteral("/stalled"), asciiBody(800), 200, LoopbackHttpServer::Delivery::Stalled);
    server.serve(QStringLiteral("/big"), asciiBody(1001));
    server.serve(QStringLiteral("/fits"), asciiBody(1000));
    const struct {
        const char *name;
        QString url;
    } cases[] = {
        {"nothing listens", QStringLiteral("http://127.0.0.1:%1/versions.txt").arg(LoopbackHttpServer::deadPort())},
        {"connection closed half-way", server.url(QStringLiteral("cut"))},
        {"no progress", server.url(QStringLiteral("stalled"))},
        {"body over the limit", server.url(QStringLiteral("big"))},
        {"no address", QString()},
        {"no scheme", QStringLiteral("127.0.0.1/fits")},
        {"not HTTP", QStringLiteral("file:///etc/hostname")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PRJ_HttpGet(c.url), QString());
        const QString kept = tmp.file(QStringLiteral("kept.zip"));
        writePlain(kept, "alt");
        EXPECT_FALSE(PRJ_DownloadFile(c.url, kept));
        EXPECT_EQ(readAll(kept), QByteArray("alt"));
        const QString fresh = tmp.file(QStringLiteral("fresh.zip"));
        EXPECT_FALSE(PRJ_DownloadFile(c.url, fresh));
        EXPECT_FALSE(QFileInfo::exists(fresh));
    }
    // The limit itself still passes.
    EXPECT_EQ(PRJ_HttpGet(server.url(QStringLiteral("fits"))).size(), 1000);
}

// A request that does not hold up its caller returns before its answer,
// which comes once from the event loop as the blocking request would give it:
// a server that keeps silent gives "" once the limit has passed. A request
// deleted before its answer ends, and its answer never comes.
TEST(HttpGetLater, TheAnswerComesFromTheEventLoop)
{
    LoopbackHttpServer server;
    net::Limits tight = net::limits();
    tight.connectTimeoutMs = 100;
    const NetLimitsGuard limits(tight);
    server.serve(QStringLiteral("/portal"), "-I- OK\xB5-II-");
    server.serve(QStringLiteral("/haengt"), "", 200, LoopbackHttpServer::Delivery::Silent);
    const struct {
        const char *name;
        QString url;
        QString answer;
    } cases[] = {
        {"answered", server.url(QStringLiteral("portal")), QStringLiteral("-I- OKµ-II-")},
        {"silent past the limit", server.url(QStringLiteral("haengt")), QString()},
        {"nothing listens", QStringLiteral("http://127.0.0.1:%1/portal").arg(LoopbackHttpServer::deadPort()),
         QString()},
        {"no address", QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int answers = 0;
        QString answer;
        const std::unique_ptr<QObject> request = net::requestViaSystemProxy(c.url, [&](const QString &reply) {
            ++answers;
            answer = reply;
        });
        EXPECT_EQ(answers, 0) << "answered before the call returned";
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 20000));
        EXPECT_EQ(answer, c.answer);
        QCoreApplication::processEvents();
        EXPECT_EQ(answers, 1);
    }

    bool answered = false;
    std::unique_ptr<QObject> request =
        net::requestViaSystemProxy(server.url(QStringLiteral("haengt")), [&](const QString &) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount(QStringLiteral("/haengt")) == 2; }, 20000));
    request.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

TEST(HttpGet, DownloadIntoAMissingFolderFails)
{
    LoopbackHttpServer server;
    TempFolder tmp;
    server.serve(QStringLiteral("/merix.zip"), "PK");
    EXPECT_FALSE(
        PRJ_DownloadFile(server.url(QStringLiteral("merix.zip")), tmp.file(QStringLiteral("fehlt/merix.zip"))));
}
