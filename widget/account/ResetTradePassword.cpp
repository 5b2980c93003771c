/*
 * Walks through three steps held in m_step: 0 asks for the ID number, 1 sends the reset mail, 2
 * confirms it. SltSureBtnClicked sends the request of the current step, and OnStepRsp, once the
 * reply is accepted, raises m_step and calls InitPage to show the next page. m_pending spans the
 * time from sending to the reply and blocks further presses. m_message and m_error are reassigned
 * as pages are built, so they follow the wizard forward.
 */
#include "ResetTradePassword.h"

#include "CNoContextMenu.h"
#include "CReqResetPwd.h"
#include "CReqvalidateIDCard.h"
#include "CRspResetPwd.h"
#include "CRspvalidateIDCard.h"
#include "CUserMngCenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ResetTradePassword::ResetTradePassword(QWidget* parent)
    : StepMessageBase(parent)
{
    InitPage();
    CNoContextMenu::GetInstance()->SetContextMenuPolicy(this);
}

ResetTradePassword::~ResetTradePassword() = default;

void ResetTradePassword::InitPage()
{
    // Also keeps m_step within the three entries of kTitles and kButtons below.
    if (m_step > 2) {
        close();
        return;
    }
    m_page = GetPage(m_step);
    if (!m_page)
        return;
    // A layout marks a page as built, since both page builders install one. Entering such a page
    // again keeps its widgets and connections.
    if (!m_page->layout()) {
        if (m_step == 0) {
            const ResetPasswordSupport::IdentityPage identity = ResetPasswordSupport::BuildIdentityPage(m_page);
            m_certificate = identity.certificate;
            m_message = identity.message;
            m_error = identity.error;
            connect(m_certificate, &QLineEdit::textChanged, this, &ResetTradePassword::OnCertificateChanged);
        } else if (m_step == 1) {
            BuildMailPage(m_page, "label_msg", QStringLiteral("您的开户邮箱："), "label_email");
            // From here on errors go to the line on the mail page, where the customer can see
            // them. BuildMailPage has to run first, because it creates the layout that takes this
            // label.
            m_error = NewLabel("label_error", QString(), m_page);
            m_error->setWordWrap(true);
            m_page->layout()->addWidget(m_error);
        } else {
            BuildMailPage(m_page, "label_msg_success", QStringLiteral("已成功发送至您的邮箱："), "label_email_success");
            m_info = NewLabel("label_info", QStringLiteral("请查收邮件继续操作！"), m_page);
            m_page->layout()->addWidget(m_info);
        }
    }
    static const char* const kTitles[] = {"重置交易密码-身份验证", "重置交易密码-邮箱验证", "重置交易密码-邮箱验证"};
    static const char* const kButtons[] = {"验证", "发送重置密码邮件", "确定"};
    SetTitle(QString::fromUtf8(kTitles[m_step]));
    SetBtnText(QString::fromUtf8(kButtons[m_step]));
    SetCurrentPage(m_step, m_step != 0);
}

void ResetTradePassword::BuildMailPage(QWidget* page, const char* captionName, const QString& caption,
                                       const char* mailName)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(30, 80, 30, 80);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_message = NewLabel(captionName, caption, page);
    const std::string email = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().email;
    m_email = NewLabel(mailName, QString::fromStdString(email), page);
    row->addWidget(m_message);
    row->addWidget(m_email);
    // The stretching spacer takes the spare width, which keeps the caption and the address side by
    // side at the left.
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
}

void ResetTradePassword::OnCertificateChanged()
{
    // One character is enough to enable the button; the validator limits the input but the full
    // length is not demanded here. Typing while a request is out leaves the button disabled.
    setSureBtnState(!m_pending && !m_certificate->text().isEmpty());
    if (!m_error->text().isEmpty())
        m_error->clear();
}

void ResetTradePassword::SltSureBtnClicked()
{
    // The lambdas below capture this copy, so a reply still knows its own step after m_step has
    // moved on.
    const int step = m_step;
    if (m_pending)
        return;
    const std::string token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    auto& component = CHttpTradeCenter::GetInstance()->m_component;
    if (step == 0) {
        setSureBtnState(false);
        auto& request = component->GetRequest<CReqvalidateIDCard>();
        request.token = token;
        request.id_card = m_certificate->text().toStdString();
        connect(&request, &CHttpRequest::SigResponse, this, [this, step](int code, const std::string& message) {
            OnStepRsp<CRspvalidateIDCard>(step, code, message);
        });
        m_pending = true;
        request.Request();
    } else if (step == 1) {
        setSureBtnState(false);
        auto& request = component->GetRequest<CReqResetPwd>();
        request.token = token;
        connect(&request, &CHttpRequest::SigResponse, this, [this, step](int code, const std::string& message) {
            OnStepRsp<CRspResetPwd>(step, code, message);
        });
        m_pending = true;
        request.Request();
    } else {
        // Deletion waits for the event loop, so the click that led here can finish on a live
        // object.
        deleteLater();
    }
}

// Reply cannot be deduced from the arguments, so callers name it. Once a step is accepted, a
// second call for it, say step 0 while m_step is 1, returns at once and leaves m_pending to the
// current step.
template <class Reply>
void ResetTradePassword::OnStepRsp(int step, int code, const std::string& message)
{
    // A reply to a step already left moves nothing.
    if (step != m_step)
        return;
    m_pending = false;
    if (!ResetPasswordSupport::Accepted<Reply>(code, message, m_error)) {
        // After a failure the mail step can always be retried, the identity step only if a number
        // is still entered.
        setSureBtnState(step != 0 || !m_certificate->text().isEmpty());
        return;
    }
    ++m_step;
    InitPage();
}
