#pragma once

#include "kestwidget_export.h"

#include <QObject>

// The base of the position-cost observers: asks the broker's back end for the user's
// positions and emits the average cost of the shown instrument's position, which the
// chart feeders draw as the cost line. One observer per process, held by
// CPositionCostCenter.
class KESTWIDGET_EXPORT CBasePositionCostObserver : public QObject
{
    Q_OBJECT
public:
    CBasePositionCostObserver();
    ~CBasePositionCostObserver() override;

    // Starts the request whose answer ends in SigUpdatePositionCost; the base asks nothing.
    virtual void RequestData();

signals:
    void SigUpdatePositionCost(double positionCost);
};
