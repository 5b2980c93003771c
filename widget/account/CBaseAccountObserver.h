#pragma once

#include "CBaseObserver.h"
#include "CHttpDataComponent.h"
#include "UserMngReply.h"
#include "kestwidget_export.h"

#include <QPointer>

#include <functional>

class CHttpRequest;

// An account observer: fetches the portfolio of the current broker's account kind and
// keeps it as the payload of that kind, the current one in CAccountObserverCenter while
// it lives. The login reply is copied when the observer is built.
class KESTWIDGET_EXPORT CBaseAccountObserver : public CBaseObserver
{
    Q_OBJECT

public:
    explicit CBaseAccountObserver(QObject* parent = nullptr);
    // Leaves the center's entry only while it is still this observer's.
    ~CBaseAccountObserver() override;

    int Kind() const { return m_loginReply.broker_type; }
    const UserMngReply::STLoginReply& LoginReply() const { return m_loginReply; }

    // Refreshes the panels registered for the account kind.
    void NotifyPanels() override;
    // Queues the portfolio request; nothing by default.
    virtual void RequestData();

public slots:
    // Takes the figures of the last accepted portfolio reply of the account kind, whoever
    // asked: the position lists ask the same call, whose reply tells the cash beside the
    // positions. Runs on every such reply (CBaseDataManage::sigPortfolioRsp). Nothing by
    // default.
    virtual void SltUpdateData();

protected:
    // The login reply's account type ("C" 0, "M" 1) into accountType; other texts leave it.
    void ApplyAccountType(int& accountType) const;

    static CHttpDataComponent& Component();
    // The observer's own portfolio request was answered and accepted: the position lists and
    // the observers of the kind take the reply together.
    void TellPortfolioReply();
    // Queues the request on the paced queue, first of all (the account's figures); onReply
    // runs for a reply that reached the back end and was accepted (code 0, status 0).
    // Anything else is dropped silently. While the same question waits (asked by this
    // observer or a position list), request is dropped and the answer to that one is taken.
    template <class TRsp>
    void Queue(CHttpRequest& request, std::function<void()> onReply);

private:
    void QueueChecked(CHttpRequest& request, std::function<bool()> accepted, std::function<void()> onReply);

    UserMngReply::STLoginReply m_loginReply;
    // The last request listened to, which a refresh joins while it waits.
    QPointer<CHttpRequest> m_queued;
};

template <class TRsp>
void CBaseAccountObserver::Queue(CHttpRequest& request, std::function<void()> onReply)
{
    QueueChecked(
        request,
        [] {
            const auto reply = Component().GetResponse<TRsp>().lock();
            return reply && reply->Accepted();
        },
        std::move(onReply));
}
