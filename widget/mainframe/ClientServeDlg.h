#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class QHBoxLayout;

// "联系客服": the contact card, a picture from the style sheet.
class KESTWIDGET_EXPORT ClientServeDlg : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit ClientServeDlg(QWidget* parent = nullptr);
    ~ClientServeDlg() override;

private:
    QHBoxLayout* m_layout;
};
