/*
 * Tests SendTradeReq from the call to what the user sees: the posted form, the pacing of position
 * requests, and the notice, signals, rows or popup after each reply. Further tests cover the
 * lifetime of the business popup, a reply object that has gone, and secrets kept out of the log
 * and out of requests already sent; the last of these also runs the IB and ST senders. The back
 * end, trade center, data manager and trade step are singletons, so SetUp puts the account, token
 * and page in place before each fixture test. Most tests follow one order: set the reply, start
 * watching, call the sender, then wait in the event loop before checking.
 */
#include "CFailureText.h"
#include "CGetTradeClientToken.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CQuoteCenterAPI.h"
#include "CReqClientAuth.h"
#include "CReqClientAuthIB.h"
#include "CReqClientAuthST.h"
#include "CRspClientAuth.h"
#include "BusinessPopupWnd.h"
#include "CRspOrderAdd.h"
#include "LogRecorder.h"
#include "SendTradeIBReq.h"
#include "SendTradeReq.h"
#include "SendTradeSTReq.h"
#include "SenderTestSupport.h"

#include <QApplication>
#include <QPointer>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace WidgetTrade;
using KestTest::HttpReply;

// Distinct, recognisable values: a swapped token fails the form comparison, and the log test can
// search for each by its text.
constexpr const char* kLoginToken = "login-tok-3f9";
constexpr const char* kTradeToken = "trade-tok-7c1";

// The form's password field is expected to be the Base64 text of the prefix followed by the
// password. Base64 is plain ASCII, so reading it as Latin-1 loses nothing.
QString Encoded(const char* password)
{
    return QString::fromLatin1((QByteArray(TradeBackEnd::kPrefix) + password).toBase64());
}

class SendTradeReqTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kind 0 is the account kind paired with SendTradeReq.
        TradeBackEnd::Get().StartTest(Account(0, kLoginToken));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(kTradeToken);
        // A success refreshes the page that is current, so the page is fixed here for the cases
        // that expect "refresh".
        CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
    }

    SendTradeReq sender;
};

Form OrderForm(const char* exchange, const char* symbol, const char* orderType, const char* qty, const char* price,
               const char* side)
{
    return {{"token", kLoginToken}, {"tradeToken", kTradeToken}, {"exchange", exchange}, {"symbol", symbol},
            {"order_type", orderType}, {"qty", qty}, {"price", price}, {"bs_flag", side}};
}

TEST_F(SendTradeReqTest, EveryOperationSendsItsForm)
{
    // The type codes map to letters: 1 is PL, 2 and 8 are M, 5 and 12 are L, 6 is E and 7 is I.
    // Code 4 belongs to another channel; the order still goes out, with an empty order_type. The
    // price 0.001 is the smallest step that three decimals can hold, and 70000.01 must come out as
    // 70000.010 with no digit lost.
    const std::vector<FormCase> cases = {
        {"buy, enhanced limit", [](CBaseTradeReqSend& s) { s.OrderBuy("HKEX", "00700", 6, 500, 12.5); },
         "/orderAdd", OrderForm("HKEX", "00700", "E", "500", "12.500", "B")},
        {"sell, US limit", [](CBaseTradeReqSend& s) { s.OrderSell("US", "AAPL", 1, 10, 70000.01); },
         "/orderAdd", OrderForm("US", "AAPL", "PL", "10", "70000.010", "S")},
        {"buy, Hong Kong market", [](CBaseTradeReqSend& s) { s.OrderBuy("HKEX", "00005", 8, 400, 99999.99); },
         "/orderAdd", OrderForm("HKEX", "00005", "M", "400", "99999.990", "B")},
        {"US market", [](CBaseTradeReqSend& s) { s.OrderBuy("US", "TSLA", 2, 3, 0.001); },
         "/orderAdd", OrderForm("US", "TSLA", "M", "3", "0.001", "B")},
        {"Hong Kong limit", [](CBaseTradeReqSend& s) { s.OrderSell("HKEX", "00700", 5, 100, 350.2); },
         "/orderAdd", OrderForm("HKEX", "00700", "L", "100", "350.200", "S")},
        {"auction limit", [](CBaseTradeReqSend& s) { s.OrderBuy("HKEX", "00700", 7, 100, 1); },
         "/orderAdd", OrderForm("HKEX", "00700", "I", "100", "1.000", "B")},
        {"mainland limit", [](CBaseTradeReqSend& s) { s.OrderBuy("SHA", "600519", 12, 100, 1700.25); },
         "/orderAdd", OrderForm("SHA", "600519", "L", "100", "1700.250", "B")},
        {"an order type of another channel", [](CBaseTradeReqSend& s) { s.OrderBuy("US", "AAPL", 4, 1, 10); },
         "/orderAdd", OrderForm("US", "AAPL", "", "1", "10.000", "B")},
        {"cancel", [](CBaseTradeReqSend& s) { s.OrderRecall("A-1001"); }, "/orderActionCancel",
         {{"token", kLoginToken}, {"tradeToken", kTradeToken}, {"order_no", "A-1001"}}},
        {"today's orders: no category", [](CBaseTradeReqSend& s) { s.TodayAll(); }, "/todayOrder",
         {{"token", kLoginToken}}},
        {"today's deals", [](CBaseTradeReqSend& s) { s.TodayDeal(); }, "/todayOrder",
         {{"token", kLoginToken}, {"category", "1"}}},
        {"history orders", [](CBaseTradeReqSend& s) { s.HistAll("2024-01-01", "2024-01-31"); }, "/historyOrder",
         {{"token", kLoginToken}, {"from_trade_date", "2024-01-01"}, {"to_trade_date", "2024-01-31"},
          {"page", "1"}, {"page_size", "100"}}},
        {"history deals", [](CBaseTradeReqSend& s) { s.HistDeal("2024-02-01", "2024-02-29"); }, "/historyOrder",
         {{"token", kLoginToken}, {"from_trade_date", "2024-02-01"}, {"to_trade_date", "2024-02-29"},
          {"category", "1"}, {"page", "1"}, {"page_size", "100"}}},
        {"trade login", [](CBaseTradeReqSend& s) { s.ClientAuth("pw-Secret9"); }, "/clientAuth",
         {{"token", kLoginToken}, {"password", Encoded("pw-Secret9")}}},
        {"position of one symbol", [](CBaseTradeReqSend& s) { s.PortfolIOSymbol("00700", "HKEX"); },
         "/portfolioSymbol", {{"token", kLoginToken}, {"symbol", "00700"}, {"exchange", "HKEX"}}},
    };
    ExpectForms(sender, cases);
}

TEST_F(SendTradeReqTest, TradeSettingSendsNothing)
{
    sender.TradeSetting();
    // Nothing signals that a request was not sent, so one is given 200 ms to appear before the
    // count is read.
    QTest::qWait(200); // nothing is sent
    EXPECT_EQ(TradeBackEnd::Get().server.requestCount(), 0);
}

// A price the request cannot carry as given never goes out as another price: the order
// fails like any other, with the notice in the client's language and the reason in the log.
TEST_F(SendTradeReqTest, AnOrderTheTradeCenterRefusesEndsAsAFailure)
{
    // Three decimals would turn 12.3456 into a different price, and the other two values have no
    // decimal form at all.
    const struct
    {
        const char* label;
        double price;
    } cases[] = {{"four decimals", 12.3456}, {"not a number", std::nan("")},
                 {"infinite", std::numeric_limits<double>::infinity()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh watch and log for each case, so that a notice, signal or warning counts for the
        // price that caused it.
        SenderWatch watch(sender);
        KestTest::LogRecorder log;
        // A notice stays up for three seconds, so the one from the case before could still be
        // visible and be taken for this one.
        sender.ResultPrompt()->hide();
        sender.OrderBuy("HKEX", "00700", 5, 100, c.price);
        ASSERT_TRUE(watch.WaitAnswered());
        // The second line comes from the same CFailureText call the client uses, so the test
        // follows that wording and does not fix it.
        EXPECT_EQ(watch.Notice(), QStringLiteral("买入下单失败\n") + QString::fromStdString(CFailureText::ForUnsentCall()));
        // The warning has to name the field in quotes, since the notice does not tell which value
        // was refused.
        EXPECT_TRUE(log.Messages(QtWarningMsg).join('\n').contains(QStringLiteral("\"price\"")));
        EXPECT_TRUE(watch.emitted.isEmpty());
    }
    // Counted once after the loop: none of the three orders may have reached the server.
    EXPECT_EQ(TradeBackEnd::Get().server.requestCount(), 0);
}

// The position requests go through the paced queue: one a second.
TEST_F(SendTradeReqTest, PositionRequestsArePaced)
{
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    // The three calls are made without a pause, so any gap between the arrivals comes from the
    // queue.
    for (const char* symbol : {"00700", "00005", "09988"})
        sender.PortfolIOSymbol(symbol, "HKEX");
    ASSERT_TRUE(backEnd.WaitFor("/portfolioSymbol", 3));
    // Released a second apart; unpaced they would arrive together. The margin is the
    // transfer time of one request, which a loaded machine stretches.
    const QList<KestTest::HttpRequestRecord> arrivals = backEnd.At("/portfolioSymbol");
    // Neighbours should be about 1000 ms apart; 500 leaves room for a slow transfer and is still
    // far from arriving together.
    for (int i = 1; i < arrivals.size(); ++i)
        EXPECT_GE(arrivals[i].receivedMs - arrivals[i - 1].receivedMs, 500) << "arrival " << i;
    // Stricter than the loop: two gaps of 500 ms would pass there but add up to 1000, while two
    // paced steps take about 2000.
    EXPECT_GE(arrivals[2].receivedMs - arrivals[0].receivedMs, 1500);
    // The queue keeps the order of the calls, so the symbol asked last arrives last.
    EXPECT_EQ(arrivals[2].form().value("symbol"), QStringLiteral("09988"));
}

// The data part of a reply with one open order: nothing filled yet and still cancellable.
QByteArray TodayOrders()
{
    const QJsonObject order{{"order_no", "A1"},           {"symbol", "00700"},     {"name", "腾讯控股"},
                            {"price", "350.200"},         {"qty", "1000"},         {"order_type_desc", "限价单"},
                            {"market", "HKSE"},           {"bs_desc", "买入"},     {"order_status_desc", "已报"},
                            {"create_time", "2024-03-01 09:30:00"}, {"enable_cancel", "1"},
                            {"exec_price", "0"},          {"exec_qty", "0"}};
    return QJsonDocument(QJsonObject{{"list", QJsonArray{order}}}).toJson(QJsonDocument::Compact);
}

TEST_F(SendTradeReqTest, EachReplyEndsAsItShould)
{
    const QStringList none;
    // Rules that show up across the cases: status 1108 opens the popup for a buy alone; a sell or
    // cancel shows the text. Status 1001 raises TokenInvalid in place of a notice. An empty
    // history list still emits its signal, so a table can be cleared. A refused position request
    // emits its signal too, and shows no notice. Server text is compared with its tags and
    // entities untouched.
    const std::vector<OutcomeCase> cases = {
        {"buy accepted", "/orderAdd", Status(0, "ok"), [](CBaseTradeReqSend& s) { s.OrderBuy("HKEX", "00700", 5, 100, 1); },
         "买入下单成功", {"refresh"}, none},
        {"buy without Stock Connect", "/orderAdd", Status(1108, "未开通"),
         [](CBaseTradeReqSend& s) { s.OrderBuy("SHA", "600519", 12, 100, 1); }, "", none, {"BusinessPopupWnd"}},
        {"sell without Stock Connect", "/orderAdd", Status(1108, "未开通沪深港通"),
         [](CBaseTradeReqSend& s) { s.OrderSell("SHA", "600519", 12, 100, 1); }, "卖出下单失败\n未开通沪深港通", none,
         none},
        {"buy refused", "/orderAdd", Status(2001, "可用资金不足"),
         [](CBaseTradeReqSend& s) { s.OrderBuy("HKEX", "00700", 5, 100, 1); }, "买入下单失败\n可用资金不足", none, none},
        {"server text shown as it stands", "/orderAdd", Status(3, "<b>拒绝</b>&amp;"),
         [](CBaseTradeReqSend& s) { s.OrderSell("HKEX", "00700", 5, 100, 1); }, "卖出下单失败\n<b>拒绝</b>&amp;", none,
         none},
        {"buy lost in transport", "/orderAdd", HttpReply::dropped(),
         [](CBaseTradeReqSend& s) { s.OrderBuy("HKEX", "00700", 5, 100, 1); }, "买入下单失败\n*", none, none},
        {"cancel accepted", "/orderActionCancel", Status(0), [](CBaseTradeReqSend& s) { s.OrderRecall("A1"); },
         "撤单成功", {"refresh"}, none},
        {"cancel without Stock Connect", "/orderActionCancel", Status(1108, "x"),
         [](CBaseTradeReqSend& s) { s.OrderRecall("A1"); }, "撤单失败\nx", none, none},
        {"an invalid login token", "/orderAdd", Status(1001, "请重新登录"),
         [](CBaseTradeReqSend& s) { s.OrderBuy("HKEX", "00700", 5, 100, 1); }, "", {"TokenInvalid"}, none},
        {"today's orders", "/todayOrder", Status(0, "", TodayOrders()), [](CBaseTradeReqSend& s) { s.TodayAll(); },
         "", {"sigTodayAll", "sigFastTodayAll"}, none},
        {"today's orders refused", "/todayOrder", Status(5, "系统繁忙"), [](CBaseTradeReqSend& s) { s.TodayAll(); },
         "当日委托失败\n系统繁忙", none, none},
        {"today's deals", "/todayOrder", Status(0, "", TodayOrders()), [](CBaseTradeReqSend& s) { s.TodayDeal(); },
         "", {"sigTodayDeal"}, none},
        {"today's deals refused", "/todayOrder", Status(5, "忙"), [](CBaseTradeReqSend& s) { s.TodayDeal(); },
         "当日成交失败\n忙", none, none},
        {"history orders refused", "/historyOrder", Status(5, "忙"),
         [](CBaseTradeReqSend& s) { s.HistAll("2024-01-01", "2024-01-31"); }, "历史委托失败\n忙", none, none},
        {"history deals lost in transport", "/historyOrder", HttpReply::dropped(),
         [](CBaseTradeReqSend& s) { s.HistDeal("2024-01-01", "2024-01-31"); }, "历史成交失败\n*", none, none},
        {"history orders, empty", "/historyOrder", Status(0, "", R"({"list":[]})"),
         [](CBaseTradeReqSend& s) { s.HistAll("2024-01-01", "2024-01-31"); }, "", {"sigHistAll"}, none},
        {"trade login", "/clientAuth", Status(0, "ok", R"({"tradeToken":"T-1"})"),
         [](CBaseTradeReqSend& s) { s.ClientAuth("pw"); }, "", {"sigClientAuthRsp"}, none},
        {"position", "/portfolioSymbol", Status(7, "no"), [](CBaseTradeReqSend& s) { s.PortfolIOSymbol("00700", "HKEX"); },
         "", {"sigPortfolIOSymbolRsp"}, none},
    };
    ExpectOutcomes(sender, cases);
    // "取消" on the business popup sends nothing.
    EXPECT_TRUE(TradeBackEnd::Get().At("/hsgt_Upgrade").isEmpty());
}

// The open business popups.
QList<QWidget*> BusinessPopups()
{
    QList<QWidget*> popups;
    // The cast gives null for windows of other classes. The visibility check leaves out a popup
    // that is closed but not deleted yet, as topLevelWidgets lists hidden widgets too.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<BusinessPopupWnd*>(top) && top->isVisible())
            popups << top;
    return popups;
}

// The business popup is a modal window of its own, not a loop run inside the reply: the
// reply's handling ends while it is open, so the trade window that sent the order may go
// meanwhile; a second refusal, of this sender or another, brings the same popup forward,
// and closing deletes it.
TEST_F(SendTradeReqTest, TheBusinessPopupIsAWindowOfItsOwn)
{
    // A popup run inside the reply would hold this test until something closed it.
    QTimer rescue;
    // One shot is enough, as the handler closes every popup open at that moment.
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [] {
        for (QWidget* popup : BusinessPopups())
            popup->close();
    });
    // Longer than the 10 seconds the first wait below allows, so it does not close the popup while
    // that wait is still looking for it.
    rescue.start(15000);
    TradeBackEnd::Get().Serve("/orderAdd", Status(1108, "未开通"));
    // Held by pointer so that the sender can be destroyed in the middle of the test, while its
    // popup is open.
    auto window = std::make_unique<SendTradeReq>();
    window->OrderBuy("SHA", "600519", 12, 100, 1);
    ASSERT_TRUE(QTest::qWaitFor([] { return BusinessPopups().size() == 1; }, 10000));
    // A QPointer turns null when the widget is deleted, which is how the end of the test sees the
    // deletion. A plain pointer would dangle.
    QPointer<QWidget> popup = BusinessPopups().value(0);
    EXPECT_EQ(QApplication::activeModalWidget(), popup.data());
    // The popup replaces the failure notice; the two are not shown together.
    EXPECT_FALSE(window->ResultPrompt()->isVisible());

    // Sending again while the popup is open shows that the first reply's handling has ended and
    // the sender still works.
    window->OrderBuy("SHA", "600519", 12, 100, 1);
    // The count includes the first order, so 2 means the second has arrived.
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/orderAdd", 2));
    // The other panel's sender (the fast-trade window's beside the trade window's) is refused too.
    SendTradeReq other;
    other.OrderBuy("SHA", "600519", 12, 100, 1);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/orderAdd", 3));
    // WaitFor sees the request reach the server, not its reply being handled, so the client needs
    // this time to act on the later refusals.
    QTest::qWait(500); // nothing more opens with the later answers
    // Comparing the list with the first pointer checks both things at once: there is one popup,
    // and it is not a new one.
    EXPECT_EQ(BusinessPopups(), (QList<QWidget*>{popup.data()}));

    // Destroys the sender that opened the popup. The popup must survive this, so it cannot be a
    // child of the sender or depend on it.
    window.reset();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible());
    popup->close();
    // Polled because a deferred delete runs in the event loop and not inside close().
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 5000));
    // The popup is gone, so the rescue has nothing left to do.
    rescue.stop();
    EXPECT_TRUE(TradeBackEnd::Get().At("/hsgt_Upgrade").isEmpty());
}

// A success refreshes the trade page shown, whichever it is; the notice lives 3 seconds.
TEST_F(SendTradeReqTest, ASuccessRefreshesThePageShownAndTheNoticeLivesThreeSeconds)
{
    // A page other than the one SetUp chose, to show that the refresh follows the current page and
    // is not tied to the trade page.
    CTradeStep::GetInstance()->SetCurStep(SubMenu_AccountInfo);
    QSignalSpy account(CTradeStep::GetInstance(), &CTradeStep::Signal_Account_Info_Refresh);
    SenderWatch watch(sender);
    // No reply is set up for the cancel, so the test relies on the back end's default answer being
    // a success.
    sender.OrderRecall("A1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.ResultPrompt()->isVisible(); }, 30000));
    EXPECT_EQ(account.count(), 1);
    EXPECT_EQ(NoticeText(sender), QStringLiteral("撤单成功"));
    // Looked up by its object name. Plain text format is what makes tags in a server's message
    // appear as characters and not as markup.
    auto* label = sender.ResultPrompt()->findChild<QLabel*>(QStringLiteral("label_text"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // The prompt must own exactly one timer, so the one examined next is surely the one that
    // closes the notice.
    const auto timers = sender.ResultPrompt()->findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_TRUE(timers[0]->isActive());
    EXPECT_EQ(timers[0]->interval(), 3000);
    // The exact time is covered by the interval above; this wait checks that the timer really
    // hides the prompt, with slack for a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sender.ResultPrompt()->isVisible(); }, 10000));
    // The step is shared by the whole process, so the page is put back for whatever runs next.
    CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
}

TEST_F(SendTradeReqTest, TheTradeLoginAnswersThroughTheDataManager)
{
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    {
        // Each block has its own watch, so the answer of one login cannot be read as that of the
        // next.
        backEnd.Serve("/clientAuth", Status(0, "ok", R"({"tradeToken":"TT-9"})"));
        SenderWatch watch(sender);
        sender.ClientAuth("pw");
        ASSERT_TRUE(watch.WaitAnswered());
        // The code is the transport result and the status is the server's own. Of the texts, the
        // first is the transport error, the second the server's message, the third the trade
        // token.
        EXPECT_EQ(watch.authCode, 0);
        EXPECT_EQ(watch.authStatus, 0.0);
        EXPECT_EQ(watch.authTexts, QStringList({"", "ok", "TT-9"}));
    }
    {
        backEnd.Serve("/clientAuth", Status(1107, "请修改密码"));
        SenderWatch watch(sender);
        sender.ClientAuth("pw");
        ASSERT_TRUE(watch.WaitAnswered());
        // A refusal by the server passes its status and message on unchanged and leaves the token
        // empty.
        EXPECT_EQ(watch.authStatus, 1107.0);
        EXPECT_EQ(watch.authTexts, QStringList({"", "请修改密码", ""}));
    }
    {
        backEnd.Serve("/clientAuth", HttpReply::dropped());
        SenderWatch watch(sender);
        sender.ClientAuth("pw");
        ASSERT_TRUE(watch.WaitAnswered());
        // With the connection dropped there is no server status, so -1 stands in for it, and the
        // first text is the one that is filled.
        EXPECT_NE(watch.authCode, 0);
        EXPECT_EQ(watch.authStatus, -1.0);
        ASSERT_EQ(watch.authTexts.size(), 3);
        EXPECT_FALSE(watch.authTexts[0].isEmpty());
        EXPECT_EQ(watch.authTexts.mid(1), QStringList({"", ""}));
    }
    // Neither the refused nor the dropped login uses the sender's notice; the outcome goes out
    // through the signal alone.
    EXPECT_TRUE(sender.ResultPrompt()->isHidden());
}

// A reply whose object the trade center no longer holds: a failure without a text, and
// no trade-login answer at all.
TEST_F(SendTradeReqTest, AMissingReplyObjectIsAFailureWithoutText)
{
    // Keeps the original component alive after it is replaced below, so its reply objects can
    // still be inspected and it can be put back.
    const std::shared_ptr<CHttpDataComponent> bound = CHttpTradeCenter::GetInstance()->m_component;
    // Restoring in a destructor also covers a failed ASSERT, which returns early; otherwise later
    // tests would run with the empty component.
    struct Restore
    {
        std::shared_ptr<CHttpDataComponent> component;
        ~Restore() { CHttpTradeCenter::GetInstance()->m_component = component; }
    } restore{bound};

    // A marker value. Reading the login reply overwrites it with 0, and that is the one visible
    // trace this reply leaves, since it emits nothing.
    bound->GetResponse<CRspClientAuth>().lock()->status = -5; // until the reply is read
    SenderWatch watch(sender);
    // Both calls are made while the original component is still in place, as the requests need it
    // to go out; it is swapped before the event loop gets to the replies.
    sender.OrderBuy("HKEX", "00700", 5, 100, 1);
    sender.ClientAuth("pw");
    // The requests are out; their replies now find no reply objects to read.
    CHttpTradeCenter::GetInstance()->m_component = std::make_shared<CHttpDataComponent>();
    // This is the order's answer; the login gives none, so its arrival is detected through the
    // marker in the old component.
    ASSERT_TRUE(watch.WaitAnswered());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bound->GetResponse<CRspClientAuth>().lock()->status == 0; }, 30000));
    QTest::qWait(100); // nothing else comes
    // The notice ends right after the line break: with no reply object there is no reason to show.
    EXPECT_EQ(watch.Notice(), QStringLiteral("买入下单失败\n"));
    EXPECT_TRUE(watch.emitted.isEmpty());
}

// History replies take the records of the last request of their kind.
TEST_F(SendTradeReqTest, HistoryRepliesTakeTheirOwnRecords)
{
    // Builds the data of a reply with one record. Price, quantity and time each have an order
    // value and a deal value, so the rows show which was read.
    const auto list = [](const char* symbol) {
        const QJsonObject record{{"market", "US"}, {"symbol", symbol}, {"name", "n"}, {"price", "1.5"},
                                 {"qty", "10"},    {"exec_price", "1.4"}, {"exec_qty", "5"}, {"bs_desc", "买入"},
                                 {"order_status_desc", "已成"}, {"create_time", "2024-01-02 10:00:00"},
                                 {"updated_time", "2024-01-02 10:05:00"}};
        return QJsonObject{{"list", QJsonArray{record}}};
    };
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    // The handler refers to locals of this test, so it must not be called once the test has
    // returned.
    backEnd.Handle("/historyOrder", [&](const KestTest::HttpRequestRecord& request) {
        const bool deals = request.form().value("category") == QLatin1String("1");
        const QJsonObject body{{"status", 0}, {"data", list(deals ? "DEAL" : "ORDER")}};
        return HttpReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
    });
    QSignalSpy all(CBaseDataManage::GetInstance(), &CBaseDataManage::sigHistAll);
    QSignalSpy deals(CBaseDataManage::GetInstance(), &CBaseDataManage::sigHistDeal);
    sender.HistAll("2024-01-01", "2024-01-31");
    sender.HistDeal("2024-01-01", "2024-01-31");
    // Waits for both signals together, as nothing here fixes which reply comes first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return all.count() == 1 && deals.count() == 1; }, 30000));
    const QVector<QStringList> orderRows = all.at(0).at(0).value<QVector<QStringList>>();
    const QVector<QStringList> dealRows = deals.at(0).at(0).value<QVector<QStringList>>();
    // The order row reads 1.5, 10 and 10:00 from price, qty and create_time; the deal row reads
    // 1.4, 5 and 10:05 from exec_price, exec_qty and updated_time.
    EXPECT_EQ(orderRows, QVector<QStringList>({{"US", "ORDER", "n", "1.5", "10", "买入", "已成", "2024-01-02 10:00:00"}}));
    EXPECT_EQ(dealRows, QVector<QStringList>({{"US", "DEAL", "n", "1.4", "5", "买入", "已成", "2024-01-02 10:05:00"}}));
}

// Neither the password nor a token reaches the log, whatever happens to the requests.
TEST_F(SendTradeReqTest, NoSecretReachesTheLog)
{
    // Recording starts before the first call, so messages written while a request is being built
    // are searched as well.
    KestTest::LogRecorder log;
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    // The test takes three ways to fail, each with its own logging: a login refused by the server,
    // an order refused before sending, and a position request lost in transport.
    backEnd.Serve("/clientAuth", Status(3, "密码错误"));
    backEnd.Serve("/portfolioSymbol", HttpReply::dropped());
    {
        SenderWatch watch(sender);
        sender.ClientAuth("canary-Pw-51");
        ASSERT_TRUE(watch.WaitAnswered());
    }
    {
        SenderWatch watch(sender);
        // Five decimals are more than the request can carry, so this order fails on the client's
        // side and a warning about it is logged.
        sender.OrderBuy("HKEX", "00700", 5, 100, 1.23456);
        ASSERT_TRUE(watch.WaitAnswered());
    }
    sender.PortfolIOSymbol("00700", "HKEX");
    // A failed position request shows no notice, so the debug line its slot writes is used as the
    // sign that the reply has been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return log.Messages(QtDebugMsg).filter(QStringLiteral("-----slotPortfolIOSymbol=")).size() == 1;
    }, 30000));
    // Taken without a level filter, so debug lines count as much as warnings.
    const QString all = log.Messages().join('\n');
    // The password is searched for both as typed and as encoded in the form, because the encoded
    // text can be turned back into the password.
    for (const QString& secret : {QStringLiteral("canary-Pw-51"), Encoded("canary-Pw-51"), QString(kLoginToken),
                                  QString(kTradeToken)})
        EXPECT_FALSE(all.contains(secret)) << secret.toStdString();
}

// A sender whose reply slots can tell which request they answer.
template <class Sender>
class ReplyProbe : public Sender
{
public:
    using QObject::sender;
};

// What the login request of a sender still holds of the password when its reply arrives.
template <class Sender, class Request>
std::string PasswordAtReply(int kind, const QByteArray& path)
{
    // The caller is a plain TEST without the fixture, so each run starts the back end itself, with
    // the account kind that fits the sender.
    TradeBackEnd::Get().StartTest(Account(kind, kLoginToken));
    ReplyProbe<Sender> probe;
    // Optional, because an empty string is the result hoped for and has to be distinct from no
    // reply having come.
    std::optional<std::string> held;
    const QMetaObject::Connection watch =
        QObject::connect(CBaseDataManage::GetInstance(), &CBaseDataManage::sigClientAuthRsp, [&] {
            // QObject::sender() is valid only while a slot is running. The signal is emitted from
            // the reply slot and this lambda is called directly, so it yields the request being
            // answered; with another sender type the cast gives null and nothing is recorded.
            if (auto* request = qobject_cast<Request*>(probe.sender()))
                held = request->password;
        });
    probe.ClientAuth("canary-Pw-77");
    const bool answered = QTest::qWaitFor([&] { return held.has_value(); }, 10000);
    // The lambda refers to the probe and the result, both locals, so it has to go before the
    // function returns.
    QObject::disconnect(watch);
    EXPECT_TRUE(answered);
    // Proves that the password was in the form sent; without this, a request that had never been
    // given one would pass too.
    EXPECT_EQ(TradeBackEnd::Get().LastForm(path).value("password"), Encoded("canary-Pw-77"));
    // The fallback text is not empty, so a missing reply fails the caller's comparison with "".
    return held.value_or("<no reply>");
}

// The trade password stays in its request only until the form is built: by the time the
// reply comes, no request of any back end holds it.
TEST(TradeLoginRequest, HoldsNoPasswordOnceSent)
{
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument list.
    EXPECT_EQ((PasswordAtReply<SendTradeReq, CReqClientAuth>(0, "/clientAuth")), "");
    EXPECT_EQ((PasswordAtReply<SendTradeIBReq, CReqClientAuthIB>(2, "/clientAuthIB")), "");
    EXPECT_EQ((PasswordAtReply<SendTradeSTReq, CReqClientAuthST>(3, "/clientAuthST")), "");
}

TEST_F(SendTradeReqTest, StockDetailIsAskedOfTheQuoteLibrary)
{
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    QSignalSpy detail(CBaseDataManage::GetInstance(), &CBaseDataManage::sigStockDerailRsp);
    // The quote library starts once per process, so this branch runs only if nothing has started
    // it earlier; either way the rest of the test finds it running.
    if (!GetQuoteAPI()->GetTradeHandicapObj()) {
        // Nothing to ask before the quote library has started.
        sender.RequestStockDetail("AAPL", "US");
        QTest::qWait(100); // nothing is asked
        EXPECT_TRUE(backEnd.At("/detail").isEmpty());
        GetQuoteAPI()->Init();
    }
    ASSERT_NE(GetQuoteAPI()->GetTradeHandicapObj(), nullptr);
    backEnd.ServeJson("/detail", {}, 9, "无数据"); // the status is not looked at
    sender.RequestStockDetail("AAPL", "US");
    ASSERT_TRUE(backEnd.WaitFor("/detail"));
    // The signal may already have come while WaitFor was running. The wait then sees no new one
    // and gives up after 30 seconds, and the count settles the matter.
    ASSERT_TRUE(detail.wait(30000) || detail.count() == 1);
    const Form form = backEnd.LastForm("/detail");
    EXPECT_EQ(form.value("token"), QString(kLoginToken));
    EXPECT_EQ(form.value("symbol"), QStringLiteral("AAPL"));
    EXPECT_EQ(form.value("exchange"), QStringLiteral("US"));
}

} // namespace
