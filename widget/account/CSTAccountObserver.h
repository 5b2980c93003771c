#pragma once

#include "CBaseAccountObserver.h"
#include "kestwidget_export.h"

#include <optional>

class CRspPortfolioST;

// The observer of the ST account; payload STAccountInfo. Asks only once the trade login
// gave a trade token; its first accepted reply also asks, once in its life, for the
// risk-grade tip.
//
// Once the position lists have told their totals, the figures that are formulas of the
// prices follow them as the stock market value does, to the cent of the figures shown:
// derivatives' profit = the open positions' profit + the closed, unsettled amount of the
// last reply; net assets = stock market value + cash + derivatives' profit, the cash being
// the reply's "total_cash" (its available cash where it gives none: a waiting order moves
// no net assets, whichever of the two it comes off); the
// available margin and available maintenance margin move by what the stock market value and
// the open derivatives' profit moved since the reply (its "total_mkt_value" and
// "unrealized_margin_open_pl"; a reply without them leaves the margins as it gave them), and
// the risk value is used / (available + used) maintenance margin. The used maintenance
// margin stays as the last reply gave it: the positions carry no margin rates.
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
    // The last accepted reply's figures that the totals move from.
    struct ReplyFigures
    {
        bool known = false;
        double cash = 0;
        double closedProfit = 0;
        double availableMargin = 0;
        double availableMaintenance = 0;
        double firstThreshold = 0;
        double secondThreshold = 0;
        QString usage; // the risk value as sent
        // Stock market value + open derivatives' profit as the reply counted them.
        std::optional<double> pricedPart;
    };

    static double CashOf(const CRspPortfolioST& reply);
    static std::optional<double> PricedPartOf(const CRspPortfolioST& reply);

    // The figures that follow the position totals, from the totals stored last.
    void ApplyTotals();
    // The risk grade of a margin usage by the last reply's thresholds.
    int GradeOf(double usage) const;

    ReplyFigures m_reply;
    bool m_tipSent = false;
    bool m_totalsKnown = false;
    double m_stockAmount = 0;
    double m_longAmount = 0;
    double m_shortAmount = 0;
    double m_stockProfit = 0;
    double m_derivativeProfit = 0;
};
