#pragma once

#include "CBaseRecordView.h"
#include "EntrustInfos.h"

#include <QPointer>

class TradeOrderPopupWnd;

// Today's orders in the fast-trade window: the 8-column packed rows of
// CBaseDataManage::sigFastTodayAll on two-line 40-pixel rows, "暂无委托" without rows, the
// count reported to the window's tab (CGlobalSignal::Signal_ListTotal). The "操作" cell of
// a cancellable order, or a double-click on its row, asks with the cancel confirmation
// (both legs of a linked ST pair in one popup); column 6 opens the order's details.
//
// The IB sender builds no fast list, so an IB user's list stays empty. The list asks
// again whenever the trade hub refreshes the trade details.
class KESTWIDGET_EXPORT FastTodayEntrustWidget : public CBaseRecordView
{
    Q_OBJECT

public:
    static constexpr int kCancelColumn = 5;
    static constexpr int kDetailsColumn = 6;
    static constexpr int kRowHeight = 40;

    // Made without parent by the fast-trade window, which adopts it into its tab area;
    // it takes the width and height of that area.
    explicit FastTodayEntrustWidget(QWidget* parent = nullptr);

    // Asks the account's back end for today's orders.
    void reqTodayAll();

    const QVector<EntrustInfos>& Records() const { return m_records; }
    // The first record of this order id; -1 for an empty id or none.
    int findEntrustRow(const QString& orderNo) const;
    // The order a row shows; null when the row has no record of its own.
    const EntrustInfos* RecordOfRow(int row) const;
    // Fills the cancel confirmation with the order of a row; false when the row has none.
    bool FillCancelConfirm(TradeOrderPopupWnd& popup, int row) const;

public slots:
    void slotGetDatas(QVector<QStringList> datas, QVector<EntrustInfos> infos);
    void slotViewClicked(const QModelIndex& index);
    void slotViewDoubleClicked(const QModelIndex& index);

private:
    // The cancel confirmation and the details are modal popups of this list: they go with it
    // (a fast-trade window closed meanwhile sends nothing), one at a time.
    void StartCancel(int row);
    void ShowDetails(int row);
    // Brings an open popup of the list forward; false when none is open.
    bool RaiseOpenPopup() const;

    QVector<EntrustInfos> m_records;
    QPointer<QWidget> m_popup;
};
