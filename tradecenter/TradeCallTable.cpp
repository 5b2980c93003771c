/*
 * Turns pairs of request and response classes into a run-time table, through which code can
 * register a call, get its request or reach its response without naming the classes. Each row of
 * All goes through the TRADE_CALL macro to the Call template, which fills a TradeCall with the
 * class names, the address section and key, and three functions bound to that pair of types.
 * RegisterAll walks the rows in order, asks the caller's lookup for each address and runs the
 * row's registerCall on the registry. The table holds no registry of its own and is constant once
 * built.
 */
#include "TradeCallTable.h"

#include "CHttpDataComponent.h"
#include "TradeLog.h"

#include "CReqCashIO.h"
#include "CRspCashIO.h"
#include "CReqOrderDetail.h"
#include "CRspOrderDetail.h"
#include "CReqOrderActionUpdate.h"
#include "CRspOrderActionUpdate.h"
#include "CReqPayRechargeAuth.h"
#include "CRspPayRechargeAuth.h"
#include "CReqOrderActionCancel.h"
#include "CRspOrderActionCancel.h"
#include "CReqPortfolIO.h"
#include "CRspPortfolIO.h"
#include "CReqOrderCharge.h"
#include "CRspOrderCharge.h"
#include "CReqHistOrder.h"
#include "CRspHistOrder.h"
#include "CReqCashPosition.h"
#include "CRspCashPosition.h"
#include "CReqCashOut.h"
#include "CRspCashOut.h"
#include "CReqCashInfo.h"
#include "CRspCashInfo.h"
#include "CReqInApply.h"
#include "CRspInApply.h"
#include "CReqCashIn.h"
#include "CRspCashIn.h"
#include "CReqChgPwd.h"
#include "CRspChgPwd.h"
#include "CReqTodayOrder.h"
#include "CRspTodayOrder.h"
#include "CReqClientAuth.h"
#include "CRspClientAuth.h"
#include "CReqPortfolIOSymbol.h"
#include "CRspPortfolIOSymbol.h"
#include "CReqOrderAdd.h"
#include "CRspOrderAdd.h"
#include "CReqIPOOrders.h"
#include "CRspIPOOrders.h"
#include "CReqIPOAdd.h"
#include "CRspIPOAdd.h"
#include "CReqIPOCancel.h"
#include "CRspIPOCancel.h"
#include "CReqIPOLists.h"
#include "CRspIPOLists.h"
#include "CReqIPOFinishLists.h"
#include "CRspIPOFinishLists.h"
#include "CReqClient2ndAuth.h"
#include "CRspClient2ndAuth.h"
#include "CReqvalidateIDCard.h"
#include "CRspvalidateIDCard.h"
#include "CReqInstantRepayIB.h"
#include "CRspInstantRepayIB.h"
#include "CReqOrderAddIB.h"
#include "CRspOrderAddIB.h"
#include "CReqPortfolioSymbolIB.h"
#include "CRspPortfolioSymbolIB.h"
#include "CReqClientAuthIB.h"
#include "CRspClientAuthIB.h"
#include "CReqTodayOrderIB.h"
#include "CRspTodayOrderIB.h"
#include "CReqInitialPwdIB.h"
#include "CRspInitialPwdIB.h"
#include "CReqHistoryOrderIB.h"
#include "CRspHistoryOrderIB.h"
#include "CReqIsOpenIB.h"
#include "CRspIsOpenIB.h"
#include "CReqIndexIB.h"
#include "CRspIndexIB.h"
#include "CReqPortfolioIB.h"
#include "CRspPortfolioIB.h"
#include "CReqSwapIB.h"
#include "CRspSwapIB.h"
#include "CReqCcyexchangesIB.h"
#include "CRspCcyexchangesIB.h"
#include "CReqCcyordersIB.h"
#include "CRspCcyordersIB.h"
#include "CReqOrderActionCancelIB.h"
#include "CRspOrderActionCancelIB.h"
#include "CReqCcyrateIB.h"
#include "CRspCcyrateIB.h"
#include "CReqOrderDetailIB.h"
#include "CRspOrderDetailIB.h"
#include "CReqChgPwdIB.h"
#include "CRspChgPwdIB.h"
#include "CReqOpenCount.h"
#include "CRspOpenCount.h"
#include "CReqOrderAddST.h"
#include "CRspOrderAddST.h"
#include "CReqPlOrderAddST.h"
#include "CRspPlOrderAddST.h"
#include "CReqClientAuthST.h"
#include "CRspClientAuthST.h"
#include "CReqPortfolioSymbolST.h"
#include "CRspPortfolioSymbolST.h"
#include "CReqTodayOrderST.h"
#include "CRspTodayOrderST.h"
#include "CReqInitialPwdST.h"
#include "CRspInitialPwdST.h"
#include "CReqHistoryOrderST.h"
#include "CRspHistoryOrderST.h"
#include "CReqPortfolioST.h"
#include "CRspPortfolioST.h"
#include "CReqOrderActionCancelST.h"
#include "CRspOrderActionCancelST.h"
#include "CReqMessageListsST.h"
#include "CRspMessageListsST.h"
#include "CReqOrderDetailST.h"
#include "CRspOrderDetailST.h"
#include "CReqAccountsST.h"
#include "CRspAccountsST.h"
#include "CReqCashIOST.h"
#include "CRspCashIOST.h"
#include "CReqInfoST.h"
#include "CRspInfoST.h"
#include "CReqReadST.h"
#include "CRspReadST.h"
#include "CReqChgPwdST.h"
#include "CRspChgPwdST.h"
#include "CReqCashInfoST.h"
#include "CRspCashInfoST.h"
#include "CReqResetPwd.h"
#include "CRspResetPwd.h"
#include "CReqUserIndexInfo.h"
#include "CRspUserIndexInfo.h"
#include "CReqHsgtUpgrade.h"
#include "CRspHsgtUpgrade.h"
#include "CReqTradeSetting.h"
#include "CRspTradeSetting.h"
#include "CReqImageCode.h"
#include "CRspImageCode.h"
#include "CReqVerifySms.h"
#include "CRspVerifySms.h"
#include "CReqVerify.h"
#include "CRspVerify.h"
#include "CReqForgetPwd.h"
#include "CRspForgetPwd.h"

namespace {

// The two classes are known only at compile time, so the row keeps them by way of the three
// lambdas below: each instantiation has its own set, with TReq and TRsp fixed inside. The lambdas
// capture nothing, which is what lets them convert to the plain function pointers of TradeCall;
// one that captured the key, say, would not compile here. What they work on comes in through their
// parameters.
template <class TReq, class TRsp>
TradeCall Call(const char* requestClass, const char* responseClass, ApiUrlCfg::ApiUrlSection section,
               const char* apiKey)
{
    // The values fill TradeCall's members by position, so their order must follow the struct's
    // declaration. The names and the key are stored as pointers, not copies, and have to outlive
    // the table, which string literals do. The first row gives "CReqCashIO", "CRspCashIO",
    // ApiUrlCfg::trade and "cashIo", then the functions tied to those two classes. The request is
    // returned as a CTradeRequest&, so a TReq that does not convert to that base fails to compile.
    return {requestClass,
            responseClass,
            section,
            apiKey,
            [](CHttpDataComponent& registry, const std::string& url) { registry.Register<TReq, TRsp>(url, true); },
            [](CHttpDataComponent& registry) -> CTradeRequest& { return registry.GetRequest<TReq>(); },
            [](CHttpDataComponent& registry) -> std::shared_ptr<CTradeResponse> {
                // The registry hands out a weak pointer; lock turns it into a shared one,
                // converted to the CTradeResponse base. The caller thereby keeps the response
                // alive for as long as it holds the result. When the response is already gone the
                // result is empty, so test it before use.
                return registry.GetResponse<TRsp>().lock();
            }};
}

// Names each class once, so that a row cannot pair a name with another class.
#define TRADE_CALL(Request, Response, section, apiKey) \
    Call<Request, Response>(#Request, #Response, ApiUrlCfg::section, apiKey)

} // namespace

namespace TradeCalls {

// The table is built on the first call and later calls return the same object, so references to
// its rows stay valid until static destruction. C++ runs that initialisation once even when
// several threads make the first call together.
const std::vector<TradeCall>& All()
{
    // A new call needs a row here and the includes of its two classes above; its place sets its
    // turn in the registration. The key cannot be worked out from the class name: CReqCashPosition
    // goes with "position", and CReqCashInfo with "cashinfo" but CReqCashInfoST with "cashInfoST".
    // The section is written bare, since the macro puts ApiUrlCfg:: in front. A misspelled key
    // still compiles and can show up only once its address is looked up.
    static const std::vector<TradeCall> calls{
        TRADE_CALL(CReqCashIO, CRspCashIO, trade, "cashIo"),
        TRADE_CALL(CReqOrderDetail, CRspOrderDetail, trade, "orderDetail"),
        TRADE_CALL(CReqOrderActionUpdate, CRspOrderActionUpdate, trade, "orderActionUpdate"),
        TRADE_CALL(CReqPayRechargeAuth, CRspPayRechargeAuth, trade, "PayRechargeAuth"),
        TRADE_CALL(CReqOrderActionCancel, CRspOrderActionCancel, trade, "orderActionCancel"),
        TRADE_CALL(CReqPortfolIO, CRspPortfolIO, trade, "portfolio"),
        TRADE_CALL(CReqOrderCharge, CRspOrderCharge, trade, "orderCharge"),
        TRADE_CALL(CReqHistOrder, CRspHistOrder, trade, "historyOrder"),
        TRADE_CALL(CReqCashPosition, CRspCashPosition, trade, "position"),
        TRADE_CALL(CReqCashOut, CRspCashOut, trade, "cashOut"),
        TRADE_CALL(CReqCashInfo, CRspCashInfo, trade, "cashinfo"),
        TRADE_CALL(CReqInApply, CRspInApply, trade, "in_apply"),
        TRADE_CALL(CReqCashIn, CRspCashIn, trade, "cashIn"),
        TRADE_CALL(CReqChgPwd, CRspChgPwd, trade, "chgPwd"),
        TRADE_CALL(CReqTodayOrder, CRspTodayOrder, trade, "todayOrder"),
        TRADE_CALL(CReqClientAuth, CRspClientAuth, trade, "clientAuth"),
        TRADE_CALL(CReqPortfolIOSymbol, CRspPortfolIOSymbol, trade, "portfolioSymbol"),
        TRADE_CALL(CReqOrderAdd, CRspOrderAdd, trade, "orderAdd"),
        TRADE_CALL(CReqIPOOrders, CRspIPOOrders, trade, "ipoorders"),
        TRADE_CALL(CReqIPOAdd, CRspIPOAdd, trade, "ipoadd"),
        TRADE_CALL(CReqIPOCancel, CRspIPOCancel, trade, "ipocancel"),
        TRADE_CALL(CReqIPOLists, CRspIPOLists, trade, "ipolists"),
        TRADE_CALL(CReqIPOFinishLists, CRspIPOFinishLists, trade, "ipofinish_lists"),
        TRADE_CALL(CReqClient2ndAuth, CRspClient2ndAuth, trade, "client2ndAuth"),
        TRADE_CALL(CReqvalidateIDCard, CRspvalidateIDCard, trade, "validateIDCard"),
        TRADE_CALL(CReqInstantRepayIB, CRspInstantRepayIB, trade_IB, "instant_repayIB"),
        TRADE_CALL(CReqOrderAddIB, CRspOrderAddIB, trade_IB, "orderAddIB"),
        TRADE_CALL(CReqPortfolioSymbolIB, CRspPortfolioSymbolIB, trade_IB, "portfolioSymbolIB"),
        TRADE_CALL(CReqClientAuthIB, CRspClientAuthIB, trade_IB, "clientAuthIB"),
        TRADE_CALL(CReqTodayOrderIB, CRspTodayOrderIB, trade_IB, "todayOrderIB"),
        TRADE_CALL(CReqInitialPwdIB, CRspInitialPwdIB, trade_IB, "initialPwdIB"),
        TRADE_CALL(CReqHistoryOrderIB, CRspHistoryOrderIB, trade_IB, "historyOrderIB"),
        TRADE_CALL(CReqIsOpenIB, CRspIsOpenIB, trade_IB, "is_openIB"),
        TRADE_CALL(CReqIndexIB, CRspIndexIB, trade_IB, "indexIB"),
        TRADE_CALL(CReqPortfolioIB, CRspPortfolioIB, trade_IB, "portfolioIB"),
        TRADE_CALL(CReqSwapIB, CRspSwapIB, trade_IB, "swapIB"),
        TRADE_CALL(CReqCcyexchangesIB, CRspCcyexchangesIB, trade_IB, "ccy_exchangesIB"),
        TRADE_CALL(CReqCcyordersIB, CRspCcyordersIB, trade_IB, "ccy_ordersIB"),
        TRADE_CALL(CReqOrderActionCancelIB, CRspOrderActionCancelIB, trade_IB, "orderActionCancelIB"),
        TRADE_CALL(CReqCcyrateIB, CRspCcyrateIB, trade_IB, "ccy_rateIB"),
        TRADE_CALL(CReqOrderDetailIB, CRspOrderDetailIB, trade_IB, "orderDetailIB"),
        TRADE_CALL(CReqChgPwdIB, CRspChgPwdIB, trade_IB, "chgPwdIB"),
        TRADE_CALL(CReqOpenCount, CRspOpenCount, TradeOpenAccount, "OpenAccount"),
        TRADE_CALL(CReqOrderAddST, CRspOrderAddST, trade_ST, "orderAddST"),
        TRADE_CALL(CReqPlOrderAddST, CRspPlOrderAddST, trade_ST, "plOrderAddST"),
        TRADE_CALL(CReqClientAuthST, CRspClientAuthST, trade_ST, "clientAuthST"),
        TRADE_CALL(CReqPortfolioSymbolST, CRspPortfolioSymbolST, trade_ST, "portfolioSymbolST"),
        TRADE_CALL(CReqTodayOrderST, CRspTodayOrderST, trade_ST, "todayOrderST"),
        TRADE_CALL(CReqInitialPwdST, CRspInitialPwdST, trade_ST, "initialPwdST"),
        TRADE_CALL(CReqHistoryOrderST, CRspHistoryOrderST, trade_ST, "historyOrderST"),
        TRADE_CALL(CReqPortfolioST, CRspPortfolioST, trade_ST, "portfolioST"),
        TRADE_CALL(CReqOrderActionCancelST, CRspOrderActionCancelST, trade_ST, "orderActionCancelST"),
        TRADE_CALL(CReqMessageListsST, CRspMessageListsST, trade_ST, "messageListsST"),
        TRADE_CALL(CReqOrderDetailST, CRspOrderDetailST, trade_ST, "orderDetailST"),
        TRADE_CALL(CReqAccountsST, CRspAccountsST, trade_ST, "accountsST"),
        TRADE_CALL(CReqCashIOST, CRspCashIOST, trade_ST, "cashIoST"),
        TRADE_CALL(CReqInfoST, CRspInfoST, trade_ST, "infoST"),
        TRADE_CALL(CReqReadST, CRspReadST, trade_ST, "readST"),
        TRADE_CALL(CReqChgPwdST, CRspChgPwdST, trade_ST, "chgPwdST"),
        TRADE_CALL(CReqCashInfoST, CRspCashInfoST, trade_ST, "cashInfoST"),
        TRADE_CALL(CReqResetPwd, CRspResetPwd, trade, "resetPwd"),
        TRADE_CALL(CReqUserIndexInfo, CRspUserIndexInfo, user, "user_index_info"),
        TRADE_CALL(CReqHsgtUpgrade, CRspHsgtUpgrade, user, "hsgt_Upgrade"),
        TRADE_CALL(CReqTradeSetting, CRspTradeSetting, user, "get_trade_setting"),
        TRADE_CALL(CReqImageCode, CRspImageCode, user, "imageCode"),
        TRADE_CALL(CReqVerifySms, CRspVerifySms, user, "verifySms"),
        TRADE_CALL(CReqVerify, CRspVerify, user, "verify"),
        TRADE_CALL(CReqForgetPwd, CRspForgetPwd, user, "forgetPwd"),
    };
    return calls;
}

// The lookup runs once per row, in the calling thread. It must hold a function: an empty
// std::function throws std::bad_function_call at the first row. If the lookup itself throws at a
// later row, the rows before it have already been registered.
void RegisterAll(CHttpDataComponent& registry, const UrlLookup& urlOf)
{
    for (const TradeCall& call : All()) {
        const std::string url = urlOf(call.section, call.apiKey);
        // Only the log line depends on this test; control goes on to the registration below with
        // the empty address too. The section is logged as its enumerator's number.
        if (url.empty())
            qCWarning(lcKestTrade) << "no address configured for" << call.apiKey << "in section" << int(call.section);
        // Runs the lambda made for this row's pair, on the first pass Register<CReqCashIO,
        // CRspCashIO>(url, true).
        call.registerCall(registry, url);
    }
}

} // namespace TradeCalls
