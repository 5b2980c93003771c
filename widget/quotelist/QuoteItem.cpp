#include "QuoteItem.h"

#include <cmath>
#include <limits>

namespace {

// Unit texts in the order of their rules: the first the text contains decides.
struct Unit
{
    QString text;
    double factor;
};
const Unit kUnits[] = {
    {QStringLiteral("%"), 1},    {QStringLiteral("亿股"), 1e8}, {QStringLiteral("万股"), 1e4},
    {QStringLiteral("万"), 1e4}, {QStringLiteral("亿"), 1e8},   {QStringLiteral("元"), 1},
    {QStringLiteral("股"), 1},
};

} // namespace

QuoteItem::QuoteItem() = default;

QuoteItem::QuoteItem(const QString& text) : QStandardItem(text), m_number(TextToNumber(text)) {}

QStandardItem* QuoteItem::clone() const
{
    return new QuoteItem(*this);
}

QVariant QuoteItem::data(int role) const
{
    if (role == NumberRole)
        return m_number;
    return QStandardItem::data(role);
}

void QuoteItem::setData(const QVariant& value, int role)
{
    if (role == NumberRole)
        return; // follows the text only
    QStandardItem::setData(value, role);
    // The item keeps display and edit text as one value.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        m_number = TextToNumber(value.toString());
}

bool QuoteItem::operator<(const QStandardItem& other) const
{
    if (column() != other.column())
        return QStandardItem::operator<(other);
    return m_number < NumberOf(other);
}

double QuoteItem::NumberOf(const QStandardItem& item)
{
    if (item.type() == Type)
        return static_cast<const QuoteItem&>(item).m_number;
    return TextToNumber(item.text());
}

double QuoteItem::TextToNumber(const QString& text)
{
    if (text == QLatin1String("--"))
        return std::numeric_limits<double>::lowest();
    QString rest = text;
    double factor = 1;
    for (const Unit& unit : kUnits) {
        if (rest.contains(unit.text)) {
            rest.remove(unit.text);
            factor = unit.factor;
            break;
        }
    }
    bool ok = false;
    const double number = rest.toDouble(&ok) * factor;
    // Texts that are no number, or overflow, count 0; a NaN would break the sort's order.
    return ok && std::isfinite(number) ? number : 0;
}
