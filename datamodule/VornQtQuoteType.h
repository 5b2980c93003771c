#pragma once

#include <cstdint>

// Which history service a history request goes to. Any other value builds the query alone,
// without a service address in front.
enum VornQtQuoteType : int32_t {
    VornQtQuoteTypeHistory = 1,   // the history service of the configuration's historyUrl
    VornQtQuoteTypeHistoryV2 = 2, // the second protobuf history service
    VornQtQuoteTypeHistoryV2B = 3, // the same service
};
