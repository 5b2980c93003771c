/*
 * Fills a table of settings on the first GetInstance and answers lookups from it. InitCfg reads
 * the file's bytes, and LoadFromData turns each known section's "api" object into one table entry.
 */
#include "AddressCfg.h"

#include "CConfigFile.h"
#include "ConfigLog.h"

#include <QDebug>

namespace {

// The order has to match the values of AddressSection, as FromName is given just this list:
// "updateurl" is at index 2, its enum value.
constexpr std::array<const char*, 5> kSectionNames = {
    "quotecenter", "warningmngcenter", "updateurl", "warnwindow", "warning",
};

} // namespace

AddressCfg* AddressCfg::GetInstance()
{
    static AddressCfg* const instance = CreateInstance();
    return instance;
}

AddressCfg* AddressCfg::CreateInstance()
{
    auto* cfg = new AddressCfg;
    cfg->InitCfg();
    return cfg;
}

const std::string AddressCfg::GetAddressCfg(NAddressCfg::AddressSection section, const std::string& key) const
{
    return m_table.Find(section, key);
}

void AddressCfg::Reload()
{
    // Needed for an unreadable file: InitCfg then returns before LoadFromData, and the old
    // settings would stay.
    m_table.Clear();
    InitCfg();
}

void AddressCfg::InitCfg()
{
    const std::optional<QByteArray> bytes = CConfigFile::Read(QStringLiteral("addresscfg.json"));
    if (!bytes) {
        qCWarning(lcKestConfig, "addressCog.json Load Failed");
        return;
    }
    LoadFromData(*bytes);
}

void AddressCfg::LoadFromData(const QByteArray& json)
{
    m_table.Clear();
    const QJsonObject root = CConfigFile::ObjectOf(json);
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
        if (!it.value().isObject())
            continue;
        const QJsonValue api = it.value().toObject().value(QStringLiteral("api"));
        // Stays empty when the section has no "api" object.
        CSectionTable<NAddressCfg::AddressSection>::Keys keys;
        if (api.isObject())
            keys = m_table.ReadKeys(api.toObject(), std::string());

        const NAddressCfg::AddressSection section = Section2Enum(it.key().toStdString());
        // An unknown section is skipped and the rest of the file is still read.
        if (section == -1) {
            qCDebug(lcKestConfig, "Section is not exist!");
            continue;
        }
        m_table.Store(section, std::move(keys));
    }
}

NAddressCfg::AddressSection AddressCfg::Section2Enum(const std::string& name) const
{
    return m_table.FromName(name, kSectionNames);
}
