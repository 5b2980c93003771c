#pragma once

#include <cstdint>

// Enumerations carried by the records of the quote replies, with the numbers of the quote
// protocol's lists; 0 means that the row did not carry the field. Each type is 32-bit, so
// a number outside the named ones is kept as the server sent it.
namespace Tavrel::DataModule::Quote {

// The protocol's TypeOrderDirection: the side that started the last trade.
enum VexaDataModuleQuoteTypeOrderDirection : int32_t {
    Order_In = 1,
    Order_Out = 2,
    Order_Neutral = 3,
};

// The protocol's TypeInstStatus: the trading state of an instrument.
enum VexaDataModuleQuoteInstStatusType : int32_t {
    TypeInst_Trade_Invalid = 1,
    TypeInst_Trade_Start = 2,
    TypeInst_Trade_Ing = 3,
    TypeInst_Trade_Close = 4,
    TypeInst_Trade_Rest = 5,
    TypeInst_Trade_Halted = 6,
    TypeInst_Trade_OpenAuction = 7,
    TypeInst_Trade_VolatilityAuction = 8,
    TypeInst_Trade_IntradayAuction = 9,
    TypeInst_Trade_ClosingAuction = 10,
    TypeInst_Trade_NoActiveSession = 11,
    TypeInst_Trade_PreMarket = 12,
    TypeInst_Trade_PostMarket = 13,
    TypeInst_Trade_IntradayClose = 14,
    TypeInst_Trade_QuotationOnly = 15,
    TypeInst_Trade_Halted_OneHour = 16,
    TypeInst_Trade_Halted_OneDay = 17,
    TypeInst_Trade_Halted_Continuity = 18,
    TypeInst_Trade_Halted_Middle = 19,
    TypeInst_Trade_Halted_HalfDay = 20,
    TypeInst_Trade_Pause = 21,
};

// The protocol's TrendDirection of a K-line indicator signal.
enum VexaDataModuleQuoteKLineIndicatTrendDirection : int32_t {
    TrendUp = 1,
    TrendDown = 2,
};

// The protocol's BuySellType of a K-line indicator signal.
enum VexaDataModuleQuoteKLineIndicatBuySellType : int32_t {
    BuyPoint = 1,
    SellPoint = 2,
};

// The protocol's TrendInfo of a K-line indicator signal.
enum VexaDataModuleQuoteKLineIndicatTrendInfo : int32_t {
    TrendInfoUp = 1,
    TrendInfoDown = 2,
    TrendInfoShock = 3,
};

// The protocol's ChangeFormType of a K-line indicator signal.
enum VexaDataModuleQuoteKLineIndicatChangeFormType : int32_t {
    AppendForm = 1,
    ReduceForm = 2,
};

} // namespace Tavrel::DataModule::Quote
