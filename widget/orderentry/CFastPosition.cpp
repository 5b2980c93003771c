/*
 * Lays out one position as five fixed-width columns of two labels each, then hands the labels to
 * PositionRow together with the quantity and cost. The constructor does the whole layout; the
 * short methods after it read a label back by its object name or turn text into the numbers that
 * PositionRow takes.
 */
#include "CFastPosition.h"

#include "FigureLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The height of one label. The row is two of these plus 4 pixels, so 48 pixels high.
constexpr int kLineHeight = 22;

// The columns, left to right, as wide as the list's header buttons above them.
constexpr int kIconWidth = 29;
// CFastPositionWidget::BuildHeader writes the same five numbers out again, so a width changed here
// must be changed there too, or the columns no longer stand under their captions.
constexpr int kNameWidth = 100;
constexpr int kProfitWidth = 100;
constexpr int kAmountWidth = 140;
constexpr int kPriceWidth = 110;

} // namespace

CFastPosition::CFastPosition(const std::string& symbol, const std::string& market, const std::string& name,
                             const std::string& quantity, const std::string&, const std::string& cost, bool isCfd,
                             QWidget* parent)
    : PositionRow(QString::fromStdString(symbol), QString::fromStdString(market), QString::fromStdString(name), isCfd,
                  parent)
{
    setObjectName(QStringLiteral("fast_position_info"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedHeight(2 * kLineHeight + 4);

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The order of the entries counts: an entry's position is the first index into labels below,
    // and upper or lower is the second. The fourth entry's lower label, fast_label_num, is
    // therefore labels[3][1].
    const struct
    {
        const char* box;
        const char* upper;
        const char* lower;
        Qt::Alignment alignment;
        int width;
    } columns[] = {
        {"verticalLayout", "fast_label_icon", "fast_label_cfd_icon", left, kIconWidth},
        {"verticalLayout_2", "fast_label_name", "fast_label_code", left, kNameWidth},
        {"verticalLayout_3", "fast_label_profit", "fast_label_ratio", right, kProfitWidth},
        {"verticalLayout_4", "fast_label_amount", "fast_label_num", right, kAmountWidth},
        {"verticalLayout_5", "fast_label_price", "fast_label_cost", right, kPriceWidth},
    };
    // The 5 must match the number of entries in columns, because the loop writes one pair of
    // labels for each entry.
    QLabel* labels[5][2] = {};
    int i = 0;
    for (const auto& column : columns) {
        auto* box = new QVBoxLayout;
        box->setObjectName(QLatin1String(column.box));
        box->setSpacing(0);
        labels[i][0] = AddLabel(box, column.upper, column.alignment, column.width);
        labels[i][1] = AddLabel(box, column.lower, column.alignment, column.width);
        layout->addLayout(box);
        ++i;
    }
    // Takes up the surplus width, so that the columns stay together at the left when the list is
    // wider than they are.
    layout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    Labels shown;
    shown.icon = labels[0][0];
    shown.cfdIcon = labels[0][1];
    shown.name = labels[1][0];
    shown.code = labels[1][1];
    shown.profit = labels[2][0];
    shown.ratio = labels[2][1];
    shown.amount = labels[3][0];
    shown.num = labels[3][1];
    shown.price = labels[4][0];
    shown.cost = labels[4][1];
    // Badges are pictures of their style sheet, centred in a small square.
    for (QLabel* badge : {shown.icon, shown.cfdIcon}) {
        // Replaces the 29 by 22 size that AddLabel gave these two. The text indent of 6 goes as
        // well, since it would shift the content of so small a label.
        badge->setFixedSize(16, 16);
        badge->setIndent(0);
    }
    // Comes last because the base class needs finished labels to work on.
    SetLabels(shown, QString::fromStdString(quantity), QString::fromStdString(cost));
}

CFastPosition::~CFastPosition() = default;

QLabel* CFastPosition::AddLabel(QVBoxLayout* column, const char* name, Qt::Alignment alignment, int width)
{
    auto* label = new FigureLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment);
    // A fixed size keeps a new text from asking the whole list for a new layout.
    label->setFixedSize(width, kLineHeight);
    label->setTextFormat(Qt::PlainText);
    label->setIndent(6);
    column->addWidget(label, 0, alignment & Qt::AlignHorizontal_Mask);
    return label;
}

QString CFastPosition::nameText() const
{
    // The lookup goes by the object name from the constructor's table, so the two strings must
    // stay the same.
    return findChild<QLabel*>(QStringLiteral("fast_label_name"))->text();
}

void CFastPosition::setInitialMargin(const QString& margin)
{
    // Text that is not a plain number becomes 0; this goes for an empty string and also for one
    // with group separators, such as "1,200".
    PositionRow::setInitialMargin(margin.toDouble());
}

void CFastPosition::setContractUnit(const QString& unit)
{
    PositionRow::setContractUnit(unit.toFloat());
}
