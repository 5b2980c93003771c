/*
 * Shows a quote header from its own copy of the texts and colours. UpdateStatic and UpdateDyna
 * copy the cells they need out of the quote record into members and then call Refresh, which
 * rewrites the labels from those members alone. Refresh therefore needs no record and also serves
 * the constructor, where it shows the "--" defaults, and every resize, where the name is shortened
 * anew. A null record leaves the display as it was.
 */
#include "CWarningBaseInfo.h"

#include "CGlobalVar.h"
#include "KestConfig.h"
#include "QuoteColorRole.h"
#include "QuoteShowInfo.h"
#include "WidgetStyle.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

namespace {

constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
// Room the name leaves beside the id.
constexpr int kNameReserve = 55;

QString LabelColour(int colorType)
{
    // The colour is looked up on each call, so a changed configuration shows at the next Refresh.
    return QStringLiteral("QLabel{color:%1;}")
        .arg(KestConfig::getInstance()->getColor(static_cast<ColorType>(colorType)).name());
}

} // namespace

CWarningBaseInfo::CWarningBaseInfo(QWidget* parent)
    : QWidget(parent)
    , m_nameLbe(new QLabel(this))
    , m_idLbe(new QLabel(this))
    , m_priceLbe(new QLabel(this))
    , m_priceBtn(new QPushButton(this))
    , m_chgAmountLbe(new QLabel(this))
    , m_chgPercentLbe(new QLabel(this))
{
    setObjectName(QStringLiteral("CWarningBaseInfo"));
    resize(400, 300);
    m_nameLbe->setObjectName(QStringLiteral("nameLbe"));
    m_idLbe->setObjectName(QStringLiteral("idLbe"));
    m_priceLbe->setObjectName(QStringLiteral("priceLbe"));
    m_priceBtn->setObjectName(QStringLiteral("priceBtn"));
    m_chgAmountLbe->setObjectName(QStringLiteral("chgAmountLbe"));
    m_chgPercentLbe->setObjectName(QStringLiteral("chgPercentLbe"));
    // Names and ids come from the quote server: never read as markup.
    for (QLabel* label : {m_nameLbe, m_idLbe, m_priceLbe, m_chgAmountLbe, m_chgPercentLbe})
        label->setTextFormat(Qt::PlainText);
    // The button only displays the trend, so it must not take the keyboard focus.
    m_priceBtn->setFocusPolicy(Qt::NoFocus);

    auto* main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("verticalLayout"));
    main->setSpacing(5);
    main->setContentsMargins(25, 17, 25, 0);
    auto* first = new QHBoxLayout;
    first->setObjectName(QStringLiteral("horLayout_1"));
    first->setSpacing(5);
    first->addWidget(m_nameLbe, 0, kLeftCentred);
    first->addWidget(m_idLbe, 0, kLeftCentred);
    first->setAlignment(kLeftCentred);
    main->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setObjectName(QStringLiteral("horLayout_2"));
    second->setSpacing(10);
    // The price and its arrow sit in a layout of their own, 4 pixels apart, while the change
    // values keep 10.
    auto* price = new QHBoxLayout;
    price->setObjectName(QStringLiteral("horLayoutPrice"));
    price->setSpacing(4);
    price->addWidget(m_priceLbe);
    price->addWidget(m_priceBtn);
    second->addLayout(price);
    second->addWidget(m_chgAmountLbe);
    second->addWidget(m_chgPercentLbe);
    second->setAlignment(kLeftCentred);
    main->addLayout(second);

    // These replace the names given above. Both change labels share one name, so a single style
    // rule by name matches both; the button's name is set again by each Refresh.
    m_priceBtn->setObjectName(QStringLiteral("red_up"));
    m_chgAmountLbe->setObjectName(QStringLiteral("changeLbe"));
    m_chgPercentLbe->setObjectName(QStringLiteral("changeLbe"));
    Refresh();
}

CWarningBaseInfo::~CWarningBaseInfo() = default;

void CWarningBaseInfo::UpdateStatic(const CStaticShowInfo* info)
{
    if (!info)
        return;
    m_id = CGlobalVar::GetInstance()->GetInstrumentId(info->m_items[CStaticShowInfo::EXCHANGE].text.toUpper(),
                                                      info->m_items[CStaticShowInfo::CODE].text);
    m_name = info->m_items[CStaticShowInfo::NAME].text;
    Refresh();
}

void CWarningBaseInfo::UpdateDyna(const CDynaShowInfo* info)
{
    if (!info)
        return;
    // Pairs each held value with its cell in the record; a further live value needs a row here and
    // a label written in Refresh.
    const struct
    {
        Item* item;
        CDynaShowInfo::Item index;
    } items[] = {
        {&m_lastPrice, CDynaShowInfo::LAST_PRICE},
        {&m_change, CDynaShowInfo::CHANGE},
        {&m_changePercent, CDynaShowInfo::CHANGE_PERCENT},
    };
    for (const auto& entry : items) {
        entry.item->text = info->m_items[entry.index].text;
        // The record's colour index is converted here once; LabelColour expects the converted
        // value.
        entry.item->colorType = QuoteColorRole(info->m_items[entry.index].colorIndex);
    }
    Refresh();
}

void CWarningBaseInfo::Refresh()
{
    // The id is written before the name, because the room for the name is computed from the id
    // label's new size hint.
    m_idLbe->setText(m_id);
    // The tool tip would read markup; the name is shown as the server sent it.
    m_nameLbe->setToolTip(QStringLiteral("<qt>%1</qt>").arg(m_name.toHtmlEscaped()));
    // At a width of 400 with an id 60 wide, the name gets 400 - 60 - 55 = 285 pixels.
    const int room = width() - m_idLbe->sizeHint().width() - kNameReserve;
    const QFontMetrics metrics(m_nameLbe->font());
    m_nameLbe->setText(metrics.horizontalAdvance(m_name) > room ? metrics.elidedText(m_name, Qt::ElideRight, room)
                                                                : m_name);

    m_priceLbe->setText(m_lastPrice.text);
    m_priceLbe->setStyleSheet(LabelColour(m_lastPrice.colorType));
    // Name and property are both set before the repolish, since Qt does not match style rules
    // again by itself when they change.
    m_priceBtn->setObjectName(KestConfig::getInstance()->getColorMode());
    m_priceBtn->setProperty("_color_type", QString::number(m_lastPrice.colorType));
    KestPluginStyle::Repolish(m_priceBtn);
    m_chgAmountLbe->setText(m_change.text);
    m_chgAmountLbe->setStyleSheet(LabelColour(m_change.colorType));
    m_chgPercentLbe->setText(m_changePercent.text);
    m_chgPercentLbe->setStyleSheet(LabelColour(m_changePercent.colorType));
}

void CWarningBaseInfo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Refresh();
}
