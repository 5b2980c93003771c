/*
 * Shows the positions as a table with a title, a header and rows whose columns line up. Widths are
 * kept in two layers: m_ownWidths is what captions and row contents need, m_widths is that plus a
 * share of the spare room. FitColumns updates the first layer from new contents and calls
 * ShowColumns, which derives the second and applies it to captions and rows. A rebuilt list or
 * changed caption measures everything anew, a price change measures only its row, and a resize
 * only shares the room out again.
 */
#include "PositionWidget.h"

#include "Position.h"
#include "PositionQuoteHandler.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Room beside a caption's text, as the rows leave beside their figures.
constexpr int kCaptionGap = 12;

} // namespace

PositionWidget::PositionWidget(QWidget* parent)
    : PositionList(std::make_unique<PositionQuoteHandler>(), parent)
{
    setObjectName(QStringLiteral("position_widget"));
    setWindowTitle(QStringLiteral("ScrollArea"));

    // Both width lists need an entry per column before any row is created or fitted, because
    // CreateRow and FitColumns index by them.
    for (const Position::Column& column : Position::Columns())
        m_ownWidths << column.width;
    m_widths = m_ownWidths;
    m_title = new QLabel(QStringLiteral("持仓信息"));
    m_title->setObjectName(QStringLiteral("label_info"));
    m_title->setFixedHeight(22);
    m_title->setMargin(0);
    m_title->setIndent(15);
    m_header = BuildHeader();
    Build({m_title, m_header});
    // The columns may be wider than the page leaves the list: every one stays reachable.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FitColumns({}, true);
}

PositionWidget::~PositionWidget() = default;

QWidget* PositionWidget::BuildHeader()
{
    std::vector<HeaderColumn> columns;
    for (const Position::Column& column : Position::Columns())
        columns.push_back({column.header, column.caption, column.width});
    QWidget* header = PositionList::BuildHeader(columns);
    // The caption is hidden, not removed, so that column numbers still match Position::Columns();
    // the width sums skip hidden captions.
    header->findChild<QWidget*>(QStringLiteral("header_avail"))->hide();
    return header;
}

void PositionWidget::setStopPlVisible(bool isST)
{
    SetStopActionVisible(isST);
    auto* header = m_header->findChild<QPushButton*>(QStringLiteral("header_amount"));
    header->setText(isST ? QStringLiteral("市值(保证金)") : QStringLiteral("市值"));
    // The longer and the shorter caption need different widths, and only a fit from scratch lets
    // the column shrink again.
    FitColumns(findChildren<Position*>(), true);
}

QSize PositionWidget::minimumSizeHint() const
{
    return QSize(ActionsWidth() + 2 * frameWidth(), PositionList::minimumSizeHint().height());
}

PositionRow* PositionWidget::CreateRow(const portfolio_product& hold)
{
    auto* row = new Position(QString::fromStdString(hold.symbol), QString::fromStdString(hold.market),
                             QString::fromStdString(hold.name), QString::fromStdString(hold.quantity),
                             QString::fromStdString(hold.availSellQuantity), QString::fromStdString(hold.cost),
                             hold.isCfd != 0);
    // A new row takes the present widths at once, since ShowColumns returns early when nothing has
    // changed and would not reach it.
    for (int column = 0; column < m_widths.size(); ++column)
        row->SetColumnWidth(column, m_widths[column]);
    // A new price changes the row's figures.
    connect(row, &PositionRow::signalUpdateAmount, this, [this, row] { FitColumns({row}, false); });
    return row;
}

void PositionWidget::Rebuilt(int count)
{
    PositionList::Rebuilt(count);
    FitColumns(findChildren<Position*>(), true);
}

int PositionWidget::CaptionWidth(int column) const
{
    const auto* caption = Caption(column);
    // isHidden tells only of an explicit hide, so captions are measured properly even before the
    // window is shown.
    if (!caption || caption->isHidden())
        return 0;
    // The style sheet may set the font, which must be applied before the text is measured.
    caption->ensurePolished();
    return caption->fontMetrics().horizontalAdvance(caption->text()) + kCaptionGap;
}

QPushButton* PositionWidget::Caption(int column) const
{
    return m_header->findChild<QPushButton*>(QLatin1String(Position::Columns()[std::size_t(column)].header));
}

// Without fromScratch the columns can only grow: at width 80 a row needing 95 widens the column to
// 95, and a later need of 70 leaves it there. This keeps the table from jittering with each price.
// From scratch, the rows passed must be all rows, or the others may be cut off.
void PositionWidget::FitColumns(const QList<Position*>& rows, bool fromScratch)
{
    QVector<int> widths = m_ownWidths;
    for (int column = 0; column < widths.size(); ++column) {
        if (fromScratch)
            widths[column] = qMax(Position::Columns()[std::size_t(column)].width, CaptionWidth(column));
        for (const Position* row : rows)
            widths[column] = qMax(widths[column], row->NeededWidth(column));
    }
    // Most price changes fit the present widths and end here, without touching the layout.
    if (widths == m_ownWidths && !fromScratch)
        return;
    m_ownWidths = widths;
    ShowColumns();
}

void PositionWidget::resizeEvent(QResizeEvent* event)
{
    PositionList::resizeEvent(event);
    ShowColumns();
}

void PositionWidget::ShowColumns()
{
    auto* rowArea = findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    // The scroll bar's width is set aside whether or not it shows, so the columns do not shift
    // when it appears.
    const int bar = rowArea ? rowArea->verticalScrollBar()->sizeHint().width() : 0;
    int own = 0;
    for (int column = 0; column < m_ownWidths.size(); ++column)
        if (!Caption(column)->isHidden())
            own += m_ownWidths[column];
    // When the columns need more than the viewport offers, the room is 0 and they keep their own
    // widths.
    const int room = qMax(0, viewport()->width() - bar - own);
    QVector<int> widths = m_ownWidths;
    int given = 0;
    int last = -1;
    for (int column = 0; column < widths.size(); ++column) {
        if (Caption(column)->isHidden() || own <= 0)
            continue;
        // The product is formed in 64 bits so that it cannot overflow before the division.
        const int share = int(qint64(room) * m_ownWidths[column] / own);
        widths[column] += share;
        given += share;
        last = column;
    }
    // Division drops fractions, so the last shown column takes the rest: three columns of 100 with
    // 100 to spare get 33 each, and the last gets 1 more, giving 133, 133 and 134.
    if (last >= 0)
        widths[last] += room - given;
    // Equal widths alone are not enough to stop: the first call may find them unchanged while the
    // area's minimum width is still to be set.
    if (widths == m_widths && rowArea && rowArea->minimumWidth() == own + room + bar)
        return;
    m_widths = widths;
    const QList<Position*> all = findChildren<Position*>();
    int total = 0;
    for (int column = 0; column < m_widths.size(); ++column) {
        QPushButton* caption = Caption(column);
        caption->setFixedWidth(m_widths[column]);
        for (Position* row : all)
            row->SetColumnWidth(column, m_widths[column]);
        if (!caption->isHidden())
            total += m_widths[column];
    }
    // The rows' area tells the list how wide the rows are, so that the list scrolls to
    // their end rather than cutting them off.
    if (rowArea)
        rowArea->setMinimumWidth(total + bar);
}
