#pragma once

#include "CBaseHistoryView.h"

// History orders of the current account between two dates: the rows of
// CBaseDataManage::sigHistAll (whichever page asked), 8 columns (9 on the ST account);
// "暂无委托记录" without rows.
class KESTWIDGET_EXPORT HistoryEntrustView : public CBaseHistoryView
{
    Q_OBJECT

public:
    explicit HistoryEntrustView(QWidget* parent = nullptr, TodayClock today = {});

protected:
    void Ask(const QString& fromDate, const QString& toDate) override;
};
