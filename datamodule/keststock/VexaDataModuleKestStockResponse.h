#pragma once

#include "keststock/VornQtDataModuleKestStockResponseContent.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tavrel::DataModule::Utils {
class VexaDataModuleByteBuffer;
}

namespace Tavrel::DataModule::Quote {

using VexaDataModuleKestStockInstrumentItem = DataModuleQt::VornQtDataModuleKestStockInstrument::Fields;
using VexaDataModuleKestStockKLineItem = DataModuleQt::VornQtDataModuleKestStockBar::Fields;

// One JSON reply of the second history provider. Its "errorCode" and "errorMsg" decide nothing.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleKestStockResponseBase
{
public:
    VexaDataModuleKestStockResponseBase();
    virtual ~VexaDataModuleKestStockResponseBase();
    VexaDataModuleKestStockResponseBase(const VexaDataModuleKestStockResponseBase&) = delete;
    VexaDataModuleKestStockResponseBase& operator=(const VexaDataModuleKestStockResponseBase&) = delete;

    // Reads the text in `buffer`, replacing what an earlier call read; each kind overrides it.
    // In every kind a text that is not a JSON object prints the kind's failure line and fails.
    virtual void ParseContent(const Utils::VexaDataModuleByteBuffer* buffer, bool& success);
};

// The code table: every instrument's number (EI), with the table's version.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleKestStockResponseInstrumentList
    : public VexaDataModuleKestStockResponseBase
{
public:
    // Succeeds only when "data" is an array (an empty one included).
    void ParseContent(const Utils::VexaDataModuleByteBuffer* buffer, bool& success) override;

    const std::string& GetVer() const { return m_ver; }
    const std::vector<VexaDataModuleKestStockInstrumentItem>& GetItems() const { return m_items; }
    // For a reader that takes the entries away.
    std::vector<VexaDataModuleKestStockInstrumentItem>& MutableItems() { return m_items; }

private:
    std::string m_ver;
    std::vector<VexaDataModuleKestStockInstrumentItem> m_items;
};

// Bars of one instrument ("Ei") and one period ("Period", in minutes).
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleKestStockResponseBars : public VexaDataModuleKestStockResponseBase
{
public:
    void ParseContent(const Utils::VexaDataModuleByteBuffer* buffer, bool& success) override;

    int32_t GetEI() const { return m_ei; }
    int32_t GetPeriodMinutes() const { return m_minutes; }
    const std::vector<VexaDataModuleKestStockKLineItem>& GetBars() const { return m_bars; }
    std::vector<VexaDataModuleKestStockKLineItem>& MutableBars() { return m_bars; }

protected:
    struct Rules
    {
        const char* failureLine;
        // Whether each bar carries its own "TrdDy" and "PreClPri" (otherwise "Comm" gives them).
        bool barsCarryDay;
        // Whether a reply without a "data" array fails.
        bool dataRequired;
    };
    explicit VexaDataModuleKestStockResponseBars(Rules rules);

private:
    Rules m_rules;
    int32_t m_ei = 0;
    int32_t m_minutes = 0;
    std::vector<VexaDataModuleKestStockKLineItem> m_bars;
};

// Today's K-lines: "Comm" gives every bar its trading day and previous close; fails without "data".
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleKestStockResponseKLine : public VexaDataModuleKestStockResponseBars
{
public:
    VexaDataModuleKestStockResponseKLine();
};

// History K-lines: each bar carries its own trading day; no "data" means no bars.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleKestStockResponseHisKLine : public VexaDataModuleKestStockResponseBars
{
public:
    VexaDataModuleKestStockResponseHisKLine();
};

} // namespace Tavrel::DataModule::Quote
