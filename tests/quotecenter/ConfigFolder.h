#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QTemporaryDir>

namespace QuoteCenterTest {

// A configuration folder of the test's own: the configuration singletons read their
// files from it while it lives, and read nothing once it is gone.
class ConfigFolder
{
public:
    ConfigFolder();
    ~ConfigFolder();
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;

    // Each writes its file into this folder, makes it the configuration folder again and
    // has the file's reader load it.
    void WriteApiUrls(const QJsonObject& root);
    void WriteAddresses(const QJsonObject& root);

private:
    void Write(const char* name, const QJsonObject& root);

    QTemporaryDir m_home;
    QTemporaryDir m_program;
};

// {"<section>": {"domain": <domain>, "api": {<key>: <path>, ...}}}
QJsonObject Section(const char* section, const QString& domain, const QJsonObject& api);

} // namespace QuoteCenterTest
