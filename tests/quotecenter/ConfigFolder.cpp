/*
 * Points the configuration paths at two temporary folders, writes JSON files into the program one
 * and makes the reading singletons load them again.
 */
#include "ConfigFolder.h"

#include "AddressCfg.h"
#include "CApiUrlCfg.h"
#include "CPathMgr.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace QuoteCenterTest {

ConfigFolder::ConfigFolder()
{
    CPathMgr::Init(m_home.path(), m_program.path());
}

ConfigFolder::~ConfigFolder()
{
    // The paths are reset before the reloads, so that the singletons drop the test's values and do
    // not read its files once more.
    CPathMgr::Reset();
    CApiUrlCfg::GetInstance()->Reload();
    AddressCfg::GetInstance()->Reload();
}

void ConfigFolder::WriteApiUrls(const QJsonObject& root)
{
    Write("apiurlcfg.json", root);
    CApiUrlCfg::GetInstance()->Reload();
}

void ConfigFolder::WriteAddresses(const QJsonObject& root)
{
    Write("addresscfg.json", root);
    AddressCfg::GetInstance()->Reload();
}

void ConfigFolder::Write(const char* name, const QJsonObject& root)
{
    // Another folder may have been made and gone since this one was.
    CPathMgr::Init(m_home.path(), m_program.path());
    QFile file(QDir(m_program.path()).filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
    // The file is closed when Write returns, so its content is complete before the caller's Reload
    // reads it.
    file.write(QJsonDocument(root).toJson());
}

QJsonObject Section(const char* section, const QString& domain, const QJsonObject& api)
{
    return {{QLatin1String(section), QJsonObject{{"domain", domain}, {"api", api}}}};
}

} // namespace QuoteCenterTest
