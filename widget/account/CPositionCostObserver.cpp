/*
 * Requests the portfolio with the login token and, when the queued request calls back, passes the
 * products of an accepted reply to EmitCostOfShown.
 */
#include "CPositionCostObserver.h"

#include "CHttpDataComponent.h"
#include "CReqPortfolIO.h"
#include "CRspPortfolIO.h"

CPositionCostObserver::CPositionCostObserver(QObject* parent) : CBasePositionCostObserver(parent) {}

CPositionCostObserver::~CPositionCostObserver() = default;

void CPositionCostObserver::RequestData()
{
    auto& request = Component().GetRequest<CReqPortfolIO>();
    // The cost is asked with the login token alone.
    request.token = LoginReply().token;
    Queue(request, [this] { SltUpdateData(); });
}

void CPositionCostObserver::SltUpdateData()
{
    // The reply is held only weakly by this call; a missing or refused one emits nothing.
    const auto reply = Component().GetResponse<CRspPortfolIO>().lock();
    if (reply && reply->Accepted())
        EmitCostOfShown(reply->products);
}
