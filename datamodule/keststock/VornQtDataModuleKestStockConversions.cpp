// The quote K-line and minute records and replies made from the second history provider's
// history bars, so that the data center serves those through the usual replies.

#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "keststock/VornQtDataModuleKestStockResponse.h"

namespace Tavrel::DataModuleQt {

namespace {

using HistoryBar = VornQtDataModuleKestStockResponseHisKLineContent;

// Appends one record made from each bar of `history`, front to back; an entry that is no
// history bar becomes a record made from null.
template <class Record>
void AppendConverted(VornQtDataModuleResponseQuoteBase& reply, const VornQtDataModuleKestStockResponseHisKLine& history)
{
    for (const VornQtDataModuleResponseQuoteContentBase* item : history.GetResponseContentList())
        reply.AddContentItem(new Record(dynamic_cast<const HistoryBar*>(item)));
}

} // namespace

VornQtDataModuleQuoteResponseKLineContent::VornQtDataModuleQuoteResponseKLineContent(const HistoryBar* history)
{
    if (history == nullptr)
        return;
    m_fields.TradingDay = history->GetTradingDay();
    m_fields.Time = history->GetTime();
    m_fields.HighestPrice = history->GetHighestPrice();
    m_fields.OpenPrice = history->GetOpenPrice();
    m_fields.LowestPrice = history->GetLowestPrice();
    m_fields.ClosePrice = history->GetClosePrice();
    m_fields.Volume = history->GetVolume();
    m_fields.Amount = history->GetAmount();
    m_fields.TotalVolume = history->GetDayVolume();
    m_fields.TotalAmount = history->GetDayAmount();
}

VornQtDataModuleQuoteResponseMinContent::VornQtDataModuleQuoteResponseMinContent(const HistoryBar* history)
{
    if (history == nullptr)
        return;
    m_fields.TradingDay = history->GetTradingDay();
    m_fields.Time = history->GetTime();
    m_fields.Price = history->GetClosePrice();
    m_fields.Volume = history->GetDayVolume();
    m_fields.VolumeThisMinute = history->GetVolume();
    m_fields.Amount = history->GetDayAmount();
    m_fields.AmountThisMinute = history->GetAmount();
}

VornQtDataModuleQuoteResponseKLine::VornQtDataModuleQuoteResponseKLine(
    const VornQtDataModuleKestStockResponseHisKLine* history)
{
    // The header keeps its defaults: the history reply's is not the answer to a quote request.
    if (history != nullptr)
        AppendConverted<VornQtDataModuleQuoteResponseKLineContent>(*this, *history);
}

VornQtDataModuleQuoteResponseMin::VornQtDataModuleQuoteResponseMin(
    const VornQtDataModuleKestStockResponseHisKLine* history)
{
    if (history == nullptr)
        return;
    VornQtDataModuleResponseQuoteBase::operator=(*history);
    AppendConverted<VornQtDataModuleQuoteResponseMinContent>(*this, *history);
}

} // namespace Tavrel::DataModuleQt
