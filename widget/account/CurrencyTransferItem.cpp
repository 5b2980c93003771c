/*
 * Builds one row of labels in which the change and the resulting balance share a nested area. The
 * setters write straight into the labels and no amount is kept as a number, so the label text is
 * the row's only state.
 */
#include "CurrencyTransferItem.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

QLabel* NewLabel(const char* name, QSizePolicy::Policy horizontal, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setSizePolicy(horizontal, QSizePolicy::Preferred);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // Plain text keeps Qt from reading markup into a string that happens to look like HTML.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CurrencyTransferItem::CurrencyTransferItem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("widget_item"));
    resize(400, 39);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_type = NewLabel("label_item_type", QSizePolicy::Fixed, Qt::AlignLeft, this);
    m_amount = NewLabel("label_item_amount", QSizePolicy::Fixed, Qt::AlignRight, this);
    auto* changeArea = new QWidget(this);
    changeArea->setObjectName(QStringLiteral("widget"));
    auto* changeLayout = new QHBoxLayout(changeArea);
    changeLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    changeLayout->setSpacing(0);
    changeLayout->setContentsMargins(0, 0, 0, 0);
    // The change is right-aligned and takes the spare width, while the balance beside it is
    // left-aligned, so the two texts meet: "-12.34 = " and "87.66" read as one sum.
    m_change = NewLabel("label_item_change", QSizePolicy::Expanding, Qt::AlignRight, changeArea);
    m_after = NewLabel("label_item_after", QSizePolicy::Preferred, Qt::AlignLeft, changeArea);
    changeLayout->addWidget(m_change);
    changeLayout->addWidget(m_after);
    layout->addWidget(m_type);
    layout->addWidget(m_amount);
    layout->addWidget(changeArea);
    // Rows line up with the header's columns, which start at the left.
    layout->addStretch();
}

void CurrencyTransferItem::setCcyType(const QString& text)
{
    m_type->setText(text);
}

void CurrencyTransferItem::setHoldAmount(const QString& text)
{
    m_amount->setText(text);
}

void CurrencyTransferItem::setChangeAmount(const QString& text)
{
    // The sign and the trailing " = " have to be in the text already; an empty string blanks the
    // label.
    m_change->setText(text);
}

void CurrencyTransferItem::setAfterAmount(const QString& text)
{
    m_after->setText(text);
}

QString CurrencyTransferItem::holdAmount() const
{
    // Returns the text exactly as setHoldAmount received it, so any grouping comes back too:
    // "1,000.00" still has its comma and must be parsed accordingly.
    return m_amount->text();
}
