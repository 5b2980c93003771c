/*
 * Lays out one order as a read-only sheet of captions and values. The constructor builds
 * everything once from the row and the record; afterwards only the side's colour changes, when the
 * colour mode does. AddRow and ValueOf share one convention: captions sit in grid column 0 and
 * values in column 1. Record texts are either shown as plain text or escaped before they go into
 * markup, so their characters appear literally.
 */
#include "OrderDetailsWnd.h"

#include "CBottomWnd.h"
#include "CGlobalVar.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CRspTradeSetting.h"
#include "KestConfig.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kCaptionName = QStringLiteral("name");
const QString kValueName = QStringLiteral("value");

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Escaped(const std::string& text)
{
    // For values placed inside HTML: a "<" in the record becomes "&lt;" and is shown as a
    // character instead of opening a tag.
    return Text(text).toHtmlEscaped();
}

QString ProductName(const std::string& assetType)
{
    if (assetType == "ContractFutures")
        return QStringLiteral("期货");
    if (assetType == "CfdOnStock")
        return QStringLiteral("差价合约");
    // Any other type, an empty one included, is shown as a stock.
    return QStringLiteral("股票");
}

// "quantity/price", the price in the highlight colour.
QString AmountAndPrice(const std::string& quantity, const std::string& price)
{
    return QStringLiteral("%1/<span style='color:#F9BF5A;'>%2</span>").arg(Escaped(quantity), Escaped(price));
}

QString FeeCurrencyOf(const EntrustInfos& info)
{
    if (!info.currencyName.empty())
        return Text(info.currencyName);
    // ST records carry only the name; a code is looked up in the trade settings.
    const std::shared_ptr<CRspTradeSetting> settings =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspTradeSetting>().lock();
    // The settings are held weakly and may not be there; the empty name returned then hides the
    // fee note.
    return settings ? Text(settings->getCCyValue(info.currency)) : QString();
}

QHBoxLayout* IndentedLine(int indent, QLabel* label)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addSpacing(indent);
    line->addWidget(label);
    return line;
}

QLabel* PlainLabel(const QString& objectName, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

OrderDetailsWnd::OrderDetailsWnd(const QStringList& row, const EntrustInfos& info, QWidget* parent)
    : BasePopupWnd(parent, false)
    , m_row(row)
    , m_info(info)
    , m_feeCurrency(FeeCurrencyOf(info))
    , m_layout(new QVBoxLayout)
    , m_grid(new QGridLayout)
    , m_bottom(new CBottomWnd)
{
    setObjectName(QStringLiteral("OrderDetailsWnd"));
    setTitleWnd(QStringLiteral("订单明细"));

    // The name may hold a ",", the code never does.
    const QString nameAndCode = row.value(1);
    // Splitting at the last comma keeps a name such as "A,B" whole: "A,B,700" becomes "A,B(700)".
    // Without a comma the title stays empty.
    const int comma = nameAndCode.lastIndexOf(QLatin1Char(','));
    const QStringList sideAndStatus = row.value(4).split(QLatin1Char(','));
    // A short row shows empty lines rather than half a title.
    const QString title =
        comma < 0 ? QString() : QStringLiteral("%1(%2)").arg(nameAndCode.left(comma), nameAndCode.mid(comma + 1));
    m_layout->setContentsMargins(30, 20, 30, 20);
    m_layout->setSpacing(20);
    m_layout->addLayout(IndentedLine(70, PlainLabel(QStringLiteral("title"), title)));
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("horLine"));
    line->setFrameShape(QFrame::HLine);
    m_layout->addWidget(line);
    // value(1) is empty when the cell has no second part, so a short row leaves the status blank.
    m_layout->addLayout(IndentedLine(35, PlainLabel(QStringLiteral("status"), sideAndStatus.value(1))));

    m_grid->setContentsMargins(0, 0, 40, 0);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(15);
    AddRow(0, QStringLiteral("订单创建："), Text(info.createTime))->setTextFormat(Qt::PlainText);
    AddRow(1, QStringLiteral("最近变更："), Text(info.updateTime))->setTextFormat(Qt::PlainText);
    // An empty label fills row 2 as a gap between the times and the order data.
    m_grid->addWidget(new QLabel, 2, 0, Qt::AlignLeft);
    AddRow(3, QStringLiteral("产品类型："), ProductName(info.assetType));
    // Left empty here because ApplyColorMode writes the coloured text; the label must exist before
    // that is first called.
    m_sideValue = AddRow(4, QStringLiteral("订单方向："), QString());
    AddRow(5, QStringLiteral("订单类型："), Text(info.orderTypeText))->setTextFormat(Qt::PlainText);
    QLabel* trigger = AddRow(6, QStringLiteral("触发价："), Text(info.lossPrice));
    trigger->setTextFormat(Qt::PlainText);
    // The trigger price is shown only for order types whose text contains "止损". Caption and value
    // are hidden together, so that the grid row takes no space.
    if (!Text(info.orderTypeText).contains(QStringLiteral("止损"))) {
        trigger->hide();
        m_grid->itemAtPosition(6, 0)->widget()->hide();
    }
    AddRow(7, QStringLiteral("委托数量/价格："), AmountAndPrice(info.quantity, info.price));
    AddRow(8, QStringLiteral("成交数量/均价："), AmountAndPrice(info.filledQuantity, info.filledPrice));
    AddRow(9, QStringLiteral("有效期限："), Text(info.validity))->setTextFormat(Qt::PlainText);
    m_layout->addLayout(m_grid);
    m_layout->addWidget(m_bottom);
    m_layout->addStretch();
    getMidWidget()->setLayout(m_layout);
    // A note without its currency would read "以上费用均按计算"; none is better than a guess.
    m_bottom->setCurrency(m_feeCurrency);
    m_bottom->setVisible(!m_feeCurrency.isEmpty());

    // The record is kept as a copy in m_info, so a later colour change can write the side again
    // even if the list has been refreshed meanwhile.
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &OrderDetailsWnd::ApplyColorMode);
    ApplyColorMode();
    // 340 x 440, taller only where the skin's fonts need it, so that no row is squeezed.
    ensurePolished();
    setFixedSize(340, qMax(440, sizeHint().height()));
}

OrderDetailsWnd::~OrderDetailsWnd() = default;

// Returns the value label so that the caller can set its text format or keep it. Callers passing
// raw record text switch it to plain text.
QLabel* OrderDetailsWnd::AddRow(int row, const QString& caption, const QString& value)
{
    auto* name = PlainLabel(kCaptionName, caption);
    auto* text = new QLabel(value);
    text->setObjectName(kValueName);
    m_grid->addWidget(name, row, 0, Qt::AlignRight);
    m_grid->addWidget(text, row, 1, Qt::AlignLeft);
    return text;
}

QLabel* OrderDetailsWnd::ValueOf(const QString& caption) const
{
    // Finds a row by its exact caption, colon included, and also finds a hidden one. Row 2 has no
    // value beside its empty label, so an empty caption gives null.
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        QLayoutItem* name = m_grid->itemAtPosition(row, 0);
        auto* label = name ? qobject_cast<QLabel*>(name->widget()) : nullptr;
        if (label && label->text() == caption) {
            QLayoutItem* value = m_grid->itemAtPosition(row, 1);
            return value ? qobject_cast<QLabel*>(value->widget()) : nullptr;
        }
    }
    return nullptr;
}

void OrderDetailsWnd::ApplyColorMode()
{
    const bool sell = Text(m_info.sideText).contains(QStringLiteral("卖出"));
    // Any mode other than "red_up" counts as rising green.
    const bool redUp = KestConfig::getInstance()->getColorMode() == QLatin1String("red_up");
    // Rising red: buying is red and selling green; rising green the other way round.
    const QString colour = sell == redUp ? QStringLiteral("#00FF00") : QStringLiteral("#FC4430");
    m_sideValue->setText(QStringLiteral("<span style='color:%1;'>%2</span>").arg(colour, Escaped(m_info.sideText)));
}
