/*
 * Drives the HTTP test server with Qt's network client and checks both what the client gets back
 * and what the server recorded. Each test sets its routes, sends its requests through a
 * QNetworkAccessManager and passes the replies to finish, whose waiting turns the event loop that
 * the client needs. The server answers from its own thread meanwhile. Servers are not shared
 * between tests, so records and routes start afresh.
 */
#include "HttpTestServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

using namespace KestTest;

namespace {

// Waits for the reply, hands over its unread body and schedules its deletion. The status becomes 0
// when no HTTP answer came.
QByteArray finish(QNetworkReply* reply, int* status = nullptr)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that has already finished does not emit the signal again, so its state is asked
    // before waiting.
    EXPECT_TRUE(reply->isFinished() || finished.wait(5000));
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    // The deletion waits for the event loop, so a caller may still ask the reply for its error or
    // headers right after finish returns.
    reply->deleteLater();
    return body;
}

} // namespace

TEST(HttpTestServer, RecordsGetWithQueryAndHeaders)
{
    HttpTestServer server;
    server.route("GET", "/ping", HttpReply::json(R"({"status":0})"));
    QNetworkAccessManager nam;
    // The escaped "%26" must not split the query: decodeForm separates at '&' first and decodes
    // afterwards, which gives "x&y" for b.
    QNetworkRequest request(QUrl(server.url("/ping?a=1&b=x%26y")));
    request.setRawHeader("Device-Id", "abc");

    int status = 0;
    EXPECT_EQ(finish(nam.get(request), &status), R"({"status":0})");
    EXPECT_EQ(status, 200);

    ASSERT_EQ(server.requestCount(), 1);
    const HttpRequestRecord got = server.lastRequest();
    EXPECT_EQ(got.method, "GET");
    EXPECT_EQ(got.path, "/ping");
    EXPECT_EQ(got.header("device-id"), "abc");
    EXPECT_EQ(got.form().value("b"), "x&y");
}

TEST(HttpTestServer, RecordsPostBodyOverKeepAlive)
{
    HttpTestServer server;
    server.route("POST", "/echo", [](const HttpRequestRecord& r) { return HttpReply::json(r.body); });
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(server.url("/echo")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");

    // Covers the three cases of form decoding: UTF-8 bytes behind percent escapes, "%2B" that
    // stays a plus, and a bare '+' that becomes a space.
    const QByteArray body = "name=%E4%B8%AD%E6%96%87&plus=a%2Bb&space=a+b";
    EXPECT_EQ(finish(nam.post(request, body)), body);
    // A body left behind in the server's buffer by the first post would spoil the parsing of this
    // one if both share a connection.
    EXPECT_EQ(finish(nam.post(request, QByteArray("second=1"))), "second=1");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].header("content-type"), "application/x-www-form-urlencoded");
    const auto form = requests[0].form();
    EXPECT_EQ(form.value("name"), QString::fromUtf8("中文"));
    EXPECT_EQ(form.value("plus"), "a+b");
    EXPECT_EQ(form.value("space"), "a b");
}

TEST(HttpTestServer, DropsBodiesOverTheKeepLimitAndStillAnswers)
{
    HttpTestServer server;
    server.setBodyKeepLimit(1000);
    server.route("POST", "/up", HttpReply::json(R"({"status":0})"));
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(server.url("/up")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");

    // Over the limit, then at it, on one connection: the second request is parsed after
    // the dropped body, not inside it.
    const QByteArray big(3 * 1024 * 1024 + 7, 'x');
    // The body has 3,145,735 bytes, seven more than 48 full reads of 64 KiB, so dropping it has to
    // end with a read shorter than the chunk. Reading further would eat into the next request.
    EXPECT_EQ(finish(nam.post(request, big)), R"({"status":0})");
    // Exactly 1000 bytes are still kept, because only a length greater than the limit is dropped.
    EXPECT_EQ(finish(nam.post(request, QByteArray(1000, 'y'))), R"({"status":0})");

    const QList<HttpRequestRecord> got = server.requests();
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got[0].body.isEmpty());
    EXPECT_EQ(got[0].bodySize, big.size());
    EXPECT_EQ(got[1].body, QByteArray(1000, 'y'));
    EXPECT_EQ(got[1].bodySize, 1000);
}

TEST(HttpTestServer, UnknownRouteIs404AndDropClosesWithoutAnswer)
{
    HttpTestServer server;
    server.route("GET", "/gone", HttpReply::dropped());
    QNetworkAccessManager nam;

    int status = 0;
    // An error status finishes the reply as well, so finish returns normally here.
    finish(nam.get(QNetworkRequest(QUrl(server.url("/nothing")))), &status);
    EXPECT_EQ(status, 404);

    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(server.url("/gone"))));
    finish(reply);
    // The connection was closed without a status line, so the client can only report the failure
    // as an error.
    EXPECT_NE(reply->error(), QNetworkReply::NoError);
}

TEST(HttpTestServer, DelayedReplyArrivesLater)
{
    HttpTestServer server;
    HttpReply slow = HttpReply::json("{}");
    slow.delayMs = 200;
    server.route("GET", "/slow", slow);
    QNetworkAccessManager nam;

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(finish(nam.get(QNetworkRequest(QUrl(server.url("/slow"))))), "{}");
    // The bound lies 50 ms under the delay, since Qt's default timers are coarse and may fire a
    // little early.
    EXPECT_GE(timer.elapsed(), 150);
}

TEST(HttpTestServer, StreamedBodyArrivesInPiecesOverTime)
{
    HttpTestServer server;
    HttpReply streamed;
    streamed.body = QByteArray(1000, 'x');
    // 1000 bytes in pieces of 250 make four writes with three pauses of 60 ms between them, about
    // 180 ms in all. The check further down allows 20 ms less.
    streamed.chunkSize = 250;
    streamed.chunkPauseMs = 60;
    server.route("GET", "/stream", streamed);
    QNetworkAccessManager nam;

    QElapsedTimer timer;
    timer.start();
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(server.url("/stream"))));
    QList<QByteArray> pieces;
    // Reads the data as it comes, so each signal adds one entry and finish finds nothing left.
    // Pieces that arrived together would show as fewer and longer entries.
    QObject::connect(reply, &QNetworkReply::readyRead, [&] { pieces.append(reply->readAll()); });
    finish(reply);
    EXPECT_GE(timer.elapsed(), 3 * 60 - 20);
    // Each piece is seen on its own.
    ASSERT_EQ(pieces.size(), 4);
    for (const QByteArray& piece : pieces)
        EXPECT_EQ(piece, QByteArray(250, 'x'));
}

// Compares two replies that both end with the server closing the connection. Whether the client
// takes that as an error depends on the announced length.
TEST(HttpTestServer, BodyEndsAsTheReplySays)
{
    struct Case
    {
        const char* name;
        HttpReply reply;
        QByteArray body;                 // what the client reads
        bool failed;                     // the transfer ends with an error
        bool hasLength;                  // a Content-Length was sent
    };
    HttpReply cut;
    cut.body = QByteArray(5000, 'c');
    // The header announces 5000 bytes and 1200 follow, so the client sees a transfer that broke
    // off.
    cut.cutAfter = 1200;
    HttpReply closeDelimited;
    closeDelimited.body = QByteArray(3000, 'd');
    closeDelimited.closeDelimited = true;
    // Three pieces go out with no pause set, and the close may only follow the last of them.
    // Without a length the client takes that close as the normal end.
    closeDelimited.chunkSize = 1000;
    const Case cases[] = {
        {"cut off after 1200 bytes", cut, QByteArray(1200, 'c'), true, true},
        {"ended by the close", closeDelimited, closeDelimited.body, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestServer server;
        server.route("GET", "/body", c.reply);
        QNetworkAccessManager nam;
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(server.url("/body"))));
        QByteArray got;
        QObject::connect(reply, &QNetworkReply::readyRead, [&] { got += reply->readAll(); });
        // The handler above has taken what came earlier, and finish adds only what is still
        // unread, so no byte is counted twice.
        got += finish(reply);
        EXPECT_EQ(got, c.body);
        EXPECT_EQ(reply->error() != QNetworkReply::NoError, c.failed);
        EXPECT_EQ(reply->hasRawHeader("Content-Length"), c.hasLength);
    }
}

TEST(HttpTestServer, RedirectSendsTheClientOn)
{
    HttpTestServer server;
    // The location is a full URL with the port of this server, which is known as soon as the
    // server is constructed.
    server.route("GET", "/old", HttpReply::redirect(server.url("/new").toUtf8(), 301));
    server.route("GET", "/new", HttpReply::json("{\"moved\":true}"));
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(server.url("/old")));
    // Lets the client follow a redirect unless it leads from https to http. The status checked
    // below is then that of the last answer, not the 301.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    int status = 0;
    EXPECT_EQ(finish(nam.get(request), &status), "{\"moved\":true}");
    EXPECT_EQ(status, 200);
    // Qt's client now and then sends the first GET a second time on the same kept-alive
    // connection (the fixture records what arrives), so only the order is fixed here.
    QByteArrayList paths;
    for (const auto& r : server.requests())
        paths.append(r.method + ' ' + r.path);
    ASSERT_GE(paths.size(), 2);
    EXPECT_EQ(paths.count("GET /new"), 1) << paths.join(", ").constData();
    // All records but one must be for the old path: with three records, that means two for "/old"
    // and one for "/new".
    EXPECT_EQ(paths.count("GET /old"), paths.size() - 1) << paths.join(", ").constData();
    EXPECT_EQ(paths.back(), "GET /new");
}
