/*
 * Runs one loopback HTTP server for the widget tests and points the application's address
 * configuration at it. The constructor installs Answer as the server's fallback, and WriteConfig
 * gives each supported trade call a path on that server. StartTest has to come first in a test,
 * since it drops old routes and logs the user in. Tests then set replies with Serve, ServeJson or
 * Handle; Answer looks them up in m_routes under m_mutex, and At, WaitFor and LastForm read back
 * what the server recorded.
 */
#include "TradeBackEnd.h"

#include "CApiUrlCfg.h"
#include "CDeployCfg.h"
#include "CGetTradeClientToken.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CPathMgr.h"
#include "CUserMngCenter.h"
#include "TradeCallTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace WidgetTrade {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

namespace {

// Gives the section's key in the address file, or null for a section not served here; WriteConfig
// then leaves that call out.
const char* SectionName(ApiUrlCfg::ApiUrlSection section)
{
    switch (section) {
    case ApiUrlCfg::user: return "user";
    case ApiUrlCfg::trade: return "trade";
    case ApiUrlCfg::trade_IB: return "trade_IB";
    case ApiUrlCfg::trade_ST: return "trade_ST";
    case ApiUrlCfg::TradeOpenAccount: return "TradeOpenAccount";
    default: return nullptr;
    }
}

} // namespace

TradeBackEnd& TradeBackEnd::Get()
{
    // Never destroyed: the trade center keeps the addresses until the process ends.
    static TradeBackEnd* const backEnd = new TradeBackEnd;
    return *backEnd;
}

TradeBackEnd::TradeBackEnd()
{
    server.setFallback([this](const HttpRequestRecord& request) { return Answer(request); });
    // The addresses have to be written before the calls are bound below, because the trade center
    // keeps what it was given.
    WriteConfig();

    // The center binds its calls once; bind them here whoever made it first.
    CHttpTradeCenter::GetInstance()->m_component = std::make_shared<CHttpDataComponent>();
    TradeCalls::RegisterAll(*CHttpTradeCenter::GetInstance()->m_component,
                            [](ApiUrlCfg::ApiUrlSection section, const std::string& key) {
                                return CApiUrlCfg::GetInstance()->GetApiUrl(section, key);
                            });
}

// Other fixtures of the process (the quote library's) point the configuration elsewhere;
// the login address is read again at each start.
void TradeBackEnd::WriteConfig()
{
    // Sets the directories before ConfigFilePath is asked, so the file lands in this object's
    // temporary directory.
    CPathMgr::Init(m_home.path(), m_program.path());
    QJsonObject sections;
    // Adds one key to a section. QJsonObject hands out copies, so the changed api object and the
    // changed section are both inserted again. Adding "login" to "user" yields {"user": {"domain":
    // <base>, "api": {"login": "/login"}}}, and a second key joins the first.
    auto addKey = [&](const char* section, const QString& key) {
        QJsonObject entry = sections.value(QLatin1String(section)).toObject();
        entry.insert(QStringLiteral("domain"), server.baseUrl());
        QJsonObject api = entry.value(QStringLiteral("api")).toObject();
        api.insert(key, QLatin1Char('/') + key);
        entry.insert(QStringLiteral("api"), api);
        sections.insert(QLatin1String(section), entry);
    };
    // The path holds the key but not the section, so calls with the same key in two sections would
    // share one route.
    for (const TradeCall& call : TradeCalls::All()) {
        if (const char* section = SectionName(call.section))
            addKey(section, QLatin1String(call.apiKey));
    }
    addKey("user", QStringLiteral("login"));
    addKey("quote", QStringLiteral("detail"));
    QFile file(CPathMgr::ConfigFilePath(QStringLiteral("apiurlcfg.json")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(sections).toJson());
    // Closing writes out the buffered text; Reload could otherwise read an incomplete file.
    file.close();
    CApiUrlCfg::GetInstance()->Reload();
}

// A failed ASSERT leaves this function only, so the calling test goes on unless it checks for the
// failure itself.
void TradeBackEnd::StartTest(const QJsonObject& account)
{
    WriteConfig();
    {
        // The lock covers the clearing alone. Serve below takes the same mutex, which is not
        // recursive, and would deadlock if it were still held.
        QMutexLocker lock(&m_mutex);
        m_routes.clear();
    }
    server.clearRequests();
    ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(QByteArray(R"({"passwordPrefix": ")") + kPrefix + "\"}"));
    CGetTradeClientToken::GetInstance()->SetTradeClientToken(std::string());

    const QJsonObject reply{{"status", 0}, {"info", "ok"}, {"data", QJsonObject{{"list", QJsonArray{account}}}}};
    Serve("/login", HttpReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    CUserMngCenter::GetInstance()->Reset(); // reads the login address again
    int code = -1;
    bool answered = false;
    // The lambda writes to locals of this function, so the connection must not outlive the call.
    const QMetaObject::Connection connection =
        QObject::connect(CUserMngCenter::GetInstance(), &CUserMngCenter::SigLogin, [&](int result, const std::string&) {
            code = result;
            answered = true;
        });
    UserMngRequest::STLogin login;
    login.region = "86";
    login.mobile = "13912345678";
    login.password = "user-password";
    CUserMngCenter::GetInstance()->Login(login);
    // The outcome is kept and asserted only after the disconnect, so a timeout cannot return early
    // with the connection still in place.
    const bool done = QTest::qWaitFor([&] { return answered; }, 60000);
    QObject::disconnect(connection);
    ASSERT_TRUE(done && code == 0) << "login failed: " << code;
    // Forgets the login's own traffic, so a test's request counts begin at zero.
    server.clearRequests();
}

void TradeBackEnd::Serve(const QByteArray& path, const HttpReply& reply)
{
    Handle(path, [reply](const HttpRequestRecord&) { return reply; });
}

void TradeBackEnd::Handle(const QByteArray& path, KestTest::HttpHandler handler)
{
    QMutexLocker lock(&m_mutex);
    m_routes.insert(path, std::move(handler));
}

HttpReply TradeBackEnd::Answer(const HttpRequestRecord& request) const
{
    KestTest::HttpHandler handler;
    {
        // Only the lookup is locked; the handler's copy runs outside, so it may set routes itself
        // without a deadlock. An unknown path yields an empty handler, which selects the default
        // reply.
        QMutexLocker lock(&m_mutex);
        handler = m_routes.value(request.path);
    }
    return handler ? handler(request) : HttpReply::json(R"({"status":0,"data":{}})");
}

void TradeBackEnd::ServeJson(const QByteArray& path, const QJsonObject& data, double status, const QString& info)
{
    const QJsonObject body{{"status", status}, {"info", info}, {"data", data}};
    Serve(path, HttpReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact)));
}

QList<HttpRequestRecord> TradeBackEnd::At(const QByteArray& path) const
{
    QList<HttpRequestRecord> found;
    for (const HttpRequestRecord& request : server.requests())
        if (request.path == path)
            found << request;
    return found;
}

// The count covers all requests since the last clearing, not just new ones: to await a second
// request, pass 2. Returns false on timeout.
bool TradeBackEnd::WaitFor(const QByteArray& path, int count, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return At(path).size() >= count; }, timeoutMs);
}

// An empty map can mean that no request came or that its form was empty.
QMap<QString, QString> TradeBackEnd::LastForm(const QByteArray& path) const
{
    const QList<HttpRequestRecord> found = At(path);
    return found.isEmpty() ? QMap<QString, QString>() : found.last().form();
}

// The kind is an index into the broker names, so 3 gives "KestSaxo"; it must lie within 0 to 3, as
// nothing checks it here.
QJsonObject Account(int kind, const char* token, const QString& brokerName)
{
    static const char* const kBrokers[] = {"KestInternational", "KestHongKong", "KestInteractive", "KestSaxo"};
    return {{"broker", kBrokers[kind]}, {"uid", "u-1"}, {"token", token}, {"trade_account", "T-100"},
            {"broker_name", brokerName}, {"account_type", "C"}, {"set_trade_pwd", "1"}};
}

} // namespace WidgetTrade
