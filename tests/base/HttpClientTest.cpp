/*
 * Drives CQtHttpClient with unusable URLs and against a local test server, and checks what
 * SigFinished reports. Calls return before their result is known, so each test connects its
 * listener first and then runs the event loop with QTest::qWaitFor. A further wait after the first
 * report gives an unwanted second one time to show up.
 */
#include "CQtHttpClient.h"
#include "HttpTestServer.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using KestTest::HttpReply;
using KestTest::HttpTestServer;

namespace {

struct Finished
{
    int code;
    std::string message;
    std::string body;
};

// The lambda keeps a reference to the vector, so the vector must exist for as long as the client
// can emit.
std::vector<Finished>* Record(CQtHttpClient& client, std::vector<Finished>& into)
{
    QObject::connect(&client, &CQtHttpClient::SigFinished,
                     [&into](int code, const std::string& message, int64_t length, const char* body) {
                         // Message and body are copied, so the record does not depend on the
                         // emitter's memory. The explicit length keeps zero bytes in the body, and
                         // a null body becomes empty text.
                         into.push_back({code, message, body ? std::string(body, std::size_t(length)) : std::string()});
                     });
    return &into;
}

} // namespace

TEST(QtHttpClient, UnusableUrlIsReportedOnceFromTheEventLoop)
{
    const char* urls[] = {"", "not a url", "http://", "ftp://127.0.0.1/file", "file:///etc/passwd", "http://[::1"};
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        CQtHttpClient client;
        std::vector<Finished> finished;
        Record(client, finished);
        client.Post(url, {{"token", "secret"}}, {});
        EXPECT_TRUE(finished.empty()); // never from inside the call
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.empty(); }, 2000));
        QTest::qWait(20); // no second report
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0].code, QNetworkReply::ProtocolUnknownError);
        // Empty text has its own message; the other URLs share one, including those that parse but
        // have an unsupported scheme.
        EXPECT_EQ(finished[0].message, *url ? "Invalid request URL" : "Empty request URL");
    }
}

TEST(QtHttpClient, ANewCallAbandonsThePreviousOneWithoutASignal)
{
    HttpTestServer server;
    HttpReply slow = HttpReply::json(R"({"which":"slow"})");
    // The delay keeps this transfer running when the next call replaces it. The 600 ms wait at the
    // end is longer than the 300 ms delay, so a late report would be caught.
    slow.delayMs = 300;
    server.route("GET", "/slow", slow);
    server.route("GET", "/fast", HttpReply::json(R"({"which":"fast"})"));

    CQtHttpClient client;
    std::vector<Finished> finished;
    Record(client, finished);
    client.Get("", {}, {});                                          // its queued report is dropped
    client.Get(server.url("/slow").toStdString(), {}, {});           // abandoned while running
    client.Get(server.url("/fast").toStdString(), {{"a", "1"}}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.empty(); }, 5000));
    QTest::qWait(600); // the abandoned slow transfer never reports

    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].code, 0);
    EXPECT_EQ(finished[0].message, "");
    EXPECT_EQ(finished[0].body, R"({"which":"fast"})");
}

TEST(QtHttpClient, HeadersWithLineBreaksAreNotSent)
{
    HttpTestServer server;
    server.route("POST", "/h", HttpReply::json("{}"));
    CQtHttpClient client;
    std::vector<Finished> finished;
    Record(client, finished);
    // Sent as it stands, the first value would end its line and start a second header. The whole
    // header is dropped and not cut short, so neither name arrives, while the other headers still
    // do.
    client.Post(server.url("/h").toStdString(), {},
                {{"Version", "1.0\r\nInjected: yes"}, {"Agent", "pc_client"}, {"Content-Type", "text/plain"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.empty(); }, 5000));
    const auto request = server.lastRequest();
    EXPECT_FALSE(request.headers.contains("version"));
    EXPECT_FALSE(request.headers.contains("injected"));
    EXPECT_EQ(request.header("agent"), "pc_client");
    EXPECT_EQ(request.header("content-type"), "text/plain"); // a caller's own content type is kept
}

TEST(QtHttpClient, AListenerMayDeleteTheClient)
{
    HttpTestServer server;
    server.route("GET", "/ok", HttpReply::json(R"({"status":0})"));
    server.route("GET", "/gone", HttpReply::dropped());
    for (const char* path : {"/ok", "/gone", "/missing"}) {
        SCOPED_TRACE(path);
        // QPointer turns null when the object is destroyed, which is what the wait below watches.
        QPointer<CQtHttpClient> client = new CQtHttpClient;
        int reports = 0;
        QObject::connect(client, &CQtHttpClient::SigFinished, [&](int, const std::string&, int64_t, const char*) {
            ++reports;
            // Deletes the sender while its signal is still being delivered, so the client must not
            // touch its own members after emitting. The three paths try this on a success, a
            // dropped connection and an unknown route.
            delete client.data();
        });
        client->Get(server.url(path).toStdString(), {}, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.isNull(); }, 5000));
        QTest::qWait(20); // let the deferred reply and manager deletions run
        EXPECT_EQ(reports, 1);
    }
}
