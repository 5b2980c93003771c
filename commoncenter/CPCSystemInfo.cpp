#include "CPCSystemInfo.h"

#include "AnalyticsHttp.h"
#include "CQtHttpClient.h"
#include "CDeployCfg.h"
#include "CGetKestorInfo.h"

#include <QDebug>
#include <QGuiApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QNetworkRequest>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <atomic>

namespace {

const char kUnknownIp[] = "0.0.0.0";

QList<CHardWareInfo::NetInterface> MachineInterfaces()
{
    QList<CHardWareInfo::NetInterface> interfaces;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces())
        interfaces.append({iface.hardwareAddress(), iface.flags()});
    return interfaces;
}

// The desktop of the running GUI application, or nothing off its thread.
QScreen* DesktopScreen()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    return QGuiApplication::primaryScreen();
}

// text is an IPv4 address in dotted-quad form or an IPv6 address without a scope.
bool IsAddressText(const QString& text)
{
    // QHostAddress also takes shortened, padded and octal IPv4 forms and scoped IPv6
    // ones, none of which a lookup service sends for a public address.
    QHostAddress address;
    if (!address.setAddress(text) || !address.scopeId().isEmpty())
        return false;
    switch (address.protocol()) {
    case QAbstractSocket::IPv4Protocol:
        return address.toString() == text;
    case QAbstractSocket::IPv6Protocol:
        return text.trimmed() == text;
    default:
        return false;
    }
}

} // namespace

CPCSystemInfo::CPCSystemInfo()
    : CPCSystemInfo(MachineInterfaces())
{
}

CPCSystemInfo::CPCSystemInfo(const QList<CHardWareInfo::NetInterface>& interfaces)
    : m_macAddress(FirstActiveHardwareAddress(interfaces))
    , m_randomId(QUuid::createUuid().toString(QUuid::WithBraces).toStdString())
    , m_osVersion((QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture()).toStdString())
    , m_osType(QSysInfo::productType().toStdString())
    , m_appVersion(CGetKestorInfo::GetInstance()->Getm_version())
{
}

CPCSystemInfo::~CPCSystemInfo() = default;

std::string CPCSystemInfo::GetOriginalId() const
{
    return m_randomId.size() >= 2 ? m_randomId.substr(1, m_randomId.size() - 2) : std::string();
}

std::string CPCSystemInfo::QueryPublicIp()
{
    // Re-entered from the running lookup's event loop: that lookup will store the answer.
    if (m_querying)
        return kUnknownIp;

    const QUrl url(QString::fromStdString(CDeployCfg::GetInstance()->GetPublicIpUrl()));
    if (!CQtHttpClient::IsUsableUrl(url)) {
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true))
            qWarning("public-IP lookup address is missing or not an http(s) address; events carry 0.0.0.0");
        m_publicIp = kUnknownIp;
        return m_publicIp;
    }

    m_querying = true;
    const AnalyticsHttp::Answer answer = AnalyticsHttp::Exchange(QNetworkRequest(url), nullptr, kPublicIpWaitMs);
    m_querying = false;

    // An error page may carry anything, an address-like text included.
    m_publicIp = answer.succeeded ? ParsePublicIpReply(answer.body) : std::string(kUnknownIp);
    return m_publicIp;
}

void CPCSystemInfo::UpdateScreenWidth()
{
    if (QScreen* screen = DesktopScreen())
        m_screenWidth = screen->virtualGeometry().width();
}

void CPCSystemInfo::UpdateScreenHeight()
{
    if (QScreen* screen = DesktopScreen())
        m_screenHeight = screen->virtualGeometry().height();
}

std::string CPCSystemInfo::ParsePublicIpReply(const QByteArray& reply)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return kUnknownIp;
    const QJsonValue result = document.object().value(QStringLiteral("result"));
    if (!result.isString())
        return kUnknownIp;
    const QString text = result.toString();
    // Empty: the service knows none yet; the next event asks again.
    if (text.isEmpty())
        return std::string();
    return IsAddressText(text) ? QHostAddress(text).toString().toStdString() : std::string(kUnknownIp);
}

std::string CPCSystemInfo::FirstActiveHardwareAddress(const QList<CHardWareInfo::NetInterface>& interfaces)
{
    for (const CHardWareInfo::NetInterface& iface : interfaces) {
        const bool active = iface.flags.testFlag(QNetworkInterface::IsUp)
            && iface.flags.testFlag(QNetworkInterface::IsRunning)
            && !iface.flags.testFlag(QNetworkInterface::IsLoopBack);
        // Tunnels have no hardware address and say nothing about the machine.
        if (active && !iface.hardwareAddress.isEmpty())
            return iface.hardwareAddress.toStdString();
    }
    return std::string();
}
