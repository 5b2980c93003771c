#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace KestDemo {

// What the client's configuration folder must say to reach the demo back end.
struct DemoEndpoints
{
    QString httpBaseUrl;      // "http://127.0.0.1:<port>"
    QStringList routes;       // "METHOD /section/key"
    quint16 quotePort = 0;
    quint16 alertPort = 0;
    QByteArray passwordPrefix;
    QMap<QString, QString> pageUrls; // urlcfg.json key → page address
};

// Writes the client's configuration files (apiurlcfg.json, commcfg.json, addresscfg.json,
// urlcfg.json, deploycfg.json) into a demo folder of their own, never the user's: the folder is made
// user-only (0700) and each file is replaced whole, user-only (0600). The client's history cache
// of an earlier start goes: the demo makes its earlier days anew for the day it starts on.
class DemoConfigWriter
{
public:
    static bool Write(const QString& folder, const DemoEndpoints& endpoints, QString* error);

    // The file the back end writes last, once it serves: scripts wait for it.
    static QString ReadyFileName() { return QStringLiteral("demo-backend.ready"); }
    // The client's history cache in the folder it is started with.
    static QString HistoryCacheName() { return QStringLiteral("KestCache/VornMarket.vorn"); }
};

} // namespace KestDemo
