#pragma once

// What the trade reply fuzz targets share: a registry with every call registered and
// one unsent request per call, made once for the whole run. TradeFuzzCalls.cpp also
// gives the targets their LLVMFuzzerInitialize.
#include "CHttpDataComponent.h"
#include "CTradeRequest.h"
#include "CTradeResponse.h"
#include "TradeCallTable.h"
#include "TradeReplyAccess.h"

#include <memory>
#include <string>
#include <vector>

namespace TradeFuzz {

struct Calls
{
    std::shared_ptr<CHttpDataComponent> registry = std::make_shared<CHttpDataComponent>();
    std::vector<CTradeRequest*> requests; // in the order of TradeCalls::All()
};

// Made at the first call; LLVMFuzzerInitialize makes it, after the application object
// the readers need.
Calls& TheCalls();

} // namespace TradeFuzz
