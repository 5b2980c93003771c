#include "CQuoteFactory.h"

#include "CHandicapReqObj.h"
#include "CInstrumentListQuoteDelayObj.h"
#include "CInstrumentListQuoteLevelOneObj.h"
#include "CInstrumentListQuoteObj.h"
#include "CInstrumentRaiseListDelayObj.h"
#include "CInstrumentRaiseListLevelOneObj.h"
#include "CInstrumentRaiseListObj.h"
#include "CRequestObj.h"
#include "CStockDetailListQuoteObj.h"
#include "CTradeHandicapReqObj.h"

#include <QtDebug>

CQuoteFactory* CQuoteFactory::GetInstance()
{
    static CQuoteFactory instance;
    return &instance;
}

CRequestObj* CQuoteFactory::CreateObj(ERequestType type)
{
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
    case REQUEST_KLINE:
        // Each kind's class joins here with the kind itself.
        return nullptr;
    }
    return nullptr;
}

void CQuoteFactory::DestroyObj(CRequestObj* object)
{
    if (!object)
        return;
    qDebug() << "destroy one obj" << Qt::endl;
    object->CancelRequest();
    object->deleteLater();
}
