/*
 * Supplies what the new-share pages have in common: the text that joins a share's code to its
 * market suffix, and the panel of application notes. The pages pass their own object names for the
 * labels, so a style sheet can address each page's notes separately.
 */
#include "SubscribeTexts.h"

#include "MarketTables.h"
#include "SubscribeNewSharesWnd.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

QString SubscribeCodeText(const std::string& code, const std::string& exchange)
{
    return QString::fromStdString(code) + QLatin1Char('.')
           + GetStringByKey(ExchangeToMarketSuffix, QString::fromStdString(exchange));
}

QWidget* CreateSubscribeTips(QWidget* parent, const QString& titleName, const QString& tipName)
{
    // The panel belongs to parent and the labels to the panel, so Qt deletes them together; the
    // caller just places the panel in its layout.
    auto* bottom = new QWidget(parent);
    bottom->setObjectName(QStringLiteral("bottomWidget"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    auto* tips = new QVBoxLayout(bottom);
    tips->setContentsMargins(30, 9, 9, 9);
    auto* title = new QLabel(QStringLiteral("认购申请提示:"), bottom);
    title->setObjectName(titleName);
    tips->addWidget(title);
    const QString texts[] = {
        QStringLiteral("1.一旦提交认购申请，无论是否中签，都需要缴纳认购手续费（在认购截止日下一交易日从账户中扣除）。"),
        QStringLiteral("2.经纪佣金、交易征费、交易费分别由经纪公司、香港证监会、交易所收取，中签之后扣除。"),
        QStringLiteral("3.当可用现金不足时，不足部分将使用融资额度，会产生额外利息。"),
        QStringLiteral("4.融资认购新股需要收取相应的利息，计息时间为认购截止日至中签结果日，扣息时间为中签结果日")};
    for (const QString& text : texts) {
        auto* tip = new QLabel(text, bottom);
        tip->setObjectName(tipName);
        // Without wrapping, the longest note would dictate the panel's minimum width.
        tip->setWordWrap(true);
        tips->addWidget(tip);
    }
    return bottom;
}
