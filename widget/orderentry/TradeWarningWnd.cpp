/*
 * Builds a fixed-size notice with a centred message and two buttons; confirming asks the global
 * object to show the customer service and then closes the notice.
 */
#include "TradeWarningWnd.h"

#include "CBaseTextEdit.h"
#include "CGlobalVar.h"

#include <QHBoxLayout>

TradeWarningWnd::TradeWarningWnd(QWidget* parent)
    : BasePopupWnd(parent, true)
    , m_message(new CBaseTextEdit)
    , m_layout(new QHBoxLayout)
{
    // Set before the window is shown, since Qt applies a changed modality only at the next show.
    setWindowModality(Qt::WindowModal);
    setWindowFlags(windowFlags() | Qt::Dialog);
    setTitleWnd(QStringLiteral("交易提醒"));
    m_message->setObjectName(QStringLiteral("message"));
    m_layout->addStretch();
    m_layout->addWidget(m_message);
    m_layout->addStretch();
    getMidWidget()->setLayout(m_layout);
    m_message->SetTextLineHeight(
        QStringLiteral("当前账户不支持交易该股票，若想交易该股票，请联系客服开通其他账户。"), 22);
    setBtnText({QStringLiteral("联系客服"), QStringLiteral("取消")});
    setFixedSize(340, 200);
}

void TradeWarningWnd::SltSureBtnClicked()
{
    CGlobalVar::GetInstance()->sendShowService();
    close();
}
