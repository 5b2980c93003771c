#pragma once

#include "QtHttpClientForm.h"
#include "kestbase_export.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

class QNetworkAccessManager;
class QTimer;
class QUrl;

// One HTTP transfer at a time over a network access manager of its own. Every Get or
// Post ends in exactly one SigFinished: success, transport failure, HTTP error status,
// time-out and unusable URL alike (the last one delivered from the event loop, never
// from inside the call). A new call abandons the previous transfer without a signal.
class KESTBASE_EXPORT CQtHttpClient : public QObject
{
    Q_OBJECT
public:
    explicit CQtHttpClient(QObject* parent = nullptr);
    ~CQtHttpClient() override;

    // GET of url with the encoded form appended as query.
    void Get(const std::string& url, const QtHttpClient::Form& form, const QtHttpClient::Headers& headers);
    // POST of the encoded form as body (application/x-www-form-urlencoded unless the
    // headers name another Content-Type).
    void Post(const std::string& url, const QtHttpClient::Form& form, const QtHttpClient::Headers& headers);

    // Process-wide transfer time-out: a transfer with no progress for this long ends
    // with QNetworkReply::TimeoutError. Default 15000 ms; 0 or less turns it off.
    // Applies to transfers started afterwards.
    static void SetTransferTimeout(int msecs);
    static int TransferTimeout();

    // Whether a transfer to this address can start at all: http or https with a host.
    static bool IsUsableUrl(const QUrl& url);

signals:
    // code: QNetworkReply::NetworkError of the transfer (0 on success); message: its
    // text (empty on success); body and length: the reply body on success, null and 0
    // otherwise. The body stays valid until the next transfer of this client finishes
    // or the client is destroyed. Emitted last: a listener may delete the client.
    void SigFinished(const int nErrorCode, const std::string& szErrorMsg, const int64_t length, const char* pBuffer);

private slots:
    void SltFinished();
    void SltError(QNetworkReply::NetworkError code);

private:
    enum class Method { Get, Post };
    void Start(Method method, const std::string& url, const QtHttpClient::Form& form,
               const QtHttpClient::Headers& headers);
    void ReportLater(int code, const std::string& message);
    void ConnectSlot();
    void DisconnectSlot();
    void DeleteReply();

    QNetworkReply* m_reply = nullptr;
    QByteArray m_body;
    std::shared_ptr<QNetworkAccessManager> m_manager;
    QTimer* m_timer = nullptr;
    bool m_timedOut = false;
    quint64 m_transfer = 0; // counts calls, so a late report of an abandoned call is dropped
};
