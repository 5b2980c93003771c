#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class QLabel;
class QVBoxLayout;

// Asks whether to switch the user; confirming restarts the client, whose new login
// dialog then asks for the user.
class KESTWIDGET_EXPORT SwitchUserPopuWnd : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit SwitchUserPopuWnd(QWidget* parent = nullptr);

public slots:
    void SltSureBtnClicked() override;
    void slotRebootOk();

private:
    QLabel* m_text;
    QVBoxLayout* m_layout;
};
