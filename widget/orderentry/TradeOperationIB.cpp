/*
 * Fits the shared order form to an account that may sell short. Two replies feed it: the
 * per-symbol figures give cash, buying power and sellable quantity, and the stock detail tells
 * whether a short-sell pool exists. ConfirmSell needs both to choose between the plain sell
 * confirmation and the short-sell popup, whose signal leads on to confirmation 3. A position
 * action on a shortable stock is therefore held back by a timer before it continues in the base; a
 * newer action, cleared figures or closing the panel cancels it.
 */
#include "TradeOperationIB.h"

#include "CBaseDataManage.h"
#include "CHttpQuoteDataCenter.h"
#include "CHttpTradeCenter.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CRspPortfolioSymbolIB.h"
#include "CRspStockDetail.h"
#include "IBShortPopupWnd.h"
#include "LocaleNumber.h"
#include "SendTradeIBReq.h"
#include "TradeOrderHost.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <climits>

namespace {

const QString kMarketOrderText = QStringLiteral("市价");
const QString kLimitText = QStringLiteral("限价");
const QString kAuctionLimitText = QStringLiteral("竞价限价");

QString Amount(double value)
{
    return FormatLocaleMoney(value);
}

QString Shares(int value)
{
    return FormatLocaleNumber(QString::number(value), 0);
}

} // namespace

TradeOperationIB::TradeOperationIB(QWidget* parent)
    : TradeOperationBase(new SendTradeIBReq, 4, parent)
    , m_shortPopup(new IBShortPopupWnd)
    , m_helpBtn(AddQuoteTypeHelp())
    , m_cashTitle(Caption("港元现金:"))
    , m_powerTitle(Caption("可用购买力:"))
    , m_tPlusTitle(Caption("今日剩余T+0次数:"))
    , m_cashValue(Caption("0.00", "contentLabel"))
    , m_powerValue(Caption("0.00", "contentLabel"))
    , m_tPlusValue(Caption("----", "contentLabel"))
{
    setObjectName(QStringLiteral("TradeOperationIB"));
    // The back end's text goes into this label as it comes, so it must not be taken for rich text.
    m_tPlusValue->setTextFormat(Qt::PlainText);
    m_actionWait.setSingleShot(true);
    m_actionWait.setInterval(kPositionActionWaitMs);
    // Calls the base's version by name: the override would start the timer again on a shortable
    // stock, and the action would never go on.
    connect(&m_actionWait, &QTimer::timeout, this, [this] { TradeOperationBase::ContinuePositionAction(); });


    Grid()->addLayout(FigureRow({m_cashTitle, m_cashValue}), 8, 0, 1, 5);
    Grid()->addLayout(FigureRow({m_powerTitle, m_powerValue}), 9, 0, 1, 5);
    Grid()->addLayout(FigureRow({m_tPlusTitle, m_tPlusValue}), 10, 0, 1, 5);
    AddButtonRow(11, 5);

    // Connections by SIGNAL and SLOT text are matched at run time, so renaming either side still
    // compiles but breaks the link.
    connect(m_shortPopup, SIGNAL(sigShortGoing()), this, SLOT(slotShowShortPopupt()));
    CBaseDataManage* data = CBaseDataManage::GetInstance();
    connect(data, SIGNAL(sigStockDerailRsp()), this, SLOT(slotGetStockDetail()));
    FollowHost(TradeOrderHost::ForNewPanel());
}

void TradeOperationIB::ConnectHost(TradeOrderHost* host)
{
    // The slot takes one argument fewer than the panel of the other accounts; Qt drops the
    // signal's trailing ones.
    connect(host, &TradeOrderHost::sigPositionAction, this, &TradeOperationIB::slotPositionAction);
}

TradeOperationIB::~TradeOperationIB()
{
    // Deletion waits for the event loop, so a popup still inside its own signal is not destroyed
    // under it.
    m_shortPopup->deleteLater();
}

QStringList TradeOperationIB::OrderTypesFor(const QString& marketText) const
{
    if (marketText.contains(QLatin1String("HKEX")) || marketText.contains(QStringLiteral("港股")))
        return {kLimitText, kMarketOrderText, kAuctionLimitText};
    if (marketText.contains(QLatin1String("US")) || marketText.contains(QStringLiteral("美股")))
        return {kLimitText, kMarketOrderText};
    return {kLimitText};
}

// A text these markets do not offer gives no order type, so nothing can be ordered.
int TradeOperationIB::OrderTypeCodeFor(const QString& tradeMarket, const QString& typeText) const
{
    if (tradeMarket == QLatin1String("US"))
        return typeText == kLimitText ? 4 : typeText == kMarketOrderText ? 3 : 0;
    if (tradeMarket == QLatin1String("HKEX")) {
        if (typeText == kAuctionLimitText)
            return 11;
        // Here an unknown text gives 0, which means that no order type applies.
        return typeText == kMarketOrderText ? 9 : typeText == kLimitText ? 10 : 0;
    }
    return 13;
}

bool TradeOperationIB::IsMarketOrderCode(int code) const
{
    return code == 3 || code == 9;
}

void TradeOperationIB::ClearFigures()
{
    m_shortable = false;
    // A waiting action belongs to the earlier instrument and must not open a confirmation for the
    // new one.
    m_actionWait.stop();
    m_cashValue->setText(QStringLiteral("0.00"));
    m_powerValue->setText(QStringLiteral("0.00"));
    m_tPlusValue->setText(QStringLiteral("----"));
    m_shortPopup->SetShortPool(QString());
}

void TradeOperationIB::InstrumentTaken(const QString& exchange)
{
    Q_UNUSED(exchange)
    if (m_tradeMarket == QLatin1String("US"))
        m_cashTitle->setText(QStringLiteral("美元现金:"));
    else if (m_tradeMarket == QLatin1String("HKEX"))
        m_cashTitle->setText(QStringLiteral("港元现金:"));
    else if (m_tradeMarket == QLatin1String("SHA") || m_tradeMarket == QLatin1String("SZA"))
        m_cashTitle->setText(QStringLiteral("离岸人民币现金:"));
    else
        m_cashTitle->clear();
    // The reply is read in slotGetStockDetail; until then ClearFigures has left the stock not
    // shortable.
    Sender()->RequestStockDetail(m_code, m_tradeMarket);
}

// Whole shares the cash buys at the price; the fractions round to lots.
void TradeOperationIB::UpdateMaxQuantities()
{
    // 1,000 in cash at a price of 30 gives 33 shares, whatever the lot size; buying power does not
    // count.
    m_maxQuantity = SharesFor(m_availableCash, m_price);
}

void TradeOperationIB::slotGetPortfolIOSymbol()
{
    if (m_code.isEmpty())
        return;
    const std::shared_ptr<CRspPortfolioSymbolIB> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspPortfolioSymbolIB>().lock();
    // The figures already held stay as they are when there is no reply.
    if (!reply)
        return;
    const CRspPortfolioSymbolIB::StPortfolIOSymbolIB record =
        reply->GetStPortfolIOSymbolIB(m_code.toStdString(), m_tradeMarket.toStdString());
    m_availableCash = ReadNumber(record.total_avail_cash);
    m_buyingPower = ReadNumber(record.avail_pp);
    const double sellable = ReadNumber(record.avail_sell_qty);
    m_sellableQuantity = sellable >= 0 && sellable < double(INT_MAX) ? int(sellable) : 0;
    m_tPlusValue->setText(record.t_plus_0.empty() ? QStringLiteral("----") : QString::fromStdString(record.t_plus_0));
    m_cashValue->setText(Amount(m_availableCash));
    m_powerValue->setText(Amount(m_buyingPower));
    UpdateMaxQuantities();
    UpdateButtons();
}

void TradeOperationIB::slotGetStockDetail()
{
    const std::shared_ptr<CRspStockDetail> reply = ShownStockDetail();
    if (!reply)
        return;
    const std::string symbol = m_code.toStdString();
    const std::string market = m_tradeMarket.toStdString();
    const std::string available = reply->GetStockDetail(symbol, market).going_short.available;
    // Any text counts as a pool, even "0"; only an empty one means the stock cannot be sold short.
    m_shortable = !available.empty();
    // Clamped before the cast, since a double beyond int has no defined conversion; 5,000,000,000
    // shows as 2,147,483,647.
    m_shortPopup->SetShortPool(m_shortable ? Shares(int(qBound(0.0, ReadNumber(available), double(INT_MAX))))
                                           : QString());
}

void TradeOperationIB::ConfirmSell()
{
    // Whether the sell goes short is judged only by the holding of the instrument shown.
    if (m_shortable && !FiguresKnown()) {
        RefuseWithoutFigures(QStringLiteral("可卖数量"));
        return;
    }
    if (m_shortable && m_sellableQuantity < m_quantity) {
        // Holding 300 and selling 500 shows 300 going to -200. The order stops here until the
        // popup's signal calls slotShowShortPopupt.
        m_shortPopup->SetPositionChange(Shares(m_sellableQuantity), Shares(m_sellableQuantity - m_quantity));
        m_shortPopup->show();
        m_shortPopup->raise();
        return;
    }
    TradeOperationBase::ConfirmSell();
}

void TradeOperationIB::slotShowShortPopupt()
{
    ShowConfirmation(3, QStringLiteral("卖出(做空)"));
}

// The sign of handNum alone picks the side that closes the position: -200 buys 200, 200 sells 200,
// and 0 counts as a sell. The absolute value is taken in 64 bits because that of INT_MIN does not
// fit an int; it is capped at INT_MAX.
void TradeOperationIB::PositionSide(const PositionAction& action, bool* buy, int* quantity) const
{
    *buy = action.handNum < 0;
    *quantity = int(qMin<qint64>(qAbs(qint64(action.handNum)), INT_MAX));
}

void TradeOperationIB::slotPositionAction(float unit, QString futype, QString name, int handNum, double price,
                                          bool isCfd)
{
    Q_UNUSED(unit)
    Q_UNUSED(futype)
    Q_UNUSED(isCfd)
    m_actionWait.stop();
    // The position flag is passed as false because PositionSide here does not read it.
    TakePositionAction({name, handNum, price, false});
}

// On a shortable stock the sellable quantity and the pool may still be on their way.
void TradeOperationIB::ContinuePositionAction()
{
    // When the wait ends the action goes on with whatever has come by then; a further call during
    // it starts the full 600 ms again.
    if (m_shortable)
        m_actionWait.start();
    else
        TradeOperationBase::ContinuePositionAction();
}

void TradeOperationIB::closeEvent(QCloseEvent* event)
{
    // Keeps a confirmation from opening after the panel was closed.
    m_actionWait.stop();
    TradeOperationBase::closeEvent(event);
}
