#pragma once

#include "LogRecorder.h"
#include "VornQtDataModuleMarket.h"
#include "VornQtDataModuleMarketConfig.h"
#include "VornQtDataModuleResponseQuoteBase.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace HistoryTestSupport {

// Every history service at a host of its own; the codec's addresses are restored afterwards.
class ServiceHosts
{
public:
    ServiceHosts()
        : m_saved(VornQtDataModuleMarket::GetDataModuleMarketConfig())
    {
        VornQtDataModuleMarketConfig config;
        config.SetHistoryHost("http://hist.example:8080");
        config.SetHistoryV2Host("https://hist2.example");
        config.SetInstCodeHost("http://code.example");
        config.SetHisKLineHost("http://kline.example");
        config.SetHisNDayKLineHost("http://nday.example");
        config.SetHisDayKLineHost("http://day.example");
        VornQtDataModuleMarket::SetDataModuleMarketConfig(config);
    }
    explicit ServiceHosts(const VornQtDataModuleMarketConfig& config)
        : m_saved(VornQtDataModuleMarket::GetDataModuleMarketConfig())
    {
        VornQtDataModuleMarket::SetDataModuleMarketConfig(config);
    }
    ~ServiceHosts() { VornQtDataModuleMarket::SetDataModuleMarketConfig(m_saved); }
    ServiceHosts(const ServiceHosts&) = delete;
    ServiceHosts& operator=(const ServiceHosts&) = delete;

private:
    VornQtDataModuleMarketConfig m_saved;
};

// Local time is `zone`'s while it lives, whatever the environment says.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* saved = std::getenv("TZ"))
            m_saved = saved;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_saved)
            setenv("TZ", m_saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_saved;
};

class HongKongTime : public ScopedTimeZone
{
public:
    HongKongTime()
        : ScopedTimeZone("Asia/Hong_Kong")
    {
    }
};

// The reply's records as records of class `Record` (null where one is of another class).
template <class Record>
std::vector<const Record*> Records(const Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase& reply)
{
    std::vector<const Record*> records;
    for (const auto* item : reply.GetResponseContentList())
        records.push_back(dynamic_cast<const Record*>(item));
    return records;
}

inline std::string BodyText(const VornQtDataModuleDataBuffer& buffer)
{
    // The body is sent as a C string: the text and one terminating zero byte.
    if (buffer.data == nullptr || buffer.length == 0)
        return {};
    return std::string(buffer.data, buffer.length - 1);
}

} // namespace HistoryTestSupport
