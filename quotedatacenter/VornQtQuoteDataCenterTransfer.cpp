/*
 * Passes on to one subscriber just those data center answers whose key it holds. The constructor
 * connects each subscription signal to its counterpart here, and a filter checks every answer
 * against m_held at the moment it arrives. Subscribe and Unsubscribe keep m_held in step with the
 * uses taken at the data center, so that all of them can be returned at the end.
 */
#include "VornQtQuoteDataCenterTransfer.h"

#include "VornQtQuoteDataCenterKinds.h"

#include <utility>

namespace {

using Kind = VornQtQuoteDataCenterKind;
using Subscription = VornQtQuoteDataCenterSubscription;
using C = VornQtQuoteDataCenter;
using T = VornQtQuoteDataCenterTransfer;

} // namespace

VornQtQuoteDataCenterTransfer::VornQtQuoteDataCenterTransfer(VornQtQuoteDataCenter* center, QObject* parent)
    : QObject(parent), m_center(center)
{
    // Without a data center nothing is connected and Subscribe holds nothing, so the relay stays
    // silent.
    if (!center)
        return;
    Relay(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic, &T::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic,
          Kind::Static);
    Relay(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics,
          &T::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics, Kind::Statistics);
    Relay(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeInstStatus,
          &T::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeInstStatus, Kind::InstStatus);
    Relay(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna, &T::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna,
          Kind::Dyna);
    Relay(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeMMP, &T::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeMMP,
          Kind::MMP);
    Relay(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeLevel2, &T::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeLevel2,
          Kind::Level2);
    Relay(&C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeMin,
          &T::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeMin, Kind::Min);
    Relay(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeTick, &T::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeTick,
          Kind::Tick);
    // Tick and KLine each have a full and an incremental signal. Both are filtered by the same
    // kind, so one held subscription lets both through.
    Relay(&C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeTick,
          &T::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeTick, Kind::Tick);
    Relay(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeKLine, &T::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeKLine,
          Kind::KLine);
    Relay(&C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeKLine,
          &T::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeKLine, Kind::KLine);
}

VornQtQuoteDataCenterTransfer::~VornQtQuoteDataCenterTransfer()
{
    // Runs while m_held and the connections still exist. If the data center was destroyed first,
    // the QPointer is null and the uses are simply dropped.
    UnsubscribeAll();
}

// R is deduced from both signals, so pairing signals with different reply types does not compile.
template <class R>
void VornQtQuoteDataCenterTransfer::Relay(void (VornQtQuoteDataCenter::*from)(R*, VornQtQutoteDataCenterResponseInfo),
                                          void (VornQtQuoteDataCenterTransfer::*to)(R*, VornQtQutoteDataCenterResponseInfo),
                                          Kind kind)
{
    connect(m_center.data(), from, this, [this, to, kind](R* reply, const VornQtQutoteDataCenterResponseInfo& info) {
        // The key is rebuilt from the answer and must equal the one Make built for the subscribe,
        // variant included; otherwise the answer is dropped. Another relay's pre-market answers
        // thus do not reach a relay holding only the regular session.
        const VornQtQuoteDataCenterSubscriptionKey key{kind, info.exchange, info.code,
                                                       VornQtQuoteDataCenterKindTraits::AnswerVariant(kind, info)};
        if (m_held.count(key) != 0)
            Q_EMIT (this->*to)(reply, info);
    });
}

int VornQtQuoteDataCenterTransfer::GetSubscriptionCount() const
{
    int uses = 0;
    for (const auto& [key, held] : m_held)
        uses += held.uses;
    return uses;
}

void VornQtQuoteDataCenterTransfer::UnsubscribeAll()
{
    // Taken out first: a receiver may come back here while the data center reports.
    const auto held = std::exchange(m_held, {});
    if (!m_center)
        return;
    // The data center counts uses too, so a subscription held three times takes three calls.
    for (const auto& [key, entry] : held)
        for (int i = 0; i < entry.uses; ++i)
            m_center->Unsubscribe(entry.subscription);
}

void VornQtQuoteDataCenterTransfer::Subscribe(const Subscription& subscription)
{
    if (!m_center || subscription.key.exchange.empty() || subscription.key.code.empty()) {
        // The data center refuses these with a log line; nothing to hold.
        if (m_center)
            m_center->Subscribe(subscription);
        return;
    }
    // Counted before the call, which may hand over a cached answer at once.
    auto& held = m_held[subscription.key];
    // Only the first use is stored. After tick counts of -50 and then -200, `uses` is 2 and the
    // stored count stays -50.
    if (held.uses++ == 0)
        held.subscription = subscription;
    // `held` must not be used after this call: a receiver of the cached answer may unsubscribe and
    // so erase the entry it refers to.
    m_center->Subscribe(subscription);
}

void VornQtQuoteDataCenterTransfer::Unsubscribe(const Subscription& subscription)
{
    const auto it = m_held.find(subscription.key);
    if (it == m_held.end())
        return;
    // A copy, because the erase below destroys the stored subscription before it is handed to the
    // data center.
    const Subscription held = it->second.subscription;
    if (--it->second.uses == 0)
        m_held.erase(it);
    if (m_center)
        m_center->Unsubscribe(held);
}
