/*
 * Builds two tables from the same file, the call addresses and the domains, both keyed by section.
 * GetInstance loads them on first use through LoadCfg; LoadFromData walks the top-level members
 * and LoadSection stores what each one gives.
 */
#include "CApiUrlCfg.h"

#include "CConfigFile.h"
#include "ConfigLog.h"

#include <QDebug>

namespace {

// The order has to match the values of ApiUrlSection: "trade_IB" is at index 7, its enum value. A
// new section needs its name here at the position of its value.
constexpr std::array<const char*, 14> kSectionNames = {
    "user", "quote", "quote_old", "optional", "sina_index", "trade", "buried_point",
    "trade_IB", "trade_ST", "TradeOpenAccount", "warning", "Rights", "SHSZStock", "HKUSStock",
};

} // namespace

CApiUrlCfg* CApiUrlCfg::GetInstance()
{
    static CApiUrlCfg* const instance = CreateInstance();
    return instance;
}

CApiUrlCfg* CApiUrlCfg::CreateInstance()
{
    auto* cfg = new CApiUrlCfg;
    cfg->LoadCfg();
    return cfg;
}

const std::string CApiUrlCfg::GetApiUrl(ApiUrlCfg::ApiUrlSection section, const std::string& key) const
{
    return m_table.Find(section, key);
}

std::vector<std::string> CApiUrlCfg::GetDomains() const
{
    // The map is ordered by section value, so user (0) comes before quote (1) whatever their order
    // in the file. Sections that share a domain each add it, so the list can hold duplicates.
    std::vector<std::string> domains;
    for (const auto& entry : m_domains) {
        if (!entry.second.empty())
            domains.push_back(entry.second);
    }
    return domains;
}

void CApiUrlCfg::Reload()
{
    // Both tables are emptied before loading, so an unreadable file leaves neither old addresses
    // nor old domains behind.
    m_table.Clear();
    m_domains.clear();
    LoadCfg();
}

void CApiUrlCfg::LoadCfg()
{
    const std::optional<QByteArray> bytes = CConfigFile::Read(QStringLiteral("apiurlcfg.json"));
    if (!bytes) {
        qCWarning(lcKestConfig, "apiurlcfg.json Load Failed");
        return;
    }
    LoadFromData(*bytes);
}

void CApiUrlCfg::LoadFromData(const QByteArray& json)
{
    m_table.Clear();
    // Text that is not a JSON object gives an empty table, without a message.
    const QJsonObject root = CConfigFile::ObjectOf(json);
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
        if (it.value().isObject())
            LoadSection(it.key().toStdString(), it.value().toObject());
    }
}

void CApiUrlCfg::LoadSection(const std::string& name, const QJsonObject& object)
{
    CSectionTable<ApiUrlCfg::ApiUrlSection>::Keys keys;
    const QJsonValue domain = object.value(QStringLiteral("domain"));
    const QJsonValue api = object.value(QStringLiteral("api"));
    // Both members are required: without a text domain the paths could not form full addresses, so
    // the section gets no keys.
    if (domain.isString() && api.isObject())
        keys = m_table.ReadKeys(api.toObject(), domain.toString().toStdString());

    const ApiUrlCfg::ApiUrlSection section = Section2Enum(name);
    if (section == -1) {
        qCDebug(lcKestConfig, "Section is not exist!");
        return;
    }
    m_table.Store(section, std::move(keys));
    // Recorded even when "api" is missing, so GetDomains can list a section that got no keys. A
    // domain that is not text is kept as empty, which GetDomains leaves out.
    m_domains[section] = domain.isString() ? domain.toString().toStdString() : std::string();
}

ApiUrlCfg::ApiUrlSection CApiUrlCfg::Section2Enum(const std::string& name) const
{
    return m_table.FromName(name, kSectionNames);
}
