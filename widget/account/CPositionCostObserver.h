#pragma once

#include "CBasePositionCostObserver.h"
#include "kestwidget_export.h"

// The position cost of the standard and global accounts, from their portfolio.
class KESTWIDGET_EXPORT CPositionCostObserver : public CBasePositionCostObserver
{
    Q_OBJECT
public:
    explicit CPositionCostObserver(QObject* parent = nullptr);
    ~CPositionCostObserver() override;

    void RequestData() override;

public slots:
    void SltUpdateData();
};
