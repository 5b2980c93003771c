/*
 * Checks the old, new and repeated password, sends the change and shows the outcome on the form's
 * error line. The constructor builds the form first and then fills in the broker and account of
 * the current login. A press of the sure button validates, fills the request and locks the form
 * through SetSending; OnResetPwdRsp unlocks it and closes the dialog only on an accepted reply.
 */
#include "ResetPwdDlg.h"

#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CNoContextMenu.h"
#include "CReqChgPwd.h"
#include "CRspChgPwd.h"
#include "CUserMngCenter.h"
#include "TradePasswordChange.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The form's lowest row ends at 246 px.
constexpr int kFormWidth = 388;
// The error line sets both sizes: 230 + 16 = 246 plus 10 px below, and 110 + 258 = 368 plus 20 px
// at the right.
constexpr int kFormHeight = 256;

} // namespace

ResetPwdDlg::ResetPwdDlg(QWidget* parent)
    : PopupWindow(parent)
{
    setObjectName(QStringLiteral("ResetPswDlg"));
    BuildForm(getMidWidget());
    // This replaces the whole flag set, so Qt::Dialog has to be named again. It would also hide a
    // window already on screen, hence its place in the constructor.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint);
    SetTitleWnd(QStringLiteral("修改密码"));
    const UserMngReply::STLoginReply user = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    m_broker->setText(QString::fromStdString(user.broker_name));
    m_account->setText(QString::fromStdString(user.trade_account));
    CNoContextMenu::GetInstance()->SetContextMenuPolicy(this);
}

void ResetPwdDlg::BuildForm(QWidget* form)
{
    form->setFixedSize(kFormWidth, kFormHeight);
    // The fixed geometry is drawn for a 12 px font.
    form->setStyleSheet(QStringLiteral("QLabel, QLineEdit { font-size: 12px; } QLabel#hintLabel { color: #8A8F99; }"
                                       " QLabel#lblErrorInfo { color: #E5484D; }"));
    // Plain text keeps the broker's name, the account and server messages from being read as
    // markup.
    const auto label = [form](const char* name, const QString& text, const QRect& geometry) {
        auto* l = new QLabel(text, form);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(geometry);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    // The three edits carry one object name, so a lookup by name cannot tell them apart; use the
    // members.
    const auto edit = [form](const QString& hint, const QRect& geometry) {
        auto* e = new QLineEdit(form);
        e->setObjectName(QStringLiteral("pswEdit"));
        e->setEchoMode(QLineEdit::Password);
        e->setPlaceholderText(hint);
        e->setGeometry(geometry);
        return e;
    };
    // Captions share one style-sheet name, the edits another.
    label("textLabel", QStringLiteral("交易账户："), {30, 45, 60, 20});
    label("textLabel", QStringLiteral("交易账号："), {30, 69, 60, 20});
    label("textLabel", QStringLiteral("原 密 码："), {30, 104, 60, 12});
    label("textLabel", QStringLiteral("新 密 码："), {30, 163, 60, 12});
    label("textLabel", QStringLiteral("确认密码："), {30, 203, 60, 12});
    label("hintLabel", QStringLiteral("*原密码已经通过邮件的形式发送到您的邮箱了"), {110, 129, 258, 16});
    m_oldEdit = edit(QStringLiteral("请输入原密码"), {110, 96, 200, 30});
    m_newEdit = edit(QStringLiteral("请输入新密码"), {110, 155, 200, 30});
    m_confirmEdit = edit(QStringLiteral("请再次确认新密码"), {110, 195, 200, 30});
    m_broker = label("lblBroker", QString(), {111, 45, 200, 20});
    m_account = label("lblAccount", QString(), {111, 69, 200, 20});
    m_error = label("lblErrorInfo", QString(), {110, 230, 258, 16});
}

void ResetPwdDlg::SltSureBtnClicked()
{
    if (m_sending)
        return;
    const QString error = TradePasswordChange::CheckEntries(m_oldEdit->text(), m_newEdit->text(), m_confirmEdit->text());
    if (!error.isEmpty()) {
        m_error->setText(error);
        return;
    }
    // Every account kind, Saxo too, changes a reset password through this request.
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqChgPwd>();
    TradePasswordChange::FillChgPwd(request, m_oldEdit->text(), m_newEdit->text());
    connect(&request, &CHttpRequest::SigResponse, this, &ResetPwdDlg::OnResetPwdRsp);
    // Locked before sending, so that a reply arriving during the send is not followed by a lock
    // that nothing releases.
    SetSending(true);
    TradePasswordChange::SendForgetting(request, request.old_pwd, request.new_pwd);
}

void ResetPwdDlg::SetSending(bool sending)
{
    m_sending = sending;
    // The button is looked up by name because this class does not create it. If it is not found,
    // m_sending alone still stops a second press.
    if (auto* sure = findChild<QPushButton*>(QStringLiteral("surebtn")))
        sure->setEnabled(!sending);
}

void ResetPwdDlg::OnResetPwdRsp(int code, const std::string& message)
{
    // Unlocking comes before the checks, so each early return leaves a form that can be sent again
    // with its entries kept.
    SetSending(false);
    if (code != 0) {
        m_error->setText(QString::fromStdString(message));
        return;
    }
    const std::shared_ptr<CRspChgPwd> reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspChgPwd>().lock();
    // With no reply object there is no text to show, so an older error is removed and the dialog
    // stays open.
    if (!reply) {
        m_error->clear();
        return;
    }
    if (!reply->Accepted()) {
        m_error->setText(QString::fromStdString(reply->message));
        return;
    }
    m_oldEdit->clear();
    m_newEdit->clear();
    m_confirmEdit->clear();
    close();
}
