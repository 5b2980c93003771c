/*
 * Adds up the trading minutes of the session list and gives 0 for a list that cannot be laid out;
 * IsValid needs a sum above 0 besides valid instrument data.
 */
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include "VornQtFinanceValueConvertor.h"

namespace {

constexpr long long MinutesPerDay = 24 * 60;

} // namespace

VornQtUIComponentMinuteTrendDataSource::VornQtUIComponentMinuteTrendDataSource(QObject* parent)
    : VornQtUIComponentDataSourceBase(parent)
{
}

VornQtUIComponentMinuteTrendDataSource::~VornQtUIComponentMinuteTrendDataSource() = default;

void VornQtUIComponentMinuteTrendDataSource::Clear()
{
    minuteData.currentItems.clear();
    minuteData.historyItems.clear();
}

unsigned VornQtUIComponentMinuteTrendDataSource::GetTotalMinuteCount() const
{
    const std::vector<long long>& sessions = staticData.tradeTimeList;
    long long total = 0;
    // The bound i + 1 < size leaves out an unpaired last entry, and an empty list gives 0. Two
    // sessions of 120 minutes give 240.
    for (size_t i = 0; i + 1 < sessions.size(); i += 2) {
        const long long minutes = VornQtFinanceValueConvertor::GetTradeTimeMinutesInterval(sessions[i], sessions[i + 1]);
        if (minutes < 0)
            return 0;
        total += minutes;
        // Testing inside the loop keeps the sum within a day, so the cast below loses nothing.
        if (total > MinutesPerDay)
            return 0;
    }
    return static_cast<unsigned>(total);
}

bool VornQtUIComponentMinuteTrendDataSource::IsValid() const
{
    return staticData.IsValid() && dynamicData.IsValid() && GetTotalMinuteCount() != 0;
}
