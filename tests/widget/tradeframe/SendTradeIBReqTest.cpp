/*
 * Drives SendTradeIBReq against a test back end and checks both directions: the path and form each
 * operation posts, and the notice, signals, rows or popup each reply leaves behind. SetUp starts
 * the back end with an account and a trade token, so the expected forms can be written out whole.
 * Replies do not come back through the sender's return values: results are read from the signals
 * of the CBaseDataManage singleton and from the sender's own notice. Since that manager outlives a
 * test, lambdas connected to it have to be disconnected before the locals they refer to are gone.
 */
#include "CGetTradeClientToken.h"
#include "SendTradeIBReq.h"
#include "SenderTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using namespace WidgetTrade;
using KestTest::HttpReply;

// The two tokens differ, so a form that carried one in the place of the other would not match.
constexpr const char* kLoginToken = "login-ib-41";
constexpr const char* kTradeToken = "trade-ib-92";

class SendTradeIBReqTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The 2 is the account kind that goes with this sender; SendTradeReq is tested with 0 and
        // SendTradeSTReq with 3.
        TradeBackEnd::Get().StartTest(Account(2, kLoginToken));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(kTradeToken);
        // The page set here is the one a successful order or cancel refreshes, which the outcome
        // table expects as "refresh".
        CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
    }

    SendTradeIBReq sender;
};

// Quantity and price are taken as text, so a case fixes the exact characters sent and not merely
// an equal number.
Form OrderForm(const char* exchange, const char* symbol, const char* orderType, const char* qty, const char* price,
               const char* side)
{
    return {{"token", kLoginToken}, {"tradeToken", kTradeToken}, {"exchange", exchange}, {"symbol", symbol},
            {"order_type", orderType}, {"qty", qty}, {"price", price}, {"bs_flag", side}};
}

// Prices go out as the decimals given, however many digits they have.
TEST_F(SendTradeIBReqTest, EveryOperationSendsItsForm)
{
    // The third argument of an order is its type code: 4, 10 and 13 become LMT, 3 and 9 MKT, and
    // 11 LOO. Code 2 has no type on this channel, yet the order still goes out, with an empty
    // order_type. Prices such as 12345.67 and 1000000 would show a format that cuts to six
    // significant digits or turns to an exponent. Orders and deals share a path; category 1 is
    // what asks for deals.
    const std::vector<FormCase> cases = {
        {"US limit", [](CBaseTradeReqSend& s) { s.OrderBuy("US", "AAPL", 4, 10, 12345.67); }, "/orderAddIB",
         OrderForm("US", "AAPL", "LMT", "10", "12345.67", "B")},
        {"Hong Kong limit, sell", [](CBaseTradeReqSend& s) { s.OrderSell("HKEX", "00700", 10, 100, 1234.567); },
         "/orderAddIB", OrderForm("HKEX", "00700", "LMT", "100", "1234.567", "S")},
        {"US market", [](CBaseTradeReqSend& s) { s.OrderBuy("US", "BRK.A", 3, 1, 70000.01); }, "/orderAddIB",
         OrderForm("US", "BRK.A", "MKT", "1", "70000.01", "B")},
        {"auction limit", [](CBaseTradeReqSend& s) { s.OrderBuy("HKEX", "00700", 11, 100, 1000000); }, "/orderAddIB",
         OrderForm("HKEX", "00700", "LOO", "100", "1000000", "B")},
        {"Hong Kong market", [](CBaseTradeReqSend& s) { s.OrderSell("HKEX", "00005", 9, 400, 61.05); },
         "/orderAddIB", OrderForm("HKEX", "00005", "MKT", "400", "61.05", "S")},
        {"mainland limit", [](CBaseTradeReqSend& s) { s.OrderBuy("SHA", "600519", 13, 100, 1700.5); },
         "/orderAddIB", OrderForm("SHA", "600519", "LMT", "100", "1700.5", "B")},
        {"a code of the standard panel", [](CBaseTradeReqSend& s) { s.OrderBuy("US", "AAPL", 2, 1, 10); },
         "/orderAddIB", OrderForm("US", "AAPL", "", "1", "10", "B")},
        {"cancel", [](CBaseTradeReqSend& s) { s.OrderRecall("IB-77"); }, "/orderActionCancelIB",
         {{"token", kLoginToken}, {"tradeToken", kTradeToken}, {"order_no", "IB-77"}}},
        {"today's orders", [](CBaseTradeReqSend& s) { s.TodayAll(); }, "/todayOrderIB", {{"token", kLoginToken}}},
        {"today's deals", [](CBaseTradeReqSend& s) { s.TodayDeal(); }, "/todayOrderIB",
         {{"token", kLoginToken}, {"category", "1"}}},
        {"history orders", [](CBaseTradeReqSend& s) { s.HistAll("2024-01-01", "2024-01-31"); }, "/historyOrderIB",
         {{"token", kLoginToken}, {"from_trade_date", "2024-01-01"}, {"to_trade_date", "2024-01-31"},
          {"page", "1"}, {"page_size", "100"}}},
        {"history deals", [](CBaseTradeReqSend& s) { s.HistDeal("2024-01-01", "2024-01-31"); }, "/historyOrderIB",
         {{"token", kLoginToken}, {"from_trade_date", "2024-01-01"}, {"to_trade_date", "2024-01-31"},
          {"category", "1"}, {"page", "1"}, {"page_size", "100"}}},
        {"trade login", [](CBaseTradeReqSend& s) { s.ClientAuth("ib-Pw1"); }, "/clientAuthIB",
         {{"token", kLoginToken},
          {"password", QString::fromLatin1((QByteArray(TradeBackEnd::kPrefix) + "ib-Pw1").toBase64())}}},
        {"position of one symbol", [](CBaseTradeReqSend& s) { s.PortfolIOSymbol("AAPL", "US"); },
         "/portfolioSymbolIB", {{"token", kLoginToken}, {"symbol", "AAPL"}, {"exchange", "US"}}},
    };
    ExpectForms(sender, cases);

    // The cases above have left their requests on the server; without this the zero expected below
    // could not hold.
    TradeBackEnd::Get().server.clearRequests();
    sender.TradeSetting();
    // A request that is not sent gives nothing to wait for, so a fixed time is allowed for one to
    // show up before the count is read.
    QTest::qWait(200); // nothing is sent
    EXPECT_EQ(TradeBackEnd::Get().server.requestCount(), 0) << "trade settings are not asked of this back end";
}

QByteArray IbOrders()
{
    // Price and fill price differ (180.5 and 180.4), as do the two times, so a row built from the
    // wrong field is noticed. The market is NASDAQ, which the rows are expected to show as US.
    const QJsonObject order{{"order_no", "IB1"},     {"symbol", "AAPL"},      {"name", "苹果"},
                            {"price", "180.5"},      {"qty", "10"},           {"exec_price", "180.4"},
                            {"exec_qty", "10"},      {"order_type_desc", "限价单"}, {"market", "NASDAQ"},
                            {"bs_desc", "买入"},     {"order_status_desc", "已成"},
                            {"create_time", "2024-03-01 22:30:00"}, {"updated_time", "2024-03-01 22:31:00"},
                            {"enable_cancel", "0"}};
    return QJsonDocument(QJsonObject{{"list", QJsonArray{order}}}).toJson(QJsonDocument::Compact);
}

TEST_F(SendTradeIBReqTest, EachReplyEndsAsItShould)
{
    const QStringList none;
    // Status 1108 is treated by operation: a buy opens the business popup and shows no notice,
    // while a sell or a cancel shows the server's text like any other refusal. Today's orders feed
    // two signals, today's deals one. For the dropped connection there is no server text to
    // compare, and the expected notice has a * there.
    const std::vector<OutcomeCase> cases = {
        {"buy accepted", "/orderAddIB", Status(0), [](CBaseTradeReqSend& s) { s.OrderBuy("US", "AAPL", 4, 1, 1); },
         "买入下单成功", {"refresh"}, none},
        {"buy without Stock Connect", "/orderAddIB", Status(1108, "x"),
         [](CBaseTradeReqSend& s) { s.OrderBuy("SHA", "600519", 13, 100, 1); }, "", none, {"BusinessPopupWnd"}},
        {"sell without Stock Connect", "/orderAddIB", Status(1108, "未开通"),
         [](CBaseTradeReqSend& s) { s.OrderSell("SHA", "600519", 13, 100, 1); }, "卖出下单失败\n未开通", none, none},
        {"cancel without Stock Connect", "/orderActionCancelIB", Status(1108, "未开通"),
         [](CBaseTradeReqSend& s) { s.OrderRecall("IB1"); }, "撤单失败\n未开通", none, none},
        {"cancel lost in transport", "/orderActionCancelIB", HttpReply::dropped(),
         [](CBaseTradeReqSend& s) { s.OrderRecall("IB1"); }, "撤单失败\n*", none, none},
        {"today's orders", "/todayOrderIB", Status(0, "", IbOrders()), [](CBaseTradeReqSend& s) { s.TodayAll(); },
         "", {"sigTodayAll", "sigFastTodayAll"}, none},
        {"today's deals", "/todayOrderIB", Status(0, "", IbOrders()), [](CBaseTradeReqSend& s) { s.TodayDeal(); },
         "", {"sigTodayDeal"}, none},
        {"today's orders refused", "/todayOrderIB", Status(4, "忙"), [](CBaseTradeReqSend& s) { s.TodayAll(); },
         "当日委托失败\n忙", none, none},
        {"trade login", "/clientAuthIB", Status(0, "ok", R"({"tradeToken":"IBT"})"),
         [](CBaseTradeReqSend& s) { s.ClientAuth("pw"); }, "", {"sigClientAuthRsp"}, none},
    };
    ExpectOutcomes(sender, cases);
}

TEST_F(SendTradeIBReqTest, TodayRowsAndTheTradeToken)
{
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    backEnd.Serve("/todayOrderIB", Status(0, "", IbOrders()));
    // Both spies exist before the request goes out, so neither signal can be missed.
    QSignalSpy today(CBaseDataManage::GetInstance(), &CBaseDataManage::sigTodayAll);
    QSignalSpy fast(CBaseDataManage::GetInstance(), &CBaseDataManage::sigFastTodayAll);
    sender.TodayAll();
    ASSERT_TRUE(today.wait(30000));
    // NASDAQ has become US, and of create_time "2024-03-01 22:30:00" the row keeps the time alone.
    EXPECT_EQ(today.at(0).at(0).value<QVector<QStringList>>(),
              QVector<QStringList>({{"US", "AAPL", "苹果", "180.5", "10", "买入", "已成", "22:30:00", "0", ""}}));
    // The fast-trade window's list of the same orders, with what was filled.
    ASSERT_EQ(fast.count(), 1);
    EXPECT_EQ(fast.at(0).at(0).value<QVector<QStringList>>(),
              QVector<QStringList>({{"US,0,", "苹果,AAPL", "180.5,,180.4", "10,10", "买入,已成", "0", "", ""}}));
    // The second argument of the signal carries the same orders as records, with the order number
    // that the text rows leave out.
    const QVector<EntrustInfos> records = fast.at(0).at(1).value<QVector<EntrustInfos>>();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.front().orderNo, "IB1");
    EXPECT_EQ(records.front().filledQuantity, "10");

    backEnd.Serve("/clientAuthIB", Status(0, "ok", R"({"tradeToken":"IB-TOKEN"})"));
    SenderWatch watch(sender);
    sender.ClientAuth("pw");
    ASSERT_TRUE(watch.WaitAnswered());
    // The texts are, in order, the transport error (empty here), the server's message and the
    // trade token taken from the reply's data.
    EXPECT_EQ(watch.authTexts, QStringList({"", "ok", "IB-TOKEN"}));
}

// History orders and deals in flight together, answered in reverse order: each list gets
// the records of its own request.
TEST_F(SendTradeIBReqTest, HistoryRepliesAnsweredInReverseOrderKeepTheirRecords)
{
    // Both requests come to this one path, so the form's category is what tells the handler which
    // of them it answers.
    TradeBackEnd::Get().Handle("/historyOrderIB", [](const KestTest::HttpRequestRecord& request) {
        const bool deals = request.form().value("category") == QLatin1String("1");
        // Each field that orders and deals read differently has two values: 2.5 against 2.4, 2000
        // against 1000, 10:00 against 10:05. The symbol tells which request a row came from.
        const QJsonObject record{{"market", "HKSE"}, {"symbol", deals ? "DEAL" : "ORDER"}, {"name", "n"},
                                 {"price", "2.5"}, {"qty", "2000"}, {"exec_price", "2.4"}, {"exec_qty", "1000"},
                                 {"bs_desc", "卖出"}, {"order_status_desc", "已成"},
                                 {"create_time", "2024-01-02 10:00:00"}, {"updated_time", "2024-01-02 10:05:00"}};
        HttpReply reply = HttpReply::json(
            QJsonDocument(QJsonObject{{"status", 0}, {"data", QJsonObject{{"list", QJsonArray{record}}}}})
                .toJson(QJsonDocument::Compact));
        reply.delayMs = deals ? 0 : 600; // the orders, asked first, come last
        return reply;
    });
    QStringList arrived;
    QVector<QStringList> orderRows;
    QVector<QStringList> dealRows;
    CBaseDataManage* manager = CBaseDataManage::GetInstance();
    // The connection has no context object that would end it, so its handle is kept for the
    // disconnect below.
    const auto a = QObject::connect(manager, &CBaseDataManage::sigHistAll, [&](const QVector<QStringList>& rows) {
        arrived << "orders";
        orderRows = rows;
    });
    const auto d = QObject::connect(manager, &CBaseDataManage::sigHistDeal, [&](const QVector<QStringList>& rows) {
        arrived << "deals";
        dealRows = rows;
    });
    sender.HistAll("2024-01-01", "2024-01-31");
    sender.HistDeal("2024-01-01", "2024-01-31");
    const bool done = QTest::qWaitFor([&] { return arrived.size() == 2; }, 30000);
    // Disconnected before the assertion, because a failed ASSERT_TRUE returns at once and would
    // leave the manager with lambdas that write to locals already gone.
    QObject::disconnect(a);
    QObject::disconnect(d);
    ASSERT_TRUE(done);
    // Shows that the replies really did overtake each other; otherwise the row checks would prove
    // nothing about mixed-up records.
    EXPECT_EQ(arrived, QStringList({"deals", "orders"}));
    // An order row takes price, qty and create_time, a deal row exec_price, exec_qty and
    // updated_time. HKSE is shown as HKEX, and 2000 gets its thousands separator.
    EXPECT_EQ(orderRows, QVector<QStringList>({{"HKEX", "ORDER", "n", "2.5", "2,000", "卖出", "已成", "2024-01-02 10:00:00"}}));
    EXPECT_EQ(dealRows, QVector<QStringList>({{"HKEX", "DEAL", "n", "2.4", "1,000", "卖出", "已成", "2024-01-02 10:05:00"}}));
}

} // namespace
