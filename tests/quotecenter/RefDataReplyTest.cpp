// The stock-detail, base-info and contract replies: what a reply fills, what it leaves,
// and which reply may replace a filed record.
#include "CReqContract.h"
#include "CReqStockBaseInfo.h"
#include "CReqStockDetail.h"
#include "CRspContract.h"
#include "CRspStockBaseInfo.h"
#include "CRspStockDetail.h"
#include "CommaDecimalLocale.h"
#include "RefDataLoopback.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

using Detail = CRspStockDetail::StStockDetail;
using Fields = std::map<std::string, std::string>;

QByteArray Fixture(const char* name)
{
    // A fixture that cannot be opened fails the test but does not stop it: the caller goes on with
    // empty bytes, so later failures in the same test may only follow from this one.
    QFile file(QStringLiteral(KEST_QUOTECENTER_TEST_DATA "/refdata/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

std::string Number(double value)
{
    // Seventeen significant digits tell any two different doubles apart, and short values stay
    // short: 2.5 gives "2.5" and -1 gives "-1". QString::number ignores the process locale, so the
    // text has a decimal point in the comma-locale test as well.
    return QString::number(value, 'g', 17).toStdString();
}

// Every member of a record by its path, so that one comparison covers the whole record.
Fields Flatten(const Detail& d)
{
    // The notices are joined into one text so that their order and content take part in the
    // comparison: "first" and "second" give "first|second".
    std::string notices;
    for (const std::string& notice : d.quote_notice)
        notices += (notices.empty() ? "" : "|") + notice;
    const auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    // A member added to the record is compared only once it has an entry here; until then no test
    // built on Flatten notices what a reply does to it.
    return {
        {"symbol", d.symbol},
        {"exchange", d.exchange},
        {"market", d.market},
        {"level", d.level},
        {"loan_rate", d.loan_rate},
        {"loan_percent", d.loan_percent},
        {"name", d.name},
        {"usd_cny_rate", d.usd_cny_rate},
        {"hkd_cny_rate", d.hkd_cny_rate},
        {"ttmepsxclx", d.ttmepsxclx},
        {"ttmdivshr", d.ttmdivshr},
        {"SharesOut", d.SharesOut},
        {"SharesOutTotalFloat", d.SharesOutTotalFloat},
        {"peexclxor", d.peexclxor},
        {"aprice2bk", d.aprice2bk},
        {"price2bk", d.price2bk},
        {"DivYield_CurTTM", d.DivYield_CurTTM},
        {"contract_unit", d.contract_unit},
        {"per_hand", d.per_hand},
        {"future_type", d.future_type},
        {"currency", d.currency},
        {"quote_notice", notices},
        {"relate_type.symbol", d.relate_type.symbol},
        {"relate_type.name", d.relate_type.name},
        {"relate_type.market", d.relate_type.market},
        {"relate_type.exchange", d.relate_type.exchange},
        {"relate_type.is_stock_index", d.relate_type.is_stock_index},
        {"going_short.trader", d.going_short.trader},
        {"going_short.currency", d.going_short.currency},
        {"going_short.contract", d.going_short.contract},
        {"going_short.isin", d.going_short.isin},
        {"going_short.rebate", d.going_short.rebate},
        {"going_short.fee_rate", d.going_short.fee_rate},
        {"going_short.available", d.going_short.available},
        {"going_short.last_modified_time", d.going_short.last_modified_time},
        {"event.time", d.event.time},
        {"event.kind", d.event.kind},
        {"event.text", d.event.text},
        {"earning_release.time", d.earning_release.time},
        {"earning_release.kind", d.earning_release.kind},
        {"earning_release.text", d.earning_release.text},
        {"warning_info.is_warning", flag(d.warning_info.is_warning)},
        {"warning_info.is_start_up", flag(d.warning_info.is_start_up)},
        {"warning_info.start_up_msg", d.warning_info.start_up_msg},
        {"warning_info.trade_msg", d.warning_info.trade_msg},
        {"open_time.seconds", d.open_time.seconds},
        {"open_time.time", d.open_time.time},
        {"ipo.status", Number(d.ipo.status)},
        {"ipo.disc", d.ipo.disc},
        {"trade_as_cfd", d.trade_as_cfd},
        {"cfd_info.risk_rating", d.cfd_info.risk_rating},
        {"cfd_info.leverage_ratio", d.cfd_info.leverage_ratio},
        {"cfd_info.margin_level", d.cfd_info.margin_level},
        {"cfd_info.maintenance_margin", d.cfd_info.maintenance_margin},
        {"cfd_info.enable_empty", d.cfd_info.enable_empty},
        {"cfd_info.empty_rate", d.cfd_info.empty_rate},
        {"mortgage.is_mortgage", d.mortgage.is_mortgage},
        {"mortgage.rate", d.mortgage.rate},
        {"relation_stock.symbol", d.relation_stock.symbol},
        {"relation_stock.display", d.relation_stock.display},
        {"relation_stock.exchange", d.relation_stock.exchange},
        {"relation_stock.market", d.relation_stock.market},
        {"relation_stock.ei", d.relation_stock.ei},
        {"relation_stock.rate", d.relation_stock.rate},
        {"basic_deposit.initial", d.basic_deposit.initial},
        {"basic_deposit.maintenance", d.basic_deposit.maintenance},
        {"basic_deposit.ccy", d.basic_deposit.ccy},
        {"transfer_deposit.initial", d.transfer_deposit.initial},
        {"transfer_deposit.maintenance", d.transfer_deposit.maintenance},
        {"transfer_deposit.ccy", d.transfer_deposit.ccy},
    };
}

// The defaults, with the given members changed.
Fields DefaultsWith(const Fields& changed)
{
    // The defaults come from a freshly constructed record, so a test names only the members it
    // expects to differ and still checks that the others were left alone.
    Fields fields = Flatten(Detail());
    for (const auto& [path, value] : changed) {
        // Catches a misspelt path by name. Without it the assignment below would add a new entry,
        // and the failure would show up as a difference between two long maps.
        EXPECT_EQ(fields.count(path), 1u) << path;
        fields[path] = value;
    }
    return fields;
}

// Asks for the detail of (symbol, exchange) and has the back end answer with body.
Detail DetailAnswered(RefDataTest::Loopback& loopback, const QByteArray& body,
                      const std::string& symbol = "00700", const std::string& exchange = "HKEX")
{
    // Tests call this repeatedly on one loopback with the same path and key, so each call routes
    // its own body before it asks.
    loopback.server->route("POST", "/detail", KestTest::HttpReply::json(body));
    // A request is taken from the registry for every call, because a finished one has been
    // deleted. For the same reason nothing may touch request after Send returns.
    auto& request = loopback.registry->GetRequest<CReqStockDetail>();
    request.m_strToken = "tk";
    request.m_strSymbol = symbol;
    request.m_strExchange = exchange;
    EXPECT_TRUE(loopback.Send(request).ended);
    // Returns the record by value, so a caller can keep it while later replies replace what is
    // filed. If nothing was filed for the key, the result is a default record, which is why some
    // tests also ask HasStockDetail.
    return loopback.Reply<CRspStockDetail>()->GetStockDetail(symbol, exchange);
}

QByteArray DataReply(const QByteArray& data)
{
    // Status 0 marks the reply as accepted, so the data is filed. The argument is pasted in as raw
    // JSON: {} gives {"status":0,"data":{}}.
    return R"({"status":0,"data":)" + data + "}";
}

TEST(StockDetailReply, FullReplyFillsEveryMemberUnderTheRequestedKey)
{
    RefDataTest::Loopback loopback;
    const auto reply = loopback.Reply<CRspStockDetail>();
    // Stops here if the registry holds no response object, since the lines below dereference it.
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->HasStockDetail("00700", "HKEX"));
    // Asking for a key that was never filed gives a default record, not an error; DetailAnswered
    // depends on this.
    EXPECT_EQ(Flatten(reply->GetStockDetail("00700", "HKEX")), Flatten(Detail()));

    const Detail detail = DetailAnswered(loopback, Fixture("stock_detail_full.json"));
    // The fixture's own symbol and exchange, 00700.HK and HKSE, differ from the requested 00700
    // and HKEX on purpose of the last two checks: they show which pair becomes the key.
    const Fields expected = {
        {"symbol", "00700.HK"},
        {"exchange", "HKSE"},
        {"market", "HKEX"},
        {"level", "2"},
        {"loan_rate", "0.65"},
        {"loan_percent", "70"},
        {"name", "腾讯控股"},
        {"usd_cny_rate", "7.1234"},
        {"hkd_cny_rate", "0.9123"},
        {"ttmepsxclx", "12.345"},
        {"ttmdivshr", "2.40"},
        {"SharesOut", "9500000000"},
        {"SharesOutTotalFloat", "9400000000"},
        {"peexclxor", "18.2"},
        {"aprice2bk", "3.1"},
        {"price2bk", "3.3"},
        {"DivYield_CurTTM", "0.8%"},
        {"contract_unit", "1"},
        {"per_hand", "100"},
        {"future_type", "none"},
        {"currency", "HKD"},
        {"quote_notice", "停牌通知|派息"},
        {"relate_type.symbol", "HSI"},
        {"relate_type.name", "恒生指数"},
        {"relate_type.market", "HKINDEX"},
        {"relate_type.exchange", "HKINDEX"},
        {"relate_type.is_stock_index", "1"},
        {"going_short.trader", "SBL"},
        {"going_short.currency", "HKD"},
        {"going_short.contract", "C-1"},
        {"going_short.isin", "KYG875721634"},
        {"going_short.rebate", "0.1"},
        {"going_short.fee_rate", "0.2"},
        {"going_short.available", "50000"},
        {"going_short.last_modified_time", "2024-05-02 09:30:00"},
        {"event.time", "2024-05-14"},
        {"event.kind", "AGM"},
        {"event.text", "股东大会"},
        {"earning_release.time", "2024-08-14"},
        {"earning_release.kind", "Q2"},
        {"earning_release.text", "中期业绩"},
        {"warning_info.is_warning", "true"},
        {"warning_info.is_start_up", "true"},
        {"warning_info.start_up_msg", "启动"},
        {"warning_info.trade_msg", "注意风险"},
        {"open_time.seconds", "34200"},
        {"open_time.time", "09:30"},
        {"ipo.status", "2.5"},
        {"ipo.disc", "已上市"},
        {"trade_as_cfd", "1"},
        {"cfd_info.risk_rating", "3"},
        {"cfd_info.leverage_ratio", "5"},
        {"cfd_info.margin_level", "20%"},
        {"cfd_info.maintenance_margin", "15%"},
        {"cfd_info.enable_empty", "1"},
        {"cfd_info.empty_rate", "0.03"},
        {"mortgage.is_mortgage", "1"},
        {"mortgage.rate", "0.5"},
        {"relation_stock.symbol", "TCEHY"},
        {"relation_stock.display", "TCEHY.US"},
        {"relation_stock.exchange", "OTC"},
        {"relation_stock.market", "US"},
        {"relation_stock.ei", "7"},
        {"relation_stock.rate", "1:1"},
        {"basic_deposit.initial", "10%"},
        {"basic_deposit.maintenance", "8%"},
        {"basic_deposit.ccy", "HKD"},
        {"transfer_deposit.initial", "12%"},
        {"transfer_deposit.maintenance", "9%"},
        {"transfer_deposit.ccy", "USD"},
    };
    // Both sides are whole maps, so a member left at its default and one that got a neighbour's
    // value are both reported.
    EXPECT_EQ(Flatten(detail), expected);
    // Status and message belong to the response object as a whole, not to the filed record.
    EXPECT_EQ(reply->status, 0.0);
    EXPECT_EQ(reply->message, "成功");
    // Filed under what the request asked for, not under the reply's own symbol.
    EXPECT_TRUE(reply->HasStockDetail("00700", "HKEX"));
    EXPECT_FALSE(reply->HasStockDetail("00700.HK", "HKSE"));
}

TEST(StockDetailReply, ValuesOfOtherJsonKindsLeaveTheirDefaults)
{
    RefDataTest::Loopback loopback;
    const Detail detail = DetailAnswered(loopback, Fixture("stock_detail_mistyped.json"));
    // Only the members listed here may differ from the defaults. The few filled ones show that a
    // value of the wrong kind is skipped by itself and does not end the reading of the reply.
    EXPECT_EQ(Flatten(detail), DefaultsWith({
                                   {"name", "腾讯控股"},
                                   {"quote_notice", "first|second"},
                                   {"warning_info.trade_msg", "注意"},
                                   {"ipo.status", "-1"}, // an "ipo" without a string status
                                   {"cfd_info.risk_rating", "3"},
                                   {"transfer_deposit.maintenance", "9%"},
                               }));
    // A reply with mistyped members is still accepted and filed under the requested key.
    EXPECT_TRUE(loopback.Reply<CRspStockDetail>()->HasStockDetail("00700", "HKEX"));
}

TEST(StockDetailReply, WarningFlagsAreSetByTheTextOneAlone)
{
    RefDataTest::Loopback loopback;
    // Each value is raw JSON, quotes included, so "1" in quotes is the text and a bare 1 is the
    // number. Only the text of exactly that one character sets a flag; "01" and "1 " with a
    // trailing space do not.
    const struct
    {
        const char* value;
        bool set;
    } cases[] = {
        {R"("1")", true}, {R"("0")", false}, {R"("true")", false}, {R"("01")", false},
        {R"("1 ")", false}, {"1", false},    {"true", false},      {"null", false},
    };
    // All cases use one loopback and one key, and the first is the only one that sets the flags.
    // The "0" after it therefore also shows that a new reply does not inherit flags from the
    // record it replaces.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray value(c.value);
        const Detail detail =
            DetailAnswered(loopback, DataReply(R"({"warning_info":{"is_warning":)" + value + R"(,"is_start_up":)" +
                                               value + "}}"));
        EXPECT_EQ(detail.warning_info.is_warning, c.set);
        EXPECT_EQ(detail.warning_info.is_start_up, c.set);
    }
}

// The listing status is the leading decimal number of its text, with "." as the decimal
// point, whatever the process's numeric locale says.
void ExpectListingStatuses(RefDataTest::Loopback& loopback)
{
    // Three outcomes are kept apart. Without an ipo object the status stays at its default 0, also
    // when ipo is a plain text. An ipo object whose status is absent or not a text gives -1. A
    // text gives its leading number, or 0 when it has none, as with "--". Leading blanks and an
    // exponent are accepted: " -3.75e1x" is -3.75 times 10, so -37.5.
    const struct
    {
        const char* data;
        double status;
    } cases[] = {
        {R"({})", 0.0},
        {R"({"ipo":{}})", -1.0},
        {R"({"ipo":{"status":"12.5abc"}})", 12.5},
        {R"({"ipo":{"status":"3"}})", 3.0},
        {R"({"ipo":{"status":" -3.75e1x"}})", -37.5},
        {R"({"ipo":{"status":"1,5"}})", 1.0},
        {R"({"ipo":{"status":"--"}})", 0.0},
        {R"({"ipo":{"status":""}})", 0.0},
        {R"({"ipo":{"status":7}})", -1.0},
        {R"({"ipo":"12"})", 0.0},
    };
    // Exact comparison is fine here, because each expected value has an exact binary
    // representation.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(DetailAnswered(loopback, DataReply(c.data)).ipo.status, c.status);
    }
}

TEST(StockDetailReply, ListingStatusIsReadTheSameUnderAnyNumericLocale)
{
    RefDataTest::Loopback loopback;
    // The first pass runs under the locale the process started with and gives the baseline for the
    // second.
    ExpectListingStatuses(loopback);

    KestTest::CommaDecimalLocale comma;
    ASSERT_FALSE(comma.name().empty()) << "no decimal-comma locale could be set; scripts/install-deps.sh installs "
                                          "the Debian package 'locales' whose sources localedef compiles";
    // Proves that the locale really took effect: with a decimal comma, atof stops at the point and
    // "12.5" gives 12. Without this check the second pass could succeed while testing nothing new.
    ASSERT_EQ(std::atof("12.5"), 12.0) << "the C library does not follow " << comma.name();
    // Parsing that followed the locale would fail here twice over: "12.5abc" would give 12 instead
    // of 12.5, and "1,5" would give 1.5 instead of 1.
    ExpectListingStatuses(loopback);
}

TEST(BaseInfoAndContractReplies, FullRepliesFillEveryMember)
{
    RefDataTest::Loopback loopback;

    // Base info is asked for with GET and the contract below with POST; a route under the other
    // method would not match, and the call would get the fallback's empty data.
    loopback.server->route("GET", "/base_info", KestTest::HttpReply::json(Fixture("base_info_full.json")));
    auto& info = loopback.registry->GetRequest<CReqStockBaseInfo>();
    info.m_strSymbol = "00700";
    ASSERT_TRUE(loopback.Send(info).ended);
    const auto infoReply = loopback.Reply<CRspStockBaseInfo>();
    // Base info is filed by symbol alone, so neither the request nor the lookup names an exchange.
    EXPECT_TRUE(infoReply->HasStockBaseInfo("00700"));
    const CRspStockBaseInfo::StStockBaseInfo base = infoReply->GetStockBaseInfo("00700");
    EXPECT_EQ(base.industry, "互联网");
    EXPECT_EQ(base.summary.company_name_en, "Tencent Holdings Ltd");
    EXPECT_EQ(base.summary.company_name_zh, "腾讯控股有限公司");
    EXPECT_EQ(base.summary.country, "China");
    EXPECT_EQ(base.summary.company_summary, "社交与游戏");
    EXPECT_EQ(base.summary.chairman, "Ma Huateng");
    EXPECT_EQ(base.summary.listing_date, "2004-06-16");
    EXPECT_EQ(base.history, "1998 founded");
    EXPECT_EQ(base.prospect, "steady");
    EXPECT_EQ(infoReply->message, "ok");

    loopback.server->route("POST", "/contract", KestTest::HttpReply::json(Fixture("contract_full.json")));
    // Uses the same registry as the base-info call, so the two kinds are also shown to work side
    // by side.
    auto& contract = loopback.registry->GetRequest<CReqContract>();
    contract.m_strSymbol = "CL2412";
    contract.m_strExchange = "NYMEX";
    ASSERT_TRUE(loopback.Send(contract).ended);
    const auto contractReply = loopback.Reply<CRspContract>();
    const CRspContract::StContract c = contractReply->GetContract("CL2412", "NYMEX");
    // The members are listed in the same order as the expected texts below, so a mismatch is
    // reported by its position; keep both lists in step when a member is added.
    const std::vector<std::string> texts = {c.market_name, c.currency_type,  c.relate_stock_name, c.type,
                                            c.contract_unit, c.min_num,      c.value,             c.trade_time,
                                            c.utc,           c.last_sale_date, c.first_notice_date};
    const std::vector<std::string> expected = {"纽约商品交易所", "USD",        "WTI原油",    "能源",
                                               "1000桶",         "1",          "0.01",       "06:00-05:00",
                                               "-5",             "2024-11-20", "2024-11-21"};
    EXPECT_EQ(texts, expected);
    // The same symbol under another exchange has no record, and reading it gives an empty one
    // instead of the NYMEX contract.
    EXPECT_FALSE(contractReply->HasContract("CL2412", "CME")) << "the exchange is part of the key";
    EXPECT_TRUE(contractReply->GetContract("CL2412", "CME").market_name.empty());
}

TEST(BaseInfoAndContractReplies, ValuesOfOtherJsonKindsLeaveTheirDefaults)
{
    RefDataTest::Loopback loopback;

    loopback.server->route("GET", "/base_info", KestTest::HttpReply::json(Fixture("base_info_summary_text.json")));
    auto& info = loopback.registry->GetRequest<CReqStockBaseInfo>();
    info.m_strSymbol = "0005";
    ASSERT_TRUE(loopback.Send(info).ended);
    const CRspStockBaseInfo::StStockBaseInfo base = loopback.Reply<CRspStockBaseInfo>()->GetStockBaseInfo("0005");
    EXPECT_EQ(base.industry, "Banks");
    // The whole summary stays empty while industry before it and prospect after it are filled, so
    // a summary of the wrong kind does not cost the reply its other members. The six members share
    // one check, so a failure does not say which of them was set.
    EXPECT_TRUE(base.summary.company_name_en.empty() && base.summary.company_name_zh.empty()
                && base.summary.country.empty() && base.summary.company_summary.empty()
                && base.summary.chairman.empty() && base.summary.listing_date.empty());
    EXPECT_EQ(base.history, "") << "a JSON number";
    EXPECT_EQ(base.prospect, "ok");

    loopback.server->route("POST", "/contract", KestTest::HttpReply::json(Fixture("contract_number.json")));
    auto& contract = loopback.registry->GetRequest<CReqContract>();
    contract.m_strSymbol = "HSI";
    contract.m_strExchange = "HKFE";
    ASSERT_TRUE(loopback.Send(contract).ended);
    const CRspContract::StContract c = loopback.Reply<CRspContract>()->GetContract("HSI", "HKFE");
    // One filled member shows that the reply was read and filed; without it, the empty members
    // below would also pass for a reply that was dropped.
    EXPECT_EQ(c.market_name, "HKFE");
    EXPECT_EQ(c.min_num, "");
    EXPECT_EQ(c.value, "");
    EXPECT_EQ(c.utc, "");
}

// One keyed reply kind: how to ask for (symbol, exchange), the reply data that carries a
// marker text, and the marker filed for the key (nothing when no record is filed).
struct StoreKind
{
    // Names the kind in test names, so it has to stay unique and hold only letters, digits and
    // blanks; see KindName.
    const char* label;
    QByteArray method;
    QByteArray path;
    // The key inside the reply's data under which Marked puts its text. It has to name the same
    // member that filed reads back.
    const char* markerKey;
    // False for a kind filed by symbol alone, whose functions ignore the exchange they are given.
    bool keyedByExchange;
    // Takes a request from the registry and fills in its key. It is called anew for every send,
    // since a request is gone once it has reported.
    std::function<CHttpRequest&(CHttpDataComponent&, const std::string&, const std::string&)> ask;
    // An empty optional means that no record is filed, which keeps that case apart from a record
    // whose marker text is empty.
    std::function<std::optional<std::string>(RefDataTest::Loopback&, const std::string&, const std::string&)> filed;
};

const std::vector<StoreKind>& StoreKinds()
{
    // Built on first use and kept until the program ends, so the reference in each KeyedStore
    // stays valid. Tests pick kinds by index, and the ones keyed by exchange have to come first
    // because KeyedByPair runs on the first two.
    static const std::vector<StoreKind> kinds = {
        {"stock detail", "POST", "/detail", "name", true,
         [](CHttpDataComponent& registry, const std::string& symbol, const std::string& exchange) -> CHttpRequest& {
             auto& r = registry.GetRequest<CReqStockDetail>();
             r.m_strSymbol = symbol;
             r.m_strExchange = exchange;
             return r;
         },
         [](RefDataTest::Loopback& l, const std::string& symbol,
            const std::string& exchange) -> std::optional<std::string> {
             const auto reply = l.Reply<CRspStockDetail>();
             // The lookup has to be preceded by this check, since reading an unfiled key gives a
             // default record that looks like a filed one with an empty name.
             if (!reply->HasStockDetail(symbol, exchange))
                 return std::nullopt;
             return reply->GetStockDetail(symbol, exchange).name;
         }},
        {"contract", "POST", "/contract", "market_name", true,
         [](CHttpDataComponent& registry, const std::string& symbol, const std::string& exchange) -> CHttpRequest& {
             auto& r = registry.GetRequest<CReqContract>();
             r.m_strSymbol = symbol;
             r.m_strExchange = exchange;
             return r;
         },
         [](RefDataTest::Loopback& l, const std::string& symbol,
            const std::string& exchange) -> std::optional<std::string> {
             const auto reply = l.Reply<CRspContract>();
             if (!reply->HasContract(symbol, exchange))
                 return std::nullopt;
             return reply->GetContract(symbol, exchange).market_name;
         }},
        {"base info", "GET", "/base_info", "industry", false,
         [](CHttpDataComponent& registry, const std::string& symbol, const std::string&) -> CHttpRequest& {
             // The exchange is dropped here and in the lookup below, so two pairs with the same
             // symbol share one base-info record.
             auto& r = registry.GetRequest<CReqStockBaseInfo>();
             r.m_strSymbol = symbol;
             return r;
         },
         [](RefDataTest::Loopback& l, const std::string& symbol, const std::string&) -> std::optional<std::string> {
             const auto reply = l.Reply<CRspStockBaseInfo>();
             if (!reply->HasStockBaseInfo(symbol))
                 return std::nullopt;
             return reply->GetStockBaseInfo(symbol).industry;
         }},
    };
    return kinds;
}

// Runs each test once for every kind selected by index. GoogleTest creates a new fixture object
// for each of these runs, so every one begins with its own server and an empty registry.
class KeyedStore : public ::testing::TestWithParam<std::size_t>
{
protected:
    const StoreKind& kind = StoreKinds()[GetParam()];
    RefDataTest::Loopback loopback;

    // Has the back end answer with reply and asks for (symbol, exchange).
    RefDataTest::Outcome Answer(const KestTest::HttpReply& reply, const std::string& symbol = "00700",
                                const std::string& exchange = "HKEX")
    {
        // After CloseServer there is no server to route on. The reply is then ignored, and the
        // request is sent to the closed port.
        if (loopback.server)
            loopback.server->route(kind.method, kind.path, reply);
        return loopback.Send(kind.ask(*loopback.registry, symbol, exchange));
    }
    KestTest::HttpReply Marked(const char* marker, int status = 0) const
    {
        // For stock detail, Marked("first") gives
        // {"status":0,"message":"m","data":{"name":"first"}}. The marker is inserted without JSON
        // escaping, so it must not contain quotes or backslashes.
        return KestTest::HttpReply::json(QStringLiteral(R"({"status":%1,"message":"m","data":{"%2":"%3"}})")
                                             .arg(status)
                                             .arg(QLatin1String(kind.markerKey), QString::fromUtf8(marker))
                                             .toUtf8());
    }
    // The defaults are the same pair as in Answer, so calls without arguments write and read one
    // record.
    std::optional<std::string> Filed(const std::string& symbol = "00700", const std::string& exchange = "HKEX")
    {
        return kind.filed(loopback, symbol, exchange);
    }
};

TEST_P(KeyedStore, AcceptedRepliesReplaceAndRefusedOnesLeaveTheRecord)
{
    // The steps build on each other: "second" is filed early on and has to survive each refusal
    // below.
    EXPECT_EQ(Filed(), std::nullopt);
    EXPECT_TRUE(Answer(Marked("first")).ended);
    EXPECT_EQ(Filed(), "first");
    EXPECT_TRUE(Answer(Marked("second")).ended);
    EXPECT_EQ(Filed(), "second") << "a later accepted reply replaces the record";

    RefDataTest::Outcome refused = Answer(Marked("refused", 1));
    EXPECT_TRUE(refused.ended);
    // The code stays 0 although the reply's own status is 1: the exchange itself worked, and only
    // the content was refused. The two failures with a non-zero code are the unreadable body and
    // the closed port.
    EXPECT_EQ(refused.code, 0);
    EXPECT_EQ(Filed(), "second") << "status 1";

    RefDataTest::Outcome notJson = Answer(KestTest::HttpReply::json("<html>busy</html>"));
    EXPECT_TRUE(notJson.ended);
    EXPECT_NE(notJson.code, 0);
    EXPECT_EQ(Filed(), "second") << "a body that is no JSON";

    // An invalid-token status reports through the token check, and files nothing either.
    RefDataTest::Outcome token = Answer(Marked("token", 1001));
    // Only replies is checked and not ended, because ended requires one signal of each sort and
    // this status brings no SigReply.
    EXPECT_EQ(token.replies, 0);
    EXPECT_EQ(Filed(), "second") << "status 1001";

    // Has to be the last step, as the server cannot be brought back within the test.
    loopback.CloseServer();
    // The empty reply is only a placeholder argument; with the server closed, Answer does not use
    // it.
    RefDataTest::Outcome closed = Answer({});
    EXPECT_TRUE(closed.ended);
    EXPECT_NE(closed.code, 0);
    EXPECT_EQ(Filed(), "second") << "a closed port";
}

// The kinds filed by symbol and exchange (the first two of StoreKinds()).
class KeyedByPair : public KeyedStore
{
};

TEST_P(KeyedByPair, KeysWhoseJoinedTextsMatchStayApart)
{
    // Guards the index range at the end of the file: a kind filed by symbol alone would ignore the
    // exchange, and the last check would not test what it is meant to.
    ASSERT_TRUE(kind.keyedByExchange);
    // Both pairs join to the text ABC. A store that used the joined text as its key would let the
    // second reply overwrite the first, and "AB" with "C" would then read back "A+BC".
    EXPECT_TRUE(Answer(Marked("AB+C"), "AB", "C").ended);
    EXPECT_TRUE(Answer(Marked("A+BC"), "A", "BC").ended);
    EXPECT_EQ(Filed("AB", "C"), "AB+C");
    EXPECT_EQ(Filed("A", "BC"), "A+BC");
    // A third pair that joins to the same text but was never asked for, so it must have no record.
    EXPECT_EQ(Filed("ABC", ""), std::nullopt);
}

std::string KindName(const ::testing::TestParamInfo<std::size_t>& info)
{
    // GoogleTest accepts only letters, digits and underscores in these names, so the blanks are
    // removed: "stock detail" becomes "stockdetail".
    return QString::fromLatin1(StoreKinds()[info.param].label).remove(' ').toStdString();
}

// The end of the range is exclusive, so this covers the indexes 0, 1 and 2. A kind added to
// StoreKinds() is not tested until the bound is raised.
INSTANTIATE_TEST_SUITE_P(RefDataReplies, KeyedStore, ::testing::Range<std::size_t>(0, 3), KindName);
// Stops before index 2, base info, which has no exchange in its key. KeyedByPair inherits the
// fixture's helpers but not the tests of KeyedStore, so those do not run a second time.
INSTANTIATE_TEST_SUITE_P(RefDataReplies, KeyedByPair, ::testing::Range<std::size_t>(0, 2), KindName);

} // namespace
