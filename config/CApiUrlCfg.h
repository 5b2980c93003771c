#pragma once

#include "CSectionTable.h"
#include "kestconfig_export.h"

#include <QByteArray>
#include <QJsonObject>

#include <map>
#include <string>
#include <vector>

namespace ApiUrlCfg {
// Sections of "apiurlcfg.json", named as in the file.
enum ApiUrlSection : int {
    user = 0,
    quote = 1,
    quote_old = 2,
    optional = 3,
    sina_index = 4,
    trade = 5,
    buried_point = 6,
    trade_IB = 7,
    trade_ST = 8,
    TradeOpenAccount = 9,
    warning = 10,
    Rights = 11,
    SHSZStock = 12,
    HKUSStock = 13,
};
} // namespace ApiUrlCfg

// Addresses of the back ends' HTTP/JSON calls: per section a domain, per API key a
// path; an address is the domain immediately followed by the path. Read once from
// "apiurlcfg.json" in the configuration directory on first use.
class KESTCONFIG_EXPORT CApiUrlCfg
{
public:
    static CApiUrlCfg* GetInstance();

    // Empty when the section or the key is not configured.
    const std::string GetApiUrl(ApiUrlCfg::ApiUrlSection section, const std::string& key) const;

    // The domains of the sections read, in section order (empty ones left out).
    std::vector<std::string> GetDomains() const;

    // Reads the file again from the current configuration directory.
    // For tests; not safe while other threads look addresses up.
    void Reload();
    // Replaces the table with the one of this file content; text that is not a JSON
    // object gives an empty table. Same caveat as Reload.
    void LoadFromData(const QByteArray& json);

    CApiUrlCfg(const CApiUrlCfg& other) = default;
    CApiUrlCfg(CApiUrlCfg&& other) noexcept = default;
    CApiUrlCfg& operator=(const CApiUrlCfg& other) = default;
    CApiUrlCfg& operator=(CApiUrlCfg&& other) noexcept = default;
    ~CApiUrlCfg() = default;

private:
    CApiUrlCfg() = default;
    static CApiUrlCfg* CreateInstance();
    void LoadCfg();
    void LoadSection(const std::string& name, const QJsonObject& object);
    ApiUrlCfg::ApiUrlSection Section2Enum(const std::string& name) const;

    CSectionTable<ApiUrlCfg::ApiUrlSection> m_table;
    std::map<ApiUrlCfg::ApiUrlSection, std::string> m_domains;
};
