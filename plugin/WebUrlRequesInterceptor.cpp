#include "WebUrlRequesInterceptor.h"

#include "CUserMngCenter.h"

#include <QDebug>
#include <QWebEngineProfile>

#include <atomic>

namespace {

// The web engine may call interceptors off the GUI thread.
std::atomic<quint64> g_tokenNavigations{0};

// A header value must not end the header line early.
bool IsHeaderValue(const QByteArray& value)
{
    for (const char c : value) {
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    }
    return true;
}

} // namespace

WebUrlRequesInterceptor::WebUrlRequesInterceptor(QObject* parent)
    : WebUrlRequesInterceptor(CConfiguredHosts::FromConfig(), parent)
{
}

WebUrlRequesInterceptor::WebUrlRequesInterceptor(const CConfiguredHosts& hosts, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_hosts(hosts)
{
}

void WebUrlRequesInterceptor::InstallOn(QWebEngineProfile* profile)
{
    // The older of the two installers: Qt 5.15 calls its interceptor synchronously on the
    // engine's IO thread; the newer one posts the question to the GUI thread, while a
    // redirect the engine already followed goes on.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    profile->setRequestInterceptor(this);
    QT_WARNING_POP
}

bool WebUrlRequesInterceptor::CarriesToken(const QByteArray& method, const QUrl& url, const CConfiguredHosts& hosts)
{
    return method.contains("POST") && hosts.IsFirstParty(url);
}

quint64 WebUrlRequesInterceptor::TokenNavigationCount()
{
    return g_tokenNavigations.load();
}

bool WebUrlRequesInterceptor::CarriesToken(QWebEngineUrlRequestInfo::ResourceType type)
{
    return type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame
        || type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame || type == QWebEngineUrlRequestInfo::ResourceTypeXhr;
}

void WebUrlRequesInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const auto type = info.resourceType();
    const QUrl& url = info.requestUrl();
    const QUrl page = info.firstPartyUrl().adjusted(QUrl::RemoveFragment);
    if (type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
        // A new document: the scripts that sent the token are gone.
        QMutexLocker lock(&m_mutex);
        m_tokenPages.remove(url.adjusted(QUrl::RemoveFragment));
    } else if (type == QWebEngineUrlRequestInfo::ResourceTypeXhr && !m_hosts.IsFirstParty(url)) {
        QMutexLocker lock(&m_mutex);
        if (m_tokenPages.contains(page)) {
            qWarning().noquote() << "WebUrlRequesInterceptor: refused a script request to"
                                 << url.scheme() + QStringLiteral("://") + url.host()
                                 << "from a page whose scripts sent the login token";
            info.block(true);
        }
        return;
    }
    if (!CarriesToken(type) || !CarriesToken(info.requestMethod(), url, m_hosts))
        return;
    const UserMngReply::STLoginReply reply = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    const QByteArray token = QString::fromStdString(reply.token).toLatin1();
    if (IsHeaderValue(token))
        info.setHttpHeader("Token", token);
    else
        qWarning("WebUrlRequesInterceptor: the login token cannot be sent as a header");
    info.setHttpHeader("Agent", "pc_client");
    if (type == QWebEngineUrlRequestInfo::ResourceTypeXhr) {
        QMutexLocker lock(&m_mutex);
        m_tokenPages.insert(page);
    } else {
        ++g_tokenNavigations;
    }
}
