/*
 * Builds the long-lived objects of the quote library once and hands out pointers to them. Init
 * gathers a configuration from the address and deploy settings, creates and starts the data
 * center, then makes the four request objects and connects the K-line object to instrument
 * changes, page steps and history replies. A failed start is only logged, so these objects exist
 * even without a connection.
 */
#include "CQuoteCenterAPI.h"

#include "AddressCfg.h"
#include "CGlobalVar.h"
#include "CKlineObj.h"
#include "CMarketTime.h"
#include "CQuoteFactory.h"
#include "CStepManager.h"
#include "CDeployCfg.h"
#include "VornQtQuoteDataCenter.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

namespace {

// The data center outlives every caller, but its connection thread must end before the
// application object does: its reports travel through that object's event loop.
void StopDataCenter()
{
    if (VornQtQuoteDataCenter* center = GetQuoteAPI()->GetQuoteDataCenter())
        center->Stop();
}

VornQtQuoteDataCenterConfig ConfigFromSettings(const QString& historyCacheDirectory)
{
    VornQtQuoteDataCenterConfig config;
    config.historyCacheDirectory = historyCacheDirectory.toStdString();
    const AddressCfg* addresses = AddressCfg::GetInstance();
    config.host = addresses->GetAddressCfg(NAddressCfg::quotecenter, "sockethost");
    config.port = addresses->GetAddressCfg(NAddressCfg::quotecenter, "socketport");

    const CDeployCfg* deploy = CDeployCfg::GetInstance();
    config.historyHost = deploy->GetHistoryHost();
    config.historyV2Host = deploy->GetHistoryV2Host();
    config.instCodeHost = deploy->GetInstCodeHost();
    config.hisKLineHost = deploy->GetHisKLineHost();
    config.hisNDayKLineHost = deploy->GetHisNDayKLineHost();
    config.hisDayKLineHost = deploy->GetHisDayKLineHost();
    // Without a configured time-out the config keeps its own default.
    if (const std::optional<int> timeout = deploy->GetHttpTimeoutMs())
        config.historyTimeoutMs = *timeout;
    // The callback captures nothing, so no object has to outlive it.
    config.timeZoneOf = [](const std::string& exchange) {
        return CMarketTime::TimeZone(CMarketTime::ZoneOf(QString::fromStdString(exchange)));
    };
    return config;
}

} // namespace

CQuoteCenterAPI::CQuoteCenterAPI() = default;

CQuoteCenterAPI::~CQuoteCenterAPI() = default;

void CQuoteCenterAPI::Init()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // QObjects belong to the thread that creates them, and their queued slots run there, so the
    // objects below must be made on the application's thread.
    if (!app || QThread::currentThread() != app->thread()) {
        qWarning("CQuoteCenterAPI::Init: called without an application object or off its thread; nothing created");
        return;
    }
    // Also keeps the connections below from being made twice, which would run each slot twice per
    // signal.
    if (m_dataCenter)
        return;

    // Stored before the factory calls below, so that code reaching the center through
    // GetQuoteAPI() already finds it.
    m_dataCenter = new VornQtQuoteDataCenter(ConfigFromSettings(m_historyCacheDirectory));
    // Registered before Start, so the center is stopped at exit whether or not Start succeeds.
    qAddPostRoutine(StopDataCenter);
    if (!m_dataCenter->Start())
        qWarning("CQuoteCenterAPI::Init: no connection to the quote server (address section \"quotecenter\"): %s",
                 m_dataCenter->GetLastError().c_str());

    m_statusObj = CQuoteFactory::CreateObj(REQUEST_STATUS);
    m_handicapObj = CQuoteFactory::CreateObj(REQUEST_HANDICAP);
    // The cast is unchecked: the factory must return a CKlineObj for REQUEST_KLINE, or the
    // connections below would call slots on the wrong kind of object.
    auto* kline = static_cast<CKlineObj*>(CQuoteFactory::CreateObj(REQUEST_KLINE));
    m_klineObj = kline;
    m_tradeHandicapObj = CQuoteFactory::CreateObj(REQUEST_TRADE_HANDICAP);
    // The chart follows the selected instrument and the page step by itself.
    QObject::connect(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument, kline,
                     &CKlineObj::ChangeInstrument);
    QObject::connect(CStepManager::GetInstance(), &CStepManager::Signal_StepChange, kline, &CKlineObj::StepChange);
    QObject::connect(m_dataCenter, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveHistoryKLine, kline,
                     &CKlineObj::RecvHistoryKline);
}

void CQuoteCenterAPI::Reserved() {}

void CQuoteCenterAPI::SetHistoryCacheDirectory(const QString& directory)
{
    // Init reads this once, while building the configuration, so a call after that no longer
    // affects the data center.
    m_historyCacheDirectory = directory;
}

VornQtQuoteDataCenter* CQuoteCenterAPI::GetQuoteDataCenter()
{
    return m_dataCenter;
}

CRequestObj* CQuoteCenterAPI::GetStatusObj()
{
    return m_statusObj;
}

CRequestObj* CQuoteCenterAPI::GetHandicapObj()
{
    return m_handicapObj;
}

CRequestObj* CQuoteCenterAPI::GetKlineObj()
{
    return m_klineObj;
}

CRequestObj* CQuoteCenterAPI::GetTradeHandicapObj()
{
    return m_tradeHandicapObj;
}

CQuoteCenterAPI* GetQuoteAPI()
{
    // Made once even when several threads ask first, and never destroyed, so StopDataCenter can
    // still use it during shutdown.
    static CQuoteCenterAPI* const instance = new CQuoteCenterAPI;
    return instance;
}
