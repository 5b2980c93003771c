#pragma once

#include "VexaDataModuleQuoteDefine.h"
#include "VornQtDataModuleDataBuffer.h"
#include "VornQtDataModuleMarketInstrumentKey.h"
#include "VornQtDataModuleResponseQuoteBase.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <memory>
#include <string>

class VornQtDataModuleMarketInstrumentEITable;

namespace Tavrel::DataModule::Common {
class VexaDataModuleCommonRequestBase;
}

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

private:
    Buffer SerializeRequest(std::unique_ptr<Tavrel::DataModule::Common::VexaDataModuleCommonRequestBase> request,
        bool isHttpBody);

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
