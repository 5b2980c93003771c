#pragma once

#include "CBaseHistoryView.h"

// History deals of the current account between two dates: the rows of
// CBaseDataManage::sigHistDeal (whichever page asked), 8 columns (9 on the ST account);
// "暂无成交记录" without rows.
class KESTWIDGET_EXPORT HistoryDealView : public CBaseHistoryView
{
    Q_OBJECT

public:
    explicit HistoryDealView(QWidget* parent = nullptr, TodayClock today = {});

protected:
    void Ask(const QString& fromDate, const QString& toDate) override;
};
