#include "CReqOrderActionCancel.h"
#include "CReqOrderActionCancelIB.h"
#include "CReqOrderActionCancelST.h"
#include "CReqOrderActionUpdate.h"
#include "CReqOrderAdd.h"
#include "CReqOrderAddIB.h"
#include "CReqOrderAddST.h"
#include "CReqOrderCharge.h"
#include "CReqOrderDetail.h"
#include "CReqOrderDetailIB.h"
#include "CReqOrderDetailST.h"
#include "CReqPlOrderAddST.h"
#include "TradeLoopback.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using TradeTest::ExpectForms;
using TradeTest::ExpectRefused;
using TradeTest::Fields;
using TradeTest::FormCase;
using TradeTest::Loopback;
using TradeTest::RefusalCase;

namespace {

// A new request of class Req with set applied.
template <class Req>
std::function<CTradeRequest&(CHttpDataComponent&)> Filled(std::function<void(Req&)> set)
{
    return [set](CHttpDataComponent& registry) -> CTradeRequest& {
        Req& request = registry.GetRequest<Req>();
        set(request);
        return request;
    };
}

} // namespace

TEST(TradeOrderForm, OrdersOfTheThreeChannelsGoOutWithTheUsersOwnDecimals)
{
    Loopback loopback;
    const FormCase cases[] = {
        // Standard and global accounts: double price, three decimals of its own decimal.
        {"standard HK limit buy", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAdd>();
             q.token = "T";
             q.tradeToken = "TT";
             q.exchange = "HKEX";
             q.symbol = "00700";
             q.order_type = OrderAdd::HkLimit;
             q.qty = 500;
             q.price = 388.2;
             q.bs_flag = 0;
             return q;
         }, {{"bs_flag", "B"}, {"exchange", "HKEX"}, {"order_type", "L"}, {"price", "388.200"}, {"qty", "500"},
             {"symbol", "00700"}, {"token", "T"}, {"tradeToken", "TT"}}},
        {"standard US limit sell, five significant digits", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAdd>();
             q.exchange = "US";
             q.symbol = "BRK.A";
             q.order_type = OrderAdd::UsLimit;
             q.qty = 1;
             q.price = 12345.67;
             q.bs_flag = 1;
             return q;
         }, {{"bs_flag", "S"}, {"exchange", "US"}, {"order_type", "PL"}, {"price", "12345.670"}, {"qty", "1"},
             {"symbol", "BRK.A"}, {"token", ""}, {"tradeToken", ""}}},
        {"standard enhanced limit at 99999.99", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAdd>();
             q.order_type = OrderAdd::HkEnhancedLimit;
             q.qty = 2000;
             q.price = 99999.99;
             q.bs_flag = 0;
             return q;
         }, {{"bs_flag", "B"}, {"exchange", ""}, {"order_type", "E"}, {"price", "99999.990"}, {"qty", "2000"},
             {"symbol", ""}, {"token", ""}, {"tradeToken", ""}}},
        {"standard mainland limit, nine integer digits", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAdd>();
             q.exchange = "SSE";
             q.order_type = OrderAdd::OtherLimit;
             q.qty = 100;
             q.price = 123456789.125;
             q.bs_flag = 0;
             return q;
         }, {{"bs_flag", "B"}, {"exchange", "SSE"}, {"order_type", "L"}, {"price", "123456789.125"},
             {"qty", "100"}, {"symbol", ""}, {"token", ""}, {"tradeToken", ""}}},
        {"standard auction limit, three decimals", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAdd>();
             q.order_type = OrderAdd::HkAuctionLimit;
             q.price = 1234.567;
             q.bs_flag = 1;
             return q;
         }, {{"bs_flag", "S"}, {"exchange", ""}, {"order_type", "I"}, {"price", "1234.567"}, {"qty", "0"},
             {"symbol", ""}, {"token", ""}, {"tradeToken", ""}}},
        {"standard market order, a negative quantity as given", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAdd>();
             q.order_type = OrderAdd::HkMarket;
             q.qty = -1;
             q.bs_flag = 1;
             return q;
         }, {{"bs_flag", "S"}, {"exchange", ""}, {"order_type", "M"}, {"price", "0.000"}, {"qty", "-1"},
             {"symbol", ""}, {"token", ""}, {"tradeToken", ""}}},

        // IB: the price's shortest decimal in plain notation, never six digits or an exponent.
        {"IB US limit at 12345.67", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAddIB>();
             q.token = "T";
             q.tradeToken = "TT";
             q.exchange = "NASDAQ";
             q.symbol = "AAPL";
             q.order_type = OrderAdd::UsLimitIB;
             q.qty = 10;
             q.price = 12345.67;
             q.bs_flag = 1;
             return q;
         }, {{"bs_flag", "S"}, {"exchange", "NASDAQ"}, {"order_type", "LMT"}, {"price", "12345.67"}, {"qty", "10"},
             {"symbol", "AAPL"}, {"token", "T"}, {"tradeToken", "TT"}}},
        {"IB HK auction limit, seven integer digits", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAddIB>();
             q.order_type = OrderAdd::HkAuctionLimitIB;
             q.qty = 400;
             q.price = 1234567.9;
             q.bs_flag = 0;
             return q;
         }, {{"bs_flag", "B"}, {"exchange", ""}, {"order_type", "LOO"}, {"price", "1234567.9"}, {"qty", "400"},
             {"symbol", ""}, {"token", ""}, {"tradeToken", ""}}},
        {"IB HK market, small price", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAddIB>();
             q.order_type = OrderAdd::HkMarketIB;
             q.price = 0.0001;
             q.bs_flag = 0;
             return q;
         }, {{"bs_flag", "B"}, {"exchange", ""}, {"order_type", "MKT"}, {"price", "0.0001"}, {"qty", "0"},
             {"symbol", ""}, {"token", ""}, {"tradeToken", ""}}},
        {"IB with a standard kind: empty kind", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAddIB>();
             q.order_type = OrderAdd::HkLimit;
             q.price = 100.0;
             q.bs_flag = 0;
             return q;
         }, {{"bs_flag", "B"}, {"exchange", ""}, {"order_type", ""}, {"price", "100"}, {"qty", "0"}, {"symbol", ""},
             {"token", ""}, {"tradeToken", ""}}},

        // ST: the price's shortest decimal, three decimals; the asset type after the side.
        {"ST CFD limit at 99999.99", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAddST>();
             q.exchange = "XNAS";
             q.symbol = "MSFT";
             q.order_type = OrderAdd::UsLimit;
             q.qty = 3;
             q.price = 99999.99;
             q.bs_flag = 1;
             q.asset_type = "CfdOnStock";
             return q;
         }, {{"asset_type", "CfdOnStock"}, {"bs_flag", "S"}, {"exchange", "XNAS"}, {"order_type", "Limit"},
             {"price", "99999.990"}, {"qty", "3"}, {"symbol", "MSFT"}, {"token", ""}, {"tradeToken", ""}}},
        {"ST stock market order, six integer digits", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAddST>();
             q.order_type = OrderAdd::UsMarket;
             q.price = 123456.78;
             q.bs_flag = 0;
             q.asset_type = "Stock";
             return q;
         }, {{"asset_type", "Stock"}, {"bs_flag", "B"}, {"exchange", ""}, {"order_type", "Market"},
             {"price", "123456.780"}, {"qty", "0"}, {"symbol", ""}, {"token", ""}, {"tradeToken", ""}}},
        {"ST future with a kind it has no text for", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAddST>();
             q.order_type = OrderAdd::HkAuctionLimitIB;
             q.price = 0.5;
             q.bs_flag = 0;
             q.asset_type = "ContractFutures";
             return q;
         }, {{"asset_type", "ContractFutures"}, {"bs_flag", "B"}, {"exchange", ""}, {"order_type", ""},
             {"price", "0.500"}, {"qty", "0"}, {"symbol", ""}, {"token", ""}, {"tradeToken", ""}}},

        // ST stop-profit/stop-loss: texts as set, validity included, three prices.
        {"ST OCO good till cancel", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqPlOrderAddST>();
             q.token = "T";
             q.tradeToken = "TT";
             q.exchange = "XHKG";
             q.symbol = "700";
             q.qty = 100;
             q.profit_price = 123456.78;
             q.loss_price = 99999.99;
             q.stop_limit_price = 99999.5;
             q.order_type = "OCO";
             q.bs_flag = "S";
             q.duration_type = "GoodTillCancel";
             q.asset_type = "Stock";
             return q;
         }, {{"asset_type", "Stock"}, {"bs_flag", "S"}, {"duration_type", "GoodTillCancel"}, {"exchange", "XHKG"},
             {"loss_price", "99999.990"}, {"order_type", "OCO"}, {"profit_price", "123456.780"}, {"qty", "100"},
             {"stop_limit_price", "99999.500"}, {"symbol", "700"}, {"token", "T"}, {"tradeToken", "TT"}}},
        {"ST stop limit for the day", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqPlOrderAddST>();
             q.qty = 1;
             q.loss_price = 0.001;
             q.stop_limit_price = 0.002;
             q.order_type = "StopLimit";
             q.bs_flag = "B";
             q.duration_type = "DayOrder";
             q.asset_type = "CfdOnStock";
             return q;
         }, {{"asset_type", "CfdOnStock"}, {"bs_flag", "B"}, {"duration_type", "DayOrder"}, {"exchange", ""},
             {"loss_price", "0.001"}, {"order_type", "StopLimit"}, {"profit_price", "0.000"}, {"qty", "1"},
             {"stop_limit_price", "0.002"}, {"symbol", ""}, {"token", ""}, {"tradeToken", ""}}},
        {"ST stop order at its defaults still sends its four texts", [](CHttpDataComponent& r) -> CTradeRequest& {
             return r.GetRequest<CReqPlOrderAddST>();
         }, {{"asset_type", ""}, {"bs_flag", ""}, {"duration_type", ""}, {"exchange", ""}, {"loss_price", "0.000"},
             {"order_type", ""}, {"profit_price", "0.000"}, {"qty", "0"}, {"stop_limit_price", "0.000"},
             {"symbol", ""}, {"token", ""}, {"tradeToken", ""}}},
    };
    ExpectForms(loopback, cases);
}

TEST(TradeOrderForm, EachChannelNamesOnlyItsOwnOrderKinds)
{
    // value: standard, IB, ST text ("" = the kind is sent empty)
    const struct
    {
        int value;
        const char* standard;
        const char* ib;
        const char* st;
    } kinds[] = {
        {-1, "", "", ""},         {0, "", "", ""},          {1, "PL", "", "Limit"},   {2, "M", "", "Market"},
        {3, "", "MKT", "Market"}, {4, "", "LMT", "Limit"},  {5, "L", "", "Limit"},    {6, "E", "", ""},
        {7, "I", "", ""},         {8, "M", "", "Market"},   {9, "", "MKT", "Market"}, {10, "", "LMT", "Limit"},
        {11, "", "LOO", ""},      {12, "L", "", "Limit"},   {13, "", "LMT", "Limit"}, {14, "", "", ""},
    };
    Loopback loopback;
    CHttpDataComponent& r = *loopback.registry;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.value);
        const auto type = OrderAdd::OrderType(kind.value);
        auto& standard = r.GetRequest<CReqOrderAdd>();
        standard.order_type = type;
        standard.bs_flag = 0;
        EXPECT_EQ(loopback.SendForForm(standard)["order_type"], kind.standard);
        auto& ib = r.GetRequest<CReqOrderAddIB>();
        ib.order_type = type;
        ib.bs_flag = 0;
        EXPECT_EQ(loopback.SendForForm(ib)["order_type"], kind.ib);
        auto& st = r.GetRequest<CReqOrderAddST>();
        st.order_type = type;
        st.bs_flag = 0;
        EXPECT_EQ(loopback.SendForForm(st)["order_type"], kind.st);
    }
}

TEST(TradeOrderForm, ActionChargeAndDetailCallsSendTheirFieldsAsGiven)
{
    Loopback loopback;
    const Fields cancel{{"order_no", "N-1&qty=0"}, {"token", "T"}, {"tradeToken", "TT"}};
    const Fields detail{{"order_no", "N-2"}, {"token", "T"}};
    const auto fillCancel = [](auto& q) -> CTradeRequest& {
        q.token = "T";
        q.tradeToken = "TT";
        q.order_no = "N-1&qty=0";
        return q;
    };
    const auto fillDetail = [](auto& q) -> CTradeRequest& {
        q.token = "T";
        q.order_no = "N-2";
        return q;
    };
    const auto charge = [](int side) {
        return [side](CHttpDataComponent& r) -> CTradeRequest& {
            auto& q = r.GetRequest<CReqOrderCharge>();
            q.token = "T";
            q.bs_flag = side;
            q.symbol = "00700";
            q.price = "388.2";
            q.qty = "1,000";
            q.exchange = "HKEX";
            return q;
        };
    };
    const Fields chargeWithoutSide{{"exchange", "HKEX"}, {"price", "388.2"}, {"qty", "1,000"}, {"symbol", "00700"},
                                   {"token", "T"}};
    const auto withSide = [&chargeWithoutSide](const char* side) {
        Fields fields = chargeWithoutSide;
        fields["bs_flag"] = side;
        return fields;
    };
    const FormCase cases[] = {
        {"cancel", [&](CHttpDataComponent& r) -> CTradeRequest& {
             return fillCancel(r.GetRequest<CReqOrderActionCancel>());
         }, cancel},
        {"IB cancel", [&](CHttpDataComponent& r) -> CTradeRequest& {
             return fillCancel(r.GetRequest<CReqOrderActionCancelIB>());
         }, cancel},
        {"ST cancel", [&](CHttpDataComponent& r) -> CTradeRequest& {
             return fillCancel(r.GetRequest<CReqOrderActionCancelST>());
         }, cancel},
        {"amendment with empty price and quantity still sends both", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderActionUpdate>();
             q.order_no = "N-3";
             return q;
         }, {{"order_no", "N-3"}, {"price", ""}, {"qty", ""}, {"token", ""}, {"tradeToken", ""}}},
        {"charge, side 1 buys", charge(1), withSide("B")},
        {"charge, side 2 sells", charge(2), withSide("S")},
        {"detail", [&](CHttpDataComponent& r) -> CTradeRequest& {
             return fillDetail(r.GetRequest<CReqOrderDetail>());
         }, detail},
        {"IB detail", [&](CHttpDataComponent& r) -> CTradeRequest& {
             return fillDetail(r.GetRequest<CReqOrderDetailIB>());
         }, detail},
        {"ST detail", [&](CHttpDataComponent& r) -> CTradeRequest& {
             return fillDetail(r.GetRequest<CReqOrderDetailST>());
         }, detail},
    };
    ExpectForms(loopback, cases);
}

TEST(TradeOrderForm, TypedPricesArriveDigitForDigitOnEveryOrderKind)
{
    // A price as typed (up to nine integer digits and three decimals), as the
    // three-decimal fields and the IB field must carry it.
    const struct
    {
        double typed;
        const char* fixed3;
        const char* shortest;
    } prices[] = {
        {612345.67, "612345.670", "612345.67"},       {16384.001, "16384.001", "16384.001"},
        {99999.99, "99999.990", "99999.99"},          {1000000, "1000000.000", "1000000"},
        {0.001, "0.001", "0.001"},                    {123456789.125, "123456789.125", "123456789.125"},
        {999999999.999, "999999999.999", "999999999.999"}, {8388609.5, "8388609.500", "8388609.5"},
    };
    Loopback loopback;
    CHttpDataComponent& r = *loopback.registry;
    for (const auto& price : prices) {
        SCOPED_TRACE(price.shortest);
        auto& standard = r.GetRequest<CReqOrderAdd>();
        standard.price = price.typed;
        standard.bs_flag = 0;
        EXPECT_EQ(loopback.SendForForm(standard)["price"], price.fixed3) << "standard";

        auto& ib = r.GetRequest<CReqOrderAddIB>();
        ib.price = price.typed;
        ib.bs_flag = 1;
        EXPECT_EQ(loopback.SendForForm(ib)["price"], price.shortest) << "IB";

        auto& st = r.GetRequest<CReqOrderAddST>();
        st.price = price.typed;
        st.bs_flag = 0;
        EXPECT_EQ(loopback.SendForForm(st)["price"], price.fixed3) << "ST";

        auto& stop = r.GetRequest<CReqPlOrderAddST>();
        stop.profit_price = price.typed;
        stop.loss_price = price.typed;
        stop.stop_limit_price = price.typed;
        stop.bs_flag = "S";
        Fields sent = loopback.SendForForm(stop);
        EXPECT_EQ(sent["profit_price"], price.fixed3) << "take profit";
        EXPECT_EQ(sent["loss_price"], price.fixed3) << "stop loss";
        EXPECT_EQ(sent["stop_limit_price"], price.fixed3) << "stop limit";
    }
}

TEST(TradeOrderForm, AnOrderWhosePriceOrSideCannotGoOutAsGivenIsNotSent)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const RefusalCase cases[] = {
        {"standard, a fourth decimal", Filled<CReqOrderAdd>([](CReqOrderAdd& q) {
             q.price = 0.1234;
             q.bs_flag = 0;
         }), "price"},
        {"standard, a fourth decimal that would round up", Filled<CReqOrderAdd>([](CReqOrderAdd& q) {
             q.price = 1234.5675;
             q.bs_flag = 1;
         }), "price"},
        {"ST, a fourth decimal", Filled<CReqOrderAddST>([](CReqOrderAddST& q) {
             q.price = 1.0005;
             q.bs_flag = 1;
         }), "price"},
        {"stop loss, a fourth decimal", Filled<CReqPlOrderAddST>([](CReqPlOrderAddST& q) {
             q.loss_price = 0.0001;
             q.bs_flag = "B";
         }), "loss_price"},
        {"stop limit, a fourth decimal", Filled<CReqPlOrderAddST>([](CReqPlOrderAddST& q) {
             q.stop_limit_price = 99999.9999;
             q.bs_flag = "B";
         }), "stop_limit_price"},
        {"standard, not a number", Filled<CReqOrderAdd>([nan](CReqOrderAdd& q) {
             q.price = nan;
             q.bs_flag = 0;
         }), "price"},
        {"IB, not a number", Filled<CReqOrderAddIB>([nan](CReqOrderAddIB& q) {
             q.price = nan;
             q.bs_flag = 0;
         }), "price"},
        {"IB, infinity", Filled<CReqOrderAddIB>([inf](CReqOrderAddIB& q) {
             q.price = inf;
             q.bs_flag = 1;
         }), "price"},
        {"ST, minus infinity", Filled<CReqOrderAddST>([inf](CReqOrderAddST& q) {
             q.price = -inf;
             q.bs_flag = 0;
         }), "price"},
        {"take profit, not a number", Filled<CReqPlOrderAddST>([nan](CReqPlOrderAddST& q) {
             q.profit_price = nan;
             q.bs_flag = "S";
         }), "profit_price"},
        {"standard, no side given", Filled<CReqOrderAdd>([](CReqOrderAdd& q) {
             q.order_type = OrderAdd::HkLimit;
             q.qty = 100;
             q.price = 388.2;
         }), "bs_flag"},
        {"standard, side 2", Filled<CReqOrderAdd>([](CReqOrderAdd& q) {
             q.price = 388.2;
             q.bs_flag = 2;
         }), "bs_flag"},
        {"IB, no side given", Filled<CReqOrderAddIB>([](CReqOrderAddIB& q) { q.price = 12.5; }), "bs_flag"},
        {"ST, no side given", Filled<CReqOrderAddST>([](CReqOrderAddST& q) { q.price = 12.5; }), "bs_flag"},
        {"charge, no side given", Filled<CReqOrderCharge>([](CReqOrderCharge& q) { q.price = "388.2"; }), "bs_flag"},
        {"charge, side 0", Filled<CReqOrderCharge>([](CReqOrderCharge& q) { q.bs_flag = 0; }), "bs_flag"},
        {"charge, side 3", Filled<CReqOrderCharge>([](CReqOrderCharge& q) { q.bs_flag = 3; }), "bs_flag"},
    };
    Loopback loopback;
    ExpectRefused(loopback, cases);
}
