#pragma once

#include "CBaseTabBar.h"
#include "kestwidget_export.h"

// The tabs of the fast-trade window, one per entry of FastTradeTabNames with the entry's
// key as id; the account tab is current at first.
class KESTWIDGET_EXPORT CFastTradeTabBar : public CBaseTabBar
{
    Q_OBJECT

public:
    explicit CFastTradeTabBar(QWidget* parent = nullptr);

    // The caption with a count, "持仓(3)"; an unknown id changes nothing.
    void SetCount(int id, int count);
};
