/*
 * Fills the IBAccountInfo record from two sources: the portfolio reply and the position totals
 * signalled by CGlobalVar. An accepted request is announced through TellPortfolioReply, which
 * leads to SltUpdateData; that copies the reply and ends in SltPositionAmount. Position signals
 * enter at SltPositionAmount directly. There the net assets are summed and the panels refreshed,
 * so both paths finish with a consistent record.
 */
#include "CIBAccountObserver.h"

#include "AccountPayloads.h"
#include "CGetTradeClientToken.h"
#include "CGlobalVar.h"
#include "CReqPortfolioIB.h"
#include "CRspPortfolioIB.h"
#include "CRspTradeSetting.h"
#include "CTradeStep.h"
#include "TradeTextTables.h"

CIBAccountObserver::CIBAccountObserver(QObject* parent) : CBaseAccountObserver(parent)
{
    // PayloadAs compares the stored type, so the record has to be in place before the slots can
    // write to it; until then they would return early.
    m_payload = QVariant::fromValue(IBAccountInfo());
    // The trade page's column too: cash and buying power change with every fill, and its
    // net assets add them to the position totals of now.
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Trade_Detail_Refresh, this,
            &CIBAccountObserver::RequestData);
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Account_Info_Refresh, this,
            &CIBAccountObserver::RequestData);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_PositionAmount, this,
            &CIBAccountObserver::SltPositionAmount);
}

CIBAccountObserver::~CIBAccountObserver() = default;

void CIBAccountObserver::RequestData()
{
    auto* info = PayloadAs<IBAccountInfo>();
    if (!info)
        return;
    // Taken from the login reply, not from the portfolio reply, so it is set before any answer
    // comes.
    ApplyAccountType(info->accountType);
    auto& request = Component().GetRequest<CReqPortfolioIB>();
    request.token = LoginReply().token;
    request.tradeToken = CGetTradeClientToken::GetInstance()->GetTradeClientToken();
    Queue<CRspPortfolioIB>(request, [this] {
        TellPortfolioReply();
        // The flag is set before the signal goes out, so a reply handled during the emit cannot
        // send a second tip.
        if (!m_tipSent) {
            m_tipSent = true;
            emit SigSafeGradeTip();
        }
    });
}

void CIBAccountObserver::SltUpdateData()
{
    const auto reply = Component().GetResponse<CRspPortfolioIB>().lock();
    auto* info = PayloadAs<IBAccountInfo>();
    if (!reply || !info)
        return;
    // Grade "0" is split by the sign of night_wind: "-5" gives riskGrade 1, "12" gives 0. Grades
    // "1" and "2" become 2 and 3, and any other text keeps the previous value.
    if (reply->safe_grade == "0")
        info->riskGrade = ObserverNumber(reply->night_wind) < 0 ? 1 : 0;
    else if (reply->safe_grade == "1")
        info->riskGrade = 2;
    else if (reply->safe_grade == "2")
        info->riskGrade = 3;
    info->intradayRisk = QString::fromStdString(reply->day_wind);
    info->overnightRisk = QString::fromStdString(reply->night_wind);
    info->arrearsAmount = QString::fromStdString(reply->arrears_amount);
    info->cash = QString::fromStdString(reply->total_avail_cash);
    info->buyingPower = QString::fromStdString(reply->avail_pp);
    info->hasArrears = reply->arrears == "1";
    info->accruedCash = ObserverNumber(reply->accrued_cash);
    // Cleared first, so that a name from an earlier reply cannot pass the emptiness test below and
    // hide the fallback.
    info->baseCurrencyName.clear();
    if (const auto settings = Component().GetResponse<CRspTradeSetting>().lock())
        info->baseCurrencyName = QString::fromStdString(settings->getCCyValue(reply->base_ccy));
    // Before the trade settings came, or for a currency they do not list: our own name of it,
    // else its code, so that no page names another currency in its place.
    if (info->baseCurrencyName.isEmpty()) {
        const QString code = QString::fromStdString(reply->base_ccy).trimmed();
        const auto known = CcyNames.find(code);
        info->baseCurrencyName = known != CcyNames.end() ? known->second : code;
    }
    info->tPlus0 = QString::fromStdString(reply->t_plus_0);
    // Replays the last position totals so that net assets take in the new cash and accrued cash.
    // The loan argument is ignored, hence 0. This call also refreshes the panels.
    SltPositionAmount(m_amount, 0, m_marginAmount, m_profit);
}

void CIBAccountObserver::SltPositionAmount(double amount, double, double margin_amount, double profit)
{
    // Remembered for the next portfolio reply, which brings no position totals of its own to this
    // record.
    m_amount = amount;
    m_marginAmount = margin_amount;
    m_profit = profit;
    auto* info = PayloadAs<IBAccountInfo>();
    if (!info)
        return;
    // The texts are written before the sum, which reads them back. The short value is added with
    // its own sign: accrued 5, cash 100, long 200 and short -50 give net assets of 255.
    info->longMarketValue = ObserverAmountText(amount);
    info->shortMarketValue = ObserverAmountText(margin_amount);
    info->positionProfit = ObserverAmountText(profit);
    // The sum of the figures as shown beside it, to the cent.
    info->netAssets = ObserverAmountText(ObserverShown(info->accruedCash) + ObserverShown(info->cash)
                                         + ObserverShown(info->longMarketValue) + ObserverShown(info->shortMarketValue));
    NotifyPanels();
}
