/*
 * Builds minute-line replies in three ways: from a decoded internal reply, from a bare reply body,
 * or from the last trading day of a K-line reply. The first two share FillDataWithData, which the
 * parsing path reaches through TakeDataFromData; the third converts bar by bar.
 */
#include "VornQtDataModuleQuoteResponseMin.h"

#include "VexaDataModuleQuoteResponseKinds.h"
#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseMinContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseMin)

VornQtDataModuleQuoteResponseMinContent::VornQtDataModuleQuoteResponseMinContent(
    const VornQtDataModuleQuoteResponseKLineContent* kline)
{
    if (kline == nullptr)
        return;
    m_fields.TradingDay = kline->GetTradingDay();
    m_fields.Time = kline->GetTime();
    m_fields.Price = kline->GetClosePrice();
    // The bar's running total becomes Volume and its own volume VolumeThisMinute; Amount follows
    // the same pattern. Inner and Outter have no source here and keep their defaults.
    m_fields.Volume = kline->GetTotalVolume();
    m_fields.VolumeThisMinute = kline->GetVolume();
    m_fields.Amount = kline->GetTotalAmount();
    m_fields.AmountThisMinute = kline->GetAmount();
    m_fields.TickCount = kline->GetTickCount();
}

VornQtDataModuleQuoteResponseMin::VornQtDataModuleQuoteResponseMin(const VornQtDataModuleQuoteResponseKLine* kline)
{
    if (kline == nullptr)
        return;
    // Copies the header before the early returns, so a K-line reply without bars still passes it
    // on.
    VornQtDataModuleResponseQuoteBase::operator=(*kline);

    const ContentList bars = kline->GetResponseContentList();
    if (bars.empty())
        return;
    const auto* last = dynamic_cast<const VornQtDataModuleQuoteResponseKLineContent*>(bars.back());
    if (last == nullptr)
        return;
    const int64_t lastTradingDay = last->GetTradingDay();
    // For bars of days 1, 2, 2 the walk adds two records and stops at day 1; adding at the front
    // restores time order.
    for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
        const auto* bar = dynamic_cast<const VornQtDataModuleQuoteResponseKLineContent*>(*it);
        if (bar == nullptr || bar->GetTradingDay() != lastTradingDay)
            break;
        AddFrontContentItem(new VornQtDataModuleQuoteResponseMinContent(bar));
    }
}

void VornQtDataModuleQuoteResponseMin::FillDataWithData(void* data)
{
    FillRecordsFrom<DataModule::Quote::VexaDataModuleQuoteResponseMin>(data);
}

bool VornQtDataModuleQuoteResponseMin::ParseContentBuffer(VornQtDataModuleDataBuffer* buffer)
{
    return ParseContentBufferAs<DataModule::Quote::VexaDataModuleQuoteResponseMin>(buffer);
}

} // namespace Tavrel::DataModuleQt
