/*
 * Sends one prepared body as a form POST to the address configured under buried_point/murl. The
 * body has to be set with setMyData before the task starts; run passes a copy of it to M_Post,
 * which returns early for an empty body or an unusable address.
 */
#include "SensorHttpClient.h"

#include "AnalyticsHttp.h"
#include "CQtHttpClient.h"
#include "CApiUrlCfg.h"

#include <QDebug>
#include <QNetworkRequest>
#include <QUrl>

#include <atomic>

SensorHttpClient::SensorHttpClient(QObject*)
{
}

// The base is default-constructed, so the copy has QRunnable's default settings, auto-deletion
// included, whatever was set on the other task.
SensorHttpClient::SensorHttpClient(const SensorHttpClient& other)
    : QRunnable()
    , m_reply(other.m_reply)
    , m_body(other.m_body)
{
}

SensorHttpClient& SensorHttpClient::operator=(const SensorHttpClient& other)
{
    m_reply = other.m_reply;
    m_body = other.m_body;
    return *this;
}

SensorHttpClient::~SensorHttpClient() = default;

void SensorHttpClient::setMyData(std::string body)
{
    m_body = std::move(body);
}

void SensorHttpClient::run()
{
    M_Post(m_body);
}

void SensorHttpClient::M_Post(std::string body)
{
    if (body.empty())
        return;
    const QByteArray payload = QByteArray::fromStdString(body);

    const QUrl url(QString::fromStdString(CApiUrlCfg::GetInstance()->GetApiUrl(ApiUrlCfg::buried_point, "murl")));
    if (!CQtHttpClient::IsUsableUrl(url)) {
        // Several uploads may run at once; the atomic exchange lets just the first one warn, so a
        // missing address does not fill the log.
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true))
            qWarning("analytics collector address (buried_point/murl) is missing or not an http(s) address; events are dropped");
        return;
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // Neither the status nor the content of the answer matters.
    AnalyticsHttp::Exchange(request, &payload, kUploadWaitMs, &m_reply);
}
