#pragma once

#include "CBasePositionCostObserver.h"
#include "kestwidget_export.h"

// The position cost of the ST account, from its portfolio; asks only after the trade login.
class KESTWIDGET_EXPORT CSTPositionCostObserver : public CBasePositionCostObserver
{
    Q_OBJECT
public:
    explicit CSTPositionCostObserver(QObject* parent = nullptr);
    ~CSTPositionCostObserver() override;

    void RequestData() override;

public slots:
    void SltUpdateData();
};
