#include "Position.h"

#include "LocaleNumber.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kRowHeight = 30;
constexpr int kBadgeWidth = 20;
constexpr int kColumnGap = 6;

} // namespace

Position::Position(const QString& symbol, const QString& market, const QString& name, const QString& quantity,
                   const QString& avail, const QString& cost, bool isCfd, QWidget* parent)
    : PositionRow(symbol, market, name, isCfd, parent)
{
    setObjectName(QStringLiteral("position_info"));
    setFixedHeight(kRowHeight);

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    Labels labels;
    labels.icon = AddLabel("label_icon", left, kBadgeWidth);
    labels.cfdIcon = AddLabel("label_cfd_icon", left, kBadgeWidth);
    labels.code = AddLabel("label_code", left, 126 - 2 * kBadgeWidth);
    labels.icon->setIndent(0);
    labels.cfdIcon->setIndent(0);
    labels.name = AddLabel("label_name", left, 90);
    labels.num = AddLabel("label_num", right, 80);
    m_avail = AddLabel("label_avail", right, 80);
    labels.profit = AddLabel("label_profit", right, 100);
    labels.ratio = AddLabel("label_ratio", right, 80);
    labels.amount = AddLabel("label_amount", right, 115);
    labels.price = AddLabel("label_price", right, 100);
    labels.cost = AddLabel("label_cost", right, 90);
    layout->addStretch();

    SetLabels(labels, quantity, cost);
    setAvail(avail);
    m_avail->hide();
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

void Position::setAvail(const QString& avail)
{
    m_avail->setText(FormatLocaleNumber(RemoveThousandsSeparator(avail), 0));
}
