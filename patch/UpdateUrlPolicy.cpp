#include "UpdateUrlPolicy.h"

#include "CPasswordTransport.h"

#include <QNetworkRequest>
#include <QUrl>

bool UpdateUrlPolicy::IsTrusted(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https")
           || (scheme == QLatin1String("http") && CPasswordTransport::IsLoopbackHost(url.host()));
}

bool UpdateUrlPolicy::IsAllowedRedirect(const QUrl& target)
{
    return target.isValid() && !target.host().isEmpty()
           && target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

void UpdateUrlPolicy::PrepareRequest(QNetworkRequest& request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
}

QString UpdateUrlPolicy::ForLog(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}
