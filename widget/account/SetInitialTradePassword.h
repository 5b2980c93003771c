#pragma once

#include "InitialPasswordForm.h"
#include "StepMessageBase.h"
#include "kestwidget_export.h"

#include <string>

// The popup in which a customer whose IB or Saxo trade account has no trade password yet
// sets one: eight digits, typed twice. The sure button is disabled while the password is
// out. Deleted when closed.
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
    template <class Reply>
    void OnInitRsp(int code, const std::string& message, void (SetInitialTradePassword::*success)());

    InitialPasswordForm m_form;
    bool m_pending = false;
};
