#include "PositionWidget.h"

#include "CGetTradeClientToken.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CReqPortfolIO.h"
#include "CReqPortfolioIB.h"
#include "CReqPortfolioST.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CToast.h"
#include "CTradeStep.h"
#include "CUserMngCenter.h"
#include "DelayRequest.h"
#include "MarketTables.h"
#include "Position.h"
#include "PositionObserverSteps.h"
#include "PositionQuoteHandler.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <type_traits>

namespace {

constexpr int kEmptyHintTop = 50;
constexpr int kRefusalSeconds = 3;

struct HeaderColumn
{
    const char* name;
    const char* text;
    int width;
};

const HeaderColumn kHeaderColumns[] = {
    // As wide as the row's columns below them (Position), so that grouped amounts fit.
    {"header_code", "代码", 126},    {"header_name", "名称", 90},    {"header_pos", "持有数量", 80},
    {"header_avail", "可卖数量", 80}, {"header_profit", "参考盈亏", 100}, {"header_ratio", "盈亏比例", 80},
    {"header_amount", "市值(保证金)", 115}, {"header_price", "现价", 100}, {"header_cost", "参考成本", 90},
};

struct ActionButton
{
    const char* name;
    const char* text;
};

const ActionButton kActions[] = {
    {"action_stop", "止盈止损"}, {"action_cls14", "平1/4"}, {"action_cls13", "平1/3"},
    {"action_cls12", "平1/2"},   {"action_cls", "全平"},
};

EmBroker CurrentBroker()
{
    return CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type;
}

bool IsMainlandAShare(const QString& market)
{
    const QString group = ExchangeToTradeMarket.value(market.toUpper());
    return group == QLatin1String("SHA") || group == QLatin1String("SZA");
}

template <class TReq>
void SendPositionRequest(PositionWidget* receiver, bool withTradeToken)
{
    TReq& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<TReq>();
    request.token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    if constexpr (!std::is_same_v<TReq, CReqPortfolioST>) {
        if (withTradeToken)
            request.tradeToken = CGetTradeClientToken::GetInstance()->GetTradeClientToken();
    }
    QObject::connect(&request, &CHttpRequest::SigResponse, receiver, &PositionWidget::getPositionDetails);
    DelayRequest::getInstance()->registerReqObj(&request);
}

} // namespace

PositionWidget::PositionWidget(QWidget* parent)
    : QScrollArea(parent)
    , m_store(MakePositionStore())
    , m_handler(std::make_unique<PositionQuoteHandler>())
{
    qRegisterMetaType<QSet<instrument_key>>("QSet<instrument_key>&");
    qRegisterMetaType<instrument_key>("instrument_key");
    BuildForm();

    connect(m_rowGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PositionWidget::sltPositionGroupBtnClicked);
    connect(m_actionButtons, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PositionWidget::sltStopPlBtnClicked);
    connect(this, &PositionWidget::sigUpdatePosition, this, &PositionWidget::updatePositionItem);
    connect(m_handler.get(), &PositionQuoteHandler::sigItemPrice, this, &PositionWidget::updatePositionItemDyna,
            Qt::QueuedConnection);
    // Key sets cross by value: the names spell the references the signals declare.
    connect(this, SIGNAL(sigSubscribeSet(QSet<instrument_key>&)), m_handler.get(),
            SLOT(SubscribeQuoteSet(QSet<instrument_key>&)), Qt::QueuedConnection);
    connect(this, SIGNAL(sigUnsubscribeSet(QSet<instrument_key>&)), m_handler.get(),
            SLOT(UnsubscribeQuoteSet(QSet<instrument_key>&)), Qt::QueuedConnection);
    connect(this, &PositionWidget::sigUnsubscribeAll, m_handler.get(), &PositionQuoteHandler::UnsubscribeQuoteAll,
            Qt::QueuedConnection);
    connect(m_rowArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &PositionWidget::updateSubscribe);
    connect(this, &PositionWidget::sigUpdateSubscribe, this, &PositionWidget::updateSubscribe, Qt::QueuedConnection);
    connect(m_rowGroup, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled), this,
            &PositionWidget::itemToggled);
    connect(m_actionButtons, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PositionWidget::toggledItemClose);
    connect(m_actionButtons, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PositionWidget::sendSensorsData);
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Trade_Detail_Refresh, this,
            &PositionWidget::reqPositionDetails);

    reqPositionDetails();
}

PositionWidget::~PositionWidget() = default;

void PositionWidget::BuildForm()
{
    setObjectName(QStringLiteral("position_widget"));
    setWindowTitle(QStringLiteral("ScrollArea"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setMinimumSize(0, 0);

    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* layout = new QVBoxLayout(contents);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_title = new QLabel(QStringLiteral("持仓信息"), contents);
    m_title->setObjectName(QStringLiteral("label_info"));
    m_title->setFixedHeight(22);
    m_title->setMargin(0);
    m_title->setIndent(15);
    layout->addWidget(m_title);

    m_header = new QWidget(contents);
    m_header->setObjectName(QStringLiteral("header_widget"));
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setObjectName(QStringLiteral("horizontalLayout"));
    headerLayout->setSpacing(0);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    auto* headerGroup = new QButtonGroup(m_header);
    headerGroup->setObjectName(QStringLiteral("buttonGroup"));
    for (const HeaderColumn& column : kHeaderColumns) {
        auto* header = new QPushButton(QString::fromUtf8(column.text), m_header);
        header->setObjectName(QLatin1String(column.name));
        header->setFixedWidth(column.width);
        header->setFlat(true);
        header->setFocusPolicy(Qt::NoFocus);
        headerGroup->addButton(header);
        headerLayout->addWidget(header);
    }
    m_header->findChild<QWidget*>(QStringLiteral("header_avail"))->hide();
    headerLayout->addStretch();
    layout->addWidget(m_header);

    m_rowArea = new QScrollArea(contents);
    m_rowArea->setObjectName(QStringLiteral("scrollArea"));
    m_rowArea->setFrameShape(QFrame::NoFrame);
    m_rowArea->setFrameShadow(QFrame::Plain);
    m_rowArea->setLineWidth(0);
    m_rowArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowArea->setWidgetResizable(true);
    m_rows = new QWidget;
    m_rows->setObjectName(QStringLiteral("scroll_widget"));
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setObjectName(QStringLiteral("position_layout"));
    m_rowLayout->setSpacing(0);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->addStretch();
    m_rowArea->setWidget(m_rows);
    layout->addWidget(m_rowArea);
    setWidget(contents);

    m_actionGroup = new QWidget(m_rows);
    m_actionGroup->setObjectName(QStringLiteral("action_group"));
    auto* actionLayout = new QHBoxLayout(m_actionGroup);
    actionLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    actionLayout->setSpacing(5);
    actionLayout->setContentsMargins(0, 0, 20, 0);
    actionLayout->addSpacerItem(new QSpacerItem(228, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_actionButtons = new QButtonGroup(m_actionGroup);
    m_actionButtons->setObjectName(QStringLiteral("acitonGroup"));
    m_actionButtons->setExclusive(true);
    for (const ActionButton& action : kActions) {
        auto* button = new QPushButton(QString::fromUtf8(action.text), m_actionGroup);
        button->setObjectName(QLatin1String(action.name));
        button->setCheckable(true);
        m_actionButtons->addButton(button);
        actionLayout->addWidget(button);
    }
    m_stopAction = m_actionGroup->findChild<QPushButton*>(QStringLiteral("action_stop"));
    m_actionGroup->hide();

    m_rowGroup = new QButtonGroup(this);
    m_rowGroup->setExclusive(true);

    m_emptyHint = new QToolButton(this);
    m_emptyHint->setObjectName(QStringLiteral("empty_button"));
    m_emptyHint->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_emptyHint->setText(QStringLiteral("暂无持仓"));
    m_emptyHint->adjustSize();
    PlaceEmptyHint();
    m_emptyHint->show();
}

void PositionWidget::setStopPlVisible(bool isST)
{
    m_stopAction->setVisible(isST);
    auto* header = m_header->findChild<QPushButton*>(QStringLiteral("header_amount"));
    header->setText(isST ? QStringLiteral("市值(保证金)") : QStringLiteral("市值"));
}

void PositionWidget::reqPositionDetails()
{
    switch (CurrentBroker()) {
    case EmBroker_KestInteractive:
        SendPositionRequest<CReqPortfolioIB>(this, true);
        break;
    case EmBroker_KestSaxo:
        SendPositionRequest<CReqPortfolioST>(this, false);
        break;
    default:
        SendPositionRequest<CReqPortfolIO>(this, true);
        break;
    }
    qDebug("PositionWidget: positions requested");
}

void PositionWidget::getPositionDetails(int errorCode, std::string errorMsg)
{
    // Each request is answered once; the next request connects its own.
    if (auto* request = qobject_cast<CHttpRequest*>(sender()))
        disconnect(request, nullptr, this, nullptr);
    if (errorCode != 0) {
        qDebug() << "Get position details from http server error: " << QString::fromStdString(errorMsg);
        return;
    }
    bool rebuilt = false;
    const auto component = CHttpTradeCenter::GetInstance()->m_component;
    switch (CurrentBroker()) {
    case EmBroker_KestInteractive:
        rebuilt = RebuildFrom(component->GetResponse<CRspPortfolioIB>().lock().get());
        break;
    case EmBroker_KestSaxo:
        rebuilt = RebuildFrom(component->GetResponse<CRspPortfolioST>().lock().get());
        break;
    default:
        rebuilt = RebuildFrom(component->GetResponse<CRspPortfolIO>().lock().get());
        break;
    }
    if (rebuilt)
        calcPositionAmount();
}

template <class TRsp>
bool PositionWidget::RebuildFrom(const TRsp* reply)
{
    if (!reply) {
        qDebug("Invalid position details pointer ...");
        return false;
    }
    // A refused reply carries no positions: the rows shown stay.
    if (!reply->Accepted()) {
        qDebug() << "Get position details from http server error: " << QString::fromStdString(reply->message);
        return false;
    }
    clearPositions();
    m_emptyHint->setVisible(reply->products.empty());
    for (const auto& record : reply->products) {
        portfolio_product hold = portfolio_product::From(record);
        emit sigUpdatePosition(hold);
    }
    QHash<instrument_key, QString> kept;
    for (const auto& entry : m_store) {
        for (const auto& position : entry.second) {
            if (m_lastPrices.contains(position.first))
                kept.insert(position.first, m_lastPrices.value(position.first));
        }
    }
    m_lastPrices.swap(kept);
    updateSubscribe();
    return true;
}

void PositionWidget::clearPositions()
{
    for (auto& entry : m_store)
        entry.second.clear();
    m_totals.Clear();
    HideActionGroup();
    for (Position* row : m_rows->findChildren<Position*>(QString(), Qt::FindDirectChildrenOnly)) {
        m_rowGroup->removeButton(row);
        delete row;
    }
    m_expanded = nullptr;
}

void PositionWidget::updatePositionItem(portfolio_product& hold)
{
    const instrument_key key = PositionKey(QString::fromStdString(hold.market), QString::fromStdString(hold.symbol));
    const auto map = m_store.find(hold.assetType);
    if (map == m_store.end())
        return;
    const auto found = map->second.find(key);
    if (found == map->second.end()) {
        addPositionItem(key, hold);
    } else {
        PostionInfo& info = found->second;
        info.loanPercent = QString::fromStdString(hold.loanPercent);
        info.quantity = QString::fromStdString(hold.quantity);
        info.rate = QString::fromStdString(hold.rate);
        info.cost = QString::fromStdString(hold.cost);
        info.contractUnit = QString::fromStdString(hold.contractUnit);
        info.futureType = QString::fromStdString(hold.futureType);
        info.assetType = hold.assetType;
        info.name = QString::fromStdString(hold.name);
        m_totals.Set(hold.assetType, key, info);
        if (auto* row = qobject_cast<Position*>(info.row)) {
            row->setAssetType(hold.assetType);
            row->setQuantity(info.quantity);
            row->setInitialMargin(QString::fromStdString(hold.futureInitial).toDouble());
            row->setAvail(QString::fromStdString(hold.availSellQuantity));
            row->setCost(info.cost);
            if (hold.assetType == 2) {
                row->setContractUnit(info.contractUnit.toFloat());
                row->setFutureType(info.futureType);
            }
        }
    }
    sendCurPositionInfo();
}

void PositionWidget::addPositionItem(const instrument_key& key, const portfolio_product& hold)
{
    auto* row = new Position(QString::fromStdString(hold.symbol), QString::fromStdString(hold.market),
                             QString::fromStdString(hold.name), QString::fromStdString(hold.quantity),
                             QString::fromStdString(hold.availSellQuantity), QString::fromStdString(hold.cost),
                             hold.isCfd != 0, m_rows);
    row->setAssetType(hold.assetType);
    row->setQuantity(QString::fromStdString(hold.quantity));
    row->setInitialMargin(QString::fromStdString(hold.futureInitial).toDouble());
    if (hold.assetType == 2) {
        row->setContractUnit(QString::fromStdString(hold.contractUnit).toFloat());
        row->setFutureType(QString::fromStdString(hold.futureType));
    }
    m_rowGroup->addButton(row);
    m_rowLayout->insertWidget(m_rowLayout->count() - 1, row);

    PostionInfo info;
    info.row = row;
    info.quantity = QString::fromStdString(hold.quantity);
    info.loanPercent = QString::fromStdString(hold.loanPercent);
    info.rate = QString::fromStdString(hold.rate);
    info.cost = QString::fromStdString(hold.cost);
    info.contractUnit = QString::fromStdString(hold.contractUnit);
    info.futureType = QString::fromStdString(hold.futureType);
    info.assetType = hold.assetType;
    info.name = QString::fromStdString(hold.name);
    const auto last = m_lastPrices.constFind(key);
    if (last != m_lastPrices.constEnd()) {
        info.price = *last;
        row->updatePrice(*last);
    }
    m_store[hold.assetType][key] = info;
    m_totals.Set(hold.assetType, key, info);

    emit sigUpdateSubscribe();
    connect(row, &Position::signalUpdateAmount, this, &PositionWidget::calcPositionAmount);
}

void PositionWidget::updateSubscribe()
{
    QSet<instrument_key> keys;
    for (int i = 0; i < m_rowLayout->count(); ++i) {
        if (auto* row = qobject_cast<Position*>(m_rowLayout->itemAt(i)->widget()))
            keys.insert(PositionKey(row->Key().exchange, row->Key().code));
    }
    emit sigSubscribeSet(keys);
}

void PositionWidget::updatePositionItemDyna(instrument_key key, QString price)
{
    m_totals.SetPrice(key, price);
    for (auto& entry : m_store) {
        const auto found = entry.second.find(key);
        if (found == entry.second.end())
            continue;
        found->second.price = price;
        m_lastPrices.insert(key, price);
        if (auto* row = qobject_cast<Position*>(found->second.row))
            row->updatePrice(price);
    }
}

void PositionWidget::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    PlaceEmptyHint();
    emit sigUpdateSubscribe();
}

void PositionWidget::PlaceEmptyHint()
{
    m_emptyHint->move((width() - m_emptyHint->width()) / 2, kEmptyHintTop);
}

void PositionWidget::HideActionGroup()
{
    m_rowLayout->removeWidget(m_actionGroup);
    m_actionGroup->hide();
}

Position* PositionWidget::ChosenRow() const
{
    return qobject_cast<Position*>(m_rowGroup->checkedButton());
}

void PositionWidget::sltPositionGroupBtnClicked(QAbstractButton* button)
{
    emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_Panel);
    const bool wasExpanded = m_expanded && m_expanded == button;
    if (m_expanded)
        HideActionGroup();
    if (wasExpanded) {
        m_expanded = nullptr;
        return;
    }
    showActionGroup(button, true);
    m_expanded = qobject_cast<Position*>(button);
}

void PositionWidget::showActionGroup(QAbstractButton* button, bool isToggled)
{
    if (!isToggled) {
        HideActionGroup();
        return;
    }
    auto* row = qobject_cast<Position*>(button);
    if (!row)
        return;
    m_rowLayout->removeWidget(m_actionGroup);
    m_rowLayout->insertWidget(m_rowLayout->indexOf(row) + 1, m_actionGroup);
    m_actionGroup->show();
    m_stopAction->setVisible(!IsMainlandAShare(row->Key().exchange));
}

void PositionWidget::itemToggled(QAbstractButton* button, bool isToggled)
{
    auto* row = qobject_cast<Position*>(button);
    if (!row || !isToggled) {
        PositionObserverSteps::RowToggled(false, {}, 0);
        return;
    }
    m_curKey = PositionKey(row->Key().exchange, row->Key().code);
    m_curAssetType = row->AssetType();
    PositionObserverSteps::RowToggled(true, m_curKey, m_curAssetType);
    CGlobalVar::GetInstance()->SetCurTradeInstrument(m_curKey, true, row->IsCfd());
}

void PositionWidget::sltStopPlBtnClicked(QAbstractButton* button)
{
    Position* row = ChosenRow();
    if (button != m_stopAction || !row)
        return;
    CGlobalVar::GetInstance()->SetCurTradeInstrument(m_curKey, true, row->IsCfd());
    sendCurPositionInfo();
    emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_ProfitLoss);
    PositionObserverSteps::AfterStopAction();
}

void PositionWidget::toggledItemClose(QAbstractButton* button)
{
    Position* row = ChosenRow();
    if (button == m_stopAction || !row)
        return;
    if (PositionObserverSteps::StopLimitBlocksClose())
        return;
    const std::optional<int> part = PositionClosePart(button->objectName(), row->Quantity());
    if (!part)
        return;
    if (*part == 0) {
        // The fraction of a small position is no whole share: nothing would be sold.
        auto* toast = new CToast(this);
        toast->setObjectName(QStringLiteral("position_refusal"));
        toast->SetText(QStringLiteral("%1不足1股，请在下单面板填写数量").arg(button->text()));
        toast->move((width() - toast->sizeHint().width()) / 2, kEmptyHintTop);
        toast->ShowFor(kRefusalSeconds);
        return;
    }
    CGlobalVar* global = CGlobalVar::GetInstance();
    global->SetCurTradeInstrument(m_curKey, true, row->IsCfd());
    global->SetPositionAction(row->ContractUnit(), row->FutureType(), row->Name(), *part, row->Price(), row->IsCfd(),
                              row->Quantity() >= 0);
}

void PositionWidget::sendSensorsData(QAbstractButton* button)
{
    Position* row = ChosenRow();
    if (!row || !button)
        return;
    CSerializeDataToJson data;
    data.AddValue("contract", row->Key().code);
    data.AddValue("turnover_type", button->text());
    CSensorsDataManager::GetInstance()->AddEvent("trade_position_sell", data);
}

void PositionWidget::sendCurPositionInfo()
{
    const auto map = m_store.find(m_curAssetType);
    if (map == m_store.end())
        return;
    const instrument_key& current = CGlobalVar::GetInstance()->GetCurTradeInstrument();
    const auto found = map->second.find(PositionKey(current.exchange, current.code));
    if (found != map->second.end())
        emit CGlobalSignal::GetInstance()->Signal_TradePositionInfo(m_curKey, found->second);
}

void PositionWidget::calcPositionAmount()
{
    if (m_totalsPending)
        return;
    m_totalsPending = true;
    QTimer::singleShot(0, this, &PositionWidget::RunTotals);
}

void PositionWidget::RunTotals()
{
    m_totalsPending = false;
    m_totals.Emit(CurrentBroker());
}
