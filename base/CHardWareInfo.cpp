/*
 * Takes the device id from the first network interface that is up, running, not loopback and has a
 * hardware address. The id is one static string for the whole process, empty until Init finds a
 * match.
 */
#include "CHardWareInfo.h"

std::string CHardWareInfo::m_strUUID;

void CHardWareInfo::Init()
{
    QList<NetInterface> interfaces;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces())
        interfaces.append({iface.hardwareAddress(), iface.flags()});
    Init(interfaces);
}

void CHardWareInfo::Init(const QList<NetInterface>& interfaces)
{
    // When no interface qualifies, the id from an earlier call stays.
    for (const NetInterface& iface : interfaces) {
        const bool active = iface.flags.testFlag(QNetworkInterface::IsUp)
            && iface.flags.testFlag(QNetworkInterface::IsRunning)
            && !iface.flags.testFlag(QNetworkInterface::IsLoopBack);
        // Tunnels and other links without a hardware address cannot identify the machine.
        if (active && !iface.hardwareAddress.isEmpty()) {
            m_strUUID = iface.hardwareAddress.toStdString();
            return;
        }
    }
}

std::string CHardWareInfo::GetUUID()
{
    return m_strUUID;
}

void CHardWareInfo::Reset()
{
    m_strUUID.clear();
}

CHardWareInfo& CHardWareInfo::operator=(const CHardWareInfo&)
{
    // Nothing to copy: the id is static.
    return *this;
}

CHardWareInfo& CHardWareInfo::operator=(CHardWareInfo&&) noexcept
{
    return *this;
}
