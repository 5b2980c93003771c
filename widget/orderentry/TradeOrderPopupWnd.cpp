/*
 * Shows an order's details in captioned rows and sends the order, or its cancellation, once the
 * user confirms. The setters fill the rows and keep the raw values beside them; what is sent comes
 * from those values, not from the text shown. A reused popup goes through Clear(), then the
 * setters, then a click, which checks the values, marks them spent and calls the account's sender.
 * The mode picks the confirm button, the notes and the least height, while the account kind picks
 * the sender and whether the product row has a place.
 */
#include "TradeOrderPopupWnd.h"

#include "CBaseTradeReqSend.h"
#include "CButtonFactory.h"
#include "CGlobalVar.h"
#include "CTradeOperIocMgr.h"
#include "CUserMngCenter.h"
#include "KestConfig.h"
#include "LocaleNumber.h"
#include "OrderRefusal.h"
#include "TradeDefinitions.h"
#include "TradeTextTables.h"
#include "WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Indexed by ERow, so each caption's place must follow the enum. An entry short would leave a null
// pointer at the end and a row with an empty caption.
const char* const kCaptions[TradeOrderPopupWnd::Row_Count] = {
    "订单类型:", "订单类型:", "方向:",       "代码:",     "名称:",     "委托价:",   "止盈委托价:", "止损委托价:",
    "止损触发价:", "数量:",   "有效期限:",   "合约规模:", "订单金额:", "产品类型:", "借款金额:",
};

// The rows of the middle area, top down (the product type first, and only on ST accounts).
const TradeOrderPopupWnd::ERow kRowOrder[] = {
    TradeOrderPopupWnd::Row_Direction,        TradeOrderPopupWnd::Row_Code,
    TradeOrderPopupWnd::Row_Name,             TradeOrderPopupWnd::Row_LossOrderType,
    TradeOrderPopupWnd::Row_StopLossPrice,    TradeOrderPopupWnd::Row_StopTriggerPrice,
    TradeOrderPopupWnd::Row_OrderType,        TradeOrderPopupWnd::Row_Price,
    TradeOrderPopupWnd::Row_TakeProfitPrice,  TradeOrderPopupWnd::Row_Quantity,
    TradeOrderPopupWnd::Row_ContractSize,     TradeOrderPopupWnd::Row_Validity,
    TradeOrderPopupWnd::Row_Amount,
};

constexpr int kStAccount = 3;

// For these codes a price of zero may be sent and the amount is captioned as an estimate.
bool IsMarketOrder(int code)
{
    return code == 2 || code == 3 || code == 8 || code == 9;
}

// Decimals are held to 0 to 6: 1.5 with 8 decimals gives "1.500000".
QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', qBound(0, decimals, 6));
}

// How long a sender outlives a confirmation that sent through it: its reply shows the
// result notice.
constexpr int kSenderGraceMs = 60000;

} // namespace

TradeOrderPopupWnd::TradeOrderPopupWnd(int mode, QWidget* parent)
    : BaseBombBox(parent, true)
    , m_mode(mode)
    , m_accountKind(int(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type))
    , m_helpLabel(new QLabel)
    , m_borrowPrompt(new QLabel(QStringLiteral("*可用现金不足，不足部分将借款买入")))
{
    setObjectName(QStringLiteral("TradeOrderPopupWnd"));
    // The account kind is read once, when the popup is built, and the sender stays that of this
    // kind. It may be null: the popup still opens, and a confirmation is then refused with a
    // notice.
    m_sender = CTradeOperIocMgr::GetInstance()->Resolve<CBaseTradeReqSend>(m_accountKind, TradeOper_ReqSend);
    if (m_sender)
        m_sender->setParent(this);

    for (int i = 0; i < Row_Count; ++i) {
        Row& row = m_rows[i];
        row.box = new QWidget;
        row.caption = new QLabel(QString::fromUtf8(kCaptions[i]));
        row.caption->setObjectName(QStringLiteral("title"));
        row.caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.value = new QLabel;
        row.value->setObjectName(i == Row_LoanAmount ? QStringLiteral("contentBorrow") : QStringLiteral("content"));
        // Names and codes are shown letter for letter; automatic format detection could render one
        // that looks like markup.
        row.value->setTextFormat(Qt::PlainText);
        auto* layout = new QHBoxLayout(row.box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(row.caption);
        layout->addSpacing(11);
        layout->addWidget(row.value);
        if (i == Row_LoanAmount) {
            layout->addSpacing(5);
            layout->addWidget(m_helpLabel);
        }
        layout->addStretch();
        row.box->hide();
    }
    m_rows[Row_ProductType].value->setText(QStringLiteral("差价合约"));
    m_helpLabel->setObjectName(QStringLiteral("helplabel"));
    m_helpLabel->setToolTip(QStringLiteral("由于汇率、订单分批成交等原因，\r\n该值仅供参考，实际欠款以日结单\r\n为准。"));
    m_borrowPrompt->setObjectName(QStringLiteral("borrowPrompt"));

    CButtonFactory* factory = CButtonFactory::GetInstance();
    m_buyBtn = factory->CreateButton(1, 60, 24);
    m_buyBtn->setText(QStringLiteral("确定买入"));
    m_sellBtn = factory->CreateButton(0, 60, 24);
    m_sellBtn->setText(QStringLiteral("确定卖出"));
    m_recallBtn = factory->CreateButton(2, 60, 24);
    m_recallBtn->setText(QStringLiteral("确定撤单"));
    m_cancelBtn = factory->CreateButton(3, 60, 24);
    m_cancelBtn->setText(QStringLiteral("取消"));
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));

    BuildLayout();
    // Needs the buttons made above; it also gives buy and sell their object names for the first
    // time.
    slotColorModeChange();

    connect(m_cancelBtn, SIGNAL(clicked(bool)), this, SLOT(close()));
    connect(m_buyBtn, SIGNAL(clicked(bool)), this, SLOT(slotBuyOk()));
    connect(m_sellBtn, SIGNAL(clicked(bool)), this, SLOT(slotSellOk()));
    connect(m_recallBtn, SIGNAL(clicked(bool)), this, SLOT(slotRecallOk()));
    connect(CGlobalVar::GetInstance(), SIGNAL(changeColorMode()), this, SLOT(slotColorModeChange()));
}

TradeOrderPopupWnd::~TradeOrderPopupWnd()
{
    // A cancel confirmation lives for one cancellation; its sender stays with the keeper for
    // the reply.
    if (m_sender && m_sent && m_senderKeeper) {
        // Has to happen here, before the base destructor deletes the popup's children, the sender
        // among them. With the sender as the timer's context, a keeper that goes first and deletes
        // it also cancels the timer.
        m_sender->setParent(m_senderKeeper);
        QTimer::singleShot(kSenderGraceMs, m_sender.data(), &QObject::deleteLater);
    }
}

void TradeOrderPopupWnd::KeepSenderWith(QObject* keeper)
{
    // Without a keeper the sender is destroyed with the popup, and a reply still on its way finds
    // no one.
    m_senderKeeper = keeper;
}

CBaseTradeReqSend* TradeOrderPopupWnd::Sender() const
{
    return m_sender.data();
}

void TradeOrderPopupWnd::BuildLayout()
{
    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(40, 9, 9, 9);
    middle->setSpacing(5);
    if (m_accountKind == kStAccount)
        middle->addWidget(m_rows[Row_ProductType].box);
    for (const ERow row : kRowOrder)
        middle->addWidget(m_rows[row].box);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    int height = 243;
    // Mode 1 buys with borrowed money, 2 sells, 3 sells short with a reminder, 4 cancels an order,
    // and any other value is a plain buy. The heights are minimums; FitHeight() may exceed them.
    switch (m_mode) {
    case 1:
        middle->addWidget(m_rows[Row_LoanAmount].box);
        middle->addWidget(m_borrowPrompt);
        bottom->addWidget(m_buyBtn);
        height = 282;
        break;
    case 2:
        bottom->addWidget(m_sellBtn);
        break;
    case 3: {
        auto* note = new QLabel(QStringLiteral("做空提醒：卖出数量超出持仓可卖，订单成交将触\r\n发做空。"));
        note->setObjectName(QStringLiteral("borrowPrompt"));
        middle->addWidget(note);
        bottom->addWidget(m_sellBtn);
        height = 272;
        break;
    }
    case 4:
        bottom->addWidget(m_recallBtn);
        height = m_accountKind == kStAccount ? 350 : 243;
        break;
    default:
        bottom->addWidget(m_buyBtn);
        break;
    }
    middle->addStretch();
    bottom->addWidget(m_cancelBtn);
    SetMiddleLayout(middle);
    SetBottomLayout(bottom);
    // Buttons of other modes and rows outside the layout belong to the dialog all the same.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_buyBtn, m_sellBtn, m_recallBtn, m_borrowPrompt,
                                                           m_rows[Row_LoanAmount].box, m_rows[Row_ProductType].box}) {
        // Widgets in a layout get their parent when the layout is installed on a widget, so this
        // test must follow the two calls above. Whatever is still without parent lies in no
        // layout; left so, it would leak, and if shown would open as a window of its own.
        if (!widget->parent()) {
            widget->setParent(this);
            widget->hide();
        }
    }
    m_modeHeight = height;
    setFixedSize(340, height);
}

void TradeOrderPopupWnd::showEvent(QShowEvent* event)
{
    // Rows revealed while the popup was hidden were not measured; this is where they are.
    FitHeight();
    BaseBombBox::showEvent(event);
}

// Rows squeezed below their text's height cut off the glyphs' ends (a "," then reads as
// "."): the popup grows rather than squeeze the rows of a fill that holds more of them.
void TradeOrderPopupWnd::FitHeight()
{
    // Polishing first applies the style sheet's fonts, on which the size hint depends. With a mode
    // height of 243, a hint of 300 gives 300 and a hint of 200 leaves 243.
    ensurePolished();
    setFixedHeight(qMax(m_modeHeight, sizeHint().height()));
}

void TradeOrderPopupWnd::RevealRow(ERow row)
{
    m_rows[row].box->show();
    if (isVisible())
        FitHeight();
}

// Must run before a popup is filled again: setters reveal rows but do not hide those of the
// previous order, and nothing else lifts the spent state.
void TradeOrderPopupWnd::Clear()
{
    for (Row& row : m_rows) {
        row.value->clear();
        row.box->hide();
    }
    m_rows[Row_ProductType].value->setText(QStringLiteral("差价合约"));
    // setOrderTypeCode() may have left the estimate caption of a market order.
    m_rows[Row_Amount].caption->setText(QString::fromUtf8(kCaptions[Row_Amount]));
    // No real quantity equals -1, so the next setQuantity() always writes its text, even for the
    // same number as before.
    m_quantity = -1;
    m_price.reset();
    m_contractSize.reset();
    m_code.clear();
    m_orderKey.clear();
    m_market.clear();
    m_productKey.clear();
    m_orderTypeCode = 0;
    // m_sent is not reset: the sender may still await the reply to an earlier order, and the
    // destructor needs to know.
    m_spent = false;
    for (QPushButton* button : {m_buyBtn, m_sellBtn, m_recallBtn})
        button->setEnabled(true);
}

void TradeOrderPopupWnd::ShowRow(ERow row, const QString& value)
{
    // An empty value reveals the row but leaves its earlier text, which after Clear() is blank.
    if (!value.isEmpty())
        m_rows[row].value->setText(value);
    RevealRow(row);
}

void TradeOrderPopupWnd::setTitleText(QString text)
{
    SetTitle(text);
}

void TradeOrderPopupWnd::setOrderType(QString text)
{
    ShowRow(Row_OrderType, text);
}

void TradeOrderPopupWnd::setLossOrderType(QString text)
{
    ShowRow(Row_LossOrderType, text);
}

void TradeOrderPopupWnd::setDirection(QString text)
{
    ShowRow(Row_Direction, text);
}

void TradeOrderPopupWnd::setCode(QString code)
{
    m_code = code;
    ShowRow(Row_Code, code);
}

void TradeOrderPopupWnd::setName(QString text)
{
    ShowRow(Row_Name, text);
}

void TradeOrderPopupWnd::setPrice(double price, int decimals)
{
    // The text is rewritten when the price differs as a float or the label is empty; a change of
    // decimals alone does not touch it. After setPriceText(), which keeps 0, setPrice(0, 3) leaves
    // the wording in place, while setPrice(12.5, 3) replaces it with "12.500".
    if (!m_price || float(*m_price) != float(price) || m_rows[Row_Price].value->text().isEmpty())
        m_rows[Row_Price].value->setText(Fixed(price, decimals));
    // Kept unrounded: the order is sent with this value, not with the one shown.
    m_price = price;
    RevealRow(Row_Price);
}

void TradeOrderPopupWnd::setPriceText(QString text)
{
    ShowRow(Row_Price, text);
    // A price shown in words counts as 0, which RefusalReason() lets through for market order
    // codes only.
    m_price = 0.0;
}

void TradeOrderPopupWnd::setTakeProfitPrice(double price, int decimals)
{
    ShowRow(Row_TakeProfitPrice, Fixed(price, decimals));
}

void TradeOrderPopupWnd::setStopLossPrice(double price, int decimals)
{
    ShowRow(Row_StopLossPrice, Fixed(price, decimals));
}

void TradeOrderPopupWnd::setStopTriggerPrice(double price, int decimals)
{
    ShowRow(Row_StopTriggerPrice, Fixed(price, decimals));
}

void TradeOrderPopupWnd::setQuantity(int quantity)
{
    if (quantity != m_quantity)
        m_rows[Row_Quantity].value->setText(FormatLocaleNumber(QString::number(quantity), 0));
    m_quantity = quantity;
    RevealRow(Row_Quantity);
}

void TradeOrderPopupWnd::setValidity(QString text)
{
    ShowRow(Row_Validity, text);
}

void TradeOrderPopupWnd::setContractSize(double size, QString symbol)
{
    // Writes the text without showing the row; showContractSizeRow() does that. Only a changed
    // size rewrites it, so a new symbol needs Clear() first to get its own unit.
    if (!m_contractSize || float(*m_contractSize) != float(size))
        m_rows[Row_ContractSize].value->setText(FormatLocaleNumber(QString::number(size, 'f', 0), 0)
                                                + GetMapValue(FuturesContractUnits, symbol));
    m_contractSize = size;
}

void TradeOrderPopupWnd::showContractSizeRow(bool show)
{
    if (show)
        RevealRow(Row_ContractSize);
    else
        m_rows[Row_ContractSize].box->hide();
}

void TradeOrderPopupWnd::setAmount(QString text)
{
    ShowRow(Row_Amount, text);
}

void TradeOrderPopupWnd::setProductType(QString text)
{
    // On ST accounts the key becomes part of the exchange sent, so one of these three texts has to
    // be set before confirming. Other texts are shown but leave the key as it was.
    ShowRow(Row_ProductType, text);
    if (text == QStringLiteral("股票"))
        m_productKey = QStringLiteral("Stock");
    else if (text == QStringLiteral("差价合约"))
        m_productKey = QStringLiteral("CfdOnStock");
    else if (text == QStringLiteral("期货"))
        m_productKey = QStringLiteral("ContractFutures");
}

void TradeOrderPopupWnd::setLoanAmount(QString text)
{
    ShowRow(Row_LoanAmount, text);
}

void TradeOrderPopupWnd::setOrderKey(QString key)
{
    m_orderKey = key;
}

void TradeOrderPopupWnd::setMarket(QString market)
{
    m_market = market;
}

void TradeOrderPopupWnd::setOrderTypeCode(int code)
{
    m_orderTypeCode = code;
    // A market order has no fixed price, so its amount can only be estimated.
    m_rows[Row_Amount].caption->setText(IsMarketOrder(code) ? QStringLiteral("订单金额(预估):")
                                                            : QString::fromUtf8(kCaptions[Row_Amount]));
}

void TradeOrderPopupWnd::slotColorModeChange()
{
    const bool redUp = KestConfig::getInstance()->getColorMode() == QLatin1String("red_up");
    m_sellBtn->setObjectName(QStringLiteral("colorOkBtn"));
    m_buyBtn->setObjectName(QStringLiteral("colorOkBtn"));
    // Both buttons share one object name and differ by this property: sell takes the opposite
    // scheme to buy, so the two never look alike.
    m_buyBtn->setProperty("colorMode", redUp ? QStringLiteral("red_up") : QStringLiteral("green_up"));
    m_sellBtn->setProperty("colorMode", redUp ? QStringLiteral("green_up") : QStringLiteral("red_up"));
    // Qt does not reapply a style sheet by itself when a property used in a selector changes.
    KestPluginStyle::Repolish(m_buyBtn);
    KestPluginStyle::Repolish(m_sellBtn);
}

// Returns the first reason against sending, or an empty string when the order may go.
QString TradeOrderPopupWnd::RefusalReason() const
{
    if (!m_sender)
        return QStringLiteral("当前账户没有交易通道");
    if (m_code.trimmed().isEmpty())
        return QStringLiteral("代码为空");
    if (m_market.trimmed().isEmpty())
        return QStringLiteral("市场为空");
    if (m_quantity <= 0)
        return QStringLiteral("数量须大于0");
    // A price never set counts as 0. With code 2 that passes, with code 1 it is refused; negative,
    // infinite and NaN prices are refused for every code.
    const double price = m_price.value_or(0.0);
    if (!std::isfinite(price) || price < 0 || (!IsMarketOrder(m_orderTypeCode) && price <= 0))
        return QStringLiteral("价格须大于0");
    return QString();
}

// What is sent is forgotten: a second click that reaches the popup (queued behind the
// first, or before it closed) has no order left to send.
void TradeOrderPopupWnd::Spend()
{
    // Only Clear() lifts this, so a popup that has sent must be cleared and filled before it can
    // send again.
    m_spent = true;
    m_sent = true;
    m_code.clear();
    m_orderKey.clear();
    m_quantity = -1;
    m_price.reset();
    for (QPushButton* button : {m_buyBtn, m_sellBtn, m_recallBtn})
        button->setEnabled(false);
}

void TradeOrderPopupWnd::SendOrder(bool buy)
{
    if (m_spent)
        return;
    const QString reason = RefusalReason();
    if (!reason.isEmpty()) {
        // Closed before the notice appears. Nothing was spent or sent, so the destructor has no
        // reply to wait for on this order's account.
        close();
        ShowOrderRefusal(reason);
        return;
    }
    // ST accounts name the product with the market: "FU" and "ContractFutures" give
    // "FU/ContractFutures". Other accounts send the market alone.
    const QString exchange = m_accountKind == kStAccount ? m_market + QLatin1Char('/') + m_productKey : m_market;
    const double price = m_price.value_or(0.0);
    // Copied because Spend() empties the members. Spending comes before the sender is called, so
    // that a click handled while that call runs already finds the order gone.
    const QString code = m_code;
    const int quantity = m_quantity;
    Spend();
    if (buy)
        m_sender->OrderBuy(exchange, code, m_orderTypeCode, quantity, price);
    else
        m_sender->OrderSell(exchange, code, m_orderTypeCode, quantity, price);
    close();
}

void TradeOrderPopupWnd::slotBuyOk()
{
    SendOrder(true);
}

void TradeOrderPopupWnd::slotSellOk()
{
    SendOrder(false);
}

void TradeOrderPopupWnd::slotRecallOk()
{
    if (m_spent)
        return;
    // A cancellation needs just a sender and the order key; code, market, quantity and price are
    // not checked and may be left unset.
    if (!m_sender || m_orderKey.trimmed().isEmpty()) {
        close();
        ShowOrderRefusal(m_sender ? QStringLiteral("委托编号为空") : QStringLiteral("当前账户没有交易通道"));
        return;
    }
    // Copied first, as Spend() clears the key.
    const QString orderKey = m_orderKey;
    Spend();
    m_sender->OrderRecall(orderKey);
    close();
}
