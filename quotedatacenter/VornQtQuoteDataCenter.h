#pragma once

#include "VexaDataModuleQuoteDefine.h"
#include "VornQtQuoteDataCenterCommonInfo.h"
#include "VornQtQuoteDataCenterConfig.h"
#include "VornQtQuoteDataCenterHistoryInfo.h"
#include "VornQtQuoteDataCenterReplyTypes.h"
#include "VornQtQuoteDataCenterSubscriptionCalls.h"
#include "vornqtquotedatacenter_export.h"

#include <QObject>

#include <memory>
#include <string>

// The quote data center: keeps the connection to the quote server and the live-quote
// subscriptions, and hands every answer out as a signal on the thread it lives in (the GUI
// thread), while frames are read and decoded on a thread of its own.
//
// Subscriptions are named by kind, exchange, code and session or period, and counted: the
// server subscribe goes out with the first use and the unsubscribe with the last; an
// unsubscribe without a use does nothing. The last answer of each subscription (for minutes,
// K-lines and ticks, the answers folded into one series) is kept; a further subscriber gets it
// at once, inside the Subscribe call. After every reconnection each live subscription is sent
// again. Answers are broadcasts: every receiver gets every answer and picks by context. Reply
// objects stay owned by the data center and are valid while their signal is delivered;
// receivers may call back into the data center from their slots.
//
// Exchanges are opaque texts: "DELAY_HKSE" goes out and comes back unchanged. Answers are
// routed by the request id the server repeats in each of them.
//
// Call it from the thread it lives in.
class VORNQTQUOTEDATACENTER_EXPORT VornQtQuoteDataCenter
    : public QObject,
      public VornQtQuoteDataCenterSubscriptionCalls<VornQtQuoteDataCenter>
{
    Q_OBJECT
public:
    using SubType = Tavrel::DataModule::Quote::VexaDataModuleQuoteSubType;

    explicit VornQtQuoteDataCenter(const VornQtQuoteDataCenterConfig& config, QObject* parent = nullptr);
    ~VornQtQuoteDataCenter() override;

    // Starts connecting, and reconnecting with back-off whenever the connection ends, until
    // Stop. False, with GetLastError, when the configuration names no host or no valid port.
    bool Start();
    void Stop();
    std::string GetLastError() const;
    VornQtQuoteDataCenterConfig GetConfig() const;
    // As the signals so far have told: true between ConnectToServer and the end of that connection.
    bool IsSocketConnected() const;

    // Subscribe…/Unsubscribe… per kind: see VornQtQuoteDataCenterSubscriptionCalls.

    // One-shot requests (sub type 1 only). They return the request's id and message id; the
    // answer carries that id in its context. A request id of 0 means nothing was sent: another
    // sub type, an empty exchange or code, or no connection (the answer would never come).
    VornQtQutoteDataCenterRequestInfo RequestStatic(std::string exchange, std::string code, SubType sub);
    VornQtQutoteDataCenterRequestInfo RequestTick(std::string exchange, std::string code, long long startID,
                                                  long long endID, long long count, SubType sub,
                                                  FrequencyType frequency);
    VornQtQutoteDataCenterRequestInfo RequestInstrumentList(std::string market, std::string industry,
                                                            long long lastUpdateTime, long long startID,
                                                            long long endID, std::string sortField, long long order,
                                                            SubType sub);

    // History over HTTP, answered from the local history cache where it holds the answer.
    // Every answer, cached ones included, comes from the event loop, never inside the call.
    //
    // One page of K-lines, newest first: with start 0 and a negative count, the |count| bars
    // up to `end` (seconds since 1970). It starts the paging of GetEarlierHistoryKLine for
    // its market, code, period, quote type and service type, and returns the paging's
    // generation, which every page of it carries.
    unsigned long long GetHistoryKLine(std::string exchange, std::string code, PeriodType period,
                                       unsigned long long start, unsigned long long end, long long count,
                                       VornQtQuoteType type, const std::string& serviceType);
    // The page of K-lines before the oldest bar handed out so far for that key (the newest
    // page when none was), and the generation of the paging it belongs to. Ignored, with 0
    // returned, while a page of the key is on its way and once the server has no earlier bars.
    unsigned long long GetEarlierHistoryKLine(std::string exchange, std::string code, PeriodType period,
                                              VornQtQuoteType type, std::string serviceType);
    // One more earlier trading day of minutes: the answer holds every earlier day loaded so
    // far, oldest day first, each in time order. Ignored while one is on its way and once the
    // server has no more days.
    void GetEarlierHistoryMin(std::string exchange, std::string code, VornQtQuoteType type);
    // The minutes, or the statistics, of one past trading day (its stamp in seconds).
    void GetOneDayHistoryMin(std::string exchange, std::string code, unsigned long long tradingDay,
                             VornQtQuoteType type);
    void GetOneDayHistoryStatistic(std::string exchange, std::string code, unsigned long long tradingDay,
                                   VornQtQuoteType type);
    // Deletes the history cache file; later history comes over the network and is stored in
    // a new one. True when no file is left.
    bool ClearLocalDisckCache();

Q_SIGNALS:
    // Subscribed answers and pushes.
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
    // Every minute answer, the cached series included.
    void Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeMin(VornQtDataModuleQuoteResponseMin* reply,
                                                                    VornQtQutoteDataCenterResponseInfo info);
    // The first tick answer of a subscription (and the cached ticks for a further subscriber),
    // then each later push.
    void Signal_Vorn_QuoteDataCenter_ReceiveSubscribeTick(VornQtDataModuleQuoteResponseTick* reply,
                                                          VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeTick(VornQtDataModuleQuoteResponseTick* reply,
                                                                     VornQtQutoteDataCenterResponseInfo info);
    // The first K-line answer (and the cached bars) go out on both; later pushes on the second.
    void Signal_Vorn_QuoteDataCenter_ReceiveSubscribeKLine(VornQtDataModuleQuoteResponseKLine* reply,
                                                           VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeKLine(VornQtDataModuleQuoteResponseKLine* reply,
                                                                      VornQtQutoteDataCenterResponseInfo info);

    // The server's confirmations of unsubscriptions.
    void Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeStatic(VornQtDataModuleQuoteResponseStatic* reply,
                                                              VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeStatistics(VornQtDataModuleQuoteResponseStatistics* reply,
                                                                  VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeDyna(VornQtDataModuleQuoteResponseDyna* reply,
                                                            VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeMin(VornQtDataModuleQuoteResponseMin* reply,
                                                           VornQtQutoteDataCenterResponseInfo info);

    // Answers of one-shot requests.
    void Signal_Vorn_QuoteDataCenter_ReceiveStatic(VornQtDataModuleQuoteResponseStatic* reply,
                                                   VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveTick(VornQtDataModuleQuoteResponseTick* reply,
                                                 VornQtQutoteDataCenterResponseInfo info);
    void Signal_Vorn_QuoteDataCenter_ReceiveInstrumentList(VornQtDataModuleQuoteResponseInstrumentList* reply,
                                                           VornQtQutoteDataCenterResponseInfo info);

    // History answers; the reply is valid while the signal is delivered. A K-line page runs
    // from the newest bar to the oldest.
    void Signal_Vorn_QuoteDataCenter_ReceiveHistoryKLine(VornQtQuoteDataCenterDataCacheHisKLineInfo info,
                                                         VornQtDataModuleQuoteResponseKLine* reply);
    void Signal_Vorn_QuoteDataCenter_GetHistoryKLineTimeout(VornQtQuoteDataCenterDataCacheHisKLineInfo info);
    void Signal_Vorn_QuoteDataCenter_GetHistoryKLineFailed(VornQtQuoteDataCenterDataCacheHisKLineInfo info,
                                                           std::string error);
    void Signal_Vorn_QuoteDataCenter_ReceiveHistoryMin(VornQtQuoteDataCenterDataCacheHisMinInfo info,
                                                       VornQtDataModuleQuoteResponseMin* reply);
    void Signal_Vorn_QuoteDataCenter_GetHistoryMinTimeout(VornQtQuoteDataCenterDataCacheHisMinInfo info);
    void Signal_Vorn_QuoteDataCenter_GetHistoryMinFailed(VornQtQuoteDataCenterDataCacheHisMinInfo info,
                                                         std::string error);
    void Signal_Vorn_QuoteDataCenter_ReceiveOneDayHistoryStatistic(
        VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo info, VornQtDataModuleQuoteResponseStatistics* reply);
    void Signal_Vorn_QuoteDataCenter_GetOneDayHistoryStatisticTimeout(
        VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo info);
    void Signal_Vorn_QuoteDataCenter_GetOneDayHistoryStatisticFailed(
        VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo info, std::string error);
    void Signal_Vorn_QuoteDataCenter_ReceiveOneDayHistoryMin(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo info,
                                                             VornQtDataModuleQuoteResponseMin* reply);
    void Signal_Vorn_QuoteDataCenter_GetOneDayHistoryMinTimeout(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo info);
    void Signal_Vorn_QuoteDataCenter_GetOneDayHistoryMinFailed(VornQtQuoteDataCenterDataCacheOneDayHisMinInfo info,
                                                               std::string error);

    // The connection, with the configured host and port. ConnectToServer follows every
    // successful connection, after the live subscriptions went out again; Disconnected
    // follows the end of every established connection, whatever ended it.
    void Signal_Vorn_QuoteDataCenter_ConnectToServer(std::string host, std::string port);
    void Signal_Vorn_QuoteDataCenter_Disconnected(std::string host, std::string port);
    void Signal_Vorn_QuoteDataCenter_RemoteServerClosed(std::string host, std::string port);
    void Signal_Vorn_QuoteDataCenter_ConnectFailed(std::string host, std::string port);
    void Signal_Vorn_QuoteDataCenter_CommunicateFailed(std::string host, std::string port);
    void Signal_Vorn_QuoteDataCenter_TimeoutConnect();
    void Signal_Vorn_QuoteDataCenter_TimeoutSend();
    void Signal_Vorn_QuoteDataCenter_TimeoutReceive();
    void Signal_Vorn_QuoteDataCenter_NetworkAbnormal();

private:
    friend class VornQtQuoteDataCenterSubscriptionCalls<VornQtQuoteDataCenter>;
    friend class VornQtQuoteDataCenterTransfer;
    void Subscribe(const VornQtQuoteDataCenterSubscription& subscription);
    void Unsubscribe(const VornQtQuoteDataCenterSubscription& subscription);

    class Private;
    std::unique_ptr<Private> d;
};
