/*
 * These tests hold the table of trading calls against an independently written list of class
 * names, sections and API keys, and then drive the real trade center against a local HTTP server.
 * The server answers by path with a status and message that identify the row, so a call sent to
 * the wrong address or a reply stored in the wrong response object shows up. The center is a
 * singleton that takes its addresses when it is made, so the address file must be in place before
 * its first use. The smaller tests build registries of their own, and the token test works on
 * another process-wide object.
 */
#include "CApiUrlCfg.h"
#include "CGetTradeClientToken.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CPathMgr.h"
#include "HttpTestServer.h"
#include "TradeCallTable.h"
#include "TradeTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using KestTest::HttpTestServer;
using TradeTest::CallWatch;

namespace {

// One row per call. Section and API key together form the path the server sees, and the row's
// position matters too: the table test compares row by row, and the server derives the reply
// status from it. A new call needs its row at the matching position.
struct ExpectedCall
{
    const char* request;
    const char* response;
    const char* section;
    const char* apiKey;
};

// The calls of the trading back ends as the address file knows them, in registration order.
const ExpectedCall kExpectedCalls[] = {
    {"CReqCashIO", "CRspCashIO", "trade", "cashIo"},
    {"CReqOrderDetail", "CRspOrderDetail", "trade", "orderDetail"},
    {"CReqOrderActionUpdate", "CRspOrderActionUpdate", "trade", "orderActionUpdate"},
    {"CReqPayRechargeAuth", "CRspPayRechargeAuth", "trade", "PayRechargeAuth"},
    {"CReqOrderActionCancel", "CRspOrderActionCancel", "trade", "orderActionCancel"},
    {"CReqPortfolIO", "CRspPortfolIO", "trade", "portfolio"},
    {"CReqOrderCharge", "CRspOrderCharge", "trade", "orderCharge"},
    {"CReqHistOrder", "CRspHistOrder", "trade", "historyOrder"},
    {"CReqCashPosition", "CRspCashPosition", "trade", "position"},
    {"CReqCashOut", "CRspCashOut", "trade", "cashOut"},
    {"CReqCashInfo", "CRspCashInfo", "trade", "cashinfo"},
    {"CReqInApply", "CRspInApply", "trade", "in_apply"},
    {"CReqCashIn", "CRspCashIn", "trade", "cashIn"},
    {"CReqChgPwd", "CRspChgPwd", "trade", "chgPwd"},
    {"CReqTodayOrder", "CRspTodayOrder", "trade", "todayOrder"},
    {"CReqClientAuth", "CRspClientAuth", "trade", "clientAuth"},
    {"CReqPortfolIOSymbol", "CRspPortfolIOSymbol", "trade", "portfolioSymbol"},
    {"CReqOrderAdd", "CRspOrderAdd", "trade", "orderAdd"},
    {"CReqIPOOrders", "CRspIPOOrders", "trade", "ipoorders"},
    {"CReqIPOAdd", "CRspIPOAdd", "trade", "ipoadd"},
    {"CReqIPOCancel", "CRspIPOCancel", "trade", "ipocancel"},
    {"CReqIPOLists", "CRspIPOLists", "trade", "ipolists"},
    {"CReqIPOFinishLists", "CRspIPOFinishLists", "trade", "ipofinish_lists"},
    {"CReqClient2ndAuth", "CRspClient2ndAuth", "trade", "client2ndAuth"},
    {"CReqvalidateIDCard", "CRspvalidateIDCard", "trade", "validateIDCard"},
    {"CReqInstantRepayIB", "CRspInstantRepayIB", "trade_IB", "instant_repayIB"},
    {"CReqOrderAddIB", "CRspOrderAddIB", "trade_IB", "orderAddIB"},
    {"CReqPortfolioSymbolIB", "CRspPortfolioSymbolIB", "trade_IB", "portfolioSymbolIB"},
    {"CReqClientAuthIB", "CRspClientAuthIB", "trade_IB", "clientAuthIB"},
    {"CReqTodayOrderIB", "CRspTodayOrderIB", "trade_IB", "todayOrderIB"},
    {"CReqInitialPwdIB", "CRspInitialPwdIB", "trade_IB", "initialPwdIB"},
    {"CReqHistoryOrderIB", "CRspHistoryOrderIB", "trade_IB", "historyOrderIB"},
    {"CReqIsOpenIB", "CRspIsOpenIB", "trade_IB", "is_openIB"},
    {"CReqIndexIB", "CRspIndexIB", "trade_IB", "indexIB"},
    {"CReqPortfolioIB", "CRspPortfolioIB", "trade_IB", "portfolioIB"},
    {"CReqSwapIB", "CRspSwapIB", "trade_IB", "swapIB"},
    {"CReqCcyexchangesIB", "CRspCcyexchangesIB", "trade_IB", "ccy_exchangesIB"},
    {"CReqCcyordersIB", "CRspCcyordersIB", "trade_IB", "ccy_ordersIB"},
    {"CReqOrderActionCancelIB", "CRspOrderActionCancelIB", "trade_IB", "orderActionCancelIB"},
    {"CReqCcyrateIB", "CRspCcyrateIB", "trade_IB", "ccy_rateIB"},
    {"CReqOrderDetailIB", "CRspOrderDetailIB", "trade_IB", "orderDetailIB"},
    {"CReqChgPwdIB", "CRspChgPwdIB", "trade_IB", "chgPwdIB"},
    {"CReqOpenCount", "CRspOpenCount", "TradeOpenAccount", "OpenAccount"},
    {"CReqOrderAddST", "CRspOrderAddST", "trade_ST", "orderAddST"},
    {"CReqPlOrderAddST", "CRspPlOrderAddST", "trade_ST", "plOrderAddST"},
    {"CReqClientAuthST", "CRspClientAuthST", "trade_ST", "clientAuthST"},
    {"CReqPortfolioSymbolST", "CRspPortfolioSymbolST", "trade_ST", "portfolioSymbolST"},
    {"CReqTodayOrderST", "CRspTodayOrderST", "trade_ST", "todayOrderST"},
    {"CReqInitialPwdST", "CRspInitialPwdST", "trade_ST", "initialPwdST"},
    {"CReqHistoryOrderST", "CRspHistoryOrderST", "trade_ST", "historyOrderST"},
    {"CReqPortfolioST", "CRspPortfolioST", "trade_ST", "portfolioST"},
    {"CReqOrderActionCancelST", "CRspOrderActionCancelST", "trade_ST", "orderActionCancelST"},
    {"CReqMessageListsST", "CRspMessageListsST", "trade_ST", "messageListsST"},
    {"CReqOrderDetailST", "CRspOrderDetailST", "trade_ST", "orderDetailST"},
    {"CReqAccountsST", "CRspAccountsST", "trade_ST", "accountsST"},
    {"CReqCashIOST", "CRspCashIOST", "trade_ST", "cashIoST"},
    {"CReqInfoST", "CRspInfoST", "trade_ST", "infoST"},
    {"CReqReadST", "CRspReadST", "trade_ST", "readST"},
    {"CReqChgPwdST", "CRspChgPwdST", "trade_ST", "chgPwdST"},
    {"CReqCashInfoST", "CRspCashInfoST", "trade_ST", "cashInfoST"},
    {"CReqResetPwd", "CRspResetPwd", "trade", "resetPwd"},
    {"CReqUserIndexInfo", "CRspUserIndexInfo", "user", "user_index_info"},
    {"CReqHsgtUpgrade", "CRspHsgtUpgrade", "user", "hsgt_Upgrade"},
    {"CReqTradeSetting", "CRspTradeSetting", "user", "get_trade_setting"},
    {"CReqImageCode", "CRspImageCode", "user", "imageCode"},
    {"CReqVerifySms", "CRspVerifySms", "user", "verifySms"},
    {"CReqVerify", "CRspVerify", "user", "verify"},
    {"CReqForgetPwd", "CRspForgetPwd", "user", "forgetPwd"},
};

// Finds a row by request class name, or returns null when the list has none. The result points
// into kExpectedCalls, so subtracting the array from it gives the row number.
const ExpectedCall* Expected(const TradeCall& call)
{
    for (const ExpectedCall& expected : kExpectedCalls) {
        // Converted to std::string so that the characters are compared; comparing two char
        // pointers would compare addresses.
        if (std::string(expected.request) == call.requestClass)
            return &expected;
    }
    return nullptr;
}

// Section names as the address file spells them, written out here independently.
QString SectionName(ApiUrlCfg::ApiUrlSection section)
{
    switch (section) {
    case ApiUrlCfg::user: return QStringLiteral("user");
    case ApiUrlCfg::trade: return QStringLiteral("trade");
    case ApiUrlCfg::trade_IB: return QStringLiteral("trade_IB");
    case ApiUrlCfg::trade_ST: return QStringLiteral("trade_ST");
    case ApiUrlCfg::TradeOpenAccount: return QStringLiteral("TradeOpenAccount");
    // A section outside the five known ones becomes a text that matches no row, so the comparison
    // fails with a readable message.
    default: return QStringLiteral("unexpected");
    }
}

// Gives for example "/trade/cashIo". WriteAddressFile builds the same path from its domain and API
// entries, and the two have to stay in step.
QByteArray PathOf(const ExpectedCall& call)
{
    return QByteArray("/") + call.section + "/" + call.apiKey;
}

// An address file whose sections all point at base, each API key at its own path.
void WriteAddressFile(const QString& base)
{
    QJsonObject root;
    for (const ExpectedCall& call : kExpectedCalls) {
        const QString section = QString::fromLatin1(call.section);
        // QJsonObject hands out copies, so the section entry is read, extended and put back at the
        // end of the loop. For the first call of a section the copy is an empty object.
        QJsonObject entry = root.value(section).toObject();
        // Rewritten with the same value for every call of a section, which is harmless. With
        // cashIo the domain ends in "/trade" and the API entry is "/cashIo".
        entry.insert("domain", base + "/" + section);
        QJsonObject api = entry.value("api").toObject();
        api.insert(QString::fromLatin1(call.apiKey), "/" + QString::fromLatin1(call.apiKey));
        entry.insert("api", api);
        root.insert(section, entry);
    }
    QFile file(CPathMgr::ConfigFilePath("apiurlcfg.json"));
    // A fatal gtest assertion returns from the enclosing function, which is why this helper has to
    // return void.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(root).toJson());
    // Closed before the reload, so that buffered text is on disk when the configuration is read
    // again.
    file.close();
    CApiUrlCfg::GetInstance()->Reload();
}

// Turns a typeid name into the readable class name. __cxa_demangle allocates its result with
// malloc, hence std::free as the deleter; when it fails, the raw name is returned.
std::string Demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 ? text.get() : name;
}

} // namespace

TEST(HttpTradeCenter, EveryCallGoesAsPostToItsConfiguredPathAndFillsItsOwnResponse)
{
    QTemporaryDir home;
    QTemporaryDir program;
    // Comes before the first WriteAddressFile, which asks CPathMgr where the configuration lies.
    // The temporary folders last until the end of the test.
    CPathMgr::Init(home.path(), program.path());
    const std::vector<TradeCall>& calls = TradeCalls::All();
    // A literal count, so that a call dropped from both the table and the expected list is still
    // noticed.
    ASSERT_EQ(calls.size(), 68u);

    HttpTestServer server;
    // Maps a request path back to its row. Two rows with the same path would collapse into one
    // entry, which the size check below detects.
    std::map<QByteArray, std::size_t> rowOfPath;
    for (std::size_t row = 0; row < std::size(kExpectedCalls); ++row)
        rowOfPath[PathOf(kExpectedCalls[row])] = row;
    ASSERT_EQ(rowOfPath.size(), calls.size()) << "two calls share a path";
    // Each reply names its row: status 100 + row, message the API key.
    server.setFallback([rowOfPath](const HttpRequestRecord& request) {
        const auto it = rowOfPath.find(request.path);
        // An unlisted path gets a 404 and not a row's reply, so a misdirected call cannot pass for
        // another one.
        if (it == rowOfPath.end())
            return HttpReply::json(R"({"status":404})", 404);
        // The message holds the request class name. Row 0, for instance, is answered with status
        // 100 and message "CReqCashIO".
        return HttpReply::json(QByteArray(R"({"status":)") + QByteArray::number(100 + int(it->second))
                               + R"(,"message":")" + kExpectedCalls[it->second].request + R"("})");
    });
    WriteAddressFile(server.baseUrl());

    TradeTest::PasswordPrefix prefix;
    // The first use in this test, placed after the address file that points at the local server
    // has been written.
    CHttpTradeCenter* const center = CHttpTradeCenter::GetInstance();
    // Addresses are taken once, when the center is made.
    WriteAddressFile(QStringLiteral("http://127.0.0.1:1/elsewhere"));
    // The same object must come back although the file now names another address. That the
    // addresses were kept is shown later, when the requests still reach the local server.
    EXPECT_EQ(CHttpTradeCenter::GetInstance(), center);

    for (const TradeCall& call : calls) {
        const std::shared_ptr<CTradeResponse> response = call.response(*center->m_component);
        ASSERT_TRUE(response) << call.responseClass;
        // Records the state before any reply, so the values found after the calls can only have
        // come from them.
        EXPECT_EQ(response->status, -1.0) << call.responseClass;
        EXPECT_EQ(response->message, "") << call.responseClass;
    }

    // Held through unique_ptr so that a watch keeps its address while the vector grows.
    std::vector<std::unique_ptr<CallWatch>> watches;
    for (const TradeCall& call : calls) {
        CTradeRequest& request = TradeTest::NewSendable(call, *center->m_component);
        // The watch is attached before Request(), otherwise a call that ends at once could be
        // missed.
        watches.push_back(std::make_unique<CallWatch>(request));
        // All requests are started before the first wait, so many calls are under way together and
        // mixed-up replies have a chance to show.
        request.Request();
    }
    // Each response object holds the reply that came back from its own request's path.
    for (std::size_t row = 0; row < calls.size(); ++row) {
        SCOPED_TRACE(calls[row].requestClass);
        ASSERT_TRUE(watches[row]->WaitEnded());
        EXPECT_EQ(watches[row]->code, 0) << watches[row]->message;
        const ExpectedCall* expected = Expected(calls[row]);
        ASSERT_TRUE(expected);
        const std::shared_ptr<CTradeResponse> response = calls[row].response(*center->m_component);
        // The expected status is 100 plus the row in kExpectedCalls, from 100 for the first row to
        // 167 for the last.
        EXPECT_EQ(response->status, 100.0 + double(expected - kExpectedCalls));
        EXPECT_EQ(response->message, calls[row].requestClass);
    }

    // Counts requests per path as the server saw them. A path without any request reads as 0 below
    // and fails against 1.
    std::map<QByteArray, int> arrivals;
    for (const HttpRequestRecord& request : server.requests()) {
        EXPECT_EQ(request.method, "POST") << request.path.constData();
        ++arrivals[request.path];
    }
    for (const ExpectedCall& call : kExpectedCalls)
        EXPECT_EQ(arrivals[PathOf(call)], 1) << call.request;
    // The total also covers paths outside the list, which the loop above does not look at.
    EXPECT_EQ(server.requestCount(), int(calls.size()));
}

TEST(TradeCallTable, PairsEachRequestClassWithItsOwnResponseClassAndAddressOnce)
{
    const std::vector<TradeCall>& calls = TradeCalls::All();
    // Has to hold before the loop, which uses one index for both tables.
    ASSERT_EQ(calls.size(), std::size(kExpectedCalls));
    for (std::size_t row = 0; row < calls.size(); ++row) {
        const ExpectedCall& expected = kExpectedCalls[row];
        EXPECT_STREQ(calls[row].requestClass, expected.request) << "row " << row;
        EXPECT_STREQ(calls[row].responseClass, expected.response) << "row " << row;
        EXPECT_EQ(SectionName(calls[row].section), expected.section) << "row " << row;
        EXPECT_STREQ(calls[row].apiKey, expected.apiKey) << "row " << row;
    }

    auto registry = std::make_shared<CHttpDataComponent>();
    // RegisterAll asks this function for the address of a call. Nothing is sent in this test, so a
    // made-up address is enough.
    TradeCalls::RegisterAll(*registry, [](ApiUrlCfg::ApiUrlSection, const std::string& key) {
        return "http://127.0.0.1:1/" + key;
    });
    for (const TradeCall& call : calls) {
        CTradeRequest& request = call.newRequest(*registry);
        // The table's names are compared with the class of the object really created, so a row
        // whose factory makes a different request is caught.
        EXPECT_STREQ(request.metaObject()->className(), call.requestClass);
        const std::shared_ptr<CTradeResponse> response = call.response(*registry);
        ASSERT_TRUE(response) << call.responseClass;
        // typeid on the dereferenced pointer gives the dynamic class of the response, not the
        // CTradeResponse base it is held by.
        EXPECT_EQ(Demangled(typeid(*response).name()), call.responseClass);
        registry->RemoveRequest(&request);
    }
}

TEST(TradeCallTable, ACallWithoutAnAddressFailsInsteadOfHanging)
{
    auto registry = std::make_shared<CHttpDataComponent>();
    // Every call gets an empty address. One call, the first of the table, stands for the rest.
    TradeCalls::RegisterAll(*registry, [](ApiUrlCfg::ApiUrlSection, const std::string&) { return std::string(); });
    const TradeCall& call = TradeCalls::All().front();
    CTradeRequest& request = call.newRequest(*registry);
    CallWatch watch(request);
    request.Request();
    // The point of the test: the call must report its end even though there is nowhere to send it.
    ASSERT_TRUE(watch.WaitEnded());
    EXPECT_NE(watch.code, 0);
    // The failure code is also written to the response's status, so a reader of the response alone
    // can see that the call failed.
    EXPECT_EQ(call.response(*registry)->status, double(watch.code));
}

// The holder is shared by the whole process, so the first check relies on no earlier test having
// left a token in it.
TEST(GetTradeClientToken, StartsEmptyAndKeepsTheLastTokenStored)
{
    CGetTradeClientToken* const holder = CGetTradeClientToken::GetInstance();
    EXPECT_EQ(CGetTradeClientToken::GetInstance(), holder);
    EXPECT_EQ(holder->GetTradeClientToken(), "");
    holder->SetTradeClientToken("first-token");
    EXPECT_EQ(holder->GetTradeClientToken(), "first-token");
    holder->SetTradeClientToken("second-token");
    EXPECT_EQ(holder->GetTradeClientToken(), "second-token");
    // Stores the holder's own value again through a copy, which must leave the token unchanged.
    const std::string own = holder->GetTradeClientToken();
    holder->SetTradeClientToken(own);
    EXPECT_EQ(holder->GetTradeClientToken(), "second-token");
    // Puts the holder back to its starting state, since it outlives this test.
    holder->SetTradeClientToken("");
}
