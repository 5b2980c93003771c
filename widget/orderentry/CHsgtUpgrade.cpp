/*
 * Carries one upgrade request from sending to the end of its failure notice, in an object that
 * nobody else owns. Send fills in the request, creates the object and only then starts the
 * request. The reply slot deletes the object after a success, or keeps it alive for as long as the
 * notice shows.
 */
#include "CHsgtUpgrade.h"

#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CReqHsgtUpgrade.h"
#include "CRspHsgtUpgrade.h"
#include "CStyleConfig.h"
#include "IconLabel.h"
#include "NoticeSupport.h"
#include "WidgetLog.h"

#include <QDebug>
#include <QTimer>

namespace {

constexpr int kNoticeSeconds = 3;

} // namespace

void CHsgtUpgrade::Send(const std::string& token)
{
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqHsgtUpgrade>();
    request.token = token;
    // The constructor connects to the request, so it must run before Request() or a quick answer
    // could be missed. The pointer is not kept because the object deletes itself.
    new CHsgtUpgrade(request);
    request.Request();
}

CHsgtUpgrade::CHsgtUpgrade(CHttpRequest& request)
{
    connect(&request, &CHttpRequest::SigResponse, this, &CHsgtUpgrade::slotreqHsgtUpgradeRsq);
    // Covers a request that goes away without a reply. After a reply the slot has already arranged
    // the deletion, and deleting here would cut the notice short.
    connect(&request, &QObject::destroyed, this, [this] {
        if (!m_answered)
            deleteLater();
    });
}

CHsgtUpgrade::~CHsgtUpgrade() = default;

void CHsgtUpgrade::slotreqHsgtUpgradeRsq(int code, const std::string& message)
{
    m_answered = true;
    bool accepted = false;
    if (code == 0) {
        // The reply is held weakly; if it is gone, accepted stays false and the notice shows even
        // though code was 0.
        if (const auto reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspHsgtUpgrade>().lock()) {
            qCDebug(lcKestOrderEntry).noquote()
                                                << "--------slotreqHsgtUpgradeRsq=" + QString::fromStdString(reply->message);
            accepted = reply->Accepted();
        }
    } else {
        qCDebug(lcKestOrderEntry).noquote() << "-----slotreqHsgtUpgradeRsq_err=" + QString::fromStdString(message);
    }
    if (accepted) {
        deleteLater();
        return;
    }
    // A notice of its own, not a window with a frame: it stands over the page for a moment.
    m_failNotice = std::make_unique<IconLabel>();
    m_failNotice->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_failNotice->setAttribute(Qt::WA_TranslucentBackground);
    m_failNotice->SetIcon(CStyleConfig::GetInstance()->IconToastFail());
    m_failNotice->SetText(QStringLiteral("开通失败"));
    KestNotice::CentreOnWork(m_failNotice.get());
    m_failNotice->ShowFor(kNoticeSeconds);
    // Waits as long as the notice does, because the notice is a member and would vanish with this
    // object.
    QTimer::singleShot(KestNotice::Milliseconds(kNoticeSeconds), this, &QObject::deleteLater);
}
