/*
 * Compares instruments by exchange and code; a quote record is first turned into a key, so both
 * functions follow one rule.
 */
#include "CurrentTradeInstrument.h"

#include "CGlobalVar.h"
#include "CHkCode.h"
#include "MarketTables.h"
#include "VornQtQuoteDataCenterCommonInfo.h"

bool IsCurrentTradeInstrument(const VornQtQuoteDataCenterCommonInfo& info)
{
    return IsSameTradeInstrument(
        instrument_key(QString::fromStdString(info.exchange), QString::fromStdString(info.code)),
        CGlobalVar::GetInstance()->GetCurTradeInstrument());
}

bool IsSameTradeInstrument(const instrument_key& a, const instrument_key& b)
{
    // The exchanges must match exactly, case included; only the table lookup below ignores case.
    if (a.code.isEmpty() || a.exchange != b.exchange)
        return false;
    if (ExchangeToTradeMarket.value(a.exchange.toUpper()) == QLatin1String("HKEX"))
        return CHkCode::ToTradeCode(a.code) == CHkCode::ToTradeCode(b.code);
    return a.code == b.code;
}
