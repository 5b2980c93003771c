#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class QVBoxLayout;

// "软件更新" when there is nothing new: "没有发现新版本！" with the installed version.
class KESTWIDGET_EXPORT CNoUpdateDialog : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CNoUpdateDialog(QWidget* parent = nullptr);
    ~CNoUpdateDialog() override;

private:
    QVBoxLayout* m_layout;
};
