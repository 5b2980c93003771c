#include "Position.h"

#include "CGlobalVar.h"
#include "CStyleConfig.h"
#include "KestConfig.h"
#include "LocaleNumber.h"
#include "MarketTables.h"
#include "PositionRecords.h"
#include "TradeDefinitions.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {

constexpr int kRowHeight = 30;
constexpr int kBadgeWidth = 20;
constexpr int kColumnGap = 6;

QString StyleImage(const QString& path)
{
    return QStringLiteral("image: url(%1)").arg(path);
}

} // namespace

Position::Position(const QString& symbol, const QString& market, const QString& name, const QString& quantity,
                   const QString& avail, const QString& cost, bool isCfd, QWidget* parent)
    : QPushButton(parent)
    , m_isCfd(isCfd)
    , m_name(name)
    , m_key(market, symbol, QString())
{
    setObjectName(QStringLiteral("position_info"));
    setCheckable(true);
    setChecked(false);
    setFixedHeight(kRowHeight);

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_icon = AddLabel("label_icon", left, kBadgeWidth);
    m_cfdIcon = AddLabel("label_cfd_icon", left, kBadgeWidth);
    m_code = AddLabel("label_code", left, 126 - 2 * kBadgeWidth);
    m_icon->setIndent(0);
    m_cfdIcon->setIndent(0);
    m_nameLabel = AddLabel("label_name", left, 90);
    m_num = AddLabel("label_num", right, 80);
    m_avail = AddLabel("label_avail", right, 80);
    m_profit = AddLabel("label_profit", right, 100);
    m_ratio = AddLabel("label_ratio", right, 80);
    m_amount = AddLabel("label_amount", right, 115);
    m_price = AddLabel("label_price", right, 100);
    m_cost = AddLabel("label_cost", right, 90);
    m_cost->setText(QStringLiteral("--"));
    layout->addStretch();

    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(name, Qt::ElideRight, m_nameLabel->width() - 20));
    m_nameLabel->setToolTip(name);
    m_code->setText(symbol);
    setQuantity(quantity);
    setAvail(avail);
    m_avail->hide();
    setCost(cost);

    const QString group = ExchangeToTradeMarket.value(market.toUpper());
    if (!group.isEmpty())
        m_icon->setStyleSheet(StyleImage(GetContractIcon(group)));
    if (isCfd)
        m_cfdIcon->setStyleSheet(StyleImage(CStyleConfig::GetInstance()->IconContractCFD()));

    connect(this, &Position::signalDoubleClick, this, &Position::onDoubleClick);
}

Position::~Position() = default;

QLabel* Position::AddLabel(const char* name, Qt::Alignment alignment, int width)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment);
    // A fixed size keeps a new text from asking the whole list for a new layout.
    label->setFixedSize(width, kRowHeight);
    label->setTextFormat(Qt::PlainText);
    label->setIndent(kColumnGap);
    layout()->addWidget(label);
    return label;
}

QString Position::Name() const
{
    return m_name;
}

double Position::Price() const
{
    return RemoveThousandsSeparator(m_price->text()).toDouble();
}

void Position::setQuantity(const QString& quantity)
{
    QString text = FormatLocaleNumber(RemoveThousandsSeparator(quantity), 0);
    if (m_assetType == 2)
        text = QStringLiteral("%1张").arg(text);
    bool ok = false;
    const double signedQuantity = RemoveThousandsSeparator(quantity).toDouble(&ok);
    m_quantity = ok && std::isfinite(signedQuantity) && std::abs(signedQuantity) < 2e9 ? int(signedQuantity) : 0;
    if (m_quantity < 0)
        text = QStringLiteral("%1(空)").arg(text);
    m_num->setText(text);
}

void Position::setAvail(const QString& avail)
{
    m_avail->setText(FormatLocaleNumber(RemoveThousandsSeparator(avail), 0));
}

void Position::setCost(const QString& cost)
{
    m_cost->setText(cost);
}

void Position::setAmount(const QString& amount)
{
    if (m_assetType == 2) {
        const double margin = std::abs(double(m_quantity)) * m_initialMargin;
        m_amount->setText(FormatLocaleNumber(QString::number(margin, 'g', 15), 2));
        return;
    }
    m_amount->setText(FormatLocaleNumber(amount, 2));
}

void Position::updatePrice(const QString& price)
{
    const double p = price.toDouble();
    const double cost = RemoveThousandsSeparator(m_cost->text()).toDouble();
    m_price->setText(price);
    const PositionFigures figures = PositionFiguresAt(m_quantity, p, cost, m_contractUnit);
    setAmount(QString::number(figures.amount, 'f', 2));
    m_profit->setText(figures.profitText);
    m_ratio->setText(figures.ratioText);
    // Setting a style sheet re-polishes the labels: only when the colour changes.
    const QString style = QStringLiteral("color:") + KestConfig::getInstance()->getColor(ColorType(figures.colorType)).name();
    if (m_profit->styleSheet() != style) {
        m_profit->setStyleSheet(style);
        m_ratio->setStyleSheet(style);
    }
    emit signalUpdateAmount(double(m_quantity) * p);
}

void Position::onDoubleClick()
{
    CGlobalVar* global = CGlobalVar::GetInstance();
    global->SetCurTradeInstrument(PositionKey(m_key.exchange, m_key.code), true, m_isCfd);
    global->SetPositionAction(m_contractUnit, m_futureType, m_name, m_quantity, Price(), m_isCfd, m_quantity >= 0);
}

void Position::mouseDoubleClickEvent(QMouseEvent*)
{
    emit signalDoubleClick();
}
