#pragma once

#include "kestbase_export.h"

#include <QList>
#include <QNetworkInterface>
#include <QString>

#include <string>

// The device id: the hardware address of the first active network interface.
class KESTBASE_EXPORT CHardWareInfo
{
public:
    // What the device id needs to know of one interface.
    struct NetInterface
    {
        QString hardwareAddress;
        QNetworkInterface::InterfaceFlags flags;
    };

    // Looks at the machine's interfaces in the order the network layer lists them.
    static void Init();
    // Same rule over a given list (tests feed crafted lists here).
    static void Init(const QList<NetInterface>& interfaces);
    static std::string GetUUID();
    // Forgets the id (for tests).
    static void Reset();

    CHardWareInfo& operator=(const CHardWareInfo& other);
    CHardWareInfo& operator=(CHardWareInfo&& other) noexcept;

private:
    static std::string m_strUUID;
};
