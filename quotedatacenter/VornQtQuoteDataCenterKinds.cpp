/*
 * Describes each quote kind as one row of a constant table, so that code handling requests and
 * answers can work through a row instead of branching on the kind. A row's serializer turns a
 * subscription key and arguments into a request frame, its emitters cast an answer to the kind's
 * class and raise the matching signal, and its fold function merges the answer into the one kept.
 * Variants tie the two directions together: NormalizedVariant settles what a request asks for, and
 * AnswerVariant works the same value out of an answer. The table is the only shared data and is
 * never changed.
 */
#include "VornQtQuoteDataCenterKinds.h"

#include "VornQtQuoteDataCenter.h"
#include "VornQtQuoteDataCenterReplyCache.h"

#include "msgid.pb.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>

namespace {

namespace Quote = Tavrel::DataModule::Quote;
namespace Replies = Tavrel::DataModuleQt;
using Kind = VornQtQuoteDataCenterKind;
using Traits = VornQtQuoteDataCenterKindTraits;
using Info = VornQtQuoteDataCenterCommonInfo;

// Ticks kept for a later subscriber when the subscription named no count.
constexpr std::size_t kDefaultKeptTicks = 1000;

// Naming a signal's type this way lets the signal be a template argument, so each emitter below is
// a plain function whose address fits Traits::Emit, with no captured state.
template <class R>
using Signal = void (VornQtQuoteDataCenter::*)(R*, VornQtQutoteDataCenterResponseInfo);

// The signal carries a bare pointer and no ownership, so the caller must keep the reply alive for
// as long as receivers use it.
template <class R, Signal<R> S>
void EmitAs(VornQtQuoteDataCenter& center, Traits::Reply& reply, const Info& info)
{
    // The pointer form of dynamic_cast gives null for a reply of another class, where the
    // reference form would throw.
    if (auto* typed = dynamic_cast<R*>(&reply))
        Q_EMIT (center.*S)(typed, info);
}

// Raises S1 before S2 with the same reply object. K-lines use it for the first answer, so a
// receiver connected only to the incremental signal gets the starting series too.
template <class R, Signal<R> S1, Signal<R> S2>
void EmitOnBoth(VornQtQuoteDataCenter& center, Traits::Reply& reply, const Info& info)
{
    // Each call does its own cast, so a reply of the wrong class raises neither signal.
    EmitAs<R, S1>(center, reply, info);
    EmitAs<R, S2>(center, reply, info);
}

// Traits::Serialize passes the subscription type as a plain int to keep the codec's enum out of
// its signature. The cast checks no range, so the value must already be one the codec knows.
Quote::VexaDataModuleQuoteSubType Sub(int sub)
{
    return Quote::VexaDataModuleQuoteSubType(sub);
}

// Unchecked like Sub: the number in the arguments goes to the codec as it stands.
Quote::VexaDataModuleQuoteFrequencyType Frequency(const Traits::Args& args)
{
    return Quote::VexaDataModuleQuoteFrequencyType(args.frequency);
}

// The arguments are unnamed because this request has no use for them; the parameter stays so that
// the function fits Traits::Serialize.
VornQtDataModuleMarket::Buffer SerializeStatic(VornQtDataModuleMarket& codec, const Traits::Key& key,
                                               const Traits::Args&, int sub)
{
    return codec.SerializeQuoteRequestStatic(key.exchange, key.code, Sub(sub));
}

// Only exchange, code and subscription type reach the codec; a range, count or frequency in the
// arguments has no effect here.
VornQtDataModuleMarket::Buffer SerializeStatistics(VornQtDataModuleMarket& codec, const Traits::Key& key,
                                                   const Traits::Args&, int sub)
{
    return codec.SerializeQuoteRequestStatistics(key.exchange, key.code, Sub(sub));
}

// As with the two above, the arguments are ignored and the key's variant is not sent.
VornQtDataModuleMarket::Buffer SerializeInstStatus(VornQtDataModuleMarket& codec, const Traits::Key& key,
                                                   const Traits::Args&, int sub)
{
    return codec.SerializeQuoteRequestInstStatus(key.exchange, key.code, Sub(sub));
}

// The session comes from the key's variant, not from the arguments. NormalizedVariant gives 1, 2
// or 3 for this kind, and the cast itself checks nothing.
VornQtDataModuleMarket::Buffer SerializeDyna(VornQtDataModuleMarket& codec, const Traits::Key& key,
                                             const Traits::Args& args, int sub)
{
    return codec.SerializeQuoteRequestDyna(key.exchange, key.code, Quote::VexaDataModuleQuoteDynaReqType(key.variant),
                                           Sub(sub), Frequency(args));
}

// The variant picks the session as for snapshots, while the range and count come from the
// arguments. They shape the request but are no part of the key.
VornQtDataModuleMarket::Buffer SerializeMin(VornQtDataModuleMarket& codec, const Traits::Key& key,
                                            const Traits::Args& args, int sub)
{
    return codec.SerializeQuoteRequestMin(key.exchange, key.code, Quote::VexaDataModuleQuoteMinReqType(key.variant),
                                          args.begin, args.end, args.count, Sub(sub), Frequency(args));
}

// Ticks have no sessions, so the key's variant is left out. The same args.count later sets how
// many ticks FoldTicks keeps.
VornQtDataModuleMarket::Buffer SerializeTick(VornQtDataModuleMarket& codec, const Traits::Key& key,
                                             const Traits::Args& args, int sub)
{
    return codec.SerializeQuoteRequestTick(key.exchange, key.code, args.begin, args.end, args.count, Sub(sub),
                                           Frequency(args));
}

// Of the arguments only the frequency is used; a range or count is ignored.
VornQtDataModuleMarket::Buffer SerializeMMP(VornQtDataModuleMarket& codec, const Traits::Key& key,
                                            const Traits::Args& args, int sub)
{
    return codec.SerializeQuoteRequestMMP(key.exchange, key.code, Sub(sub), Frequency(args));
}

// Takes the same inputs as the order queue request: the key without its variant, the subscription
// type and the frequency.
VornQtDataModuleMarket::Buffer SerializeLevel2(VornQtDataModuleMarket& codec, const Traits::Key& key,
                                               const Traits::Args& args, int sub)
{
    return codec.SerializeQuoteRequestLevel2(key.exchange, key.code, Sub(sub), Frequency(args));
}

// Here the key's variant is the period, not a session, which is why NormalizedVariant passes it
// through unchanged for K-lines.
VornQtDataModuleMarket::Buffer SerializeKLine(VornQtDataModuleMarket& codec, const Traits::Key& key,
                                              const Traits::Args& args, int sub)
{
    return codec.SerializeQuoteRequestKLine(key.exchange, key.code, Quote::VexaDataModuleQuotePeriodType(key.variant),
                                            args.begin, args.end, args.count, Sub(sub), Frequency(args));
}

// The one request that sends sorting and a last update time, and it carries no count or frequency.
// Its row has only a one-shot emitter, so the list can be asked for but not subscribed.
VornQtDataModuleMarket::Buffer SerializeInstrumentList(VornQtDataModuleMarket& codec, const Traits::Key& key,
                                                       const Traits::Args& args, int sub)
{
    return codec.SerializeQuoteRequestInstrumentList(key.exchange, key.code, args.lastUpdateTime, args.begin,
                                                     args.end, args.sortField, args.order, Sub(sub));
}

// Adapts the cache's Replace to Traits::Fold by dropping the request arguments, which a snapshot
// does not need.
void Replace(Traits::ReplyPtr& kept, const Traits::ReplyPtr& answer, bool first, const Traits::Args&)
{
    VornQtQuoteDataCenterReplyCache::Replace(kept, answer, first);
}

// Minutes are placed by their time. With times 1, 2, 3 kept and a later answer holding 3 and 4,
// the old 3 is removed and both new records are added, leaving 1, 2, 3, 4.
void FoldMinutes(Traits::ReplyPtr& kept, const Traits::ReplyPtr& answer, bool first, const Traits::Args&)
{
    using Content = Replies::VornQtDataModuleQuoteResponseMinContent;
    // `true` clears the kept minutes when the answer's first record has a later trading day than
    // the first kept one; without it, yesterday's minutes would stay in front of today's. The 0
    // sets no cap.
    VornQtQuoteDataCenterReplyCache::Fold<Replies::VornQtDataModuleQuoteResponseMin, Content>(
        kept, answer, first, true, 0, [](const Content& c) { return c.GetTime(); },
        [](const Content& c) { return c.GetTradingDay(); });
}

// Bars are merged by time like minutes, but the series may span many trading days, so a new day
// must not clear it.
void FoldBars(Traits::ReplyPtr& kept, const Traits::ReplyPtr& answer, bool first, const Traits::Args&)
{
    using Content = Replies::VornQtDataModuleQuoteResponseKLineContent;
    // With `false` the trading day reader is never called; it is passed because Fold requires one.
    VornQtQuoteDataCenterReplyCache::Fold<Replies::VornQtDataModuleQuoteResponseKLine, Content>(
        kept, answer, first, false, 0, [](const Content& c) { return c.GetTime(); },
        [](const Content& c) { return c.GetTradingDay(); });
}

// Ticks are placed by their ID, not their time, so several ticks of the same time stay separate
// records. A later trading day starts the series over.
void FoldTicks(Traits::ReplyPtr& kept, const Traits::ReplyPtr& answer, bool first, const Traits::Args& args)
{
    using Content = Replies::VornQtDataModuleQuoteResponseTickContent;
    // A count that was not given and a count of 0 both select the default, since Fold would read a
    // limit of 0 as no limit at all.
    const bool counted = args.count != Traits::Args::kNotGiven && args.count != 0;
    // The sign of the count is dropped: -500 keeps 500 ticks, as 500 does. The lower bound is
    // raised to -INT64_MAX first because the absolute value of INT64_MIN does not fit and would be
    // undefined.
    const std::size_t limit = counted ? std::size_t(std::llabs(std::max<int64_t>(args.count, -INT64_MAX)))
                                      : kDefaultKeptTicks;
    // Fold trims only once the series passes twice the limit, so that it is not copied for every
    // answer. With a limit of 1000, 2000 ticks stay as they are and 2001 are cut to the newest
    // 1000.
    VornQtQuoteDataCenterReplyCache::Fold<Replies::VornQtDataModuleQuoteResponseTick, Content>(
        kept, answer, first, true, limit, [](const Content& c) { return c.GetID(); },
        [](const Content& c) { return c.GetTradingDay(); });
}

using C = VornQtQuoteDataCenter;

// clang-format off
const Traits kTraits[] = {
    {Kind::Static, "static", {vexaproto::Msg_Quotation_RspStatic, vexaproto::Msg_Quotation_RspStatic, vexaproto::Msg_Quotation_RspStatic},
     &SerializeStatic,
     &EmitAs<VornQtDataModuleQuoteResponseStatic, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic>,
     &EmitAs<VornQtDataModuleQuoteResponseStatic, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic>,
     &EmitAs<VornQtDataModuleQuoteResponseStatic, &C::Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeStatic>,
     &EmitAs<VornQtDataModuleQuoteResponseStatic, &C::Signal_Vorn_QuoteDataCenter_ReceiveStatic>,
     &Replace},
    {Kind::Statistics, "statistics", {vexaproto::Msg_Quotation_RspStatistics, vexaproto::Msg_Quotation_RspStatistics, vexaproto::Msg_Quotation_RspStatistics},
     &SerializeStatistics,
     &EmitAs<VornQtDataModuleQuoteResponseStatistics, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics>,
     &EmitAs<VornQtDataModuleQuoteResponseStatistics, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics>,
     &EmitAs<VornQtDataModuleQuoteResponseStatistics, &C::Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeStatistics>,
     nullptr,
     &Replace},
    {Kind::Dyna, "snapshot", {vexaproto::Msg_Quotation_RspDyna, vexaproto::Msg_Quotation_RspDynaPre, vexaproto::Msg_Quotation_RspDynaPost},
     &SerializeDyna,
     &EmitAs<VornQtDataModuleQuoteResponseDyna, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna>,
     &EmitAs<VornQtDataModuleQuoteResponseDyna, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna>,
     &EmitAs<VornQtDataModuleQuoteResponseDyna, &C::Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeDyna>,
     nullptr,
     &Replace},
    {Kind::Min, "minutes", {vexaproto::Msg_Quotation_RspMin, vexaproto::Msg_Quotation_RspMinPre, vexaproto::Msg_Quotation_RspMinPost},
     &SerializeMin,
     &EmitAs<VornQtDataModuleQuoteResponseMin, &C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeMin>,
     &EmitAs<VornQtDataModuleQuoteResponseMin, &C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeMin>,
     &EmitAs<VornQtDataModuleQuoteResponseMin, &C::Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeMin>,
     nullptr,
     &FoldMinutes},
    {Kind::Tick, "ticks", {vexaproto::Msg_Quotation_RspTick, vexaproto::Msg_Quotation_RspTick, vexaproto::Msg_Quotation_RspTick},
     &SerializeTick,
     &EmitAs<VornQtDataModuleQuoteResponseTick, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeTick>,
     &EmitAs<VornQtDataModuleQuoteResponseTick, &C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeTick>,
     nullptr,
     &EmitAs<VornQtDataModuleQuoteResponseTick, &C::Signal_Vorn_QuoteDataCenter_ReceiveTick>,
     &FoldTicks},
    {Kind::MMP, "order queue", {vexaproto::Msg_Quotation_RspMMP, vexaproto::Msg_Quotation_RspMMP, vexaproto::Msg_Quotation_RspMMP},
     &SerializeMMP,
     &EmitAs<VornQtDataModuleQuoteResponseMMP, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeMMP>,
     &EmitAs<VornQtDataModuleQuoteResponseMMP, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeMMP>,
     nullptr, nullptr,
     &Replace},
    {Kind::Level2, "level 2", {vexaproto::Msg_Quotation_RspLevel2, vexaproto::Msg_Quotation_RspLevel2, vexaproto::Msg_Quotation_RspLevel2},
     &SerializeLevel2,
     &EmitAs<VornQtDataModuleQuoteResponseLevel2, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeLevel2>,
     &EmitAs<VornQtDataModuleQuoteResponseLevel2, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeLevel2>,
     nullptr, nullptr,
     &Replace},
    {Kind::InstStatus, "instrument status", {vexaproto::Msg_Quotation_RspInstrumentStatus, vexaproto::Msg_Quotation_RspInstrumentStatus, vexaproto::Msg_Quotation_RspInstrumentStatus},
     &SerializeInstStatus,
     &EmitAs<VornQtDataModuleQuoteResponseInstStatus, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeInstStatus>,
     &EmitAs<VornQtDataModuleQuoteResponseInstStatus, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeInstStatus>,
     nullptr, nullptr,
     &Replace},
    {Kind::KLine, "K-lines", {vexaproto::Msg_Quotation_RspKline, vexaproto::Msg_Quotation_RspKline, vexaproto::Msg_Quotation_RspKline},
     &SerializeKLine,
     &EmitOnBoth<VornQtDataModuleQuoteResponseKLine, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeKLine,
                 &C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeKLine>,
     &EmitAs<VornQtDataModuleQuoteResponseKLine, &C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeKLine>,
     nullptr, nullptr,
     &FoldBars},
    {Kind::InstrumentList, "instrument list", {vexaproto::Msg_Quotation_RspInstrumentList, vexaproto::Msg_Quotation_RspInstrumentList, vexaproto::Msg_Quotation_RspInstrumentList},
     &SerializeInstrumentList,
     nullptr, nullptr, nullptr,
     &EmitAs<VornQtDataModuleQuoteResponseInstrumentList, &C::Signal_Vorn_QuoteDataCenter_ReceiveInstrumentList>,
     &Replace},
};
// clang-format on

} // namespace

// Variants 2 and 3 read entries 1 and 2, and everything else reads entry 0. A K-line period such
// as 60 therefore cannot index past the array.
int VornQtQuoteDataCenterKindTraits::ReplyMsgID(int variant) const
{
    return variant == 2 || variant == 3 ? replyMsgIDs[variant - 1] : replyMsgIDs[0];
}

// The kind is used directly as an index, so a new enumerator needs its row at the same position.
// The reference stays valid for the whole run. Emitters in the row may be null and must be tested
// before they are called.
const VornQtQuoteDataCenterKindTraits& VornQtQuoteDataCenterKindTraits::Of(VornQtQuoteDataCenterKind kind)
{
    // The table is in the enumeration's order.
    const std::size_t index = std::size_t(kind);
    // Q_ASSERT is compiled out of release builds, so the caller must pass a real enumerator.
    Q_ASSERT(index < std::size(kTraits) && kTraits[index].kind == kind);
    return kTraits[index];
}

// Different spellings of one request get one variant: 0, 1 and 7 all give 1 for minutes.
// Normalizing a value twice changes nothing.
int VornQtQuoteDataCenterKindTraits::NormalizedVariant(VornQtQuoteDataCenterKind kind, int variant)
{
    switch (kind) {
    case Kind::Dyna:
    case Kind::Min:
        return variant == 2 || variant == 3 ? variant : 1;
    // The period is not checked here; two periods are two different variants.
    case Kind::KLine:
        return variant;
    // These kinds ignore whatever variant was passed, so it cannot split one subscription into
    // several.
    default:
        return 0;
    }
}

// Reads the session back from the message id, because each session of snapshots and minutes
// answers under its own. A post-session snapshot, Msg_Quotation_RspDynaPost, matches at variant 3
// and returns 3.
int VornQtQuoteDataCenterKindTraits::AnswerVariant(VornQtQuoteDataCenterKind kind, const Info& info)
{
    // All periods answer under the same message id, so only the period in the answer's context can
    // tell them apart.
    if (kind == Kind::KLine)
        return info.period;
    const Traits& traits = Of(kind);
    // Kinds that repeat their first id never match in this loop, because of the second condition.
    for (int variant = 2; variant <= 3; ++variant)
        if (info.msgID == traits.ReplyMsgID(variant) && info.msgID != traits.ReplyMsgID(1))
            return NormalizedVariant(kind, variant);
    // Reached for the first session, for kinds without sessions and for an id the row does not
    // list. The result is 1 for snapshots and minutes and 0 for the others.
    return NormalizedVariant(kind, 1);
}
