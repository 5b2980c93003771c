#pragma once

#include "HttpTestServer.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// Points the analytics code at loopback services: the collector address through
// "apiurlcfg.json" (buried_point/murl) and token, distinct id and public-IP address
// through the deployment settings. Everything is put back on destruction.
class AnalyticsTestEnv
{
public:
    static constexpr const char* kToken = "TkNqEr";
    static constexpr const char* kDistinctId = "735554432";

    AnalyticsTestEnv(const QString& collectorUrl, const QString& publicIpUrl);
    ~AnalyticsTestEnv();
    AnalyticsTestEnv(const AnalyticsTestEnv&) = delete;
    AnalyticsTestEnv& operator=(const AnalyticsTestEnv&) = delete;

private:
    QTemporaryDir m_dir;
};

// One upload body read the way the collector reads it: form-decoded, then Base64,
// then JSON.
struct DecodedUpload
{
    QString field;       // "data" or "data_list"
    QByteArray encoded;  // the field's value as sent, still percent-encoded
    QJsonDocument json;
    bool wellFormed = false;
};
DecodedUpload DecodeUpload(const QByteArray& body);

// The requests the server got for path, oldest first.
QList<KestTest::HttpRequestRecord> RequestsTo(const KestTest::HttpTestServer& server, const QByteArray& path);
// Spins the event loop until the server got n requests for path.
bool WaitForRequestsTo(const KestTest::HttpTestServer& server, const QByteArray& path, int n, int timeoutMs = 15000);
