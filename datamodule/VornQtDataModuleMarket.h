#pragma once

#include "VexaDataModuleQuoteDefine.h"
#include "VornQtDataModuleDataBuffer.h"
#include "VornQtDataModuleMarketConfig.h"
#include "VornQtDataModuleMarketInstrumentKey.h"
#include "VornQtDataModuleResponseQuoteBase.h"
#include "VornQtQuoteType.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <memory>
#include <string>

class VornQtDataModuleMarketInstrumentEITable;

namespace Tavrel::DataModule::Common {
class VexaDataModuleCommonRequestBase;
}

namespace Tavrel::DataModuleQt {
class VornQtDataModuleQuoteResponseKLine;
class VornQtDataModuleQuoteResponseMin;
class VornQtDataModuleQuoteResponseStatistics;
class VornQtDataModuleKestStockResponseInstrumentList;
class VornQtDataModuleKestStockResponseKLine;
class VornQtDataModuleKestStockResponseHisKLine;
} // namespace Tavrel::DataModuleQt

// The quote codec: turns quote requests into frames for the quote socket and the server's
// frames into reply objects. Each call stands alone; buffers and replies it returns belong
// to the caller. In particular-request-id mode every request it serializes carries the id
// the caller set instead of one drawn from the quote counter.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleMarket
{
public:
    using Buffer = std::unique_ptr<VornQtDataModuleDataBuffer>;
    using Reply = std::unique_ptr<Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase>;
    using SubType = Tavrel::DataModule::Quote::VexaDataModuleQuoteSubType;
    using FrequencyType = Tavrel::DataModule::Quote::VexaDataModuleQuoteFrequencyType;
    using PeriodType = Tavrel::DataModule::Quote::VexaDataModuleQuotePeriodType;

    explicit VornQtDataModuleMarket(bool particularReqIDMode = false);
    VornQtDataModuleMarket(const VornQtDataModuleMarket& other);
    VornQtDataModuleMarket& operator=(const VornQtDataModuleMarket& other);
    VornQtDataModuleMarket& operator=(VornQtDataModuleMarket&& other) noexcept;
    ~VornQtDataModuleMarket();

    void SetParticularReqID(uint64_t reqID);
    uint64_t GetParticularReqID() const;
    bool GetShouldUseKestStock() const;

    // Text arguments are UTF-8; an empty text, INT64_MIN, a frequency of -1 and a sub type,
    // period or indicator type of 0 mean "not given" and leave the field out of the request.
    Buffer SerializeQuoteRequestDyna(std::string market, std::string instrument,
        Tavrel::DataModule::Quote::VexaDataModuleQuoteDynaReqType reqType, SubType subType, FrequencyType frequency);
    Buffer SerializeQuoteRequestKLine(std::string market, std::string instrument, PeriodType period, int64_t beginTime,
        int64_t endTime, int64_t limits, SubType subType, FrequencyType frequency);
    Buffer SerializeQuoteRequestMin(std::string market, std::string instrument,
        Tavrel::DataModule::Quote::VexaDataModuleQuoteMinReqType reqType, int64_t beginTime, int64_t endTime,
        int64_t limits, SubType subType, FrequencyType frequency);
    Buffer SerializeQuoteRequestTick(std::string market, std::string instrument, int64_t startID, int64_t endID,
        int64_t limits, SubType subType, FrequencyType frequency);
    Buffer SerializeQuoteRequestStatistics(std::string market, std::string instrument, SubType subType);
    Buffer SerializeQuoteRequestMMP(std::string market, std::string instrument, SubType subType, FrequencyType frequency);
    Buffer SerializeQuoteRequestStatic(std::string market, std::string instrument, SubType subType);
    Buffer SerializeQuoteRequestInstrumentList(std::string market, std::string industry, int64_t lastUpdateTime,
        int64_t startID, int64_t endID, std::string sortField, int64_t order, SubType subType);
    Buffer SerializeQuoteRequestInstStatus(std::string market, std::string instrument, SubType subType);
    Buffer SerializeQuoteRequestKLineIndicat(std::string market, std::string instrument, PeriodType period,
        Tavrel::DataModule::Quote::VexaDataModuleQuoteKLineIndicatType indicatType, int64_t beginTime, int64_t endTime,
        int64_t limits, SubType subType);
    Buffer SerializeQuoteRequestLevel2(std::string market, std::string instrument, SubType subType,
        FrequencyType frequency);
    Buffer SerializeQuoteRequestBrokerRow(std::string market, std::string instrument, SubType subType,
        FrequencyType frequency);
    Buffer SerializeQuoteRequestHeartbeat();

    // Decodes one frame (4-byte big-endian length, then the envelope); bytes beyond the frame
    // are not read. `response` is emptied first. True only for a reply of a known kind whose
    // body, when it has one, decoded: the reply then holds the head's ids and error record and
    // one record per row. False with no reply for a short or truncated frame, an envelope that
    // does not decode or a message id outside both ranges. False with a reply that carries the
    // head (and no rows) for an id without a reply kind and for a body that does not decode,
    // so that such a reply can be matched to its request but is never taken for an answer.
    bool DeserializeQuoteResponse(const char* data, uint32_t size, Reply& response);
    // The same for a bare envelope without its length.
    bool DeserializeQuoteResponseContent(const char* data, uint32_t size, Reply& response);
    // The same, where `recycled` (a reply its owner is done with, or null) lends its records
    // to the new reply: those of the kind decoded are overwritten, every field, instead of
    // being freed and allocated anew. The outcome is the same as without; `recycled` is
    // consumed either way.
    bool DeserializeQuoteResponseContent(const char* data, uint32_t size, Reply& response, Reply recycled);

    // History over HTTP. The addresses of the history services, shared by every codec object;
    // empty until the caller sets them.
    static void SetDataModuleMarketConfig(const VornQtDataModuleMarketConfig& config);
    static VornQtDataModuleMarketConfig GetDataModuleMarketConfig();

    // Each builds one history request: a buffer whose url holds the service address and the
    // query, or, for the markets SH and SZ where the second provider serves them, a JSON body
    // for that provider (isHttpBody set). Null, with one debug line starting "VornQtError: ",
    // for invalid arguments and for a service whose address is not set. Times are seconds.
    Buffer SerializeQuoteRequestHistoryKLine(std::string market, std::string instrument, PeriodType period,
        uint64_t startTime, uint64_t endTime, int64_t limit, VornQtQuoteType quoteType, const std::string& serviceType);
    Buffer SerializeQuoteRequestHistoryMin(std::string market, std::string instrument, uint64_t startTime,
        uint64_t endTime, int64_t limit, VornQtQuoteType quoteType);
    Buffer SerializeQuoteRequestOneDayHistoryMin(std::string market, std::string instrument, uint64_t time,
        VornQtQuoteType quoteType);
    Buffer SerializeQuoteRequestOneDayHistoryStatistic(std::string market, std::string instrument, uint64_t time,
        VornQtQuoteType quoteType);

    // Decode a protobuf history body (no envelope). `response` is emptied first; it is null for
    // no bytes, and otherwise holds the reply even when the body did not decode (false).
    bool DeserializeQuoteResponseHistoryKLine(const char* data, uint32_t size,
        std::unique_ptr<Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseKLine>& response);
    bool DeserializeQuoteResponseHistoryMin(const char* data, uint32_t size,
        std::unique_ptr<Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseMin>& response);
    bool DeserializeQuoteResponseHistoryStatistic(const char* data, uint32_t size,
        std::unique_ptr<Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStatistics>& response);

    // The second history provider. The code-table request; null when the provider is off.
    Buffer SerializeKestStockRequestInstrumentList();
    // Decode the provider's JSON replies. `response` is emptied first and holds a reply only on
    // success. A decoded code table adds its numbers to the process-wide table (replacing the
    // numbers of instruments it names, keeping the others) and sets the table's version.
    bool DeserializeQuoteKestStockInstrumentListResponse(const char* data, uint32_t size,
        std::unique_ptr<Tavrel::DataModuleQt::VornQtDataModuleKestStockResponseInstrumentList>& response);
    bool DeserializeQuoteKestStockKLineResponse(const char* data, uint32_t size,
        std::unique_ptr<Tavrel::DataModuleQt::VornQtDataModuleKestStockResponseKLine>& response);
    bool DeserializeQuoteKestStockHisKLineResponse(const char* data, uint32_t size,
        std::unique_ptr<Tavrel::DataModuleQt::VornQtDataModuleKestStockResponseHisKLine>& response);
    // Whether the process-wide code table has at least one instrument.
    static bool IsKestStockCodeTableValid();
    // The provider is asked for every period (one it does not know goes without "Period").
    static bool IsKestHisKLinePeriodSupported(PeriodType period);

private:
    Buffer SerializeRequest(std::unique_ptr<Tavrel::DataModule::Common::VexaDataModuleCommonRequestBase> request,
        bool isHttpBody);
    // A request of the second history provider as a body for `url`; null with a debug line
    // naming `service` when `url` is empty.
    Buffer SerializeKestStockRequest(std::unique_ptr<Tavrel::DataModule::Common::VexaDataModuleCommonRequestBase> request,
        const std::string& url, const char* service);

    // The process-wide instrument numbers of the second history provider.
    static VornQtDataModuleMarketInstrumentEITable& InstrumentEITable();
    static void AddInsturmentEI(const VornQtDataModuleMarketInstrumentKey& key, int32_t ei);
    static int32_t GetInsturmentEI(const VornQtDataModuleMarketInstrumentKey& key);
    static bool IsInsturmentEIExist(const VornQtDataModuleMarketInstrumentKey& key);
    static void RemoveInsturmentEI(const VornQtDataModuleMarketInstrumentKey& key);

    bool particularReqIDMode = false;
    uint64_t particularReqID = 0;
    bool shouldUseKestStock = false;
    bool kestStockEnabled = true;
};
