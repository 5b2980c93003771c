#pragma once

// Selectors of the mainland instrument list, shared by its request and its reply so that
// a caller asks the reply for what it requested. Both hold plain int values: a request
// may carry a value outside the named ones (-1 for "any" trade-able state, say).
namespace GetList {

enum Exchange : int {
    ALL = -1, // both exchanges
    SHA = 0,
    SZA = 1,
};

enum TradeAble : int {
    NOT_TRADE_ABLE = 0, // the reply rows' trade-able text "0"
    TRADE_ABLE = 1,     // ... and "1"
};

} // namespace GetList
