#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class CWebView;
class QVBoxLayout;

// "免责声明": the disclaimer page, loaded only when its configured address is a web page;
// otherwise the dialog stays empty. Modeless; deletes itself when closed.
class KESTWIDGET_EXPORT DisclaimerMsg : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit DisclaimerMsg(QWidget* parent = nullptr);
    ~DisclaimerMsg() override;

private:
    CWebView* m_view;
    QVBoxLayout* m_layout;
};
