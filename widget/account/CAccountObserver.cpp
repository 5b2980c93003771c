#include "CAccountObserver.h"

#include "AccountPayloads.h"
#include "CGetTradeClientToken.h"
#include "CGlobalVar.h"
#include "CReqPortfolIO.h"
#include "CRspPortfolIO.h"
#include "CTradeStep.h"

#include <cmath>

namespace {

// Risk grade from the collateral value against the arrears: none without arrears.
int RiskGrade(double loanAmount, double arrears)
{
    if (std::abs(arrears) < 1e-6)
        return 0;
    const double ratio = loanAmount / arrears * 100;
    if (ratio > 100)
        return 0;
    if (ratio > 90)
        return 1;
    if (ratio > 80)
        return 2;
    return 3;
}

} // namespace

CAccountObserver::CAccountObserver(QObject* parent) : CBaseAccountObserver(parent)
{
    m_payload = QVariant::fromValue(AccountInfo());
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Trade_Detail_Refresh, this, &CAccountObserver::RequestData);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_PositionAmount, this, &CAccountObserver::SltPositionAmount);
}

CAccountObserver::~CAccountObserver() = default;

void CAccountObserver::RequestData()
{
    auto* info = PayloadAs<AccountInfo>();
    if (!info)
        return;
    ApplyAccountType(info->accountType);
    auto& request = Component().GetRequest<CReqPortfolIO>();
    request.token = LoginReply().token;
    request.tradeToken = CGetTradeClientToken::GetInstance()->GetTradeClientToken();
    Queue<CRspPortfolIO>(request, [this] { TellPortfolioReply(); });
}

void CAccountObserver::SltUpdateData()
{
    const auto reply = Component().GetResponse<CRspPortfolIO>().lock();
    auto* info = PayloadAs<AccountInfo>();
    if (!reply || !info)
        return;
    info->buyingPowerHkd = QString::fromStdString(reply->avail_pp);
    info->availableCashHkd = QString::fromStdString(reply->total_avail_cash);
    info->frozenFundsHkd = QString::fromStdString(reply->used_pp);
    info->arrearsHkd = ObserverAmountText(ObserverNumber(reply->used_margin_value));
    const double rate = ObserverNumber(reply->rate);
    info->rate = std::abs(rate) < 1e-6 ? 1.0 : rate;
    const auto inUsd = [info](const QString& hkd) { return ObserverAmountText(ObserverNumber(hkd) / info->rate); };
    info->buyingPowerUsd = inUsd(info->buyingPowerHkd);
    info->availableCashUsd = inUsd(info->availableCashHkd);
    info->frozenFundsUsd = inUsd(info->frozenFundsHkd);
    info->collateralValueUsd = inUsd(info->collateralValueHkd);
    info->arrearsUsd = inUsd(info->arrearsHkd);
    SltPositionAmount(m_amount, m_loanAmount, 0, m_profit);
}

void CAccountObserver::SltPositionAmount(double amount, double loan_amount, double, double profit)
{
    m_amount = amount;
    m_loanAmount = loan_amount;
    m_profit = profit;
    auto* info = PayloadAs<AccountInfo>();
    if (!info)
        return;
    info->marketValueHkd = ObserverAmountText(amount);
    info->positionProfitHkd = ObserverAmountText(profit);
    info->netAssetsHkd =
        ObserverAmountText(ObserverNumber(info->availableCashHkd) + amount + ObserverNumber(info->frozenFundsHkd));
    info->collateralValueHkd = ObserverAmountText(loan_amount);
    info->riskGrade = RiskGrade(loan_amount, ObserverNumber(info->arrearsHkd));
    info->marketValueUsd = ObserverAmountText(amount / info->rate);
    info->positionProfitUsd = ObserverAmountText(profit / info->rate);
    info->netAssetsUsd = ObserverAmountText(ObserverNumber(info->availableCashUsd) +
                                            ObserverNumber(info->marketValueUsd) + ObserverNumber(info->frozenFundsUsd));
    info->collateralValueUsd = ObserverAmountText(loan_amount / info->rate);
    NotifyPanels();
}
