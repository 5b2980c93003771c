/*
 * Decides by scheme and host whether an upload address is acceptable, and renders addresses for
 * the log.
 */
#include "DumpUploadAddress.h"

#include "CPasswordTransport.h"

#include <QUrl>

namespace DumpUploadAddress {

bool IsAllowed(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    // Thus http to a remote host fails, while https passes for any host.
    return scheme == QLatin1String("https")
           || (scheme == QLatin1String("http") && CPasswordTransport::IsLoopbackHost(url.host()));
}

QString ForLog(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace DumpUploadAddress
