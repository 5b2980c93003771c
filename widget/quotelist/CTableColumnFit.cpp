/*
 * Listens to a table's model and resizes the listed columns to fit. Each relevant model signal
 * ends in Schedule, which queues a single Fit however many signals arrive before it runs. Fit then
 * gives every listed, visible column the largest of its minimum, the header's request and the
 * result of TextsWidth.
 */
#include "CTableColumnFit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>

#include <utility>

CTableColumnFit::CTableColumnFit(QTableView* table, QMap<int, int> minimumWidths, bool headerCounts)
    : QObject(table)
    , m_table(table)
    , m_minimumWidths(std::move(minimumWidths))
    , m_headerCounts(headerCounts)
{
    // The signals are taken from the model set at this moment; a model set on the table later is
    // not followed.
    QAbstractItemModel* model = table ? table->model() : nullptr;
    if (!model)
        return;
    // A quote push rewrites the cells of other columns far more often than those fitted.
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // With fitted columns 2 and 7, a change of columns 3 to 5 finds 7, which lies
                // beyond 5, and is ignored; a change of 3 to 8 schedules a fit.
                const auto fitted = m_minimumWidths.lowerBound(topLeft.column());
                if (fitted != m_minimumWidths.cend() && fitted.key() <= bottomRight.column())
                    Schedule();
            });
    connect(model, &QAbstractItemModel::rowsInserted, this, &CTableColumnFit::Schedule);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CTableColumnFit::Schedule);
    connect(model, &QAbstractItemModel::modelReset, this, &CTableColumnFit::Schedule);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CTableColumnFit::Schedule);
}

void CTableColumnFit::Schedule()
{
    // A push writes many cells; the texts are measured once after them.
    if (std::exchange(m_scheduled, true))
        return;
    QTimer::singleShot(0, this, [this] {
        // Cleared before Fit, so that a change arriving while it runs can queue another pass.
        m_scheduled = false;
        Fit();
    });
}

int CTableColumnFit::TextsWidth(const QTableView* table, int column)
{
    // As the table's painter writes them: its size hint, with the table's font.
    const QAbstractItemModel* model = table ? table->model() : nullptr;
    if (!model)
        return 0;
    QAbstractItemDelegate* painter = table->itemDelegateForColumn(column);
    if (!painter)
        painter = table->itemDelegate();
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    option.font = table->font();
    option.fontMetrics = QFontMetrics(option.font);
    int width = 0;
    for (int row = 0; painter && row < model->rowCount(); ++row) {
        if (table->isRowHidden(row))
            continue;
        const QModelIndex index = model->index(row, column);
        option.rect = table->visualRect(index);
        width = qMax(width, painter->sizeHint(option, index).width());
    }
    return width;
}

void CTableColumnFit::Fit()
{
    if (!m_table || !m_table->model())
        return;
    QHeaderView* header = m_table->horizontalHeader();
    for (auto it = m_minimumWidths.cbegin(); it != m_minimumWidths.cend(); ++it) {
        const int column = it.key();
        if (column >= header->count() || m_table->isColumnHidden(column))
            continue;
        const int asked = m_headerCounts ? header->sectionSizeHint(column) : 0;
        // A minimum of 60, a header asking 72 and texts needing 65 give 72.
        const int width = qMax(it.value(), qMax(asked, TextsWidth(m_table, column)));
        // An unchanged width is left alone, which spares the header a needless resize and
        // relayout.
        if (header->sectionSize(column) != width)
            header->resizeSection(column, width);
    }
}
