/*
 * Adds the login token and an Agent header to page and frame navigations that are posted to a
 * first-party host; other requests pass unchanged. interceptRequest asks both CarriesToken
 * overloads, one for the resource type and one for method and host, before it reads the login.
 */
#include "WebUrlRequesInterceptor.h"

#include "CUserMngCenter.h"

#include <QDebug>

#include <atomic>

namespace {

// The web engine may call interceptors off the GUI thread.
std::atomic<quint64> g_tokenNavigations{0};

// A header value must not end the header line early.
bool IsHeaderValue(const QByteArray& value)
{
    // Carriage return, line feed and the zero byte are refused; an empty value passes.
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

bool WebUrlRequesInterceptor::CarriesToken(const QByteArray& method, const QUrl& url, const CConfiguredHosts& hosts)
{
    // Both conditions must hold: a GET to a first-party host gets no token, nor does a POST to
    // another host.
    return method.contains("POST") && hosts.IsFirstParty(url);
}

quint64 WebUrlRequesInterceptor::TokenNavigationCount()
{
    return g_tokenNavigations.load();
}

bool WebUrlRequesInterceptor::CarriesToken(QWebEngineUrlRequestInfo::ResourceType type)
{
    return type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame
        || type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
}

void WebUrlRequesInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    // Images, scripts and other subresources leave here, before the user data is fetched.
    if (!CarriesToken(info.resourceType()) || !CarriesToken(info.requestMethod(), info.requestUrl(), m_hosts))
        return;
    const UserMngReply::STLoginReply reply = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    const QByteArray token = QString::fromStdString(reply.token).toLatin1();
    // A token that fails the check is left out with a warning, and the navigation still goes on
    // with the Agent header.
    if (IsHeaderValue(token))
        info.setHttpHeader("Token", token);
    else
        qWarning("WebUrlRequesInterceptor: the login token cannot be sent as a header");
    info.setHttpHeader("Agent", "pc_client");
    ++g_tokenNavigations;
}
