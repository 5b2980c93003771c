#pragma once

#include "HttpTestServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace KestPluginTest {

// A private configuration folder for one test: page addresses (urlcfg.json), API
// sections (apiurlcfg.json) and a deployment password prefix. Everything is put back
// when it goes.
class PluginTestEnv
{
public:
    PluginTestEnv();
    ~PluginTestEnv();
    PluginTestEnv(const PluginTestEnv&) = delete;
    PluginTestEnv& operator=(const PluginTestEnv&) = delete;

    // Page key -> address, read into the page table.
    void SetPages(const QMap<QString, QString>& pages);
    // Adds or replaces one section of apiurlcfg.json and has the table read it; the
    // login, if any, stays.
    void SetApiSection(const QString& section, const QString& domain, const QJsonObject& api);

    // Logs in against the server, whose login route answers with one account of this
    // token (a global account unless `extra` names another broker; `extra` adds reply
    // keys), and waits for the answer. The account becomes the current broker.
    bool LogIn(KestTest::HttpTestServer& server, const QByteArray& token, const QJsonObject& extra = {});

private:
    void WriteApis();

    QTemporaryDir m_dir;
    QJsonObject m_apis;
    QMap<QString, QString> m_pages;
};

} // namespace KestPluginTest
