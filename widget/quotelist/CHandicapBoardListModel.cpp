/*
 * Lays out the constituent rows and writes the data control's signals into them. The constructor
 * creates the control and makes the connections; from then on rows come through AppendRow, go
 * through OnClear, and each update slot writes one cell by way of SetQuoteCell, which looks the
 * row up by key.
 */
#include "CHandicapBoardListModel.h"

#include "CHandicapBoardListDataControl.h"
#include "CHkCode.h"
#include "QuoteItem.h"

namespace {

const QColor kCodeColor(224, 215, 149);

} // namespace

CHandicapBoardListModel::CHandicapBoardListModel(QObject* parent)
    : CKeyedQuoteModel(parent)
    , m_control(new CHandicapBoardListDataControl(this))
{
    // This also creates all eight columns, so a view can size them while the list is still empty.
    // Columns 0, 1, 6 and 7 keep empty headers.
    SetHeaders(ColumnCount, {{ColumnCode, "代码", Qt::AlignLeft},
                             {ColumnName, "名称", Qt::AlignLeft},
                             {ColumnPrice, "最新价", Qt::AlignRight},
                             {ColumnChangePercent, "涨跌幅", Qt::AlignRight}});

    connect(m_control, &CHandicapBoardListDataControl::Signal_Clear, this, &CHandicapBoardListModel::OnClear);
    connect(m_control, &CHandicapBoardListDataControl::Signal_AppendRow, this, &CHandicapBoardListModel::AppendRow);
    connect(m_control, &CHandicapBoardListDataControl::Signal_UpdatePrice, this,
            &CHandicapBoardListModel::OnUpdatePrice);
    connect(m_control, &CHandicapBoardListDataControl::Signal_UpdateName, this, &CHandicapBoardListModel::OnUpdateName);
    connect(m_control, &CHandicapBoardListDataControl::Signal_UpdateChangePercent, this,
            &CHandicapBoardListModel::OnUpdateChangePercent);
}

CHandicapBoardListModel::~CHandicapBoardListModel() = default;

void CHandicapBoardListModel::AppendRow(const instrument_key& key)
{
    QList<QStandardItem*> cells;
    // The spacer and end columns get cells too, so that list positions match column numbers and
    // AppendKeyedRow finds its cell 0.
    for (int column = 0; column < ColumnCount; ++column)
        cells << new QuoteItem;
    cells[ColumnCode]->setText(CHkCode::ToListCode(key.exchange, key.code));
    cells[ColumnCode]->setForeground(kCodeColor);
    cells[ColumnCode]->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cells[ColumnName]->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cells[ColumnPrice]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cells[ColumnChangePercent]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Read before the row is added, so the first row gets 0 and the third gets 2; after OnClear
    // the count starts at 0 again.
    cells[ColumnOrder]->setText(QString::number(rowCount()));
    // The model takes ownership of the cells here.
    AppendKeyedRow(key, cells);
}

void CHandicapBoardListModel::OnUpdatePrice(const instrument_key& key, const tagQuoteShowInfo& info)
{
    SetQuoteCell(key, ColumnPrice, info.text, info);
}

void CHandicapBoardListModel::OnUpdateName(const instrument_key& key, const tagQuoteShowInfo& info)
{
    // The fixed colour overrides the one in the push, so the name keeps the colour of the code
    // beside it; price and change percent pass none.
    SetQuoteCell(key, ColumnName, info.text, info, kCodeColor);
}

void CHandicapBoardListModel::OnUpdateChangePercent(const instrument_key& key, const tagQuoteShowInfo& info)
{
    SetQuoteCell(key, ColumnChangePercent, info.text, info);
}
