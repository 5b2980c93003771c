#pragma once

#include "CBaseRecordView.h"

// Today's deals of the current account: the rows of CBaseDataManage::sigTodayDeal, 8
// columns (9 on the ST account, the asset type second); "暂无成交" without rows.
class KESTWIDGET_EXPORT TodayDealView : public CBaseRecordView
{
    Q_OBJECT

public:
    explicit TodayDealView(QWidget* parent = nullptr);

    // Asks the account's back end for today's deals.
    void reqTodayDeal();

public slots:
    void slotGetDatas(QVector<QStringList> rows);
};
