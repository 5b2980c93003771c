#include "CHttpDataComponent.h"
#include "CReqOrderCharge.h"
#include "CRspOrderCharge.h"
#include "CRspOrderDetail.h"
#include "CRspOrderDetailIB.h"
#include "CRspOrderDetailST.h"
#include "TradeCallTable.h"
#include "TradeTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Reply(const QJsonObject& data, int status = 0)
{
    return QJsonDocument(QJsonObject{{"status", status}, {"data", data}}).toJson(QJsonDocument::Compact).toStdString();
}

std::string Reply(const char* dataJson, int status = 0)
{
    return R"({"status":)" + std::to_string(status) + R"(,"data":)" + dataJson + "}";
}

} // namespace

TEST(TradeOrderReply, ChargesKeepTheFirstItemOfEachNameAndSkipWhatIsNotAnItem)
{
    auto registry = std::make_shared<CHttpDataComponent>();
    TradeCalls::RegisterAll(*registry, [](ApiUrlCfg::ApiUrlSection, const std::string&) { return std::string(); });
    const struct
    {
        const char* label;
        const char* data;
        std::string charge;
        std::map<std::string, std::string> items; // name -> amt
    } cases[] = {
        {"two items named a and one without a name",
         R"({"charge":"9.90","charges":[{"name":"a","amt":"1"},{"name":"a","amt":"2"},{"amt":"3"}]})", "9.90",
         {{"", "3"}, {"a", "1"}}},
        {"only objects are items", R"({"charge":"5","charges":[1,"x",{"name":"b","amt":"4"},null,[]]})", "5",
         {{"b", "4"}}},
        {"charges as an object", R"({"charge":"5","charges":{"name":"c","amt":"6"}})", "5", {}},
        {"a numeric total and a numeric amount", R"({"charge":12.5,"charges":[{"name":"d","amt":7}]})", "",
         {{"d", ""}}},
        {"no charges at all", R"({})", "", {}},
    };
    const auto response = registry->GetResponse<CRspOrderCharge>().lock();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto& request = registry->GetRequest<CReqOrderCharge>();
        TradeReplyAccess::Parse(*response, Reply(c.data), &request);
        const CRspOrderCharge::StOrderCharge got = response->GetOrderCharge(request.GetReqId());
        EXPECT_EQ(got.charge, c.charge);
        std::map<std::string, std::string> items;
        for (const auto& [name, item] : got.charges) {
            EXPECT_EQ(name, item.name);
            items.emplace(name, item.amt);
        }
        EXPECT_EQ(items, c.items);
        registry->RemoveRequest(&request);
    }
    EXPECT_TRUE(response->order_charges.empty());
}

TEST(TradeOrderReply, OrderDetailsAreFiledByOrderNumberAndALaterAnswerReplacesTheRecord)
{
    CRspOrderDetail response;
    const auto parse = [&response](const std::string& body) { TradeReplyAccess::Parse(response, body, nullptr); };

    parse(Reply(R"({"order_no":"N1","order_status":"queued","price":"12.340","qty":"500","charge":"30.5",)"
                R"("charge_info":[{"name":"佣金","name_en":"commission","amt":"20"},)"
                R"({"name":"x","name_en":"commission","amt":"99"},7,)"
                R"({"name":"印花税","name_en":"stamp","amt":"10.5"}]})"));
    parse(Reply(R"({"order_no":"N2","order_status":"filled","exec_qty":"100"})"));

    CRspOrderDetail::StOrderDetail first = response.GetOrderDetail("N1");
    EXPECT_EQ(first.order_status, "queued");
    EXPECT_EQ(first.price, "12.340");
    EXPECT_EQ(first.charge, "30.5");
    ASSERT_EQ(first.charge_info.size(), 2u);
    EXPECT_EQ(first.charge_info["commission"].name, "佣金"); // the first item of an English name
    EXPECT_EQ(first.charge_info["commission"].amt, "20");
    EXPECT_EQ(first.charge_info["stamp"].amt, "10.5");

    // The order changed: the new answer replaces the whole record, keys it lacks included.
    parse(Reply(R"({"order_no":"N1","order_status":"cancelled","qty":"500"})"));
    const CRspOrderDetail::StOrderDetail again = response.GetOrderDetail("N1");
    EXPECT_EQ(again.order_status, "cancelled");
    EXPECT_EQ(again.price, "");
    EXPECT_TRUE(again.charge_info.empty());
    EXPECT_EQ(first.order_status, "queued"); // a copy taken earlier stays as it was

    // A refused call files nothing, and other orders keep their records.
    parse(Reply(R"({"order_no":"N1","order_status":"forged"})", 1));
    EXPECT_EQ(response.GetOrderDetail("N1").order_status, "cancelled");
    EXPECT_EQ(response.GetOrderDetail("N2").exec_qty, "100");
    EXPECT_EQ(response.order_details.size(), 2u);

    const CRspOrderDetail::StOrderDetail none = response.GetOrderDetail("N9");
    EXPECT_TRUE(none.order_no.empty() && none.order_status.empty() && none.charge_info.empty());
    EXPECT_EQ(response.order_details.count("N9"), 0u); // asking files nothing
}

namespace {

// Every member of a detail reply with the key it is read from, in declaration order.
template <class Rsp>
using Members = std::vector<std::pair<const char*, std::string Rsp::*>>;

template <class Rsp>
void ExpectEveryKeyReadAndNothingKept(const Members<Rsp>& members)
{
    Rsp response;
    QJsonObject all;
    for (const auto& [key, member] : members)
        all.insert(QLatin1String(key), QStringLiteral("v-") + QLatin1String(key));
    TradeReplyAccess::Parse(response, Reply(all), nullptr);
    for (const auto& [key, member] : members)
        EXPECT_EQ(response.*member, std::string("v-") + key) << key;

    // A later reply shows only what it carries itself.
    TradeReplyAccess::Parse(response, Reply(R"({"order_no":"N2","tif":5})"), nullptr);
    for (const auto& [key, member] : members)
        EXPECT_EQ(response.*member, std::string(key) == "order_no" ? "N2" : "") << key;
}

} // namespace

TEST(TradeOrderReply, IbAndStDetailsReadEveryKeyAndShowOnlyTheLatestReply)
{
    using IB = CRspOrderDetailIB;
    ExpectEveryKeyReadAndNothingKept<IB>({
        {"order_no", &IB::order_no}, {"bs_flag", &IB::bs_flag}, {"bs_desc", &IB::bs_desc},
        {"order_type", &IB::order_type}, {"order_type_desc", &IB::order_type_desc}, {"exchange", &IB::exchange},
        {"order_status", &IB::order_status}, {"order_status_desc", &IB::order_status_desc},
        {"create_time", &IB::create_time}, {"updated_time", &IB::updated_time}, {"price", &IB::price},
        {"qty", &IB::qty}, {"enable_cancel", &IB::enable_cancel}, {"exec_price", &IB::exec_price},
        {"exec_qty", &IB::exec_qty}, {"outstand_qty", &IB::outstand_qty}, {"tif", &IB::tif},
        {"symbol", &IB::symbol}, {"name", &IB::name}, {"market", &IB::market}, {"level", &IB::level},
        {"ei", &IB::ei}, {"ccy", &IB::ccy}, {"ccy_name", &IB::ccy_name},
    });
    using ST = CRspOrderDetailST;
    ExpectEveryKeyReadAndNothingKept<ST>({
        {"uic", &ST::uic}, {"order_no", &ST::order_no}, {"bs_flag", &ST::bs_flag}, {"bs_desc", &ST::bs_desc},
        {"order_type", &ST::order_type}, {"order_type_desc", &ST::order_type_desc},
        {"order_status", &ST::order_status}, {"order_status_desc", &ST::order_status_desc},
        {"create_time", &ST::create_time}, {"updated_time", &ST::updated_time}, {"price", &ST::price},
        {"qty", &ST::qty}, {"exec_price", &ST::exec_price}, {"exec_qty", &ST::exec_qty},
        {"outstand_qty", &ST::outstand_qty}, {"enable_cancel", &ST::enable_cancel},
        {"total_amount", &ST::total_amount}, {"tif", &ST::tif}, {"reject_reason", &ST::reject_reason},
        {"symbol", &ST::symbol}, {"exchange", &ST::exchange}, {"name", &ST::name}, {"market", &ST::market},
        {"ei", &ST::ei}, {"ccy", &ST::ccy}, {"ccy_name", &ST::ccy_name},
    });
}
