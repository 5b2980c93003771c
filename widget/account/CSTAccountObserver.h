#pragma once

#include "CBaseAccountObserver.h"
#include "kestwidget_export.h"

// The observer of the ST account; payload STAccountInfo. Asks only once the trade login
// gave a trade token; its first accepted reply also asks, once in its life, for the
// risk-grade tip.
class KESTWIDGET_EXPORT CSTAccountObserver : public CBaseAccountObserver
{
    Q_OBJECT

public:
    explicit CSTAccountObserver(QObject* parent = nullptr);
    ~CSTAccountObserver() override;

    void RequestData() override;

signals:
    void SigSafeGradeTip();

public slots:
    void SltUpdateData();
    // Stock market value, derivative long and short value, stock profit, derivative profit.
    void SltPositionAmount(double, double dc_long_amount, double dc_short_amount, double, double dc_profit);

private:
    bool m_tipSent = false;
    double m_stockAmount = 0;
    double m_longAmount = 0;
    double m_shortAmount = 0;
    double m_stockProfit = 0;
    double m_derivativeProfit = 0;
};
