/*
 * Queues position requests and turns a matching position into the cost signal. A subclass's
 * RequestData is meant to call Queue and, in onReply, pass the products to EmitCostOfShown, which
 * compares them with ShownPosition and ends in EmitCost.
 */
#include "CBasePositionCostObserver.h"

#include "AccountPayloads.h"
#include "CGlobalVar.h"
#include "CHkCode.h"
#include "CHttpTradeCenter.h"
#include "CUserMngCenter.h"
#include "DelayRequest.h"
#include "MarketTables.h"

CBasePositionCostObserver::CBasePositionCostObserver(QObject* parent)
    : QObject(parent), m_loginReply(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker())
{
}

CBasePositionCostObserver::~CBasePositionCostObserver() = default;

void CBasePositionCostObserver::RequestData()
{
}

CHttpDataComponent& CBasePositionCostObserver::Component()
{
    return *CHttpTradeCenter::GetInstance()->m_component;
}

void CBasePositionCostObserver::Queue(CHttpRequest& request, std::function<void()> onReply)
{
    // Connected before queueing, so no answer can come ahead of its listener; with this as
    // context, the connection ends with the observer.
    connect(&request, &CHttpRequest::SigResponse, this, [onReply = std::move(onReply)](int code, const std::string&) {
        if (code == 0)
            onReply();
    });
    DelayRequest::getInstance()->registerReqObj(&request);
}

void CBasePositionCostObserver::ShownPosition(std::string* symbol, std::string* market)
{
    // Read when the reply is searched, not when it was asked for, so the instrument shown by then
    // counts.
    const instrument_key& shown = CGlobalVar::GetInstance()->GetInstrument();
    // An exchange missing from the table gives an empty text, at which EmitCostOfShown stops.
    const QString tradeMarket = ExchangeToTradeMarket.value(shown.exchange);
    QString code = shown.code;
    // The back end files Hong Kong positions under the five-digit code.
    if (tradeMarket == QLatin1String("HKEX"))
        code = CHkCode::ToTradeCode(code);
    *symbol = code.toStdString();
    *market = tradeMarket.toStdString();
}

void CBasePositionCostObserver::EmitCost(const std::string& averageCost)
{
    emit SigUpdatePositionCost(ObserverNumber(averageCost));
}
