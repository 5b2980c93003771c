#pragma once

#include "kestplugin_export.h"

#include "CConfiguredHosts.h"

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// Gives the POST requests of the pages of a profile the current broker's login token
// ("Token") and the client's agent name ("Agent: pc_client"), as the back ends' pages
// expect. Only requests to a first-party host get them: the hosts of the configured
// addresses, over https or plain http to this machine. Other methods and hosts pass
// unchanged. The caller installs it on a profile.
//
// The web engine keeps a request's headers when it follows a redirect and follows it
// before any interceptor's answer about the redirected request can stop it. Only page loads
// (frames) get the headers, since their redirects wait for the page's consent (CWebPage).
// Script requests (XHR, fetch, beacons) never get them, however they are sent: the engine
// follows their redirects on its network thread at once, so a first-party address that
// answers with a redirect would hand the token on to another host.
class KESTPLUGIN_EXPORT WebUrlRequesInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    // Trusts the hosts the configuration names when the interceptor is made.
    explicit WebUrlRequesInterceptor(QObject* parent = nullptr);
    explicit WebUrlRequesInterceptor(const CConfiguredHosts& hosts, QObject* parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    // Whether a request of this method to url is one that gets the headers.
    static bool CarriesToken(const QByteArray& method, const QUrl& url, const CConfiguredHosts& hosts);
    // Whether requests of this kind may get them.
    static bool CarriesToken(QWebEngineUrlRequestInfo::ResourceType type);
    // Frame navigations that the interceptors of this process gave the token, so far.
    static quint64 TokenNavigationCount();

private:
    const CConfiguredHosts m_hosts;
};
