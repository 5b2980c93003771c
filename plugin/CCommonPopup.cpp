/*
 * Hands the parent to CPopupBase and adds no behaviour.
 */
#include "CCommonPopup.h"

CCommonPopup::CCommonPopup(QWidget* parent)
    : CPopupBase(parent)
{
}
