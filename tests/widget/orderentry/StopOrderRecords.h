/*
 * Builds ready-made stop-order records that tests hand to the stub observer, one for a stock and
 * one for a futures contract. Both leave the take-profit, stop-loss and trigger prices unset, so a
 * test either fills them in or sees what the panel makes of a record without prices. Each call
 * returns a fresh record by value, which a test can change without affecting others.
 */
#pragma once

// Stop-order records as the stop-order observer fills them for a chosen position.

#include "SStopProfitLoss.h"

namespace WidgetTest {

// A long US stock position of 300 shares at 100, lot 1; day order, both legs.
inline SStopProfitLoss StockStopRecord()
{
    SStopProfitLoss record;
    record.assetTypeName = QStringLiteral("股票");
    record.assetType = QStringLiteral("Stock");
    record.instrumentId = QStringLiteral("AAPL.US");
    record.instrumentName = QStringLiteral("苹果");
    record.exchange = QStringLiteral("NASDAQ");
    record.code = QStringLiteral("AAPL");
    record.market = QStringLiteral("US");
    record.stopTypeKey = QStringLiteral("OCO");
    record.quantity = QStringLiteral("300");
    // 1 is a sell: a long position is closed by selling. The name in the next line has to agree
    // with it.
    record.side = 1;
    record.sideName = QStringLiteral("卖出");
    record.validityKey = QStringLiteral("DayOrder");
    record.validityName = QStringLiteral("当日有效");
    record.positionQuantity = QStringLiteral("300");
    record.lastPrice = 100.0;
    record.lotSize = 1;
    return record;
}

// A futures position of two contracts; the side follows the sign of the position.
inline SStopProfitLoss FuturesStopRecord(const QString& product, double lastPrice, double tick, bool longPosition)
{
    SStopProfitLoss record;
    record.assetTypeName = QStringLiteral("期货");
    record.assetType = QStringLiteral("ContractFutures");
    // The product HSI gives the id HSI2612.FU, the code HSI2612 and the name HSI期货.
    record.instrumentId = product + QStringLiteral("2612.FU");
    record.instrumentName = product + QStringLiteral("期货");
    record.productCode = product;
    record.exchange = QStringLiteral("HKEX");
    record.code = product + QStringLiteral("2612");
    record.market = QStringLiteral("FU");
    record.stopTypeKey = QStringLiteral("OCO");
    record.quantity = QStringLiteral("2");
    // Side, side name and the sign of the position quantity all follow longPosition: a long 2 is
    // closed by a sell, a short −2 by a buy.
    record.side = longPosition ? 1 : 0;
    record.sideName = longPosition ? QStringLiteral("卖出") : QStringLiteral("买入");
    record.validityKey = QStringLiteral("DayOrder");
    record.validityName = QStringLiteral("当日有效");
    record.positionQuantity = longPosition ? QStringLiteral("2") : QStringLiteral("-2");
    record.lastPrice = lastPrice;
    record.contractMultiplier = 50;
    record.contractSizeText = QStringLiteral("50港元/点");
    // All three prices move in the same tick.
    record.takeProfitStep = record.stopLossStep = record.triggerStep = {tick, tick};
    record.lotSize = 1;
    return record;
}

} // namespace WidgetTest
