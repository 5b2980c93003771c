/*
 * Keeps one instrument's dividend events and one map of event days for the K-line chart, next to a
 * request registry of its own. Storing events for a new key drops those of the former one, so
 * readers ask by key and get null for any other instrument.
 */
#include "CRightsDataCenter.h"

#include "CHttpQuoteDataCenter.h"
#include "CMarketTime.h"

#include <QDateTime>

#include <mutex>

CRightsDataCenter* CRightsDataCenter::GetInstance()
{
    static std::once_flag once;
    static CRightsDataCenter* instance = nullptr;
    std::call_once(once, [] { instance = new CRightsDataCenter(); });
    return instance;
}

CRightsDataCenter::CRightsDataCenter()
    : m_http(std::make_unique<CHttpQuoteDataCenter>())
{
}

// Defined here because unique_ptr needs the complete CHttpQuoteDataCenter to delete it, and the
// header only declares that class.
CRightsDataCenter::~CRightsDataCenter() = default;

CHttpQuoteDataCenter* CRightsDataCenter::GetHttpDataCenter() const
{
    return m_http.get();
}

void CRightsDataCenter::SetDividends(const instrument_key& key, Dividends dividends)
{
    m_dividendsKey = key;
    m_dividends = std::make_unique<Dividends>(std::move(dividends));
}

// The returned pointer is valid until the next SetDividends, which frees the old map.
const CRightsDataCenter::Dividends* CRightsDataCenter::GetDividends(const instrument_key& key) const
{
    return m_dividends && m_dividendsKey == key ? m_dividends.get() : nullptr;
}

void CRightsDataCenter::SetEventDay(long long barDay, long long eventDate)
{
    m_eventDays[barDay] = eventDate;
}

void CRightsDataCenter::ClearEventDays()
{
    m_eventDays.clear();
}

QDate CRightsDataCenter::ExchangeDate(long long seconds, const QString& exchange)
{
    return CMarketTime::FromSecsSinceEpoch(seconds, CMarketTime::ZoneOf(exchange)).date();
}
