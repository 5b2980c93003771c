/*
 * Builds one row of the position list as a line of fixed-size labels, driven by a table of nine
 * columns. The constructor creates the labels, hands them to the PositionRow base through
 * SetLabels and keeps the available quantity's label itself. The width methods later find a label
 * by the object name in the table, so the list can measure its rows and set a column's width in
 * each.
 */
#include "Position.h"

#include "LocaleNumber.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kRowHeight = 30;
constexpr int kBadgeWidth = 20;
constexpr int kColumnGap = 6;

} // namespace

const std::array<Position::Column, 9>& Position::Columns()
{
    // The order matters: it is the index the width methods take, and the entries from 2 on must
    // match the figures array in the constructor.
    static const std::array<Column, 9> columns = {{
        {"header_code", "代码", "label_code", 126},
        {"header_name", "名称", "label_name", 80},
        {"header_pos", "持有数量", "label_num", 70},
        {"header_avail", "可卖数量", "label_avail", 70},
        {"header_profit", "参考盈亏", "label_profit", 70},
        {"header_ratio", "盈亏比例", "label_ratio", 70},
        {"header_amount", "市值(保证金)", "label_amount", 70},
        {"header_price", "现价", "label_price", 70},
        {"header_cost", "参考成本", "label_cost", 70},
    }};
    return columns;
}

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
    const auto& columns = Columns();
    Labels labels;
    labels.icon = AddLabel("label_icon", left, kBadgeWidth);
    labels.cfdIcon = AddLabel("label_cfd_icon", left, kBadgeWidth);
    // The code column's width includes the two badges before it: 126 - 2 * 20 leaves 86 for the
    // code itself.
    labels.code = AddLabel(columns[kCodeColumn].label, left, columns[kCodeColumn].width - 2 * kBadgeWidth);
    // Undoes the indent of 6 from AddLabel, which would take room from a badge only 20 wide.
    labels.icon->setIndent(0);
    labels.cfdIcon->setIndent(0);
    labels.name = AddLabel(columns[kNameColumn].label, left, columns[kNameColumn].width);
    // The slots stand in column order, so entry i takes column i + 2: 0 is label_num, 6 is
    // label_cost.
    QLabel** figures[] = {&labels.num, &m_avail, &labels.profit, &labels.ratio, &labels.amount, &labels.price,
                          &labels.cost};
    for (std::size_t i = 0; i < std::size(figures); ++i)
        *figures[i] = AddLabel(columns[i + 2].label, right, columns[i + 2].width);
    layout->addStretch();

    SetLabels(labels, quantity, cost);
    setAvail(avail);
    // Hidden at first, but LabelOf still finds it, so its width can be measured and set meanwhile.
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

QLabel* Position::LabelOf(int column) const
{
    // A column outside 0 to 8 gives null; NeededWidth then answers 0 and SetColumnWidth does
    // nothing.
    if (column < 0 || column >= int(Columns().size()))
        return nullptr;
    return findChild<QLabel*>(QLatin1String(Columns()[std::size_t(column)].label), Qt::FindDirectChildrenOnly);
}

void Position::setAvail(const QString& avail)
{
    m_avail->setText(FormatLocaleNumber(RemoveThousandsSeparator(avail), 0));
}

// Answers 0 for the name column, which thus never asks for more room. A code text 60 wide needs 60
// + 2 * 6 + 2 * 20 = 112.
int Position::NeededWidth(int column) const
{
    const QLabel* label = LabelOf(column);
    if (!label || column == kNameColumn)
        return 0;
    // Applies the style first; otherwise the metrics could be those of another font.
    label->ensurePolished();
    // The gap on both sides keeps a figure off its neighbour.
    const int text = label->fontMetrics().horizontalAdvance(label->text()) + 2 * kColumnGap;
    return column == kCodeColumn ? text + 2 * kBadgeWidth : text;
}

void Position::SetColumnWidth(int column, int width)
{
    QLabel* label = LabelOf(column);
    if (!label)
        return;
    // Takes off the badges that NeededWidth added: a code column of 112 leaves its label 72.
    label->setFixedWidth(column == kCodeColumn ? width - 2 * kBadgeWidth : width);
}
