#pragma once

#include "PopupWindow.h"
#include "kestwidget_export.h"

#include <string>

class QLabel;
class QLineEdit;

// The compulsory change of a trade password that the brokerage reset (the old one came by
// e-mail). Run modally by the trade login; a success closes it. The sure button is
// disabled while the change is out.
class KESTWIDGET_EXPORT ResetPwdDlg : public PopupWindow
{
    Q_OBJECT
public:
    explicit ResetPwdDlg(QWidget* parent = nullptr);

public Q_SLOTS:
    void SltSureBtnClicked() override;
    void OnResetPwdRsp(int code, const std::string& message);

private:
    void BuildForm(QWidget* form);
    void SetSending(bool sending);

    QLineEdit* m_oldEdit = nullptr;
    QLineEdit* m_newEdit = nullptr;
    QLineEdit* m_confirmEdit = nullptr;
    QLabel* m_broker = nullptr;
    QLabel* m_account = nullptr;
    QLabel* m_error = nullptr;
    bool m_sending = false;
};
