/*
 * Keeps the AccountInfo payload up to date from two independent sources: the portfolio reply, with
 * cash, frozen funds, arrears and the rate, and the totals of the position lists. SltUpdateData
 * and SltPositionAmount each store their part and end in ApplyTotals, which works out the figures
 * that depend on both and notifies the panels. Either source may therefore come first or repeat
 * alone. The Hong Kong dollar figures lead, and most US dollar ones are these divided by the rate.
 */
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
    // Also keeps the division below away from zero.
    if (std::abs(arrears) < 1e-6)
        return 0;
    // A loan amount of 95 against arrears of 100 gives 95 and grade 1. The bounds are exclusive:
    // exactly 100 is still grade 1, and exactly 80 is grade 3.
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
    // Set before the signals are connected, as the slots return early unless the payload holds an
    // AccountInfo.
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
    // If the reply is already gone, the payload stays as it is and no panel is notified.
    const auto reply = Component().GetResponse<CRspPortfolIO>().lock();
    auto* info = PayloadAs<AccountInfo>();
    if (!reply || !info)
        return;
    info->buyingPowerHkd = QString::fromStdString(reply->avail_pp);
    info->availableCashHkd = QString::fromStdString(reply->total_avail_cash);
    info->frozenFundsHkd = QString::fromStdString(reply->used_pp);
    info->arrearsHkd = ObserverAmountText(ObserverNumber(reply->used_margin_value));
    const double rate = ObserverNumber(reply->rate);
    // A zero rate becomes 1, so the divisions stay defined and both currencies show the same
    // amount. The rate is Hong Kong dollars per US dollar: at 7.8, 780 becomes 100.
    info->rate = std::abs(rate) < 1e-6 ? 1.0 : rate;
    const auto inUsd = [info](const QString& hkd) { return ObserverAmountText(ObserverNumber(hkd) / info->rate); };
    info->buyingPowerUsd = inUsd(info->buyingPowerHkd);
    info->availableCashUsd = inUsd(info->availableCashHkd);
    info->frozenFundsUsd = inUsd(info->frozenFundsHkd);
    info->collateralValueUsd = inUsd(info->collateralValueHkd);
    info->arrearsUsd = inUsd(info->arrearsHkd);
    // Saved before ApplyTotals, which may replace both payload fields and falls back on this pair.
    m_replyBuyingPower = {info->buyingPowerHkd, info->buyingPowerUsd};
    ApplyTotals();
}

// The unnamed third amount isn't used.
void CAccountObserver::SltPositionAmount(double amount, double loan_amount, double, double profit)
{
    m_amount = amount;
    m_loanAmount = loan_amount;
    m_profit = profit;
    // Stays set from here on, so zero totals told by the lists differ from totals not yet told.
    m_totalsKnown = true;
    ApplyTotals();
}

// Until the lists report, the stored totals are 0, and so are the market value, profit and
// collateral written here.
void CAccountObserver::ApplyTotals()
{
    auto* info = PayloadAs<AccountInfo>();
    if (!info)
        return;
    info->marketValueHkd = ObserverAmountText(m_amount);
    info->positionProfitHkd = ObserverAmountText(m_profit);
    info->collateralValueHkd = ObserverAmountText(m_loanAmount);
    // Reads the arrears from the payload, so SltUpdateData writes them before it calls this
    // method.
    info->riskGrade = RiskGrade(m_loanAmount, ObserverNumber(info->arrearsHkd));
    info->marketValueUsd = ObserverAmountText(m_amount / info->rate);
    info->positionProfitUsd = ObserverAmountText(m_profit / info->rate);
    info->collateralValueUsd = ObserverAmountText(m_loanAmount / info->rate);
    // Sums of the figures as shown beside them, to the cent.
    info->netAssetsHkd = ObserverAmountText(ObserverShown(info->availableCashHkd) + ObserverShown(info->marketValueHkd)
                                            + ObserverShown(info->frozenFundsHkd));
    info->netAssetsUsd = ObserverAmountText(ObserverShown(info->availableCashUsd) + ObserverShown(info->marketValueUsd)
                                            + ObserverShown(info->frozenFundsUsd));
    // A margin account's buying power is its available cash and what its shares pledge, so it
    // follows the prices as the pledge does; until the lists have told their totals (and on a
    // cash account, whose shares pledge nothing) the reply's own figure stands.
    if (m_totalsKnown && info->accountType == 1) {
        // Cash of 1000 and a pledge of 500 give 1500; cash of -800 and the same pledge give -300,
        // raised to 0.
        const auto buyingPower = [](const QString& cash, const QString& pledge) {
            return ObserverAmountText(qMax(0.0, ObserverShown(cash) + ObserverShown(pledge)));
        };
        info->buyingPowerHkd = buyingPower(info->availableCashHkd, info->collateralValueHkd);
        info->buyingPowerUsd = buyingPower(info->availableCashUsd, info->collateralValueUsd);
    } else {
        // Written back each time, so that a formula figure left from a margin account doesn't
        // linger.
        info->buyingPowerHkd = m_replyBuyingPower.first;
        info->buyingPowerUsd = m_replyBuyingPower.second;
    }
    // Comes last, so that panels reading the payload find figures that agree.
    NotifyPanels();
}
