/*
 * Runs a three-step wizard in which m_step selects the page, the input check and the request.
 * SltSureBtnClicked() sends the current step's request, OnStepRsp() takes the reply, and
 * NextStep() moves on and lets InitPage() build the next page. The phone page has two side
 * requests of its own, for the picture code and for the SMS, and a countdown that limits
 * resending. Three flags, m_stepPending, m_smsPending and m_picturePending, keep each kind of
 * request to one at a time. The replies are handled in connections bound to the wizard, so Qt
 * drops them once it is destroyed.
 */
#include "IBResetTradePassword.h"

#include "CNoContextMenu.h"
#include "CReqForgetPwd.h"
#include "CReqImageCode.h"
#include "CReqVerify.h"
#include "CReqVerifySms.h"
#include "CReqvalidateIDCard.h"
#include "CRspForgetPwd.h"
#include "CRspImageCode.h"
#include "CRspVerify.h"
#include "CRspVerifySms.h"
#include "CRspvalidateIDCard.h"
#include "CUserMngCenter.h"
#include "TradePasswordChange.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>

namespace {

// The request kind of the phone check and the new password: a forgotten trade password.
constexpr int kForgotPasswordType = 1;
// Counted in timer steps, which are seconds only at the default interval of 1000 ms.
constexpr int kCountdownSeconds = 60;
constexpr int kPictureCodeLength = 4;
constexpr int kSmsCodeLength = 6;

// The send button changes its object name together with its enabled state, so the style sheet can
// give each state its own look.
const QString& SendName()
{
    static const QString name = QStringLiteral("button_smss");
    return name;
}

const QString& SendDisabledName()
{
    static const QString name = QStringLiteral("button_smss_disable");
    return name;
}

std::string LoginToken()
{
    return CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
}

// Fetches the request object of the given type from the trade center and stamps it with the login
// token, read afresh on each call. The caller fills in the remaining fields, connects the reply
// and sends it.
template <class Request>
Request& NewRequest()
{
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<Request>();
    request.token = LoginToken();
    return request;
}

} // namespace

IBResetTradePassword::IBResetTradePassword(QWidget* parent)
    : StepMessageBase(parent)
    , m_countdown(new QTimer(this))
{
    m_countdown->setInterval(1000);
    connect(m_countdown, &QTimer::timeout, this, &IBResetTradePassword::CountdownStep);
    // In a constructor the virtual call reaches this class's own version, which builds the first
    // page.
    InitPage();
    CNoContextMenu::GetInstance()->SetContextMenuPolicy(this);
}

IBResetTradePassword::~IBResetTradePassword() = default;

// The close delay is read when the reset succeeds, so a later change has no effect on a close
// already scheduled.
void IBResetTradePassword::SetTimings(int countdownStepMs, int closeDelayMs)
{
    m_countdown->setInterval(countdownStepMs);
    m_closeDelayMs = closeDelayMs;
}

void IBResetTradePassword::InitPage()
{
    // Besides closing the wizard, this keeps m_step within the three entries of the title and
    // button arrays below.
    if (m_step > 2) {
        close();
        return;
    }
    m_page = GetPage(m_step);
    if (!m_page)
        return;
    // A layout on the page marks it as built. Entering the page again then keeps its widgets and
    // entries and does not connect the signals twice, so a page builder has to install a layout.
    if (!m_page->layout()) {
        if (m_step == 0) {
            m_identity = ResetPasswordSupport::BuildIdentityPage(m_page);
            connect(m_identity.certificate, &QLineEdit::textChanged, this, &IBResetTradePassword::OnCertificateChanged);
        } else if (m_step == 1) {
            BuildPhonePage(m_page);
        } else {
            BuildPasswordPage(m_page);
        }
    }
    static const char* const kTitles[] = {"重置交易密码-身份验证", "重置交易密码-手机号验证", "重置交易密码"};
    static const char* const kButtons[] = {"下一步，手机号验证", "下一步，设置新密码", "确定"};
    SetTitle(QString::fromUtf8(kTitles[m_step]));
    SetBtnText(QString::fromUtf8(kButtons[m_step]));
    SetCurrentPage(m_step, false);
}

void IBResetTradePassword::BuildPhonePage(QWidget* page)
{
    m_phone.Build(page);
    m_phone.message->setText(QStringLiteral("您的手机号码："));
    const UserMngReply::STLoginReply user = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    // The area "CN" gives +86; other values, an empty one included, give +852.
    const QString prefix = user.phone_number_area == "CN" ? QStringLiteral("+86 ") : QStringLiteral("+852 ");
    m_phone.phone->setText(prefix + QString::fromStdString(user.mobile));
    // The validators let through only digits and no more than the full length while typing, so the
    // length checks elsewhere are enough to recognise a complete code.
    m_phone.pictureCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{4}")), m_phone.pictureCode));
    m_phone.smsCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{6}")), m_phone.smsCode));
    // Sending needs a complete picture code first; OnPictureCodeChanged() enables the button.
    m_phone.sendSms->setEnabled(false);
    m_phone.sendSms->setObjectName(SendDisabledName());
    connect(m_phone.picture, &QPushButton::clicked, this, &IBResetTradePassword::getVerifyCodePic);
    connect(m_phone.changePicture, &QPushButton::clicked, this, &IBResetTradePassword::getVerifyCodePic);
    connect(m_phone.sendSms, &QPushButton::clicked, this, &IBResetTradePassword::sendCode_reqSendSmss);
    connect(m_phone.pictureCode, &QLineEdit::textChanged, this, &IBResetTradePassword::OnPictureCodeChanged);
    connect(m_phone.smsCode, &QLineEdit::textChanged, this, &IBResetTradePassword::OnSmsCodeChanged);
    m_phone.pictureCode->setFocus();
    // Loads the first picture without waiting for a click.
    getVerifyCodePic();
}

void IBResetTradePassword::BuildPasswordPage(QWidget* page)
{
    m_password.Build(page);
    m_password.message->setText(QStringLiteral("请设置8位数字交易密码"));
    connect(m_password.password, &QLineEdit::textChanged, this, &IBResetTradePassword::updateErrorInfo);
    connect(m_password.confirm, &QLineEdit::textChanged, this, &IBResetTradePassword::updateErrorInfo);
    connect(m_password.showPassword, &QPushButton::toggled, this, &IBResetTradePassword::setEditPwdMode);
    connect(m_password.showConfirm, &QPushButton::toggled, this, &IBResetTradePassword::setEditPwdMode);
    m_password.password->setFocus();
}

void IBResetTradePassword::NextStep()
{
    if (m_step == 0 || m_step == 1) {
        // The resend button is on the page being left, so its countdown has no more use.
        if (m_step == 1)
            m_countdown->stop();
        ++m_step;
        InitPage();
        return;
    }
    // Reset: nothing is left to send while the wizard waits to close.
    m_stepPending = true;
    setSureBtnState(false);
    // Bound to the wizard, so the delayed call lapses if the wizard is destroyed earlier.
    QTimer::singleShot(m_closeDelayMs, this, &QObject::deleteLater);
}

// Checks only whether the entries are filled: the ID number must not be empty, the SMS code needs
// 6 characters and both passwords need 8. Whether the passwords match is tested on the click.
bool IBResetTradePassword::StepInputComplete() const
{
    switch (m_step) {
    case 0:
        return !m_identity.certificate->text().isEmpty();
    case 1:
        return m_phone.smsCode->text().size() == kSmsCodeLength;
    case 2:
        return m_password.Complete();
    default:
        return false;
    }
}

void IBResetTradePassword::UpdateSureButton()
{
    setSureBtnState(!m_stepPending && StepInputComplete());
}

void IBResetTradePassword::OnCertificateChanged()
{
    UpdateSureButton();
    if (!m_identity.error->text().isEmpty())
        m_identity.error->clear();
}

// Three characters keep the send button disabled and the fourth enables it, unless an SMS request
// is still out. Editing also removes the old error, which belonged to the previous entry.
void IBResetTradePassword::OnPictureCodeChanged()
{
    EnableSend(!m_smsPending && m_phone.pictureCode->text().size() == kPictureCodeLength);
    if (!m_phone.error->text().isEmpty())
        m_phone.error->clear();
}

void IBResetTradePassword::OnSmsCodeChanged()
{
    UpdateSureButton();
    if (!m_phone.error->text().isEmpty())
        m_phone.error->clear();
}

void IBResetTradePassword::updateErrorInfo()
{
    UpdateSureButton();
    if (!m_password.error->text().isEmpty())
        m_password.error->clear();
}

void IBResetTradePassword::setEditPwdMode(bool on)
{
    m_password.SetTextShown(on);
}

void IBResetTradePassword::EnableSend(bool enabled)
{
    SetWidgetEnabled(enabled, m_phone.sendSms, enabled ? SendName() : SendDisabledName());
}

void IBResetTradePassword::SltSureBtnClicked()
{
    // The step is captured by the reply handlers, so OnStepRsp() can tell which step a reply
    // belongs to even if the wizard has moved on.
    const int step = m_step;
    if (m_stepPending)
        return;
    if (step == 0) {
        setSureBtnState(false);
        auto& request = NewRequest<CReqvalidateIDCard>();
        request.id_card = m_identity.certificate->text().toStdString();
        connect(&request, &CHttpRequest::SigResponse, this, [this, step](int code, const std::string& message) {
            OnStepRsp<CRspvalidateIDCard>(step, code, message, m_identity.error);
        });
        // Set before sending, so a reply handled during the call finds the flag set and its
        // clearing is not overwritten afterwards.
        m_stepPending = true;
        request.Request();
    } else if (step == 1) {
        setSureBtnState(false);
        auto& request = NewRequest<CReqVerifySms>();
        request.type = kForgotPasswordType;
        request.captcha = m_phone.smsCode->text().toStdString();
        connect(&request, &CHttpRequest::SigResponse, this, [this, step](int code, const std::string& message) {
            OnStepRsp<CRspVerifySms>(step, code, message, m_phone.error);
        });
        m_stepPending = true;
        request.Request();
    } else if (step == 2) {
        const QString password = m_password.password->text();
        const QString confirm = m_password.confirm->text();
        // Equality comes before length: "12345678" against "1234567" reports a mismatch, while
        // "1234567" typed twice reports the missing digit. Both cases return before anything is
        // sent, and the button stays as it was.
        if (password != confirm) {
            m_password.error->setText(QStringLiteral("密码不一致,请重新输入"));
            return;
        }
        if (!m_password.Complete()) {
            m_password.error->setText(QStringLiteral("请输入8位数字密码"));
            return;
        }
        setSureBtnState(false);
        auto& request = NewRequest<CReqForgetPwd>();
        request.type = kForgotPasswordType;
        request.password = confirm.toStdString();
        connect(&request, &CHttpRequest::SigResponse, this, [this, step](int code, const std::string& message) {
            OnStepRsp<CRspForgetPwd>(step, code, message, m_password.error);
        });
        m_stepPending = true;
        TradePasswordChange::SendForgetting(request, request.password);
    } else {
        deleteLater();
    }
}

// Reply is the response type the acceptance check works on, and error is the label of the step's
// own page. A refused reply leaves the wizard on its step with the entries untouched, so the user
// can correct them and try again.
template <class Reply>
void IBResetTradePassword::OnStepRsp(int step, int code, const std::string& message, QLabel* error)
{
    // A reply to a step already left moves nothing.
    if (step != m_step)
        return;
    // Must be cleared before UpdateSureButton(), which keeps the button disabled while the flag is
    // set.
    m_stepPending = false;
    if (!ResetPasswordSupport::Accepted<Reply>(code, message, error)) {
        UpdateSureButton();
        return;
    }
    if (step == 2) {
        error->setText(QStringLiteral("重置成功"));
        // Shown on the error line, but a success: the style sheet colours it as one.
        error->setProperty("_done", true);
        // Qt does not evaluate style sheet rules again when a dynamic property changes;
        // unpolishing and polishing the label makes the new colour appear.
        error->style()->unpolish(error);
        error->style()->polish(error);
    }
    NextStep();
}

// Serves the first load, both picture buttons and the reload after a refused SMS request. While
// one picture is out, further calls do nothing.
void IBResetTradePassword::getVerifyCodePic()
{
    if (m_picturePending)
        return;
    auto& request = NewRequest<CReqImageCode>();
    request.type = kForgotPasswordType;
    connect(&request, &CHttpRequest::SigResponse, this, [this](int code, const std::string& message) {
        // Done first, on success and failure alike, so the user can ask for another picture in
        // either case.
        EnablePictureButtons(true);
        if (!ResetPasswordSupport::Accepted<CRspImageCode>(code, message, m_phone.error))
            return;
        const auto reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspImageCode>().lock();
        // A reply that is no longer there counts as an empty code. If no image results, the old
        // picture is removed as well, so the user does not type a code from it.
        const QImage image = ResetPasswordSupport::DecodePictureCode(reply ? reply->image_code : std::string());
        m_phone.picture->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
        if (image.isNull())
            m_phone.error->setText(QStringLiteral("图形验证码无法显示，请点击“换一张”"));
    });
    EnablePictureButtons(false);
    request.Request();
}

void IBResetTradePassword::EnablePictureButtons(bool enabled)
{
    // Flag and buttons change together: the flag also stops calls that do not come from a click.
    m_picturePending = !enabled;
    m_phone.picture->setEnabled(enabled);
    m_phone.changePicture->setEnabled(enabled);
}

void IBResetTradePassword::sendCode_reqSendSmss()
{
    if (m_smsPending)
        return;
    auto& request = NewRequest<CReqVerify>();
    request.type = kForgotPasswordType;
    request.image_code = m_phone.pictureCode->text().toStdString();
    connect(&request, &CHttpRequest::SigResponse, this, [this](int code, const std::string& message) {
        m_smsPending = false;
        // A transport failure leaves the countdown running: the code may have gone out.
        if (code != 0) {
            ResetPasswordSupport::ShowError(m_phone.error, message);
        } else if (!ResetPasswordSupport::Accepted<CRspVerify>(code, message, m_phone.error)) {
            // A refusal ends the wait at once and fetches a new picture. With the countdown
            // stopped, the check below returns the button immediately.
            m_countdown->stop();
            m_phone.sendSms->setText(QStringLiteral("重发"));
            getVerifyCodePic();
        }
        // A running countdown gives the button back at its end.
        if (!m_countdown->isActive())
            EnableSend(true);
    });
    m_smsPending = true;
    EnableSend(false);
    request.Request();
    // Each send starts a full countdown again.
    m_remaining = kCountdownSeconds;
    m_countdown->start();
}

// Counting from 60, the first step shows 59 and the sixtieth shows 0; the step after that ends the
// countdown, about 61 seconds after the start at the default interval.
void IBResetTradePassword::CountdownStep()
{
    if (m_remaining < 1) {
        m_countdown->stop();
        m_phone.sendSms->setText(QStringLiteral("重发"));
        // If the reply is still out when the countdown ends, the button stays disabled and the
        // reply handler enables it.
        EnableSend(!m_smsPending);
        return;
    }
    EnableSend(false);
    --m_remaining;
    m_phone.sendSms->setText(QStringLiteral("重发(%1)").arg(m_remaining));
}
