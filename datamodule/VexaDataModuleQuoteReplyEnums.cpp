/*
 * Checks at compile time that the enumerations used by the reply records carry the same numbers as
 * the protobuf lists they mirror; nothing here runs. The reply readers convert between the two
 * with a plain cast, so equal numbers are what gives a received value its right name. Each
 * assertion compares enumerators of the same name through Same, ours unqualified and the
 * protocol's under quote::.
 */
#include "VexaDataModuleQuoteReplyEnums.h"

#include "quote/dyna.pb.h"
#include "quote/inststatus.pb.h"
#include "quote/klineindicat.pb.h"

// The record enumerations are the protocol's lists; a schema change that moves a number
// stops the build here.
namespace Tavrel::DataModule::Quote {

namespace {
// Taking both sides as int32_t turns two unrelated unscoped enumerations into plain integers
// before they are compared; a direct == between different enumeration types draws warnings and is
// deprecated in C++20.
constexpr bool Same(int32_t ours, int32_t protocols)
{
    return ours == protocols;
}
} // namespace

static_assert(Same(Order_In, quote::Order_In) && Same(Order_Out, quote::Order_Out)
              && Same(Order_Neutral, quote::Order_Neutral));

static_assert(Same(TypeInst_Trade_Invalid, quote::TypeInst_Trade_Invalid)
              && Same(TypeInst_Trade_Start, quote::TypeInst_Trade_Start)
              && Same(TypeInst_Trade_Ing, quote::TypeInst_Trade_Ing)
              && Same(TypeInst_Trade_Close, quote::TypeInst_Trade_Close)
              && Same(TypeInst_Trade_Rest, quote::TypeInst_Trade_Rest)
              && Same(TypeInst_Trade_Halted, quote::TypeInst_Trade_Halted)
              && Same(TypeInst_Trade_OpenAuction, quote::TypeInst_Trade_OpenAuction)
              && Same(TypeInst_Trade_VolatilityAuction, quote::TypeInst_Trade_VolatilityAuction)
              && Same(TypeInst_Trade_IntradayAuction, quote::TypeInst_Trade_IntradayAuction)
              && Same(TypeInst_Trade_ClosingAuction, quote::TypeInst_Trade_ClosingAuction)
              && Same(TypeInst_Trade_NoActiveSession, quote::TypeInst_Trade_NoActiveSession)
              && Same(TypeInst_Trade_PreMarket, quote::TypeInst_Trade_PreMarket)
              && Same(TypeInst_Trade_PostMarket, quote::TypeInst_Trade_PostMarket)
              && Same(TypeInst_Trade_IntradayClose, quote::TypeInst_Trade_IntradayClose)
              && Same(TypeInst_Trade_QuotationOnly, quote::TypeInst_Trade_QuotationOnly)
              && Same(TypeInst_Trade_Halted_OneHour, quote::TypeInst_Trade_Halted_OneHour)
              && Same(TypeInst_Trade_Halted_OneDay, quote::TypeInst_Trade_Halted_OneDay)
              && Same(TypeInst_Trade_Halted_Continuity, quote::TypeInst_Trade_Halted_Continuity)
              && Same(TypeInst_Trade_Halted_Middle, quote::TypeInst_Trade_Halted_Middle)
              && Same(TypeInst_Trade_Halted_HalfDay, quote::TypeInst_Trade_Halted_HalfDay)
              && Same(TypeInst_Trade_Pause, quote::TypeInst_Trade_Pause));
// Pins the ends of the protocol's list as well. The checks above cover 1 to 21 without a gap, so a
// state the schema adds, say 22, moves TypeInstStatus_MAX and stops the build here even though
// every older number still matches.
static_assert(Same(quote::TypeInstStatus_MIN, TypeInst_Trade_Invalid) && Same(quote::TypeInstStatus_MAX, TypeInst_Trade_Pause));

static_assert(Same(TrendUp, quote::TrendUp) && Same(TrendDown, quote::TrendDown));
static_assert(Same(BuyPoint, quote::BuyPoint) && Same(SellPoint, quote::SellPoint));
static_assert(Same(TrendInfoUp, quote::TrendInfoUp) && Same(TrendInfoDown, quote::TrendInfoDown)
              && Same(TrendInfoShock, quote::TrendInfoShock));
static_assert(Same(AppendForm, quote::AppendForm) && Same(ReduceForm, quote::ReduceForm));

} // namespace Tavrel::DataModule::Quote
