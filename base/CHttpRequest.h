#pragma once

#include "CNonCopyable.h"
#include "QtHttpClientForm.h"
#include "kestbase_export.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CHttpDataComponent;
class CHttpDelegate;
class CQtHttpClient;

// Base of every back-end call. A derived class fills the form in ToForm; Request sends
// it with the Version, Agent, Accept-Language and Device-Id headers, and the reply is
// parsed into the response object that the registry linked to this request.
//
// Every sent request ends in exactly one report: SigReply then SigResponse, or, for an
// invalid-token status, CTradeHttpDelegate::TokenInvalid instead. SigResponse's code is
// the transfer's error code, or QNetworkReply::UnknownContentError when the reply is
// not a valid envelope; 0 only for a readable reply. A request whose registry is gone
// when it ends reports nothing. Afterwards the request is deleted from the event loop;
// receivers keep no pointer to it.
class KESTBASE_EXPORT CHttpRequest : public QObject, private CNonCopyable
{
    Q_OBJECT
public:
    CHttpRequest(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                 QObject* parent = nullptr);
    ~CHttpRequest() override;

    // Sends the call and returns the request id at once; the outcome arrives as signals
    // on this thread's event loop. Call it in the thread that created the request.
    long long Request();
    long long GetReqID() const;
    // The id of the request whose answer a slot is handling: that of the request that sent
    // it, or `latest` when the slot was called directly.
    static long long AnsweredReqID(const QObject* sender, long long latest);

    // Kept for callers; the check that runs on replies is the process-wide one.
    void RegesterDelegate(CHttpDelegate* delegate);

public slots:
    void SltFinished(const int nErrorCode, const std::string& szErrorMsg, const int64_t length, const char* pBuffer);

signals:
    void SigReply();
    void SigResponse(int nErrorCode, const std::string& szErrorMsg);
    // Not used by the framework: lets another thread have Request run in this one.
    void signal_Request();

protected:
    virtual void ToForm(QtHttpClient::Form* form) = 0;

    // Why this call must not go out (for example a password over an unencrypted
    // address, or a field its form cannot carry), or nothing when it may. Asked once
    // ToForm has filled the form. A refused call sends nothing and ends, from the
    // event loop, like a failed transfer with the given code and text.
    struct Refusal
    {
        int code = 0;
        std::string reason;
    };
    virtual std::optional<Refusal> RefusalToSend() const;

private:
    void Finish(int code, std::string text, int64_t length, const char* pBuffer);

    std::string m_version;
    std::string m_agent;
    std::string m_language;
    std::string m_deviceId;
    std::string m_url;
    bool m_isPost;
    CQtHttpClient* m_client;
    std::weak_ptr<CHttpDataComponent> m_component;
    std::vector<CHttpDelegate*> m_delegates;
    long long m_reqId;
    bool m_handled = false;
};
