/*
 * Shows the last price, the change and the percent change as three coloured labels plus an arrow
 * button. The constructor builds two left-aligned rows and puts "--" in each label; UpdateDyna
 * then fills them from a snapshot record, and Clear brings the dashes back. Label text and colour
 * go through SetColouredText, while the arrow carries its state in an object name and a dynamic
 * property for style sheet selectors, so it is repolished after a change.
 */
#include "CTradeBaseInfo.h"

#include "KestConfig.h"
#include "QuoteColorRole.h"
#include "QuoteShowInfo.h"
#include "WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

namespace {

constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

CTradeBaseInfo::CTradeBaseInfo(QWidget* parent)
    : QWidget(parent)
    , verticalLayout(new QVBoxLayout(this))
    , horizontalLayout_2(new QHBoxLayout)
    , lastPriceLbe(new QLabel(this))
    , lastPriceBtn(new QPushButton(this))
    , horizontalLayout(new QHBoxLayout)
    , changeAmountLbe(new QLabel(this))
    , changePercentLbe(new QLabel(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CTradeBaseInfo"));
    resize(400, 300);
    setWindowTitle(tr("Form"));
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(5, 0, 0, 0);

    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(4);
    horizontalLayout_2->addWidget(lastPriceLbe);
    horizontalLayout_2->addWidget(lastPriceBtn);
    horizontalLayout_2->setAlignment(kLeftCentred);
    verticalLayout->addLayout(horizontalLayout_2);

    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    horizontalLayout->addWidget(changeAmountLbe);
    horizontalLayout->addWidget(changePercentLbe);
    horizontalLayout->setAlignment(kLeftCentred);
    verticalLayout->addLayout(horizontalLayout);

    lastPriceLbe->setObjectName(QStringLiteral("lastPriceLbe"));
    lastPriceBtn->setObjectName(QStringLiteral("red_up"));
    lastPriceBtn->setFocusPolicy(Qt::NoFocus);
    changeAmountLbe->setObjectName(QStringLiteral("changeLbe"));
    // Both change labels share one object name, so a single style sheet selector covers them; a
    // lookup by this name cannot tell them apart.
    changePercentLbe->setObjectName(QStringLiteral("changeLbe"));
    // Quote texts are shown as sent, never read as markup.
    for (QLabel* label : {lastPriceLbe, changeAmountLbe, changePercentLbe}) {
        label->setTextFormat(Qt::PlainText);
        label->setText(QStringLiteral("--"));
    }
}

CTradeBaseInfo::~CTradeBaseInfo() = default;

void CTradeBaseInfo::UpdateDyna(const CDynaShowInfo* info)
{
    if (!info)
        return;
    const tagQuoteShowInfo& last = info->m_items[CDynaShowInfo::LAST_PRICE];
    const int role = QuoteColorRole(last.colorIndex);
    SetColouredText(lastPriceLbe, last.text, role);
    // Qt does not re-evaluate style sheet selectors when an object name or property changes, so
    // Repolish has to come after both. The role is the one used for the price text, which keeps
    // arrow and price in step.
    lastPriceBtn->setObjectName(KestConfig::getInstance()->getColorMode());
    lastPriceBtn->setProperty("_color_type", QString::number(role));
    KestPluginStyle::Repolish(lastPriceBtn);
    const tagQuoteShowInfo& change = info->m_items[CDynaShowInfo::CHANGE];
    SetColouredText(changeAmountLbe, change.text, QuoteColorRole(change.colorIndex));
    const tagQuoteShowInfo& percent = info->m_items[CDynaShowInfo::CHANGE_PERCENT];
    SetColouredText(changePercentLbe, percent.text, QuoteColorRole(percent.colorIndex));
}

void CTradeBaseInfo::Clear()
{
    for (QLabel* label : {lastPriceLbe, changeAmountLbe, changePercentLbe})
        SetColouredText(label, QStringLiteral("--"), COLOR_UNCHANGED);
    // An invalid QVariant removes the dynamic property, so selectors on _color_type stop matching
    // until the next snapshot sets it again.
    lastPriceBtn->setProperty("_color_type", QVariant());
    KestPluginStyle::Repolish(lastPriceBtn);
}

void CTradeBaseInfo::SetColouredText(QLabel* label, const QString& text, int colorType)
{
    label->setText(text);
    // name() yields the #rrggbb form, so pure red gives QLabel{color:#ff0000;}.
    label->setStyleSheet(QStringLiteral("QLabel{color:%1;}")
                             .arg(KestConfig::getInstance()->getColor(static_cast<ColorType>(colorType)).name()));
}
