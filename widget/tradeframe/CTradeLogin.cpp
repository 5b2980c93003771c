/*
 * Asks for the trade password, sends it through the sender resolved for the account kind and acts
 * on the broadcast reply. OnLoginConfirm marks the request as pending, and OnClientAuthRsp accepts
 * a reply only in that state, then shows an error, opens a password change or emits
 * SignalLoginSuccess. That signal runs slotoknext, which either stores the trade token and closes,
 * or closes and opens the SMS dialog for the global account. A follow-up callback hears the same
 * signal and is handed on to the SMS dialog.
 */
#include "CTradeLogin.h"

#include "CBaseDataManage.h"
#include "CBaseTradeReqSend.h"
#include "CGetTradeClientToken.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CNoContextMenu.h"
#include "CRspClientAuth.h"
#include "CRspClientAuthIB.h"
#include "CRspClientAuthST.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CTaderLogin_SMS_Verify.h"
#include "CTradeOperIocMgr.h"
#include "CUserMngCenter.h"
#include "IBResetTradePassword.h"
#include "ResetTradePassword.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

constexpr int kPasswordLength = 16;

template <class TRsp>
std::shared_ptr<TRsp> Reply()
{
    // lock() returns null once the component no longer holds the reply, so callers test the
    // result; the shared pointer keeps the reply alive while its token is read.
    return CHttpTradeCenter::GetInstance()->m_component->GetResponse<TRsp>().lock();
}

QLabel* Tag(const QString& text, QWidget* parent)
{
    auto* tag = new QLabel(text, parent);
    tag->setObjectName(QStringLiteral("tag"));
    return tag;
}

} // namespace

CTradeLogin::CTradeLogin(const EmBroker& broker, QWidget* parent)
    : PopupWnd(parent)
    , m_broker(broker)
{
    TradeLoginSupport::SetUpWindow(this, TradeLoginSupport::kPasswordWindowName, false);
    resize(520, 420);
    // The controls must exist before InitData writes the account texts into them.
    CreateCtrl();
    InitData();

    connect(m_login, &QPushButton::clicked, this, &CTradeLogin::OnLoginConfirm);
    connect(m_seePassword, &QPushButton::clicked, this, &CTradeLogin::OnSeePwd);
    connect(m_link, &QPushButton::clicked, this, &CTradeLogin::OnForgetPwd);
    connect(m_password, &QLineEdit::textEdited, this, &CTradeLogin::OnPasswordChange);
    // Connected here, ahead of the follow-up in SetFollowUp. Qt runs directly connected slots in
    // connection order, so the token is already stored when the follow-up hears of a completed
    // login.
    connect(this, &CTradeLogin::SignalLoginSuccess, this, &CTradeLogin::slotoknext);
    connect(CBaseDataManage::GetInstance(), &CBaseDataManage::sigClientAuthRsp, this, &CTradeLogin::OnClientAuthRsp);
    CNoContextMenu::GetInstance()->SetContextMenuPolicy(this);
    m_password->setFocus();
}

CTradeLogin::~CTradeLogin()
{
    m_password->clear();
    // The dialog disposes of the sender it resolved in InitData; deletion is deferred to the event
    // loop.
    if (m_sender)
        m_sender->deleteLater();
}

void CTradeLogin::SetFollowUp(const TradeLoginSupport::FollowUp& followUp)
{
    m_followUp = followUp;
    // An empty follow-up gets no connection. The lambda reads the member when the signal fires,
    // with this dialog as context, so it ends with the dialog.
    if (m_followUp)
        connect(this, &CTradeLogin::SignalLoginSuccess, this, [this](bool islogin) { m_followUp(islogin); });
}

void CTradeLogin::CreateCtrl()
{
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    m_org = new QLabel(this);
    m_org->setObjectName(QStringLiteral("org"));
    m_org->setTextFormat(Qt::PlainText);
    m_account = new QLabel(this);
    m_account->setObjectName(QStringLiteral("account"));
    m_account->setTextFormat(Qt::PlainText);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(kPasswordLength);
    m_password->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_password->setPlaceholderText(QStringLiteral("请输入密码"));
    m_seePassword = new QPushButton(this);
    m_seePassword->setObjectName(QStringLiteral("seepassword"));
    m_seePassword->setProperty("_show_pwd", 0);
    m_seePassword->setCursor(Qt::PointingHandCursor);
    m_seePassword->setFocusPolicy(Qt::NoFocus);
    auto* line = new QLabel(this);
    line->setObjectName(QStringLiteral("line"));
    m_link = new QPushButton(QStringLiteral("忘记交易密码"), this);
    m_link->setObjectName(QStringLiteral("link"));
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setFocusPolicy(Qt::NoFocus);
    const UserMngReply::STLoginReply user = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    // This only chooses the button text. Whether a second factor really follows is decided by the
    // reply: the global account without a token goes on to the SMS dialog.
    const bool secondFactor = m_broker == EmBroker_KestHongKong && user.second_auth == "1";
    if (m_broker == EmBroker_KestHongKong)
        qDebug() << "szsecondAuth:" << QString::fromStdString(user.second_auth);
    m_login = new QPushButton(secondFactor ? QStringLiteral("下一步,短信验证") : QStringLiteral("登录"), this);
    m_login->setObjectName(QStringLiteral("login"));
    m_login->setEnabled(false);
    m_login->setFocusPolicy(Qt::NoFocus);
    m_message = TradeLoginSupport::MakeMessageLabel(this);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 3, 0, 0);
    main->setSpacing(0);
    main->addLayout(TradeLoginSupport::MakeTitleRow(this));
    main->addSpacing(15);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(117, 0, 117, 0);
    body->setSpacing(0);
    body->addWidget(logo, 0, Qt::AlignHCenter);
    body->addSpacing(32);
    auto* orgRow = new QHBoxLayout;
    orgRow->setSpacing(2);
    orgRow->addWidget(Tag(QStringLiteral("交易账户："), this));
    orgRow->addWidget(m_org, 1);
    body->addLayout(orgRow);
    body->addSpacing(16);
    auto* accountRow = new QHBoxLayout;
    accountRow->setSpacing(0);
    accountRow->addWidget(Tag(QStringLiteral("交易账号："), this));
    accountRow->addWidget(m_account, 1);
    body->addLayout(accountRow);
    body->addSpacing(16);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->setContentsMargins(0, 0, 3, 0);
    passwordRow->setSpacing(0);
    passwordRow->addWidget(Tag(QStringLiteral("交易密码："), this));
    passwordRow->addSpacing(2);
    passwordRow->addWidget(m_password, 1);
    passwordRow->addSpacing(10);
    passwordRow->addWidget(m_seePassword);
    body->addLayout(passwordRow);
    body->addSpacing(7);
    body->addWidget(line);
    body->addSpacing(4);
    body->addWidget(m_link, 0, Qt::AlignRight);
    body->addSpacing(14);
    body->addWidget(m_login);
    body->addSpacing(10);
    body->addWidget(m_message);
    body->addStretch();
    main->addLayout(body, 1);
}

void CTradeLogin::InitData()
{
    const UserMngReply::STLoginReply user = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    m_org->setText(QString::fromStdString(user.broker_name));
    m_account->setText(QString::fromStdString(user.trade_account));
    // The sender may be null. The dialog still opens then, and OnLoginConfirm shows a message
    // instead of sending.
    m_sender = CTradeOperIocMgr::GetInstance()->Resolve<CBaseTradeReqSend>(int(m_broker), TradeOper_ReqSend);
    if (!m_sender)
        qWarning() << "CTradeLogin: no trade request sender for account kind" << int(m_broker);
}

void CTradeLogin::CheckInputAvliable()
{
    // The button needs a password, a loaded account name and no request under way. OnClientAuthRsp
    // calls this again after clearing m_pending, which is how the button comes back after a failed
    // attempt.
    m_login->setEnabled(!m_pending && !m_password->text().isEmpty() && !m_org->text().isEmpty());
}

void CTradeLogin::OnPasswordChange()
{
    CheckInputAvliable();
}

void CTradeLogin::OnSeePwd()
{
    const bool shown = m_seePassword->property("_show_pwd").toInt() == 1;
    m_seePassword->setProperty("_show_pwd", shown ? 0 : 1);
    m_password->setEchoMode(shown ? QLineEdit::Password : QLineEdit::Normal);
    // The style has to be applied anew because Qt does not re-evaluate selectors when a dynamic
    // property such as _show_pwd changes.
    m_seePassword->style()->unpolish(m_seePassword);
    m_seePassword->style()->polish(m_seePassword);
}

void CTradeLogin::keyPressEvent(QKeyEvent* event)
{
    // A second press while the password is on its way would count as a second attempt.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_login->isEnabled())
        OnLoginConfirm();
}

void CTradeLogin::closeEvent(QCloseEvent* event)
{
    // The field is emptied before the base class handles the close; the destructor does the same
    // for a dialog destroyed without a close event.
    m_password->clear();
    PopupWnd::closeEvent(event);
}

void CTradeLogin::OnLoginConfirm()
{
    if (m_pending || m_password->text().isEmpty())
        return;
    if (!m_sender) {
        m_message->setText(QStringLiteral("交易服务暂不可用，请稍后再试"));
        return;
    }
    // Set before the request goes out, since OnClientAuthRsp drops a reply that finds the flag
    // false, even one delivered during the ClientAuth call.
    m_pending = true;
    m_login->setEnabled(false);
    m_message->clear();
    m_sender->ClientAuth(m_password->text());
}

// errInfo is read by position: 0 is the text for a nonzero error code, 1 the text for an unhandled
// status, 2 the token, tested only for being present. QStringList::value gives an empty string for
// a missing position, so a short list does no harm.
void CTradeLogin::OnClientAuthRsp(int nErrorCode, double status, QStringList errInfo)
{
    // The reply is broadcast; only the dialog that asked reads it.
    if (!m_pending)
        return;
    m_pending = false;
    QString message;
    const char* state = "success";
    if (nErrorCode != 0) {
        state = "failed";
        message = errInfo.value(0);
    } else if (status == 0) {
        // With status 0 and a token, any account kind emits true. Without one, the global account
        // emits false and the others stay open with the no-token text.
        const bool hasToken = !errInfo.value(2).isEmpty();
        // Only the global account may go on without a token: a second factor is due.
        if (hasToken || m_broker == EmBroker_KestHongKong)
            emit SignalLoginSuccess(hasToken);
        else
            message = TradeLoginSupport::NoTradeTokenText();
    } else if (status == TradeLoginSupport::kStatusResetPassword) {
        // The code after these branches still uses the dialog's widgets, so close() must not
        // destroy the dialog at once.
        close();
        TradeLoginSupport::RunCompulsoryChangeLater();
    } else if (status == TradeLoginSupport::kStatusInitialPassword) {
        close();
        TradeLoginSupport::OpenInitialPassword();
    } else {
        message = errInfo.value(1);
        if (message.isEmpty())
            message = QStringLiteral("交易登录失败（%1）").arg(status);
    }
    // An empty message clears the label, so no earlier error stays on screen.
    m_message->setText(message);
    CheckInputAvliable();

    CSerializeDataToJson data;
    data.AddValue("login_trade_state", QString::fromLatin1(state));
    data.AddValue("trade_id", m_account->text());
    CSensorsDataManager::GetInstance()->AddEvent("login_trade_userid", data);
}

void CTradeLogin::OnForgetPwd()
{
    // The IB and ST back ends reset by SMS; the standard and global ones send an e-mail.
    StepMessageBase* wizard = nullptr;
    // Both wizards take this dialog as parent and open with show(), so the call returns at once
    // and the login dialog stays open.
    if (m_broker == EmBroker_KestInteractive || m_broker == EmBroker_KestSaxo)
        wizard = new IBResetTradePassword(this);
    else
        wizard = new ResetTradePassword(this);
    wizard->show();
    CSerializeDataToJson data;
    CSensorsDataManager::GetInstance()->AddEvent("forget_login_trade_ps", data);
}

void CTradeLogin::slotoknext(bool islogin)
{
    // Only the global account with islogin false passes this test by; with islogin true it stores
    // its token like the other kinds.
    if (m_broker != EmBroker_KestHongKong || islogin) {
        setTradeToken();
        close();
        return;
    }
    close();
    // The follow-up is copied and captured by value because this dialog may be gone when the timer
    // fires. The SMS dialog gets no parent for the same reason: it must outlive this one.
    const TradeLoginSupport::FollowUp followUp = m_followUp;
    QTimer::singleShot(0, [followUp] {
        auto* sms = new CTaderLogin_SMS_Verify(nullptr);
        sms->SetFollowUp(followUp);
        sms->show();
    });
}

void CTradeLogin::setTradeToken()
{
    // Each account kind has its own reply class and getter, so the kind picks the type to look up.
    // This has to run while the component still holds the reply, as it does when called from the
    // reply's own handling; otherwise the token stays empty.
    std::string token;
    if (m_broker == EmBroker_KestSaxo) {
        if (const auto reply = Reply<CRspClientAuthST>())
            token = reply->GetTradeTokenST();
    } else if (m_broker == EmBroker_KestInteractive) {
        if (const auto reply = Reply<CRspClientAuthIB>())
            token = reply->GetTradeTokenIB();
    } else if (const auto reply = Reply<CRspClientAuth>()) {
        token = reply->GetTradeToken();
    }
    CGetTradeClientToken::GetInstance()->SetTradeClientToken(token);
}
