#pragma once

#include "CHardWareInfo.h"
#include "kestcommoncenter_export.h"

#include <QByteArray>
#include <QList>

#include <string>

// Facts about the machine and the installation that every usage event carries.
// Most are read once at construction; the public address and the screen size are
// filled in by the first event, since they need the network and the desktop.
class KESTCOMMONCENTER_EXPORT CPCSystemInfo
{
public:
    // How long a public-address lookup may hold its caller.
    static constexpr int kPublicIpWaitMs = 1000;

    CPCSystemInfo();
    // The same with the given interfaces in place of the machine's.
    explicit CPCSystemInfo(const QList<CHardWareInfo::NetInterface>& interfaces);
    ~CPCSystemInfo();

    std::string GetPublicIp() const { return m_publicIp; }
    void SetPublicIp(std::string address) { m_publicIp = std::move(address); }
    std::string GetMacAddress() const { return m_macAddress; }
    // Braced form, 38 characters, new for every instance.
    std::string GetRandomId() const { return m_randomId; }
    // The random id without its braces.
    std::string GetOriginalId() const;
    std::string GetOsVersion() const { return m_osVersion; }
    std::string GetOsType() const { return m_osType; }
    std::string GetAppVersion() const { return m_appVersion; }
    int GetScreenWidth() const { return m_screenWidth; }
    int GetScreenHeight() const { return m_screenHeight; }

    // Asks the configured lookup service for the public address, waiting at most
    // kPublicIpWaitMs in a local event loop, stores the answer ("0.0.0.0" when there is
    // none, the lookup failed or its status is not 2xx) and returns it. A call made while another lookup of this instance is still
    // waiting (from that lookup's event loop) returns "0.0.0.0" at once and stores nothing.
    std::string QueryPublicIp();
    bool IsQueryingPublicIp() const { return m_querying; }

    // Store the desktop's size. They need the GUI application and its thread;
    // elsewhere they leave the value as it is.
    void UpdateScreenWidth();
    void UpdateScreenHeight();

    // The address of a lookup reply {"result": "<address>"} in its usual form; "0.0.0.0"
    // when the reply is not such an object or the result is not an IPv4 or IPv6
    // address; empty for an empty result.
    static std::string ParsePublicIpReply(const QByteArray& reply);
    // The hardware address of the first interface that is up, running, not the
    // loopback and has one; empty when none qualifies.
    static std::string FirstActiveHardwareAddress(const QList<CHardWareInfo::NetInterface>& interfaces);

private:
    std::string m_publicIp;
    std::string m_macAddress;
    std::string m_randomId;
    std::string m_osVersion;
    std::string m_osType;
    std::string m_appVersion;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    bool m_querying = false;
};
