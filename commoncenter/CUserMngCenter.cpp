/*
 * Runs the login call and keeps the accounts it returned. Login posts the form through a client
 * object; SltFinished takes the answer, has it parsed and reports through SigLogin, the signal
 * that also announces a login refused before sending. At most one login is pending: a new Login,
 * CancelLogin or Reset drops the earlier one together with its report. The mutex guards the reply
 * list, whose first entry is the current broker.
 */
#include "CUserMngCenter.h"

#include "CApiUrlCfg.h"
#include "CDeployCfg.h"
#include "CFailureText.h"
#include "CLoginReplyParser.h"
#include "CPasswordTransport.h"
#include "CQtHttpClient.h"
#include "CommonCenterLog.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QMetaType>
#include <QNetworkReply>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

const std::string kLoginKey = "login";

// The password travels in a reversible encoding, so the link itself must protect it.
bool CarriesPasswordSafely(const std::string& url)
{
    const QUrl target(QString::fromStdString(url));
    const QString scheme = target.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    // Plain http passes only for a loopback host; a URL with no scheme or a different one is
    // refused.
    if (scheme != QLatin1String("http"))
        return false;
    return CPasswordTransport::IsLoopbackHost(target.host());
}

// The configured accounts are compared with the Base64 form of the number, so they have to be
// stored that way: "123" is looked up as "MTIz".
bool IsSpecialAccount(const std::string& mobile)
{
    const std::string key = QByteArray::fromStdString(mobile).toBase64().toStdString();
    const std::vector<std::string> accounts = CDeployCfg::GetInstance()->GetSpecialAccounts();
    return std::find(accounts.begin(), accounts.end(), key) != accounts.end();
}

// The body as text: up to its first NUL byte.
std::string BodyText(const char* buffer, int64_t length)
{
    if (!buffer || length <= 0)
        return {};
    // Five bytes "ab", NUL, "cd" give "ab". Without a NUL all length bytes are taken, so the
    // buffer needs no terminator.
    const auto* nul = static_cast<const char*>(std::memchr(buffer, '\0', std::size_t(length)));
    return std::string(buffer, nul ? nul : buffer + length);
}

// A template, so the const readers get a const iterator and SwitchCurrBroker one it can swap
// through. The caller holds m_mutex while it uses the result.
template <class Replies>
auto FindBroker(Replies& replies, EmBroker broker)
{
    return std::find_if(replies.begin(), replies.end(),
                        [broker](const UserMngReply::STLoginReply& reply) { return reply.broker_type == broker; });
}

} // namespace

CUserMngCenter::CUserMngCenter(QObject* parent) : QObject(parent)
{
    // Qt needs the type registered under this name to queue a signal with a std::string argument
    // to another thread.
    qRegisterMetaType<std::string>("std::string");
}

CUserMngCenter* CUserMngCenter::GetInstance()
{
    static CUserMngCenter* const instance = CreateInstance();
    return instance;
}

CUserMngCenter* CUserMngCenter::CreateInstance()
{
    auto* center = new CUserMngCenter;
    // Its logins report through the GUI thread's event loop, whoever asked first.
    if (QCoreApplication* app = QCoreApplication::instance(); app && center->thread() != app->thread())
        center->moveToThread(app->thread());
    center->Init();
    return center;
}

void CUserMngCenter::Init()
{
    // Cleared first, so an address that is no longer configured does not survive a Reset.
    m_apiUrls.clear();
    const std::string url = CApiUrlCfg::GetInstance()->GetApiUrl(ApiUrlCfg::user, kLoginKey);
    if (!url.empty())
        m_apiUrls[kLoginKey] = url;
}

void CUserMngCenter::Reset()
{
    // Has to come first: a reply still under way could otherwise fill the list again after it was
    // emptied.
    CancelLogin();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies.clear();
    }
    m_needInitPwd = false;
    Init();
}

void CUserMngCenter::CancelLogin()
{
    // Raised even when no transfer is pending, because it also invalidates a report that
    // ReportLater has queued.
    ++m_attempt;
    if (!m_pendingLogin)
        return;
    // Deleting the client aborts its transfer; nothing of it reaches this object again.
    disconnect(m_pendingLogin, nullptr, this, nullptr);
    m_pendingLogin->deleteLater();
    m_pendingLogin = nullptr;
}

void CUserMngCenter::Login(const UserMngRequest::STLogin& request)
{
    // Comes before the checks, so a refused login drops the earlier one too, and ReportLater below
    // captures the new attempt number.
    CancelLogin();
    const auto url = m_apiUrls.find(kLoginKey);
    if (url == m_apiUrls.end()) {
        qWarning("Login not sent: no login address is configured");
        ReportLater(QNetworkReply::ProtocolUnknownError, CFailureText::ForTransfer(QNetworkReply::ProtocolUnknownError));
        return;
    }
    if (!CarriesPasswordSafely(url->second)) {
        qWarning("Login refused: the login URL is neither https nor http to this machine");
        ReportLater(QNetworkReply::ProtocolUnknownError, CFailureText::ForUnsentCall());
        return;
    }
    if (CDeployCfg::GetInstance()->GetPasswordPrefix().empty()) {
        qWarning("Login refused: deploycfg.json has no password prefix");
        ReportLater(QNetworkReply::ProtocolUnknownError, CFailureText::ForUnsentCall());
        return;
    }

    const QtHttpClient::Headers headers{
        {"Version", request.version},
        {"Agent", request.agent},
        {"Accept-Language", request.accept_language},
    };
    const QtHttpClient::Form form{
        {"region", request.region},
        {"mobile", request.mobile},
        {"password", CPasswordTransport::Encode(request.password)},
    };

    // The client becomes a child of this object, which Qt allows only in the thread the object
    // lives in.
    m_pendingLogin = new CQtHttpClient(this);
    // Remembered now, because the mobile number is not part of what SltFinished receives.
    m_pendingSpecial = IsSpecialAccount(request.mobile);
    // Connected before Post, so a report made during that call would not be missed.
    connect(m_pendingLogin, &CQtHttpClient::SigFinished, this, &CUserMngCenter::SltFinished);
    m_pendingLogin->Post(url->second, form, headers);
}

// Queued, so the caller gets SigLogin after Login has returned, just as with a real transfer.
void CUserMngCenter::ReportLater(int code, const std::string& text)
{
    // A refusal queued as attempt 4 is dropped if a CancelLogin raises m_attempt to 5 before the
    // event loop delivers it.
    const quint64 attempt = m_attempt;
    QMetaObject::invokeMethod(
        this,
        [this, code, text, attempt] {
            if (attempt == m_attempt)
                emit SigLogin(code, text);
        },
        Qt::QueuedConnection);
}

void CUserMngCenter::SltFinished(const int nHttpErrorCode, const std::string& nHttpErrorMsg, const int64_t length,
                                 const char* pBuffer)
{
    auto* client = qobject_cast<CQtHttpClient*>(sender());
    // Ignores a client that is no longer the pending one.
    if (!client || client != m_pendingLogin)
        return;
    // Read and cleared before SigLogin is emitted, since a slot may start the next login, which
    // sets both members anew.
    const bool specialAccount = m_pendingSpecial;
    m_pendingLogin = nullptr;
    // The client is still inside its own report.
    disconnect(client, nullptr, this, nullptr);
    client->deleteLater();

    // Ends up as the transport's error, UnknownContentError for a body that cannot be parsed, or
    // the status inside the reply; 0 means success.
    int code = nHttpErrorCode;
    std::string text;
    if (code != 0) {
        // The transport's text is for the log; the user reads what it means.
        qWarning().noquote() << "Login failed with code" << code << QString::fromStdString(nHttpErrorMsg);
        text = CFailureText::ForTransfer(code);
    } else {
        QJsonValue data;
        int status = 0;
        if (!ParseJson(BodyText(pBuffer, length), data, status, text)) {
            qWarning().noquote() << "Login reply unreadable:" << QString::fromStdString(text);
            code = QNetworkReply::UnknownContentError;
            text = CFailureText::ForUnreadableReply();
        } else {
            code = status;
            // Only a zero status replaces the stored accounts; after a failed login the earlier
            // ones stay.
            if (status == 0)
                ParseLogin(data, specialAccount);
        }
    }
    if (code != 0)
        qCDebug(lcKestCommon) << "Login failed with code" << code;
    // Emitted after the accounts are stored and the mutex is released, so a slot can call
    // GetUserInfo and see the new login.
    emit SigLogin(code, text);
}

EmBroker CUserMngCenter::Broker2Enum(const std::string& broker)
{
    return CLoginReplyParser::Broker2Enum(broker);
}

bool CUserMngCenter::ParseJson(const std::string& body, QJsonValue& data, int& status, std::string& text)
{
    return CLoginReplyParser::ParseJson(body, data, status, text);
}

void CUserMngCenter::ParseLogin(const QJsonValue& data, bool specialAccount)
{
    // Parsed before locking, so readers wait only for the move.
    std::vector<UserMngReply::STLoginReply> replies = CLoginReplyParser::ParseLogin(data, specialAccount);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies = std::move(replies);
}

// Hands out a copy, which stays valid when a later login replaces the list; an unknown broker
// gives a default reply.
UserMngReply::STLoginReply CUserMngCenter::GetUserInfo(EmBroker broker) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = FindBroker(m_replies, broker);
    return found == m_replies.end() ? UserMngReply::STLoginReply() : *found;
}

UserMngReply::STLoginReply CUserMngCenter::GetUserInfoInCurrBroker() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_replies.empty() ? UserMngReply::STLoginReply() : m_replies.front();
}

bool CUserMngCenter::HasUserInfo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_replies.empty();
}

EmBroker CUserMngCenter::SwitchCurrBroker(EmBroker broker)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_replies.empty())
        return EmBroker_Unknown;
    const auto found = FindBroker(m_replies, broker);
    // Exchanges two entries and keeps the others in place: A, B, C switched to C becomes C, B, A.
    // A broker that is not in the list changes nothing, and the return value then names the one
    // still current.
    if (found != m_replies.end())
        std::iter_swap(m_replies.begin(), found);
    return m_replies.front().broker_type;
}

bool CUserMngCenter::GetNeedInitPwd() const
{
    return m_needInitPwd;
}

void CUserMngCenter::SetNeedInitPwd(bool need)
{
    m_needInitPwd = need;
}
