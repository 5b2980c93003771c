/*
 * Implements the day-statistics record and reply, filled from a decoded internal reply or a bare
 * body, plus a trading-day flag kept apart from the rows.
 */
#include "VornQtDataModuleQuoteResponseStatistics.h"

#include "VexaDataModuleQuoteResponseKinds.h"
#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseStatisticsContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseStatistics)

void VornQtDataModuleQuoteResponseStatistics::FillDataWithData(void* data)
{
    FillRecordsFrom<DataModule::Quote::VexaDataModuleQuoteResponseStatistics>(data);
}

bool VornQtDataModuleQuoteResponseStatistics::ParseContentBuffer(VornQtDataModuleDataBuffer* buffer)
{
    return ParseContentBufferAs<DataModule::Quote::VexaDataModuleQuoteResponseStatistics>(buffer);
}

bool VornQtDataModuleQuoteResponseStatistics::IsTradingDayChanged() const
{
    return m_tradingDayChanged;
}

// A reply filled again keeps its old flag until this is called; copying or assigning the reply
// carries the flag along.
void VornQtDataModuleQuoteResponseStatistics::SetTradingDayChanged(bool changed)
{
    m_tradingDayChanged = changed;
}

} // namespace Tavrel::DataModuleQt
