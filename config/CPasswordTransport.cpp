/*
 * Tells whether a host is this machine, and encodes a password behind the prefix CDeployCfg holds
 * at that moment.
 */
#include "CPasswordTransport.h"

#include "CDeployCfg.h"

#include <QByteArray>
#include <QHostAddress>

bool CPasswordTransport::IsLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Any other host name parses to a null address.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::string CPasswordTransport::Encode(const std::string& password)
{
    return QByteArray::fromStdString(CDeployCfg::GetInstance()->GetPasswordPrefix() + password)
        .toBase64()
        .toStdString();
}
