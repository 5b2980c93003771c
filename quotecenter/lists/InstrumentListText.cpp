/*
 * Splits a list text at its dots and builds the instrument key, taking the exchange from the text
 * or from the market table.
 */
#include "InstrumentListText.h"

#include "MarketTables.h"

namespace {

bool NamesExchange(Market::EMarketType type)
{
    return type >= Market::SELECT_CHINA && type <= Market::SECTOR_HK;
}

} // namespace

bool InstrumentKeyOfListText(const std::string& text, Market::EMarketType type, instrument_key& key)
{
    const std::size_t dot = text.find('.');
    // Without a dot the whole text is the code; ".SZ" gives an empty code and is refused.
    const std::string code = text.substr(0, dot);
    if (code.empty())
        return false;
    std::string exchange;
    if (NamesExchange(type)) {
        if (dot == std::string::npos)
            return false;
        // The part between the first and a second ".", as a split at every "." gives it.
        const std::size_t end = text.find('.', dot + 1);
        // For "000001.SZ.X" the dots are at 6 and 9, so two characters, "SZ", are taken.
        exchange = text.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1);
        if (exchange.empty())
            return false;
    } else {
        exchange = MarketTypeCodeMap[type];
    }
    key = instrument_key(QString::fromStdString(exchange), QString::fromStdString(code));
    return true;
}
