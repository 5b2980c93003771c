#pragma once

#include "VornQtDataModuleMarket.h"
#include "VornQtQuoteDataCenterCommonInfo.h"
#include "VornQtQuoteDataCenterSubscriptionKey.h"

#include <memory>

class VornQtQuoteDataCenter;

// What differs between the quote kinds: how a request is built, which answer message ids
// belong to it, on which signals its answers go out and how its answers are kept.
struct VornQtQuoteDataCenterKindTraits
{
    using Key = VornQtQuoteDataCenterSubscriptionKey;
    using Args = VornQtQuoteDataCenterRequestArgs;
    using Reply = Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase;
    using ReplyPtr = std::shared_ptr<Reply>;
    using Info = VornQtQuoteDataCenterCommonInfo;

    using Serialize = VornQtDataModuleMarket::Buffer (*)(VornQtDataModuleMarket& codec, const Key& key,
                                                         const Args& args, int sub);
    // Emits nothing when the reply is not of the kind's class.
    using Emit = void (*)(VornQtQuoteDataCenter& center, Reply& reply, const Info& info);
    using Fold = void (*)(ReplyPtr& kept, const ReplyPtr& answer, bool first, const Args& args);

    VornQtQuoteDataCenterKind kind;
    const char* name;
    int replyMsgIDs[3]; // answers of session (variant) 1, 2, 3; kinds without sessions repeat the first
    Serialize serialize;
    Emit firstAnswer;  // null for kinds that cannot be subscribed
    Emit laterAnswer;
    Emit unsubscribed; // null where confirmations are not handed on
    Emit oneShot;      // null for kinds without a one-shot request
    Fold fold;

    int ReplyMsgID(int variant) const;

    static const VornQtQuoteDataCenterKindTraits& Of(VornQtQuoteDataCenterKind kind);
    // The variant a request of `kind` really asks for: sessions other than 2 and 3 are 1,
    // K-lines keep their period, other kinds have none.
    static int NormalizedVariant(VornQtQuoteDataCenterKind kind, int variant);
    // The variant of the subscription an answer of `kind` with this context belongs to.
    static int AnswerVariant(VornQtQuoteDataCenterKind kind, const Info& info);
};
