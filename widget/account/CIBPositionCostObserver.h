#pragma once

#include "CBasePositionCostObserver.h"
#include "kestwidget_export.h"

// The position cost of the IB account, from its portfolio.
class KESTWIDGET_EXPORT CIBPositionCostObserver : public CBasePositionCostObserver
{
    Q_OBJECT
public:
    explicit CIBPositionCostObserver(QObject* parent = nullptr);
    ~CIBPositionCostObserver() override;

    void RequestData() override;

public slots:
    void SltUpdateData();
};
