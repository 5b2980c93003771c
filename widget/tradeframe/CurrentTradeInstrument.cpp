#include "CurrentTradeInstrument.h"

#include "CGlobalVar.h"
#include "CHkCode.h"
#include "MarketTables.h"
#include "VornQtQuoteDataCenterCommonInfo.h"

bool IsCurrentTradeInstrument(const VornQtQuoteDataCenterCommonInfo& info)
{
    const instrument_key& current = CGlobalVar::GetInstance()->GetCurTradeInstrument();
    const QString exchange = QString::fromStdString(info.exchange);
    const QString code = QString::fromStdString(info.code);
    if (code.isEmpty() || exchange != current.exchange)
        return false;
    if (ExchangeToTradeMarket.value(exchange.toUpper()) == QLatin1String("HKEX"))
        return CHkCode::ToTradeCode(code) == CHkCode::ToTradeCode(current.code);
    return code == current.code;
}
