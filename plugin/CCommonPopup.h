#pragma once

#include "kestplugin_export.h"

#include "CPopupBase.h"

// The dark popup as a class of its own, for dialogs that need nothing more.
class KESTPLUGIN_EXPORT CCommonPopup : public CPopupBase
{
    Q_OBJECT

public:
    explicit CCommonPopup(QWidget* parent = nullptr);
};
