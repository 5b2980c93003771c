/*
 * Manages price alerts over two channels: HTTP requests that save, delete and list them,
 * registered in Init, and a push client that delivers alerts as they come. ReqWarning stores the
 * user and device ids, obtains the push client and connects its signals; a reported connection
 * then leads to Subscribe, which sends the stored ids. Pushes arrive in SltWarning and leave as
 * Signal_RecvWaring.
 */
#include "CWarningMngCenter.h"

#include "AddressCfg.h"
#include "CApiUrlCfg.h"
#include "CHttpDataComponent.h"
#include "CReqWarningDel.h"
#include "CReqWarningHistory.h"
#include "CReqWarningLists.h"
#include "CReqWarningModify.h"
#include "CRspWarningDel.h"
#include "CRspWarningHistory.h"
#include "CRspWarningLists.h"
#include "CRspWarningModify.h"
#include "QuoteCenterLog.h"
#include "VornQtWarningDataCenter.h"
#include "warning/VornQtDataModuleWarningResponse.h"

#include <QtDebug>

#include <mutex>

namespace {

const char kDeviceType[] = "pc_client";

} // namespace

CWarningMngCenter* CWarningMngCenter::GetInstance()
{
    // Concurrent first callers wait until one of them has built the instance; as a QObject it
    // belongs to that caller's thread.
    static std::once_flag once;
    static CWarningMngCenter* instance = nullptr;
    std::call_once(once, [] { instance = CreateInstance(); });
    return instance;
}

CWarningMngCenter* CWarningMngCenter::CreateInstance()
{
    auto* center = new CWarningMngCenter;
    center->Init();
    return center;
}

// Request constructors take the component as a weak_ptr, which does not keep it alive, so the
// center holds a shared one.
CWarningMngCenter::CWarningMngCenter() : m_pDataComponent(std::make_shared<CHttpDataComponent>())
{
}

CWarningMngCenter::~CWarningMngCenter() = default;

void CWarningMngCenter::Init()
{
    const CApiUrlCfg* urls = CApiUrlCfg::GetInstance();
    auto url = [urls](const char* key) { return urls->GetApiUrl(ApiUrlCfg::warning, key); };
    // One address serves new and changed alerts alike.
    m_pDataComponent->Register<CReqWarningModify, CRspWarningModify>(url("add"), true);
    m_pDataComponent->Register<CReqWarningDel, CRspWarningDel>(url("del"), true);
    m_pDataComponent->Register<CReqWarningLists, CRspWarningLists>(url("lists"), false);
    m_pDataComponent->Register<CReqWarningHistory, CRspWarningHistory>(url("history"), false);
}

void CWarningMngCenter::ReqWarning(const std::string& deviceId, const std::string& uid)
{
    // Compared before the members are overwritten; afterwards no change could be seen.
    const bool idsChanged = deviceId != m_strDeviceId || uid != m_strUid;
    m_strDeviceId = deviceId;
    m_strUid = uid;

    VornQtWarningDataCenter* client = VornQtWarningDataCenter::GetInstance();
    const bool created = !client;
    if (created) {
        const AddressCfg* addresses = AddressCfg::GetInstance();
        VornQtWarningDataCenterConfig config;
        config.host = addresses->GetAddressCfg(NAddressCfg::warningmngcenter, "sockethost");
        config.port = addresses->GetAddressCfg(NAddressCfg::warningmngcenter, "socketport");
        if (config.host.empty() || config.port.empty()) {
            qWarning("CWarningMngCenter: no price-alert server is configured "
                     "(\"sockethost\" and \"socketport\" of section \"warningmngcenter\"); no alerts are pushed");
            // The ids are already stored but m_pushClient is untouched, so a later call looks for
            // a client again.
            return;
        }
        client = VornQtWarningDataCenter::GetInstance(config);
    }

    // Connects once per client; without this test, repeated calls would add further connections
    // and one push would be emitted several times.
    if (client != m_pushClient) {
        m_pushClient = client;
        connect(client, &VornQtWarningDataCenter::Signal_Vorn_WarningDataCenter_ReceivePush, this,
                &CWarningMngCenter::SltWarning);
        // Direct: the subscription goes out on the connection that was just reported.
        connect(client, &VornQtWarningDataCenter::Signal_Vorn_WarningDataCenter_ConnectToServer, this,
                [this](const std::string&, const std::string&) { Subscribe(); }, Qt::DirectConnection);
        // A client made here reports its first connection still to come; one made
        // elsewhere may have reported it already.
        if (!created && client->IsConnected())
            Subscribe();
    } else if (idsChanged && client->IsConnected()) {
        // The subscription sent earlier carries the old ids, so it is sent again. Without a
        // connection nothing goes out here: the next one reported subscribes with the stored ids.
        Subscribe();
    }
}

void CWarningMngCenter::Subscribe()
{
    if (!m_pushClient)
        return;
    qCDebug(lcKestQuote, "CWarningMngCenter: subscribing price alerts");
    // User before device, the reverse of ReqWarning's parameter order.
    m_pushClient->RequestSubscribeWarning(m_strUid, m_strDeviceId, kDeviceType);
}

void CWarningMngCenter::SltWarning(VornQtDataModuleWarningResponsePush* push)
{
    // Forwards the same pointer; no copy of the push is made here.
    Q_EMIT Signal_RecvWaring(push);
}
