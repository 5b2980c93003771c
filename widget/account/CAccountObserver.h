#pragma once

#include "CBaseAccountObserver.h"
#include "kestwidget_export.h"

#include <QPair>
#include <QString>

// The observer of the standard and global accounts; payload AccountInfo. Refreshed by the
// trade page's detail refresh and by the position lists' totals.
//
// Net assets add the figures shown beside them, to the cent. Once the lists have told their
// totals, a margin account's buying power is its available cash + its collateral value (what
// its shares pledge, which the lists value at the prices of now), as its explanation says,
// never below zero; before that, and on a cash account, it is the reply's.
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
    // The members that follow the position totals, from the totals stored last.
    void ApplyTotals();

    bool m_totalsKnown = false;
    // The last reply's buying power, in Hong Kong and US dollars.
    QPair<QString, QString> m_replyBuyingPower{QStringLiteral("0.00"), QStringLiteral("0.00")};
    double m_amount = 0;
    double m_loanAmount = 0;
    double m_profit = 0;
};
