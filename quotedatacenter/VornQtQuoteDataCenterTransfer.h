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
class VORNQTQUOTEDATACENTER_EXPORT VornQtQuoteDataCenterTransfer : public QObject
{
    Q_OBJECT
public:
    using FrequencyType = VornQtQuoteDataCenter::FrequencyType;
    using PeriodType = VornQtQuoteDataCenter::PeriodType;
    using DynaReqType = VornQtQuoteDataCenter::DynaReqType;
    using MinReqType = VornQtQuoteDataCenter::MinReqType;

    explicit VornQtQuoteDataCenterTransfer(VornQtQuoteDataCenter* center, QObject* parent = nullptr);
    ~VornQtQuoteDataCenterTransfer() override;

    VornQtQuoteDataCenter* GetDataCenter() const { return m_center; }
    // Uses this relay holds of all subscriptions together.
    int GetSubscriptionCount() const;
    // Gives back every use this relay holds.
    void UnsubscribeAll();

    void SubscribeStatic(std::string exchange, std::string code);
    void SubscribeStatistics(std::string exchange, std::string code);
    void SubscribeInstStatus(std::string exchange, std::string code);
    void SubscribeDyna(std::string exchange, std::string code, DynaReqType type, FrequencyType frequency);
    void SubscribeMin(std::string exchange, std::string code, MinReqType type, long long beginTime,
                      long long endTime, long long limits, FrequencyType frequency);
    void SubscribeTick(std::string exchange, std::string code, long long count, FrequencyType frequency);
    void SubscribeMMP(std::string exchange, std::string code, FrequencyType frequency);
    void SubscribeLevel2(std::string exchange, std::string code, FrequencyType frequency);
    void SubscribeKLine(std::string exchange, std::string code, PeriodType period, long long beginTime,
                        long long endTime, long long limits, FrequencyType frequency);

    void UnsubscribeStatic(std::string exchange, std::string code);
    void UnsubscribeStatistics(std::string exchange, std::string code);
    void UnsubscribeInstStatus(std::string exchange, std::string code);
    void UnsubscribeDyna(std::string exchange, std::string code, DynaReqType type, FrequencyType frequency);
    void UnsubscribeMin(std::string exchange, std::string code, MinReqType type, long long beginTime,
                        long long endTime, long long limits, FrequencyType frequency);
    void UnsubscribeTick(std::string exchange, std::string code, long long count, FrequencyType frequency);
    void UnsubscribeMMP(std::string exchange, std::string code, FrequencyType frequency);
    void UnsubscribeLevel2(std::string exchange, std::string code, FrequencyType frequency);
    void UnsubscribeKLine(std::string exchange, std::string code, PeriodType period, long long beginTime,
                          long long endTime, long long limits, FrequencyType frequency);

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
    void Hold(const VornQtQuoteDataCenterSubscription& subscription);
    void Drop(const VornQtQuoteDataCenterSubscription& subscription);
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
