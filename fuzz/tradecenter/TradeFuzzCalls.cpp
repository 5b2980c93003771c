/*
 * Fills one shared set in a fixed order: the calls are registered first, then each request is
 * created from that same registry.
 */
#include "TradeFuzzCalls.h"

#include <QCoreApplication>

TradeFuzz::Calls& TradeFuzz::TheCalls()
{
    // Never deleted, so nothing in it is destroyed at exit.
    static Calls* const calls = [] {
        auto* made = new Calls;
        const auto noAddress = [](ApiUrlCfg::ApiUrlSection, const std::string&) { return std::string(); };
        TradeCalls::RegisterAll(*made->registry, noAddress);
        for (const TradeCall& call : TradeCalls::All())
            made->requests.push_back(&call.newRequest(*made->registry));
        return made;
    }();
    return *calls;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    TradeFuzz::TheCalls();
    return 0;
}
