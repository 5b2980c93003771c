#pragma once

#include "BasePopupWnd.h"
#include "SubscribeTypes.h"
#include "kestwidget_export.h"

class CSubscribeConfirmWindow;

// "认购申请" confirmation: the summary; "确认申请" sends it, disabled until the answer, and
// closes once answered.
class KESTWIDGET_EXPORT CSubscribeConfirmDialog : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CSubscribeConfirmDialog(QWidget* parent = nullptr);

    void SetConfirmInfo(const SubscribeConfirmInfo& info);
    CSubscribeConfirmWindow* Window() const { return m_window; }

public slots:
    void SltSureBtnClicked() override;

private:
    CSubscribeConfirmWindow* m_window;
};
