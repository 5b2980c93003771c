/*
 * Gives a test private folders and settings for the analytics code, and helpers that wait for,
 * pick out and decode the uploads a loopback server recorded. The settings live in process-wide
 * singletons, so the destructor of one environment also undoes those of another; two of them must
 * not overlap.
 */
#include "AnalyticsTestEnv.h"

#include "CApiUrlCfg.h"
#include "CDeployCfg.h"
#include "CPathMgr.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

AnalyticsTestEnv::AnalyticsTestEnv(const QString& collectorUrl, const QString& publicIpUrl)
{
    const QString program = m_dir.filePath(QStringLiteral("prog"));
    QDir().mkpath(program);
    // The paths are set before the URL table is reloaded, so that the reload can find the file
    // written to this folder.
    CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), program);

    QJsonObject section;
    section.insert(QStringLiteral("domain"), collectorUrl);
    section.insert(QStringLiteral("api"), QJsonObject{{QStringLiteral("murl"), QStringLiteral("/collect")}});
    QFile file(program + QStringLiteral("/apiurlcfg.json"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("buried_point"), section}}).toJson());
    // Closing writes the buffered text to disk before Reload() reads it.
    file.close();
    CApiUrlCfg::GetInstance()->Reload();

    const QJsonObject deploy{
        {QStringLiteral("analyticsToken"), QLatin1String(kToken)},
        {QStringLiteral("analyticsDistinctId"), QLatin1String(kDistinctId)},
        {QStringLiteral("publicIpUrl"), publicIpUrl},
    };
    EXPECT_TRUE(CDeployCfg::GetInstance()->LoadFromData(QJsonDocument(deploy).toJson()));
}

AnalyticsTestEnv::~AnalyticsTestEnv()
{
    // The paths go back first, so the reload no longer looks in the temporary folder, which m_dir
    // removes after this body.
    CPathMgr::Reset();
    CApiUrlCfg::GetInstance()->Reload();
    CDeployCfg::GetInstance()->Reset();
}

DecodedUpload DecodeUpload(const QByteArray& body)
{
    DecodedUpload upload;
    const QList<QPair<QString, QString>> items = KestTest::decodeForm(body);
    // A body of another shape comes back with an empty field name and wellFormed false.
    if (items.size() != 2 || items[0] != qMakePair(QStringLiteral("gzip"), QStringLiteral("0")))
        return upload;
    upload.field = items[1].first;
    // Skips the '&', the field name and the '='. In "gzip=0&data=ab%3D" the '&' is at 6, so the
    // value starts at 6 + 1 + 4 + 1 = 12 and is "ab%3D".
    upload.encoded = body.mid(body.indexOf('&') + 1 + upload.field.size() + 1);
    // Strict decoding makes a stray character an error instead of skipping it.
    const auto base64 = QByteArray::fromBase64Encoding(items[1].second.toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!base64)
        return upload;
    QJsonParseError error{};
    upload.json = QJsonDocument::fromJson(*base64, &error);
    upload.wellFormed = error.error == QJsonParseError::NoError;
    return upload;
}

QList<KestTest::HttpRequestRecord> RequestsTo(const KestTest::HttpTestServer& server, const QByteArray& path)
{
    QList<KestTest::HttpRequestRecord> matching;
    for (const KestTest::HttpRequestRecord& request : server.requests()) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

bool WaitForRequestsTo(const KestTest::HttpTestServer& server, const QByteArray& path, int n, int timeoutMs)
{
    // Satisfied by more than n requests as well; a test that needs an exact number must count
    // again.
    return QTest::qWaitFor([&] { return RequestsTo(server, path).size() >= n; }, timeoutMs);
}
