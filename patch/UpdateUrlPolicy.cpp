/*
 * Sets up a request's redirect handling, judges redirect targets and turns a failed reply into one
 * line of text. PrepareRequest has to run before the request is sent, since that makes Qt wait for
 * a verdict on each redirect, which IsAllowedRedirect can supply.
 */
#include "UpdateUrlPolicy.h"

#include "CLinkPolicy.h"

#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

bool UpdateUrlPolicy::IsAllowedRedirect(const QUrl& target)
{
    // A relative target such as "/a.mar" has no host and is refused, so resolve it first.
    return target.isValid() && !target.host().isEmpty()
           && target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

void UpdateUrlPolicy::PrepareRequest(QNetworkRequest& request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
}

QString UpdateUrlPolicy::DescribeFailure(const QNetworkReply& reply)
{
    // valueToKey gives null for a code the enum does not name; the number is printed then.
    const char* kind = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply.error());
    QString text = CLinkPolicy::ForLog(reply.url()) + QStringLiteral(": ")
                   + (kind ? QString::fromLatin1(kind) : QStringLiteral("error %1").arg(int(reply.error())));
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without an HTTP response, as when the connection fails, there is no status to add.
    if (status.isValid())
        text += QStringLiteral(", HTTP %1").arg(status.toInt());
    return text;
}
