#pragma once

#include "CBaseDetailWnd.h"
#include "kestwidget_export.h"

class QVBoxLayout;

// The account figures of the fast-trade panel for the IB account, from its account
// observer, in the account's base currency, which the fee note is told. The safety grade
// stands in the summary strip above, so the panel leaves it out.
class KESTWIDGET_EXPORT CIBFastDetailWnd : public CBaseDetailWnd
{
    Q_OBJECT

public:
    explicit CIBFastDetailWnd(QWidget* parent = nullptr);
    ~CIBFastDetailWnd() override;

    void UpdateUI() override;

private:
    QVBoxLayout* m_layout = nullptr;
};
