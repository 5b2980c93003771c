#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class CWebView;
class QVBoxLayout;

// "建议/投诉": the complaint page, opened with the login token and the agent "pc".
class KESTWIDGET_EXPORT ComplainDlg : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit ComplainDlg(QWidget* parent = nullptr);
    ~ComplainDlg() override;

private:
    CWebView* m_view;
    QVBoxLayout* m_layout;
};
