/*
 * Test fixture that runs the quote dispatcher against a local quote server and a local HTTP back
 * end. SetUp installs canned replies for the quote request kinds and writes an API configuration
 * pointing at the back end; TearDown undoes this, because the dispatcher, user centre and deploy
 * configuration are singletons that outlive a test. A test then logs in if it needs to, subscribes
 * under a code from Fresh, and checks the traffic through the query helpers. Those helpers filter
 * the recorded requests by code, so unique codes keep tests apart.
 */
#include "ListQuoteLoopback.h"

#include "CDeployCfg.h"
#include "CGlobalVar.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CStepManager.h"
#include "CUserMngCenter.h"
#include "QuoteApiLoopback.h"
#include "RefDataLoopback.h"
#include "UserLogin.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace QuoteCenterTest {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

namespace {

// LogIn splices this into JSON text without escaping, so it must not contain a quote or a
// backslash.
constexpr const char* kPrefix = "Kx7-test_pfx.15";

// An id without a case comes back as its decimal number, so an unexpected request still shows up
// in the Subscribes list instead of vanishing.
QString KindName(int msgId)
{
    switch (msgId) {
    case vexaproto::Msg_Quotation_ReqStatic: return QStringLiteral("static");
    case vexaproto::Msg_Quotation_ReqStatistics: return QStringLiteral("statistics");
    case vexaproto::Msg_Quotation_ReqDyna: return QStringLiteral("dyna");
    case vexaproto::Msg_Quotation_ReqDynaPre: return QStringLiteral("pre");
    case vexaproto::Msg_Quotation_ReqDynaPost: return QStringLiteral("post");
    case vexaproto::Msg_Quotation_ReqMMP: return QStringLiteral("mmp");
    case vexaproto::Msg_Quotation_ReqInstrumentStatus: return QStringLiteral("status");
    case vexaproto::Msg_Quotation_ReqTick: return QStringLiteral("tick");
    case vexaproto::Msg_Quotation_ReqLevel2: return QStringLiteral("level2");
    default: return QString::number(msgId);
    }
}

} // namespace

void ListQuoteLoopback::SetUpTestSuite()
{
    // Made before any test's configuration folder.
    QuoteApiLoopback::Instance();
}

void ListQuoteLoopback::SetUp()
{
    quotes = &QuoteApiLoopback::Instance().server();
    dispatcher = CQuoteDispathCenter::GetInstance();
    // Uninitialise before the answers are replaced, so that each test begins from the same
    // dispatcher state.
    dispatcher->UnInit();
    quotes->clearAnswers();
    quotes->setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
        // An empty list means no reply. Unsubscribes get none, and neither does a code that starts
        // with SILENT, such as SILENT0001, which lets a test hold a subscription whose static data
        // never arrives.
        if (r.sub() != quote::SubOn || r.instrument().rfind("SILENT", 0) == 0)
            return QList<QByteArray>{};
        quote::ResponseStatic body;
        quote::Static* row = body.add_staticdata();
        row->set_exchangeid(r.market());
        row->set_exchangename(r.market());
        row->mutable_tradetime()->set_timezone(8);
        row->set_instrumentid(r.instrument());
        row->set_instrumentname("name " + r.instrument());
        row->set_tradingunit(100);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    // From here on the bodies are fixed: they carry no instrument id and are the same for
    // whichever code is asked.
    quote::ResponseStatistics statistics;
    statistics.add_statisticsdata()->set_precloseprice(10);
    quotes->answerWith(vexaproto::Msg_Quotation_ReqStatistics, statistics);
    quote::ResponseDyna dyna;
    dyna.add_dynadata()->set_lastprice(10.5);
    for (int msg : {vexaproto::Msg_Quotation_ReqDyna, vexaproto::Msg_Quotation_ReqDynaPre,
                    vexaproto::Msg_Quotation_ReqDynaPost})
        quotes->answerWith(msg, dyna);
    quote::ResponseMmp mmp;
    mmp.add_mmpdata()->add_buyprice(10.4);
    quotes->answerWith(vexaproto::Msg_Quotation_ReqMMP, mmp);
    quote::ResponseInstStatus status;
    status.add_inststatusdata()->set_statustype(quote::TypeInst_Trade_Ing);
    quotes->answerWith(vexaproto::Msg_Quotation_ReqInstrumentStatus, status);

    QJsonObject root;
    for (const RefDataTest::ApiKey& key : RefDataTest::kApiKeys) {
        const QString section = QLatin1String(key.section);
        // Start from what earlier keys of this section already stored. The section object is
        // rebuilt on each pass, so without this read only its last key would survive.
        QJsonObject api = root.value(section).toObject().value(QStringLiteral("api")).toObject();
        api.insert(QLatin1String(key.key), QLatin1Char('/') + QLatin1String(key.key));
        root[section] = QJsonObject{{"domain", backEnd.url(QLatin1Char('/') + section)}, {"api", api}};
    }
    // Set after the loop, so it replaces a section of the same name built there. Domain and path
    // together give the /user/login route that LogIn answers.
    root["user"] = QJsonObject{{"domain", backEnd.url("/user")}, {"api", QJsonObject{{"login", "/login"}}}};
    config.WriteApiUrls(root);
    AnswerDetailsByName();
    CUserMngCenter::GetInstance()->Reset();
}

void ListQuoteLoopback::AnswerDetailsByName()
{
    // The name is built from the posted symbol, so symbol A0001 yields Name-A0001 and a test can
    // tell which request a name came from.
    backEnd.route("POST", kDetailPath, [](const HttpRequestRecord& r) {
        const QJsonObject data{{"name", QStringLiteral("Name-") + r.form().value("symbol")}};
        return HttpReply::json(QJsonDocument(QJsonObject{{"status", 0}, {"data", data}}).toJson());
    });
}

void ListQuoteLoopback::TearDown()
{
    dispatcher->UnInit();
    quotes->clearAnswers();
    CUserMngCenter::GetInstance()->Reset();
    CDeployCfg::GetInstance()->Reset();
    config.WriteApiUrls({});
}

void ListQuoteLoopback::StopSharedObjects()
{
    QuoteApiLoopback::StopSharedObjects();
}

// No value leaves the user logged out, while an empty string still logs in, with an empty level.
// The ASSERT macros return only from this helper, so a caller that must stop on failure has to
// check for it.
void ListQuoteLoopback::LogIn(const std::optional<QByteArray>& level)
{
    CUserMngCenter::GetInstance()->Reset();
    if (!level)
        return;
    ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(QByteArray(R"({"passwordPrefix": ")") + kPrefix + "\"}"));
    const QJsonObject account{{"token", QLatin1String(kToken)}, {"level", QString::fromUtf8(*level)}};
    backEnd.route("POST", "/user/login",
                  HttpReply::json(QJsonDocument(QJsonObject{{"status", 0}, {"info", "ok"},
                                                            {"data", QJsonObject{{"list", QJsonArray{account}}}}})
                                      .toJson()));
    LogInThroughUserCenter();
    ASSERT_TRUE(CUserMngCenter::GetInstance()->HasUserInfo());
    ASSERT_EQ(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().level, level->toStdString());
}

// The counter is shared by all stems and runs on across tests: Fresh("A") then Fresh("B") give
// A0001 and B0002 on first use. Four digits is a minimum width, so numbers past 9999 simply grow
// longer.
QString ListQuoteLoopback::Fresh(const char* stem)
{
    static int n = 0;
    return QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(++n, 4, 10, QLatin1Char('0'));
}

QList<QuoteRequest> ListQuoteLoopback::Seen(const QString& market, const QString& code, int msgId, int sub) const
{
    return quotes->requests([&](const QuoteRequest& r) {
        return r.msgId == msgId && r.sub() == sub && r.market() == market.toStdString()
            && r.instrument() == code.toStdString();
    });
}

// Covers every market and request kind, with entries such as "dyna " followed by the market, in
// the order the server returns them.
QStringList ListQuoteLoopback::Subscribes(const QString& code) const
{
    QStringList seen;
    for (const QuoteRequest& r : quotes->requests([&](const QuoteRequest& r) {
             return r.sub() == quote::SubOn && r.instrument() == code.toStdString();
         }))
        seen << KindName(r.msgId) + QLatin1Char(' ') + QString::fromStdString(r.market());
    return seen;
}

QStringList ListQuoteLoopback::LiveSubscriptions(const QString& code) const
{
    QStringList live;
    const QList<QuoteRequest> any = quotes->requests([&](const QuoteRequest& r) { return r.instrument() == code.toStdString(); });
    if (any.isEmpty())
        return live;
    // Only the connection that carried the first request for this code is examined; subscriptions
    // on another connection are not reported.
    const QMap<QString, int> subscriptions = quotes->liveSubscriptions(any.first().connectionId);
    for (auto it = subscriptions.begin(); it != subscriptions.end(); ++it)
        if (it.value() > 0 && it.key().contains(QLatin1Char(':') + code + QLatin1Char(':')))
            live << it.key();
    return live;
}

void ListQuoteLoopback::Push(const QString& market, const QString& code, int requestMsgId,
                             const google::protobuf::Message& body)
{
    const QList<QuoteRequest> on = Seen(market, code, requestMsgId, quote::SubOn);
    ASSERT_FALSE(on.isEmpty()) << "no subscription to push to";
    // Reuses the id of the latest subscribe, so after a resubscription the push belongs to the new
    // request. The message id sent is the request's plus one, so requestMsgId must be the request
    // id, not the reply's.
    quotes->send(QuoteTestServer::envelope(on.last().reqId, requestMsgId + 1, &body));
}

QList<HttpRequestRecord> ListQuoteLoopback::DetailCalls(const QString& symbol) const
{
    QList<HttpRequestRecord> calls;
    for (const HttpRequestRecord& r : backEnd.requests())
        if (r.path == kDetailPath && r.form().value("symbol") == symbol)
            calls << r;
    return calls;
}

// Qt events keep being processed while waiting, so replies and timers on this thread can make the
// condition true. Returns false if it still fails at the timeout.
bool ListQuoteLoopback::WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

} // namespace QuoteCenterTest
