/*
 * Follows a CHttpRequest from the registry through the local server to its end, and checks what
 * was sent, what the caller hears and what remains in the shared response object. The registry
 * creates the request, Request() starts it, and the reply is parsed into the response before the
 * request deletes itself from the event loop. Observers must therefore be connected before
 * Request() is called. The time-out, the token signal and the destruction counter are shared
 * between tests, so helpers restore them or the test compares differences.
 */
#include "CFailureText.h"
#include "CGetKestorInfo.h"
#include "CHardWareInfo.h"
#include "CHttpDataComponent.h"
#include "CQtHttpClient.h"
#include "CTradeHttpDelegate.h"
#include "HttpProbes.h"
#include "HttpTestServer.h"
#include "LogRecorder.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using KestTest::HttpReply;
using KestTest::HttpTestServer;

namespace {

using CallRequest = TaggedRequest<20>;

// The time-out is a static setting shared by the clients, so the old value is put back when the
// object goes out of scope, also after a failed assertion.
class TransferTimeout
{
public:
    explicit TransferTimeout(int msecs) : m_old(CQtHttpClient::TransferTimeout()) { CQtHttpClient::SetTransferTimeout(msecs); }
    ~TransferTimeout() { CQtHttpClient::SetTransferTimeout(m_old); }

private:
    int m_old;
};

// Everything a caller can observe of one request's end.
struct Outcome
{
    std::vector<std::string> events; // "reply", "response", "token" in order
    // A value no case expects, so a response signal that did not arrive cannot pass for code 0.
    int code = -12345;
    std::string text;

    // The lambdas capture this object's address, so it must not be copied or moved to another
    // place while the request can still emit.
    void Observe(CHttpRequest& request)
    {
        QObject::connect(&request, &CHttpRequest::SigReply, [this] { events.push_back("reply"); });
        QObject::connect(&request, &CHttpRequest::SigResponse, [this](int c, const std::string& t) {
            events.push_back("response");
            code = c;
            text = t;
        });
    }
};

// Listens to the shared delegate and writes into the same event list as Outcome, which shows the
// order of token and request signals in one place.
class TokenWatch
{
public:
    explicit TokenWatch(Outcome& outcome)
        : m_connection(QObject::connect(CTradeHttpDelegate::GetInstance(), &CTradeHttpDelegate::TokenInvalid,
                                        [&outcome](const std::string& message) {
                                            outcome.events.push_back("token");
                                            outcome.text = message;
                                        }))
    {
    }
    // The connection has no receiver object that would end it, so without this the delegate would
    // later call a lambda holding a dead Outcome. Declaring the watch after its Outcome makes it
    // go first.
    ~TokenWatch() { QObject::disconnect(m_connection); }

private:
    QMetaObject::Connection m_connection;
};

// Listening on port 0 lets the system choose a free port. Once the probe is closed nothing listens
// there, so a connection is refused at once and the test needs no fixed port number.
std::string ClosedPortUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + std::to_string(port) + "/call";
}

} // namespace

TEST(HttpRequest, GetAndPostCarryTheHeadersAndAFormThatDecodesExactly)
{
    HttpTestServer server;
    server.route("GET", "/call", HttpReply::json(R"({"status":0})"));
    server.route("POST", "/call", HttpReply::json(R"({"status":0})"));

    // Values chosen to break careless encoding. A plus sign must not come back as a blank, and
    // 100%25 must not be decoded twice into 100%. The explicit length of 3 keeps the zero byte
    // inside the last value.
    const QtHttpClient::Form tricky{
        {"token", "dG9r+ZW4/=="},    {"remark", "a&b=c"},  {"pct", "100%25 %"},      {"space", " two  words "},
        {"name", "腾讯控股"},         {"plus", "1+1"},      {"empty", ""},             {"B", "upper case sorts first"},
        {"é", "non-ASCII names sort last"}, {"nul", std::string("a\0b", 3)},
    };
    // Byte order of the names: upper case sorts before lower case in ASCII, and the UTF-8 bytes of
    // é are above all ASCII characters.
    const QStringList keyOrder{"B", "empty", "name", "nul", "pct", "plus", "remark", "space", "token", "é"};

    struct Case { bool post; QtHttpClient::Form fields; };
    // Both methods are tried with the full form and with an empty one, which must still produce a
    // valid request.
    for (const Case& c : {Case{false, tricky}, Case{true, tricky}, Case{false, {}}, Case{true, {}}}) {
        SCOPED_TRACE((c.post ? "POST " : "GET ") + std::to_string(c.fields.size()));
        server.clearRequests();
        auto registry = std::make_shared<CHttpDataComponent>();
        registry->Register<CallRequest, ProbeResponse>(server.url("/call").toStdString(), c.post);
        CallRequest& request = registry->GetRequest<CallRequest>();
        request.fields = c.fields;
        Outcome outcome;
        outcome.Observe(request);
        // Request() returns the request's own id, so a caller can match a later reply to it.
        EXPECT_EQ(request.Request(), request.GetReqID());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !outcome.events.empty(); }, 5000));
        EXPECT_EQ(outcome.code, 0);

        ASSERT_EQ(server.requestCount(), 1);
        const KestTest::HttpRequestRecord got = server.lastRequest();
        EXPECT_EQ(got.method, c.post ? "POST" : "GET");
        EXPECT_EQ(got.path, "/call");
        EXPECT_EQ(got.header("version").toStdString(), CGetKestorInfo::GetInstance()->Getm_version());
        EXPECT_EQ(got.header("agent"), "pc_client");
        EXPECT_EQ(got.header("accept-language"), "zh-CN");
        // Presence is checked apart from the value, because GetUUID gives empty text until an
        // interface has been found and the header must be sent even then.
        EXPECT_TRUE(got.headers.contains("device-id"));
        EXPECT_EQ(got.header("device-id").toStdString(), CHardWareInfo::GetUUID());
        // The form travels in one place: in the body for POST, in the query for GET. The other
        // place must stay empty.
        if (c.post) {
            EXPECT_EQ(got.header("content-type"), "application/x-www-form-urlencoded");
            EXPECT_TRUE(got.query.isEmpty());
        } else {
            EXPECT_TRUE(got.body.isEmpty());
        }

        QList<QPair<QString, QString>> expected;
        for (const auto& [name, value] : c.fields)
            expected.append({QString::fromStdString(name), QString::fromStdString(value)});
        // Compares names, values and order after decoding, so any encoding that decodes to the
        // same text is accepted.
        EXPECT_EQ(got.formItems(), expected);
        QStringList sentKeys;
        for (const auto& item : got.formItems())
            sentKeys.append(item.first);
        // The comparison above takes its order from the form itself; this one pins the order to a
        // fixed list.
        EXPECT_EQ(sentKeys, c.fields.empty() ? QStringList() : keyOrder);
    }
}

TEST(HttpRequest, IdsAreConsecutiveAndSignalsKeepTheirSignatureText)
{
    auto registry = std::make_shared<CHttpDataComponent>();
    // The address is a placeholder: Request() is not called here, so nothing is sent.
    registry->Register<CallRequest, ProbeResponse>("http://127.0.0.1:1/x", true);
    CallRequest& first = registry->GetRequest<CallRequest>();
    CallRequest& second = registry->GetRequest<CallRequest>();
    EXPECT_EQ(second.GetReqID(), first.GetReqID() + 1);

    QObject receiver;
    // String-based connections are matched at run time by the normalised text of the signature.
    // Writing a parameter type differently in the class, for instance through an alias, would
    // still compile but make this connect fail.
    EXPECT_TRUE(QObject::connect(&first, SIGNAL(SigResponse(int,std::string)), &receiver, SLOT(deleteLater())));
    CQtHttpClient client;
    // Normalising drops const and the reference from const std::string &, so this spelling matches
    // as long as the type names themselves agree.
    EXPECT_TRUE(QObject::connect(&client, SIGNAL(SigFinished(const int, const std::string &, const int64_t, const char *)),
                                 &first, SLOT(SltFinished(const int, const std::string &, const int64_t, const char *))));

    registry->RemoveRequest(&first);
    registry->RemoveRequest(&second);
    // Removal defers the deletion; finish it here so it is not counted by a later test's event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs each way a request can end through the same checks: the order of signals, the code and
// text, the state of the response, the log and the destruction of the request.
TEST(HttpRequest, EveryReplyEndsInExactlyOneReportAndTheRequestIsDestroyed)
{
    HttpTestServer server;
    server.route("POST", "/ok", HttpReply::json(R"({"status":0,"info":"成功","data":{"name":"腾讯"}})"));
    server.route("POST", "/info", HttpReply::json(R"({"status":20,"info":"余额不足"})"));
    server.route("POST", "/message", HttpReply::json(R"({"status":21,"info":"x","message":"参数错误"})"));
    // These five status values lead to the delegate's token signal in place of the request's own
    // reply and response signals.
    for (int status : {1001, 1002, 1101, 1102, 1401})
        server.route("POST", "/token" + QByteArray::number(status),
                     HttpReply::json(R"({"status":)" + QByteArray::number(status) + R"(,"message":"token expired"})"));
    server.route("POST", "/error500", HttpReply::json(R"({"status":0})", 500));
    HttpReply slow = HttpReply::json(R"({"status":0})");
    // Far longer than the 300 ms limit of the time-out case, so the transfer is cut off before the
    // server answers.
    slow.delayMs = 3000;
    server.route("POST", "/slow", slow);
    server.route("POST", "/dropped", HttpReply::dropped());
    server.route("POST", "/html", HttpReply::json("<html>busy</html>"));
    server.route("POST", "/nostatus", HttpReply::json(R"({"info":"x","data":{"name":"n"}})"));

    auto at = [&server](const char* path) { return server.url(path).toStdString(); };
    // For an ordinary end, success or failure, SigReply comes first and SigResponse second.
    const std::vector<std::string> answered{"reply", "response"};
    const std::vector<std::string> token{"token"};

    struct Case
    {
        const char* label;
        std::string url;
        bool post;
        std::vector<std::string> events;
        int code;                           // of SigResponse (unused for token cases)
        // A transfer error stores its network code here. An unreadable reply gives -1, while its
        // signal carries UnknownContentError.
        double status;                      // of the response object afterwards
        std::optional<std::string> message; // exact, or just non-empty and free of the form
        std::string name = "";              // read from "data"
        int timeoutMs = 0;
        bool dropRegistry = false;
        const char* logged = nullptr; // the technical text, kept for the log
    };
    // The user's text comes from CFailureText and the technical wording goes to the log. Refused,
    // dropped and unusable-URL cases share this text, and HTTP 404 shares the one for HTTP 500.
    const std::string unreachable = CFailureText::ForTransfer(QNetworkReply::ConnectionRefusedError);
    const std::string serviceError = CFailureText::ForTransfer(QNetworkReply::InternalServerError);
    const std::string unreadable = CFailureText::ForUnreadableReply();
    const Case cases[] = {
        {"status 0 with data", at("/ok"), true, answered, 0, 0, "成功", "腾讯"},
        {"status with info", at("/info"), true, answered, 0, 20, "余额不足"},
        {"status with message", at("/message"), true, answered, 0, 21, "参数错误"},
        {"token 1001", at("/token1001"), true, token, 0, 1001, "token expired"},
        {"token 1002", at("/token1002"), true, token, 0, 1002, "token expired"},
        {"token 1101", at("/token1101"), true, token, 0, 1101, "token expired"},
        {"token 1102", at("/token1102"), true, token, 0, 1102, "token expired"},
        {"token 1401", at("/token1401"), true, token, 0, 1401, "token expired"},
        {"HTTP 404 on a GET", at("/missing"), false, answered, QNetworkReply::ContentNotFoundError,
         QNetworkReply::ContentNotFoundError, serviceError, "", 0, false, "Not Found"},
        {"HTTP 500", at("/error500"), true, answered, QNetworkReply::InternalServerError,
         QNetworkReply::InternalServerError, serviceError, "", 0, false, "Internal Server Error"},
        {"connection refused", ClosedPortUrl(), true, answered, QNetworkReply::ConnectionRefusedError,
         QNetworkReply::ConnectionRefusedError, unreachable, "", 0, false, "refused"},
        {"connection dropped", at("/dropped"), true, answered, QNetworkReply::RemoteHostClosedError,
         QNetworkReply::RemoteHostClosedError, unreachable, "", 0, false, "closed"},
        {"time-out", at("/slow"), true, answered, QNetworkReply::TimeoutError, QNetworkReply::TimeoutError,
         CFailureText::ForTransfer(QNetworkReply::TimeoutError), "", 300, false, "Transfer timed out after 300 ms"},
        {"not JSON", at("/html"), true, answered, QNetworkReply::UnknownContentError, -1, unreadable, "", 0, false,
         "Reply is not a JSON object"},
        {"no status", at("/nostatus"), true, answered, QNetworkReply::UnknownContentError, -1, unreadable, "", 0,
         false, "Reply has no numeric status"},
        {"empty URL", "", true, answered, QNetworkReply::ProtocolUnknownError, QNetworkReply::ProtocolUnknownError,
         unreachable, "", 0, false, "Empty request URL"},
        {"invalid URL", "http://", false, answered, QNetworkReply::ProtocolUnknownError,
         QNetworkReply::ProtocolUnknownError, unreachable, "", 0, false, "Invalid request URL"},
        {"registry gone before the reply: no report", at("/ok"), true, {}, 0, -1, "", "", 0, true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Filled just for cases with their own limit. It must be set before the request starts,
        // and it restores the old limit at the end of the loop pass.
        std::optional<TransferTimeout> timeout;
        if (c.timeoutMs)
            timeout.emplace(c.timeoutMs);
        auto registry = std::make_shared<CHttpDataComponent>();
        registry->Register<CallRequest, ProbeResponse>(c.url, c.post);
        // Holding the response here keeps it alive for the checks after the registry has been
        // dropped.
        const std::shared_ptr<ProbeResponse> response = registry->GetResponse<ProbeResponse>().lock();
        // A stale success must never show through a failed reply.
        response->status = 0;
        response->message = "stale";

        CallRequest& request = registry->GetRequest<CallRequest>();
        request.fields = {{"token", "secret-token"}, {"page", "1"}};
        // Becomes null when the request is destroyed, so the test can wait for that without
        // touching freed memory.
        QPointer<CallRequest> alive = &request;
        CHttpRequest* const address = &request; // only compared once the request is gone
        Outcome outcome;
        outcome.Observe(request);
        TokenWatch tokenWatch(outcome);
        // The counter is static and grows over the whole run, so the difference is checked and not
        // the total.
        const int destroyedBefore = ProbeRequest::destroyed;
        KestTest::LogRecorder log;

        request.Request();
        EXPECT_TRUE(outcome.events.empty()); // never reported from inside Request()
        // The request has just a weak pointer to the registry, so dropping it here leaves a
        // running transfer with nowhere to deliver. It must then end silently and still destroy
        // itself.
        if (c.dropRegistry)
            registry.reset();

        // Waits for destruction and not for a signal, because the case without a registry emits
        // none.
        ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 10000)) << "request never destroyed";
        EXPECT_EQ(ProbeRequest::destroyed - destroyedBefore, 1);
        EXPECT_EQ(outcome.events, c.events);
        // Token cases and the dropped registry emit no SigResponse, so their code is still the
        // starting value.
        if (c.events == answered) {
            EXPECT_EQ(outcome.code, c.code);
        }
        if (c.dropRegistry)
            EXPECT_EQ(response->status, 0); // nothing parsed into a registry that is gone
        else
            EXPECT_EQ(response->status, c.status);
        if (c.message && !c.dropRegistry) {
            EXPECT_EQ(response->message, *c.message);
        } else if (!c.dropRegistry) {
            EXPECT_FALSE(response->message.empty());
            EXPECT_EQ(response->message.find("secret-token"), std::string::npos) << response->message;
        }
        if (c.events == answered && !c.dropRegistry) {
            // Code 0 means that the transfer worked, whatever the service answered. With status
            // 20, for example, the signal carries code 0 and empty text, and the caller finds the
            // service's message in the response object. For any other code the signal repeats that
            // message.
            EXPECT_EQ(outcome.text, c.code == 0 ? "" : response->message);
        }
        if (c.events == token) {
            // The delegate hands on the service's own message, the same text that was stored in
            // the response.
            EXPECT_EQ(outcome.text, *c.message);
        }
        if (c.logged) {
            const QStringList warnings = log.Messages(QtWarningMsg);
            // Part of the wording is enough, and case is ignored, since some of these texts come
            // from Qt.
            EXPECT_TRUE(warnings.join('\n').contains(QLatin1String(c.logged), Qt::CaseInsensitive))
                << warnings.join('\n').toStdString();
            // The form's token must not reach the log, even when a failure is described there.
            EXPECT_EQ(warnings.join('\n').indexOf(QLatin1String("secret-token")), -1);
        }
        EXPECT_EQ(response->name, c.name);
        if (registry) {
            // The link between request and response must go together with the request, or a later
            // request at the same address could find an old entry.
            EXPECT_TRUE(registry->FindResponse(address).expired());
        }
    }
}
