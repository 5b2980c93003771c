#pragma once

#include "CBaseTradeMode.h"

// The models of the fast-trade window's today's orders (8 packed columns, see
// CBaseDataManage::BuildFastTodayList). Cells show the row's text, empty cells and the
// last column blank; columns 2 to 5 are aligned right, column 6 left, the others centred.
class KESTWIDGET_EXPORT FastTodayEntrustModeST : public CBaseTradeMode
{
    Q_OBJECT
public:
    explicit FastTodayEntrustModeST(QObject* parent = nullptr);
    QVariant cellText(int row, int column) const override;
    int Alignment(int column) const override;
};

// The same cells for the standard, global and IB accounts; only its header centres
// column 6 as well.
class KESTWIDGET_EXPORT FastTodayEntrustModeWorld : public FastTodayEntrustModeST
{
    Q_OBJECT
public:
    explicit FastTodayEntrustModeWorld(QObject* parent = nullptr);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};
