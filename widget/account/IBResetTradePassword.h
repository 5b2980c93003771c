#pragma once

#include "InitialPasswordForm.h"
#include "PhoneVerifyCodeForm.h"
#include "ResetPasswordSupport.h"
#include "StepMessageBase.h"
#include "kestwidget_export.h"

#include <string>

class QTimer;

// The forgotten-trade-password wizard of the IB and ST accounts: the ID number, then the
// mobile phone by a picture code and an SMS code, then a new 8-digit trade password. Each
// step is one request with the login token; the wizard closes itself two seconds after the
// reset. A button stays disabled while its request is out. Deleted when closed.
class KESTWIDGET_EXPORT IBResetTradePassword : public StepMessageBase
{
    Q_OBJECT

public:
    explicit IBResetTradePassword(QWidget* parent = nullptr);
    ~IBResetTradePassword() override;

    // Builds the page of the current step on first entry and shows it, the sure button
    // disabled; past the last step it closes the wizard.
    void InitPage() override;
    // One step forward; after the last one the wizard is deleted once the close delay ran.
    void NextStep();

    // The countdown's step (1000 ms) and the delay of the close after a reset (2000 ms);
    // tests shorten them.
    void SetTimings(int countdownStepMs, int closeDelayMs);

public Q_SLOTS:
    void SltSureBtnClicked() override;
    void updateErrorInfo();
    void setEditPwdMode(bool on);
    void getVerifyCodePic();
    void sendCode_reqSendSmss();

private:
    void BuildPhonePage(QWidget* page);
    void BuildPasswordPage(QWidget* page);
    void OnCertificateChanged();
    void OnPictureCodeChanged();
    void OnSmsCodeChanged();
    void CountdownStep();
    void EnableSend(bool enabled);
    void EnablePictureButtons(bool enabled);
    // Enabled as the entries allow, unless the step's request is out.
    void UpdateSureButton();
    // Whether the current page's entries allow the sure button.
    bool StepInputComplete() const;
    // The answer of the current step's request: forward when it is still that step's and
    // accepted, else the sure button back as the entries allow.
    template <class Reply>
    void OnStepRsp(int step, int code, const std::string& message, QLabel* error);

    int m_step = 0;
    QWidget* m_page = nullptr;
    ResetPasswordSupport::IdentityPage m_identity;
    QTimer* m_countdown = nullptr;
    int m_remaining = 0;
    PhoneVerifyCodeForm m_phone;
    InitialPasswordForm m_password;
    int m_closeDelayMs = 2000;
    bool m_stepPending = false;
    bool m_smsPending = false;
    bool m_picturePending = false;
};
