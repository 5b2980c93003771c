#pragma once

#include "VexaDataModuleQuoteRequestBase.h"
#include "VexaDataModuleQuoteRequestParam.h"

namespace Tavrel::DataModule::Quote {

// The twelve quote request kinds. Each builds its content message from its parameter record,
// leaving out every field whose source is "not given".

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestDyna final : public VexaDataModuleQuoteRequestBase
{
public:
    // Request type 2 asks for the pre-market snapshot, 3 for the post-market one.
    VexaDataModuleQuoteRequestDyna(std::unique_ptr<VexaDataModuleQuoteFrequencyParam> param, int32_t reqType);
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
    int32_t GetReqType() const { return m_reqType; }

private:
    int32_t m_reqType;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestKLine final : public VexaDataModuleQuoteRequestBase
{
public:
    // The record's option is the frequency.
    explicit VexaDataModuleQuoteRequestKLine(std::unique_ptr<VexaDataModuleQuoteKLineParam> param);
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestMin final : public VexaDataModuleQuoteRequestBase
{
public:
    // Request type 2 asks for the pre-market minute line, 3 for the post-market one; the
    // record's range is a time range.
    VexaDataModuleQuoteRequestMin(std::unique_ptr<VexaDataModuleQuoteRangeParam> param, int32_t reqType);
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
    int32_t GetReqType() const { return m_reqType; }

private:
    int32_t m_reqType;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestTick final : public VexaDataModuleQuoteRequestBase
{
public:
    // The record's range is a range of tick ids.
    explicit VexaDataModuleQuoteRequestTick(std::unique_ptr<VexaDataModuleQuoteRangeParam> param);
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestStatistics final : public VexaDataModuleQuoteRequestBase
{
public:
    explicit VexaDataModuleQuoteRequestStatistics(std::unique_ptr<VexaDataModuleQuoteInstrumentParam> param);
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestMMP final : public VexaDataModuleQuoteRequestBase
{
public:
    explicit VexaDataModuleQuoteRequestMMP(std::unique_ptr<VexaDataModuleQuoteFrequencyParam> param);
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestStatic final : public VexaDataModuleQuoteRequestBase
{
public:
    explicit VexaDataModuleQuoteRequestStatic(std::unique_ptr<VexaDataModuleQuoteInstrumentParam> param);
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestInstrumentList final : public VexaDataModuleQuoteRequestBase
{
public:
    explicit VexaDataModuleQuoteRequestInstrumentList(std::unique_ptr<VexaDataModuleQuoteInstrumentListParam> param);
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestInstStatus final : public VexaDataModuleQuoteRequestBase
{
public:
    explicit VexaDataModuleQuoteRequestInstStatus(std::unique_ptr<VexaDataModuleQuoteInstrumentParam> param);
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestKLineIndicat final : public VexaDataModuleQuoteRequestBase
{
public:
    // The record's option is the indicator type.
    explicit VexaDataModuleQuoteRequestKLineIndicat(std::unique_ptr<VexaDataModuleQuoteKLineParam> param);
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestLevel2 final : public VexaDataModuleQuoteRequestBase
{
public:
    explicit VexaDataModuleQuoteRequestLevel2(std::unique_ptr<VexaDataModuleQuoteFrequencyParam> param);
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestBrokerRow final : public VexaDataModuleQuoteRequestBase
{
public:
    explicit VexaDataModuleQuoteRequestBrokerRow(std::unique_ptr<VexaDataModuleQuoteFrequencyParam> param);
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
};

} // namespace Tavrel::DataModule::Quote
