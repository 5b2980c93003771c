#pragma once

#include "CBaseDetailWnd.h"
#include "kestwidget_export.h"

class QVBoxLayout;

// The account figures of the fast-trade panel for the ST account, from its account
// observer; the position profit in the rise, fall or unchanged colour.
class KESTWIDGET_EXPORT CSTFastDetailWnd : public CBaseDetailWnd
{
    Q_OBJECT

public:
    explicit CSTFastDetailWnd(QWidget* parent = nullptr);
    ~CSTFastDetailWnd() override;

    void UpdateUI() override;

private:
    QVBoxLayout* m_layout = nullptr;
};
