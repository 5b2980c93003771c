#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

#include <string>

class CSubscriptionDetailWindow;

// "认购申请": the application form of one IPO offer; "提交申请" goes on to the confirmation.
class KESTWIDGET_EXPORT CSubscriptionDialog : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CSubscriptionDialog(QWidget* parent = nullptr);

    void SetSubscribeInfo(const std::string& symbol, const std::string& exchange);
    CSubscriptionDetailWindow* Form() const { return m_form; }

public slots:
    void SltSureBtnClicked() override;

private:
    CSubscriptionDetailWindow* m_form;
};
