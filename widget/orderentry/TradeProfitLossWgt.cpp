/*
 * Lets the user place a take-profit and stop-loss pair on a position. The values live in the
 * record of the host's stop observer: edits and buttons write to it through the observer's
 * setters, UpdateUI copies it back into the widgets, and the checks turn it into warnings that
 * decide whether the confirm button is enabled. A click on that button goes through refusal, lot
 * size, tick size and confirmation in turn. The refusal check runs again after each window the
 * user answers, because the record and the latest price go on changing while it is open.
 */
#include "TradeProfitLossWgt.h"

#include "CBaseTradeObserver.h"
#include "CButtonFactory.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CGoodTillCancelTipWnd.h"
#include "InputRefusalTip.h"
#include "CStopPlOrderAddWnd.h"
#include "CTradeObserverMgr.h"
#include "KestConfig.h"
#include "LocaleNumber.h"
#include "NoticeSupport.h"
#include "OrderRefusal.h"
#include "QuantityValidator.h"
#include "SStopProfitLoss.h"
#include "SendTradeSTReq.h"
#include "StopProfitLossWarningWnd.h"
#include "TradeDefinitions.h"
#include "TradeOperationManage.h"
#include "TradeOrderHost.h"
#include "WidgetStyle.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>

#include <cfloat>
#include <cmath>

namespace {

// The panel registers and unregisters under this one value, so the two calls in the constructor
// and the destructor must keep sharing it.
constexpr int kObserverType = 0;
constexpr int kStopKindBoth = 2;

// These two texts are also compared with the record's sideName to pick the confirm button's
// colour, so they must match it character for character; kSell is the fallback while the side has
// no name.
const QString kSell = QStringLiteral("卖出");
const QString kBuy = QStringLiteral("买入");

// What the checks say when they fail, by side.
const QString kProfitSell = QStringLiteral("卖出止盈委托，委托价需高于最新价");
const QString kProfitBuy = QStringLiteral("买入止盈委托，委托价需低于最新价");
const QString kLossSell = QStringLiteral("卖出止损委托，委托价需低于最新价和触发价");
const QString kLossBuy = QStringLiteral("买入止损委托，委托价需高于最新价和触发价");
const QString kTriggerSell = QStringLiteral("卖出止损委托，触发价需低于最新价、高于委托价");
const QString kTriggerBuy = QStringLiteral("买入止损委托，触发价需高于最新价、低于委托价");
const QString kQuantityOver = QStringLiteral("最大可止盈止损数量为持仓数量");
const QString kQuantityWhole = QStringLiteral("数量须为整数，不能含小数");
// The trade reminder's rule: a position with orders waiting takes no stop order.
const QString kOrdersWaiting = QStringLiteral("对排队中委托撤单后，才可对其进行止损委托。");
// refusedToSend recognises this very text as the sign that the back end must be asked, so no other
// refusal may use the same words.
const QString kOrdersAsked = QStringLiteral("正在查询该持仓的排队中委托，请稍后再试");

// A price of the record against its side's rule: the price, whether it keeps the rule and
// what it breaks. Fields 0 take-profit, 1 stop-loss entrust, 2 stop-loss trigger.
struct PriceRule
{
    double value = 0.0;
    bool kept = false;
    QString broken;
};

// Side 1 sells, any other value buys, and every comparison is strict, so equal prices break the
// rule. Selling with the latest price at 100, a take-profit of 110, an entrust price of 95 and a
// trigger of 97 keep all three rules. A trigger of 94 breaks fields 1 and 2 together, since both
// compare it with the entrust price; that is why a change to one of the two stop prices calls for
// a check of the other.
PriceRule RuleOf(const SStopProfitLoss& record, int field)
{
    const double last = record.lastPrice;
    // The record's prices are plain digits, as cutPrice and formatPrice write them; a text that
    // cannot be read becomes 0, which IsSet then reports as not given.
    const double profit = record.takeProfitPrice.toDouble();
    const double entrust = record.stopLossPrice.toDouble();
    const double trigger = record.stopLossTriggerPrice.toDouble();
    const bool sell = record.side == 1;
    switch (field) {
    case 0:
        return {profit, sell ? profit > last : profit < last, sell ? kProfitSell : kProfitBuy};
    case 1:
        return {entrust, sell ? entrust < last && trigger > entrust : entrust > last && entrust > trigger,
                sell ? kLossSell : kLossBuy};
    case 2:
        return {trigger, sell ? trigger < last && trigger > entrust : trigger > last && trigger < entrust,
                sell ? kTriggerSell : kTriggerBuy};
    default:
        return {};
    }
}

QString InstrumentOf(const SStopProfitLoss& record)
{
    // The exchange is put in upper case so that the sent pair and a later order on the same
    // instrument compare equal however the exchange was spelled.
    return record.exchange.toUpper() + QLatin1Char('/') + record.code;
}

// The position of a record as the observer's questions name it: its instrument and kind
// (1 a contract for difference, 0 anything else).
instrument_key KeyOf(const SStopProfitLoss& record)
{
    return instrument_key(record.exchange, record.code);
}

int KindOf(const SStopProfitLoss& record)
{
    return record.assetType == GetMapValue(ProductTypeKeys, 1) ? 1 : 0;
}

// An edit that holds no price yet: stepping starts from the latest price, and the
// trigger may still be filled in.
bool IsEmptyPrice(const QString& text)
{
    // The zero texts are what formatPrice(0) writes with 0, 1 and 3 decimals, the counts this
    // panel assigns to m_priceDecimals. A product with another count would need its own zero text
    // here.
    return text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("0.0")
        || text == QLatin1String("0.000");
}

bool IsSet(double value)
{
    // False for zero, for a negative number and for NaN, so it serves both as "the user gave a
    // price" and as "a latest price is known".
    return value > double(FLT_MIN);
}

// The number of whole units held, whichever way the position points: -350.7 gives 350. An
// unreadable, infinite or enormous quantity gives 0, which makes any order quantity above 0 count
// as too large.
qint64 WholePosition(const SStopProfitLoss& record)
{
    const double quantity = std::fabs(record.positionQuantity.toDouble());
    return std::isfinite(quantity) && quantity < 1e15 ? qint64(quantity) : 0;
}

QString StepCaption(const char* sign, double step)
{
    // The 'g' format drops trailing zeros, so a step of 0.050 reads "+0.05" and a step of 1 reads
    // "+1".
    return QString::fromLatin1(sign) + QString::number(step, 'g');
}

QLabel* TitleLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("titleLabel"));
    return label;
}

QHBoxLayout* CellLayout()
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

// The widgets must exist and be connected before a host is followed, because the host's signals
// and the observer's setters lead back into them. The two warning windows are created without a
// parent, so the destructor has to dispose of them.
TradeProfitLossWgt::TradeProfitLossWgt(QWidget* parent)
    : QWidget(parent)
    , m_sender(new SendTradeSTReq(this))
    , m_lotWarning(new StopProfitLossWarningWnd)
    , m_priceWarning(new StopProfitLossWarningWnd)
{
    setObjectName(QStringLiteral("TradeProfitLossWgt"));
    // A QWidget subclass paints no style sheet background of its own without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    buildWidgets();
    layoutWidgets();
    connectWidgets();

    CTradeObserverMgr::GetInstance()->RegisterPanel(kObserverType, this);
    FollowHost(TradeOrderHost::ForNewPanel());
    if (!record()) {
        // No stop-order observer: nothing to show, nothing to send.
        setEnabled(false);
        return;
    }
    // observer() cannot be null here, since record() has just found a record through it. Validity
    // 0 matches the day radio button that buildWidgets checked.
    observer()->SetValidity(0);
    observer()->SetStopType(kStopKindBoth);
    updateColorMode();
}

TradeProfitLossWgt::~TradeProfitLossWgt()
{
    // A focused price box finishes its editing while QWidget's destructor closes the panel,
    // when this panel is no longer one.
    for (const FieldWidgets& field : m_fields)
        disconnect(field.edit, nullptr, this, nullptr);
    // From here on the manager no longer holds a panel that is being destroyed. The warning
    // windows go through deleteLater, so one that is still inside its own signal is destroyed only
    // once control is back in the event loop.
    CTradeObserverMgr::GetInstance()->UnregisterPanel(kObserverType, this);
    m_lotWarning->deleteLater();
    m_priceWarning->deleteLater();
}

// The host's record: what its window's position list resets and fills is what the panel
// shows.
void TradeProfitLossWgt::FollowHost(TradeOrderHost* host)
{
    // Following the same host again would double the connections below, and each signal would then
    // run its slot twice.
    if (!host || host == m_host)
        return;
    // The old host is cut off first; otherwise its order resets and price moves would keep acting
    // on a panel that already shows another host's record.
    if (m_host)
        disconnect(m_host, nullptr, this, nullptr);
    m_host = host;
    // The order itself is sent by the panel whose confirmation was accepted, not on this
    // signal: two panels on one record would otherwise send it twice.
    connect(host, &TradeOrderHost::sigOrders, this, &TradeProfitLossWgt::resetForStopOrder);
    // Queued: the observer takes the same quote on its own connection, maybe after the host.
    connect(host, &TradeOrderHost::sigLastPrice, this, &TradeProfitLossWgt::recheckIfPriceMoved,
            Qt::QueuedConnection);
}

CBaseTradeObserver* TradeProfitLossWgt::observer() const
{
    return m_host ? m_host->StopObserver() : nullptr;
}

// Null without a host, without an observer or without a record of this type. The methods ask for
// it anew instead of storing the pointer, so a change of host takes effect at the next call.
SStopProfitLoss* TradeProfitLossWgt::record() const
{
    CBaseTradeObserver* current = observer();
    return current ? current->PayloadAs<SStopProfitLoss>() : nullptr;
}

void TradeProfitLossWgt::buildWidgets()
{
    m_typeValue = new QLabel;
    m_codeValue = new QLabel;
    m_nameValue = new QLabel;
    for (QLabel* label : {m_typeValue, m_codeValue, m_nameValue}) {
        label->setObjectName(QStringLiteral("contentLabel"));
        label->setTextFormat(Qt::PlainText);
    }

    // Every price of a listed instrument: up to seven digits before the point, three after.
    static const QRegExp priceText(QStringLiteral("^(0|[1-9][0-9]{0,6})(\\.[0-9]{0,3})?$"), Qt::CaseSensitive);
    // Both arrays are indexed by EField, so their order must follow the enum. The tips start with
    // the selling texts; showWarning replaces them with the side's own text when a check fails.
    static const char* const kWarningTips[Field_Count] = {
        "卖出止盈委托，委托价需高于最新价",
        "卖出止损委托，委托价需低于最新价和触发价",
        "卖出止损委托，触发价需低于最新价、高于委托价",
        "最大可止盈止损数量为持仓数量",
    };
    static const char* const kEditNames[Field_Count] = {"profitEdit", "lossEdit", "triggerEdit", "quantityEdit"};
    for (int i = 0; i < Field_Count; ++i) {
        FieldWidgets& field = m_fields[i];
        field.box = new QWidget;
        field.box->setObjectName(QStringLiteral("stateWidet"));
        field.box->setProperty("field", QString::fromLatin1(kEditNames[i]));
        field.box->setAttribute(Qt::WA_StyledBackground);
        field.down = new QPushButton;
        field.up = new QPushButton;
        for (QPushButton* button : {field.down, field.up}) {
            button->setObjectName(QStringLiteral("operate"));
            // Clicking a step button leaves the focus in the edit, so the click itself does not
            // make the edit finish its editing and write to the record.
            button->setFocusPolicy(Qt::NoFocus);
        }
        field.edit = new QLineEdit(QStringLiteral("0"));
        field.edit->setObjectName(QStringLiteral("lineEdit"));
        field.edit->setProperty("field", QString::fromLatin1(kEditNames[i]));
        field.edit->setAlignment(Qt::AlignCenter);
        if (i == Field_Quantity) {
            // The limit of 999,999,999 stays below the largest int, 2,147,483,647, so the later
            // toInt() calls on the quantity cannot overflow.
            field.edit->setValidator(new QuantityValidator(999999999, field.edit));
            ExplainRefusedKeys(field.edit, QStringLiteral("数量须为不超过999,999,999的整数"));
        } else {
            field.edit->setValidator(new QRegExpValidator(priceText, field.edit));
            ExplainRefusedKeys(field.edit, QStringLiteral("价格最多7位整数、3位小数"));
        }
        field.warning = new QPushButton(QStringLiteral("!"));
        field.warning->setObjectName(QStringLiteral("warningBtn"));
        field.warning->setProperty("field", QString::fromLatin1(kEditNames[i]));
        field.warning->setToolTip(QString::fromUtf8(kWarningTips[i]));
        field.warning->setFocusPolicy(Qt::NoFocus);
        // The panel is sized once, while the warnings are hidden: their room is kept.
        QSizePolicy keepRoom = field.warning->sizePolicy();
        keepRoom.setRetainSizeWhenHidden(true);
        field.warning->setSizePolicy(keepRoom);
        field.warning->hide();
    }
    // The captions set here only hold until UpdateUI writes the record's lot size and the ticks
    // into them.
    m_fields[Field_Quantity].down->setText(QStringLiteral("-0"));
    m_fields[Field_Quantity].up->setText(QStringLiteral("+0"));
    for (int i = Field_Profit; i <= Field_LossTrigger; ++i) {
        m_fields[i].down->setText(StepCaption("-", 0.01));
        m_fields[i].up->setText(StepCaption("+", 0.01));
    }

    CButtonFactory* factory = CButtonFactory::GetInstance();
    m_fractionGroup = new QButtonGroup(this);
    m_fractionGroup->setExclusive(true);
    // Each entry points at the member that receives the button, so the loop can create all four
    // alike and still leave them reachable by name.
    const struct
    {
        QPushButton** button;
        const char* text;
    } fractions[] = {{&m_quarterBtn, "1/4"}, {&m_thirdBtn, "1/3"}, {&m_halfBtn, "1/2"}, {&m_allBtn, "全仓"}};
    for (const auto& fraction : fractions) {
        QPushButton* button = factory->CreateButton(4, 36, 20);
        button->setText(QString::fromUtf8(fraction.text));
        button->setObjectName(QStringLiteral("conditionBtn"));
        button->setCheckable(true);
        m_fractionGroup->addButton(button);
        *fraction.button = button;
    }

    m_dayRadio = new QRadioButton(QStringLiteral("当日有效"));
    m_gtcRadio = new QRadioButton(QStringLiteral("撤单前有效"));
    auto* validityGroup = new QButtonGroup(this);
    for (QRadioButton* radio : {m_dayRadio, m_gtcRadio}) {
        radio->setObjectName(QStringLiteral("dayRadio"));
        validityGroup->addButton(radio);
    }
    m_dayRadio->setChecked(true);
    m_helpBtn = new QPushButton(QStringLiteral("?"));
    m_helpBtn->setObjectName(QStringLiteral("titleBtn"));
    m_helpBtn->setToolTip(QString());

    m_tipsLabel = new QLabel(QStringLiteral("提示:当触发一个条件后，另一条订单自动撤单"));
    m_tipsLabel->setObjectName(QStringLiteral("tipsLabel"));

    m_confirmBtn = factory->CreateButton(0, 230, 30);
    m_confirmBtn->setObjectName(QStringLiteral("confirm"));
    m_confirmBtn->setText(kSell);
    // Stays off until updateConfirmState finds a quantity and three prices without a visible
    // warning.
    m_confirmBtn->setEnabled(false);
}

// Places the widgets in a two-column grid, captions on the left and cells on the right. Adding
// them to the grid and to each box layout also gives them their parent, which is what deletes them
// with the panel.
void TradeProfitLossWgt::layoutWidgets()
{
    m_grid = new QGridLayout(this);
    m_grid->setSpacing(6);
    m_grid->setContentsMargins(9, 9, 9, 9);

    m_grid->addWidget(TitleLabel(QStringLiteral("类　　　型:")), 0, 0);
    QHBoxLayout* typeCell = CellLayout();
    typeCell->addWidget(m_typeValue);
    typeCell->addStretch();
    m_grid->addLayout(typeCell, 0, 1);

    m_grid->addWidget(TitleLabel(QStringLiteral("代　　　码:")), 1, 0);
    QHBoxLayout* codeCell = CellLayout();
    codeCell->addWidget(m_codeValue);
    codeCell->addSpacing(10);
    codeCell->addWidget(m_nameValue);
    codeCell->addStretch();
    m_grid->addLayout(codeCell, 1, 1);

    // The table ties each field to its grid row, since the order on screen (stop-loss entrust,
    // trigger, take-profit, quantity) differs from the order of the enum.
    const struct
    {
        EField field;
        int row;
        const char* title;
    } priceRows[] = {
        {Field_LossEntrust, 3, "止损委托价:"},
        {Field_LossTrigger, 4, "止损触发价:"},
        {Field_Profit, 5, "止盈委托价:"},
        {Field_Quantity, 6, "数　　　量:"},
    };
    for (const auto& row : priceRows) {
        FieldWidgets& field = m_fields[row.field];
        QHBoxLayout* boxLayout = CellLayout();
        boxLayout->addWidget(field.down);
        boxLayout->addWidget(field.edit);
        boxLayout->addWidget(field.up);
        field.box->setLayout(boxLayout);
        QHBoxLayout* cell = CellLayout();
        cell->addWidget(field.box);
        cell->addSpacing(4);
        cell->addWidget(field.warning);
        cell->addStretch();
        m_grid->addWidget(TitleLabel(QString::fromUtf8(row.title)), row.row, 0);
        m_grid->addLayout(cell, row.row, 1);
    }

    QHBoxLayout* fractionCell = CellLayout();
    fractionCell->setSpacing(5);
    for (QPushButton* button : {m_quarterBtn, m_thirdBtn, m_halfBtn, m_allBtn})
        fractionCell->addWidget(button);
    fractionCell->addStretch();
    m_grid->addLayout(fractionCell, 7, 1);

    m_grid->addWidget(TitleLabel(QStringLiteral("有效期限:")), 8, 0);
    QHBoxLayout* validityCell = CellLayout();
    validityCell->addWidget(m_dayRadio);
    validityCell->addSpacing(5);
    validityCell->addWidget(m_gtcRadio);
    validityCell->addSpacing(2);
    validityCell->addWidget(m_helpBtn);
    validityCell->addStretch();
    m_grid->addLayout(validityCell, 8, 1);

    m_grid->addWidget(m_tipsLabel, 9, 0, 1, 2);
    m_grid->addWidget(TitleLabel(QString()), 10, 0);
    QHBoxLayout* confirmCell = CellLayout();
    confirmCell->addSpacing(7);
    confirmCell->addWidget(m_confirmBtn);
    confirmCell->addStretch();
    m_grid->addLayout(confirmCell, 11, 0, 1, 2);
    m_grid->setColumnStretch(1, 1);
    // The empty row 12 takes up all spare height, so the rows above stay together at the top when
    // the panel grows.
    m_grid->setRowStretch(12, 1);
}

// Price edits reach the record when editing finishes, that is on Enter or when the focus leaves,
// and then only if the validator accepts the text. The quantity reaches it on every change of its
// text.
void TradeProfitLossWgt::connectWidgets()
{
    connect(m_lotWarning, &StopProfitLossWarningWnd::sigOk, this, &TradeProfitLossWgt::slotHandCheckWnd);
    connect(m_priceWarning, &StopProfitLossWarningWnd::sigOk, this, &TradeProfitLossWgt::slotPriceCheckWnd);
    connect(m_helpBtn, &QPushButton::clicked, this, &TradeProfitLossWgt::slotEffectiveExplain);
    for (const EField field : {Field_Profit, Field_LossEntrust, Field_LossTrigger}) {
        connect(m_fields[field].down, &QPushButton::clicked, this, [this, field] { stepPrice(field, 0); });
        connect(m_fields[field].up, &QPushButton::clicked, this, [this, field] { stepPrice(field, 1); });
    }
    connect(m_fields[Field_Quantity].down, &QPushButton::clicked, this, [this] { stepQuantity(0); });
    connect(m_fields[Field_Quantity].up, &QPushButton::clicked, this, [this] { stepQuantity(1); });
    // The argument is the divisor of the position and also the index of the button in
    // chooseFraction, so 2 stands for one half and 1 for the whole position.
    connect(m_halfBtn, &QPushButton::clicked, this, [this] { chooseFraction(2); });
    connect(m_thirdBtn, &QPushButton::clicked, this, [this] { chooseFraction(3); });
    connect(m_quarterBtn, &QPushButton::clicked, this, [this] { chooseFraction(4); });
    connect(m_allBtn, &QPushButton::clicked, this, [this] { chooseFraction(1); });
    connect(m_confirmBtn, &QPushButton::clicked, this, &TradeProfitLossWgt::slotClickSaleBtn);
    connect(m_fields[Field_Profit].edit, &QLineEdit::editingFinished, this,
            &TradeProfitLossWgt::slotProfitEntrustFinishEdit);
    connect(m_fields[Field_LossEntrust].edit, &QLineEdit::editingFinished, this,
            &TradeProfitLossWgt::slotLossEntrustFinishEdit);
    connect(m_fields[Field_LossTrigger].edit, &QLineEdit::editingFinished, this,
            &TradeProfitLossWgt::slotLossTriggerFinishEdit);
    // textChanged also fires for setText, and that is how the step and fraction buttons get their
    // quantity into the record: they only set the edit's text and leave the rest to slotNumEdit.
    connect(m_fields[Field_Quantity].edit, &QLineEdit::textChanged, this, &TradeProfitLossWgt::slotNumEdit);
    connect(m_dayRadio, &QRadioButton::clicked, this, &TradeProfitLossWgt::slotDayEffectiveRB);
    connect(m_gtcRadio, &QRadioButton::clicked, this, &TradeProfitLossWgt::slotCancellationRB);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, [this] { updateColorMode(); });

    CGlobalSignal* hub = CGlobalSignal::GetInstance();
    // The back end's word on the sent pair's position is in again: its flags judge from now
    // on. A word on another instrument (a search in an order panel) changes nothing here.
    connect(hub, &CGlobalSignal::Signal_PortfolIOSymbolST, this, [this] {
        CBaseTradeObserver* current = observer();
        if (m_sentPair && current && current->HasOrdersOf(m_sentPair->key, m_sentPair->kind).has_value())
            m_sentPair.reset();
    });
    // The answer is kept here for slotCancellationRB, which skips its reminder while the flag is
    // true.
    connect(hub, &CGlobalSignal::Signal_TradeGTCNoRemind, this, [this](bool noRemind) { m_noRemind = noRemind; });
}

// Copies the record into the widgets and never the other way round. Nothing in here may call an
// observer setter, since the setters lead back to a repaint.
void TradeProfitLossWgt::UpdateUI()
{
    const SStopProfitLoss* current = record();
    if (!current)
        return;
    m_typeValue->setText(current->assetTypeName);
    m_codeValue->setText(current->instrumentId);
    m_nameValue->setText(current->instrumentName);

    // HSI and MHI futures are priced without decimals, GC with one, everything else with three.
    // cutPrice and formatPrice depend on this count, so it is settled before any price is
    // formatted.
    m_priceDecimals = 3;
    if (current->assetType == QLatin1String("ContractFutures")) {
        if (current->productCode == QLatin1String("HSI") || current->productCode == QLatin1String("MHI"))
            m_priceDecimals = 0;
        else if (current->productCode == QLatin1String("GC"))
            m_priceDecimals = 1;
    }

    // The record is the truth; showing it is no edit of the user's.
    const QString texts[Field_Count] = {current->takeProfitPrice, current->stopLossPrice,
                                        current->stopLossTriggerPrice, current->quantity};
    for (int i = 0; i < Field_Count; ++i) {
        QLineEdit* edit = m_fields[i].edit;
        // Setting an equal text again would throw the cursor to the end while the user is typing.
        if (edit->text() == texts[i])
            continue;
        // Without the blocker the quantity's textChanged would run slotNumEdit, which clears
        // m_quantityChoice and writes the value back to the observer.
        const QSignalBlocker blocker(edit);
        edit->setText(texts[i]);
    }
    {
        const QSignalBlocker dayBlocker(m_dayRadio);
        const QSignalBlocker gtcBlocker(m_gtcRadio);
        (current->validity == 1 ? m_gtcRadio : m_dayRadio)->setChecked(true);
    }
    m_confirmBtn->setText(current->sideName.isEmpty() ? kSell : current->sideName);
    updateColorMode();

    for (int i = Field_Profit; i <= Field_LossTrigger; ++i) {
        // The pair holds the step down first and the step up second; the two are kept apart
        // because a spread table can have different ticks below and above a price.
        const QPair<double, double> steps = stepsOf(EField(i));
        m_fields[i].down->setText(StepCaption("-", steps.first));
        m_fields[i].up->setText(StepCaption("+", steps.second));
    }
    m_fields[Field_Quantity].down->setText(QStringLiteral("-%1").arg(current->lotSize));
    m_fields[Field_Quantity].up->setText(QStringLiteral("+%1").arg(current->lotSize));
    // Ends the disabled state the constructor leaves behind when it finds no record.
    setEnabled(true);
    // Must follow the texts above, because the button's state is worked out from the edits and not
    // from the record.
    updateConfirmState();
    recheckIfPriceMoved();
}

// Runs the checks only when the latest price differs from the one they last used. An unknown price
// leaves the warnings as they stand, since no rule can be judged without it.
void TradeProfitLossWgt::recheckIfPriceMoved()
{
    const SStopProfitLoss* current = record();
    if (current && IsSet(current->lastPrice) && current->lastPrice != m_checkedLastPrice)
        recheckPrices();
}

void TradeProfitLossWgt::recheckPrices()
{
    const SStopProfitLoss* current = record();
    if (!current)
        return;
    // Noted before the checks, so the next repaint at the same price finds nothing to do.
    m_checkedLastPrice = current->lastPrice;
    checkProfitEntrustPrice();
    checkLossEntrustPrice();
    checkLossTriggerPrice();
}

// Prepares the panel for a new stop order and ignores the host's signals about other kinds of
// orders. Warnings, validity and stop type return to their start values, and some futures get
// suggested prices.
void TradeProfitLossWgt::resetForStopOrder(ETradeOrders orders)
{
    if (orders != TradeOrders_ProfitLoss || !record())
        return;
    for (const EField field : {Field_Profit, Field_LossEntrust, Field_LossTrigger})
        m_fields[field].warning->hide();
    // Gives the new order its one automatic fill of the trigger price again.
    m_triggerFilled = false;
    // setChecked emits no clicked signal, so neither slotDayEffectiveRB nor chooseFraction runs
    // here. The validity therefore has to be set by hand below, and the quantity stays what the
    // record holds.
    m_dayRadio->setChecked(true);
    m_allBtn->setChecked(true);
    observer()->SetValidity(0);
    observer()->SetStopType(kStopKindBoth);
    // Read again, because the setters above have been at work on the observer in the meantime.
    const SStopProfitLoss* current = record();
    if (current && current->assetType == QLatin1String("ContractFutures") && !IsSet(editValue(Field_Profit))
        && !IsSet(editValue(Field_LossEntrust)) && !IsSet(editValue(Field_LossTrigger)))
        addConditionOffset();
    // Hidden warnings are not passed checks: prices kept from before meet the latest price.
    recheckPrices();
}

// Suggests the three prices of an HSI, MHI, GC or SI future as the latest price plus an offset
// from StopConditionOffsets; other products get none. The key joins prefix, side and price kind:
// selling MHI looks up "I_S_PE", "I_S_LE" and "I_S_LT". A missing key counts as an offset of 0.
// The caller must have made sure that there is a record.
void TradeProfitLossWgt::addConditionOffset()
{
    const SStopProfitLoss* current = record();
    QString prefix;
    if (current->productCode == QLatin1String("HSI") || current->productCode == QLatin1String("MHI")) {
        prefix = QStringLiteral("I");
        m_priceDecimals = 0;
    } else if (current->productCode == QLatin1String("GC")) {
        prefix = QStringLiteral("GC");
        m_priceDecimals = 1;
    } else if (current->productCode == QLatin1String("SI")) {
        prefix = QStringLiteral("SI");
        m_priceDecimals = 3;
    } else {
        return;
    }
    const QString side = current->side == 1 ? QStringLiteral("S") : QStringLiteral("B");
    const double lastPrice = current->lastPrice;
    // The edit's value adds nothing in practice, because the only caller comes here when all three
    // prices are unset. With one decimal, a latest price of 2000 and an offset of -3 give
    // "1997.0".
    const auto priceOf = [&](EField field, const char* code) {
        const auto found = StopConditionOffsets.find(prefix + QLatin1Char('_') + side + QLatin1Char('_')
                                                     + QLatin1String(code));
        const double offset = found == StopConditionOffsets.end() ? 0.0 : found->second;
        return QString::number(lastPrice + (editValue(field) + offset), 'f', m_priceDecimals);
    };
    // All three from the edits as they were: each setter repaints them.
    const QString profit = priceOf(Field_Profit, "PE");
    const QString lossEntrust = priceOf(Field_LossEntrust, "LE");
    const QString lossTrigger = priceOf(Field_LossTrigger, "LT");
    observer()->SetProfitEntrustPrice(profit);
    observer()->SetLossEntrustPrice(lossEntrust);
    observer()->SetLossTriggerPrice(lossTrigger);
}

// The text as typed, its decimals beyond the price's dropped and missing ones written out;
// a carry of the dropped digits never reaches the kept ones.
QString TradeProfitLossWgt::cutPrice(const QString& typed) const
{
    // With three decimals "12.3456" becomes "12.345" and "7." becomes "7.000"; with none,
    // "18000.9" becomes "18000". The work is done on the text, since formatting the number would
    // round it.
    QString text = RemoveThousandsSeparator(typed).trimmed();
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // Unreadable, infinite or negative input becomes the zero text, which the rest of the panel
    // treats as no price given.
    if (!ok || !std::isfinite(value) || value < 0)
        return formatPrice(0);
    // A typed text has no exponent; any other is formatted first.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        text = QString::number(value, 'f', m_priceDecimals + 1);
    const int point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // left() drops the surplus digits and leftJustified() fills up short ones, so with three
    // decimals "5" turns into "500" and an empty fraction into "000".
    fraction = fraction.left(m_priceDecimals).leftJustified(m_priceDecimals, QLatin1Char('0'));
    return m_priceDecimals > 0 ? whole + QLatin1Char('.') + fraction : whole;
}

// Rounds, unlike cutPrice: 1.2346 with three decimals gives "1.235". It is meant for calculated
// prices, where a binary remainder must not cost the last digit.
QString TradeProfitLossWgt::formatPrice(double price) const
{
    return QString::number(price, 'f', m_priceDecimals);
}

// Reads what the edit shows, which can be ahead of the record while the user is still typing. Text
// that is no number counts as 0.
double TradeProfitLossWgt::editValue(EField field) const
{
    const double value = RemoveThousandsSeparator(m_fields[field].edit->text()).toDouble();
    return std::isfinite(value) ? value : 0.0;
}

void TradeProfitLossWgt::slotProfitEntrustFinishEdit()
{
    if (!record())
        return;
    // The price goes into the record before the check, because the check reads the record and not
    // the edit.
    observer()->SetProfitEntrustPrice(cutPrice(m_fields[Field_Profit].edit->text()));
    checkProfitEntrustPrice();
}

void TradeProfitLossWgt::slotLossEntrustFinishEdit()
{
    if (!record())
        return;
    // A new entrust price affects its own rule and the trigger's, so both are checked. Filling the
    // trigger comes last, since it calculates from the entrust price just recorded.
    observer()->SetLossEntrustPrice(cutPrice(m_fields[Field_LossEntrust].edit->text()));
    checkLossEntrustPrice();
    checkLossTriggerPrice();
    fillLossTrigger();
}

void TradeProfitLossWgt::slotLossTriggerFinishEdit()
{
    if (!record())
        return;
    observer()->SetLossTriggerPrice(cutPrice(m_fields[Field_LossTrigger].edit->text()));
    checkLossEntrustPrice();
    checkLossTriggerPrice();
}

// The steps down and up for one of the three prices. The caller must have a record and must not
// pass the quantity field, which has no entry in the arrays.
QPair<double, double> TradeProfitLossWgt::stepsOf(EField field) const
{
    const SStopProfitLoss* current = record();
    const QPair<double, double> recorded[] = {current->takeProfitStep, current->stopLossStep, current->triggerStep};
    QPair<double, double> steps = recorded[field];
    // A stock steps as the order panels do, by its exchange's spread table at the price it
    // steps from (a Hong Kong stock at 81.25 by 0.05); a record without a tick stays without.
    const QString* prices[] = {&current->takeProfitPrice, &current->stopLossPrice, &current->stopLossTriggerPrice};
    // A price not given yet takes the tick at the latest price, which is also where stepPrice
    // would start it.
    const double price = IsEmptyPrice(*prices[field]) ? current->lastPrice : prices[field]->toDouble();
    if (steps.first > 0 && steps.second > 0 && price > 0)
        TradeOperationManage::GetPriceTick(price, &steps.first, &steps.second, current->market);
    return steps;
}

// Direction 0 steps down and 1 steps up. In an empty edit the first click only brings in the
// latest price: with 81.25 the edit shows "81.250", and the next click is the first to move it by
// a step.
void TradeProfitLossWgt::stepPrice(EField field, int direction)
{
    const SStopProfitLoss* current = record();
    if (!current)
        return;
    const bool fromLast = IsEmptyPrice(m_fields[field].edit->text());
    QString price;
    if (fromLast) {
        price = formatPrice(current->lastPrice);
    } else {
        const QString* recorded[] = {&current->takeProfitPrice, &current->stopLossPrice, &current->stopLossTriggerPrice};
        double stepped = 0.0;
        const double step = direction == 0 ? stepsOf(field).first : stepsOf(field).second;
        // When no step is possible the record and the warnings stay untouched.
        if (!TradeOperationManage::StepPrice(recorded[field]->toDouble(), step, direction, &stepped))
            return;
        price = formatPrice(stepped);
    }
    switch (field) {
    case Field_Profit:
        observer()->SetProfitEntrustPrice(price);
        checkProfitEntrustPrice();
        break;
    case Field_LossEntrust:
        observer()->SetLossEntrustPrice(price);
        checkLossEntrustPrice();
        // The first entrust price may bring its trigger along, and fillLossTrigger then checks
        // both; a price that was merely stepped only needs the trigger judged against it.
        if (fromLast) {
            fillLossTrigger();
        } else {
            checkLossTriggerPrice();
        }
        break;
    case Field_LossTrigger:
        observer()->SetLossTriggerPrice(price);
        if (!fromLast)
            checkLossEntrustPrice();
        checkLossTriggerPrice();
        break;
    default:
        break;
    }
}

// The tooltip changes only on a failure, so a hidden warning keeps its last text. Whether the
// warning is hidden is state as well as display: updateConfirmState reads it.
void TradeProfitLossWgt::showWarning(EField field, bool failed, const QString& reason)
{
    QPushButton* warning = m_fields[field].warning;
    if (failed)
        warning->setToolTip(reason);
    warning->setVisible(failed);
}

void TradeProfitLossWgt::checkPrice(EField field)
{
    if (const SStopProfitLoss* current = record()) {
        const PriceRule rule = RuleOf(*current, field);
        // A price not given yet keeps its warning as it is.
        if (IsSet(rule.value))
            showWarning(field, !rule.kept, rule.broken);
    }
    updateConfirmState();
}

// Proposes a trigger five ticks from the entrust price, on the side the rule asks for. Selling at
// 80.00 with a tick of 0.05 gives 80.25, buying gives 79.75. The result can still be on the wrong
// side of the latest price, which the checks at the end then show.
void TradeProfitLossWgt::fillLossTrigger()
{
    const SStopProfitLoss* current = record();
    if (!current || m_triggerFilled)
        return;
    // Raised before the conditions are looked at, so only the first call after a reset can fill
    // the trigger; one the user empties later is not filled again.
    m_triggerFilled = true;
    if (!IsSet(editValue(Field_LossEntrust)) || !IsEmptyPrice(m_fields[Field_LossTrigger].edit->text()))
        return;
    const double entrust = current->stopLossPrice.toDouble();
    const double trigger = current->side == 1 ? entrust + 5 * stepsOf(Field_LossEntrust).second
                                              : entrust - 5 * stepsOf(Field_LossEntrust).first;
    // Buying at a very low price can put the trigger at zero or below: 0.02 less five ticks of
    // 0.01 is -0.03. Nothing is filled in then.
    if (!IsSet(trigger))
        return;
    observer()->SetLossTriggerPrice(formatPrice(trigger));
    // The entrust price was checked against the empty trigger; check it against the filled one.
    checkLossEntrustPrice();
    checkLossTriggerPrice();
}

// Every change of the quantity's text ends here, whether typed, stepped or chosen as a fraction.
void TradeProfitLossWgt::slotNumEdit()
{
    // A quantity the user types is no longer a fraction of the position. m_quantityChoice records
    // this, while the fraction button may still look checked.
    if (!m_choosingFraction)
        m_quantityChoice = 0;
    QLineEdit* edit = m_fields[Field_Quantity].edit;
    QString cleaned = edit->text();
    cleaned.remove(QLatin1Char(',')).remove(QLatin1Char('\''));
    {
        // The edit is rewritten without separators, "1,000" as "1000"; unblocked, this setText
        // would call the slot again from within itself.
        const QSignalBlocker blocker(edit);
        edit->setText(cleaned);
    }
    const SStopProfitLoss* current = record();
    if (!current)
        return;
    if (QuantityValidator::HasFraction(cleaned)) {
        showWarning(Field_Quantity, true, kQuantityWhole);
        ShowInputRefusal(edit, kQuantityWhole);
    } else {
        // With a position of 500, a quantity of 600 raises the warning and 500 does not.
        showWarning(Field_Quantity, cleaned.toULongLong() > qulonglong(WholePosition(*current)), kQuantityOver);
    }
    // Recorded even when a warning is showing; the visible warning is what keeps the confirm
    // button off.
    observer()->SetQuantity(cleaned);
    updateConfirmState();
}

// Steps from the recorded quantity by one lot and only sets the text; slotNumEdit then writes the
// result to the record.
void TradeProfitLossWgt::stepQuantity(int direction)
{
    const SStopProfitLoss* current = record();
    if (!current)
        return;
    m_quantityChoice = 0;
    int stepped = 0;
    if (!TradeOperationManage::StepQuantity(RemoveThousandsSeparator(current->quantity).toInt(), current->lotSize,
                                            direction, &stepped))
        return;
    m_fields[Field_Quantity].edit->setText(FormatLocaleNumber(QString::number(stepped), 0));
}

// The lot size divides below, so a record without one is turned away first.
void TradeProfitLossWgt::chooseFraction(int choice)
{
    const SStopProfitLoss* current = record();
    if (!current || current->lotSize == 0)
        return;
    // The choice serves as index and starts at 1, hence the empty entry at 0.
    QPushButton* buttons[] = {nullptr, m_allBtn, m_halfBtn, m_thirdBtn, m_quarterBtn};
    buttons[choice]->setChecked(true);
    m_quantityChoice = choice;
    const qint64 lot = current->lotSize;
    // Integer division rounds down twice, first to whole units and then to whole lots: a third of
    // 1000 in lots of 100 is 333, then 3 lots, so 300. A position smaller than one lot gives 0,
    // which leaves the confirm button off.
    const qint64 quantity = lot * (WholePosition(*current) / choice / lot);
    // setText calls slotNumEdit before it returns, so the flag is up for exactly that call and
    // keeps m_quantityChoice from being cleared.
    m_choosingFraction = true;
    m_fields[Field_Quantity].edit->setText(FormatLocaleNumber(QString::number(quantity), 0));
    m_choosingFraction = false;
}

void TradeProfitLossWgt::updateConfirmState()
{
    bool enabled = record() != nullptr && editValue(Field_Quantity) != 0.0 && IsSet(editValue(Field_Profit))
        && IsSet(editValue(Field_LossEntrust)) && IsSet(editValue(Field_LossTrigger));
    // isHidden tells whether the warning itself was hidden. isVisible would also be false while
    // the whole panel is off screen, and every warning would then pass as absent.
    for (const FieldWidgets& field : m_fields)
        enabled = enabled && field.warning->isHidden();
    m_confirmBtn->setEnabled(enabled);
}

// The side decides the button's colour: buying takes the user's own colour mode and selling the
// opposite one, so with "red_up" a sell button gets "green_up". A side name that is neither leaves
// the property empty.
void TradeProfitLossWgt::updateColorMode()
{
    const SStopProfitLoss* current = record();
    const QString side = current && !current->sideName.isEmpty() ? current->sideName : kSell;
    const bool redUp = KestConfig::getInstance()->getColorMode() == QLatin1String("red_up");
    QString mode;
    if (side == kSell)
        mode = redUp ? QStringLiteral("green_up") : QStringLiteral("red_up");
    else if (side == kBuy)
        mode = redUp ? QStringLiteral("red_up") : QStringLiteral("green_up");
    m_confirmBtn->setProperty("colorMode", mode);
    // A style sheet does not look at a changed dynamic property by itself, so the button has to be
    // polished again.
    KestPluginStyle::Repolish(m_confirmBtn);
}

// First stage on the way to an order. Each stage either stops with a message, opens a warning
// whose sigOk resumes at the next stage, or goes straight on.
void TradeProfitLossWgt::slotClickSaleBtn()
{
    const SStopProfitLoss* current = record();
    if (!current)
        return;
    // Reported ahead of the checks, so a click that ends in a refusal is counted too.
    TradeOperationManage::ReportStopOrderClick(current->code, QStringLiteral("止盈+止损"), m_quantityChoice,
                                               current->sideName);
    // The warnings show what the latest price of now breaks.
    if (IsSet(current->lastPrice))
        recheckPrices();
    if (refusedToSend(*current))
        return;
    const int quantity = RemoveThousandsSeparator(current->quantity).toInt();
    switch (TradeOperationManage::CheckLotSize(quantity, current->lotSize)) {
    case TradeOperationManage::Check_Refused:
        ShowOrderRefusal(QStringLiteral("%1(%2)的每手股数未知，请稍后再试").arg(current->instrumentName, current->code));
        return;
    // The warning is opened with show(), which returns at once; the order goes on only if the user
    // accepts, through slotHandCheckWnd.
    case TradeOperationManage::Check_Warn:
        m_lotWarning->setWarningText(TradeOperationManage::LotSizeWarningText(current->instrumentName, current->code,
                                                                              current->lotSize, quantity));
        m_lotWarning->show();
        return;
    case TradeOperationManage::Check_Ok:
        break;
    }
    checkTickAndConfirm();
}

// Resumes after an accepted lot warning. The refusal check is repeated because price and waiting
// orders may have changed meanwhile; the lot size is not asked about a second time.
void TradeProfitLossWgt::slotHandCheckWnd()
{
    m_lotWarning->close();
    const SStopProfitLoss* current = record();
    if (!current || refusedToSend(*current))
        return;
    checkTickAndConfirm();
}

// Compares the take-profit and stop-loss entrust prices with their ticks. An unknown tick ends the
// attempt at once, while odd prices are collected so that one window names both.
void TradeProfitLossWgt::checkTickAndConfirm()
{
    const SStopProfitLoss* current = record();
    if (!current)
        return;
    const struct
    {
        const char* kind;
        double price;
        double tick;
    } prices[] = {
        {"止盈", current->takeProfitPrice.toDouble(), stepsOf(Field_Profit).first},
        {"止损", current->stopLossPrice.toDouble(), stepsOf(Field_LossEntrust).first},
    };
    QStringList messages;
    for (const auto& price : prices) {
        switch (TradeOperationManage::CheckTickSize(price.price, price.tick)) {
        case TradeOperationManage::Check_Refused:
            ShowOrderRefusal(QStringLiteral("%1(%2)的价格最小单位未知，请稍后再试").arg(current->instrumentName, current->code));
            return;
        case TradeOperationManage::Check_Warn:
            messages << TradeOperationManage::StopTickSizeWarningText(QString::fromUtf8(price.kind),
                                                                      current->instrumentName, current->code,
                                                                      price.tick, price.price);
            break;
        case TradeOperationManage::Check_Ok:
            break;
        }
    }
    if (messages.isEmpty()) {
        // A price warning left open by an earlier attempt would otherwise stay beside the
        // confirmation although its prices have been corrected.
        if (m_priceWarning->isVisible())
            m_priceWarning->close();
        runConfirmation();
        return;
    }
    // Two messages need the taller window, 320 instead of 200.
    m_priceWarning->setFixedSize(340, messages.size() > 1 ? 320 : 200);
    m_priceWarning->setWarningText(messages.join(QLatin1Char('\n')));
    m_priceWarning->show();
}

// Resumes after an accepted tick warning, with the record read afresh, so the confirmation shows
// the values of this moment.
void TradeProfitLossWgt::slotPriceCheckWnd()
{
    m_priceWarning->close();
    const SStopProfitLoss* current = record();
    if (!current || refusedToSend(*current))
        return;
    runConfirmation();
}

void TradeProfitLossWgt::runConfirmation()
{
    const SStopProfitLoss* current = record();
    if (!current)
        return;
    // Only one confirmation is open at a time; another attempt brings the existing one to the
    // front.
    if (m_confirmation) {
        m_confirmation->raise();
        m_confirmation->activateWindow();
        return;
    }
    // What the customer saw is what goes out, whatever the record becomes meanwhile. A popup
    // of the panel: it goes, unanswered, with the panel's window.
    const SStopProfitLoss shown = *current;
    m_confirmation = new CStopPlOrderAddWnd(shown.stopType, shown, this);
    // The lambda holds its own copy of the order, and only accepting runs it; a rejected
    // confirmation sends nothing.
    connect(m_confirmation, &QDialog::accepted, this, [this, shown] { sendConfirmed(shown); });
    KestNotice::ShowModal(m_confirmation);
}

void TradeProfitLossWgt::sendConfirmed(const SStopProfitLoss& shown)
{
    // The last check before sending. It judges the confirmed copy, not the record, against the
    // latest price and the waiting orders of now.
    if (refusedToSend(shown))
        return;
    m_sender->PlOrderAdd(shown);
    // Until the back end is asked again, the pair just sent counts as waiting.
    m_sentPair = SentPair{KeyOf(shown), KindOf(shown), InstrumentOf(shown)};
    if (CBaseTradeObserver* current = observer())
        current->RequestPosition(KeyOf(shown), KindOf(shown), false);
}

// Returns the reason the order cannot go, or an empty text if it may. The order of the questions
// matters: waiting orders must be known before they can be ruled out, and a latest price must
// exist before any price rule means something. It has no side effects; asking the back end is left
// to refusedToSend.
QString TradeProfitLossWgt::refusalToSend(const SStopProfitLoss& order) const
{
    CBaseTradeObserver* current = observer();
    const SStopProfitLoss* now = record();
    if (!current || !now)
        return QStringLiteral("未选择持仓");
    // Judged by the flags of the order's own position, never by those of whatever
    // instrument was asked about last.
    const std::optional<bool> waiting = current->HasOrdersOf(KeyOf(order), KindOf(order));
    if (!waiting)
        return kOrdersAsked;
    if (*waiting || (m_sentPair && m_sentPair->instrument == InstrumentOf(order)))
        return kOrdersWaiting;
    // The latest price of now, which is known only while the record is of the order's
    // instrument.
    SStopProfitLoss judged = order;
    // The order's own latest price is replaced, since it dates from when the order was copied. A
    // take-profit of 110 confirmed for selling at 100 is refused once the price has reached 112.
    judged.lastPrice = InstrumentOf(*now) == InstrumentOf(order) ? now->lastPrice : 0.0;
    if (!IsSet(judged.lastPrice))
        return QStringLiteral("%1(%2)的最新价未知，请稍后再试").arg(order.instrumentName, order.code);
    // All broken rules are gathered, one per line, so the user can correct them in one go.
    QStringList broken;
    for (const int field : {Field_Profit, Field_LossEntrust, Field_LossTrigger}) {
        const PriceRule rule = RuleOf(judged, field);
        if (!rule.kept)
            broken << rule.broken;
    }
    if (RemoveThousandsSeparator(order.quantity).toULongLong() > qulonglong(WholePosition(order)))
        broken << kQuantityOver;
    return broken.join(QLatin1Char('\n'));
}

// Returns true when the order was refused and the user has been told why, so a caller only has to
// stop. The observer is certain to exist when the text is kOrdersAsked, because refusalToSend
// returns that text only after finding one.
bool TradeProfitLossWgt::refusedToSend(const SStopProfitLoss& order) const
{
    const QString refusal = refusalToSend(order);
    if (refusal.isEmpty())
        return false;
    // Not known yet: the back end is asked (again), the next try has its word.
    if (refusal == kOrdersAsked)
        observer()->RequestPosition(KeyOf(order), KindOf(order), false);
    ShowOrderRefusal(refusal);
    return true;
}

// The tip's "取消" acts on this panel alone: another window's stop order keeps its validity.
// The panel may go with its window while the tip runs.
void TradeProfitLossWgt::slotEffectiveExplain()
{
    const QPointer<TradeProfitLossWgt> self(this);
    // The tip has no parent, so losing the panel during exec() does not also destroy this object
    // on the stack.
    CGoodTillCancelTipWnd tip(false);
    tip.exec();
    if (self && tip.WasCancelled())
        revertToDayOrder();
}

void TradeProfitLossWgt::slotDayEffectiveRB()
{
    if (record())
        observer()->SetValidity(0);
}

// The click has already checked the radio button, but the record keeps the old validity until the
// reminder is answered. Cancelling puts the button back to the day order.
void TradeProfitLossWgt::slotCancellationRB()
{
    if (!record())
        return;
    if (!m_noRemind) {
        const QPointer<TradeProfitLossWgt> self(this);
        CGoodTillCancelTipWnd tip(true);
        tip.exec();
        // exec() runs an event loop in which the panel can be deleted; touching any member after
        // that would be an access to freed memory.
        if (!self)
            return;
        if (tip.WasCancelled()) {
            revertToDayOrder();
            return;
        }
    }
    // Asked again, because the record found before the tip may be gone by the time it closes.
    if (record())
        observer()->SetValidity(1);
}

void TradeProfitLossWgt::revertToDayOrder()
{
    m_dayRadio->setChecked(true);
    // Called directly, since checking the radio button from code does not emit the clicked signal
    // that would normally run it.
    slotDayEffectiveRB();
}
