#pragma once

#include "CBaseAccountObserver.h"
#include "kestwidget_export.h"

// The observer of the standard and global accounts; payload AccountInfo. Refreshed by the
// trade page's detail refresh and by the position lists' totals.
class KESTWIDGET_EXPORT CAccountObserver : public CBaseAccountObserver
{
    Q_OBJECT

public:
    explicit CAccountObserver(QObject* parent = nullptr);
    ~CAccountObserver() override;

    void RequestData() override;

public slots:
    void SltUpdateData() override;
    void SltPositionAmount(double amount, double loan_amount, double margin_amount, double profit);

private:
    double m_amount = 0;
    double m_loanAmount = 0;
    double m_profit = 0;
};
