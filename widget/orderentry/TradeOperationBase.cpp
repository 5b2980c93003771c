/*
 * Drives an order-entry panel from the choice of an instrument to the confirmation window. A new
 * instrument clears everything first; lot size, last price and account figures then arrive
 * separately. The edits are the source of price and quantity: their change slots derive m_price,
 * m_quantity, ticks, amount and button state. A click runs PlaceOrder, the lot check, the tick
 * check and the confirmation in that order, and a warning on the way pauses the chain until its OK
 * resumes it. Position actions wait in m_pendingAction for the data they need and then enter at
 * the tick check.
 */
#include "TradeOperationBase.h"

#include "CBaseDataManage.h"
#include "CBaseTextEdit.h"
#include "CBaseTradeReqSend.h"
#include "CButtonFactory.h"
#include "CDeployCfg.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CHkCode.h"
#include "CHttpQuoteDataCenter.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CRspStockDetail.h"
#include "CNoContextMenu.h"
#include "CToolTipCenter.h"
#include "CTradeExplainWnd.h"
#include "CUserMngCenter.h"
#include "CTradeStep.h"
#include "CStyleConfig.h"
#include "CToast.h"
#include "NoticeSupport.h"
#include "InputRefusalTip.h"
#include "ItemsDelegate.h"
#include "KestConfig.h"
#include "LocaleNumber.h"
#include "MarketTables.h"
#include "OperationWaringWnd.h"
#include "QuantityValidator.h"
#include "SearchBox.h"
#include "TradeDefinitions.h"
#include "TradeOperationManage.h"
#include "TradeOrderHost.h"
#include "TradeOrderPopupWnd.h"
#include "TradeOrderPromptWnd.h"
#include "WidgetLog.h"
#include "WidgetStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {

const QString kBuyText = QStringLiteral("买入");
const QString kSellText = QStringLiteral("卖出");
const QString kWholeQuantity = QStringLiteral("数量须为整数，不能含小数");
// Besides bounding the validator, this is the floor below which a price counts as missing for the
// amount, the buttons and the order itself.
constexpr double kLowestPrice = 0.001;
constexpr double kHighestPrice = 9999999.999;
constexpr double kFirstTick = 0.001;

QString PriceText(double price, int decimals)
{
    return QString::number(price, 'f', decimals);
}

QString TickText(double tick)
{
    // The shortest text that reads back as the same number: 0.001 stays "0.001" and 5.0 becomes
    // "5".
    return QLocale::c().toString(tick, 'g', QLocale::FloatingPointShortest);
}

QHBoxLayout* Row(int spacing, int margin)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(spacing);
    layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}

} // namespace

TradeOperationBase::TradeOperationBase(CBaseTradeReqSend* sender, int confirmations, QWidget* parent, int firstRow)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_margin(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().account_type == "M")
    , m_firstRow(firstRow)
    , m_lotWarning(new OperationWaringWnd)
    , m_tickWarning(new OperationWaringWnd)
    , m_sender(sender)
    , m_prompts{new TradeOrderPromptWnd(0), new TradeOrderPromptWnd(1)}
{
    // Each window's mode equals its index in the list, which Confirmation(mode) relies on.
    for (int mode = 0; mode < confirmations; ++mode)
        m_confirmations.append(new TradeOrderPopupWnd(mode));
    // Single shot, because the next attempt is started by FiguresFailed once a reply has failed,
    // not by the clock alone.
    m_figuresRetry.setSingleShot(true);
    m_figuresRetry.setInterval(kFiguresRetryFirstMs);
    connect(&m_figuresRetry, &QTimer::timeout, this, [this] {
        if (IsTradable() && isVisible())
            RequestPortfolio();
    });
    setAttribute(Qt::WA_StyledBackground);
    CreateWidgets();
    // Needs the buttons made by CreateWidgets. The signals are connected last, so the texts set
    // while building run none of the slots.
    slotColorModeChange();
    LayoutWidgets();
    ConnectSignals();
    CNoContextMenu::GetInstance()->SetContextMenuPolicy(this);
}

TradeOperationBase::~TradeOperationBase()
{
    // The panel owns the sender handed to its constructor as well as its popups. deleteLater keeps
    // each alive until control is back in the event loop, so one that is just delivering a signal
    // is not destroyed under it.
    m_lotWarning->deleteLater();
    m_tickWarning->deleteLater();
    m_sender->deleteLater();
    for (TradeOrderPopupWnd* popup : qAsConst(m_confirmations))
        popup->deleteLater();
    for (TradeOrderPromptWnd* prompt : m_prompts)
        prompt->deleteLater();
}

TradeOrderPopupWnd* TradeOperationBase::Confirmation(int mode) const
{
    // A panel built with fewer confirmations answers null for the modes it lacks, and
    // ShowConfirmation then does nothing.
    return m_confirmations.value(mode, nullptr);
}

TradeOrderPromptWnd* TradeOperationBase::Prompt(int mode) const
{
    return mode >= 0 && mode < 2 ? m_prompts[mode] : nullptr;
}

QLabel* TradeOperationBase::Caption(const char* text, const char* name)
{
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setObjectName(QLatin1String(name));
    return label;
}

void TradeOperationBase::CreateWidgets()
{
    m_codeTitle = Caption("代码:");
    m_marketTitle = Caption("市场:");
    m_typeTitle = Caption("类型:");
    m_priceTitle = Caption("价格:");
    m_numTitle = Caption("数量:");
    m_amountTitle = Caption("订单金额:");
    m_nameLabel = Caption("----");
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_marketValue = Caption("----", "contentLabel");
    m_amountValue = Caption("0.00", "contentLabel");
    m_refusal = Caption("", "refusalLabel");
    m_refusal->setWordWrap(true);
    m_refusal->setTextFormat(Qt::PlainText);
    m_refusal->hide();

    // The loop takes the members' addresses because it creates the buttons itself. Without a focus
    // policy, a click on a step button leaves the cursor in the edit the user was typing in.
    for (QPushButton** button : {&m_priceDown, &m_priceUp, &m_numDown, &m_numUp}) {
        *button = new QPushButton;
        (*button)->setObjectName(QStringLiteral("operate"));
        (*button)->setFocusPolicy(Qt::NoFocus);
    }
    m_priceDown->setText(QStringLiteral("-%1").arg(TickText(m_downTick)));
    m_priceUp->setText(QStringLiteral("+%1").arg(TickText(m_upTick)));
    m_numDown->setText(QStringLiteral("-%1").arg(m_lotSize));
    m_numUp->setText(QStringLiteral("+%1").arg(m_lotSize));

    CButtonFactory* factory = CButtonFactory::GetInstance();
    const std::pair<QPushButton**, const char*> fractions[] = {
        {&m_quarterBtn, "1/4"}, {&m_thirdBtn, "1/3"}, {&m_halfBtn, "1/2"}, {&m_allBtn, "全仓"}};
    for (const auto& [button, text] : fractions) {
        *button = factory->CreateButton(4, 36, 20);
        (*button)->setText(QString::fromUtf8(text));
    }
    m_buyBtn = factory->CreateButton(1, 95, 30);
    m_buyBtn->setText(kBuyText);
    m_sellBtn = factory->CreateButton(0, 95, 30);
    m_sellBtn->setText(kSellText);
    m_buyBtn->setEnabled(false);
    m_sellBtn->setEnabled(false);

    m_searchBox = new SearchBox(nullptr, 0);
    m_searchBox->setObjectName(QStringLiteral("CodeLineEdit"));
    m_searchBox->showLeadingIcon(false);

    m_priceEdit = new QLineEdit(QStringLiteral("0"));
    m_priceEdit->setObjectName(QStringLiteral("PriceLineEdit"));
    // Every price of a listed instrument, to the tenths of a cent.
    auto* priceValidator = new QDoubleValidator(kLowestPrice, kHighestPrice, 3, m_priceEdit);
    priceValidator->setNotation(QDoubleValidator::StandardNotation);
    priceValidator->setLocale(TradeNumberLocale());
    m_priceEdit->setValidator(priceValidator);
    m_priceEdit->setAlignment(Qt::AlignCenter);
    ExplainRefusedKeys(m_priceEdit, QStringLiteral("价格最多7位整数、3位小数"));

    m_numEdit = new QLineEdit(QStringLiteral("0"));
    m_numEdit->setObjectName(QStringLiteral("NumHandLineEdit"));
    m_numEdit->setValidator(new QuantityValidator(999999999, m_numEdit));
    m_numEdit->setAlignment(Qt::AlignCenter);
    ExplainRefusedKeys(m_numEdit, QStringLiteral("数量须为不超过999,999,999的整数"));

    m_typeCombo = new QComboBox;
    m_typeCombo->setObjectName(QStringLiteral("TradeTypeCombo"));

    for (QWidget** wrapper : {&m_priceWidget, &m_numWidget, &m_typeWidget}) {
        *wrapper = new QWidget;
        (*wrapper)->setObjectName(QStringLiteral("stateWidet"));
        (*wrapper)->setAttribute(Qt::WA_StyledBackground);
    }
}

QHBoxLayout* TradeOperationBase::FigureRow(std::initializer_list<QWidget*> captionsAndValues)
{
    // The widgets must alternate caption and value: an even index is followed by a 5 pixel gap, an
    // odd one by a stretch that pushes the next pair away.
    QHBoxLayout* layout = Row(0, 1);
    int index = 0;
    for (QWidget* widget : captionsAndValues) {
        layout->addWidget(widget);
        if (index++ % 2 == 0)
            layout->addSpacing(5);
        else
            layout->addStretch();
    }
    return layout;
}

void TradeOperationBase::LayoutWidgets()
{
    // Kept as a member because AddQuoteTypeHelp appends its button to this row later.
    m_typeRow = Row(0, 1);
    m_typeRow->addWidget(m_typeCombo);
    m_typeWidget->setLayout(m_typeRow);
    auto* priceLayout = Row(0, 1);
    priceLayout->addWidget(m_priceDown);
    priceLayout->addWidget(m_priceEdit);
    priceLayout->addWidget(m_priceUp);
    m_priceWidget->setLayout(priceLayout);
    auto* numLayout = Row(0, 1);
    numLayout->addWidget(m_numDown);
    numLayout->addWidget(m_numEdit);
    numLayout->addWidget(m_numUp);
    m_numWidget->setLayout(numLayout);

    auto* fractionLayout = Row(5, 0);
    for (QPushButton* button : {m_quarterBtn, m_thirdBtn, m_halfBtn, m_allBtn})
        fractionLayout->addWidget(button);

    // The form occupies the rows from m_firstRow to m_firstRow + 7; rows above and below stay free
    // for whatever else the panel holds.
    const int row = m_firstRow;
    m_grid = new QGridLayout(this);
    m_grid->addWidget(m_codeTitle, row, 0);
    m_grid->addWidget(m_searchBox, row, 1, 1, 5);
    m_grid->addWidget(m_nameLabel, row + 1, 1, 1, 5);
    m_grid->addWidget(m_marketTitle, row + 2, 0);
    m_grid->addWidget(m_marketValue, row + 2, 1, 1, 5);
    m_grid->addWidget(m_typeTitle, row + 3, 0);
    m_grid->addWidget(m_typeWidget, row + 3, 1, 1, 5);
    m_grid->addWidget(m_priceTitle, row + 4, 0);
    m_grid->addWidget(m_priceWidget, row + 4, 1, 1, 5);
    m_grid->addWidget(m_numTitle, row + 5, 0);
    m_grid->addWidget(m_numWidget, row + 5, 1, 1, 5);
    m_grid->addLayout(fractionLayout, row + 6, 1, 1, 5);
    m_grid->addLayout(FigureRow({m_amountTitle, m_amountValue}), row + 7, 0, 1, 5);
}

QPushButton* TradeOperationBase::AddQuoteTypeHelp()
{
    auto* help = new QPushButton;
    help->setObjectName(QStringLiteral("titleBtn"));
    help->setText(QStringLiteral("?"));
    help->setToolTip(QStringLiteral("查看报价类型相关解释"));
    help->setFocusPolicy(Qt::NoFocus);
    CToolTipCenter::GetInstance()->RegisterWidget(1, help);
    m_typeRow->addWidget(help);
    connect(help, &QPushButton::clicked, this, [this] { CTradeExplainWnd::OpenQuoteTypeExplain(this); });
    return help;
}

// Takes two grid rows, the buttons in row and the refusal text in row + 1. The refusal label is
// created without a parent and joins the panel here; shown before that, it would open as a window
// of its own.
void TradeOperationBase::AddButtonRow(int row, int gap)
{
    auto* buttonsLayout = new QHBoxLayout;
    buttonsLayout->addSpacing(5);
    buttonsLayout->addWidget(m_buyBtn);
    buttonsLayout->addSpacing(gap);
    buttonsLayout->addWidget(m_sellBtn);
    buttonsLayout->addStretch();
    m_grid->addLayout(buttonsLayout, row, 0, 1, 6);
    m_grid->addWidget(m_refusal, row + 1, 0, 1, 6);
}

void TradeOperationBase::ConnectSignals()
{
    connect(m_lotWarning, SIGNAL(sigOk()), this, SLOT(slotHandCheckWnd()));
    connect(m_tickWarning, SIGNAL(sigOk()), this, SLOT(slotPriceCheckWnd()));
    connect(m_buyBtn, SIGNAL(clicked(bool)), this, SLOT(slotBuyOk()));
    connect(m_sellBtn, SIGNAL(clicked(bool)), this, SLOT(slotSellOutOk()));
    connect(m_typeCombo, SIGNAL(currentIndexChanged(QString)), this, SLOT(slotSetTradeType()));
    connect(m_searchBox, SIGNAL(sigSearch(QString, QString, QString, QString)), this,
            SLOT(slotSearchDone(QString, QString, QString, QString)));
    // textChanged fires for text set by code as well as for typing, so ShowPrice and ShowQuantity
    // lead through the same slots as the user's input. The textEdited connections below react to
    // typing alone.
    connect(m_priceEdit, SIGNAL(textChanged(QString)), this, SLOT(slotSetPrice()));
    connect(m_numEdit, SIGNAL(textChanged(QString)), this, SLOT(slotSetHandNum()));
    // What the user types replaces a position action still waiting to fill the form.
    for (QLineEdit* edit : {m_priceEdit, m_numEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { m_pendingAction.reset(); });
    connect(CGlobalVar::GetInstance(), SIGNAL(changeColorMode()), this, SLOT(slotColorModeChange()));

    connect(m_priceDown, &QPushButton::clicked, this, [this] { StepPriceBy(0); });
    connect(m_priceUp, &QPushButton::clicked, this, [this] { StepPriceBy(1); });
    connect(m_numDown, &QPushButton::clicked, this, [this] { StepQuantityBy(0); });
    connect(m_numUp, &QPushButton::clicked, this, [this] { StepQuantityBy(1); });
    connect(m_allBtn, &QPushButton::clicked, this, [this] { TakeFraction(1); });
    connect(m_halfBtn, &QPushButton::clicked, this, [this] { TakeFraction(2); });
    connect(m_thirdBtn, &QPushButton::clicked, this, [this] { TakeFraction(3); });
    connect(m_quarterBtn, &QPushButton::clicked, this, [this] { TakeFraction(4); });
    // Only the prompt of margin accounts leads on, to the confirmation with a loan; the OK of
    // prompt 0 is not connected here.
    connect(m_prompts[1], &TradeOrderPromptWnd::sigOk, this, &TradeOperationBase::slotShowLoanPopupt);
    // What the back end refused of this panel's orders stays here, where they were placed.
    for (TradeOrderPopupWnd* popup : qAsConst(m_confirmations)) {
        if (CBaseTradeReqSend* orders = popup->Sender())
            connect(orders, &CBaseTradeReqSend::sigOrderRefused, this, [this](const QString& title, const QString& reason) {
                ShowRefusal(reason.isEmpty() ? title : title + QStringLiteral("：") + reason);
            });
    }
    // The user's next action there ends a refusal shown.
    for (QLineEdit* edit : {m_priceEdit, m_numEdit})
        connect(edit, &QLineEdit::textEdited, this, &TradeOperationBase::ClearRefusal);
    for (QPushButton* button : {m_priceDown, m_priceUp, m_numDown, m_numUp, m_allBtn, m_halfBtn, m_thirdBtn, m_quarterBtn})
        connect(button, &QPushButton::clicked, this, &TradeOperationBase::ClearRefusal);
    // activated comes only from a choice by the user, so refilling the combo for a new instrument
    // does not pass through here.
    connect(m_typeCombo, QOverload<int>::of(&QComboBox::activated), this, &TradeOperationBase::ClearRefusal);
    // Only the reply to this panel's own request, for the instrument it asked about.
    connect(m_sender, &CBaseTradeReqSend::sigPortfolIOSymbolReply, this, &TradeOperationBase::TakeFiguresReply);
    // What can be bought and sold changes with the account's orders and positions.
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Trade_Detail_Refresh, this,
            &TradeOperationBase::RefreshFigures);
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ReqTradeInfo, this, &TradeOperationBase::RefreshFigures);
}

void TradeOperationBase::TakeFiguresReply(const QString& symbol, const QString& exchange, bool accepted,
                                          const QString& refusal)
{
    // A reply that arrives after the user has moved to another instrument carries the old code or
    // market and is dropped.
    if (symbol != m_code || exchange != m_tradeMarket || !IsTradable())
        return;
    if (!accepted) {
        FiguresFailed(refusal);
        return;
    }
    // A success ends the run of failures: the next one starts again from the shortest wait and
    // counts as a first failure.
    m_figuresRetry.stop();
    m_figuresRetry.setInterval(kFiguresRetryFirstMs);
    m_figuresFailure.clear();
    // Set before RunPendingAction, whose ActionReady tests it, and the figures are read before an
    // action may use them.
    m_figuresKnown = true;
    ReadFigures();
    RunPendingAction();
}

// Figures known from an earlier reply stay: they are the instrument's, if older. Either way
// the panel asks again, less often while the failures go on, so that no user action is
// needed to get out of a failure.
void TradeOperationBase::FiguresFailed(const QString& refusal)
{
    // Taken before the text is overwritten: an empty m_figuresFailure is what says that no failure
    // is standing.
    const bool firstFailure = m_figuresFailure.isEmpty();
    // The stored reason must not be empty, since an empty text would read as no failure; a refusal
    // without words therefore gets a general one.
    m_figuresFailure = refusal.isEmpty() ? QStringLiteral("网络异常") : refusal;
    // A hidden panel asks again once it shows (showEvent), not behind the user's back.
    if (!m_figuresRetry.isActive() && isVisible()) {
        // The first failure waits kFiguresRetryFirstMs; each later one doubles the wait, so 1, 2,
        // 4 times that, up to kFiguresRetryLastMs.
        if (!firstFailure)
            m_figuresRetry.setInterval(qMin(m_figuresRetry.interval() * 2, kFiguresRetryLastMs));
        m_figuresRetry.start();
    }
    // A position action held back for the figures ends here, told: run by a later retry it
    // would come up to half a minute later, over what was typed since, with a confirmation
    // nobody asked for then.
    if (m_pendingAction) {
        m_pendingAction.reset();
        Refuse(QStringLiteral("可用资金获取失败：%1\n未能按持仓填写委托，请稍后再试").arg(m_figuresFailure));
        return;
    }
    // The notice shows once per run of failures, on a visible panel, and only while there are no
    // older figures to work with; later failures retry in silence.
    if (!firstFailure || m_figuresKnown || !isVisible())
        return;
    auto* toast = new CToast(this);
    toast->setObjectName(QStringLiteral("figuresFailure"));
    toast->SetIcon(CStyleConfig::GetInstance()->IconToastFail());
    toast->SetText(QStringLiteral("可用资金获取失败：%1\n正在重新获取").arg(m_figuresFailure));
    toast->adjustSize();
    KestNotice::PlaceOver(toast, this);
    toast->ShowFor(3);
}

void TradeOperationBase::Refuse(const QString& reason)
{
    qCInfo(lcKestOrderEntry).noquote() << "order not sent:" << reason;
    ShowRefusal(QStringLiteral("下单失败：") + reason);
}

void TradeOperationBase::ShowRefusal(const QString& text)
{
    // As wide as the panel already is: a long reason wraps rather than widens it.
    const QMargins margins = m_grid->contentsMargins();
    // The size hint counts when the panel is narrower than its layout asks, for instance before it
    // was first laid out.
    const int width = qMax(this->width(), sizeHint().width()) - margins.left() - margins.right();
    m_refusal->setText(text);
    // A wrapping label's height depends on its width, so it is computed for the final width and
    // fixed. The size hint then includes it when ResizeTradeOperation fits the panel.
    m_refusal->setFixedSize(width, m_refusal->heightForWidth(width));
    m_refusal->show();
    ResizeTradeOperation(this);
}

void TradeOperationBase::ClearRefusal()
{
    // isHidden asks about the label itself, not its window, so a refusal standing in a hidden
    // panel is cleared as well. The early return also spares a resize on every keystroke.
    if (m_refusal->isHidden())
        return;
    m_refusal->hide();
    m_refusal->clear();
    // Once the action's own changes are in: the figures it brings decide the size.
    QTimer::singleShot(0, this, [this] { ResizeTradeOperation(this); });
}

void TradeOperationBase::RefuseWithoutFigures(const QString& figure)
{
    // No recorded failure means that the first reply is still awaited, so the user is told to
    // wait; otherwise the reason of the failure is named.
    if (m_figuresFailure.isEmpty())
        Refuse(figure + QStringLiteral("加载中，请稍后再试"));
    else
        Refuse(QStringLiteral("%1获取失败：%2\n正在重新获取，请稍后再试").arg(figure, m_figuresFailure));
}

void TradeOperationBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The retry stopped while the panel was hidden: the figures are asked again now.
    if (!m_figuresFailure.isEmpty() && !m_figuresRetry.isActive() && IsTradable())
        RequestPortfolio();
}

void TradeOperationBase::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_figuresRetry.stop();
}

void TradeOperationBase::RefreshFigures()
{
    if (IsTradable())
        AskFiguresAgain();
}

void TradeOperationBase::slotColorModeChange()
{
    // Buy carries the configured scheme and sell the opposite one, so the two buttons differ in
    // either setting.
    const bool redUp = KestConfig::getInstance()->getColorMode() == QLatin1String("red_up");
    m_buyBtn->setObjectName(QStringLiteral("confirm"));
    m_sellBtn->setObjectName(QStringLiteral("confirm"));
    m_buyBtn->setProperty("colorMode", redUp ? QStringLiteral("red_up") : QStringLiteral("green_up"));
    m_sellBtn->setProperty("colorMode", redUp ? QStringLiteral("green_up") : QStringLiteral("red_up"));
    // Qt does not match style sheet rules again when a property or object name changes, so the
    // buttons are repolished.
    KestPluginStyle::Repolish(m_buyBtn);
    KestPluginStyle::Repolish(m_sellBtn);
}

bool TradeOperationBase::IsMarketOrder() const
{
    // Code 0 stands for no order type and is ruled out before the code is looked up.
    return m_orderTypeCode != 0 && IsMarketOrderCode(m_orderTypeCode);
}

bool TradeOperationBase::IsTradable() const
{
    return !m_sector && !m_code.isEmpty() && !m_tradeMarket.isEmpty();
}

double TradeOperationBase::ReadNumber(const std::string& text)
{
    bool ok = false;
    // Unreadable, infinite and NaN texts all become 0, so a caller cannot tell a missing figure
    // from a real zero.
    const double value = QLocale::c().toDouble(QString::fromStdString(text).trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

int TradeOperationBase::SharesFor(double amount, double price)
{
    return WholeLotsFor(amount, price, 1);
}

int TradeOperationBase::WholeLotsFor(double amount, double price, int lot)
{
    // The price test is negated so that NaN fails it too; it also keeps the division below away
    // from 0.
    if (!(price >= kLowestPrice) || lot < 1 || !std::isfinite(amount) || amount <= 0)
        return 0;
    const double shares = std::floor(amount / price);
    // An amount of 10000 at price 3.3 gives 3030 shares, and with a lot of 100 that is 30 lots, or
    // 3000. A result too large for an int is cut to the largest whole number of lots that fits,
    // 2147483600 for a lot of 100.
    const double lots = std::floor(shares / lot) * lot;
    return lots >= double(INT_MAX) ? (INT_MAX / lot) * lot : int(lots);
}

// Everything that belongs to an instrument goes before anything of the next one arrives.
void TradeOperationBase::ClearInstrument()
{
    ClearRefusal();
    m_nameLabel->clear();
    // Stays true until the first last price arrives; meanwhile the buttons are closed and position
    // actions wait.
    m_firstPrice = true;
    m_code.clear();
    m_tradeMarket.clear();
    m_sector = false;
    m_price = 0;
    m_lastPrice = 0;
    m_lotSize = 1;
    m_lotKnown = false;
    m_upTick = kFirstTick;
    m_downTick = kFirstTick;
    m_orderTypeCode = 0;
    m_maxQuantity = 0;
    m_sellableQuantity = 0;
    m_availableCash = 0;
    m_buyingPower = 0;
    m_fraction = 0;
    // A waiting action was meant for the instrument that is leaving; kept, it would fill the next
    // one's form.
    m_pendingAction.reset();
    m_figuresKnown = false;
    m_figuresFailure.clear();
    m_figuresRetry.stop();
    m_figuresRetry.setInterval(kFiguresRetryFirstMs);
    m_numDown->setText(QStringLiteral("-%1").arg(m_lotSize));
    m_numUp->setText(QStringLiteral("+%1").arg(m_lotSize));
    ClearFigures();
    {
        // Blocked, or emptying the combo would run slotSetTradeType in the middle of the clearing.
        const QSignalBlocker blockType(m_typeCombo);
        m_typeCombo->clear();
    }
    {
        const QSignalBlocker blockPrice(m_priceEdit);
        m_priceEdit->setEnabled(true);
        m_priceEdit->setText(QStringLiteral("0"));
    }
    m_priceDown->setEnabled(true);
    m_priceUp->setEnabled(true);
    m_amountTitle->setText(QStringLiteral("订单金额:"));
    // Not blocked: if the text changes, slotSetHandNum runs and brings m_quantity, the amount and
    // the buttons back to their empty state.
    ShowQuantity(0);
    UpdatePriceSteps();
}

void TradeOperationBase::slotChangeTradeInstrument(instrument_key key)
{
    ClearInstrument();
    m_instrument = key;
    const QString exchange = key.exchange.toUpper();
    const QString market = ExchangeToTradeMarket.value(exchange);
    // An exchange without a trade market leaves the panel cleared and without a code, so
    // IsTradable stays false and quotes that still arrive are ignored.
    if (market.isEmpty()) {
        UpdateButtons();
        return;
    }
    m_tradeMarket = market;
    m_code = key.code;
    m_sector = exchange == QLatin1String("USSECTOR") || exchange == QLatin1String("HKSECTOR");

    const QString marketText = MarketText(market);
    if (market == QLatin1String("HKEX")) {
        m_code = CHkCode::ToTradeCode(m_code);
    } else if (market == QLatin1String("SHA") || market == QLatin1String("SZA")) {
        // The mainland lot is fixed, so it is known at once; for the other markets m_lotKnown
        // waits for slotUpdateHandNum.
        m_lotSize = 100;
        m_lotKnown = true;
        m_numDown->setText(QStringLiteral("-%1").arg(m_lotSize));
        m_numUp->setText(QStringLiteral("+%1").arg(m_lotSize));
    }
    m_marketValue->setText(marketText);
    // Comes after m_tradeMarket is set, because slotSetTradeType, run inside, looks up the order
    // type's code by market.
    RebuildOrderTypes(marketText);
    {
        const QSignalBlocker blockSearch(m_searchBox);
        m_searchBox->setText(m_code + QLatin1Char('.') + TradeMarketSuffixes.value(market));
    }
    ShowQuantity(0);
    // A sector is shown but not traded, so no account figures are asked for it.
    if (!m_sector) {
        RequestPortfolio();
        InstrumentTaken(exchange);
    }
    TradeOperationManage::GetPriceTick(m_price, &m_downTick, &m_upTick, m_tradeMarket);
    UpdatePriceSteps();
    UpdateButtons();
    // The quote library may have handed out the instrument's cached quote before this
    // clear; it is not sent again.
    if (m_host)
        ApplyKnownQuote(m_host->KnownQuote(key));
}

TradeOrderHost* TradeOperationBase::Host() const
{
    return m_host;
}

void TradeOperationBase::FollowHost(TradeOrderHost* host)
{
    // Following the same host again must stop here, or each of its signals would be connected a
    // second time and run its slot twice.
    if (!host || host == m_host)
        return;
    if (m_host)
        disconnect(m_host, nullptr, this, nullptr);
    m_host = host;
    connect(host, &TradeOrderHost::sigInstrument, this, &TradeOperationBase::slotChangeTradeInstrument);
    connect(host, &TradeOrderHost::sigLotSize, this, &TradeOperationBase::slotUpdateHandNum);
    connect(host, &TradeOrderHost::sigLastPrice, this, &TradeOperationBase::slotUpdateLastPrice);
    connect(host, &TradeOrderHost::sigBookPrice, this, &TradeOperationBase::slotUpdatePrice);
    connect(host, &TradeOrderHost::sigBookVolume, this, &TradeOperationBase::slotUpdateVolume);
    ConnectHost(host);
    // Whatever the panel showed belonged to the host it followed before.
    const instrument_key traded = host->Instrument();
    // Run even for an empty instrument, for the sake of the clearing at its start. The search text
    // needs its own clear below, since the slot returns before it would write there.
    slotChangeTradeInstrument(traded);
    if (traded.code.isEmpty()) {
        const QSignalBlocker blockSearch(m_searchBox);
        m_searchBox->clear();
    }
}

void TradeOperationBase::ApplyKnownQuote(const TradeOperationManage::TradeQuote& quote)
{
    // Each part may be absent. Those present go through the slots that live quotes use, so a
    // cached value has the same effects as a fresh one.
    if (quote.lotSize)
        slotUpdateHandNum(*quote.lotSize, quote.name);
    if (quote.lastPrice)
        slotUpdateLastPrice(*quote.lastPrice);
}

QString TradeOperationBase::MarketText(const QString& tradeMarket) const
{
    if (tradeMarket == QLatin1String("US"))
        return QStringLiteral("美股");
    if (tradeMarket == QLatin1String("HKEX"))
        return QStringLiteral("港股");
    if (tradeMarket == QLatin1String("SHA"))
        return QStringLiteral("沪港通");
    if (tradeMarket == QLatin1String("SZA"))
        return QStringLiteral("深港通");
    return QString();
}

void TradeOperationBase::RequestPortfolio()
{
    m_sender->PortfolIOSymbol(m_code, m_tradeMarket);
}

void TradeOperationBase::RebuildOrderTypes(const QString& marketText)
{
    {
        const QSignalBlocker blockType(m_typeCombo);
        m_typeCombo->clear();
        m_typeCombo->addItems(OrderTypesFor(marketText));
        // The combo deletes the delegate it had.
        m_typeCombo->setItemDelegate(new ItemsDelegate(m_typeCombo));
        m_typeCombo->setCurrentIndex(0);
    }
    // Called directly because the signals were blocked: the slot runs once for the finished list
    // instead of at each step of refilling it.
    slotSetTradeType();
}

void TradeOperationBase::slotSetTradeType()
{
    const QString type = m_typeCombo->currentText();
    m_amountTitle->clear();
    m_orderTypeCode = type.isEmpty() || m_tradeMarket.isEmpty() ? 0 : OrderTypeCodeFor(m_tradeMarket, type);
    if (IsMarketOrder()) {
        m_amountTitle->setText(QStringLiteral("订单金额(预估):"));
        {
            // Blocked, or slotSetPrice would read the empty text as price 0 and derive the ticks
            // and the amount from it.
            const QSignalBlocker blockPrice(m_priceEdit);
            m_priceEdit->clear();
        }
        m_priceEdit->setEnabled(false);
        m_priceDown->setEnabled(false);
        m_priceUp->setEnabled(false);
        // While a market order is chosen, m_price follows the last price, and the amount and the
        // maximum are estimated from it.
        m_price = m_lastPrice;
        UpdateAmount();
        UpdateMaxQuantities();
        UpdateButtons();
        return;
    }
    m_amountTitle->setText(QStringLiteral("订单金额:"));
    // Only a switch back from a market order finds the edit disabled and empty and has to refill
    // it; a change between two limit types leaves the typed price alone.
    const bool wasDisabled = !m_priceEdit->isEnabled();
    m_priceEdit->setEnabled(true);
    m_priceDown->setEnabled(true);
    m_priceUp->setEnabled(true);
    if (wasDisabled)
        ShowPrice(m_price); // the last price the market order showed
    UpdateButtons();
}

void TradeOperationBase::ShowPrice(double price)
{
    m_priceEdit->setText(PriceText(price, ShownDecimals(price)));
}

// Fewer decimals than three only where they hold the whole price: a price between the
// points of a future is shown as it is sent.
int TradeOperationBase::ShownDecimals(double price) const
{
    // With PriceDecimals() at 2, the price 12.34 is shown as it is, while 12.345 would change by
    // about 0.005 and is shown with three. The margin of 1e-9 absorbs the rounding of doubles.
    const int decimals = PriceDecimals();
    if (decimals < 3 && std::abs(PriceText(price, decimals).toDouble() - price) > 1e-9)
        return 3;
    return decimals;
}

void TradeOperationBase::ShowQuantity(int quantity)
{
    m_numEdit->setText(FormatLocaleNumber(QString::number(quantity), 0));
}

void TradeOperationBase::slotSetPrice()
{
    bool ok = false;
    const double price = QLocale::c().toDouble(RemoveThousandsSeparator(m_priceEdit->text()), &ok);
    // Empty or unreadable text counts as price 0, which closes the buttons of a limit order.
    m_price = ok && std::isfinite(price) ? price : 0.0;
    // The ticks are looked up for every new price, since a price that enters another band has
    // other steps; the step buttons' captions follow below.
    TradeOperationManage::GetPriceTick(m_price, &m_downTick, &m_upTick, m_tradeMarket);
    UpdateAmount();
    UpdatePriceSteps();
    UpdateMaxQuantities();
    UpdateButtons();
}

void TradeOperationBase::SetTicks(double downTick, double upTick)
{
    m_downTick = downTick;
    m_upTick = upTick;
    UpdatePriceSteps();
}

void TradeOperationBase::UpdatePriceSteps()
{
    m_priceDown->setText(QStringLiteral("-%1").arg(TickText(m_downTick)));
    m_priceUp->setText(QStringLiteral("+%1").arg(TickText(m_upTick)));
}

void TradeOperationBase::slotSetHandNum()
{
    // A quantity that did not come from a fraction button ends the fraction, which is reported
    // with the order click.
    if (!m_fractionUpdate)
        m_fraction = 0;
    if (QuantityValidator::HasFraction(m_numEdit->text())) {
        // A fraction counts as no quantity: the text stays for the user to correct while the 0
        // keeps both buttons closed.
        m_quantity = 0;
        ShowInputRefusal(m_numEdit, kWholeQuantity);
        UpdateAmount();
        UpdateButtons();
        return;
    }
    bool ok = false;
    const qulonglong quantity = RemoveThousandsSeparator(m_numEdit->text()).toULongLong(&ok);
    // Capped before the cast, so a number beyond INT_MAX does not wrap to a wrong or negative
    // quantity.
    m_quantity = ok ? int(qMin<qulonglong>(quantity, INT_MAX)) : 0;
    {
        // Writes the number back with digit grouping, "1234567" as "1,234,567". The blocker keeps
        // this from calling the slot again; text that is no number is left as typed.
        const QSignalBlocker blockNum(m_numEdit);
        if (ok)
            m_numEdit->setText(FormatLocaleNumber(QString::number(m_quantity), 0));
    }
    UpdateAmount();
    UpdateButtons();
}

// Buy and Sell go together: enabled only for a tradable instrument whose lot and last
// price are known, with an order type, a quantity above 0 and, for a limit order, a price
// of at least 0.001.
void TradeOperationBase::UpdateButtons()
{
    const bool priceReady = IsMarketOrder() ? m_lastPrice > 0 : m_price >= kLowestPrice;
    const bool enabled = IsTradable() && m_lotKnown && !m_firstPrice && m_orderTypeCode != 0 && m_quantity > 0
                         && priceReady;
    m_buyBtn->setEnabled(enabled);
    m_sellBtn->setEnabled(enabled);
    const QString reason = enabled ? QString() : DisabledReason();
    m_buyBtn->setToolTip(reason);
    m_sellBtn->setToolTip(reason);
}

QString TradeOperationBase::DisabledReason() const
{
    // The tests go from the instrument down to the fields, and the first that fails gives the
    // hint. Once all of them pass, only the price can still be missing, hence the last return.
    if (m_code.isEmpty() || m_tradeMarket.isEmpty())
        return QStringLiteral("请选择可交易的股票");
    if (m_sector)
        return QStringLiteral("概念股票不支持交易");
    if (m_orderTypeCode == 0)
        return QStringLiteral("该市场不支持下单");
    if (!m_lotKnown || m_firstPrice)
        return QStringLiteral("行情加载中");
    if (QuantityValidator::HasFraction(m_numEdit->text()))
        return kWholeQuantity;
    if (m_quantity <= 0)
        return QStringLiteral("请填写数量");
    return QStringLiteral("请填写价格");
}

void TradeOperationBase::UpdateAmount()
{
    // Multiplied as doubles, since quantity times price may exceed an int.
    m_amount = double(m_quantity) * m_price * AmountMultiplier();
    // An amount that is practically zero shows as dashes rather than as 0.00, but m_amount keeps
    // its value for AmountUpdated, which runs in either case.
    if (m_amount < double(FLT_MIN) || m_price < kLowestPrice)
        m_amountValue->setText(QStringLiteral("----"));
    else
        m_amountValue->setText(FormatLocaleMoney(m_amount));
    AmountUpdated();
}

void TradeOperationBase::StepPriceBy(int direction)
{
    bool ok = false;
    // Steps from the text shown, with 0 for down and 1 for up. ShowPrice then runs slotSetPrice,
    // so the next step already uses the ticks of the new price.
    const double shown = QLocale::c().toDouble(RemoveThousandsSeparator(m_priceEdit->text()), &ok);
    double result = 0;
    if (!TradeOperationManage::StepPrice(ok ? shown : 0.0, direction == 0 ? m_downTick : m_upTick, direction, &result))
        return;
    ShowPrice(result);
}

void TradeOperationBase::StepQuantityBy(int direction)
{
    // Reset here as well because slotSetHandNum does so only when the text changes, and a step may
    // be refused.
    m_fraction = 0;
    int result = 0;
    if (!TradeOperationManage::StepQuantity(m_quantity, m_lotSize, direction, &result))
        return;
    ShowQuantity(result);
}

void TradeOperationBase::TakeFraction(int fraction)
{
    UpdateMaxQuantities();
    // A maximum of 1000 with fraction 3 and lot 100 gives 333, then 3 lots, so 300. Dividing first
    // and rounding to lots second keeps the result within the fraction.
    const int quantity = m_maxQuantity < 0 || m_lotSize < 1 ? 0 : ((m_maxQuantity / fraction) / m_lotSize) * m_lotSize;
    // Tells slotSetHandNum, which runs inside ShowQuantity, that the change comes from a fraction
    // button. m_fraction is set afterwards, so it is recorded even if the text stays the same.
    m_fractionUpdate = true;
    ShowQuantity(quantity);
    m_fractionUpdate = false;
    m_fraction = fraction;
}

void TradeOperationBase::slotUpdateHandNum(int lotSize, QString shareName)
{
    // A lot below 1 is dropped because m_lotSize serves as a divisor in TakeFraction and
    // ApplyPositionAction.
    if (m_code.isEmpty() || lotSize < 1)
        return;
    m_lotSize = lotSize;
    m_lotKnown = true;
    m_numDown->setText(QStringLiteral("-%1").arg(m_lotSize));
    m_numUp->setText(QStringLiteral("+%1").arg(m_lotSize));
    m_nameLabel->setText(shareName);
    UpdateMaxQuantities();
    UpdateButtons();
    RunPendingAction();
}

void TradeOperationBase::slotUpdateLastPrice(double lastPrice)
{
    if (m_code.isEmpty() || !(lastPrice > 0))
        return;
    m_lastPrice = lastPrice;
    // Only a market order follows each quote; for a limit order the price in the edit stays the
    // user's.
    if (IsMarketOrder()) {
        m_price = m_lastPrice;
        UpdateAmount();
        UpdateMaxQuantities();
    }
    if (m_firstPrice) {
        m_firstPrice = false;
        // The first quote fills in the limit price once, unless a position action is waiting:
        // ApplyPositionAction is about to write its own. m_firstPrice must be false by then, or
        // ActionReady would hold the action back.
        if (!IsMarketOrder() && !m_pendingAction) {
            ShowPrice(PriceOnTick(lastPrice)); // runs slotSetPrice
        } else {
            TradeOperationManage::GetPriceTick(m_price, &m_downTick, &m_upTick, m_tradeMarket);
            UpdatePriceSteps();
        }
        RunPendingAction();
    }
    UpdateButtons();
}

// A price the panel writes itself is one the exchange takes: the last price on its tick.
double TradeOperationBase::PriceOnTick(double price) const
{
    // Local copies, so that rounding some price leaves the ticks behind the step buttons
    // unchanged.
    double downTick = m_downTick;
    double upTick = m_upTick;
    TradeOperationManage::GetPriceTick(price, &downTick, &upTick, m_tradeMarket);
    return TradeOperationManage::NearestOnTick(price, downTick);
}

// Within a band both ticks are the band's, and the bands' edges lie on both grids: rounding
// with the tick of the price itself never leaves its band.
double TradeOperationBase::PriceTowardSide(double price, bool buy) const
{
    double downTick = m_downTick;
    double upTick = m_upTick;
    TradeOperationManage::GetPriceTick(price, &downTick, &upTick, m_tradeMarket);
    return TradeOperationManage::OnTickToward(price, downTick, buy);
}

void TradeOperationBase::slotUpdatePrice(QString price)
{
    // The edit is disabled for market orders, so a click on a book price has no effect there.
    if (price.isEmpty() || !m_priceEdit->isEnabled())
        return;
    ClearRefusal();
    // setText bypasses the validator; slotSetPrice reads whatever arrives and takes unreadable
    // text as 0.
    m_priceEdit->setText(price);
}

void TradeOperationBase::slotUpdateVolume(QString Volume)
{
    if (Volume.isEmpty())
        return;
    ClearRefusal();
    m_numEdit->setText(TradeOperationManage::ExpandVolumeText(Volume));
}

void TradeOperationBase::slotSearchDone(QString sMarket, QString sCode, QString sName, QString sExchange)
{
    // Four empty texts mean that the search brought no instrument: the labels are reset while the
    // host's instrument stays as it is.
    if (sMarket.isEmpty() && sCode.isEmpty() && sName.isEmpty() && sExchange.isEmpty()) {
        m_nameLabel->setText(QStringLiteral("----"));
        m_marketValue->setText(QStringLiteral("----"));
        return;
    }
    const QString suffix = TradeMarketSuffixes.contains(sExchange) ? TradeMarketSuffixes.value(sExchange) : sExchange;
    const QString marketText = TradeMarketNames.contains(sExchange) ? TradeMarketNames.value(sExchange) : sExchange;
    {
        const QSignalBlocker blockSearch(m_searchBox);
        m_searchBox->setText(sCode + QLatin1Char('.') + suffix);
    }
    // The host can answer with sigInstrument, whose slot clears the name label. The name and
    // market texts are therefore written after this call, not before.
    if (m_host)
        m_host->SetInstrument(instrument_key(sMarket, CHkCode::ToQuoteCode(sMarket, sCode), QString()));
    m_nameLabel->setText(sName);
    m_marketValue->setText(marketText);
    InstrumentSearched();
}

void TradeOperationBase::slotBuyOk()
{
    PlaceOrder(true);
}

void TradeOperationBase::slotSellOutOk()
{
    PlaceOrder(false);
}

void TradeOperationBase::PlaceOrder(bool buy)
{
    ClearRefusal();
    // Kept in a member because a warning may interrupt the chain; slotPriceCheckWnd reads the side
    // when the user goes on.
    m_buySide = buy;
    TradeOperationManage::ReportOrderClick(m_code, m_orderTypeCode, m_fraction, buy ? kBuyText : kSellText);
    if (!IsTradable()) {
        Refuse(m_sector ? QStringLiteral("概念股票不支持交易") : QStringLiteral("请选择可交易的股票"));
        return;
    }
    // The order goes at the price the panel shows: a later quote never rewrites it here.
    if (!HasQuantityAndPrice() || !PositionChecksPass())
        return;
    RunLotCheck();
}

void TradeOperationBase::RunLotCheck()
{
    // An unknown lot is passed as 0, because m_lotSize then holds its initial 1 and would look
    // like a real lot.
    const bool lotOk = PassesCheck(TradeOperationManage::CheckLotSize(m_quantity, m_lotKnown ? m_lotSize : 0),
                                   m_lotWarning, QStringLiteral("每手股数未知"),
                                   TradeOperationManage::LotSizeWarningText(m_nameLabel->text(), m_code, m_lotSize,
                                                                            m_quantity));
    if (lotOk)
        RunTickCheck();
}

bool TradeOperationBase::HasQuantityAndPrice()
{
    if (m_quantity <= 0) {
        Refuse(QStringLiteral("数量须大于0"));
        return false;
    }
    // For a market order m_price is the last price, so an order without a quote is stopped here
    // too.
    if (!(m_price >= kLowestPrice)) {
        Refuse(QStringLiteral("价格须大于0"));
        return false;
    }
    return true;
}

// Whether the order goes on at once; otherwise the refusal or the warning shows (the
// warning's "继续" goes on).
bool TradeOperationBase::PassesCheck(int result, OperationWaringWnd* warning, const QString& refusal,
                                     const QString& warningHtml)
{
    // Only Check_Ok lets the caller continue in the same call. A warning answers false although
    // the order may still go on, later, through the warning's sigOk.
    switch (result) {
    case TradeOperationManage::Check_Ok:
        return true;
    case TradeOperationManage::Check_Warn:
        warning->GetTextEdit()->clear();
        warning->GetTextEdit()->setHtml(warningHtml);
        warning->show();
        warning->raise();
        return false;
    default:
        Refuse(refusal);
        return false;
    }
}

void TradeOperationBase::slotHandCheckWnd()
{
    m_lotWarning->close();
    RunTickCheck();
}

void TradeOperationBase::RunTickCheck()
{
    // A market order carries no price of the user's to check.
    if (IsMarketOrder()) {
        slotPriceCheckWnd();
        return;
    }
    if (PassesCheck(TradeOperationManage::CheckTickSize(m_price, m_downTick), m_tickWarning,
                    QStringLiteral("价格最小单位未知"),
                    TradeOperationManage::TickSizeWarningText(m_nameLabel->text(), m_code, m_downTick, m_price)))
        slotPriceCheckWnd();
}

void TradeOperationBase::slotPriceCheckWnd()
{
    // Reached both directly from RunTickCheck and from the warning's OK, so the window may or may
    // not be open.
    if (m_tickWarning->isVisible())
        m_tickWarning->close();
    if (m_buySide)
        ConfirmBuy();
    else
        ConfirmSell();
}

void TradeOperationBase::ConfirmBuy()
{
    // No zeros taken for the account's cash: a shortfall is told only from its figures.
    if (!m_figuresKnown) {
        RefuseWithoutFigures(QStringLiteral("可用资金"));
        return;
    }
    // More than the account can pay for: a margin account is asked about a loan, and its OK
    // continues in slotShowLoanPopupt. Any other account gets the hint about opening margin
    // trading, and the chain ends.
    if (m_quantity > m_maxQuantity) {
        TradeOrderPromptWnd* prompt = m_margin ? m_prompts[1] : m_prompts[0];
        prompt->setTitleWnd(QStringLiteral("融资提醒"));
        if (m_margin)
            prompt->setText(QStringLiteral("可用现金不足，不足部分是否用借款买入?"));
        else
            prompt->setText(QStringLiteral("可用现金不足，建议申请开通融资业务.\r\n详询客服热线:")
                            + QString::fromStdString(CDeployCfg::GetInstance()->GetServiceHotline()));
        prompt->show();
        prompt->raise();
        return;
    }
    ShowConfirmation(0, kBuyText);
}

void TradeOperationBase::ConfirmSell()
{
    ShowConfirmation(2, kSellText);
}

// The mode is the window's index: 0 for a buy, 1 for a buy with a loan, 2 for a sell. The loan
// window is opened by slotShowLoanPopupt instead.
void TradeOperationBase::ShowConfirmation(int mode, const QString& direction)
{
    TradeOrderPopupWnd* popup = Confirmation(mode);
    if (!popup)
        return;
    FillConfirmation(popup, direction);
    popup->show();
    popup->raise();
    popup->activateWindow();
}

void TradeOperationBase::slotShowLoanPopupt()
{
    // Indexed directly, so this needs a panel built with at least two confirmations.
    TradeOrderPopupWnd* popup = m_confirmations[1];
    FillConfirmation(popup, kBuyText);
    // Cash already owed (a negative balance) is not borrowed again: the loan never exceeds the order.
    const double loan = double(m_quantity) * m_price - std::max(m_availableCash, 0.0);
    // 1000 shares at 12.00 with 5000 in cash need a loan of 7000; with cash of -300 it is the full
    // 12000.
    popup->setLoanAmount(FormatLocaleMoney(loan));
    popup->show();
    popup->raise();
    popup->activateWindow();
}

void TradeOperationBase::FillConfirmation(TradeOrderPopupWnd* popup, const QString& direction)
{
    // The order type is applied again first: a market order takes the last price now.
    const int typeCode = m_orderTypeCode;
    if (IsMarketOrder()) {
        m_price = m_lastPrice;
        UpdateAmount();
    }
    // The windows are reused from one order to the next, so the previous order's entries go first.
    popup->Clear();
    popup->setTitleText(QStringLiteral("下单确认"));
    popup->setOrderType(m_typeCombo->currentText() + QStringLiteral("盘"));
    popup->setDirection(direction);
    popup->setCode(m_code);
    popup->setName(m_nameLabel->text());
    popup->setPrice(m_price, ShownDecimals(m_price));
    popup->setQuantity(m_quantity);
    // Takes the text of the panel's label, which is why UpdateAmount has to run above once a
    // market order has moved to the latest price.
    popup->setAmount(m_amountValue->text());
    popup->setMarket(m_tradeMarket);
    popup->setOrderTypeCode(typeCode);
    CompleteConfirmation(popup);
}

void TradeOperationBase::TakePositionAction(const PositionAction& action)
{
    // The position's instrument has just become the trade instrument (again): its lot, its
    // price and the account's figures for it may not be known yet. The action waits for
    // them; the form then takes its side and the latest quote rather than the pre-fill.
    if (!TakesPositionActions())
        return;
    ClearRefusal();
    if (!ActionReady()) {
        if (m_code.isEmpty())
            return;
        // Only one action waits at a time: a later one replaces it, and typing into either edit or
        // a failed request for the figures drops it.
        m_pendingAction = action;
        return;
    }
    ApplyPositionAction(action);
}

// The list the user acted in is in the active window: a panel there takes the action. Without
// an active window (or one without a panel) every panel that shows does.
bool TradeOperationBase::TakesPositionActions() const
{
    if (!isVisible())
        return false;
    const QWidget* active = QApplication::activeWindow();
    if (!active || active == window())
        return true;
    // findChildren leaves out the window itself, which may be a panel, so it is added by hand. The
    // cast gives null for any other window, hence the null test below.
    QList<const TradeOperationBase*> panels = active->findChildren<const TradeOperationBase*>();
    panels << qobject_cast<const TradeOperationBase*>(active);
    return std::none_of(panels.begin(), panels.end(),
                        [](const TradeOperationBase* panel) { return panel && panel->isVisible(); });
}

bool TradeOperationBase::ActionReady() const
{
    // The lot is needed to round the quantity and a last price to set the price; the figures count
    // only for panels that say they need them.
    return m_lotKnown && !m_firstPrice && (m_figuresKnown || !ActionNeedsFigures());
}

void TradeOperationBase::RunPendingAction()
{
    if (!m_pendingAction || !ActionReady())
        return;
    // Copied and cleared before it is applied, so that a slot set off by filling the form does not
    // find it still waiting.
    const PositionAction action = *m_pendingAction;
    m_pendingAction.reset();
    ApplyPositionAction(action);
}

// With action.position set the side is sell and the quantity is taken as given; otherwise it is a
// buy of the absolute value, so -500 means buying 500. The widening to 64 bits matters for
// INT_MIN, whose absolute value does not fit an int.
void TradeOperationBase::PositionSide(const PositionAction& action, bool* buy, int* quantity) const
{
    *buy = !action.position;
    *quantity = action.position ? action.handNum : int(qMin<qint64>(qAbs(qint64(action.handNum)), INT_MAX));
}

void TradeOperationBase::ApplyPositionAction(const PositionAction& action)
{
    int hand = 0;
    PositionSide(action, &m_buySide, &hand);
    // The latest quote (the row's price may be older), on the tick toward the closing side.
    ShowPrice(PriceTowardSide(m_lastPrice > 0 ? m_lastPrice : action.price, m_buySide));
    m_nameLabel->setText(action.name);
    // Rounded down to whole lots: 250 with a lot of 100 gives 200. That is why the action can skip
    // the lot check; a holding below one lot becomes 0 and is refused by HasQuantityAndPrice.
    ShowQuantity(m_lotSize * (hand / m_lotSize));
    // Called explicitly because an edit that already holds the same text sends no change signal.
    UpdateAmount();
    ContinuePositionAction();
}

void TradeOperationBase::ContinuePositionAction()
{
    if (HasQuantityAndPrice())
        RunTickCheck();
}

std::shared_ptr<CRspStockDetail> TradeOperationBase::ShownStockDetail() const
{
    if (m_code.isEmpty())
        return nullptr;
    // Any link of this chain may be missing and then yields null. lock() returns an owning
    // pointer, so the reply stays alive for as long as the caller holds it.
    CRequestObj* handicap = GetQuoteAPI()->GetTradeHandicapObj();
    std::shared_ptr<CRspStockDetail> reply =
        handicap && handicap->GetHttpRequest() ? handicap->GetHttpRequest()->GetStockDetail().lock() : nullptr;
    // The reply at hand may still belong to an earlier instrument, so it is returned only if it
    // has details for this code and market.
    return reply && reply->HasStockDetail(m_code.toStdString(), m_tradeMarket.toStdString()) ? reply : nullptr;
}
