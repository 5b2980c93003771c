/*
 * Turns the fields of a history request into its query text, with the parts in a fixed order. Free
 * texts are percent-encoded, while numbers and period names are appended as they are.
 */
#include "history/VexaDataModuleHistoryQuery.h"

#include <QByteArray>

#include <array>
#include <charconv>

namespace Tavrel::DataModule::Quote {

namespace {

template <class Integer>
std::string Decimal(Integer value)
{
    // The longest 64-bit values take 20 characters, sign included, so to_chars cannot run out of
    // room; it writes no terminator, hence the explicit end pointer below.
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), result.ptr);
}

} // namespace

std::string VexaDataModuleHistoryQuery::PeriodName(int32_t period)
{
    static constexpr std::array<const char*, 15> kNames = {"MIN1", "MIN3", "MIN5", "MIN15", "MIN30", "MIN60",
        "MIN120", "MIN180", "MIN240", "DAY", "WEEK", "MONTH", "SEASON", "HALFYEAR", "YEAR"};
    // Periods count from 1 and the table from 0: period 1 gives MIN1, 10 gives DAY and 15 gives
    // YEAR.
    if (period < 1 || period > static_cast<int32_t>(kNames.size()))
        return {};
    return kNames[static_cast<std::size_t>(period - 1)];
}

std::string VexaDataModuleHistoryQuery::PercentEncoded(const std::string& text)
{
    // Qt keeps exactly the unreserved characters and writes upper-case hexadecimal digits.
    return QByteArray::fromStdString(text).toPercentEncoding().toStdString();
}

std::string VexaDataModuleHistoryQuery::ToString() const
{
    std::string query = "market=" + PercentEncoded(market);
    query += "&inst=" + PercentEncoded(instrument);
    query += "&servicetype=" + PercentEncoded(serviceType);
    if (period)
        query += "&period=" + PeriodName(*period);
    query += "&starttime=" + Decimal(startTime);
    query += "&endtime=" + Decimal(endTime);
    query += "&limit=" + Decimal(limit);
    query += "&resptype=PB";
    return query;
}

} // namespace Tavrel::DataModule::Quote
