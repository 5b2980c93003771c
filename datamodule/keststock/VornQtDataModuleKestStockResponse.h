#pragma once

#include "VexaDataModuleQuoteDefine.h"
#include "VornQtDataModuleQuoteResponseKind.h"
#include "keststock/VornQtDataModuleKestStockResponseContent.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <string>

namespace Tavrel::DataModuleQt {

// What the two bar replies of the second history provider share: the instrument number and
// the period of their bars, and the bars themselves as records of class `Content`.
template <class Content>
class VornQtDataModuleKestStockBarsResponse : public VornQtDataModuleQuoteResponseKind<Content>
{
public:
    int32_t GetEI() const { return m_ei; }
    DataModule::Quote::VexaDataModuleQuotePeriodType GetPeriodType() const { return m_periodType; }

protected:
    void SetBarsHeader(int32_t ei, DataModule::Quote::VexaDataModuleQuotePeriodType periodType)
    {
        m_ei = ei;
        m_periodType = periodType;
    }

private:
    int32_t m_ei = 0;
    DataModule::Quote::VexaDataModuleQuotePeriodType m_periodType = DataModule::Quote::PeriodNotGiven;
};

// The code table of the second history provider: one record per instrument, and its version.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleKestStockResponseInstrumentList
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleKestStockResponseInstrumentListContent>
{
public:
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleKestStockResponseInstrumentList)

    // Fills from the provider's internal code-table reply; null leaves the reply empty.
    void FillDataWithData(void* data) override;
    std::string GetVer() const;

private:
    std::string m_ver;
};

// Today's K-lines of one instrument from the second history provider.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleKestStockResponseKLine
    : public VornQtDataModuleKestStockBarsResponse<VornQtDataModuleKestStockResponseKLineContent>
{
public:
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleKestStockResponseKLine)

    void FillDataWithData(void* data) override;
};

// History K-lines (or minutes) of one instrument from the second history provider.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleKestStockResponseHisKLine
    : public VornQtDataModuleKestStockBarsResponse<VornQtDataModuleKestStockResponseHisKLineContent>
{
public:
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleKestStockResponseHisKLine)

    void FillDataWithData(void* data) override;
};

} // namespace Tavrel::DataModuleQt
