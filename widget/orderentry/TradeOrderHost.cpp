/*
 * Routes one window's trade instrument, quotes and panel requests along one of two ways, chosen by
 * whether m_quotes is set. With a follower the host keeps the instrument itself, emits its own
 * signals and takes quotes from that follower. Without one it hands requests to the process-wide
 * objects, whose signals the constructor has wired back to the host's own. A method added here has
 * to serve both ways.
 */
#include "TradeOrderHost.h"

#include "CBaseTradeObserver.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CTradeObserverMgr.h"
#include "TradeQuoteFollower.h"

namespace {

// GUI thread only, as the hosts.
TradeOrderHost* g_building = nullptr;

} // namespace

// Scopes may nest: each remembers the host that was building before it, so they must end in
// reverse order of their making.
TradeOrderHost::BuildScope::BuildScope(TradeOrderHost* host) : m_previous(g_building)
{
    g_building = host;
}

TradeOrderHost::BuildScope::~BuildScope()
{
    // Puts back the outer scope's host, not null; otherwise panels built after an inner scope
    // would fall to Shared().
    g_building = m_previous;
}

TradeOrderHost* TradeOrderHost::ForNewPanel()
{
    return g_building ? g_building : Shared();
}

TradeOrderHost* TradeOrderHost::Shared()
{
    static TradeOrderHost* const instance = new TradeOrderHost(SharedTag());
    return instance;
}

// Leaves m_quotes null, which marks the shared host everywhere below.
TradeOrderHost::TradeOrderHost(SharedTag)
{
    CGlobalVar* global = CGlobalVar::GetInstance();
    connect(global, &CGlobalVar::Signal_Change_Trade_Instrument, this, &TradeOrderHost::sigInstrument);
    connect(global, &CGlobalVar::Singal_PositionCfd, this, &TradeOrderHost::sigPositionCfd);
    connect(global, &CGlobalVar::Signal_PositionAction, this, &TradeOrderHost::sigPositionAction);
    CGlobalSignal* hub = CGlobalSignal::GetInstance();
    connect(hub, &CGlobalSignal::Signal_ChangeTradeOrders, this, &TradeOrderHost::sigOrders);
    connect(hub, &CGlobalSignal::Signal_TradeOrderPrice, this, &TradeOrderHost::sigBookPrice);
    connect(hub, &CGlobalSignal::Signal_TradeOrderVolume, this, &TradeOrderHost::sigBookVolume);
    TradeOperationManage* rules = TradeOperationManage::GetInstance();
    connect(rules, &TradeOperationManage::sigLotSize, this, &TradeOrderHost::sigLotSize);
    connect(rules, &TradeOperationManage::sigLastPrice, this, &TradeOrderHost::sigLastPrice);
    connect(rules, &TradeOperationManage::sigMinPriceChange, this, &TradeOrderHost::sigMinPriceChange);
}

// The follower is a child of the host and goes with it.
TradeOrderHost::TradeOrderHost(QObject* parent) : QObject(parent), m_quotes(new TradeQuoteFollower(this))
{
    connect(m_quotes, &TradeQuoteFollower::sigLotSize, this, &TradeOrderHost::sigLotSize);
    connect(m_quotes, &TradeQuoteFollower::sigLastPrice, this, &TradeOrderHost::sigLastPrice);
    connect(m_quotes, &TradeQuoteFollower::sigMinPriceChange, this, &TradeOrderHost::sigMinPriceChange);
}

TradeOrderHost::~TradeOrderHost() = default;

const instrument_key& TradeOrderHost::Instrument() const
{
    return m_quotes ? m_instrument : CGlobalVar::GetInstance()->GetCurTradeInstrument();
}

void TradeOrderHost::SetInstrument(const instrument_key& key, bool withCfd, bool isCfd)
{
    if (!m_quotes) {
        // Nothing is emitted here: sigInstrument and sigPositionCfd reach the shared host through
        // the connections its constructor made.
        CGlobalVar::GetInstance()->SetCurTradeInstrument(key, withCfd, isCfd);
        return;
    }
    // Stored before the signal, so that a slot calling Instrument() reads the new key.
    m_instrument = key;
    emit sigInstrument(key);
    if (withCfd)
        emit sigPositionCfd(isCfd);
    // The panels have cleared for the new instrument: what the quote library holds of it,
    // handed out inside this call, is the new one's.
    m_quotes->Follow(m_instrument);
}

void TradeOrderHost::SetPositionAction(float contractUnit, const QString& futureType, const QString& name,
                                       int quantity, double price, bool isCfd, bool isLong)
{
    if (!m_quotes)
        CGlobalVar::GetInstance()->SetPositionAction(contractUnit, futureType, name, quantity, price, isCfd, isLong);
    else
        emit sigPositionAction(contractUnit, futureType, name, quantity, price, isCfd, isLong);
}

void TradeOrderHost::ShowOrders(ETradeOrders orders)
{
    // The shared host emits on the hub and hears it back as sigOrders; a host of its own reaches
    // just its own listeners.
    if (!m_quotes)
        emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(orders);
    else
        emit sigOrders(orders);
}

TradeOperationManage::TradeQuote TradeOrderHost::KnownQuote(const instrument_key& key) const
{
    return m_quotes ? m_quotes->Known(key) : TradeOperationManage::GetInstance()->KnownQuote(key);
}

void TradeOrderHost::SetStopObserver(CBaseTradeObserver* observer)
{
    // Held by QPointer: an observer destroyed elsewhere reads as null, and the shared host then
    // falls back to the manager's.
    m_stopObserver = observer;
}

CBaseTradeObserver* TradeOrderHost::StopObserver() const
{
    // A host of its own without an observer returns null, so callers have to check.
    if (m_stopObserver || m_quotes)
        return m_stopObserver;
    return CTradeObserverMgr::GetInstance()->GetObserver(0);
}

void TradeOrderHost::SetPositionInfo(const instrument_key& key, const PostionInfo& position)
{
    // An observer set on the host takes the position directly, on either kind of host. A host of
    // its own without one tells nobody.
    if (m_stopObserver)
        m_stopObserver->TakePositionInfo(key, position);
    else if (!m_quotes)
        emit CGlobalSignal::GetInstance()->Signal_TradePositionInfo(key, position);
}
