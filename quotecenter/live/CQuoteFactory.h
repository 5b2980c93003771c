#pragma once

#include "kestquotecenter_export.h"

class CRequestObj;

// The kinds of live-quote request object.
enum ERequestType : int {
    REQUEST_HANDICAP = 0,
    REQUEST_STATUS = 1,
    REQUEST_LIST_QUOTE = 2,
    REQUEST_RAISE_LIST = 3,
    REQUEST_LIST_QUOTE_DELAY = 4,
    REQUEST_RAISE_LIST_DELAY = 5,
    REQUEST_RAISE_LIST_LEVEL_ONE = 6,
    REQUEST_LIST_QUOTE_LEVEL_ONE = 7,
    REQUEST_KLINE = 8,
    REQUEST_TRADE_HANDICAP = 9,
    REQUEST_STOCK_DETAIL_LIST = 10,
};

// Makes and ends the request objects of the views. Holds no state.
class KESTQUOTECENTER_EXPORT CQuoteFactory
{
public:
    static CQuoteFactory* GetInstance();

    // A new object of the kind, owned by the caller until DestroyObj; null for a value
    // outside the kinds, and for a kind this build does not make.
    static CRequestObj* CreateObj(ERequestType type);
    // Cancels every registration of the object, then deletes it once control returns to
    // the event loop (a delivery or a stock-detail answer may still be on its way to it).
    // The caller must not use the pointer again. Null does nothing.
    static void DestroyObj(CRequestObj* object);

    CQuoteFactory(const CQuoteFactory&) = delete;
    CQuoteFactory& operator=(const CQuoteFactory&) = delete;

private:
    CQuoteFactory() = default;
};
