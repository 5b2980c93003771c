#pragma once

// The payloads of the account observers, read in place by the account panels. Amounts are
// texts with two decimals unless noted.

#include "kestwidget_export.h"

#include <QMetaType>
#include <QString>

#include <string>

// Standard and global accounts: the figures in Hong Kong dollars and, divided by the
// reply's rate, in US dollars.
struct AccountInfo
{
    int accountType = -1; // 0 cash ("C"), 1 margin ("M")
    int riskGrade = 0;
    double rate = 1;
    QString netAssetsHkd = QStringLiteral("0.00");
    QString marketValueHkd = QStringLiteral("0.00");
    QString positionProfitHkd = QStringLiteral("0.00");
    QString buyingPowerHkd = QStringLiteral("0.00");
    QString availableCashHkd = QStringLiteral("0.00");
    QString frozenFundsHkd = QStringLiteral("0.00");
    QString collateralValueHkd = QStringLiteral("0.00");
    QString arrearsHkd = QStringLiteral("0.00");
    QString netAssetsUsd = QStringLiteral("0.00");
    QString marketValueUsd = QStringLiteral("0.00");
    QString positionProfitUsd = QStringLiteral("0.00");
    QString buyingPowerUsd = QStringLiteral("0.00");
    QString availableCashUsd = QStringLiteral("0.00");
    QString frozenFundsUsd = QStringLiteral("0.00");
    QString collateralValueUsd = QStringLiteral("0.00");
    QString arrearsUsd = QStringLiteral("0.00");
};

struct IBAccountInfo
{
    int accountType = -1;
    int riskGrade = 0;
    QString intradayRisk = QStringLiteral("0.00");
    QString overnightRisk = QStringLiteral("0.00");
    QString arrearsAmount = QStringLiteral("0.00");
    QString netAssets = QStringLiteral("0.00");
    QString longMarketValue = QStringLiteral("0.00");
    QString shortMarketValue = QStringLiteral("0.00");
    QString cash = QStringLiteral("0.00");
    QString buyingPower = QStringLiteral("0.00");
    QString positionProfit = QStringLiteral("0.00");
    bool hasArrears = false;
    double accruedCash = 0;
    QString baseCurrencyName;
    QString tPlus0;
};

struct STAccountInfo
{
    int accountType = -1;
    int riskGrade = 0;
    QString marginUsage = QStringLiteral("0.00");
    QString totalAssets = QStringLiteral("0.00");
    QString stockMarketValue = QStringLiteral("0.00");
    QString stockProfit = QStringLiteral("0.00");
    QString derivativeProfit = QStringLiteral("0.00");
    QString positionProfit = QStringLiteral("0.00");
    QString derivativeLongValue = QStringLiteral("0.00");
    QString derivativeShortValue = QStringLiteral("0.00");
    QString derivativeGrossValue = QStringLiteral("0.00");
    QString costToClose = QStringLiteral("0.00");
    QString availableCash = QStringLiteral("0.00");
    QString availableMargin = QStringLiteral("0.00");
    QString usedMaintenanceMargin = QStringLiteral("0.00");
    QString availableMaintenanceMargin = QStringLiteral("0.00");
    QString baseCurrencyName;
    QString unrealizedMarginProfit = QStringLiteral("0.00");
};

Q_DECLARE_METATYPE(AccountInfo)
Q_DECLARE_METATYPE(IBAccountInfo)
Q_DECLARE_METATYPE(STAccountInfo)

// Registers the payload records and SStopProfitLoss under their own names; once is enough,
// later calls do nothing.
KESTWIDGET_EXPORT void RegisterObserverPayloadTypes();

// An amount the observers compute, as they store it: rounded to the cent in the C locale
// (4692.1875 gives "4692.19", 2.5 gives "2.50").
KESTWIDGET_EXPORT QString ObserverAmountText(double value);
// A reply text read in the C locale; a text that is not a finite number counts 0.
KESTWIDGET_EXPORT double ObserverNumber(const QString& text);
KESTWIDGET_EXPORT double ObserverNumber(const std::string& text);
// An amount as the panels show it (its ObserverAmountText): a sum of such amounts is the
// sum of the figures shown.
KESTWIDGET_EXPORT double ObserverShown(double value);
KESTWIDGET_EXPORT double ObserverShown(const QString& text);
