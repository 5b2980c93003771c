/*
 * Converts Hong Kong codes between their shorter and longer spellings by adding or removing
 * leading zeros; an exchange's market group, where one is given, decides whether the code is
 * touched.
 */
#include "CHkCode.h"

#include "MarketTables.h"

QString CHkCode::ToQuoteCode(const QString& exchange, const QString& code)
{
    // Only the five-digit form is shortened: "0700" is already the server's code.
    if (code.size() > 4 && code.startsWith(QLatin1Char('0')) && IsHongKong(exchange))
        return code.mid(1);
    return code;
}

QString CHkCode::ToListCode(const QString& exchange, const QString& code)
{
    // The emptiness test keeps an empty code from becoming "0".
    if (!code.isEmpty() && code.size() <= 4 && IsHongKong(exchange.toUpper()))
        return QLatin1Char('0') + code;
    return code;
}

QString CHkCode::ToWebCode(const QString& code)
{
    return QLatin1Char('0') + code;
}

bool CHkCode::IsHongKong(const QString& exchange)
{
    return ExchangeToMarket.value(exchange) == QLatin1String("HKEX");
}

QString CHkCode::ToTradeCode(const QString& code)
{
    constexpr int kTradeDigits = 5;
    if (code.isEmpty() || code.size() >= kTradeDigits)
        return code;
    for (const QChar c : code) {
        // Compares with ASCII digits, so digits of other scripts leave the code unpadded.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return code;
    }
    return code.rightJustified(kTradeDigits, QLatin1Char('0'));
}
