// Feeds one input as every JSON configuration file of the configuration library.
#include "AddressCfg.h"
#include "CApiUrlCfg.h"
#include "CDeployCfg.h"
#include "CPathMgr.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir* g_dir = nullptr;

void Silence(QtMsgType, const QMessageLogContext&, const QString&) {}

void Write(const QString& name, const QByteArray& bytes)
{
    QFile file(g_dir->filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Silence);
    g_dir = new QTemporaryDir;
    CPathMgr::Init(g_dir->filePath(QStringLiteral("home")), g_dir->path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Write(QStringLiteral("apiurlcfg.json"), bytes);
    Write(QStringLiteral("addresscfg.json"), bytes);

    CApiUrlCfg* apiUrl = CApiUrlCfg::GetInstance();
    AddressCfg* addresses = AddressCfg::GetInstance();
    apiUrl->Reload();
    addresses->Reload();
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
