// Feeds one input as the user cache file "account.data" and as "commcfg.json", then
// reads every setting, the remembered login and the colours through the configuration
// singleton.
#include "CDeployCfg.h"
#include "CPathMgr.h"
#include "CUserCache.h"
#include "KestConfig.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir* g_dir = nullptr;

void Silence(QtMsgType, const QMessageLogContext&, const QString&) {}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Silence);
    g_dir = new QTemporaryDir;
    CPathMgr::Init(g_dir->filePath(QStringLiteral("home")), g_dir->path());
    CDeployCfg::GetInstance()->LoadFromData(R"({"xorKey": 90})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    // Start every input from an empty cache: no files set aside or keys from earlier inputs.
    QDir cacheDir(CPathMgr::CacheRootPath());
    for (const QString& name : cacheDir.entryList(QDir::Files))
        cacheDir.remove(name);
    Write(CPathMgr::CacheRootPath() + CUserCache::FileName(), bytes);
    Write(g_dir->filePath(QStringLiteral("commcfg.json")), bytes);

    CUserCache* cache = CUserCache::GetInstance();
    cache->Reset();
    cache->Init();
    cache->GetPassword();
    QMap<QString, QVector<QColor>> colors;
    cache->getSysColorMap(colors);

    KestConfig::release();
    KestConfig* config = KestConfig::getInstance();
    config->Init();
    for (int kind = -1; kind <= 3; ++kind)
        config->getColor(static_cast<ColorType>(kind));
    config->getColorMode();
    const ExitMode exitMode = config->getExitMode();
    if (exitMode != EXIT_QUIT && exitMode != EXIT_TO_TRAY)
        std::abort();
    config->GetCookieDomainStr();
    config->GetCookieNameStr();
    return 0;
}
