#pragma once

#include "kestplugin_export.h"

#include "CConfiguredHosts.h"

#include <QWebEngineUrlRequestInterceptor>

class QUrl;

// Gives the POST requests of the pages of a profile the current broker's login token
// ("Token") and the client's agent name ("Agent: pc_client"), as the back ends' pages
// expect. Only requests to a first-party host get them: the hosts of the configured
// addresses, over https or plain http to this machine. Other methods and hosts pass
// unchanged. The caller installs it on a profile.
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
    // Frame navigations that the interceptors of this process gave the token, so far.
    static quint64 TokenNavigationCount();

private:
    const CConfiguredHosts m_hosts;
};
