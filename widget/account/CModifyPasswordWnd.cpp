/*
 * Lets the user change the trade password, with one of two requests chosen by the broker type. A
 * click on the button runs the local checks, sends the request and sets m_pending; OnModifyRsp
 * clears the flag, shows the outcome and records it. While the flag is set, typing cannot enable
 * the button again. InitCtrl must run before InitLayout, which only arranges widgets that already
 * exist.
 */
#include "CModifyPasswordWnd.h"

#include "CButtonFactory.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CNoContextMenu.h"
#include "CReqChgPwd.h"
#include "CReqChgPwdST.h"
#include "CRspChgPwd.h"
#include "CRspChgPwdST.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CStyleConfig.h"
#include "CUserMngCenter.h"
#include "IconLabel.h"
#include "TradePasswordChange.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

constexpr int kNoticeSeconds = 2;

// Turns the component's weak reference into a shared one, so the reply stays alive while the
// caller reads it; null when there is none any more.
template <class Reply>
std::shared_ptr<Reply> SharedReply()
{
    return CHttpTradeCenter::GetInstance()->m_component->GetResponse<Reply>().lock();
}

} // namespace

CModifyPasswordWnd::CModifyPasswordWnd(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("modifywnd"));
    InitCtrl();
    InitLayout();
    connect(m_confirmBtn, &QPushButton::clicked, this, &CModifyPasswordWnd::OnModifyPwdConfirm);
    // After a change, 确定 has nothing to do until something new is typed.
    for (QLineEdit* edit : {m_oldEdit, m_newEdit, m_confirmEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] { m_confirmBtn->setEnabled(!m_pending); });
    CNoContextMenu::GetInstance()->SetContextMenuPolicy(this);
}

CModifyPasswordWnd::~CModifyPasswordWnd()
{
    // The button is also a child of this widget. Deleting it here removes it from the child list,
    // so the base destructor does not delete it a second time.
    delete m_confirmBtn;
}

void CModifyPasswordWnd::InitCtrl()
{
    m_notice = new IconLabel(this);
    m_notice->setObjectName(QStringLiteral("widget_icon"));
    m_notice->hide();

    m_confirmBtn = CButtonFactory::GetInstance()->CreateButton(2, 60, 24);
    // The factory is not told of a parent, so the button is attached here, which also places it
    // inside this window.
    m_confirmBtn->setParent(this);
    m_confirmBtn->setText(QStringLiteral("确定"));

    // Label and edit are taken as references to the member pointers, so one call both creates a
    // row's widgets and stores them.
    const auto row = [this](QLabel*& label, QLineEdit*& edit, const QString& caption, const QString& hint) {
        label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("pwdlabel"));
        // Each label is at least as wide as the same caption. The three rows are separate layouts,
        // and this shared minimum is what lines their edits up.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("确认密码:")));
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("pwdedit"));
        edit->setPlaceholderText(hint);
        edit->setEchoMode(QLineEdit::Password);
    };
    row(m_oldLabel, m_oldEdit, QStringLiteral("原 密 码:"), QStringLiteral("请输入原密码"));
    row(m_newLabel, m_newEdit, QStringLiteral("新 密 码:"), QStringLiteral("请输入新密码"));
    row(m_confirmLabel, m_confirmEdit, QStringLiteral("确认密码:"), QStringLiteral("请再次确认新密码"));
}

void CModifyPasswordWnd::InitLayout()
{
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);

    // The layout is returned without a parent; addLayout on the main layout takes ownership of it.
    const auto fieldRow = [](QLabel* label, QLineEdit* edit) {
        auto* layout = new QHBoxLayout;
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addSpacing(30);
        layout->addWidget(label);
        layout->addSpacing(10);
        layout->addWidget(edit);
        layout->addStretch();
        return layout;
    };
    m_mainLayout->addSpacing(25);
    m_mainLayout->addLayout(fieldRow(m_oldLabel, m_oldEdit));
    m_mainLayout->addSpacing(10);
    m_mainLayout->addLayout(fieldRow(m_newLabel, m_newEdit));
    m_mainLayout->addSpacing(10);
    m_mainLayout->addLayout(fieldRow(m_confirmLabel, m_confirmEdit));
    m_mainLayout->addSpacing(40);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addSpacing(100);
    buttonRow->addWidget(m_confirmBtn);
    buttonRow->addStretch();
    m_mainLayout->addLayout(buttonRow);
    m_mainLayout->addSpacing(10);
    auto* noticeRow = new QHBoxLayout;
    noticeRow->addSpacing(30);
    noticeRow->addWidget(m_notice, 0, Qt::AlignLeft);
    m_mainLayout->addLayout(noticeRow);
    m_mainLayout->addStretch();
}

void CModifyPasswordWnd::ShowErrTip(const QString& text, bool success)
{
    const CStyleConfig* style = CStyleConfig::GetInstance();
    m_notice->SetIcon(success ? style->IconToastSuccess() : style->IconToastFail());
    m_notice->SetText(text);
    m_notice->ShowFor(kNoticeSeconds);
}

void CModifyPasswordWnd::OnModifyPwdConfirm()
{
    // The disabled button already stops a second click; this also stops a direct call of the
    // public slot while a change is out.
    if (m_pending)
        return;
    // An empty text means the entries passed. Otherwise the text is shown, nothing is sent and
    // m_pending stays false, so the user can correct the entry and try again at once.
    const QString error = TradePasswordChange::CheckEntries(m_oldEdit->text(), m_newEdit->text(), m_confirmEdit->text());
    if (!error.isEmpty()) {
        ShowErrTip(error, false);
        return;
    }
    auto& component = CHttpTradeCenter::GetInstance()->m_component;
    const UserMngReply::STLoginReply user = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    // Set before either request goes out, so that a reply delivered during the send would still
    // find the flag and clear it.
    m_pending = true;
    m_confirmBtn->setEnabled(false);
    if (user.broker_type == EmBroker_KestSaxo) {
        auto& st = component->GetRequest<CReqChgPwdST>();
        st.new_pwd = m_newEdit->text().toStdString();
        st.old_pwd = m_oldEdit->text().toStdString();
        st.token = user.token;
        connect(&st, &CHttpRequest::SigResponse, this, &CModifyPasswordWnd::OnModifyRsp);
        TradePasswordChange::SendForgetting(st, st.old_pwd, st.new_pwd);
    } else {
        auto& chg = component->GetRequest<CReqChgPwd>();
        TradePasswordChange::FillChgPwd(chg, m_oldEdit->text(), m_newEdit->text());
        connect(&chg, &CHttpRequest::SigResponse, this, &CModifyPasswordWnd::OnModifyRsp);
        TradePasswordChange::SendForgetting(chg, chg.old_pwd, chg.new_pwd);
    }
}

void CModifyPasswordWnd::OnModifyRsp(int code, const std::string& message)
{
    // Cleared on every outcome, first of all, so that a failed change can be tried again with the
    // entries still in place.
    m_pending = false;
    m_confirmBtn->setEnabled(true);
    // A non-zero code means there is no reply to read, so the text that came with the signal is
    // shown instead.
    if (code != 0) {
        ShowErrTip(QString::fromStdString(message), false);
        RecordOutcome(false);
        return;
    }
    // Both reply types are held through their common base, so the acceptance test and the message
    // below are written once.
    std::shared_ptr<CHttpResponse> reply;
    if (CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type == EmBroker_KestSaxo)
        reply = SharedReply<CRspChgPwdST>();
    else
        reply = SharedReply<CRspChgPwd>();
    if (reply && reply->Accepted()) {
        ShowErrTip(QStringLiteral("密码修改成功！"), true);
        m_oldEdit->clear();
        m_newEdit->clear();
        m_confirmEdit->clear();
        // Must follow the clear() calls: emptying an edit emits textChanged, whose handler enables
        // the button now that m_pending is false.
        m_confirmBtn->setEnabled(false);
        RecordOutcome(true);
        return;
    }
    // A refused change shows the reply's own message; without a reply the failure notice has no
    // text.
    ShowErrTip(reply ? QString::fromStdString(reply->message) : QString(), false);
    RecordOutcome(false);
}

// Called once for each response handled. Entries that fail the local checks are not recorded,
// since they return before anything is sent.
void CModifyPasswordWnd::RecordOutcome(bool ok)
{
    CSerializeDataToJson data;
    data.AddValue("is_trade_ok", ok ? 1 : 0);
    CSensorsDataManager::GetInstance()->AddEvent("modify_trade_ps", data);
}

void CModifyPasswordWnd::paintEvent(QPaintEvent* event)
{
    // A QWidget subclass does not paint a style sheet's background or border by itself; drawing
    // PE_Widget with the widget's own option does it.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
