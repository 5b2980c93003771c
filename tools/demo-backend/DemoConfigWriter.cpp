#include "DemoConfigWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUrl>

#include <unistd.h>

namespace KestDemo {

namespace {

constexpr QFileDevice::Permissions kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool WriteFile(const QDir& dir, const QString& name, const QByteArray& bytes, QString* error)
{
    QSaveFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kUserOnly) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

QByteArray Json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QJsonObject Socket(quint16 port)
{
    return {{"api", QJsonObject{{"sockethost", "127.0.0.1"}, {"socketport", QString::number(port)}}}};
}

} // namespace

bool DemoConfigWriter::Write(const QString& folder, const DemoEndpoints& endpoints, QString* error)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        *error = folder + QStringLiteral(": cannot be created");
        return false;
    }
    const QFileInfo info(dir.absolutePath());
    if (info.isSymLink() || info.ownerId() != uint(getuid())) {
        *error = folder + QStringLiteral(": not a folder of this user");
        return false;
    }
    QFile::setPermissions(dir.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::remove(dir.filePath(ReadyFileName()));
    // Its bars were made on another day, whose last earlier day closed elsewhere.
    QFile::remove(dir.filePath(HistoryCacheName()));

    // Each section's domain is the back end's address plus the section name; each key's
    // path is "/" + key, so "GET /quote/lists" is section "quote", key "lists".
    QJsonObject apiUrls;
    for (const QString& route : endpoints.routes) {
        const QStringList path = route.section(QLatin1Char(' '), 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (path.size() != 2)
            continue;
        QJsonObject section = apiUrls.value(path[0]).toObject();
        section[QStringLiteral("domain")] = endpoints.httpBaseUrl + QLatin1Char('/') + path[0];
        QJsonObject api = section.value(QStringLiteral("api")).toObject();
        api[path[1]] = QLatin1Char('/') + path[1];
        section[QStringLiteral("api")] = api;
        apiUrls[path[0]] = section;
    }
    const QJsonObject addresses{{"quotecenter", Socket(endpoints.quotePort)},
                                {"warningmngcenter", Socket(endpoints.alertPort)}};
    QJsonObject pages;
    for (auto it = endpoints.pageUrls.begin(); it != endpoints.pageUrls.end(); ++it)
        pages[it.key()] = it.value();
    // The world-index text of the demo is UTF-8; no analytics leave the machine; the history
    // service is the demo's own.
    const QJsonObject deploy{{"passwordPrefix", QString::fromUtf8(endpoints.passwordPrefix)},
                             {"indexTextCodec", "UTF-8"},
                             {"historyHost", endpoints.httpBaseUrl},
                             {"instCodeHost", endpoints.httpBaseUrl},
                             {"hisKLineHost", endpoints.httpBaseUrl},
                             {"httpTimeoutMs", 15000},
                             {"serviceHotline", "+852 3000 0000"}};

    // The ST web login hands the page the trade account in this cookie, for the demo's host.
    const QJsonObject common{{"cookieDomain", QUrl(endpoints.httpBaseUrl).host()}, {"cookieName", "kest_trade_account"}};

    return WriteFile(dir, QStringLiteral("apiurlcfg.json"), Json(apiUrls), error)
           && WriteFile(dir, QStringLiteral("commcfg.json"), Json(common), error)
           && WriteFile(dir, QStringLiteral("addresscfg.json"), Json(addresses), error)
           && WriteFile(dir, QStringLiteral("urlcfg.json"), Json(pages), error)
           && WriteFile(dir, QStringLiteral("deploycfg.json"), Json(deploy), error)
           && WriteFile(dir, ReadyFileName(), endpoints.httpBaseUrl.toUtf8() + '\n', error);
}

} // namespace KestDemo
