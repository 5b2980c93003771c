#pragma once

// The parameters of one stop-profit/stop-loss order on an open ST position, held by the
// trade observer of stop orders and edited in place by the stop-order panel. Texts start
// empty, except exchange, code and market, which stay null until a position is chosen.

#include <QMetaType>
#include <QPair>
#include <QString>

struct SStopProfitLoss
{
    QString assetTypeName = QStringLiteral("");        // "股票", "差价合约", "期货"
    QString assetType = QStringLiteral("");            // "Stock", "CfdOnStock", "ContractFutures"
    QString instrumentId = QStringLiteral("");         // code "." trade market
    QString instrumentName = QStringLiteral("");
    QString marketName = QStringLiteral("");
    QString productCode = QStringLiteral("");          // futures product such as "HSI"
    QString exchange;             // null until a position is chosen
    QString code;                 // null until a position is chosen
    QString market;               // trade market, null until a position is chosen
    int stopType = 2;             // 0 take-profit, 1 stop-loss, 2 both
    QString stopTypeKey = QStringLiteral("");          // "Limit", "StopLimit", "OCO"
    QString takeProfitPrice = QStringLiteral("0.0");
    QString stopLossPrice = QStringLiteral("0.0");
    QString stopLossTriggerPrice = QStringLiteral("0.0");
    QString quantity = QStringLiteral("0");
    int side = 0;                 // 1 sell (long position), 0 buy (short position)
    QString sideName = QStringLiteral("");
    int validity = 0;             // 0 day order, 1 good till cancelled
    QString validityKey = QStringLiteral("");
    QString validityName = QStringLiteral("");
    QString positionQuantity = QStringLiteral("0"); // negative for a short position
    QString positionCost = QStringLiteral("0.0");
    double lastPrice = 0;
    double contractMultiplier = 0;
    QString contractSizeText = QStringLiteral("");
    QPair<double, double> takeProfitStep{0.01, 0.01}; // down, up
    QPair<double, double> stopLossStep{0.01, 0.01};
    QPair<double, double> triggerStep{0.01, 0.01};
    int lotSize = 0;
};

Q_DECLARE_METATYPE(SStopProfitLoss)
