/*
 * Logs a user in and scripts a loopback quote server, so that quote-list tests run against known
 * data. SetQuote fills a shared map, and the answers installed by SetUp look each subscription up
 * there and reply with static data, statistics or a snapshot. PushLast and SubscribedDyna work
 * from the requests the server recorded instead. The servers are shared by the whole process, so
 * SetUp clears their recorded requests and TearDown the quote answers. The toast helpers find and
 * close pop-ups among the application's top-level widgets.
 */
#include "QuoteListWorld.h"

#include "AlertBackEnd.h"
#include "CDeployCfg.h"
#include "CToast.h"
#include "CUserMngCenter.h"
#include "LoginBackEnd.h"
#include "QuoteApiLoopback.h"
#include "SanitizedWait.h"
#include "UserLogin.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QApplication>
#include <QLabel>
#include <QMutexLocker>
#include <QTest>

namespace QuoteListTest {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

// Guards s_quotes, which SetQuote writes and the answer callbacks read; each of them holds it for
// as long as it uses the map.
QMutex QuoteListWorld::s_mutex;
// Entries stay from one test to the next; a later SetQuote for the same key replaces the old one.
QMap<QString, Quote> QuoteListWorld::s_quotes;

namespace {

// Builds keys such as "HKSE|00700". SetQuote and the answers both go through here, so what one
// stores the others find.
QString KeyOf(const std::string& exchange, const std::string& code)
{
    return QString::fromStdString(exchange) + QLatin1Char('|') + QString::fromStdString(code);
}

} // namespace

void QuoteListWorld::SetUpTestSuite()
{
    // In this order: each reads the configuration folder of its own while it is made, and
    // the login back end's folder stays the current one.
    QuoteCenterTest::QuoteApiLoopback::Instance();
    QuoteCenterTest::AlertBackEnd::Get();
    WidgetTest::LoginBackEnd::Get();
}

void QuoteListWorld::SetUp()
{
    WidgetTest::LoginBackEnd& backEnd = WidgetTest::LoginBackEnd::Get();
    // The reply has to be in place before the login below asks for it.
    backEnd.StartTest(WidgetTest::LoginReply({WidgetTest::Account("0", kUid, kToken, "T-1")}));
    QuoteCenterTest::LogInThroughUserCenter();
    // A fatal failure here ends SetUp before the answers are installed, and Google Test then skips
    // the test body.
    ASSERT_EQ(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token, kToken);
    // Drops the requests made by the login, so a test counts only its own.
    backEnd.server.clearRequests();
    alerts().clearRequests();

    QuoteTestServer& server = quotes();
    server.clearAnswers();
    server.setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
        QMutexLocker lock(&s_mutex);
        // The iterator points into the shared map, so the lock is held until the reply is built.
        const auto found = s_quotes.constFind(KeyOf(r.market(), r.instrument()));
        if (r.sub() != quote::SubOn || found == s_quotes.constEnd())
            return QList<QByteArray>{};
        quote::ResponseStatic body;
        quote::Static* row = body.add_staticdata();
        QuoteTestServer::fillStatic(row, r.market(), r.instrument());
        // Set after fillStatic, so the name from SetQuote and the lot of 100 are the values that
        // get sent.
        row->set_instrumentname(found->name.toStdString());
        row->set_tradingunit(100);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    server.setAnswer(vexaproto::Msg_Quotation_ReqStatistics, [](const QuoteRequest& r) {
        QMutexLocker lock(&s_mutex);
        const auto found = s_quotes.constFind(KeyOf(r.market(), r.instrument()));
        if (r.sub() != quote::SubOn || found == s_quotes.constEnd())
            return QList<QByteArray>{};
        quote::ResponseStatistics body;
        body.add_statisticsdata()->set_precloseprice(found->preClose);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    server.setAnswer(vexaproto::Msg_Quotation_ReqDyna, [](const QuoteRequest& r) {
        QMutexLocker lock(&s_mutex);
        const auto found = s_quotes.constFind(KeyOf(r.market(), r.instrument()));
        // An unsubscribe request or an unknown instrument gets an empty list, that is no reply at
        // all.
        if (r.sub() != quote::SubOn || found == s_quotes.constEnd())
            return QList<QByteArray>{};
        quote::ResponseDyna body;
        body.add_dynadata()->set_lastprice(found->last);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
}

void QuoteListWorld::TearDown()
{
    CloseToasts();
    quotes().clearAnswers();
    CDeployCfg::GetInstance()->Reset();
}

KestTest::QuoteTestServer& QuoteListWorld::quotes()
{
    return QuoteCenterTest::QuoteApiLoopback::Instance().server();
}

KestTest::HttpTestServer& QuoteListWorld::users()
{
    return WidgetTest::LoginBackEnd::Get().server;
}

KestTest::HttpTestServer& QuoteListWorld::alerts()
{
    return QuoteCenterTest::AlertBackEnd::Get().server;
}

// Changes only what later subscriptions are answered; a client already subscribed hears of a new
// price through PushLast.
void QuoteListWorld::SetQuote(const QString& exchange, const QString& code, const Quote& quote)
{
    QMutexLocker lock(&s_mutex);
    s_quotes.insert(KeyOf(exchange.toStdString(), code.toStdString()), quote);
}

void QuoteListWorld::PushLast(const QString& exchange, const QString& code, double last)
{
    const QList<QuoteRequest> on = quotes().requests([&](const QuoteRequest& r) {
        return r.msgId == vexaproto::Msg_Quotation_ReqDyna && r.sub() == quote::SubOn
               && r.market() == exchange.toStdString() && r.instrument() == code.toStdString();
    });
    // Ends only this function when there is no subscription; the calling test runs on with the
    // failure recorded.
    ASSERT_FALSE(on.isEmpty()) << "no snapshot subscription to push to";
    quote::ResponseDyna body;
    body.add_dynadata()->set_lastprice(last);
    // Sent under the request id of the last matching subscription, with the request's message id
    // plus one. The map is left alone, so a new subscription still gets the price from SetQuote.
    quotes().send(QuoteTestServer::envelope(on.last().reqId, vexaproto::Msg_Quotation_ReqDyna + 1, &body));
}

bool QuoteListWorld::SubscribedDyna(const QString& exchange, const QString& code)
{
    // Looks for a recorded subscribe request and ignores later unsubscribes, so it tells that the
    // client subscribed, not that it still is.
    return !quotes()
                .requests([&](const QuoteRequest& r) {
                    return r.msgId == vexaproto::Msg_Quotation_ReqDyna && r.sub() == quote::SubOn
                           && r.market() == exchange.toStdString() && r.instrument() == code.toStdString();
                })
                .isEmpty();
}

QList<CToast*> QuoteListWorld::Toasts()
{
    QList<CToast*> toasts;
    // Hidden toasts are passed over, as a closed one may still exist until its deferred deletion
    // runs.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* toast = qobject_cast<CToast*>(widget); toast && toast->isVisible())
            toasts << toast;
    return toasts;
}

QLabel* QuoteListWorld::ToastText(CToast* toast)
{
    return toast->findChild<QLabel*>(QStringLiteral("text"));
}

void QuoteListWorld::CloseToasts()
{
    for (CToast* toast : Toasts())
        toast->close();
    // Deferred deletions normally wait for the event loop; sending them here removes such objects
    // before the next test looks at the top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Events are processed between the tries, so replies can arrive meanwhile; the result is false if
// the condition still fails at the end.
bool QuoteListWorld::WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    // A page's lists subscribe some hundred rows through the loopback server; the sanitized
    // build takes several times as long for it.
    return QTest::qWaitFor(condition, KestTest::SanitizedWait(timeoutMs, 6));
}

} // namespace QuoteListTest
