#pragma once

namespace OrderAdd {

// bs_flag of a new order or charge request: no side given yet. A request whose side
// is not one of its class's two values is refused, never sent as a buy.
constexpr int NoSide = -1;

// Order kinds of the order panels; each back end writes them with its own texts.
enum OrderType : int {
    UsLimit = 1,            // standard and global panel; limit on the ST panel
    UsMarket = 2,           // standard and global panel; market on the ST panel
    UsMarketIB = 3,
    UsLimitIB = 4,
    HkLimit = 5,
    HkEnhancedLimit = 6,
    HkAuctionLimit = 7,
    HkMarket = 8,
    HkMarketIB = 9,
    HkLimitIB = 10,
    HkAuctionLimitIB = 11,
    OtherLimit = 12,        // the mainland markets
    OtherLimitIB = 13,
};

} // namespace OrderAdd
