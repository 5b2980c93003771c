#pragma once

#include "CSectionTable.h"
#include "kestconfig_export.h"

#include <QByteArray>

#include <string>

namespace NAddressCfg {
// Sections of "addresscfg.json", named as in the file.
enum AddressSection : int {
    quotecenter = 0,
    warningmngcenter = 1,
    updateurl = 2,
    warnwindow = 3,
    warning = 4,
};
} // namespace NAddressCfg

// Server addresses and other settings given whole (no domain), per section and key.
// Read once from "addresscfg.json" in the configuration directory on first use.
class KESTCONFIG_EXPORT AddressCfg
{
public:
    static AddressCfg* GetInstance();

    // Empty when the section or the key is not configured.
    const std::string GetAddressCfg(NAddressCfg::AddressSection section, const std::string& key) const;

    // Reads the file again from the current configuration directory.
    // For tests; not safe while other threads look values up.
    void Reload();
    // Replaces the table with the one of this file content; text that is not a JSON
    // object gives an empty table. Same caveat as Reload.
    void LoadFromData(const QByteArray& json);

    AddressCfg(const AddressCfg& other) = default;
    AddressCfg(AddressCfg&& other) noexcept = default;
    AddressCfg& operator=(const AddressCfg& other) = default;
    AddressCfg& operator=(AddressCfg&& other) noexcept = default;
    ~AddressCfg() = default;

private:
    AddressCfg() = default;
    static AddressCfg* CreateInstance();
    void InitCfg();
    NAddressCfg::AddressSection Section2Enum(const std::string& name) const;

    CSectionTable<NAddressCfg::AddressSection> m_table;
};
