#include "CurrencyExchangeWarning.h"

#include "FundsFormParts.h"

#include <QLabel>
#include <QVBoxLayout>

CurrencyExchangeWarning::CurrencyExchangeWarning(QWidget* parent) : BasePopupWnd(parent, true)
{
    QVBoxLayout* layout = FundsFormParts::AddPopupContent(this, "CurrencyExchangeWarning", QMargins(30, 22, 30, 30));
    auto* label = new QLabel(QStringLiteral("当前账户没有金额大于0的币种可供换汇"), layout->parentWidget());
    label->setObjectName(QStringLiteral("label_warning"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);

    setTitleWnd(QStringLiteral("温馨提示"));
    setBtnText({QStringLiteral("关闭")});
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(370, 243);
}
