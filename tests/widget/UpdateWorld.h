/*
 * Builds a private environment for the process-wide update manager and undoes it on destruction.
 * The constructor redirects the cache base and program paths into a temporary folder, writes the
 * configuration there, and then has the singletons reload it. A test next calls Answer to set the
 * server's reply and, if wanted, InstallUpdater, before it triggers a check. Started() names the
 * file by which a launched updater reveals itself.
 */
#pragma once

#include "AddressCfg.h"
#include "CDeployCfg.h"
#include "CGetKestorInfo.h"
#include "CPathMgr.h"
#include "CUpdateManager.h"
#include "HttpTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace WidgetTest {

// The update manager of this process over a private world: the cache base (so the update
// folder "<cache>/kest/"), the configuration folder with the version file and the update
// address of a loopback server, and an installation folder the updater is copied from.
class UpdateWorld
{
public:
    static constexpr const char* kInstalled = "6.0.1.066";
    // Lies under the "/check/" address written to addresscfg.json and repeats kInstalled, as does
    // the ini text in the constructor, so a new version has to be changed in all three places.
    static constexpr const char* kCheckPath = "/check/6.0.1.066.3";

    UpdateWorld()
    {
        EXPECT_TRUE(m_dir.isValid());
        if (qEnvironmentVariableIsSet("XDG_CACHE_HOME"))
            m_oldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(Path("cache")));
        QDir().mkpath(Path("prog"));
        CPathMgr::Init(Path("home"), Path("prog"));
        Write(Path("prog/KestappCon.ini"), "[version]\nver=6.0.1.066\n[daytime]\nday=2026-12-01\n");
        // Reload comes after the file is written, since the singleton may hold values from an
        // earlier test.
        CGetKestorInfo::GetInstance()->Reload();
        Write(Path("prog/addresscfg.json"),
              R"({"updateurl": {"api": {"url": ")" + server.url(QStringLiteral("/check/")).toUtf8() + "\"}}}");
        AddressCfg::GetInstance()->Reload();
        EXPECT_TRUE(CDeployCfg::GetInstance()->LoadFromData(R"({"httpTimeoutMs": 15000})"));
        Manager()->Reset();
        Manager()->SetInstallPath(Path("install") + QLatin1Char('/'));
        for (const char* name : {"libKestBase.so", "libKestConfig.so", "libKestCommonCenter.so", "libKestPlugin.so",
                                 "libKestPatch.so", "urlcfg.json", "apiurlcfg.json", "deploycfg.json", "KestappCon.ini"})
            Write(Path("install/") + QLatin1String(name), "fixture");
    }

    ~UpdateWorld()
    {
        // The paths are reset before the two reloads, so these no longer run against the temporary
        // folder, which is deleted once this body ends.
        Manager()->Reset();
        CDeployCfg::GetInstance()->Reset();
        CPathMgr::Reset();
        AddressCfg::GetInstance()->Reload();
        CGetKestorInfo::GetInstance()->Reload();
        // The optional tells a variable that was unset from one set to an empty value, so each is
        // restored as it was.
        if (m_oldCache)
            qputenv("XDG_CACHE_HOME", *m_oldCache);
        else
            qunsetenv("XDG_CACHE_HOME");
    }

    // A second live instance would redirect the same singletons, and its destructor would reset
    // them under the first.
    UpdateWorld(const UpdateWorld&) = delete;
    UpdateWorld& operator=(const UpdateWorld&) = delete;

    static CUpdateManager* Manager() { return CUpdateManager::GetInstance(); }

    QString Path(const char* relative) const { return m_dir.filePath(QLatin1String(relative)); }

    // The update information the server answers: this mode ("auto", "normal", "force")
    // and version; none (404) when the mode is null.
    void Answer(const char* mode, const char* version = "7.0.0.001", const char* desc = "修复若干问题")
    {
        if (!mode) {
            server.route("GET", kCheckPath, KestTest::HttpReply::json("{}", 404));
            return;
        }
        // The texts are pasted into the JSON unescaped, so callers must pass them already escaped:
        // a backslash followed by n in desc arrives as a line break.
        server.route("GET", kCheckPath,
                     KestTest::HttpReply::json(QByteArray(R"({"UpdateType": ")") + mode + R"(", "Version": ")" + version
                                               + R"(", "desc": ")" + desc + "\"}"));
    }

    // An updater in the installation that writes its path and arguments to Started().
    void InstallUpdater(bool executable = true)
    {
        const QString path = Path("install/KestUpdater");
        // The script writes to a ".part" file and renames it when done, so a test that waits for
        // Started() to exist never reads half of it. The first line is the script's own path,
        // followed by one argument per line.
        Write(path, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + QFile::encodeName(Started()) + ".part' && mv '"
                        + QFile::encodeName(Started()) + ".part' '" + QFile::encodeName(Started()) + "'\n");
        QFile::setPermissions(path, executable ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QString Started() const { return Path("started"); }

    static void Write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failed assertion leaves only this function; the caller carries on with the file
        // unwritten.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(content);
    }

    // Declared before the folder and ready before the constructor body runs, which needs its URL
    // for addresscfg.json.
    KestTest::HttpTestServer server;

private:
    QTemporaryDir m_dir;
    std::optional<QByteArray> m_oldCache;
};

} // namespace WidgetTest
