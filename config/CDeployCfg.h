#pragma once

#include "kestconfig_export.h"

#include <QByteArray>
#include <QReadWriteLock>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

class QJsonObject;

// Settings agreed between one deployment and its back ends that must not be built
// into the program, read from "deploycfg.json" in the configuration directory:
//
//   "passwordPrefix"       text of exactly 15 ASCII characters put before every password
//   "specialAccounts"      list of Base64 account texts whose level is raised at login
//   "xorKey"               integer 0..255, key of the legacy remembered-password scrambling
//   "aesDefaultKey"        text of 16 bytes, default key of the legacy buffer cipher
//   "analyticsToken"       project token of the usage-analytics collector
//   "analyticsDistinctId"  distinct id of events sent by the companion programs
//   "publicIpUrl"          address of the public-IP lookup service
//   "historyHost"          scheme://host[:port] in front of "/v1/http?"
//   "historyV2Host"        the same in front of "/v2/http?"
//   "instCodeHost", "hisKLineHost", "hisNDayKLineHost", "hisDayKLineHost"
//                          the same in front of the second history provider's paths
//   "httpTimeoutMs"        whole milliseconds a back-end transfer may stall (default 15000);
//                          loading the settings applies it to every HTTP client
//   "killTimeoutMs"        whole milliseconds a process being ended may take after SIGTERM
//                          before it gets SIGKILL (default 5000)
//   "downloadStallMs"      whole milliseconds an update download may go without data before
//                          it ends as a network error (default 30000)
//   "indexTextCodec"       name of the text codec the world-index service writes in
//                          (default "GBK"); a name Qt does not know keeps the default
//   "serviceHotline"       the customer-service telephone number shown to customers
//                          (digits, spaces, "+", "-" and brackets)
//
// A value that is missing, null or empty stays empty; one of the wrong kind or shape
// stays empty and is logged (by name, never by value). A file that cannot be read or
// is not a JSON object leaves every value empty and is logged. Callers treat an empty
// value they need as an error.
class KESTCONFIG_EXPORT CDeployCfg
{
public:
    // The instance; the first call reads the file.
    static CDeployCfg* GetInstance();

    std::string GetPasswordPrefix() const;
    std::vector<std::string> GetSpecialAccounts() const;
    std::optional<quint8> GetXorKey() const;
    std::string GetAesDefaultKey() const;
    std::string GetAnalyticsToken() const;
    std::string GetAnalyticsDistinctId() const;
    std::string GetPublicIpUrl() const;
    std::string GetServiceHotline() const;
    std::string GetHistoryHost() const;
    std::string GetHistoryV2Host() const;
    std::string GetInstCodeHost() const;
    std::string GetHisKLineHost() const;
    std::string GetHisNDayKLineHost() const;
    std::string GetHisDayKLineHost() const;
    // Empty when the file does not set it; the HTTP clients then keep their default.
    std::optional<int> GetHttpTimeoutMs() const;
    // Empty when the file does not set it; the process ender then waits its default.
    std::optional<int> GetKillTimeoutMs() const;
    // Empty when the file does not set it; the update download then waits its default.
    std::optional<int> GetDownloadStallMs() const;
    // Never empty: "GBK" when the file does not name a codec Qt knows.
    std::string GetIndexTextCodec() const;

    // Each of these replaces every value; false when the source could not be read
    // or is not a JSON object (every value is then empty).
    // Reads "deploycfg.json" again from the current configuration directory.
    bool Reload();
    bool LoadFromFile(const QString& filePath);
    bool LoadFromData(const QByteArray& json);
    // Empties every value.
    void Reset();

    CDeployCfg(const CDeployCfg&) = delete;
    CDeployCfg& operator=(const CDeployCfg&) = delete;

private:
    struct Values
    {
        std::string passwordPrefix;
        std::vector<std::string> specialAccounts;
        std::optional<quint8> xorKey;
        std::string aesDefaultKey;
        std::string analyticsToken;
        std::string analyticsDistinctId;
        std::string publicIpUrl;
        std::string historyHost;
        std::string historyV2Host;
        std::string instCodeHost;
        std::string hisKLineHost;
        std::string hisNDayKLineHost;
        std::string hisDayKLineHost;
        std::optional<int> httpTimeoutMs;
        std::optional<int> killTimeoutMs;
        std::optional<int> downloadStallMs;
        std::string indexTextCodec;
        std::string serviceHotline;
    };

    CDeployCfg() = default;
    ~CDeployCfg() = default;

    static Values Parse(const QJsonObject& root);
    void Replace(Values values);
    template <typename T>
    T Get(T Values::*member) const;

    mutable QReadWriteLock m_lock;
    Values m_values;
};
