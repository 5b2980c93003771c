#pragma once

#include "CBaseRecordView.h"
#include "EntrustInfos.h"

#include <QPointer>

class TradeOrderPopupWnd;

// Today's orders of the current account, with their cancellation: the rows and order
// records of CBaseDataManage::sigTodayAll, 10 columns (12 on the ST account, whose stop
// orders take two-line rows); "暂无委托" without rows. A click on the operation cell of a
// cancellable order, or a double-click anywhere on its row, records the "trade_cancel"
// event and asks with the cancel confirmation, whose "确定撤单" cancels it.
//
// Works on the rows and records of the last update; a row without its record, or without
// its operation cell, cancels nothing.
class KESTWIDGET_EXPORT TodayEntrustView : public CBaseRecordView
{
    Q_OBJECT

public:
    explicit TodayEntrustView(QWidget* parent = nullptr);

    // Asks the account's back end for today's orders.
    void reqTodayAll();

    const QVector<EntrustInfos>& Records() const { return m_records; }
    // The first record of this order id; -1 for an empty id or none.
    int findEntrustRow(const QString& orderNo) const;
    static int FindEntrust(const QVector<EntrustInfos>& records, const QString& orderNo);

    // Queues the "trade_cancel" event of an order (its order type and code).
    static void reportCancelEvent(const EntrustInfos& record);
    // Fills the cancel confirmation with the order of a row and its record; the linked
    // order of an ST pair is looked up among the records of the last update.
    void FillCancelConfirm(TradeOrderPopupWnd& popup, const QStringList& row, const EntrustInfos& record) const;
    // The same for any list: the order's code and name as its row shows them, whether it
    // is an ST order, and the records its linked order is looked up in.
    static void FillCancelConfirm(TradeOrderPopupWnd& popup, const QString& code, const QString& name,
                                  const EntrustInfos& record, bool st, const QVector<EntrustInfos>& records);
    // Opens the cancel confirmation of the row, modal, as a popup of this list: it goes with
    // the list (a trade window closed meanwhile sends nothing). One at a time: an open one is
    // brought forward. Nothing without its record.
    void showCancelConfirm(const QStringList& row, int rowIndex);

    // The column of each row's 撤单.
    int OperationColumn() const { return Headers().size() - 2; }
    // Never so narrow that 撤单 would leave the list's sight: the window gives way first.
    QSize minimumSizeHint() const override;

public slots:
    void slotGetDatas(QVector<QStringList> rows, QVector<EntrustInfos> records);
    void slotViewClicked(const QModelIndex& index);
    void slotViewDoubleClicked(const QModelIndex& index);

private:
    // The checks of both clicks, then the event and the confirmation.
    void StartCancel(int row);
    // Brings the open cancel confirmation forward; false when none is open.
    bool RaiseCancelConfirm() const;

    QVector<EntrustInfos> m_records;
    QPointer<TradeOrderPopupWnd> m_cancelPopup;
};
