#pragma once

#include "CBaseDetailWnd.h"
#include "kestwidget_export.h"

class QVBoxLayout;

// The account figures of the fast-trade panel for the standard and global accounts, from
// the account observer of the panel's account kind. A cash account hides the collateral
// and debt rows.
class KESTWIDGET_EXPORT CFastDetailWnd : public CBaseDetailWnd
{
    Q_OBJECT

public:
    explicit CFastDetailWnd(QWidget* parent = nullptr);
    ~CFastDetailWnd() override;

    void UpdateUI() override;

private:
    QVBoxLayout* m_layout = nullptr;
};
