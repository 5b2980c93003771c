/*
 * Drives a SendTradeSTReq against the loopback trading back end and checks both directions: the
 * form each operation puts on the wire, and what a reply or a refused value makes of the notice,
 * the signals and the log. The form and outcome tables are run by ExpectForms and ExpectOutcomes;
 * the stop-order tests run their own loops, with a ShowProbe on the notice to learn what had been
 * logged when it came up. StopOrder supplies valid default values, so a case changes just what it
 * is about. The back end, the tokens and the trade step live in singletons, so SetUp sets them
 * again before each test.
 */
#include "CGetTradeClientToken.h"
#include "LogRecorder.h"
#include "SStopProfitLoss.h"
#include "SendTradeSTReq.h"
#include "SenderTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using namespace WidgetTrade;
using KestTest::HttpReply;

// The two tokens differ from each other and from the other form values, so a swapped field or a
// token in the log can be recognised by its text.
constexpr const char* kLoginToken = "login-st-63";
constexpr const char* kTradeToken = "trade-st-18";

class SendTradeSTReqTest : public ::testing::Test
{
protected:
    // The login token goes in with the account and the trade token through its own singleton,
    // because the order forms carry both while the queries carry the login token alone.
    void SetUp() override
    {
        TradeBackEnd::Get().StartTest(Account(3, kLoginToken));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(kTradeToken);
        CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
    }

    // gtest constructs the fixture before it calls SetUp, so this sender already exists when the
    // tokens are set and has to pick them up when an operation is called.
    SendTradeSTReq sender;
};

// Builds the full form of a plain order for /orderAddST. The values are the exact texts expected
// on the wire: a price has three decimals, so 12345.67 is given as "12345.670", and a market order
// still carries its price.
Form OrderForm(const char* exchange, const char* assetType, const char* symbol, const char* orderType, const char* qty,
               const char* price, const char* side)
{
    return {{"token", kLoginToken}, {"tradeToken", kTradeToken}, {"exchange", exchange}, {"asset_type", assetType},
            {"symbol", symbol}, {"order_type", orderType}, {"qty", qty}, {"price", price}, {"bs_flag", side}};
}

// The stop order of one record's values, as the stop-order panel passes them.
struct StopOrder
{
    // The defaults form a valid order to sell. The three prices differ, so a form that puts one in
    // the place of another fails: trigger 361 must arrive as loss_price and loss price 360.25 as
    // stop_limit_price.
    QString market = "HKEX";
    QString code = "00700";
    QString quantity = "300";
    QString profitPrice = "420.5";
    QString lossPrice = "360.25";
    QString triggerPrice = "361";
    // Side 1 is sent as "S" and 0 as "B"; 2 is refused.
    int side = 1;
    QString stopType = "OCO";
    QString validity = "GoodTillCancel";
    QString product = "CfdOnStock";

    void SendWith(SendTradeSTReq& sender) const
    {
        // Nine of the ten arguments are strings, so two in the wrong order would still compile;
        // keep this list in step with PlOrderAdd.
        sender.PlOrderAdd(market, code, quantity, profitPrice, lossPrice, triggerPrice, side, stopType, validity,
                          product);
    }
};

// Each form is compared as a whole map, so an extra field fails just as a missing one does. This
// matters where two operations share a path: today's orders and today's deals both go to
// /todayOrderST and differ only in category "1".
TEST_F(SendTradeSTReqTest, EveryOperationSendsItsForm)
{
    // Lets a case call PlOrderAdd, which needs the derived type, although the table stores calls
    // on the base class. The cast is unchecked and holds because ExpectForms is given this
    // fixture's sender.
    const auto st = [](std::function<void(SendTradeSTReq&)> call) {
        return [call](CBaseTradeReqSend& s) { call(static_cast<SendTradeSTReq&>(s)); };
    };
    const std::vector<FormCase> cases = {
        {"buy a stock", [](CBaseTradeReqSend& s) { s.OrderBuy("HKEX/Stock", "00700", 1, 100, 12345.67); },
         "/orderAddST", OrderForm("HKEX", "Stock", "00700", "Limit", "100", "12345.670", "B")},
        {"sell the same, only the side differs",
         [](CBaseTradeReqSend& s) { s.OrderSell("HKEX/Stock", "00700", 1, 100, 12345.67); }, "/orderAddST",
         OrderForm("HKEX", "Stock", "00700", "Limit", "100", "12345.670", "S")},
        {"a CFD at market", [](CBaseTradeReqSend& s) { s.OrderBuy("US/CfdOnStock", "AAPL", 2, 7, 1234.567); },
         "/orderAddST", OrderForm("US", "CfdOnStock", "AAPL", "Market", "7", "1234.567", "B")},
        {"futures", [](CBaseTradeReqSend& s) { s.OrderSell("FU/ContractFutures", "HSI2403", 1, 2, 16500); },
         "/orderAddST", OrderForm("FU", "ContractFutures", "HSI2403", "Limit", "2", "16500.000", "S")},
        {"cancel, a linked pair", [](CBaseTradeReqSend& s) { s.OrderRecall("S-1,S-2"); }, "/orderActionCancelST",
         {{"token", kLoginToken}, {"tradeToken", kTradeToken}, {"order_no", "S-1,S-2"}}},
        {"today's orders", [](CBaseTradeReqSend& s) { s.TodayAll(); }, "/todayOrderST", {{"token", kLoginToken}}},
        {"today's deals", [](CBaseTradeReqSend& s) { s.TodayDeal(); }, "/todayOrderST",
         {{"token", kLoginToken}, {"category", "1"}}},
        {"history orders, no page", [](CBaseTradeReqSend& s) { s.HistAll("2024-01-01", "2024-01-31"); },
         "/historyOrderST",
         {{"token", kLoginToken}, {"from_trade_date", "2024-01-01"}, {"to_trade_date", "2024-01-31"},
          {"skip_order_id", "0"}, {"page_size", "100"}}},
        {"history deals, no page", [](CBaseTradeReqSend& s) { s.HistDeal("2024-01-01", "2024-01-31"); },
         "/historyOrderST",
         {{"token", kLoginToken}, {"from_trade_date", "2024-01-01"}, {"to_trade_date", "2024-01-31"},
          {"skip_order_id", "0"}, {"category", "1"}, {"page_size", "100"}}},
        {"trade login", [](CBaseTradeReqSend& s) { s.ClientAuth("st-Pw2"); }, "/clientAuthST",
         {{"token", kLoginToken},
          {"password", QString::fromLatin1((QByteArray(TradeBackEnd::kPrefix) + "st-Pw2").toBase64())}}},
        {"position of one symbol", [](CBaseTradeReqSend& s) { s.PortfolIOSymbol("00700", "HKEX"); },
         "/portfolioSymbolST", {{"token", kLoginToken}, {"symbol", "00700"}, {"exchange", "HKEX"}}},
        {"trade settings", [](CBaseTradeReqSend& s) { s.TradeSetting(); }, "/get_trade_setting",
         {{"token", kLoginToken}}},
        {"stop order: the market type, the trigger as loss price, the loss price as limit",
         st([](SendTradeSTReq& s) { StopOrder().SendWith(s); }), "/plOrderAddST",
         {{"token", kLoginToken}, {"tradeToken", kTradeToken}, {"exchange", "HKEX"}, {"symbol", "00700"},
          {"qty", "300"}, {"profit_price", "420.500"}, {"loss_price", "361.000"}, {"stop_limit_price", "360.250"},
          {"order_type", "OCO"}, {"bs_flag", "S"}, {"duration_type", "GoodTillCancel"}, {"asset_type", "CfdOnStock"}}},
        {"stop order to buy, grouped quantity, futures", st([](SendTradeSTReq& s) {
             // A buy mirrors the default sell: its limit of 16600 lies above the trigger of
             // 16595.5, where the sell has 360.25 below 361. The trigger still goes out as
             // loss_price, "16595.500", and the loss price as stop_limit_price, "16600.000".
             StopOrder order;
             order.market = "FU";
             order.code = "HSI2403";
             // The group separator must be dropped: "1,200" is sent as "1200", not refused and not
             // cut to 1.
             order.quantity = "1,200";
             order.profitPrice = "16380";
             order.lossPrice = "16600";
             order.triggerPrice = "16595.5";
             order.side = 0;
             order.validity = "DayOrder";
             order.product = "ContractFutures";
             order.SendWith(s);
         }),
         "/plOrderAddST",
         {{"token", kLoginToken}, {"tradeToken", kTradeToken}, {"exchange", "FU"}, {"symbol", "HSI2403"},
          {"qty", "1200"}, {"profit_price", "16380.000"}, {"loss_price", "16595.500"},
          {"stop_limit_price", "16600.000"}, {"order_type", "OCO"}, {"bs_flag", "B"}, {"duration_type", "DayOrder"},
          {"asset_type", "ContractFutures"}}},
        {"stop order from the panel's record, the trade market as exchange", st([](SendTradeSTReq& s) {
             SStopProfitLoss record;
             // Differs from the market on purpose of the check: the form must say "HKEX", so
             // taking this field as the exchange would fail.
             record.exchange = "SEHK";
             record.market = "HKEX";
             record.code = "00700";
             record.quantity = "200";
             record.takeProfitPrice = "420.5";
             record.stopLossPrice = "360.2";
             record.stopLossTriggerPrice = "361";
             record.side = 1;
             record.stopTypeKey = "OCO";
             record.validityKey = "DayOrder";
             record.assetType = "Stock";
             s.PlOrderAdd(record);
         }),
         "/plOrderAddST",
         {{"token", kLoginToken}, {"tradeToken", kTradeToken}, {"exchange", "HKEX"}, {"symbol", "00700"},
          {"qty", "200"}, {"profit_price", "420.500"}, {"loss_price", "361.000"}, {"stop_limit_price", "360.200"},
          {"order_type", "OCO"}, {"bs_flag", "S"}, {"duration_type", "DayOrder"}, {"asset_type", "Stock"}}},
    };
    // A failed ASSERT inside ExpectForms returns from the helper, so the cases after it are not
    // run.
    ExpectForms(sender, cases);
}

// Notes whether today's orders had been asked for by the time the notice came up.
class ShowProbe : public QObject
{
public:
    // The notice and the log must both outlive the probe's use: the filter sits on the notice, and
    // the log is held by reference.
    ShowProbe(QWidget* notice, const KestTest::LogRecorder& log) : m_log(log) { notice->installEventFilter(this); }

    bool todayAskedBeforeNotice = false;
    int shows = 0;

protected:
    // Qt calls the filter before the notice handles the event, so the log read here holds what was
    // written before the notice appeared. A request counts as asked for once its path stands in a
    // log message, so the check relies on the sender logging that path.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            ++shows;
            // Overwritten at each show, so it describes the latest one; the loops below use a new
            // probe for each case.
            todayAskedBeforeNotice = !m_log.Messages().filter(QStringLiteral("/todayOrderST")).isEmpty();
        }
        // Returning true would swallow the event; the notice has to receive it as usual.
        return false;
    }

private:
    // A reference and not a copy, because the messages of interest are written after the probe is
    // made.
    const KestTest::LogRecorder& m_log;
};

// What cannot be read is never sent as something else: one failure notice, nothing on the wire.
TEST_F(SendTradeSTReqTest, RefusedValuesSendNothing)
{
    // Makes a call that starts from fresh valid defaults and spoils one value, so the notice can
    // be traced to that value alone. The change is captured by value because the call outlives
    // this lambda's argument.
    const auto order = [](auto change) {
        return [change](CBaseTradeReqSend& s) {
            StopOrder values;
            change(values);
            values.SendWith(static_cast<SendTradeSTReq&>(s));
        };
    };
    // The expected notice is a title for the operation, then the reason, mostly with the refused
    // text as it was given. Values are not repaired: "361.1234" is not rounded to three decimals,
    // and "3000000000", above the int limit of 2147483647, is not wrapped or clipped.
    const struct
    {
        const char* label;
        Call call;
        const char* notice;
    } cases[] = {
        {"market without asset type", [](CBaseTradeReqSend& s) { s.OrderBuy("HKEX", "00700", 1, 100, 1); },
         "买入下单失败\n市场或资产类型无效：HKEX"},
        {"unknown asset type", [](CBaseTradeReqSend& s) { s.OrderSell("HKEX/Bond", "00700", 1, 100, 1); },
         "卖出下单失败\n市场或资产类型无效：HKEX/Bond"},
        {"asset type in other case", [](CBaseTradeReqSend& s) { s.OrderBuy("HKEX/stock", "00700", 1, 100, 1); },
         "买入下单失败\n市场或资产类型无效：HKEX/stock"},
        {"empty asset type", [](CBaseTradeReqSend& s) { s.OrderBuy("HKEX/", "00700", 1, 100, 1); },
         "买入下单失败\n市场或资产类型无效：HKEX/"},
        {"quantity 1.5", order([](StopOrder& o) { o.quantity = "1.5"; }), "下单失败\n委托数量无效：1.5"},
        {"quantity 0", order([](StopOrder& o) { o.quantity = "0"; }), "下单失败\n委托数量无效：0"},
        {"quantity text", order([](StopOrder& o) { o.quantity = "全部"; }), "下单失败\n委托数量无效：全部"},
        {"quantity beyond an int", order([](StopOrder& o) { o.quantity = "3000000000"; }),
         "下单失败\n委托数量无效：3000000000"},
        {"price text", order([](StopOrder& o) { o.profitPrice = "abc"; }), "下单失败\n止盈价格无效：abc"},
        {"price 0", order([](StopOrder& o) { o.lossPrice = "0"; }), "下单失败\n止损价格无效：0"},
        {"price with four decimals", order([](StopOrder& o) { o.triggerPrice = "361.1234"; }),
         "下单失败\n触发价格无效：361.1234"},
        {"negative price", order([](StopOrder& o) { o.triggerPrice = "-5"; }), "下单失败\n触发价格无效：-5"},
        {"side 2", order([](StopOrder& o) { o.side = 2; }), "下单失败\n买卖方向无效"},
        {"no stop kind", order([](StopOrder& o) { o.stopType.clear(); }), "下单失败\n订单类型无效"},
        {"no validity", order([](StopOrder& o) { o.validity.clear(); }), "下单失败\n有效期无效"},
        {"no position chosen", order([](StopOrder& o) { o.code.clear(); }), "下单失败\n未选择持仓"},
        {"stop order of an unknown asset type", order([](StopOrder& o) { o.product = "Bond"; }),
         "下单失败\n产品类型无效：Bond"},
    };
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    // Cleared once, ahead of the loop, so the count at the end covers the whole table.
    backEnd.server.clearRequests();
    KestTest::LogRecorder log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A widget that is already visible gets no new show event, so the notice left by the
        // previous case must be hidden or the probe would count nothing.
        sender.ResultPrompt()->hide();
        ShowProbe probe(sender.ResultPrompt(), log);
        c.call(sender);
        // The wait ends at the first show; the exact count after it catches a second notice that
        // came up within the same wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return probe.shows > 0; }));
        EXPECT_EQ(probe.shows, 1);
        EXPECT_EQ(NoticeText(sender), QString::fromUtf8(c.notice));
        sender.ResultPrompt()->removeEventFilter(&probe);
    }
    // A request travels through the event loop, so counting at once could miss one that was sent
    // by mistake.
    QTest::qWait(200); // nothing is sent
    EXPECT_EQ(backEnd.server.requestCount(), 0);

}

// When a stop order fails, today's orders are requested first and the notice follows; an accepted
// one shows its notice with no such request before it. The probe checks that order through the
// log, and the server then confirms that the request arrived.
TEST_F(SendTradeSTReqTest, AFailedStopOrderAsksForTodaysOrdersBeforeItsNotice)
{
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    const struct
    {
        const char* label;
        HttpReply reply;
        // A trailing "*" means that only the start is compared, because the transport error's own
        // text is not fixed here.
        QString notice;
        bool asksToday;
    } cases[] = {
        {"refused", Status(3, "价格超出范围"), "下单失败\n价格超出范围", true},
        {"lost in transport", HttpReply::dropped(), "下单失败\n*", true},
        {"accepted", Status(0), "下单成功", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Otherwise the /todayOrderST request of the "refused" case could satisfy the wait in
        // "lost in transport".
        backEnd.server.clearRequests();
        backEnd.Serve("/plOrderAddST", c.reply);
        sender.ResultPrompt()->hide();
        // Each case needs its own recorder: a path logged by an earlier failure would make
        // "accepted" look as if it had asked for today's orders. It is declared before the probe,
        // which refers to it and is destroyed first.
        KestTest::LogRecorder log;
        ShowProbe probe(sender.ResultPrompt(), log);
        SenderWatch watch(sender);
        StopOrder().SendWith(sender);
        ASSERT_TRUE(QTest::qWaitFor([&] { return probe.shows == 1; }, 30000));
        EXPECT_EQ(probe.todayAskedBeforeNotice, c.asksToday);
        // Chopping the star off "下单失败\n*" leaves the title and its line break as the required
        // start.
        if (c.notice.endsWith('*')) {
            EXPECT_TRUE(NoticeText(sender).startsWith(c.notice.chopped(1)));
        } else {
            EXPECT_EQ(NoticeText(sender), c.notice);
        }
        if (c.asksToday) {
            EXPECT_TRUE(backEnd.WaitFor("/todayOrderST"));
        }
        // By now the log covers the stop order, its reply and any query that followed, and neither
        // token may stand in it.
        const QString logged = log.Messages().join('\n');
        EXPECT_FALSE(logged.contains(QLatin1String(kLoginToken)) || logged.contains(QLatin1String(kTradeToken)));
        sender.ResultPrompt()->removeEventFilter(&probe);
    }
}

// The reply data for both today's orders and today's deals. The creation time ends in 02 and the
// update time in 05, so a row shows which of the two it was built from.
QByteArray StOrders()
{
    const auto order = [](const char* no, QJsonArray related, const char* asset, const char* qty) {
        return QJsonObject{{"order_no", no},          {"symbol", "00700"},           {"name", "腾讯控股"},
                           {"price", "388.200"},      {"qty", qty},                  {"order_type", "StopLimit"},
                           {"order_type_desc", "止损限价"}, {"market", "HKSE"},           {"bs_desc", "卖出"},
                           {"order_status_desc", "等待成交"}, {"create_time", "2024-05-08 09:31:02"},
                           {"enable_cancel", "1"},    {"asset_type", asset},         {"loss_price", "370.000"},
                           {"related_orders", related}, {"tif", "DayOrder"},        {"exec_price", "0"},
                           {"exec_qty", "0"},         {"ccy_name", "港币"},           {"ccy", "HKD"},
                           {"future_type", ""},       {"contract_unit", "1"},        {"updated_time", "2024-05-08 09:31:05"}};
    };
    // S-1 has two related orders, S-2 has one and S-3 none, which covers the choice of the first,
    // the plain pair and the empty list. S-3 is also the futures order, whose quantity is shown
    // with a unit.
    const QJsonArray list{order("S-1", QJsonArray{"S-2", "S-9"}, "CfdOnStock", "1200"),
                          order("S-2", QJsonArray{"S-1"}, "CfdOnStock", "1200"),
                          order("S-3", QJsonArray{}, "ContractFutures", "3")};
    return QJsonDocument(QJsonObject{{"list", list}}).toJson(QJsonDocument::Compact);
}

// Status 1108 is the case to watch: a buy opens the BusinessPopupWnd popup and shows no notice,
// while a sell shows an ordinary failure notice with the server's text. Trade settings emit their
// signal even with status 9, unlike history deals, where status 6 ends in a notice.
TEST_F(SendTradeSTReqTest, EachReplyEndsAsItShould)
{
    const QStringList none;
    const std::vector<OutcomeCase> cases = {
        {"buy without Stock Connect", "/orderAddST", Status(1108, "x"),
         [](CBaseTradeReqSend& s) { s.OrderBuy("SZA/Stock", "000001", 1, 100, 1); }, "", none, {"BusinessPopupWnd"}},
        {"sell without Stock Connect", "/orderAddST", Status(1108, "未开通"),
         [](CBaseTradeReqSend& s) { s.OrderSell("SZA/Stock", "000001", 1, 100, 1); }, "卖出下单失败\n未开通", none,
         none},
        {"cancel accepted", "/orderActionCancelST", Status(0), [](CBaseTradeReqSend& s) { s.OrderRecall("S-1"); },
         "撤单成功", {"refresh"}, none},
        {"settings, whatever the status", "/get_trade_setting", Status(9, "部分"),
         [](CBaseTradeReqSend& s) { s.TradeSetting(); }, "", {"sigTradeSettingRsp"}, none},
        {"today's orders feed both lists", "/todayOrderST", Status(0, "", StOrders()),
         [](CBaseTradeReqSend& s) { s.TodayAll(); }, "", {"sigTodayAll", "sigFastTodayAll"}, none},
        {"today's deals", "/todayOrderST", Status(0, "", StOrders()), [](CBaseTradeReqSend& s) { s.TodayDeal(); },
         "", {"sigTodayDeal"}, none},
        {"history deals refused", "/historyOrderST", Status(6, "忙"),
         [](CBaseTradeReqSend& s) { s.HistDeal("2024-01-01", "2024-01-31"); }, "历史成交失败\n忙", none, none},
        {"trade login", "/clientAuthST", Status(0, "ok", R"({"tradeToken":"STT"})"),
         [](CBaseTradeReqSend& s) { s.ClientAuth("pw"); }, "", {"sigClientAuthRsp"}, none},
    };
    ExpectOutcomes(sender, cases);
}

// A dropped connection, unlike a reply with a bad status, must neither emit the settings signal
// nor show a notice.
TEST_F(SendTradeSTReqTest, TradeSettingsLostInTransportOnlyLeaveADebugLine)
{
    TradeBackEnd::Get().Serve("/get_trade_setting", HttpReply::dropped());
    KestTest::LogRecorder log;
    QSignalSpy settings(CBaseDataManage::GetInstance(), &CBaseDataManage::sigTradeSettingRsp);
    sender.TradeSetting();
    // With no signal and no notice to wait for, this debug line is the sign that the failure has
    // been handled. Checking the spy earlier would pass without proving anything, and changing the
    // logged text in the sender makes this wait time out.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !log.Messages(QtDebugMsg).filter(QStringLiteral("-----slotTradeSettingRsq=")).isEmpty(); },
        30000));
    EXPECT_EQ(settings.count(), 0);
    EXPECT_FALSE(sender.ResultPrompt()->isVisible());
}

// A linked order names the first of its related orders; rows and deals carry the asset type.
TEST_F(SendTradeSTReqTest, TodaysOrdersAndDealsOfTheStAccount)
{
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    backEnd.Serve("/todayOrderST", Status(0, "", StOrders()));
    CBaseDataManage* manager = CBaseDataManage::GetInstance();
    // Both spies must be connected before the request, since a spy does not see earlier signals.
    QSignalSpy today(manager, &CBaseDataManage::sigTodayAll);
    QSignalSpy fast(manager, &CBaseDataManage::sigFastTodayAll);
    sender.TodayAll();
    // The fast list's signal comes second, so once it has arrived the other must already have been
    // counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fast.count() == 1; }, 30000));
    ASSERT_EQ(today.count(), 1);
    // Argument 0 holds the display rows and argument 1 the records in the same order. A value of
    // another type would convert to an empty vector, which the size checks stop before anything is
    // indexed.
    const auto rows = today.at(0).at(0).value<QVector<QStringList>>();
    const auto records = today.at(0).at(1).value<QVector<EntrustInfos>>();
    ASSERT_EQ(rows.size(), 3);
    ASSERT_EQ(records.size(), 3);
    // The first cell joins the trade market, "HKEX" for the server's "HKSE", with the row's index.
    // The order price and the loss price share one cell, 1200 is grouped as "1,200", and the time
    // is the creation time without its date.
    EXPECT_EQ(rows[0], QStringList({"HKEX,0", "CfdOnStock", "00700", "腾讯控股", "止损限价", "388.200,370.000",
                                    "1,200", "卖出", "等待成交", "09:31:02", "1", ""}));
    EXPECT_EQ(rows[1][0], QStringLiteral("HKEX,1"));
    EXPECT_EQ(rows[2][0], QStringLiteral("HKEX,2"));
    // A futures quantity carries the unit, "3张", while the CFD quantity above has none.
    EXPECT_EQ(rows[2][6], QStringLiteral("3张"));
    EXPECT_EQ(records[0].relatedOrderNo, "S-2");
    EXPECT_EQ(records[1].relatedOrderNo, "S-1");
    EXPECT_EQ(records[2].relatedOrderNo, "");
    const auto fastRecords = fast.at(0).at(1).value<QVector<EntrustInfos>>();
    ASSERT_EQ(fastRecords.size(), 3);
    EXPECT_EQ(fastRecords[0].currencyName, "港币");
    EXPECT_EQ(fastRecords[0].currency, "") << "the ST list leaves the currency code out";
    // The fast list keeps the quantity ungrouped, "1200", where the other list writes "1,200".
    EXPECT_EQ(fast.at(0).at(0).value<QVector<QStringList>>()[0][3], QStringLiteral("1200,0"));

    QSignalSpy deals(manager, &CBaseDataManage::sigTodayDeal);
    sender.TodayDeal();
    // The wait needs a signal that arrives after it starts, which holds because the reply comes
    // through the event loop.
    ASSERT_TRUE(deals.wait(30000));
    // The third deal comes from S-3, still served by the reply set above. It shows the executed
    // price and quantity, "0" and "0张", instead of the ordered 388.200 and 3, and the update time
    // 09:31:05 instead of the creation time.
    EXPECT_EQ(deals.at(0).at(0).value<QVector<QStringList>>()[2],
              QStringList({"HKEX", "ContractFutures", "00700", "腾讯控股", "0", "0张", "卖出", "等待成交", "09:31:05"}));
}

} // namespace
