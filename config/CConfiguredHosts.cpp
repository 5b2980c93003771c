/*
 * Reduces addresses to a set of host and port pairs and tests URLs against it. The constructor and
 * Contains both go through HostOf, so stored and tested addresses are normalised in the same way.
 */
#include "CConfiguredHosts.h"

#include "CApiUrlCfg.h"
#include "CLinkPolicy.h"
#include "CUrlCfg.h"

#include <QUrl>

namespace {

int DefaultPort(const QString& scheme)
{
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return 443;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return 80;
    return -1;
}

} // namespace

CConfiguredHosts CConfiguredHosts::FromConfig()
{
    QStringList addresses = CUrlCfg::GetInstance()->GetAllUrls();
    for (const std::string& domain : CApiUrlCfg::GetInstance()->GetDomains())
        addresses.append(QString::fromStdString(domain));
    return CConfiguredHosts(addresses);
}

CConfiguredHosts::CConfiguredHosts(const QStringList& addresses)
{
    for (const QString& address : addresses) {
        const Host host = HostOf(QUrl(address.trimmed()));
        // An address written without a scheme, such as a bare host name, parses as a path and has
        // no host, so it is dropped here.
        if (!host.first.isEmpty())
            m_hosts.insert(host);
    }
}

CConfiguredHosts::Host CConfiguredHosts::HostOf(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return {};
    // A port in the address wins over the default, so https with 443 written out equals https
    // without a port. The scheme is not kept: wss on 443 gives the same pair.
    const int port = url.port(DefaultPort(url.scheme().toLower()));
    return {url.host().toLower(), port};
}

bool CConfiguredHosts::Contains(const QUrl& url) const
{
    const Host host = HostOf(url);
    return !host.first.isEmpty() && m_hosts.contains(host);
}

bool CConfiguredHosts::IsFirstParty(const QUrl& url) const
{
    // The link is checked separately because the stored pair says nothing of the scheme.
    return CLinkPolicy::IsPrivateLink(url) && Contains(url);
}

QStringList CConfiguredHosts::Hosts() const
{
    QStringList hosts;
    for (const Host& host : m_hosts)
        hosts.append(QStringLiteral("%1:%2").arg(host.first).arg(host.second));
    // QSet has no fixed order; sorting makes the list repeatable.
    hosts.sort();
    return hosts;
}
