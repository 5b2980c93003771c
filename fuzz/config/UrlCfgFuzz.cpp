// Web-page address file: any bytes must load leniently, without touching other files.
#include "CPathMgr.h"
#include "CUrlCfg.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {
QTemporaryDir& configDir()
{
    static QTemporaryDir dir;   // removed when the process ends
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CPathMgr::Init(configDir().filePath(QStringLiteral("home")), configDir().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile file(configDir().filePath(QStringLiteral("urlcfg.json")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    CUrlCfg* cfg = CUrlCfg::GetInstance();
    cfg->LoadCfgFromFile();
    volatile int length = cfg->GetRegisterUrl().size() + cfg->GetPCLive().size() + cfg->GetCFDUrl().size();
    (void)length;
    return 0;
}
