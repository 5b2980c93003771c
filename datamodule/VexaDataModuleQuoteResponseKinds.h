#pragma once

#include "VexaDataModuleQuoteResponseBase.h"
#include "VexaDataModuleQuoteRowSink.h"
#include "VornQtDataModuleQuoteResponseBrokerRow.h"
#include "VornQtDataModuleQuoteResponseDyna.h"
#include "VornQtDataModuleQuoteResponseInstStatus.h"
#include "VornQtDataModuleQuoteResponseInstrumentList.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseKLineIndicat.h"
#include "VornQtDataModuleQuoteResponseLevel2.h"
#include "VornQtDataModuleQuoteResponseMMP.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "VornQtDataModuleQuoteResponseStatic.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"
#include "VornQtDataModuleQuoteResponseTick.h"

#include <utility>
#include <vector>

namespace quote {
class ResponseDyna;
class ResponseKline;
class ResponseMin;
class ResponseTick;
class ResponseStatistics;
class ResponseMmp;
class ResponseStatic;
class ResponseInstrumentList;
class ResponseInstStatus;
class ResponseKlineIndicat;
class ResponseLevel2;
class ResponseBrokerRow;
} // namespace quote

namespace Tavrel::DataModule::Quote {

// The content record of a kind: one wire row in the field set of the exported record of the
// same kind (`Record`), so that filling an exported reply is a plain copy of the fields.
template <class Record>
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteResponseKindContent final : public VexaDataModuleQuoteResponseContentBase
{
public:
    using Fields = typename Record::Fields;

    VexaDataModuleQuoteResponseKindContent() = default;
    explicit VexaDataModuleQuoteResponseKindContent(Fields fields)
        : m_fields(std::move(fields))
    {
    }

    const Fields& GetFields() const { return m_fields; }
    Fields& MutableFields() { return m_fields; }

private:
    Fields m_fields;
};

// A reply kind: decodes the body as `Message` and keeps one content record per row, in wire
// order. Result and Sub are taken only when the message carries them. A body that does not
// decode (malformed, or a row without a required field) prints the kind's failure line and
// leaves the reply as it was. With a row sink set, the rows go to the sink instead.
template <class Message, class Record>
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteResponseKind : public VexaDataModuleQuoteResponseBase,
                                                                      public VexaDataModuleQuoteRowSource<typename Record::Fields>
{
public:
    using Content = VexaDataModuleQuoteResponseKindContent<Record>;

    // The record at `index` (in list order); it stays owned by the reply.
    Content* GetContent(std::size_t index) const;

protected:
    bool ParseContentBytes(const char* data, std::size_t size) override;
    // Reads what the message carries besides its rows; called after the rows.
    virtual void ReadExtraContent(const Message& message);
    Content& AppendContent();
};

using VexaDataModuleQuoteResponseDyna =
    VexaDataModuleQuoteResponseKind<quote::ResponseDyna, DataModuleQt::VornQtDataModuleQuoteResponseDynaContent>;
using VexaDataModuleQuoteResponseDynaContent = VexaDataModuleQuoteResponseDyna::Content;

// The record keeps the exported record's two totals at 0: they are running sums that only the
// exported reply computes, while it is filled.
using VexaDataModuleQuoteResponseKLine =
    VexaDataModuleQuoteResponseKind<quote::ResponseKline, DataModuleQt::VornQtDataModuleQuoteResponseKLineContent>;
using VexaDataModuleQuoteResponseKLineContent = VexaDataModuleQuoteResponseKLine::Content;

// Each record also holds what was traded within its minute: the growth of the cumulative
// volume and amount over the last earlier row of the same reply that carried them.
using VexaDataModuleQuoteResponseMin =
    VexaDataModuleQuoteResponseKind<quote::ResponseMin, DataModuleQt::VornQtDataModuleQuoteResponseMinContent>;
using VexaDataModuleQuoteResponseMinContent = VexaDataModuleQuoteResponseMin::Content;

using VexaDataModuleQuoteResponseTick =
    VexaDataModuleQuoteResponseKind<quote::ResponseTick, DataModuleQt::VornQtDataModuleQuoteResponseTickContent>;
using VexaDataModuleQuoteResponseTickContent = VexaDataModuleQuoteResponseTick::Content;

using VexaDataModuleQuoteResponseStatistics = VexaDataModuleQuoteResponseKind<quote::ResponseStatistics,
    DataModuleQt::VornQtDataModuleQuoteResponseStatisticsContent>;
using VexaDataModuleQuoteResponseStatisticsContent = VexaDataModuleQuoteResponseStatistics::Content;

using VexaDataModuleQuoteResponseMMP =
    VexaDataModuleQuoteResponseKind<quote::ResponseMmp, DataModuleQt::VornQtDataModuleQuoteResponseMMPContent>;
using VexaDataModuleQuoteResponseMMPContent = VexaDataModuleQuoteResponseMMP::Content;

// Every record owns its trade time record; durations are kept as absolute values.
using VexaDataModuleQuoteResponseStatic =
    VexaDataModuleQuoteResponseKind<quote::ResponseStatic, DataModuleQt::VornQtDataModuleQuoteResponseStaticContent>;
using VexaDataModuleQuoteResponseStaticContent = VexaDataModuleQuoteResponseStatic::Content;

using VexaDataModuleQuoteResponseInstStatus = VexaDataModuleQuoteResponseKind<quote::ResponseInstStatus,
    DataModuleQt::VornQtDataModuleQuoteResponseInstStatusContent>;
using VexaDataModuleQuoteResponseInstStatusContent = VexaDataModuleQuoteResponseInstStatus::Content;

using VexaDataModuleQuoteResponseKLineIndicat = VexaDataModuleQuoteResponseKind<quote::ResponseKlineIndicat,
    DataModuleQt::VornQtDataModuleQuoteResponseKLineIndicatContent>;
using VexaDataModuleQuoteResponseKLineIndicatContent = VexaDataModuleQuoteResponseKLineIndicat::Content;

using VexaDataModuleQuoteResponseLevel2 =
    VexaDataModuleQuoteResponseKind<quote::ResponseLevel2, DataModuleQt::VornQtDataModuleQuoteResponseLevel2Content>;
using VexaDataModuleQuoteResponseLevel2Content = VexaDataModuleQuoteResponseLevel2::Content;

using VexaDataModuleQuoteResponseBrokerRow = VexaDataModuleQuoteResponseKind<quote::ResponseBrokerRow,
    DataModuleQt::VornQtDataModuleQuoteResponseBrokerRowContent>;
using VexaDataModuleQuoteResponseBrokerRowContent = VexaDataModuleQuoteResponseBrokerRow::Content;

using VexaDataModuleQuoteResponseInstrumentListKind = VexaDataModuleQuoteResponseKind<quote::ResponseInstrumentList,
    DataModuleQt::VornQtDataModuleQuoteResponseInstrumentListContent>;
using VexaDataModuleQuoteResponseInstrumentListContent = VexaDataModuleQuoteResponseInstrumentListKind::Content;
using VexaDataModuleQuoteResponseInstrumentListHotInstruContentItem =
    VexaDataModuleQuoteResponseKindContent<DataModuleQt::VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem>;

// The instrument list: one record per instrument of the requested window, the window's bounds
// and the market's hot instruments. A bound the message does not carry keeps its value.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteResponseInstrumentList final
    : public VexaDataModuleQuoteResponseInstrumentListKind
{
public:
    using HotItem = VexaDataModuleQuoteResponseInstrumentListHotInstruContentItem;

    VexaDataModuleQuoteResponseInstrumentList();
    ~VexaDataModuleQuoteResponseInstrumentList() override;

    void ClearExtraContent() override;

    int64_t GetLastUpdateTime() const { return m_lastUpdateTime; }
    int64_t GetStartID() const { return m_startID; }
    int64_t GetEndID() const { return m_endID; }
    // The hot records in list order; they stay owned by the reply.
    std::vector<HotItem*> GetResponseHotInstruContentList() const;

protected:
    void ReadExtraContent(const quote::ResponseInstrumentList& message) override;

private:
    int64_t m_lastUpdateTime = 0;
    int64_t m_startID = 0;
    int64_t m_endID = 0;
    std::vector<std::unique_ptr<HotItem>> m_hotItems;
};

} // namespace Tavrel::DataModule::Quote
