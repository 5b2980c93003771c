#pragma once

#include "kestcommoncenter_export.h"

#include <QNetworkReply>
#include <QPointer>
#include <QRunnable>

#include <string>

class QObject;

// One analytics upload, run once on the shared thread pool: posts its body to the
// collector and waits at most kUploadWaitMs for the answer, which it ignores.
// Nothing is logged of the body, and a failed post is not repeated.
class KESTCOMMONCENTER_EXPORT SensorHttpClient : public QRunnable
{
public:
    static constexpr int kUploadWaitMs = 3000;

    // The parent is not used: the pool owns and deletes the task.
    explicit SensorHttpClient(QObject* parent = nullptr);
    SensorHttpClient(const SensorHttpClient& other);
    SensorHttpClient& operator=(const SensorHttpClient& other);
    ~SensorHttpClient() override;

    void setMyData(std::string body);
    void run() override;

private:
    void M_Post(std::string body);

    QPointer<QNetworkReply> m_reply;
    std::string m_body;
};
