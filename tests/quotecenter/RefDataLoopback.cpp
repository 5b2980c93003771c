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
#include "CRspContract.h"
#include "CRspStockBaseInfo.h"
#include "CRspStockDetail.h"

namespace RefDataTest {

Loopback::Loopback()
{
    server->setFallback([](const KestTest::HttpRequestRecord&) {
        return KestTest::HttpReply::json(R"({"status":0,"data":{}})");
    });
    // The API keys and methods of the quote back end.
    Add<CReqMarginList>("marginList", true);
    Add<CReqStockBaseInfo, CRspStockBaseInfo>("base_info", false);
    Add<CReqStockDetail, CRspStockDetail>("detail", true);
    Add<CReqGetList>("getlist", false);
    Add<CReqSelectLists>("selectlists", false);
    Add<CReqBoardStocks>("boardstocks", false);
    Add<CReqBoardList>("boardlist", false);
    Add<CReqChoiceETF>("choiceetf", false);
    Add<CReqStockNames>("names", true);
    Add<CReqGetInfo>("get_info", false);
    Add<CReqRiskStockList>("riskstocklist", false);
    Add<CReqMarketLists>("lists", false);
    Add<CReqMarketHome>("home", true);
    Add<CReqDividends>("dividends", false);
    Add<CReqQHList>("qhlist", false);
    Add<CReqContract, CRspContract>("contract", true);
}

template <class TReq, class TRsp>
void Loopback::Add(const char* key, bool post)
{
    registry->Register<TReq, TRsp>(server->url(QStringLiteral("/") + QLatin1String(key)).toStdString(), post);
}

Outcome Loopback::Send(CHttpRequest& request)
{
    auto outcome = std::make_shared<Outcome>();
    QObject::connect(&request, &CHttpRequest::SigReply, [outcome] { ++outcome->replies; });
    QObject::connect(&request, &CHttpRequest::SigResponse, [outcome](int code, const std::string& message) {
        ++outcome->responses;
        outcome->code = code;
        outcome->message = message;
    });
    const QPointer<CHttpRequest> watched(&request);
    request.Request();
    const bool gone = QTest::qWaitFor([&watched] { return watched.isNull(); }, 30000);
    outcome->ended = gone && outcome->replies == 1 && outcome->responses == 1;
    return *outcome;
}

} // namespace RefDataTest
