/*
 * Extends the shared order form with futures and with a choice between stock and 差价合约, adding a
 * product row, a contract unit and a margin estimate. Taking an instrument asks for its detail,
 * while a search or a user's product choice asks for the position; the replies fill members from
 * which the maximum quantity, amount and margin are worked out again. slotProductTypechanged is
 * the common refresh after a change of product or position figures. Before an order goes on,
 * PositionChecksPass stops one that would turn the position to the other side; for futures the
 * user may continue from the warning.
 */
#include "TradeOperationST.h"

#include "CBaseDataManage.h"
#include "CBaseTextEdit.h"
#include "CBaseTradeObserver.h"
#include "CGlobalSignal.h"
#include "CHkCode.h"
#include "CHttpQuoteDataCenter.h"
#include "CHttpTradeCenter.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CRspPortfolioSymbolST.h"
#include "CRspStockDetail.h"
#include "CRspTradeSetting.h"
#include "CfdClosePositionPopupWnd.h"
#include "ItemsDelegate.h"
#include "LocaleNumber.h"
#include "SendTradeSTReq.h"
#include "StopProfitLossWarningWnd.h"
#include "TradeDefinitions.h"
#include "TradeOperationManage.h"
#include "TradeOrderHost.h"
#include "TradeOrderPopupWnd.h"
#include "TradeTextTables.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// These texts are compared as well as shown: OrderTypeCodeFor and IsCfd match against them, so the
// lists and the comparisons must share the same constants.
const QString kLimitText = QStringLiteral("限价");
const QString kMarketOrderText = QStringLiteral("市价");
const QString kStockText = QStringLiteral("股票");
const QString kCfdText = QStringLiteral("差价合约");
const QString kFutures = QStringLiteral("FU");
constexpr double kDefaultFuturesTick = 0.1;
// The margin box's margins, left and right.
constexpr int kMarginBoxMargin = 1;

QString Amount(double value)
{
    return FormatLocaleMoney(value);
}

QString Count(int value)
{
    return FormatLocaleNumber(QString::number(value), 0);
}

// A reply's whole number, cut towards 0 and kept within int.
int WholeNumber(double value)
{
    // Bounded before the cast, because converting a double outside int's range is undefined:
    // 3000000000.0 becomes 2147483647, and -2.7 becomes -2.
    return int(qBound(double(INT_MIN), std::trunc(value), double(INT_MAX)));
}

int Clamped(qint64 value)
{
    // ReversalDue tests the sign of the result. A sum of 2500000000 stays positive as 2147483647,
    // where a wrapped one would turn negative.
    return int(qBound<qint64>(INT_MIN, value, INT_MAX));
}

} // namespace

TradeOperationST::TradeOperationST(QWidget* parent)
    : TradeOperationBase(new SendTradeSTReq, 3, parent, 1)
    , m_cfdWarning(new CfdClosePositionPopupWnd(1))
    , m_futuresWarning(new StopProfitLossWarningWnd)
    , m_helpBtn(AddQuoteTypeHelp())
    , m_productCombo(new QComboBox)
    , m_productTitle(Caption("产品类型:"))
    , m_fundsTitle(Caption("可用保证金:"))
    , m_fundsValue(Caption("0.00", "contentLabel"))
    , m_positionTitle(Caption("持仓数量:"))
    , m_positionValue(Caption("0", "contentLabel"))
    , m_unitTitle(Caption("合约单位:"))
    , m_unitValue(Caption("0", "contentLabel"))
    , m_marginTitle(Caption("保证金变化(预估):"))
    , m_marginValue(Caption("+0(买入)  -0(卖出)", "contentLabel"))
{
    setObjectName(QStringLiteral("TradeOperationST"));
    MarketTitle()->hide();
    MarketValue()->hide();
    // Kept for the figures they hold; never laid out.
    for (QLabel* hidden : {m_fundsTitle, m_fundsValue, m_positionTitle, m_positionValue}) {
        // A layout would give these labels a parent; as they never enter one, they are given it
        // here. The explicit hide keeps them from appearing in the panel's corner when it is
        // shown.
        hidden->setParent(this);
        hidden->hide();
    }
    BuyButton()->setFixedSize(110, 30);
    SellButton()->setFixedSize(110, 30);

    m_productCombo->setObjectName(QStringLiteral("productType"));
    m_productCombo->addItems({kStockText, kCfdText});
    m_productCombo->setItemDelegate(new ItemsDelegate(m_productCombo));
    m_productCombo->setCurrentIndex(0);

    Grid()->addLayout(FigureRow({m_productTitle, m_productCombo}), 0, 0, 1, 6);
    Grid()->addLayout(FigureRow({m_unitTitle, m_unitValue}), 11, 0, 1, 5);
    auto* marginBox = new QVBoxLayout;
    marginBox->setSpacing(0);
    marginBox->setContentsMargins(kMarginBoxMargin, kMarginBoxMargin, kMarginBoxMargin, kMarginBoxMargin);
    marginBox->addWidget(m_marginTitle);
    marginBox->addWidget(m_marginValue);
    marginBox->addStretch();
    // Across the panel, and never what widens it: a larger order's estimate takes a second
    // line instead (ShowMarginChange).
    m_marginValue->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Grid()->addLayout(marginBox, 12, 0, 1, 6);
    AddButtonRow(13, 5);
    // Hidden until the product is known: InstrumentTaken shows the unit row for futures, and
    // slotProductTypechanged the margin rows for futures and 差价合约.
    m_unitTitle->hide();
    m_unitValue->hide();
    m_marginTitle->hide();
    m_marginValue->hide();

    connect(m_cfdWarning, SIGNAL(sigOk()), this, SLOT(slotHandCfd()));
    connect(m_futuresWarning, SIGNAL(sigOk()), this, SLOT(slotFUCheckWnd()));
    // Connected after the box has been filled, so that adding the items does not start a refresh
    // of a half-built form. This signal also comes for changes made by code.
    connect(m_productCombo, SIGNAL(currentIndexChanged(QString)), this, SLOT(slotProductTypechanged()));
    // textActivated comes only from the user's own choice, so a product set by code refreshes the
    // form without asking for the position again.
    connect(m_productCombo, &QComboBox::textActivated, this,
            [this](const QString& text) {
                ClearRefusal();
                RequestPosition(text == kCfdText ? 1 : 0);
            });
    connect(CGlobalSignal::GetInstance(), SIGNAL(Signal_PortfolIOSymbolST()), this, SLOT(SlotGetPortfolIOSymbol()));
    CBaseDataManage* data = CBaseDataManage::GetInstance();
    connect(data, SIGNAL(sigStockDerailRsp()), this, SLOT(SlotGetStockDetail()));
    connect(data, SIGNAL(sigTradeSettingRsp()), this, SLOT(slotGetTradeSetting()));
    // Sent after sigTradeSettingRsp is connected, so the reply finds its receiver.
    Sender()->TradeSetting();
    // Comes last, when the widgets and connections that the host's signals rely on exist.
    FollowHost(TradeOrderHost::ForNewPanel());
}

void TradeOperationST::ConnectHost(TradeOrderHost* host)
{
    connect(host, &TradeOrderHost::sigPositionAction, this, &TradeOperationST::slotPositionAction);
    connect(host, &TradeOrderHost::sigPositionCfd, this, &TradeOperationST::slotPositionCfd);
    // After the shared form has taken the instrument (connected first).
    connect(host, &TradeOrderHost::sigInstrument, this, [this] { ResizeTradeOperation(this); });
    connect(host, &TradeOrderHost::sigMinPriceChange, this, &TradeOperationST::slotUpdateMinPriceChange);
}

TradeOperationST::~TradeOperationST()
{
    // The warning windows are not children of this form, so they do not go with it. deleteLater
    // waits for the event loop, so a window is not destroyed while one of its own signals is being
    // handled.
    m_cfdWarning->deleteLater();
    m_futuresWarning->deleteLater();
}

QString TradeOperationST::ProductType() const
{
    return IsFutures() ? QStringLiteral("期货") : m_productCombo->currentText();
}

bool TradeOperationST::IsFutures() const
{
    return m_tradeMarket == kFutures;
}

bool TradeOperationST::IsCfd() const
{
    // For futures the product box is only hidden and still holds a text, so the market has to be
    // tested first.
    return !IsFutures() && m_productCombo->currentText() == kCfdText;
}

QString TradeOperationST::MarketText(const QString& tradeMarket) const
{
    return tradeMarket == kFutures ? QStringLiteral("期货") : TradeOperationBase::MarketText(tradeMarket);
}

QStringList TradeOperationST::OrderTypesFor(const QString& marketText) const
{
    if (marketText == QStringLiteral("美股") || marketText == QStringLiteral("港股")
        || marketText == QStringLiteral("期货"))
        return {kLimitText, kMarketOrderText};
    // The two Stock Connect markets take limit orders only; a market text outside both groups gets
    // no order type at all.
    if (marketText == QStringLiteral("深港通") || marketText == QStringLiteral("沪港通"))
        return {kLimitText};
    return {};
}

// The codes are the same for all markets: 1 for limit, 2 for market, 0 for a text that is neither.
// IsMarketOrderCode relies on the same 2.
int TradeOperationST::OrderTypeCodeFor(const QString& tradeMarket, const QString& typeText) const
{
    Q_UNUSED(tradeMarket)
    return typeText == kLimitText ? 1 : typeText == kMarketOrderText ? 2 : 0;
}

bool TradeOperationST::IsMarketOrderCode(int code) const
{
    return code == 2;
}

void TradeOperationST::ClearFigures()
{
    // Without this reset the previous instrument's buying power and positions would count for the
    // new one until its reply arrives. The commissions stay, as they come from the trade setting
    // and not from a position reply.
    m_power = StOrderCapacity::BuyingPower();
    m_availableMargin = 0;
    m_availableCash = 0;
    m_cfdPosition = 0;
    m_position = 0;
    m_backhand = 0;
    m_cfdBackhand = 0;
    m_leverage = 0;
    m_tradeAsCfd = 0;
    // 1 and not 0, because the amount of a futures order is multiplied by it.
    m_contractUnit = 1;
    m_futuresType.clear();
    m_futuresInitial = 0;
    m_unitValue->setText(QStringLiteral("0"));
    ShowMarginChange(QStringLiteral("+0(买入)  -0(卖出)"));
    // An open warning speaks of the order just cleared; confirming the futures one would carry on
    // with whatever the form holds by then.
    m_cfdWarning->close();
    m_futuresWarning->close();
    // Keeps the index change below from running slotProductTypechanged in the middle of the
    // clearing.
    const QSignalBlocker blockProduct(m_productCombo);
    m_productCombo->setCurrentIndex(0);
    m_productCombo->setEnabled(true);
}

void TradeOperationST::InstrumentTaken(const QString& exchange)
{
    Q_UNUSED(exchange)
    const bool futures = IsFutures();
    m_productTitle->setVisible(!futures);
    m_productCombo->setVisible(!futures);
    m_unitTitle->setVisible(futures);
    m_unitValue->setVisible(futures);
    // Called directly because the box may already stand at the right index, in which case it sends
    // no signal. The trade market must be set before this point, since IsFutures reads it.
    slotProductTypechanged();
    Sender()->RequestStockDetail(m_code, m_tradeMarket);
}

void TradeOperationST::InstrumentSearched()
{
    RequestPosition(0);
}

void TradeOperationST::RequestPosition(int productKind, bool tip)
{
    // Without a host, or with a host that has no observer, the request is dropped silently and the
    // figures stay as they are.
    if (CBaseTradeObserver* observer = Host() ? Host()->StopObserver() : nullptr)
        observer->RequestPosition(Instrument(), productKind, tip);
}

void TradeOperationST::AskFiguresAgain()
{
    // Futures ask with kind 0 like stocks, since IsCfd is false for them.
    RequestPosition(IsCfd() ? 1 : 0, false);
}

int TradeOperationST::PriceDecimals() const
{
    if (!IsFutures())
        return 3;
    // The type is empty until the stock detail or a position action brings it, so a futures price
    // has three decimals until then.
    if (m_futuresType == QLatin1String("HSI") || m_futuresType == QLatin1String("MHI"))
        return 0;
    return m_futuresType == QLatin1String("GC") ? 1 : 3;
}

double TradeOperationST::AmountMultiplier() const
{
    // The market is tested because m_contractUnit can hold a value for stocks too: the stock
    // detail sets it for whatever instrument is shown.
    return IsFutures() ? m_contractUnit : 1.0;
}

void TradeOperationST::AmountUpdated()
{
    UpdateMarginChange();
}

void TradeOperationST::UpdateMarginChange()
{
    if (IsFutures()) {
        ShowMarginChange(StOrderCapacity::FuturesMarginChange(m_quantity, m_position, m_futuresInitial));
    } else if (const std::optional<QString> text =
                   StOrderCapacity::CfdMarginChange(m_quantity, m_cfdPosition, OrderAmount(), m_price, m_leverage)) {
        // When no estimate can be given the label keeps its former text. Stocks come through here
        // as well, but their margin row is hidden.
        ShowMarginChange(*text);
    }
}

void TradeOperationST::ShowMarginChange(const QString& estimate)
{
    // The panel is as wide as its other rows make it (ResizeTradeOperation fixes it at its
    // size hint); the box spans it within the grid's margins.
    const QMargins margins = Grid()->contentsMargins();
    // With a size hint 300 wide and grid margins of 10 on each side, 300 - 20 - 2 leaves 278 for
    // the text.
    const int room = sizeHint().width() - margins.left() - margins.right() - 2 * kMarginBoxMargin;
    // Applies the style sheet's font first; a label not shown yet could otherwise be measured with
    // another one.
    m_marginValue->ensurePolished();
    const bool oneLine = m_marginValue->fontMetrics().horizontalAdvance(estimate) <= room;
    // The break depends on the estimate having exactly two spaces after (买入); with other spacing
    // the text stays on one line.
    const QString shown = oneLine ? estimate
                                  : QString(estimate).replace(QStringLiteral("(买入)  "), QStringLiteral("(买入)\n"));
    m_marginValue->setText(shown);
    // A second line, or one less, changes the panel's height; the nested box tells only once
    // the layout has run again.
    Grid()->activate();
    // Resizes only when the needed size really changed, as this runs with each update of the
    // amount. A hidden label does not matter here, and slotProductTypechanged resizes after
    // showing it.
    if (m_marginValue->isVisible() && sizeHint() != size())
        ResizeTradeOperation(this);
}

double TradeOperationST::MaximumQuantity() const
{
    StOrderCapacity::Order order;
    order.tradeMarket = m_tradeMarket;
    order.product = m_productCombo->currentText();
    order.futuresType = m_futuresType;
    order.price = m_price;
    order.lastPrice = m_lastPrice;
    // The inputs arrive separately: prices from the form, commissions from the trade setting,
    // buying power from the position reply, the futures type from the stock detail. Each of those
    // replies therefore leads to UpdateMaxQuantities.
    return StOrderCapacity::MaximumQuantity(order, m_commissions, m_power);
}

void TradeOperationST::UpdateMaxQuantities()
{
    // The fraction is cut and not rounded, so a maximum of 12.9 allows 12 and not 13.
    m_maxQuantity = WholeNumber(MaximumQuantity());
}

void TradeOperationST::slotProductTypechanged()
{
    const bool futures = IsFutures();
    const bool cfd = IsCfd();
    AmountTitle()->setVisible(!futures);
    AmountValue()->setVisible(!futures);
    m_marginTitle->setVisible(futures || cfd);
    m_marginValue->setVisible(futures || cfd);
    // Futures and 差价合约 draw on margin and stocks on cash, so title and figure are switched
    // together.
    if (futures || cfd) {
        m_fundsTitle->setText(QStringLiteral("可用保证金:"));
        m_fundsValue->setText(Amount(m_availableMargin));
    } else {
        m_fundsTitle->setText(QStringLiteral("可用现金:"));
        m_fundsValue->setText(Amount(m_availableCash));
    }
    // The 差价合约 position is kept apart from the ordinary one; stocks and futures share m_position.
    m_positionValue->setText(Count(cfd ? m_cfdPosition : m_position));
    UpdateMarginChange();
    UpdateMaxQuantities();
    UpdateButtons();
    // Last, because the rows shown or hidden above change the size the panel needs.
    ResizeTradeOperation(this);
}

void TradeOperationST::slotPositionCfd(bool flag)
{
    // A real change of index runs slotProductTypechanged through the box's signal; setting the
    // same index again does nothing.
    m_productCombo->setCurrentIndex(flag ? 1 : 0);
}

void TradeOperationST::slotUpdateMinPriceChange(double stepPrice)
{
    if (!IsFutures())
        return;
    // Zero, negative and non-finite steps fall back to 0.1; ReadStaticQuote sends 0.0 when the
    // record's minimum change cannot be read. A step of 0.2 is taken as it is.
    const double tick = std::isfinite(stepPrice) && stepPrice >= double(FLT_MIN) ? stepPrice : kDefaultFuturesTick;
    // Futures use one tick in both directions, whereas GetPriceTick gives the other markets a down
    // tick and an up tick.
    SetTicks(tick, tick);
}

void TradeOperationST::ApplyKnownQuote(const TradeOperationManage::TradeQuote& quote)
{
    // The tick first: the first price is put on it.
    if (quote.minPriceChange)
        slotUpdateMinPriceChange(*quote.minPriceChange);
    TradeOperationBase::ApplyKnownQuote(quote);
}

void TradeOperationST::SlotGetStockDetail()
{
    const std::shared_ptr<CRspStockDetail> reply = ShownStockDetail();
    if (!reply)
        return;
    const std::string symbol = m_code.toStdString();
    const std::string market = m_tradeMarket.toStdString();
    const CRspStockDetail::StStockDetail detail = reply->GetStockDetail(symbol, market);
    // An empty name in the reply leaves the one already shown.
    if (!detail.name.empty())
        NameLabel()->setText(QString::fromStdString(detail.name));
    // A contract without a usable unit counts one unit per point rather than none.
    const double unit = ReadNumber(detail.contract_unit);
    m_contractUnit = unit > 0 ? unit : 1.0;
    m_futuresType = QString::fromStdString(detail.future_type);
    m_futuresInitial = ReadNumber(detail.basic_deposit.initial);
    // A type missing from the table shows the bare number without a unit text.
    const auto contractUnit = FuturesContractUnits.find(m_futuresType);
    m_unitValue->setText(Count(WholeNumber(m_contractUnit))
                         + (contractUnit == FuturesContractUnits.end() ? QString() : contractUnit->second));
    // PriceDecimals depends on the type just stored: for HSI it now gives 0 where it gave 3
    // before, so the price is shown again.
    if (!IsMarketOrder() && !m_firstPrice)
        ShowPrice(m_price);
    // Both steps need the values stored above: the amount uses the contract unit, the maximum uses
    // the futures type.
    UpdateAmount();
    UpdateMaxQuantities();
}

void TradeOperationST::SlotGetPortfolIOSymbol()
{
    if (m_code.isEmpty())
        return;
    // Holding the shared pointer keeps the reply alive while it is read; an expired one gives null
    // and is ignored.
    const std::shared_ptr<CRspPortfolioSymbolST> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspPortfolioSymbolST>().lock();
    if (!reply)
        return;
    const QString symbol = QString::fromStdString(reply->symbol);
    const QString exchange = QString::fromStdString(reply->exchange);
    // For HKEX the reply's symbol has to be converted to the trade form before it can be compared
    // with m_code. The record below is still looked up by the reply's own symbol.
    const QString askedCode = m_tradeMarket == QLatin1String("HKEX") ? CHkCode::ToTradeCode(symbol) : symbol;
    // A late reply for an earlier instrument ends here; otherwise its positions and buying power
    // would be applied to the one now shown.
    if (askedCode != m_code || exchange != m_tradeMarket)
        return;
    const CRspPortfolioSymbolST::StPortfolIOSymbolST record =
        reply->GetStPortfolIOSymbolST(reply->symbol, reply->exchange);
    // Only a warning: the figures of the record are still taken over below.
    if (record.uic.empty() || record.uic == "0") {
        if (CBaseTradeObserver* observer = Host() ? Host()->StopObserver() : nullptr)
            observer->WarnNotTradable();
    }
    m_availableMargin = ReadNumber(record.total_avail_margin);
    m_cfdPosition = WholeNumber(ReadNumber(record.avail_cfd_qty));
    m_position = WholeNumber(ReadNumber(record.avail_sell_qty));
    m_backhand = WholeNumber(ReadNumber(record.backhand_qty));
    m_cfdBackhand = WholeNumber(ReadNumber(record.backhand_cfd_qty));
    m_leverage = ReadNumber(record.leverage_ratio);
    m_tradeAsCfd = WholeNumber(ReadNumber(record.trade_as_cfd));
    m_availableCash = ReadNumber(record.total_avail_cash);
    m_power.margin = ReadNumber(record.total_avail_margin_pp);
    m_power.cfd = ReadNumber(record.total_avail_margin_pp_cfd);
    m_power.cash = ReadNumber(record.total_avail_cash_pp);
    m_power.marginInUse = WholeNumber(ReadNumber(record.used_margin_value));
    m_power.futuresInitial = ReadNumber(record.initial);
    // Must follow the assignments above, since it redraws and recalculates from those members.
    slotProductTypechanged();
    // Disabling the box keeps its current choice; it only stops the user from changing it.
    m_productCombo->setEnabled(m_tradeAsCfd != 0);
}

void TradeOperationST::slotGetTradeSetting()
{
    const std::shared_ptr<CRspTradeSetting> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspTradeSetting>().lock();
    if (!reply)
        return;
    const auto& keys = StOrderCapacity::CommissionKeys();
    for (size_t set = 0; set < keys.size(); ++set) {
        const CRspTradeSetting::CommissionData data = reply->GetCommissionData(keys[set]);
        // Position in m_commissions follows the order of CommissionKeys, and MaximumQuantity hands
        // the array on without the keys, so the two must stay in step.
        m_commissions[set] = {ReadNumber(data.commission), ReadNumber(data.min_com), ReadNumber(data.min_other)};
    }
    UpdateMaxQuantities();
}

bool TradeOperationST::ReversalDue(int position, int afterQueued, int* newPosition) const
{
    // Holding -100 with -100 after the queued orders, a buy of 300 gives 200 and is a reversal; a
    // buy of 100 ends at 0 and is not. Without a position nothing can be reversed.
    if (m_buySide && position < 0) {
        *newPosition = Clamped(qint64(m_quantity) + afterQueued);
        return *newPosition > 0;
    }
    if (!m_buySide && position > 0) {
        *newPosition = Clamped(qint64(afterQueued) - m_quantity);
        // Holding 200 with 200 after the queued orders, a sale of 300 gives -100. The output is
        // also written when the answer is false, so callers may use it only after true.
        return *newPosition < 0;
    }
    return false;
}

bool TradeOperationST::PositionChecksPass()
{
    int newPosition = 0;
    // This check and the futures one below exclude each other, as IsCfd is false for futures, so
    // they can share newPosition.
    if (IsCfd() && ReversalDue(m_cfdPosition, m_cfdBackhand, &newPosition)) {
        m_cfdWarning->GetTextEdit()->clear();
        m_cfdWarning->GetTextEdit()->setHtml(TradeOperationManage::PositionChangeText(m_cfdPosition, newPosition));
        m_cfdWarning->show();
        // Brings a window that was already open behind others to the front.
        m_cfdWarning->raise();
        return false;
    }
    // Futures only warn: "仍然提交" goes on.
    if (IsFutures() && ReversalDue(m_position, m_backhand, &newPosition)) {
        m_futuresWarning->setWarningText(TradeOperationManage::PositionChangeText(m_position, newPosition));
        m_futuresWarning->show();
        m_futuresWarning->raise();
        return false;
    }
    return true;
}

void TradeOperationST::slotHandCfd()
{
    // Only closes the window: the order is not resumed, and the user has to change it and submit
    // again.
    m_cfdWarning->close();
}

void TradeOperationST::slotFUCheckWnd()
{
    m_futuresWarning->close();
    // Goes on with the next check instead of starting over, since PositionChecksPass would bring
    // up the same warning again.
    RunLotCheck();
}

// No funds check: the back end decides what the account can pay for.
void TradeOperationST::ConfirmBuy()
{
    ShowConfirmation(0, QStringLiteral("买入"));
}

void TradeOperationST::CompleteConfirmation(TradeOrderPopupWnd* popup)
{
    if (IsFutures()) {
        popup->setProductType(QStringLiteral("期货"));
        // Uses the unit and type last stored by the stock detail or a position action; before
        // either has arrived the unit is 1 and the type empty.
        popup->setContractSize(m_contractUnit, m_futuresType);
        popup->showContractSizeRow(true);
    } else {
        popup->setProductType(m_productCombo->currentText());
        popup->showContractSizeRow(false);
    }
}

void TradeOperationST::slotPositionAction(float unit, QString fuType, QString name, int handNum, double price,
                                          bool isCfd, bool position)
{
    // A missing or unusable unit keeps the one already known, so the amount is not multiplied by
    // 0.
    if (std::isfinite(unit) && unit > 0)
        m_contractUnit = unit;
    m_futuresType = fuType;
    // Type and product are set before TakePositionAction, so that the shared form already finds
    // them when it takes over the price and lot.
    m_productCombo->setCurrentIndex(isCfd ? 1 : 0);
    TakePositionAction({name, handNum, price, position});
}
