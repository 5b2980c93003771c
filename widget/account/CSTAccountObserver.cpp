/*
 * Keeps the account's figures current from two independent sources: portfolio replies and the
 * totals of the position lists. SltUpdateData stores a reply in m_reply and writes its figures to
 * the payload, SltPositionAmount stores the totals, and both end in ApplyTotals, which derives the
 * dependent figures and notifies the panels. The two may arrive in either order. ApplyTotals
 * starts from the stored reply each time, not from its own earlier margins, so repeated totals do
 * not add up.
 */
#include "CSTAccountObserver.h"

#include "AccountPayloads.h"
#include "CGetTradeClientToken.h"
#include "CGlobalVar.h"
#include "CReqPortfolioST.h"
#include "CRspPortfolioST.h"
#include "CTradeStep.h"

#include <cmath>

CSTAccountObserver::CSTAccountObserver(QObject* parent) : CBaseAccountObserver(parent)
{
    // PayloadAs<STAccountInfo>() needs a record of this type to hand out; the methods below return
    // early without one.
    m_payload = QVariant::fromValue(STAccountInfo());
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Trade_Detail_Refresh, this,
            &CSTAccountObserver::RequestData);
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Account_Info_Refresh, this,
            &CSTAccountObserver::RequestData);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_SxaoPositionAmount, this,
            &CSTAccountObserver::SltPositionAmount);
}

CSTAccountObserver::~CSTAccountObserver() = default;

void CSTAccountObserver::RequestData()
{
    // The ST back end answers only after the trade login.
    if (CGetTradeClientToken::GetInstance()->GetTradeClientToken().empty())
        return;
    auto* info = PayloadAs<STAccountInfo>();
    if (!info)
        return;
    ApplyAccountType(info->accountType);
    auto& request = Component().GetRequest<CReqPortfolioST>();
    request.token = LoginReply().token;
    Queue<CRspPortfolioST>(request, [this] {
        TellPortfolioReply();
        // The flag is set before the signal goes out, so a slot that leads back here cannot raise
        // the tip a second time.
        if (!m_tipSent) {
            m_tipSent = true;
            emit SigSafeGradeTip();
        }
    });
}

void CSTAccountObserver::SltUpdateData()
{
    // The locked pointer keeps the reply alive until the end of this method.
    const auto reply = Component().GetResponse<CRspPortfolioST>().lock();
    auto* info = PayloadAs<STAccountInfo>();
    if (!reply || !info)
        return;
    m_reply.known = true;
    m_reply.cash = CashOf(*reply);
    m_reply.closedProfit = ObserverNumber(reply->unrealized_margin_close_pl);
    m_reply.availableMargin = ObserverNumber(reply->total_avail_margin);
    m_reply.availableMaintenance = ObserverNumber(reply->margin_available_for_trading);
    m_reply.pricedPart = PricedPartOf(*reply);
    m_reply.firstThreshold = ObserverNumber(reply->first_threshold);
    m_reply.secondThreshold = ObserverNumber(reply->second_threshold);
    m_reply.usage = QString::fromStdString(reply->margin_pct);
    info->marginUsage = m_reply.usage;
    // GradeOf reads the thresholds from m_reply, so they have to be stored before this line.
    info->riskGrade = GradeOf(ObserverNumber(m_reply.usage));
    info->availableCash = QString::fromStdString(reply->total_avail_cash);
    info->totalAssets = ObserverAmountText(ObserverNumber(reply->total_asset_cash));
    info->unrealizedMarginProfit = ObserverAmountText(ObserverNumber(reply->unrealized_margin_pl));
    info->costToClose = QString::fromStdString(reply->cost_to_close);
    // The margins go in as sent; ApplyTotals below replaces the two available ones once the
    // position totals are known, but only reads the used one.
    info->availableMargin = QString::fromStdString(reply->total_avail_margin);
    info->usedMaintenanceMargin = QString::fromStdString(reply->used_margin_value);
    info->availableMaintenanceMargin = QString::fromStdString(reply->margin_available_for_trading);
    info->baseCurrencyName = QString::fromStdString(reply->base_ccy_name);
    ApplyTotals();
}

double CSTAccountObserver::CashOf(const CRspPortfolioST& reply)
{
    bool ok = false;
    const double cash = QString::fromStdString(reply.total_cash).trimmed().toDouble(&ok);
    return ok && std::isfinite(cash) ? cash : ObserverNumber(reply.total_avail_cash);
}

// Both parts or nothing: with one missing, its whole value would later look like a price move. For
// example "10000" and "-250" give 9750.
std::optional<double> CSTAccountObserver::PricedPartOf(const CRspPortfolioST& reply)
{
    bool stockOk = false;
    bool openOk = false;
    const double stock = QString::fromStdString(reply.total_mkt_value).trimmed().toDouble(&stockOk);
    const double open = QString::fromStdString(reply.unrealized_margin_open_pl).trimmed().toDouble(&openOk);
    if (!stockOk || !openOk || !std::isfinite(stock) || !std::isfinite(open))
        return std::nullopt;
    return stock + open;
}

// Each threshold belongs to the higher grade. With thresholds 50 and 80, a usage of 49 gives 0, 50
// and 79 give 2, and 80 gives 3; grade 1 is never returned.
int CSTAccountObserver::GradeOf(double usage) const
{
    if (m_reply.firstThreshold > usage)
        return 0;
    return m_reply.secondThreshold <= usage ? 3 : 2;
}

void CSTAccountObserver::SltPositionAmount(double stockAmount, double dc_long_amount, double dc_short_amount,
                                           double stockProfit, double dc_profit)
{
    m_stockAmount = stockAmount;
    m_longAmount = dc_long_amount;
    m_shortAmount = dc_short_amount;
    m_stockProfit = stockProfit;
    m_derivativeProfit = dc_profit;
    // Never goes back to false: from the first totals on, later replies are also adjusted by the
    // totals stored last.
    m_totalsKnown = true;
    ApplyTotals();
}

void CSTAccountObserver::ApplyTotals()
{
    auto* info = PayloadAs<STAccountInfo>();
    if (!info)
        return;
    info->stockMarketValue = ObserverAmountText(m_stockAmount);
    info->stockProfit = ObserverAmountText(m_stockProfit);
    info->derivativeProfit = ObserverAmountText(m_derivativeProfit);
    info->positionProfit = ObserverAmountText(m_stockProfit + m_derivativeProfit);
    info->derivativeLongValue = ObserverAmountText(m_longAmount);
    info->derivativeShortValue = ObserverAmountText(m_shortAmount);
    // The short value may come in negative, so its size is what counts: 300 long and -200 short
    // make 500.
    info->derivativeGrossValue = ObserverAmountText(m_longAmount + std::abs(m_shortAmount));
    // Until the lists have told their totals, the reply's own figures stand: a stock market
    // value of 0 would not be the account's. Sums are of the figures as shown.
    if (m_totalsKnown) {
        // Replaces the figure taken from the reply: an open profit of 150 and a closed amount of
        // 20 show 170. The sum below needs this new text.
        info->unrealizedMarginProfit =
            ObserverAmountText(ObserverNumber(info->derivativeProfit) + m_reply.closedProfit);
        // The cash counts whole: what a waiting buy reserves is still the account's.
        const double cash = m_reply.known ? m_reply.cash : ObserverNumber(info->availableCash);
        info->totalAssets = ObserverAmountText(ObserverShown(info->stockMarketValue) + ObserverShown(cash)
                                               + ObserverShown(info->unrealizedMarginProfit));
    }
    // Example: the reply counted 9750, and the lists now give a stock value of 10100 and a profit
    // of -200, together 9900. The prices moved by 150, so an available margin sent as 4000 becomes
    // 4150. Without a priced part the move is 0 and the margins keep the reply's amounts.
    if (m_totalsKnown && m_reply.known) {
        // The margins move by what the prices moved since the reply, nothing else: cash the
        // margins already hold back (waiting orders, applications) must not come off twice.
        const double moved = m_reply.pricedPart ? ObserverNumber(info->stockMarketValue)
                                                      + ObserverNumber(info->derivativeProfit) - *m_reply.pricedPart
                                                : 0.0;
        info->availableMargin = ObserverAmountText(m_reply.availableMargin + moved);
        info->availableMaintenanceMargin = ObserverAmountText(m_reply.availableMaintenance + moved);
        const double used = ObserverNumber(info->usedMaintenanceMargin);
        // Uses the available margin as just rewritten above: 300 used and 700 available make 1000,
        // a usage of 30.
        const double whole = used + ObserverNumber(info->availableMaintenanceMargin);
        // Without any margin left to divide by, the reply's own risk value stands.
        info->marginUsage = whole > 0 ? ObserverAmountText(used / whole * 100) : m_reply.usage;
        // Graded again from the text just written, so that the grade agrees with the usage on
        // show.
        info->riskGrade = GradeOf(ObserverNumber(info->marginUsage));
    }
    // Outside both conditions, so that a reply arriving before any position totals still reaches
    // the panels.
    NotifyPanels();
}
