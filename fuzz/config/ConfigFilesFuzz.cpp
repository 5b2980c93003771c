// Feeds one input as the content of every JSON configuration file of the configuration
// library, through the same parsing their loaders use, and looks every value up.
#include "AddressCfg.h"
#include "CApiUrlCfg.h"
#include "CDeployCfg.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

void Silence(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Silence);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));

    CApiUrlCfg* apiUrl = CApiUrlCfg::GetInstance();
    AddressCfg* addresses = AddressCfg::GetInstance();
    apiUrl->LoadFromData(bytes);
    addresses->LoadFromData(bytes);
    for (int section = -1; section <= ApiUrlCfg::HKUSStock; ++section)
        apiUrl->GetApiUrl(static_cast<ApiUrlCfg::ApiUrlSection>(section), "login");
    for (int section = -1; section <= NAddressCfg::warning; ++section)
        addresses->GetAddressCfg(static_cast<NAddressCfg::AddressSection>(section), "url");

    CDeployCfg* deploy = CDeployCfg::GetInstance();
    deploy->LoadFromData(bytes);
    deploy->GetSpecialAccounts();
    deploy->GetXorKey();
    return 0;
}
