/*
 * Turns a request kind into a newly allocated CRequestObj subclass and later retires it. Creation
 * is a plain switch with no lookup table, so a new kind needs its enum value, its include and its
 * case here. Retirement goes in two steps: the object cancels first, and its deletion is left to
 * the event loop.
 */
#include "CQuoteFactory.h"

#include "CHandicapReqObj.h"
#include "CInstrumentListQuoteDelayObj.h"
#include "CInstrumentListQuoteLevelOneObj.h"
#include "CInstrumentListQuoteObj.h"
#include "CInstrumentRaiseListDelayObj.h"
#include "CInstrumentRaiseListLevelOneObj.h"
#include "CInstrumentRaiseListObj.h"
#include "CKlineObj.h"
#include "CRequestObj.h"
#include "CStatusObj.h"
#include "CStockDetailListQuoteObj.h"
#include "CTradeHandicapReqObj.h"
#include "QuoteCenterLog.h"

#include <QtDebug>

CQuoteFactory* CQuoteFactory::GetInstance()
{
    static CQuoteFactory instance;
    return &instance;
}

CRequestObj* CQuoteFactory::CreateObj(ERequestType type)
{
    // There is no default label: a value without a case, such as 11, drops to the null return, and
    // compilers can warn about an enumerator left out.
    switch (type) {
    case REQUEST_LIST_QUOTE:
        return new CInstrumentListQuoteObj;
    case REQUEST_RAISE_LIST:
        return new CInstrumentRaiseListObj;
    case REQUEST_LIST_QUOTE_DELAY:
        return new CInstrumentListQuoteDelayObj;
    case REQUEST_RAISE_LIST_DELAY:
        return new CInstrumentRaiseListDelayObj;
    case REQUEST_RAISE_LIST_LEVEL_ONE:
        return new CInstrumentRaiseListLevelOneObj;
    case REQUEST_LIST_QUOTE_LEVEL_ONE:
        return new CInstrumentListQuoteLevelOneObj;
    case REQUEST_STOCK_DETAIL_LIST:
        return new CStockDetailListQuoteObj;
    case REQUEST_HANDICAP:
        return new CHandicapReqObj;
    case REQUEST_TRADE_HANDICAP:
        return new CTradeHandicapReqObj;
    case REQUEST_STATUS:
        return new CStatusObj;
    case REQUEST_KLINE:
        return new CKlineObj;
    }
    return nullptr;
}

void CQuoteFactory::DestroyObj(CRequestObj* object)
{
    if (!object)
        return;
    qCDebug(lcKestQuote) << "destroy one obj" << Qt::endl;
    // Virtual, so it has to run while the object is still whole. Forget in the base destructor
    // later drops any registration that is left.
    object->CancelRequest();
    object->deleteLater();
}
