/*
 * Keeps a scrolling list of held positions in step with portfolio replies and live quotes, and
 * turns clicks on a row or its actions into calls on the host of the order area. A request goes
 * out through the delay queue; its answer is only checked here and then announced on the shared
 * data manager, whose signal makes the list rebuild its rows. Rows, store, totals and remembered
 * prices go by the same instrument key. The chosen row's key, asset type and lot are kept apart
 * from the row, because a rebuild deletes the rows and has to find the choice again.
 */
#include "PositionList.h"

#include "CBaseDataManage.h"
#include "CBaseTradeObserver.h"
#include "CGetTradeClientToken.h"
#include "CGlobalSignal.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CReqPortfolIO.h"
#include "CReqPortfolioIB.h"
#include "CReqPortfolioST.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CToast.h"
#include "CurrentTradeInstrument.h"
#include "CTradeStep.h"
#include "CUserMngCenter.h"
#include "DelayRequest.h"
#include "MarketTables.h"
#include "NoticeSupport.h"
#include "PositionObserverSteps.h"
#include "PositionQuoteHandler.h"
#include "PositionRow.h"
#include "TradeOrderHost.h"
#include "WidgetLog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <cstdlib>
#include <type_traits>

namespace {

// Pixels from the top of the list; the refusal toast is placed with the same value.
constexpr int kEmptyHintTop = 50;
constexpr int kRefusalSeconds = 3;
// How long a close waits for the back end's word on the row's stop orders before it goes on
// without it.
constexpr int kStopOrdersWaitMs = 3000;
// Room after the last action, as far as the list shows.
constexpr int kActionsRightMargin = 20;

// The object name does work beyond styling: Build finds the stop button by it, and SendClose
// passes it to PositionClosePart to learn the share to close. A renamed entry needs those places
// changed as well.
struct ActionButton
{
    const char* name;
    const char* text;
};

const ActionButton kActions[] = {
    {"action_stop", "止盈止损"}, {"action_cls14", "平1/4"}, {"action_cls13", "平1/3"},
    {"action_cls12", "平1/2"},   {"action_cls", "全平"},
};

// Read anew on each call, so the kind can change between a request and its answer.
EmBroker CurrentBroker()
{
    return CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type;
}

// The table is asked with the market in upper case. A market it does not hold gives an empty
// group, which counts as not mainland.
bool IsMainlandAShare(const QString& market)
{
    const QString group = ExchangeToTradeMarket.value(market.toUpper());
    return group == QLatin1String("SHA") || group == QLatin1String("SZA");
}

// The account's figures come with the positions, so the question goes first; the account
// observers and the other lists ask the same one, which waits once.
template <class TReq>
void SendPositionRequest(PositionList* receiver, bool withTradeToken)
{
    const std::string token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    // The maker lambda borrows the locals by reference, so it must run within this call and must
    // not be kept.
    TReq& request = DelayRequest::getInstance()->queueOnce<TReq>(
        DelayRequest::Lane::Account, DelayRequest::accountKey(token), [&]() -> TReq& {
            TReq& made = CHttpTradeCenter::GetInstance()->m_component->GetRequest<TReq>();
            made.token = token;
            // Decided at compile time: for CReqPortfolioST the branch is dropped, so that type
            // needs no tradeToken member and the flag has no effect on it.
            if constexpr (!std::is_same_v<TReq, CReqPortfolioST>) {
                if (withTradeToken)
                    made.tradeToken = CGetTradeClientToken::GetInstance()->GetTradeClientToken();
            }
            return made;
        });
    // The queue may hand back a request that is already waiting. Without the unique connection, a
    // list that asked twice would handle the one answer twice.
    QObject::connect(&request, &CHttpRequest::SigResponse, receiver, &PositionList::getPositionDetails,
                     Qt::UniqueConnection);
}

// What the store keeps of a reply's record; the price stays until a quote brings one.
void TakeRecord(PostionInfo& info, const portfolio_product& hold)
{
    // The row pointer is left alone too, so an update of a known position keeps its widget.
    info.loanPercent = QString::fromStdString(hold.loanPercent);
    info.quantity = QString::fromStdString(hold.quantity);
    info.rate = QString::fromStdString(hold.rate);
    info.cost = QString::fromStdString(hold.cost);
    info.contractUnit = QString::fromStdString(hold.contractUnit);
    info.futureType = QString::fromStdString(hold.futureType);
    info.assetType = hold.assetType;
    info.name = QString::fromStdString(hold.name);
}

// A row's numbers from a reply's record; its name, code and badges stay as built.
void ShowRecord(PositionRow* row, const portfolio_product& hold)
{
    row->setAssetType(hold.assetType);
    row->setQuantity(QString::fromStdString(hold.quantity));
    // An empty or unreadable text converts to 0, so such a record sets a margin of 0.
    row->setInitialMargin(QString::fromStdString(hold.futureInitial).toDouble());
    row->setAvail(QString::fromStdString(hold.availSellQuantity));
    row->setCost(QString::fromStdString(hold.cost));
    // Rows of other asset types keep the contract unit and future type they were built with.
    if (hold.assetType == 2) {
        row->setContractUnit(QString::fromStdString(hold.contractUnit).toFloat());
        row->setFutureType(QString::fromStdString(hold.futureType));
    }
}

} // namespace


// The widgets stay null until the subclass calls Build. Build cannot run from here: it reaches the
// virtual MayRequest, which during this constructor would not yet resolve to the subclass.
PositionList::PositionList(std::unique_ptr<PositionQuoteHandler> handler, QWidget* parent)
    : QScrollArea(parent)
    , m_store(MakePositionStore())
    , m_handler(std::move(handler))
{
    // Queued connections look their argument types up by name, so the registered name has to match
    // the SIGNAL and SLOT strings in Build, ampersand included. Otherwise Qt could not copy the
    // key sets into the queue.
    qRegisterMetaType<QSet<instrument_key>>("QSet<instrument_key>&");
    qRegisterMetaType<instrument_key>("instrument_key");
}

// Defined here because deleting the handler needs its full type, which the header only
// forward-declares.
PositionList::~PositionList() = default;

void PositionList::Build(const QList<QWidget*>& above)
{
    // The bars are hidden, but the area still scrolls: KeepActionsInSight follows the horizontal
    // one.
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
    // These widgets share the scrolled contents with the rows, so a header moves sideways together
    // with its columns.
    for (QWidget* widget : above)
        layout->addWidget(widget);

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
    // The stretch must stay the last item. It holds the rows at the top, and addPositionItem
    // inserts each new row just before it, at count() - 1.
    m_rowLayout->addStretch();
    m_rowArea->setWidget(m_rows);
    layout->addWidget(m_rowArea);
    setWidget(contents);

    // One strip serves all rows. It is a child of the rows' widget but in no layout until
    // showActionGroup places it, and it outlives rebuilds because clearPositions deletes only
    // PositionRow children.
    m_actionGroup = new QWidget(m_rows);
    m_actionGroup->setObjectName(QStringLiteral("action_group"));
    auto* actionLayout = new QHBoxLayout(m_actionGroup);
    actionLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    actionLayout->setSpacing(5);
    actionLayout->setContentsMargins(0, 0, kActionsRightMargin, 0);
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
    // Rows wider than the list scroll sideways; their actions stay where the list shows them.
    m_actionGroup->installEventFilter(this);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &PositionList::KeepActionsInSight);

    // Exclusive, so at most one row is checked and a second click on it does not uncheck it.
    // ChosenRow relies on this.
    m_rowGroup = new QButtonGroup(this);
    m_rowGroup->setExclusive(true);

    // A child of the list and not of the scrolled contents, so it stays put while the rows scroll
    // and has to be placed by hand. It shows until an accepted reply lists a position.
    m_emptyHint = new QToolButton(this);
    m_emptyHint->setObjectName(QStringLiteral("empty_button"));
    m_emptyHint->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_emptyHint->setText(QStringLiteral("暂无持仓"));
    m_emptyHint->adjustSize();
    PlaceEmptyHint();
    m_emptyHint->show();

    connect(m_rowGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PositionList::sltPositionGroupBtnClicked);
    // A click on an action runs three slots in the order they are connected: sltStopPlBtnClicked,
    // toggledItemClose, sendSensorsData. The first two share the buttons out between them by
    // comparing with m_stopAction.
    connect(m_actionButtons, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PositionList::sltStopPlBtnClicked);
    // This must stay a direct call: RebuildFrom emits a reference to a loop local and needs the
    // row and its store entry to exist when the emit returns.
    connect(this, &PositionList::sigUpdatePosition, this, &PositionList::updatePositionItem);
    // Being queued, a price can arrive after its position has gone; updatePositionItemDyna then
    // finds no entry for it.
    connect(m_handler.get(), &PositionQuoteHandler::sigItemPrice, this, &PositionList::updatePositionItemDyna,
            Qt::QueuedConnection);
    // Key sets cross by value: the names spell the references the signals declare.
    connect(this, SIGNAL(sigSubscribeSet(QSet<instrument_key>&)), m_handler.get(),
            SLOT(SubscribeQuoteSet(QSet<instrument_key>&)), Qt::QueuedConnection);
    connect(this, SIGNAL(sigUnsubscribeSet(QSet<instrument_key>&)), m_handler.get(),
            SLOT(UnsubscribeQuoteSet(QSet<instrument_key>&)), Qt::QueuedConnection);
    connect(this, &PositionList::sigUnsubscribeAll, m_handler.get(), &PositionQuoteHandler::UnsubscribeQuoteAll,
            Qt::QueuedConnection);
    connect(m_rowArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &PositionList::updateSubscribe);
    connect(this, &PositionList::sigUpdateSubscribe, this, &PositionList::updateSubscribe, Qt::QueuedConnection);
    connect(m_rowGroup, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled), this,
            &PositionList::itemToggled);
    connect(m_actionButtons, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PositionList::toggledItemClose);
    connect(m_actionButtons, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PositionList::sendSensorsData);
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Trade_Detail_Refresh, this,
            &PositionList::reqPositionDetails);
    connect(CBaseDataManage::GetInstance(), &CBaseDataManage::sigPortfolioRsp, this, &PositionList::TakePortfolioReply);
    m_closeWait = new QTimer(this);
    m_closeWait->setSingleShot(true);
    m_closeWait->setInterval(kStopOrdersWaitMs);
    // No word came: the close goes on to its confirmation, where the back end still refuses
    // what the position's waiting orders hold (the reminder is the list's courtesy only).
    connect(m_closeWait, &QTimer::timeout, this, [this] {
        // Clearing the button first ends the wait, so a word on the stop orders that comes later
        // finds nothing to resume and the close is not sent twice. It goes out only if the same
        // instrument is still chosen.
        QAbstractButton* button = m_closeAsked;
        m_closeAsked.clear();
        PositionRow* row = ChosenRow();
        if (button && row && IsSameTradeInstrument(m_closeAskedKey, m_curKey))
            SendClose(button, row);
    });
    // After the observer took the word in (queued): a close that waited for it goes on.
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_PortfolIOSymbolST, this,
            &PositionList::CloseOnceKnown, Qt::QueuedConnection);
    // The host has to be set before any row is built or clicked, since those paths use it without
    // asking whether there is one.
    SetHost(TradeOrderHost::Shared());

    reqPositionDetails();
}

TradeOrderHost* PositionList::Host() const
{
    return m_host;
}

// Needs the form from Build, since it walks the rows. Rows that exist get the new host here, later
// ones in addPositionItem. A null host is ignored and the present one stays.
void PositionList::SetHost(TradeOrderHost* host)
{
    if (!host)
        return;
    // Otherwise the old host's lot sizes would still overwrite m_curLot, and setting the same host
    // twice would connect it twice.
    if (m_host)
        disconnect(m_host, nullptr, this, nullptr);
    m_host = host;
    for (PositionRow* row : m_rows->findChildren<PositionRow*>(QString(), Qt::FindDirectChildrenOnly))
        row->SetHost(host);
    // Only records of the host's instrument arrive here: the chosen row's.
    connect(host, &TradeOrderHost::sigLotSize, this, [this](int lotSize, const QString&) { m_curLot = lotSize; });
}

QWidget* PositionList::BuildHeader(const std::vector<HeaderColumn>& columns)
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("header_widget"));
    auto* layout = new QHBoxLayout(header);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(header);
    group->setObjectName(QStringLiteral("buttonGroup"));
    for (const HeaderColumn& column : columns) {
        auto* button = new QPushButton(QString::fromUtf8(column.text), header);
        button->setObjectName(QLatin1String(column.name));
        button->setFixedWidth(column.width);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        // A column with an empty caption keeps its width in the header, but a click on it is not
        // reported by the group. The text must not be null, as its first character is read.
        if (column.text[0] != '\0')
            group->addButton(button);
        layout->addWidget(button);
    }
    layout->addStretch();
    return header;
}

// The flag is kept beside the button's own visibility because showActionGroup also hides the
// button for single rows, while ActionsWidth must count it whenever it may be offered.
void PositionList::SetStopActionVisible(bool visible)
{
    m_stopOffered = visible;
    m_stopAction->setVisible(visible);
    updateGeometry();
}

// Counts one gap per button and leaves out the expanding spacer, which can shrink to nothing. With
// five buttons of 60, gaps of 5 and a scroll bar of 10, the result is 20 + 10 + 5 * 65 = 355;
// without the stop action it is 290.
int PositionList::ActionsWidth() const
{
    const QLayout* layout = m_actionGroup->layout();
    int width = kActionsRightMargin + m_rowArea->verticalScrollBar()->sizeHint().width();
    for (QAbstractButton* button : m_actionButtons->buttons()) {
        if (button == m_stopAction && !m_stopOffered)
            continue;
        // Applies the style sheet first; a button not yet shown would otherwise report its
        // unstyled size.
        button->ensurePolished();
        width += button->sizeHint().width() + layout->spacing();
    }
    return width;
}

void PositionList::KeepActionsInSight()
{
    if (!m_actionGroup->isVisible())
        return;
    QLayout* layout = m_actionGroup->layout();
    const QMargins margins = layout->contentsMargins();
    // The right edge of the visible area in the strip's own coordinates. For a strip 900 wide in a
    // list showing 600, scrolled by 100, this is 700, so 200 are hidden and the right margin
    // becomes 220.
    const int visibleRight = m_actionGroup->mapFrom(viewport(), QPoint(viewport()->width(), 0)).x();
    const int hidden = qMax(0, m_actionGroup->width() - visibleRight);
    // Never more than the strip has to spare: it must not widen the rows it stands among.
    const int spare = m_actionGroup->width() - (layout->minimumSize().width() - margins.right());
    // With a spare of only 150, the 220 of that example would be cut to 150, and the last buttons
    // would stay partly out of sight. The margin never falls below kActionsRightMargin.
    const int right = qBound(kActionsRightMargin, hidden + kActionsRightMargin, qMax(kActionsRightMargin, spare));
    if (right != margins.right())
        layout->setContentsMargins(margins.left(), margins.top(), right, margins.bottom());
}

// Only listens; the event goes on as usual. Show matters as well as Resize, because scrolling
// while the strip was hidden left its margin as it was.
bool PositionList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_actionGroup && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        KeepActionsInSight();
    return QScrollArea::eventFilter(watched, event);
}

bool PositionList::MayRequest() const
{
    return true;
}

void PositionList::Rebuilt(int)
{
}

void PositionList::reqPositionDetails()
{
    if (!MayRequest())
        return;
    // The request type chosen for a broker must match the response type read for it in
    // getPositionDetails and TakePortfolioReply. A new kind with its own types needs a case in all
    // three.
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
    qCDebug(lcKestTradeFrame) << objectName() << "positions requested";
}

void PositionList::getPositionDetails(int errorCode, std::string errorMsg)
{
    // Each request is answered once; the next request connects its own.
    if (auto* request = qobject_cast<CHttpRequest*>(sender()))
        disconnect(request, nullptr, this, nullptr);
    // A failed request leaves the rows, the totals and the empty hint as they are.
    if (errorCode != 0) {
        qCDebug(lcKestTradeFrame) << "Get position details from http server error: "
                                  << QString::fromStdString(errorMsg);
        return;
    }
    const auto component = CHttpTradeCenter::GetInstance()->m_component;
    bool accepted = false;
    switch (CurrentBroker()) {
    case EmBroker_KestInteractive:
        // The shared pointer from lock() lives until the end of the statement, so the raw pointer
        // holds for the call and must not be kept. An expired response gives null, which
        // IsAccepted turns down.
        accepted = IsAccepted(component->GetResponse<CRspPortfolioIB>().lock().get());
        break;
    case EmBroker_KestSaxo:
        accepted = IsAccepted(component->GetResponse<CRspPortfolioST>().lock().get());
        break;
    default:
        accepted = IsAccepted(component->GetResponse<CRspPortfolIO>().lock().get());
        break;
    }
    // The reply told the account's cash beside the positions: every list and the account's
    // figures take both at once (TakePortfolioReply), so that a fill shows in the cash as
    // soon as in the positions, and never the one without the other.
    if (accepted)
        emit CBaseDataManage::GetInstance()->sigPortfolioRsp(CurrentBroker());
}

void PositionList::TakePortfolioReply(int kind)
{
    // A reply of another account kind is dropped before the store or the rows are touched.
    if (kind != CurrentBroker())
        return;
    bool rebuilt = false;
    const auto component = CHttpTradeCenter::GetInstance()->m_component;
    switch (kind) {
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
    // Now rather than on the next turn of the event loop: the observers take the cash of the
    // same reply within this call, and nothing may be drawn between the two.
    if (rebuilt)
        RunTotals();
}

template <class TRsp>
bool PositionList::IsAccepted(const TRsp* reply)
{
    if (!reply) {
        qCDebug(lcKestTradeFrame, "Invalid position details pointer ...");
        return false;
    }
    // A refused reply carries no positions: the rows shown stay.
    if (!reply->Accepted()) {
        qCDebug(lcKestTradeFrame) << "Get position details from http server error: "
                                  << QString::fromStdString(reply->message);
        return false;
    }
    return true;
}

template <class TRsp>
bool PositionList::RebuildFrom(const TRsp* reply)
{
    // Checked again, because the signal that leads here can be emitted by others than
    // getPositionDetails.
    if (!reply || !reply->Accepted())
        return false;
    // Replies come whoever asked (another window, an observer): the row the user chose stays
    // chosen, with its actions open, as long as the position is still held.
    const bool chosen = ChosenRow() != nullptr;
    // Both flags must be read before clearPositions, which deletes the rows they come from.
    // m_curKey and m_curAssetType survive it and let Rechoose find the new row.
    const bool expanded = chosen && m_expanded == ChosenRow();
    clearPositions();
    m_emptyHint->setVisible(reply->products.empty());
    for (const auto& record : reply->products) {
        // A named, non-const object, because the signal takes a non-const reference.
        portfolio_product hold = portfolio_product::From(record);
        emit sigUpdatePosition(hold);
    }
    if (chosen)
        Rechoose(expanded);
    Rebuilt(int(reply->products.size()));
    // Drops the prices of instruments no longer held. This has to come after the rows are rebuilt,
    // since they take their first price from the old table.
    QHash<instrument_key, QString> kept;
    for (const auto& entry : m_store) {
        for (const auto& position : entry.second) {
            if (m_lastPrices.contains(position.first))
                kept.insert(position.first, m_lastPrices.value(position.first));
        }
    }
    m_lastPrices.swap(kept);
    // With no positions left no new row asks for this, so this call is what sends the handler the
    // empty set.
    updateSubscribe();
    return true;
}

void PositionList::Rechoose(bool expanded)
{
    const auto map = m_store.find(m_curAssetType);
    if (map == m_store.end())
        return;
    const auto found = map->second.find(m_curKey);
    // No entry means the position is no longer held. Then no row is chosen, though m_curKey still
    // names the old instrument.
    auto* row = found == map->second.end() ? nullptr : qobject_cast<PositionRow*>(found->second.row);
    if (!row)
        return;
    {
        // The same position: nothing to ask again.
        const QSignalBlocker quiet(m_rowGroup);
        // With the group silent itemToggled does not run, so m_curLot keeps the lot already
        // learned and the host is not given the instrument again.
        row->setChecked(true);
    }
    if (expanded) {
        showActionGroup(row, true);
        m_expanded = row;
    }
}

void PositionList::clearPositions()
{
    // Only the inner maps are emptied. The asset types must stay, because updatePositionItem
    // ignores a record whose type the store does not have.
    for (auto& entry : m_store)
        entry.second.clear();
    m_totals.Clear();
    HideActionGroup();
    for (PositionRow* row : m_rows->findChildren<PositionRow*>(QString(), Qt::FindDirectChildrenOnly)) {
        m_rowGroup->removeButton(row);
        // Deleted at once and not later: a row still waiting for deletion would stay in the
        // layout, and updateSubscribe would go on collecting its key.
        delete row;
    }
    m_expanded = nullptr;
}

void PositionList::updatePositionItem(portfolio_product& hold)
{
    const instrument_key key = PositionKey(QString::fromStdString(hold.market), QString::fromStdString(hold.symbol));
    const auto map = m_store.find(hold.assetType);
    if (map == m_store.end())
        return;
    const auto found = map->second.find(key);
    if (found == map->second.end()) {
        addPositionItem(key, hold);
    } else {
        // Since a rebuild starts from an empty store, a second record of the same instrument and
        // asset type in one reply ends here. It replaces the first one's figures; the two are not
        // added up.
        PostionInfo& info = found->second;
        TakeRecord(info, hold);
        m_totals.Set(hold.assetType, key, info);
        if (auto* row = qobject_cast<PositionRow*>(info.row))
            ShowRecord(row, hold);
    }
    // The chosen row's record follows its fills, while it still holds that row's position.
    if (!PositionObserverSteps::RecordHoldsAnother(m_host->StopObserver(), m_curKey))
        sendCurPositionInfo();
}

void PositionList::addPositionItem(const instrument_key& key, const portfolio_product& hold)
{
    PositionRow* row = CreateRow(hold);
    // The rows' widget becomes the owner. SetHost and clearPositions find the rows as its direct
    // children.
    row->setParent(m_rows);
    row->SetHost(m_host);
    ShowRecord(row, hold);
    m_rowGroup->addButton(row);
    m_rowLayout->insertWidget(m_rowLayout->count() - 1, row);

    PostionInfo info;
    info.row = row;
    TakeRecord(info, hold);
    const auto last = m_lastPrices.constFind(key);
    if (last != m_lastPrices.constEnd()) {
        // Filled in before the entry is copied to the store and the totals, so both start with the
        // remembered price.
        info.price = *last;
        row->updatePrice(*last);
    }
    m_store[hold.assetType][key] = info;
    m_totals.Set(hold.assetType, key, info);

    // Queued, so the keys are collected after the running rebuild and not from a half-filled list.
    emit sigUpdateSubscribe();
    // Connected last, so nothing the row emits while it is being filled schedules the totals;
    // after a rebuild TakePortfolioReply runs them itself.
    connect(row, &PositionRow::signalUpdateAmount, this, &PositionList::calcPositionAmount);
}

void PositionList::updateSubscribe()
{
    QSet<instrument_key> keys;
    for (int i = 0; i < m_rowLayout->count(); ++i) {
        // The layout also holds the stretch, whose widget is null, and at times the action strip;
        // the cast passes over both.
        if (auto* row = qobject_cast<PositionRow*>(m_rowLayout->itemAt(i)->widget()))
            keys.insert(PositionKey(row->Key().exchange, row->Key().code));
    }
    // The whole set goes out each time, not the difference from the last one. The local may be
    // passed by reference because the queued connection copies it.
    emit sigSubscribeSet(keys);
}

void PositionList::updatePositionItemDyna(instrument_key key, QString price)
{
    m_totals.SetPrice(key, price);
    // The search goes on after a match, because the store is split by asset type and more than one
    // type may hold the key. A price for an instrument not held is not remembered.
    for (auto& entry : m_store) {
        const auto found = entry.second.find(key);
        if (found == entry.second.end())
            continue;
        found->second.price = price;
        m_lastPrices.insert(key, price);
        if (auto* row = qobject_cast<PositionRow*>(found->second.row))
            row->updatePrice(price);
    }
}

void PositionList::resizeEvent(QResizeEvent* event)
{
    // The base class goes first: it fits the contents to the new size, which KeepActionsInSight
    // then measures.
    QScrollArea::resizeEvent(event);
    PlaceEmptyHint();
    KeepActionsInSight();
    emit sigUpdateSubscribe();
}

void PositionList::PlaceEmptyHint()
{
    // Centred by hand: a hint 80 wide in a list of 600 starts at (600 - 80) / 2 = 260.
    m_emptyHint->move((width() - m_emptyHint->width()) / 2, kEmptyHintTop);
}

void PositionList::HideActionGroup()
{
    // Leaving the layout does not hide a widget; without the hide the strip would stay drawn where
    // it last stood.
    m_rowLayout->removeWidget(m_actionGroup);
    m_actionGroup->hide();
}

PositionRow* PositionList::ChosenRow() const
{
    return qobject_cast<PositionRow*>(m_rowGroup->checkedButton());
}

// A click on the row whose actions are open closes them, and a click on another row moves them
// there. The row stays checked either way. This hangs on buttonClicked because buttonToggled is
// silent for a row already checked; for a newly checked one itemToggled has run before.
void PositionList::sltPositionGroupBtnClicked(QAbstractButton* button)
{
    m_host->ShowOrders(TradeOrders_Panel);
    const bool wasExpanded = m_expanded && m_expanded == button;
    if (m_expanded)
        HideActionGroup();
    if (wasExpanded) {
        m_expanded = nullptr;
        return;
    }
    showActionGroup(button, true);
    m_expanded = qobject_cast<PositionRow*>(button);
}

void PositionList::showActionGroup(QAbstractButton* button, bool isToggled)
{
    if (!isToggled) {
        HideActionGroup();
        return;
    }
    auto* row = qobject_cast<PositionRow*>(button);
    if (!row)
        return;
    // Taken out first so that the row's index is counted without the strip. With rows A, B, C and
    // the strip after A, C stands at 3; once the strip is out C is at 2, and the strip goes back
    // in at 3.
    m_rowLayout->removeWidget(m_actionGroup);
    m_rowLayout->insertWidget(m_rowLayout->indexOf(row) + 1, m_actionGroup);
    m_actionGroup->show();
    // Decided anew at each showing, since the same strip moves between rows of different markets.
    m_stopAction->setVisible(m_stopOffered && !IsMainlandAShare(row->Key().exchange));
}

void PositionList::itemToggled(QAbstractButton* button, bool isToggled)
{
    auto* row = qobject_cast<PositionRow*>(button);
    // A change of choice arrives as two calls, first false for the old row and then true for the
    // new one. The false call leaves m_curKey alone.
    if (!row || !isToggled) {
        PositionObserverSteps::RowToggled(m_host->StopObserver(), false, {}, 0);
        return;
    }
    m_curKey = PositionKey(row->Key().exchange, row->Key().code);
    m_curAssetType = row->AssetType();
    // Reset before SetInstrument, so that a lot size arriving through the host during that call is
    // not wiped out. While it is 0, SendClose skips the lot check.
    m_curLot = 0;
    PositionObserverSteps::RowToggled(m_host->StopObserver(), true, m_curKey, m_curAssetType);
    m_host->SetInstrument(m_curKey, true, row->IsCfd());
}

void PositionList::sltStopPlBtnClicked(QAbstractButton* button)
{
    PositionRow* row = ChosenRow();
    if (button != m_stopAction || !row || !m_stopOffered)
        return;
    // Must come before sendCurPositionInfo, which sends nothing unless the host's instrument is
    // the chosen row's.
    m_host->SetInstrument(m_curKey, true, row->IsCfd());
    sendCurPositionInfo();
    m_host->ShowOrders(TradeOrders_ProfitLoss);
    PositionObserverSteps::AfterStopAction(m_host->StopObserver(), this, m_curKey, m_curAssetType);
}

void PositionList::toggledItemClose(QAbstractButton* button)
{
    PositionRow* row = ChosenRow();
    if (button == m_stopAction || !row)
        return;
    switch (PositionObserverSteps::CheckClose(m_host->StopObserver(), this, m_curKey, m_curAssetType)) {
    case PositionObserverSteps::CloseCheck::Go: break;
    case PositionObserverSteps::CloseCheck::Blocked: return;
    case PositionObserverSteps::CloseCheck::Asking:
        // The close is parked until CloseOnceKnown resumes it or the timer sends it after 3000 ms,
        // whichever comes first. Another close click in the meantime replaces the button and
        // starts the wait again.
        m_closeAsked = button;
        m_closeAskedKey = m_curKey;
        m_closeWait->start();
        return;
    }
    SendClose(button, row);
}

void PositionList::SendClose(QAbstractButton* button, PositionRow* row)
{
    // No value means there is nothing to order and ends silently, while a zero gets a message. The
    // part can be negative, as the quantity can, hence the std::abs in the lot check.
    const std::optional<int> part = PositionClosePart(button->objectName(), row->Quantity());
    if (!part)
        return;
    // A fraction of a small position may be no whole share, or less than the lot the
    // exchange trades: such an order could not go out as the button says.
    if (*part == 0) {
        Refuse(QStringLiteral("%1不足1股，请在下单面板填写数量").arg(button->text()));
        return;
    }
    // With a lot of 100 a part of 62 is refused, while 125 passes although it is no multiple of
    // the lot. Closing all is exempt, so a holding smaller than one lot can still be closed.
    if (button->objectName() != QLatin1String("action_cls") && m_curLot > 1 && std::abs(*part) < m_curLot) {
        Refuse(QStringLiteral("%1不足1手(%2股)，请在下单面板填写数量").arg(button->text()).arg(m_curLot));
        return;
    }
    // The host may have moved to another instrument since the row was chosen, so it is brought
    // back before it gets the action.
    m_host->SetInstrument(m_curKey, true, row->IsCfd());
    m_host->SetPositionAction(row->ContractUnit(), row->FutureType(), row->Name(), *part, row->Price(), row->IsCfd(),
                              row->Quantity() >= 0);
}

void PositionList::CloseOnceKnown()
{
    if (!m_closeAsked)
        return;
    CBaseTradeObserver* observer = m_host->StopObserver();
    // The user has moved to another instrument or the row is gone: the parked close is dropped,
    // not sent for the new choice.
    if (!ChosenRow() || !IsSameTradeInstrument(m_closeAskedKey, m_curKey)) {
        m_closeAsked.clear();
        m_closeWait->stop();
        return;
    }
    // A word on another instrument (a search in an order panel) changes nothing.
    if (!observer || !observer->HasStopLimitOf(m_curKey, m_curAssetType))
        return;
    QAbstractButton* button = m_closeAsked;
    m_closeAsked.clear();
    m_closeWait->stop();
    // Goes back through the check and not straight to SendClose, so that the stop orders now known
    // can still block the close. The parked button was cleared above because this call may park it
    // again.
    toggledItemClose(button);
}

void PositionList::Refuse(const QString& reason)
{
    auto* toast = new CToast(this);
    toast->setObjectName(QStringLiteral("position_refusal"));
    toast->SetText(reason);
    KestNotice::PlaceOver(toast, this, kEmptyHintTop);
    toast->ShowFor(kRefusalSeconds);
    emit sigActionRefused(reason);
}

// Records the click itself, also when the close was refused or is still waiting. A close resumed
// later does not pass here again, so a click counts once.
void PositionList::sendSensorsData(QAbstractButton* button)
{
    PositionRow* row = ChosenRow();
    if (!row || !button)
        return;
    CSerializeDataToJson data;
    data.AddValue("contract", row->Key().code);
    data.AddValue("turnover_type", button->text());
    CSensorsDataManager::GetInstance()->AddEvent("trade_position_sell", data);
}

void PositionList::sendCurPositionInfo()
{
    // The chosen row, while its window still trades it.
    if (!IsSameTradeInstrument(m_curKey, m_host->Instrument()))
        return;
    const auto map = m_store.find(m_curAssetType);
    if (map == m_store.end())
        return;
    const auto found = map->second.find(m_curKey);
    // During a rebuild this runs after each record, so the chosen position may not be in the store
    // yet; nothing is sent then.
    if (found != map->second.end())
        m_host->SetPositionInfo(m_curKey, found->second);
}

void PositionList::calcPositionAmount()
{
    // Ten rows that change in one turn of the event loop lead to a single run.
    if (m_totalsPending)
        return;
    m_totalsPending = true;
    QTimer::singleShot(0, this, &PositionList::RunTotals);
}

void PositionList::RunTotals()
{
    // Cleared before the totals go out, so that a change made in answer to them can schedule the
    // next run. A direct call from TakePortfolioReply does not stop a timer already set; that one
    // simply emits the totals again.
    m_totalsPending = false;
    m_totals.Emit(CurrentBroker());
}
