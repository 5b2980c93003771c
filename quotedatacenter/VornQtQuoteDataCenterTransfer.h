#pragma once

#include "VornQtQuoteDataCenter.h"
#include "VornQtQuoteDataCenterSubscription.h"
#include "vornqtquotedatacenter_export.h"

#include <QObject>
#include <QPointer>

#include <map>

// One subscriber's relay to the data center. It subscribes through the data center but counts
// its own uses: an unsubscribe of something it does not hold is dropped here and cannot cut
// another subscriber's feed, and whatever it still holds is given back when it is destroyed.
// It re-emits, under the data center's signal names, the subscribed answers of the
// subscriptions it holds (cached answers included) and nothing else. Lives on the data
// center's thread.
class VORNQTQUOTEDATACENTER_EXPORT VornQtQuoteDataCenterTransfer
    : public QObject,
      public VornQtQuoteDataCenterSubscriptionCalls<VornQtQuoteDataCenterTransfer>
{
    Q_OBJECT
public:

    explicit VornQtQuoteDataCenterTransfer(VornQtQuoteDataCenter* center, QObject* parent = nullptr);
    ~VornQtQuoteDataCenterTransfer() override;

    VornQtQuoteDataCenter* GetDataCenter() const { return m_center; }
    // Uses this relay holds of all subscriptions together.
    int GetSubscriptionCount() const;
    // Gives back every use this relay holds.
    void UnsubscribeAll();
    // Subscribe…/Unsubscribe… as on the data center: see VornQtQuoteDataCenterSubscriptionCalls.

Q_SIGNALS:
    void Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic(VornQtDataModuleQuoteResponseStatic* reply,
                                                            VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics(VornQtDataModuleQuoteResponseStatistics* reply,
                                                                VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveSubscribeInstStatus(VornQtDataModuleQuoteResponseInstStatus* reply,
                                                                VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna(VornQtDataModuleQuoteResponseDyna* reply,
                                                          VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveSubscribeMMP(VornQtDataModuleQuoteResponseMMP* reply,
                                                         VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveSubscribeLevel2(VornQtDataModuleQuoteResponseLevel2* reply,
                                                            VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeMin(VornQtDataModuleQuoteResponseMin* reply,
                                                                    VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveSubscribeTick(VornQtDataModuleQuoteResponseTick* reply,
                                                          VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeTick(VornQtDataModuleQuoteResponseTick* reply,
                                                                     VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveSubscribeKLine(VornQtDataModuleQuoteResponseKLine* reply,
                                                           VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeKLine(VornQtDataModuleQuoteResponseKLine* reply,
                                                                      VornQtQutoteDataCenterResponseInfo info);

private:
    friend class VornQtQuoteDataCenterSubscriptionCalls<VornQtQuoteDataCenterTransfer>;
    void Subscribe(const VornQtQuoteDataCenterSubscription& subscription);
    void Unsubscribe(const VornQtQuoteDataCenterSubscription& subscription);
    template <class R>
    void Relay(void (VornQtQuoteDataCenter::*from)(R*, VornQtQutoteDataCenterResponseInfo),
               void (VornQtQuoteDataCenterTransfer::*to)(R*, VornQtQutoteDataCenterResponseInfo),
               VornQtQuoteDataCenterKind kind);

    struct Held
    {
        VornQtQuoteDataCenterSubscription subscription;
        int uses = 0;
    };

    QPointer<VornQtQuoteDataCenter> m_center;
    std::map<VornQtQuoteDataCenterSubscriptionKey, Held> m_held;
};
