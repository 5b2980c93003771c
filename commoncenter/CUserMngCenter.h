#pragma once

#include "UserMngReply.h"
#include "UserMngRequest.h"
#include "kestcommoncenter_export.h"

#include <QJsonValue>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class CQtHttpClient;

// Logs the user in against the user back end and keeps, for the rest of the process,
// the login reply of every brokerage account the back end returns. The first reply
// is the current broker's; request senders take their token from it.
//
// Lives on the GUI thread; the read operations may also be called from other threads.
class KESTCOMMONCENTER_EXPORT CUserMngCenter : public QObject
{
    Q_OBJECT
public:
    static CUserMngCenter* GetInstance();

    // Starts one login and returns at once; its outcome arrives as exactly one SigLogin.
    // The password goes out as Base64 of the deployment's password prefix followed by
    // its UTF-8 bytes, and only over https or plain http to this machine.
    // A login still in flight is cancelled: only the latest attempt is answered and
    // only its reply is stored, however late an earlier one would have come.
    void Login(const UserMngRequest::STLogin& request);
    // Drops the login in flight, if any, without a report: a caller that gave up on it
    // (a time-out of its own) is never answered by it later.
    void CancelLogin();

    // Copy of the first reply of that account kind; the default reply when there is none.
    UserMngReply::STLoginReply GetUserInfo(EmBroker broker) const;
    // Copy of the current broker's reply; the default reply before a login.
    UserMngReply::STLoginReply GetUserInfoInCurrBroker() const;
    // Whether a login stored any reply, i.e. whether GetUserInfoInCurrBroker is a real one.
    bool HasUserInfo() const;
    // Swaps the first reply of that kind with the current one. Returns the current kind
    // afterwards (unchanged when no reply has that kind), -1 when no reply is stored.
    EmBroker SwitchCurrBroker(EmBroker broker);

    // Whether the chosen account's trade password still has to be set.
    bool GetNeedInitPwd() const;
    void SetNeedInitPwd(bool need);

    // Back to the state after creation: no replies, flag cleared, logins in flight
    // dropped without a report, login URL read again from the API URL table. For tests.
    void Reset();

signals:
    // code 0: logged in, the replies of the reply's list are stored (none when it
    // lists no account); text is the server's "info".
    // Otherwise: the server's non-zero status with its "info"; the transport's
    // QNetworkReply::NetworkError with its text; QNetworkReply::UnknownContentError
    // for a reply that is not a JSON object with a whole-number "status"; or
    // QNetworkReply::ProtocolUnknownError when nothing could be sent (no login URL,
    // a URL that would carry the password in the clear, no password prefix).
    // Failures leave the stored replies as they were.
    void SigLogin(const int nCode, const std::string& szMsg);

public slots:
    // Receives the reports of the login clients; reports of any other sender are ignored.
    void SltFinished(const int nHttpErrorCode, const std::string& nHttpErrorMsg, const int64_t length,
                     const char* pBuffer);

protected:
    static EmBroker Broker2Enum(const std::string& broker);
    static bool ParseJson(const std::string& body, QJsonValue& data, int& status, std::string& text);
    // Replaces the stored replies with the accounts of a successful reply's "data".
    void ParseLogin(const QJsonValue& data, bool specialAccount);

private:
    explicit CUserMngCenter(QObject* parent = nullptr);
    static CUserMngCenter* CreateInstance();
    void Init();
    void ReportLater(int code, const std::string& text);

    mutable std::mutex m_mutex; // guards m_replies: pool threads read the token
    std::vector<UserMngReply::STLoginReply> m_replies;
    std::map<std::string, std::string> m_apiUrls;
    // The client of the login in flight and whether its account is a special one.
    CQtHttpClient* m_pendingLogin = nullptr;
    bool m_pendingSpecial = false;
    // Counts attempts, so that a queued report of an attempt since replaced is dropped.
    quint64 m_attempt = 0;
    std::atomic<bool> m_needInitPwd{false};
};
