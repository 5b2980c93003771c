#pragma once

#include "kestplugin_export.h"

#include "CConfiguredHosts.h"

#include <QMutex>
#include <QSet>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineProfile;

// Gives the POST requests of the pages of a profile the current broker's login token
// ("Token") and the client's agent name ("Agent: pc_client"), as the back ends' pages
// expect. Only requests to a first-party host get them: the hosts of the configured
// addresses, over https or plain http to this machine. Other methods and hosts pass
// unchanged. InstallOn puts it on a profile.
//
// The web engine keeps a request's headers when it follows a redirect and tells the
// interceptor nothing that marks a request as redirected. So only page loads and script
// requests (XHR, fetch) get the headers: a page load's redirects wait for the page's consent
// (CWebPage), and a script request redirected to another host must wait for that host's
// answer to a CORS preflight, while the engine asks the interceptor about the redirected
// request in the very step in which it follows the redirect. Once a script request of a page
// carried the token, script requests of that page to hosts outside the list are refused
// until the page loads anew. Beacons and other requests, which the engine would send on at
// once, never get the headers.
class KESTPLUGIN_EXPORT WebUrlRequesInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    // Trusts the hosts the configuration names when the interceptor is made.
    explicit WebUrlRequesInterceptor(QObject* parent = nullptr);
    explicit WebUrlRequesInterceptor(const CConfiguredHosts& hosts, QObject* parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    // Makes this the interceptor of every request of the profile's pages, asked on the
    // engine's network thread in the same step in which the engine follows a redirect, so a
    // refusal cancels the redirected request before it can leave. (Asked on the GUI thread,
    // the refusal comes only when that thread gets to it, and a redirected request with the
    // token may have gone meanwhile.) The interceptor must outlive the profile's use of it.
    void InstallOn(QWebEngineProfile* profile);

    // Whether a request of this method to url is one that gets the headers.
    static bool CarriesToken(const QByteArray& method, const QUrl& url, const CConfiguredHosts& hosts);
    // Whether requests of this kind may get them.
    static bool CarriesToken(QWebEngineUrlRequestInfo::ResourceType type);
    // Frame navigations that the interceptors of this process gave the token, so far.
    static quint64 TokenNavigationCount();

private:
    const CConfiguredHosts m_hosts;
    // The pages (by their top-level address) whose scripts sent the token.
    QMutex m_mutex;
    QSet<QUrl> m_tokenPages;
};
