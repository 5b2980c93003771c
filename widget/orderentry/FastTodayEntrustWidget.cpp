/*
 * Shows today's orders in a table and opens popups to cancel one or to view its details. A list
 * that arrives replaces m_records and the shown rows together, and both are addressed by the same
 * row index. Clicks reach an order through RecordOfRow, which hands out a record only if it
 * matches the row on screen. The two popups share m_popup, so while one is open a further request
 * brings it forward instead of opening another.
 */
#include "FastTodayEntrustWidget.h"

#include "CBaseDataManage.h"
#include "CBaseTradeReqSend.h"
#include "CGlobalSignal.h"
#include "CTradeStep.h"
#include "CTradeTableView.h"
#include "FastTodayEntrustDelegates.h"
#include "FastTodayEntrustModes.h"
#include "NoticeSupport.h"
#include "OrderDetailsWnd.h"
#include "TodayEntrustView.h"
#include "TradeOrderPopupWnd.h"

namespace {

constexpr int kCancelMode = 4;
constexpr int kBadgeColumnWidth = 33;
constexpr int kCancelColumnWidth = 45;

// The two parts of a packed "a,b" cell.
QStringList Parts(const QStringList& row, int column)
{
    // A missing column gives an empty string, which splits into one empty part, so the result has
    // at least one element and constLast() on it is valid.
    return row.value(column).split(QLatin1Char(','));
}

} // namespace

FastTodayEntrustWidget::FastTodayEntrustWidget(QWidget* parent)
    : CBaseRecordView(QStringLiteral("暂无委托"), false, parent)
{
    // The ST order panel reads the trade settings; the other senders ignore the call.
    if (Sender())
        Sender()->TradeSetting();
    // The positions matter: "操作" has to stay at index 5, which is kCancelColumn, and the untitled
    // column after it is kDetailsColumn.
    const QStringList headers = {QString(),
                                 QStringLiteral("名称/代码"),
                                 QStringLiteral("委托价/成交均价"),
                                 QStringLiteral("委托量/成交量"),
                                 QStringLiteral("方向/状态"),
                                 QStringLiteral("操作"),
                                 QString(),
                                 QString()};
    const bool st = AccountKind() == kStAccount;
    CBaseTradeMode* model =
        st ? static_cast<CBaseTradeMode*>(new FastTodayEntrustModeST(this)) : new FastTodayEntrustModeWorld(this);
    CBaseRecordDelegate* painter = st ? static_cast<CBaseRecordDelegate*>(new FastModeSTdelegateData(headers.size()))
                                      : new FastModeWolrddelegateData(headers.size());
    Attach(headers, model, painter, {{0, kBadgeColumnWidth}, {kCancelColumn, kCancelColumnWidth}});

    // These signatures are compared as text at run time, so a changed parameter type must be
    // changed here too, or the connection fails without a compile error.
    connect(CBaseDataManage::GetInstance(), SIGNAL(sigFastTodayAll(QVector<QStringList>, QVector<EntrustInfos>)), this,
            SLOT(slotGetDatas(QVector<QStringList>, QVector<EntrustInfos>)));
    connect(Table(), SIGNAL(clicked(QModelIndex)), this, SLOT(slotViewClicked(QModelIndex)));
    connect(Table(), SIGNAL(doubleClicked(QModelIndex)), this, SLOT(slotViewDoubleClicked(QModelIndex)));
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Trade_Detail_Refresh, this,
            &FastTodayEntrustWidget::reqTodayAll);
}

void FastTodayEntrustWidget::reqTodayAll()
{
    if (Sender())
        Sender()->TodayAll();
}

int FastTodayEntrustWidget::findEntrustRow(const QString& orderNo) const
{
    return TodayEntrustView::FindEntrust(m_records, orderNo);
}

const EntrustInfos* FastTodayEntrustWidget::RecordOfRow(int row) const
{
    // Null for a negative index or one past the end of either list: with 5 rows and 4 records, row
    // 4 has none.
    if (row < 0 || row >= Rows().size() || row >= m_records.size())
        return nullptr;
    // Rows and records come in pairs; a record of another instrument than its row shows
    // means the two lists slipped apart, and acting on it would touch another order.
    const EntrustInfos& record = m_records[row];
    // The symbol is the last part of column 1, however many commas the name before it holds:
    // "A,B,700" gives "700".
    if (QString::fromStdString(record.symbol) != Parts(Rows()[row], 1).constLast()) {
        qWarning("fast today's orders: row %d and its record differ, ignored", row);
        return nullptr;
    }
    return &record;
}

void FastTodayEntrustWidget::slotGetDatas(QVector<QStringList> datas, QVector<EntrustInfos> infos)
{
    // Replaced before the rows are shown, so that a lookup on a new row meets the records that
    // came with it.
    m_records = std::move(infos);
    emit CGlobalSignal::GetInstance()->Signal_ListTotal(FastTradeTab_TodayEntrust, datas.size());
    ShowRows(datas);
    // Heights are set per row, so this has to follow ShowRows, once the new rows exist.
    for (int i = 0; i < Rows().size(); ++i)
        Table()->setRowHeight(i, kRowHeight);
}

void FastTodayEntrustWidget::slotViewClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    if (index.column() == kCancelColumn)
        StartCancel(index.row());
    else if (index.column() == kDetailsColumn)
        ShowDetails(index.row());
}

void FastTodayEntrustWidget::slotViewDoubleClicked(const QModelIndex& index)
{
    if (index.isValid())
        StartCancel(index.row());
}

void FastTodayEntrustWidget::StartCancel(int row)
{
    const EntrustInfos* record = RecordOfRow(row);
    // "0" in this column marks an order that can't be cancelled. The test belongs here because a
    // double-click gets here from other columns too.
    if (!record || Rows()[row].value(kCancelColumn) == QLatin1String("0"))
        return;
    if (RaiseOpenPopup())
        return;
    // Reported only after the checks above, so bringing an open popup forward doesn't count as a
    // new cancel.
    TodayEntrustView::reportCancelEvent(*record);
    auto* popup = new TradeOrderPopupWnd(kCancelMode, this);
    popup->KeepSenderWith(this);
    // The row was checked at the top of this method, so the returned bool isn't needed.
    FillCancelConfirm(*popup, row);
    // Stored before the popup is shown, so RaiseOpenPopup can find it while it is up; the QPointer
    // turns null by itself when the popup is destroyed.
    m_popup = popup;
    KestNotice::ShowModal(popup);
}

bool FastTodayEntrustWidget::RaiseOpenPopup() const
{
    return KestNotice::RaiseIfOpen(m_popup);
}

bool FastTodayEntrustWidget::FillCancelConfirm(TradeOrderPopupWnd& popup, int row) const
{
    const EntrustInfos* record = RecordOfRow(row);
    if (!record)
        return false;
    // From the record: a name may hold the "," that packs the row's cell.
    TodayEntrustView::FillCancelConfirm(popup, QString::fromStdString(record->symbol),
                                        QString::fromStdString(record->name), *record, AccountKind() == kStAccount,
                                        m_records);
    return true;
}

void FastTodayEntrustWidget::ShowDetails(int row)
{
    const EntrustInfos* record = RecordOfRow(row);
    if (!record)
        return;
    if (RaiseOpenPopup())
        return;
    auto* details = new OrderDetailsWnd(Rows()[row], *record, this);
    m_popup = details;
    KestNotice::ShowModal(details);
}
