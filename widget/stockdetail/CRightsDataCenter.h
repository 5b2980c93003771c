#pragma once

#include "CRspDividends.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QDate>
#include <QString>

#include <map>
#include <memory>

class CHttpQuoteDataCenter;

// The process-wide home of the K-line chart's corporate actions: the dividend request
// registry of its own, the events of the shown instrument as its own request received
// them, and the event-day map from a marked bar's trading day to the event date it stands
// for. GUI thread only, apart from GetInstance.
class KESTWIDGET_EXPORT CRightsDataCenter
{
public:
    using Dividends = std::map<long long, std::map<ERigthsEventType, CRspDividends::StDividend>>;

    // Created on first use, from any thread; lives until the process ends.
    static CRightsDataCenter* GetInstance();
    ~CRightsDataCenter();

    CRightsDataCenter(const CRightsDataCenter&) = delete;
    CRightsDataCenter& operator=(const CRightsDataCenter&) = delete;

    CHttpQuoteDataCenter* GetHttpDataCenter() const;

    // The events received for `key`; the instrument's earlier ones are replaced.
    void SetDividends(const instrument_key& key, Dividends dividends);
    // The events of `key`, or null when none were received for it.
    const Dividends* GetDividends(const instrument_key& key) const;

    // Bar trading day (seconds since 1970) -> the event date (a key of the events).
    const std::map<long long, long long>& GetEventDays() const { return m_eventDays; }
    void SetEventDay(long long barDay, long long eventDate);
    void ClearEventDays();

    // The calendar date of a time (seconds since 1970) where the instrument trades: New York
    // for the US market group, UTC+8 for Hong Kong, the mainland and everything else. Event
    // dates and bar days are matched by it, whatever zone the machine is in.
    static QDate ExchangeDate(long long seconds, const QString& exchange);

private:
    CRightsDataCenter();

    std::unique_ptr<CHttpQuoteDataCenter> m_http;
    instrument_key m_dividendsKey;
    std::unique_ptr<Dividends> m_dividends;
    std::map<long long, long long> m_eventDays;
};
