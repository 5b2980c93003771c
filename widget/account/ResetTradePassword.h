#pragma once

#include "ResetPasswordSupport.h"
#include "StepMessageBase.h"
#include "kestwidget_export.h"

#include <string>

// The forgotten-trade-password wizard of the standard and global accounts: the ID number,
// then the reset e-mail to the account's mailbox, then the confirmation that it went out.
// The sure button stays disabled while a step's request is out. Deleted when closed.
class KESTWIDGET_EXPORT ResetTradePassword : public StepMessageBase
{
    Q_OBJECT

public:
    explicit ResetTradePassword(QWidget* parent = nullptr);
    ~ResetTradePassword() override;

    // Builds the page of the current step on first entry and shows it (the sure button
    // disabled on the identity page); past the last step it closes the wizard.
    void InitPage() override;

public Q_SLOTS:
    void SltSureBtnClicked() override;

private:
    void BuildMailPage(QWidget* page, const char* captionName, const QString& caption, const char* mailName);
    void OnCertificateChanged();
    template <class Reply>
    void OnStepRsp(int step, int code, const std::string& message);

    int m_step = 0;
    QWidget* m_page = nullptr;
    QLineEdit* m_certificate = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_email = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_info = nullptr;
    bool m_pending = false;
};
