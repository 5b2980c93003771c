/*
 * Holds the state and behaviour common to the rows of position lists. A subclass hands its labels
 * over through SetLabels, after which the setters write to them; cost and price are read back from
 * the label texts when figures are computed. Each new price recomputes the figures from the stored
 * quantity and contract unit and then signals the change. A double-click passes the position to
 * the order host.
 */
#include "PositionRow.h"

#include "CStyleConfig.h"
#include "KestConfig.h"
#include "LocaleNumber.h"
#include "MarketTables.h"
#include "PositionRecords.h"
#include "TradeDefinitions.h"
#include "TradeOrderHost.h"

#include <QLabel>

#include <cmath>

namespace {

QString StyleImage(const QString& path)
{
    return QStringLiteral("image: url(%1)").arg(path);
}

} // namespace

PositionRow::PositionRow(const QString& symbol, const QString& market, const QString& name, bool isCfd,
                         QWidget* parent)
    : QPushButton(parent)
    , m_isCfd(isCfd)
    , m_name(name)
    , m_key(market, symbol, QString())
{
    setCheckable(true);
    setChecked(false);
    connect(this, &PositionRow::signalDoubleClick, this, &PositionRow::onDoubleClick);
}

PositionRow::~PositionRow() = default;

void PositionRow::SetLabels(const Labels& labels, const QString& quantity, const QString& cost)
{
    m_labels = labels;
    m_labels.cost->setText(QStringLiteral("--"));
    m_labels.name->setText(
        m_labels.name->fontMetrics().elidedText(m_name, Qt::ElideRight, m_labels.name->width() - 20, Qt::TextShowMnemonic));
    m_labels.name->setToolTip(m_name);
    m_labels.code->setText(m_key.code);
    setQuantity(quantity);
    setCost(cost);

    // An exchange without a trade market leaves the icon as the form set it.
    const QString group = ExchangeToTradeMarket.value(m_key.exchange.toUpper());
    if (!group.isEmpty())
        m_labels.icon->setStyleSheet(StyleImage(GetContractIcon(group)));
    if (m_isCfd)
        m_labels.cfdIcon->setStyleSheet(StyleImage(CStyleConfig::GetInstance()->IconContractCFD()));
}

double PositionRow::Price() const
{
    return RemoveThousandsSeparator(m_labels.price->text()).toDouble();
}

void PositionRow::setQuantity(const QString& quantity)
{
    QString text = FormatLocaleNumber(RemoveThousandsSeparator(quantity), 0);
    if (m_assetType == 2)
        text = QStringLiteral("%1张").arg(text);
    bool ok = false;
    const double signedQuantity = RemoveThousandsSeparator(quantity).toDouble(&ok);
    // The bound keeps the value within the range of int, since converting a larger double is
    // undefined. Unreadable or larger quantities become 0, and a fraction is cut, so -0.5 counts
    // as 0 and gets no short mark.
    m_quantity = ok && std::isfinite(signedQuantity) && std::abs(signedQuantity) < 2e9 ? int(signedQuantity) : 0;
    if (m_quantity < 0)
        text = QStringLiteral("%1(空)").arg(text);
    m_labels.num->setText(text);
}

void PositionRow::setAvail(const QString&)
{
}

void PositionRow::setCost(const QString& cost)
{
    m_labels.cost->setText(cost);
}

void PositionRow::setAmount(const QString& amount)
{
    // The passed amount is ignored here: -2 contracts with an initial margin of 5000 show 10000.
    // Quantity and margin must therefore be set before the amount.
    if (m_assetType == 2) {
        const double margin = std::abs(double(m_quantity)) * m_initialMargin;
        m_labels.amount->setText(FormatLocaleMoney(margin));
        return;
    }
    m_labels.amount->setText(FormatLocaleNumber(amount, 2));
}

void PositionRow::updatePrice(const QString& price)
{
    const double p = price.toDouble();
    // A cost label that holds no number reads as 0, which makes the ratio "--".
    const double cost = RemoveThousandsSeparator(m_labels.cost->text()).toDouble();
    m_labels.price->setText(price);
    const PositionFigures figures = PositionFiguresAt(m_quantity, p, cost, m_contractUnit);
    setAmount(RoundedNumberText(figures.amount, 2));
    m_labels.profit->setText(figures.profitText);
    m_labels.ratio->setText(figures.ratioText);
    // Setting a style sheet re-polishes the labels: only when the colour changes.
    const QString style =
        QStringLiteral("color:") + KestConfig::getInstance()->getColor(ColorType(figures.colorType)).name();
    if (m_labels.profit->styleSheet() != style) {
        m_labels.profit->setStyleSheet(style);
        m_labels.ratio->setStyleSheet(style);
    }
    // Sent last, so that a receiver measuring the row finds the new texts in its labels. The value
    // carries neither contract unit nor exchange rate.
    emit signalUpdateAmount(double(m_quantity) * p);
}

void PositionRow::SetHost(TradeOrderHost* host)
{
    m_host = host;
}

void PositionRow::onDoubleClick()
{
    // The guarded pointer turns null when the host is destroyed, and the row then falls back to
    // the shared one.
    TradeOrderHost* host = m_host ? m_host.data() : TradeOrderHost::Shared();
    // The row keeps the trade back end's code, so it is converted to the quote form here.
    host->SetInstrument(PositionKey(m_key.exchange, m_key.code), true, m_isCfd);
    host->SetPositionAction(m_contractUnit, m_futureType, m_name, m_quantity, Price(), m_isCfd, m_quantity >= 0);
}

void PositionRow::mouseDoubleClickEvent(QMouseEvent*)
{
    // The base handler is left out because it would treat the second click as another press of
    // this checkable button.
    emit signalDoubleClick();
}
