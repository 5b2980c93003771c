/*
 * Gives each test its own temporary setup and undoes it afterwards. SetUp points the cache
 * variable and CPathMgr into a temporary folder, writes the version and address files there, then
 * reloads the process-wide singletons. TearDown resets those singletons and restores the variable
 * last.
 */
#include "UpdateManagerFixture.h"

#include "AddressCfg.h"
#include "CDeployCfg.h"
#include "CGetKestorInfo.h"
#include "CPathMgr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace KestTest {

// Keeps the name pointer without copying the text, so the string must outlive the object.
ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : m_name(name)
{
    // Leaves m_old empty only for an unset variable; one set to "" is later restored as "", not
    // removed.
    if (qEnvironmentVariableIsSet(name))
        m_old = qgetenv(name);
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (m_old)
        qputenv(m_name, *m_old);
    else
        qunsetenv(m_name);
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed assertion returns from this helper only; the caller runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void UpdateManagerTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_cacheEnv.emplace("XDG_CACHE_HOME", QFile::encodeName(CacheBase()));
    QDir().mkpath(ConfigFolder());
    CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), ConfigFolder());
    WriteFile(ConfigFolder() + QStringLiteral("/KestappCon.ini"), "[version]\nver=6.0.1.066\n");
    CGetKestorInfo::GetInstance()->Reload();
    SetUpdateAddress(QString());
    SetCheckTimeoutMs(15000);
    Manager()->Reset();
}

void UpdateManagerTest::TearDown()
{
    Manager()->Reset();
    CDeployCfg::GetInstance()->Reset();
    CPathMgr::Reset();
    AddressCfg::GetInstance()->Reload();
    CGetKestorInfo::GetInstance()->Reload();
    m_cacheEnv.reset();
}

void UpdateManagerTest::SetUpdateAddress(const QString& url)
{
    // The address goes in unescaped, so it must hold no quote or backslash: x gives {"updateurl":
    // {"api": {"url": "x"}}}.
    const QByteArray json = url.isEmpty()
                                ? QByteArray("{}")
                                : QByteArray(R"({"updateurl": {"api": {"url": ")") + url.toUtf8() + "\"}}}";
    WriteFile(ConfigFolder() + QStringLiteral("/addresscfg.json"), json);
    AddressCfg::GetInstance()->Reload();
}

void UpdateManagerTest::SetCheckTimeoutMs(int msecs)
{
    ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(QByteArray("{\"httpTimeoutMs\": ") + QByteArray::number(msecs) + "}"));
}

} // namespace KestTest
