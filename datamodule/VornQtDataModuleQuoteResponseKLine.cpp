/*
 * Fills K-line bars and gives each one cumulative totals as it goes. A later call to
 * ProcessTotalVolumeAndTotalAmountInfo shifts those totals by what came before this reply, so it
 * has to follow the fill, which writes them afresh. Both steps add volumes through WrappingSum.
 */
#include "VornQtDataModuleQuoteResponseKLine.h"

#include "VexaDataModuleQuoteResponseKinds.h"
#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseKLineContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseKLine)

namespace {

// Totals of hostile volumes wrap instead of overflowing.
int64_t WrappingSum(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

} // namespace

void VornQtDataModuleQuoteResponseKLine::FillDataWithData(void* data)
{
    int64_t runningVolume = 0;
    double runningAmount = 0.0;
    FillRecordsFrom<DataModule::Quote::VexaDataModuleQuoteResponseKLine>(
        data, [&](VornQtDataModuleQuoteResponseKLineContent& bar) {
            // Bar volumes 100, 50 and 30 give totals 100, 150 and 180.
            runningVolume = WrappingSum(runningVolume, bar.GetVolume());
            runningAmount += bar.GetAmount();
            bar.SetTotalVolume(runningVolume);
            bar.SetTotalAmount(runningAmount);
        });
}

bool VornQtDataModuleQuoteResponseKLine::ParseContentBuffer(VornQtDataModuleDataBuffer* buffer)
{
    return ParseContentBufferAs<DataModule::Quote::VexaDataModuleQuoteResponseKLine>(buffer);
}

void VornQtDataModuleQuoteResponseKLine::ProcessTotalVolumeAndTotalAmountInfo(int64_t totalVolume, double totalAmount)
{
    for (VornQtDataModuleResponseQuoteContentBase* item : ContentItems()) {
        auto* bar = dynamic_cast<VornQtDataModuleQuoteResponseKLineContent*>(item);
        if (bar == nullptr)
            continue;
        // Adds to what is there: totals 100 and 150 with 1000 given become 1100 and 1150, and a
        // second call would add the 1000 again.
        bar->SetTotalVolume(WrappingSum(bar->GetTotalVolume(), totalVolume));
        bar->SetTotalAmount(bar->GetTotalAmount() + totalAmount);
    }
}

} // namespace Tavrel::DataModuleQt
