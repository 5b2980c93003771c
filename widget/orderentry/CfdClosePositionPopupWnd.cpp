/*
 * Builds a modal reminder around a text block that its owner fills, and passes the confirming
 * click on as a signal.
 */
#include "CfdClosePositionPopupWnd.h"

#include "CBaseTextEdit.h"
#include "OrderPopupLayout.h"

CfdClosePositionPopupWnd::CfdClosePositionPopupWnd(int mode)
    : BasePopupWnd(nullptr, true)
    , m_textEdit(new CBaseTextEdit)
{
    setObjectName(QStringLiteral("CfdClosePositionPopupWnd"));
    setTitleWnd(QStringLiteral("提醒"));
    setModal(true);
    PlaceTextBlock(getMidWidget(), m_textEdit);
    // Other modes leave the button texts untouched.
    if (mode == 1)
        setBtnText({QStringLiteral("返回修改")});
    setFixedSize(340, 200);
}

CfdClosePositionPopupWnd::~CfdClosePositionPopupWnd() = default;

void CfdClosePositionPopupWnd::SltSureBtnClicked()
{
    emit sigOk();
}
