#include "VornQtDataModuleQuoteResponseStatistics.h"

#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseStatisticsContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseStatistics)

bool VornQtDataModuleQuoteResponseStatistics::IsTradingDayChanged() const
{
    return m_tradingDayChanged;
}

void VornQtDataModuleQuoteResponseStatistics::SetTradingDayChanged(bool changed)
{
    m_tradingDayChanged = changed;
}

} // namespace Tavrel::DataModuleQt
