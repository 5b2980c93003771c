#pragma once

#include "PopupWindow.h"
#include "kestwidget_export.h"

#include <string>

class QLabel;
class QLineEdit;

// The compulsory change of a trade password that the brokerage reset (the old one came by
// e-mail). Run modally by the trade login; a success closes it.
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

    QLineEdit* m_oldEdit = nullptr;
    QLineEdit* m_newEdit = nullptr;
    QLineEdit* m_confirmEdit = nullptr;
    QLabel* m_broker = nullptr;
    QLabel* m_account = nullptr;
    QLabel* m_error = nullptr;
};
