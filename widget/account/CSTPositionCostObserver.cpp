/*
 * Asks for the ST portfolio and passes the products of an accepted reply to the base class, which
 * works with the cost from there. The queued request's callback leads straight to SltUpdateData.
 */
#include "CSTPositionCostObserver.h"

#include "CGetTradeClientToken.h"
#include "CHttpDataComponent.h"
#include "CReqPortfolioST.h"
#include "CRspPortfolioST.h"

CSTPositionCostObserver::CSTPositionCostObserver(QObject* parent) : CBasePositionCostObserver(parent) {}

CSTPositionCostObserver::~CSTPositionCostObserver() = default;

void CSTPositionCostObserver::RequestData()
{
    // The ST back end answers only after the trade login.
    if (CGetTradeClientToken::GetInstance()->GetTradeClientToken().empty())
        return;
    auto& request = Component().GetRequest<CReqPortfolioST>();
    // The trade token above only decides whether to ask; the request itself carries the login
    // reply's token.
    request.token = LoginReply().token;
    Queue(request, [this] { SltUpdateData(); });
}

void CSTPositionCostObserver::SltUpdateData()
{
    const auto reply = Component().GetResponse<CRspPortfolioST>().lock();
    // A missing or refused reply emits nothing.
    if (reply && reply->Accepted())
        EmitCostOfShown(reply->products);
}
