#pragma once

namespace OrderAdd {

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
