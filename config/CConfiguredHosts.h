#pragma once

#include "kestconfig_export.h"

#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class QUrl;

// The hosts the configuration names: those of the web pages in "urlcfg.json" and of
// the API domains in "apiurlcfg.json". A host is kept with its port (the scheme's
// default when the address gives none), so two servers on one machine stay apart.
// A value: it does not follow later changes of the configuration.
class KESTCONFIG_EXPORT CConfiguredHosts
{
public:
    // The hosts of the addresses the configuration holds now.
    static CConfiguredHosts FromConfig();

    // The hosts of these addresses; ones without a host are left out.
    explicit CConfiguredHosts(const QStringList& addresses = QStringList());

    // Whether url names one of the hosts on the same port.
    bool Contains(const QUrl& url) const;
    // Contains(url), over a link that keeps what it carries private: https, or plain
    // http to this machine.
    bool IsFirstParty(const QUrl& url) const;

    // "host:port", host lower-case, sorted.
    QStringList Hosts() const;

private:
    using Host = QPair<QString, int>;
    static Host HostOf(const QUrl& url);

    QSet<Host> m_hosts;
};
