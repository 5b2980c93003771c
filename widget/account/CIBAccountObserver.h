#pragma once

#include "CBaseAccountObserver.h"
#include "kestwidget_export.h"

// The observer of the IB account; payload IBAccountInfo. Its first accepted reply also
// asks, once in its life, for the risk-grade tip.
class KESTWIDGET_EXPORT CIBAccountObserver : public CBaseAccountObserver
{
    Q_OBJECT

public:
    explicit CIBAccountObserver(QObject* parent = nullptr);
    ~CIBAccountObserver() override;

    void RequestData() override;

signals:
    void SigSafeGradeTip();

public slots:
    void SltUpdateData() override;
    void SltPositionAmount(double amount, double loan_amount, double margin_amount, double profit);

private:
    bool m_tipSent = false;
    double m_amount = 0;
    double m_marginAmount = 0;
    double m_profit = 0;
};
