#pragma once

#include "StepMessageBase.h"
#include "kestwidget_export.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// The popup in which a customer whose IB or Saxo trade account has no trade password yet
// sets one: eight digits, typed twice. Deleted when closed.
class KESTWIDGET_EXPORT SetInitialTradePassword : public StepMessageBase
{
    Q_OBJECT
public:
    explicit SetInitialTradePassword(QWidget* parent = nullptr);

Q_SIGNALS:
    void Signal_Init_IB_PWD_Success();
    void Signal_Init_ST_PWD_Success();

public Q_SLOTS:
    void setEditPwdMode(bool on);
    void SltSureBtnClicked() override;
    void updateErrorInfo();

private:
    void BuildForm(QWidget* page);
    template <class Reply>
    void OnInitRsp(int code, const std::string& message, void (SetInitialTradePassword::*success)());

    QLabel* m_error = nullptr;
    QLineEdit* m_pwd = nullptr;
    QLineEdit* m_confirm = nullptr;
    QPushButton* m_showPwd = nullptr;
    QPushButton* m_showConfirm = nullptr;
};
