/*
 * Builds the service addresses of the history requests from configured hosts. Each setter hands
 * its own field and fixed path to SetServiceUrl, which checks the host through NormalizedHost and
 * stores host plus path. A rejected host clears the field and returns false, so an earlier address
 * does not stay in use.
 */
#include "VornQtDataModuleMarketConfig.h"

#include "DataModuleLog.h"

#include <QUrl>
#include <QtGlobal>

namespace {

// The scheme and authority of `host`, or empty when it is anything more or less.
std::string NormalizedHost(const std::string& host)
{
    if (host.empty())
        return {};
    QUrl url(QString::fromStdString(host), QUrl::StrictMode);
    if (!url.isValid())
        return {};
    // A path, query or fragment in the host would end up in front of the service path or swallow
    // it, so only an empty path or a single slash passes.
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()
        || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()
        || !(url.path().isEmpty() || url.path() == QLatin1String("/")))
        return {};
    // Drops the single slash; otherwise appending "/v1/http?" would give "//v1/http?".
    url.setPath(QString());
    return url.toString(QUrl::FullyEncoded).toStdString();
}

bool SetServiceUrl(std::string& url, const std::string& host, const char* path, const char* setting)
{
    const std::string base = NormalizedHost(host);
    if (base.empty()) {
        url.clear();
        qCDebug(lcVornDataModule, "VornQtError: %s is not a http(s)://host[:port] address!", setting);
        return false;
    }
    url = base + path;
    return true;
}

} // namespace

bool VornQtDataModuleMarketConfig::SetHistoryHost(const std::string& host)
{
    // The path ends in a question mark so that query parameters can be appended directly.
    return SetServiceUrl(historyUrl, host, "/v1/http?", "historyHost");
}

bool VornQtDataModuleMarketConfig::SetHistoryV2Host(const std::string& host)
{
    return SetServiceUrl(historyV2Url, host, "/v2/http?", "historyV2Host");
}

bool VornQtDataModuleMarketConfig::SetInstCodeHost(const std::string& host)
{
    return SetServiceUrl(instCodeUrl, host, "/stockbase/queryInstCode", "instCodeHost");
}

bool VornQtDataModuleMarketConfig::SetHisKLineHost(const std::string& host)
{
    return SetServiceUrl(hisKLineUrl, host, "/hishq/queryHisKline", "hisKLineHost");
}

bool VornQtDataModuleMarketConfig::SetHisNDayKLineHost(const std::string& host)
{
    return SetServiceUrl(hisNDayKLineUrl, host, "/hishq/queryHisNDayKline", "hisNDayKLineHost");
}

bool VornQtDataModuleMarketConfig::SetHisDayKLineHost(const std::string& host)
{
    return SetServiceUrl(hisDayKLineUrl, host, "/hishq/queryHisDayKline", "hisDayKLineHost");
}
