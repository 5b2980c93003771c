/*
 * Builds a fixed-size modal reminder from three text blocks: the position change, the remaining
 * pool and a constant risk notice. The caller fills the first two through the setters before
 * showing it, and learns of a confirmation through sigShortGoing.
 */
#include "IBShortPopupWnd.h"

#include "CBaseTextEdit.h"

#include <QLabel>
#include <QVBoxLayout>

IBShortPopupWnd::IBShortPopupWnd(QWidget* parent)
    : BasePopupWnd(parent, true)
    , m_changeText(new CBaseTextEdit)
    , m_poolLabel(new QLabel)
    , m_riskText(new CBaseTextEdit)
{
    setObjectName(QStringLiteral("IBShortPopupWnd"));
    setTitleWnd(QStringLiteral("做空提醒"));
    setModal(true);
    setBtnText({QStringLiteral("继续"), QStringLiteral("取消")});
    m_changeText->setObjectName(QStringLiteral("IBShortText1"));
    m_poolLabel->setObjectName(QStringLiteral("IBShortText2"));
    // Plain text keeps QLabel from reading markup into the figure it is given.
    m_poolLabel->setTextFormat(Qt::PlainText);
    m_riskText->setObjectName(QStringLiteral("IBShortText3"));
    m_riskText->SetTextLineHeight(QStringLiteral("提示：持有空头仓位的客户，可能面临在无事先通知的情况下被平仓的风险！"), 20);

    auto* layout = new QVBoxLayout(getMidWidget());
    layout->setSpacing(10);
    layout->setContentsMargins(30, 9, 52, 9);
    layout->addWidget(m_changeText);
    layout->addSpacing(10);
    layout->addWidget(m_poolLabel);
    layout->addSpacing(25);
    layout->addWidget(m_riskText);
    layout->addStretch();
    setFixedSize(340, 243);
}

IBShortPopupWnd::~IBShortPopupWnd() = default;

void IBShortPopupWnd::SetPositionChange(const QString& fromShares, const QString& toShares)
{
    m_changeText->SetTextLineHeight(
        QStringLiteral("订单成交后，当前股票持仓将由%1股变为%2股（做空）。").arg(fromShares, toShares), 22);
}

void IBShortPopupWnd::SetShortPool(const QString& shares)
{
    m_poolLabel->setText(QStringLiteral("股票卖空池剩余参考值：%1 股").arg(shares));
}

void IBShortPopupWnd::SltSureBtnClicked()
{
    // The signal goes out first, so directly connected receivers run while the window is still
    // open.
    emit sigShortGoing();
    close();
}
