/*
 * Fits the shared order form to an account whose per-symbol reply gives cash, buying power and
 * sellable quantity. A filed reply reaches SlotGetPortfolIOSymbol through ReadFigures; it stores
 * the figures in the base's fields, then recomputes what can be bought and updates the buttons.
 * Price and lot changes run UpdateMaxQuantities alone, on the figures last read. Position actions
 * come from the host and go on to the base with their side and quantity untouched.
 */
#include "TradeOperationEtc.h"

#include "CHttpTradeCenter.h"
#include "CRspPortfolIOSymbol.h"
#include "LocaleNumber.h"
#include "SendTradeReq.h"
#include "TradeOrderHost.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <climits>
#include <cmath>

namespace {

const QString kMarketOrderText = QStringLiteral("市价");

} // namespace

TradeOperationEtc::TradeOperationEtc(QWidget* parent)
    : TradeOperationBase(new SendTradeReq, 3, parent)
    , m_buyableTitle(Caption("可买:"))
    , m_sellableTitle(Caption("可卖:"))
    , m_financingTitle(Caption("融资:"))
    , m_buyableValue(Caption("0", "contentLabel"))
    , m_sellableValue(Caption("0", "contentLabel"))
    , m_financingValue(Caption("0", "contentLabel"))
{
    setObjectName(QStringLiteral("TradeOperationEtc"));
    MarketTitle()->hide();
    MarketValue()->hide();
    // The base fills grid rows 0 to 7, so the figures start at row 8 and the buttons follow at 10.
    Grid()->addLayout(FigureRow({m_buyableTitle, m_buyableValue, m_sellableTitle, m_sellableValue}), 8, 0, 1, 5);
    Grid()->addLayout(FigureRow({m_financingTitle, m_financingValue}), 9, 0, 1, 5);
    AddButtonRow(10, 10);
    if (!m_margin) {
        m_financingTitle->hide();
        m_financingValue->hide();
    }
    // Comes last: it runs ConnectHost and takes the host's instrument, which needs this class's
    // overrides and labels in place.
    FollowHost(TradeOrderHost::ForNewPanel());
}

TradeOperationEtc::~TradeOperationEtc() = default;

void TradeOperationEtc::ConnectHost(TradeOrderHost* host)
{
    connect(host, &TradeOrderHost::sigPositionAction, this, &TradeOperationEtc::slotPositionAction);
}

QStringList TradeOperationEtc::OrderTypesFor(const QString& marketText) const
{
    // 沪港通 and 深港通 match neither this test nor the next, so they get the limit order alone.
    if (marketText.contains(QLatin1String("HKEX")) || marketText.contains(QStringLiteral("港股")))
        return {QStringLiteral("增强限价"), QStringLiteral("限价"), kMarketOrderText, QStringLiteral("竞价限价")};
    if (marketText.contains(QLatin1String("US")) || marketText.contains(QStringLiteral("美股")))
        return {QStringLiteral("限价"), kMarketOrderText};
    return {QStringLiteral("限价")};
}

int TradeOperationEtc::OrderTypeCodeFor(const QString& tradeMarket, const QString& typeText) const
{
    if (tradeMarket == QLatin1String("US"))
        return typeText == kMarketOrderText ? 2 : 1;
    if (tradeMarket == QLatin1String("HKEX")) {
        if (typeText == kMarketOrderText)
            return 8;
        // 限价 and any unknown text give 5, so this panel never returns the base's 0 for "no order
        // type applies".
        return typeText == QStringLiteral("增强限价") ? 6 : typeText == QStringLiteral("竞价限价") ? 7 : 5;
    }
    return 12;
}

bool TradeOperationEtc::IsMarketOrderCode(int code) const
{
    // Must stay in step with OrderTypeCodeFor, which gives 2 for a US market order and 8 for an
    // HKEX one.
    return code == 2 || code == 8;
}

void TradeOperationEtc::ClearFigures()
{
    m_financingQuantity = 0;
    m_buyableValue->setText(QStringLiteral("0"));
    m_sellableValue->setText(QStringLiteral("0"));
    m_financingValue->setText(QStringLiteral("0"));
}

// What the account can buy follows every price and lot change.
void TradeOperationEtc::UpdateMaxQuantities()
{
    if (m_price < 0.001 || !m_lotKnown) {
        m_maxQuantity = 0;
        m_financingQuantity = 0;
        m_buyableValue->setText(QStringLiteral("----"));
        m_financingValue->setText(QStringLiteral("----"));
        return;
    }
    m_maxQuantity = WholeLotsFor(m_availableCash, m_price, m_lotSize);
    // Financing covers only the buying power beyond the cash: with 20,000 cash and 50,000 buying
    // power, 30,000 is left to finance.
    m_financingQuantity = WholeLotsFor(m_buyingPower - m_availableCash, m_price, m_lotSize);
    m_buyableValue->setText(FormatLocaleNumber(QString::number(m_maxQuantity), 0));
    m_financingValue->setText(FormatLocaleNumber(QString::number(m_financingQuantity), 0));
}

void TradeOperationEtc::SlotGetPortfolIOSymbol()
{
    if (m_code.isEmpty())
        return;
    const std::shared_ptr<CRspPortfolIOSymbol> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspPortfolIOSymbol>().lock();
    // Without a reply a default record is read, so the figures are overwritten rather than kept.
    const CRspPortfolIOSymbol::StPortfolIOSymbol record =
        reply ? reply->GetStPortfolIOSymbol(m_code.toStdString(), m_tradeMarket.toStdString())
              : CRspPortfolIOSymbol::StPortfolIOSymbol();
    m_availableCash = std::isfinite(record.total_avail_cash) ? record.total_avail_cash : 0.0;
    m_buyingPower = ReadNumber(record.avail_pp);
    const double sellable = ReadNumber(record.avail_sell_qty);
    // The range is checked before the cast because converting a double beyond int is undefined;
    // 3,000,000,000 or a negative number gives 0.
    m_sellableQuantity = sellable >= 0 && sellable < double(INT_MAX) ? int(sellable) : 0;
    m_sellableValue->setText(FormatLocaleNumber(QString::number(m_sellableQuantity), 0));
    UpdateMaxQuantities();
    UpdateButtons();
    // Has to follow UpdateButtons, which would otherwise have the last word on the Sell button.
    if (m_sellableQuantity == 0) {
        SellButton()->setEnabled(false);
        SellButton()->setToolTip(QStringLiteral("无可卖持仓"));
    }
}

void TradeOperationEtc::slotPositionAction(float unit, QString futype, QString name, int handNum, double price,
                                           bool isCfd, bool position)
{
    Q_UNUSED(unit)
    Q_UNUSED(futype)
    Q_UNUSED(isCfd)
    TakePositionAction({name, handNum, price, position});
}
