/*
 * Turns the signals of a futures data control into rows and cells of a keyed quote table. The
 * constructor sets the captions and connects the control, which then drives the model. An append
 * signal builds a full row of formatted cells and hands it to the base model under its key. Value
 * signals reach small slots that add a field kind and a column; UpdateItem may trim the text
 * before SetQuoteCell stores it. Kind and column must agree in each slot, since nothing checks
 * them.
 */
#include "FUComexListModel.h"

#include "CHkCode.h"
#include "FuComexListDataControl.h"
#include "QuoteColumnTable.h"
#include "QuoteItem.h"

#include <QIcon>

namespace {

const QColor kSerialColor(134, 142, 149);
const QColor kCodeColor(224, 215, 149);

} // namespace

// The control is a child of the model, so Qt deletes it together with the model.
FUComexListModel::FUComexListModel(QObject* parent)
    : CKeyedQuoteModel(parent)
    , m_control(new FuComexListDataControl(this))
{
    // Captions go by column number; a column without an entry, such as the spacer or the label
    // icon, gets none from this call. The alignments here serve the header, while cells get theirs
    // in AppendRow, so a change belongs in both places.
    SetHeaders(ColumnCount, {{ColumnSerial, "序号", Qt::AlignHCenter},
                             {ColumnCode, "代码", Qt::AlignLeft},
                             {ColumnName, "名称", Qt::AlignLeft},
                             {ColumnPrice, "最新价", Qt::AlignRight},
                             {ColumnChange, "涨跌", Qt::AlignRight},
                             {ColumnChangePercent, "涨跌幅", Qt::AlignRight},
                             {ColumnVolume, "成交量", Qt::AlignRight},
                             {ColumnPosition, "持仓量", Qt::AlignRight},
                             {ColumnOpen, "开盘价", Qt::AlignRight},
                             {ColumnHigh, "最高价", Qt::AlignRight},
                             {ColumnLow, "最低价", Qt::AlignRight},
                             {ColumnPreSettlement, "昨结算", Qt::AlignRight}});

    using Control = FuComexListDataControl;
    connect(m_control, &Control::Signal_Clear, this, &FUComexListModel::OnClear);
    connect(m_control, &Control::Signal_AppendRow, this, &FUComexListModel::AppendRow);
    connect(m_control, &Control::Signal_UpdateName, this, &FUComexListModel::OnUpdateName);
    connect(m_control, &Control::Signal_UpdatePrice, this, &FUComexListModel::OnUpdatePrice);
    connect(m_control, &Control::Signal_UpdateChangeAmount, this, &FUComexListModel::OnUpdateChangeAmount);
    connect(m_control, &Control::Signal_UpdateChangePercent, this, &FUComexListModel::OnUpdateChangePercent);
    connect(m_control, &Control::Signal_UpdateVol, this, &FUComexListModel::OnUpdateVol);
    connect(m_control, &Control::Signal_UpdatePosition, this, &FUComexListModel::OnUpdatePosition);
    connect(m_control, &Control::Signal_UpdateOpenPrice, this, &FUComexListModel::OnUpdateOpenPrice);
    connect(m_control, &Control::Signal_UpdateHighest, this, &FUComexListModel::OnUpdateHighest);
    connect(m_control, &Control::Signal_UpdateLowest, this, &FUComexListModel::OnUpdateLowest);
    connect(m_control, &Control::Signal_UpdatePreSettlement, this, &FUComexListModel::OnUpdatePreSettlement);
}

FUComexListModel::~FUComexListModel() = default;

void FUComexListModel::AppendRow(const instrument_key& key)
{
    QList<QStandardItem*> cells;
    // One item for each column from 0 to 15, spacer and end column included, so that the Column
    // values below can index the list. Right alignment suits the figures; the exceptions follow.
    for (int column = 0; column < ColumnCount; ++column) {
        auto* cell = new QuoteItem;
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cells << cell;
    }
    // Read before the row is added: with three rows in the table, the new one gets 4.
    cells[ColumnSerial]->setData(rowCount() + 1, Qt::EditRole);
    cells[ColumnSerial]->setTextAlignment(Qt::AlignCenter);
    cells[ColumnSerial]->setForeground(kSerialColor);
    // Built on the first append and shared by the rows that follow.
    static const QIcon label(QuoteListLabelImages.value(LABEL_FU));
    cells[ColumnLabel]->setIcon(label);
    cells[ColumnLabel]->setTextAlignment(Qt::AlignCenter);
    cells[ColumnCode]->setText(CHkCode::ToListCode(key.exchange, key.code));
    cells[ColumnCode]->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cells[ColumnCode]->setForeground(kCodeColor);
    cells[ColumnName]->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Comes last: items outside a model announce no changes, so the row appears already formatted.
    AppendKeyedRow(key, cells);
}

void FUComexListModel::UpdateItem(const instrument_key& key, int kind, const tagQuoteShowInfo& info, int column)
{
    // A copy, because info is const and goes on to SetQuoteCell unchanged, with its own text still
    // holding the unit.
    QString text = info.text;
    // Only the share unit goes: "1.5万股" stays "1.5万", so its size and its sort hold.
    if (kind == FIELD_VOLUME && key.exchange == QLatin1String("HKEX"))
        text.remove(QStringLiteral("股"));
    SetQuoteCell(key, column, text, info);
}

void FUComexListModel::OnUpdateName(const instrument_key& key, const tagQuoteShowInfo& info)
{
    UpdateItem(key, FIELD_NAME, info, ColumnName);
}

void FUComexListModel::OnUpdatePrice(const instrument_key& key, const tagQuoteShowInfo& info)
{
    UpdateItem(key, FIELD_LAST_PRICE, info, ColumnPrice);
}

void FUComexListModel::OnUpdateChangeAmount(const instrument_key& key, const tagQuoteShowInfo& info)
{
    UpdateItem(key, FIELD_CHANGE, info, ColumnChange);
}

void FUComexListModel::OnUpdateChangePercent(const instrument_key& key, const tagQuoteShowInfo& info)
{
    UpdateItem(key, FIELD_CHANGE_PERCENT, info, ColumnChangePercent);
}

void FUComexListModel::OnUpdateVol(const instrument_key& key, const tagQuoteShowInfo& info)
{
    UpdateItem(key, FIELD_VOLUME, info, ColumnVolume);
}

// Open interest has its own kind, so the share-unit rule for volumes does not touch its text.
void FUComexListModel::OnUpdatePosition(const instrument_key& key, const tagQuoteShowInfo& info)
{
    UpdateItem(key, FIELD_OPEN_INTEREST, info, ColumnPosition);
}

void FUComexListModel::OnUpdateOpenPrice(const instrument_key& key, const tagQuoteShowInfo& info)
{
    UpdateItem(key, FIELD_OPEN, info, ColumnOpen);
}

void FUComexListModel::OnUpdateHighest(const instrument_key& key, const tagQuoteShowInfo& info)
{
    UpdateItem(key, FIELD_HIGH, info, ColumnHigh);
}

void FUComexListModel::OnUpdateLowest(const instrument_key& key, const tagQuoteShowInfo& info)
{
    UpdateItem(key, FIELD_LOW, info, ColumnLow);
}

void FUComexListModel::OnUpdatePreSettlement(const instrument_key& key, const tagQuoteShowInfo& info)
{
    UpdateItem(key, FIELD_PRE_SETTLEMENT, info, ColumnPreSettlement);
}
