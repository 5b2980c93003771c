#pragma once

#include "CBaseAccountObserver.h"
#include "kestwidget_export.h"

// The observer of the ST account; payload STAccountInfo. Asks only once the trade login
// gave a trade token; its first accepted reply also asks, once in its life, for the
// risk-grade tip.
//
// Once the position lists have told their totals, the net assets and the derivatives'
// profit follow them as the stock market value does: net assets = stock market value +
// available cash + derivatives' profit, to the cent of the figures shown, whatever the
// last reply's figures were when prices moved since.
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
    void SltUpdateData() override;
    // Stock market value, derivative long and short value, stock profit, derivative profit.
    void SltPositionAmount(double, double dc_long_amount, double dc_short_amount, double, double dc_profit);

private:
    // The figures that follow the position totals, from the totals stored last.
    void ApplyTotals();

    bool m_tipSent = false;
    bool m_totalsKnown = false;
    double m_stockAmount = 0;
    double m_longAmount = 0;
    double m_shortAmount = 0;
    double m_stockProfit = 0;
    double m_derivativeProfit = 0;
};
