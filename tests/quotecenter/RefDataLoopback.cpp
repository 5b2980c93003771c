/*
 * Runs reference-data requests against a local HTTP server so that tests can choose every answer.
 * Loopback registers the request and response pairs directly in a registry, while CenterLoopback
 * writes an API table to a configuration folder and lets a CHttpQuoteDataCenter be made from it.
 * Send drives one request through the event loop and sums up what it reported. In both classes the
 * API key decides the path, so a test routes an answer by that key.
 */
#include "RefDataLoopback.h"

#include "CReqBoardList.h"
#include "CReqBoardStocks.h"
#include "CReqChoiceETF.h"
#include "CReqContract.h"
#include "CReqDividends.h"
#include "CReqGetInfo.h"
#include "CReqGetList.h"
#include "CReqMarginList.h"
#include "CReqMarketHome.h"
#include "CReqMarketLists.h"
#include "CReqQHList.h"
#include "CReqRiskStockList.h"
#include "CReqSelectLists.h"
#include "CReqStockBaseInfo.h"
#include "CReqStockDetail.h"
#include "CReqStockNames.h"
#include "CRspBoardList.h"
#include "CRspBoardStocks.h"
#include "CRspChoiceETF.h"
#include "CRspContract.h"
#include "CRspDividends.h"
#include "CRspGetInfo.h"
#include "CRspGetList.h"
#include "CRspMarginList.h"
#include "CRspMarketHome.h"
#include "CRspMarketLists.h"
#include "CRspQHList.h"
#include "CRspRiskStockList.h"
#include "CRspSelectLists.h"
#include "CRspStockBaseInfo.h"
#include "CRspStockDetail.h"
#include "CRspStockNames.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace RefDataTest {

Loopback::Loopback()
{
    // A call the test did not route still gets a well-formed, accepted reply with no data, so it
    // ends normally instead of with an HTTP error.
    server->setFallback([](const KestTest::HttpRequestRecord&) {
        return KestTest::HttpReply::json(R"({"status":0,"data":{}})");
    });
    // The API keys and methods of the quote back end.
    Add<CReqMarginList, CRspMarginList>("marginList", true);
    Add<CReqStockBaseInfo, CRspStockBaseInfo>("base_info", false);
    Add<CReqStockDetail, CRspStockDetail>("detail", true);
    Add<CReqGetList, CRspGetList>("getlist", false);
    Add<CReqSelectLists, CRspSelectLists>("selectlists", false);
    Add<CReqBoardStocks, CRspBoardStocks>("boardstocks", false);
    Add<CReqBoardList, CRspBoardList>("boardlist", false);
    Add<CReqChoiceETF, CRspChoiceETF>("choiceetf", false);
    Add<CReqStockNames, CRspStockNames>("names", true);
    Add<CReqGetInfo, CRspGetInfo>("get_info", false);
    Add<CReqRiskStockList, CRspRiskStockList>("riskstocklist", false);
    Add<CReqMarketLists, CRspMarketLists>("lists", false);
    Add<CReqMarketHome, CRspMarketHome>("home", true);
    Add<CReqDividends, CRspDividends>("dividends", false);
    Add<CReqQHList, CRspQHList>("qhlist", false);
    Add<CReqContract, CRspContract>("contract", true);
}

template <class TReq, class TRsp>
void Loopback::Add(const char* key, bool post)
{
    // The URL is fixed at registration, so the registry keeps calling the same port after the
    // server is gone. The template is defined in this source file alone, which is enough because
    // only the constructor uses it.
    registry->Register<TReq, TRsp>(server->url(QStringLiteral("/") + QLatin1String(key)).toStdString(), post);
}

Outcome Send(CHttpRequest& request)
{
    // The slots share ownership of the counters: if the wait times out and the request reports
    // later, they still write to live memory.
    auto outcome = std::make_shared<Outcome>();
    QObject::connect(&request, &CHttpRequest::SigReply, [outcome] { ++outcome->replies; });
    QObject::connect(&request, &CHttpRequest::SigResponse, [outcome](int code, const std::string& message) {
        ++outcome->responses;
        outcome->code = code;
        outcome->message = message;
    });
    // The QPointer turns null when the request is destroyed, which is how the wait notices the
    // deletion. The slots are connected before Request() so that a report made during that call is
    // counted too.
    const QPointer<CHttpRequest> watched(&request);
    request.Request();
    const bool gone = QTest::qWaitFor([&watched] { return watched.isNull(); }, 30000);
    // A request that reports twice, skips one of the two signals or outlives the 30 seconds leaves
    // ended false. Once ended is true the caller's reference dangles and must not be used.
    outcome->ended = gone && outcome->replies == 1 && outcome->responses == 1;
    return *outcome;
}

// The methods match those registered by Loopback. Keys are unique across sections, which Serve
// relies on when it searches by key alone.
const ApiKey kApiKeys[16] = {
    {"quote", "marginList", true},     {"quote", "base_info", false}, {"quote", "detail", true},
    {"quote", "getlist", false},       {"quote_old", "selectlists", false}, {"quote", "boardstocks", false},
    {"quote", "boardlist", false},     {"quote", "choiceetf", false}, {"quote", "names", true},
    {"quote", "get_info", false},      {"quote", "riskstocklist", false}, {"quote", "lists", false},
    {"quote", "home", true},           {"Rights", "dividends", false}, {"quote", "qhlist", false},
    {"quote", "contract", true},
};

CenterLoopback::CenterLoopback(const std::set<std::string>& missing)
{
    QJsonObject root;
    for (const ApiKey& key : kApiKeys) {
        const QString section = QLatin1String(key.section);
        // QJsonObject hands out copies, so the section's api object is read, extended and written
        // back on each pass; otherwise each key would replace the ones before it.
        QJsonObject api = root.value(section).toObject().value(QStringLiteral("api")).toObject();
        if (missing.count(key.key) == 0)
            api.insert(QLatin1String(key.key), QLatin1Char('/') + QLatin1String(key.key));
        // The domain is written even when the key is left out, so a section with all its keys
        // missing still appears, with an empty api object.
        root[section] = QJsonObject{{"domain", server.url(QLatin1Char('/') + section)}, {"api", api}};
    }
    config.WriteApiUrls(root);
    // The center is created last, once the table it is made from has been written.
    center = std::make_unique<CHttpQuoteDataCenter>();
}

QByteArray CenterLoopback::PathOf(const ApiKey& key)
{
    return QByteArray("/") + key.section + "/" + key.key;
}

void CenterLoopback::Serve(const char* key, const KestTest::HttpReply& reply)
{
    for (const ApiKey& api : kApiKeys) {
        // Compares text, not pointers, so any spelling of the key from a test matches. An unknown
        // key fails the test without ending it.
        if (std::string(api.key) == key) {
            server.route(api.post ? "POST" : "GET", PathOf(api), reply);
            return;
        }
    }
    ADD_FAILURE() << "no API key " << key;
}

} // namespace RefDataTest
