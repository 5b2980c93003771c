#include "CRequestTask.h"

#include "CHttpQuoteDataCenter.h"
#include "CReqStockDetail.h"
#include "CRspStockDetail.h"
#include "CRequestObj.h"
#include "CUserMngCenter.h"
#include "MarketTables.h"

#include <QTimer>
#include <QtDebug>

namespace {
// GUI thread only, like the tasks themselves.
int g_outstanding = 0;
} // namespace

CRequestTask::CRequestTask(CRequestObj* owner, const instrument_key& key, int timeoutMs)
    : m_pOwner(owner), m_key(key.exchange, key.code), m_timeoutMs(timeoutMs)
{
    // The task ends itself, whoever called run.
    setAutoDelete(false);
}

CRequestTask::~CRequestTask() = default;

void CRequestTask::SetFinished(std::function<void()> finished)
{
    m_finished = std::move(finished);
}

int CRequestTask::Outstanding()
{
    return g_outstanding;
}

void CRequestTask::run()
{
    if (m_started)
        return;
    m_started = true;
    ++g_outstanding;
    if (!m_pOwner) {
        Finish();
        return;
    }

    CReqStockDetail& request = m_pOwner->GetHttpRequest()->RequestStockDetail();
    // A lookup that cannot extend the shared table: an unknown exchange sends the empty text.
    request.m_strExchange = ExchangeMarketMap.value(m_key.exchange).toStdString();
    request.m_strSymbol = m_key.code.toStdString();
    request.m_strToken = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;

    // The owner is the context: once it is gone, its reply goes nowhere. Every answer
    // reaches SltStokDetail; whether it may be shown is read there.
    CRequestObj* owner = m_pOwner.data();
    QObject::connect(&request, &CHttpRequest::SigReply, owner,
                     [owner, key = m_key, symbol = request.m_strSymbol, market = request.m_strExchange] {
                         const std::shared_ptr<CRspStockDetail> reply = owner->GetHttpRequest()->GetStockDetail().lock();
                         // A refused or failed answer leaves the record of an earlier one in
                         // the reply object: only this answer's own status counts.
                         if (reply && reply->status == 0.0 && reply->HasStockDetail(symbol, market))
                             owner->m_acceptedStockDetail = key;
                         owner->SltStokDetail();
                         owner->m_acceptedStockDetail.reset();
                     });

    m_pGuard = std::make_unique<QTimer>();
    m_pGuard->setSingleShot(true);
    m_pGuard->setTimerType(Qt::CoarseTimer);
    m_replyConnection = QObject::connect(&request, &CHttpRequest::SigReply, m_pGuard.get(), [this] { Finish(); });
    m_destroyedConnection = QObject::connect(&request, &QObject::destroyed, m_pGuard.get(), [this] { Finish(); });
    QObject::connect(m_pGuard.get(), &QTimer::timeout, m_pGuard.get(), [this] {
        qWarning("CRequestTask: no stock-detail answer for %s within %d ms; giving up",
                 qUtf8Printable(m_key.code), m_timeoutMs);
        Finish();
    });
    m_pGuard->start(m_timeoutMs);

    request.Request();
}

void CRequestTask::Finish()
{
    QObject::disconnect(m_replyConnection);
    QObject::disconnect(m_destroyedConnection);
    if (m_pGuard) {
        m_pGuard->stop();
        m_pGuard->disconnect();
        // It may be the sender of the call that is ending the task.
        m_pGuard.release()->deleteLater();
    }
    --g_outstanding;
    const std::function<void()> finished = std::move(m_finished);
    delete this;
    if (finished)
        finished();
}
