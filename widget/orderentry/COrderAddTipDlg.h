#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

// The trade reminder of the position lists when an order would collide with pending
// orders: mode 0 "对止损委托撤单后，才可对其进行新的委托。", mode 1 "对排队中委托撤单后，才可对其
// 进行止损委托。" (any other mode shows no text). Both buttons only close it; the callers
// decide when to show it and ignore its result.
class KESTWIDGET_EXPORT COrderAddTipDlg : public BasePopupWnd
{
    Q_OBJECT

public:
    COrderAddTipDlg(int mode, QWidget* parent);
    ~COrderAddTipDlg() override;
};
