#pragma once

#include "UserMngReply.h"
#include "PopupWnd.h"
#include "TradeLoginSupport.h"
#include "kestwidget_export.h"

#include <QPointer>
#include <QStringList>

class CBaseTradeReqSend;
class QLabel;
class QLineEdit;
class QPushButton;

// The trade password of the current account kind. The back end answers with the trade
// token, or for the global account with the random code of a second factor, which the SMS
// dialog then asks for. Frameless, without parent, deleted when closed.
class KESTWIDGET_EXPORT CTradeLogin : public PopupWnd
{
    Q_OBJECT

public:
    CTradeLogin(const EmBroker& broker, QWidget* parent);
    ~CTradeLogin() override;

    // Where the outcome goes besides the dialog itself, and the second-factor dialogs it
    // hands over to.
    void SetFollowUp(const TradeLoginSupport::FollowUp& followUp);

signals:
    // The back end accepted the password; islogin: it also gave the trade token.
    void SignalLoginSuccess(bool islogin);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void OnSeePwd();
    void OnPasswordChange();
    void OnLoginConfirm();
    void OnClientAuthRsp(int nErrorCode, double status, QStringList errInfo);
    void OnForgetPwd();
    void slotoknext(bool islogin);

private:
    void CreateCtrl();
    void InitData();
    void CheckInputAvliable();
    void setTradeToken();

    const EmBroker m_broker;
    CBaseTradeReqSend* m_sender = nullptr;
    TradeLoginSupport::FollowUp m_followUp;
    bool m_pending = false;

    QLabel* m_org = nullptr;
    QLabel* m_account = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_seePassword = nullptr;
    QPushButton* m_link = nullptr;
    QPushButton* m_login = nullptr;
    QLabel* m_message = nullptr;
};
