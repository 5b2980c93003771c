#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

// "温馨提示" of the currency page when no currency has a balance to exchange; "关闭"
// closes it.
class KESTWIDGET_EXPORT CurrencyExchangeWarning : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CurrencyExchangeWarning(QWidget* parent = nullptr);
};
