/*
 * Takes a new password typed twice and sends it for the current account, by one of two requests
 * chosen by broker type. Edits run updateErrorInfo, which decides whether the sure button is
 * enabled and removes an old error. SltSureBtnClicked checks the entries and sends; OnInitRsp
 * handles both kinds of reply and on success emits the matching signal and closes the popup.
 * m_pending holds back a second send until the reply is in.
 */
#include "SetInitialTradePassword.h"

#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CNoContextMenu.h"
#include "CReqInitialPwdIB.h"
#include "CReqInitialPwdST.h"
#include "CRspInitialPwdIB.h"
#include "CRspInitialPwdST.h"
#include "CUserMngCenter.h"
#include "TradePasswordChange.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SetInitialTradePassword::SetInitialTradePassword(QWidget* parent)
    : StepMessageBase(parent)
{
    SetTitle(QStringLiteral("设置密码"));
    SetBtnText(QStringLiteral("确定"));
    // The form has to be built before the connections below, which use its widgets.
    m_form.Build(GetPage(0));
    SetCurrentPage(0, false);
    connect(m_form.password, &QLineEdit::textChanged, this, &SetInitialTradePassword::updateErrorInfo);
    connect(m_form.confirm, &QLineEdit::textChanged, this, &SetInitialTradePassword::updateErrorInfo);
    connect(m_form.showPassword, &QPushButton::toggled, this, &SetInitialTradePassword::setEditPwdMode);
    connect(m_form.showConfirm, &QPushButton::toggled, this, &SetInitialTradePassword::setEditPwdMode);
    CNoContextMenu::GetInstance()->SetContextMenuPolicy(this);
    m_form.password->setFocus();
}

void SetInitialTradePassword::setEditPwdMode(bool on)
{
    // Both show buttons lead here, and the form gets the state of the one toggled last.
    m_form.SetTextShown(on);
}

void SetInitialTradePassword::updateErrorInfo()
{
    setSureBtnState(!m_pending && m_form.Complete());
    if (!m_form.error->text().isEmpty())
        m_form.error->clear();
}

void SetInitialTradePassword::SltSureBtnClicked()
{
    if (m_pending)
        return;
    // A mismatch or an empty entry returns with the button still disabled. The next edit enables
    // it again through updateErrorInfo, once the form is complete.
    setSureBtnState(false);
    const QString pwd = m_form.password->text();
    const QString confirm = m_form.confirm->text();
    if (pwd != confirm) {
        m_form.error->setText(QStringLiteral("密码不一致,请重新输入"));
        return;
    }
    if (pwd.isEmpty()) {
        m_form.error->setText(QStringLiteral("请输入8位数字密码"));
        return;
    }
    if (pwd.size() != InitialPasswordForm::kPasswordLength)
        return;

    auto& component = CHttpTradeCenter::GetInstance()->m_component;
    const UserMngReply::STLoginReply user = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    // Request, reply type and success signal belong together in each branch; change them as a set.
    if (user.broker_type == EmBroker_KestSaxo) {
        auto& request = component->GetRequest<CReqInitialPwdST>();
        request.token = user.token;
        request.password = confirm.toStdString();
        connect(&request, &CHttpRequest::SigResponse, this, [this](int code, const std::string& message) {
            OnInitRsp<CRspInitialPwdST>(code, message, &SetInitialTradePassword::Signal_Init_ST_PWD_Success);
        });
        // Set before sending, so a reply that arrives during the send can clear it.
        m_pending = true;
        TradePasswordChange::SendForgetting(request, request.password);
    } else if (user.broker_type == EmBroker_KestInteractive) {
        auto& request = component->GetRequest<CReqInitialPwdIB>();
        request.token = user.token;
        request.password = confirm.toStdString();
        connect(&request, &CHttpRequest::SigResponse, this, [this](int code, const std::string& message) {
            OnInitRsp<CRspInitialPwdIB>(code, message, &SetInitialTradePassword::Signal_Init_IB_PWD_Success);
        });
        m_pending = true;
        TradePasswordChange::SendForgetting(request, request.password);
    }
}

// The success signal comes in as a member pointer, so one body serves both account kinds.
template <class Reply>
void SetInitialTradePassword::OnInitRsp(int code, const std::string& message, void (SetInitialTradePassword::*success)())
{
    m_pending = false;
    setSureBtnState(true);
    if (code != 0) {
        m_form.error->setText(QString::fromStdString(message));
        return;
    }
    const std::shared_ptr<Reply> reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<Reply>().lock();
    // Without a reply object nothing is shown; the entries stay and the button is enabled again.
    if (!reply)
        return;
    if (!reply->Accepted()) {
        m_form.error->setText(QString::fromStdString(reply->message));
        return;
    }
    // The entries are wiped before the signal, so its receivers run with empty fields and a popup
    // that is still open.
    m_form.password->clear();
    m_form.confirm->clear();
    emit(this->*success)();
    close();
}
