/*
 * Ties an account observer to its kind's entry in the center and to the shared portfolio reply. A
 * request goes through QueueChecked, and an accepted answer runs the callback given with it.
 * TellPortfolioReply then announces the kind, which runs SltUpdateData in the observers listening
 * for that kind.
 */
#include "CBaseAccountObserver.h"

#include "CAccountObserverCenter.h"
#include "CBaseDataManage.h"
#include "CHttpTradeCenter.h"
#include "CUserMngCenter.h"
#include "DelayRequest.h"

CBaseAccountObserver::CBaseAccountObserver(QObject* parent)
    : CBaseObserver(parent), m_loginReply(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker())
{
    // Kind() reads m_loginReply, so the copy in the initializer list has to come first.
    CAccountObserverCenter::GetInstance()->SetObserver(Kind(), this);
    connect(CBaseDataManage::GetInstance(), &CBaseDataManage::sigPortfolioRsp, this, [this](int kind) {
        if (kind == Kind())
            SltUpdateData();
    });
}

CBaseAccountObserver::~CBaseAccountObserver()
{
    CAccountObserverCenter::GetInstance()->ClearObserver(Kind(), this);
}

void CBaseAccountObserver::NotifyPanels()
{
    CAccountObserverCenter::GetInstance()->NotifyPanels(Kind());
}

void CBaseAccountObserver::RequestData() {}

void CBaseAccountObserver::SltUpdateData() {}

void CBaseAccountObserver::TellPortfolioReply()
{
    emit CBaseDataManage::GetInstance()->sigPortfolioRsp(Kind());
}

void CBaseAccountObserver::ApplyAccountType(int& accountType) const
{
    if (m_loginReply.account_type == "C")
        accountType = 0;
    else if (m_loginReply.account_type == "M")
        accountType = 1;
}

CHttpDataComponent& CBaseAccountObserver::Component()
{
    return *CHttpTradeCenter::GetInstance()->m_component;
}

void CBaseAccountObserver::QueueChecked(CHttpRequest& request, std::function<bool()> accepted,
                                        std::function<void()> onReply)
{
    CHttpRequest* asked = DelayRequest::getInstance()->registerReqObj(&request, DelayRequest::Lane::Account,
                                                                     DelayRequest::accountKey(m_loginReply.token));
    // The queue may hand back a request that already waits under the same question; ours is then
    // taken out of the component.
    if (asked != &request)
        Component().RemoveRequest(&request); // never sent
    // Connecting again to the request already listened to would run a callback twice for one
    // answer. The QPointer turns null when that request is deleted, so a later one is not mistaken
    // for it.
    if (!asked || asked == m_queued)
        return;
    m_queued = asked;
    connect(asked, &CHttpRequest::SigResponse, this,
            [accepted = std::move(accepted), onReply = std::move(onReply)](int code, const std::string&) {
                // Code 0 alone is not enough: accepted() then looks at the status inside the
                // reply, and is not called after a failed transfer.
                if (code == 0 && accepted())
                    onReply();
            });
}
