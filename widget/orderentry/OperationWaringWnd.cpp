/*
 * Sets up a modal warning with two buttons and an empty text block, which the owner fills through
 * GetTextEdit. It has no parent window that would delete it.
 */
#include "OperationWaringWnd.h"

#include "CBaseTextEdit.h"
#include "OrderPopupLayout.h"

OperationWaringWnd::OperationWaringWnd()
    : BasePopupWnd(nullptr, true)
    , m_textEdit(new CBaseTextEdit)
{
    setObjectName(QStringLiteral("OperationWaringWnd"));
    setTitleWnd(QStringLiteral("提醒"));
    setModal(true);
    setBtnText({QStringLiteral("继续"), QStringLiteral("取消")});
    PlaceTextBlock(getMidWidget(), m_textEdit);
    setFixedSize(340, 200);
}

OperationWaringWnd::~OperationWaringWnd() = default;

void OperationWaringWnd::SltSureBtnClicked()
{
    emit sigOk();
}
