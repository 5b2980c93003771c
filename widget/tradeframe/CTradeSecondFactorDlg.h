#pragma once

#include "CGetTradeClientToken.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CRspClientAuth.h"
#include "CUserMngCenter.h"
#include "PopupWnd.h"
#include "TradeLoginSupport.h"
#include "kestwidget_export.h"

#include <QString>
#include <QtDebug>

#include <string>

class QLabel;
class QPushButton;
class QTimer;

// What the SMS and the identity-number dialogs share: the confirm button and message
// label, sending the second factor with the random code of the password's reply, and the
// outcome: a trade token stored and the trade main window opened, or the server's refusal
// shown for a second before the password is asked again.
class KESTWIDGET_EXPORT CTradeSecondFactorDlg : public PopupWnd
{
    Q_OBJECT

public:
    explicit CTradeSecondFactorDlg(const char* objectName, QWidget* parent);
    ~CTradeSecondFactorDlg() override;

    void SetFollowUp(const TradeLoginSupport::FollowUp& followUp) { m_followUp = followUp; }
    const TradeLoginSupport::FollowUp& FollowUp() const { return m_followUp; }

    // How long a refusal stays on screen before the password is asked again.
    static constexpr int kRefusalPauseMs = 1000;

protected:
    enum class Outcome { Accepted, Refused, ResetDue, Failed, Unanswered };

    // Fills the request's login token and random code; false (and nothing to send) while no
    // password reply holds a random code.
    template <class TReq>
    TReq* PrepareRequest();
    // Sends it, its one reply going to the slot.
    template <class TReq, class TDlg>
    void Send(TReq* request, void (TDlg::*slot)(int, std::string));
    // Reads the reply: the server's text of a refusal, or the transport's error, in *message.
    // An acceptance without a trade token fails as a transport error does.
    template <class TRsp>
    Outcome ReadReply(int nErrorCode, const std::string& szErrorMsg, QString* message);

    // Stores the token of the reply, closes, and opens the trade main window.
    template <class TRsp>
    void Succeed();
    // Shows the refusal, then after the pause closes and asks for the password again.
    void Refuse(const QString& message);

    QPushButton* m_ok = nullptr;
    QLabel* m_message = nullptr;
    // A code is on its way: a second one would spend an attempt whose answer nobody reads.
    bool m_pending = false;

private:
    TradeLoginSupport::FollowUp m_followUp;
    QTimer* m_pause = nullptr;
};

template <class TReq>
TReq* CTradeSecondFactorDlg::PrepareRequest()
{
    const auto component = CHttpTradeCenter::GetInstance()->m_component;
    const auto login = component->GetResponse<CRspClientAuth>().lock();
    if (!login)
        return nullptr;
    TReq& request = component->GetRequest<TReq>();
    request.token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    request.random_code = login->GetRandomCode();
    return &request;
}

template <class TReq, class TDlg>
void CTradeSecondFactorDlg::Send(TReq* request, void (TDlg::*slot)(int, std::string))
{
    connect(request, &CHttpRequest::SigResponse, static_cast<TDlg*>(this), slot, Qt::UniqueConnection);
    m_pending = true;
    request->Request();
}

template <class TRsp>
CTradeSecondFactorDlg::Outcome CTradeSecondFactorDlg::ReadReply(int nErrorCode, const std::string& szErrorMsg,
                                                                QString* message)
{
    m_pending = false;
    if (auto* request = qobject_cast<CHttpRequest*>(sender()))
        disconnect(request, nullptr, this, nullptr);
    if (nErrorCode != 0) {
        *message = QString::fromStdString(szErrorMsg);
        return Outcome::Failed;
    }
    const auto reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<TRsp>().lock();
    if (!reply) {
        *message = QStringLiteral("未收到验证结果，请重试");
        return Outcome::Unanswered;
    }
    qDebug() << "login rsp status code:" << reply->status;
    if (reply->status == 0) {
        if (!reply->GetTradeToken().empty())
            return Outcome::Accepted;
        // Without a token no trade request could go out: the step is tried again.
        *message = TradeLoginSupport::NoTradeTokenText();
        return Outcome::Failed;
    }
    if (reply->status == TradeLoginSupport::kStatusResetPassword)
        return Outcome::ResetDue;
    *message = QString::fromStdString(reply->message);
    if (message->isEmpty())
        *message = QStringLiteral("验证失败（%1）").arg(reply->status);
    return Outcome::Refused;
}

template <class TRsp>
void CTradeSecondFactorDlg::Succeed()
{
    const auto reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<TRsp>().lock();
    CGetTradeClientToken::GetInstance()->SetTradeClientToken(reply ? reply->GetTradeToken() : std::string());
    close();
    TradeLoginSupport::OpenTradeMainWindowLater();
}
