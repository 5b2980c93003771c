// Feeds one input as the user cache file "account.data" and as the content of
// "commcfg.json", then reads every setting, the remembered login and the colours through
// the configuration singleton. The cache reads, sets aside and rewrites its real file, so
// that file lives in a memory folder.
#include "CDeployCfg.h"
#include "CPathMgr.h"
#include "CUserCache.h"
#include "FuzzScratchDir.h"
#include "KestConfig.h"

#include <QByteArray>
#include <QFile>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

FuzzScratchDir& ScratchDir()
{
    static FuzzScratchDir dir;
    return dir;
}

void Silence(QtMsgType, const QMessageLogContext&, const QString&) {}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        file.write(bytes);
}

// Every file the cache may leave behind, cache file aside: the key and the file set aside.
const std::vector<QByteArray>& Leftovers()
{
    static const std::vector<QByteArray> paths = [] {
        const QString root = CPathMgr::CacheRootPath();
        return std::vector<QByteArray>{QFile::encodeName(root + CUserCache::KeyFileName()),
                                       QFile::encodeName(root + CUserCache::FileName() + QStringLiteral(".bad"))};
    }();
    return paths;
}

} // namespace

// Every file Qt opens brings buffers of 16 KB and more. Behind the sanitizer's default
// quarantine of 256 MB of freed memory, each input works on memory the process has not
// touched for long; 16 MB still holds what hundreds of inputs freed.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Silence);
    CPathMgr::Init(ScratchDir().filePath(QStringLiteral("home")), ScratchDir().path());
    CDeployCfg::GetInstance()->LoadFromData(R"({"xorKey": 90})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    // Start every input from an empty cache: no files set aside or keys from earlier inputs.
    for (const QByteArray& path : Leftovers())
        ::unlink(path.constData());
    Write(CPathMgr::CacheRootPath() + CUserCache::FileName(), bytes);

    CUserCache* cache = CUserCache::GetInstance();
    cache->Reset();
    cache->Init();
    cache->GetPassword();
    QMap<QString, QVector<QColor>> colors;
    cache->getSysColorMap(colors);

    KestConfig::release();
    KestConfig* config = KestConfig::getInstance();
    config->Init();
    config->LoadCfgFromData(bytes);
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
