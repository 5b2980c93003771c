#include "UpdateUrlPolicy.h"

#include <QNetworkRequest>
#include <QUrl>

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
