/*
 * Builds a fixed notice with one centred sentence and a single button. It has no setters or
 * signals, so its owner only shows or hides it; closing is left to the base popup.
 */
#include "CurrencyExchangeWarning.h"

#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

CurrencyExchangeWarning::CurrencyExchangeWarning(QWidget* parent) : BasePopupWnd(parent, true)
{
    // The content is built completely first and then handed to the base popup as its middle part.
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("CurrencyExchangeWarning"));
    content->setWindowIcon(QIcon(QStringLiteral(":/quotelist/logo.png")));
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* area = new QWidget(content);
    area->setObjectName(QStringLiteral("widget_content"));
    area->setFixedHeight(172);
    outer->addWidget(area);
    auto* layout = new QVBoxLayout(area);
    layout->setSpacing(15);
    layout->setContentsMargins(30, 22, 30, 30);
    auto* label = new QLabel(QStringLiteral("当前账户没有金额大于0的币种可供换汇"), area);
    label->setObjectName(QStringLiteral("label_warning"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);

    addMidWidget(content);
    setTitleWnd(QStringLiteral("温馨提示"));
    // One text is given because there is nothing to confirm here.
    setBtnText({QStringLiteral("关闭")});
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(370, 243);
}
