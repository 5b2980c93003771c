/*
 * Builds a modal warning of fixed size around one text block; the text is replaced in place, so
 * the same window can serve one warning after another.
 */
#include "StopProfitLossWarningWnd.h"

#include "CBaseTextEdit.h"
#include "OrderPopupLayout.h"

StopProfitLossWarningWnd::StopProfitLossWarningWnd()
    : BasePopupWnd(nullptr, true)
    , m_textEdit(new CBaseTextEdit)
{
    setObjectName(QStringLiteral("StopProfitLossWarningWnd"));
    setTitleWnd(QStringLiteral("提醒"));
    setModal(true);
    setBtnText({QStringLiteral("返回修改"), QStringLiteral("仍然提交")});
    PlaceTextBlock(getMidWidget(), m_textEdit);
    setFixedSize(340, 200);
}

StopProfitLossWarningWnd::~StopProfitLossWarningWnd() = default;

void StopProfitLossWarningWnd::setWarningText(const QString& html)
{
    m_textEdit->clear();
    m_textEdit->setHtml(html);
}

void StopProfitLossWarningWnd::SltSureBtnClicked()
{
    emit sigOk();
}
