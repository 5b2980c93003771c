/*
 * Requests the IB portfolio with the login token and, when the queued request calls back, passes
 * the products of an accepted reply to EmitCostOfShown.
 */
#include "CIBPositionCostObserver.h"

#include "CHttpDataComponent.h"
#include "CReqPortfolioIB.h"
#include "CRspPortfolioIB.h"

CIBPositionCostObserver::CIBPositionCostObserver(QObject* parent) : CBasePositionCostObserver(parent) {}

CIBPositionCostObserver::~CIBPositionCostObserver() = default;

void CIBPositionCostObserver::RequestData()
{
    auto& request = Component().GetRequest<CReqPortfolioIB>();
    // The cost is asked with the login token alone.
    request.token = LoginReply().token;
    Queue(request, [this] { SltUpdateData(); });
}

void CIBPositionCostObserver::SltUpdateData()
{
    // lock() gives null once the reply is gone; then, as after a refusal, nothing is emitted.
    const auto reply = Component().GetResponse<CRspPortfolioIB>().lock();
    if (reply && reply->Accepted())
        EmitCostOfShown(reply->products);
}
