#pragma once

#include "VexaDataModuleCommonRequestBase.h"
#include "keststock/VexaDataModuleKestStockRequestParam.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tavrel::DataModule::Utils {
class VexaDataModuleJsonRootSerailizer;
}

namespace Tavrel::DataModule::Quote {

// A request of the second history provider: its body is one compact JSON object, posted over
// HTTP, and every such request carries the request id 3.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleKestStockRequestBase : public Common::VexaDataModuleCommonRequestBase
{
public:
    VexaDataModuleKestStockRequestBase(int32_t msgID, std::unique_ptr<Common::VexaDataModuleCommonRequestParam> param);
    ~VexaDataModuleKestStockRequestBase() override;

    // The empty text without a parameter record.
    std::string ToString() override;
    // The JSON body; null without a parameter record. Valid until the next Pack or destruction.
    const Utils::VexaDataModuleByteBuffer* Pack() override;
    uint64_t GetReqID() override;
    int32_t GetMsgID() override;
    uint64_t GenerateReqID() override;

protected:
    // The kind's text and members, given its (present) parameter record.
    virtual std::string Describe(const Common::VexaDataModuleCommonRequestParam& param) const = 0;
    virtual void WriteMembers(
        const Common::VexaDataModuleCommonRequestParam& param, Utils::VexaDataModuleJsonRootSerailizer& root) const = 0;

private:
    std::unique_ptr<Utils::VexaDataModuleByteBuffer> m_body;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleKestStockRequestInstrumentList
    : public VexaDataModuleKestStockRequestBase
{
public:
    explicit VexaDataModuleKestStockRequestInstrumentList(std::unique_ptr<VexaDataModuleKestStockInstrumentListParam> param);

protected:
    std::string Describe(const Common::VexaDataModuleCommonRequestParam& param) const override;
    void WriteMembers(const Common::VexaDataModuleCommonRequestParam& param,
        Utils::VexaDataModuleJsonRootSerailizer& root) const override;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleKestStockRequestHisKLine : public VexaDataModuleKestStockRequestBase
{
public:
    explicit VexaDataModuleKestStockRequestHisKLine(std::unique_ptr<VexaDataModuleKestStockHisKLineParam> param);

protected:
    std::string Describe(const Common::VexaDataModuleCommonRequestParam& param) const override;
    void WriteMembers(const Common::VexaDataModuleCommonRequestParam& param,
        Utils::VexaDataModuleJsonRootSerailizer& root) const override;
};

// The minutes of the N days before now ("DayNum") or of one date ("QryDay").
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleKestStockRequestHisNDayKLine
    : public VexaDataModuleKestStockRequestBase
{
public:
    explicit VexaDataModuleKestStockRequestHisNDayKLine(std::unique_ptr<VexaDataModuleKestStockDayParam> param);

protected:
    std::string Describe(const Common::VexaDataModuleCommonRequestParam& param) const override;
    void WriteMembers(const Common::VexaDataModuleCommonRequestParam& param,
        Utils::VexaDataModuleJsonRootSerailizer& root) const override;
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleKestStockRequestHisDayKLine : public VexaDataModuleKestStockRequestBase
{
public:
    explicit VexaDataModuleKestStockRequestHisDayKLine(std::unique_ptr<VexaDataModuleKestStockDayParam> param);

protected:
    std::string Describe(const Common::VexaDataModuleCommonRequestParam& param) const override;
    void WriteMembers(const Common::VexaDataModuleCommonRequestParam& param,
        Utils::VexaDataModuleJsonRootSerailizer& root) const override;
};

} // namespace Tavrel::DataModule::Quote
