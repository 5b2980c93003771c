#pragma once

#include "CBaseDetailWnd.h"
#include "kestwidget_export.h"
#include "ui_CBaseDetailWnd.h"

// The trade page's figures of the ST account, net assets in its base currency.
class KESTWIDGET_EXPORT CSTDetailWnd : public CBaseDetailWnd
{
    Q_OBJECT

public:
    explicit CSTDetailWnd(QWidget* parent = nullptr);
    ~CSTDetailWnd() override;

    void UpdateUI() override;

private:
    Ui::CBaseDetailWnd m_ui;
};
