#include "AlertBackEnd.h"

#include "CWarningMngCenter.h"

namespace QuoteCenterTest {

AlertBackEnd& AlertBackEnd::Get()
{
    // Never destroyed: the manager keeps its addresses until the process ends.
    static AlertBackEnd* const backEnd = new AlertBackEnd;
    return *backEnd;
}

AlertBackEnd::AlertBackEnd()
{
    ConfigFolder config;
    QJsonObject api;
    for (const char* key : {"add", "del", "lists", "history", "modify"})
        api.insert(QLatin1String(key), QStringLiteral("/warning/") + QLatin1String(key));
    config.WriteApiUrls(Section("warning", server.baseUrl(), api));
    CWarningMngCenter::GetInstance();
}

} // namespace QuoteCenterTest
