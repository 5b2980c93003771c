#include "CQuoteFactory.h"

#include "CRequestObj.h"

#include <QtDebug>

CQuoteFactory* CQuoteFactory::GetInstance()
{
    static CQuoteFactory instance;
    return &instance;
}

CRequestObj* CQuoteFactory::CreateObj(ERequestType type)
{
    switch (type) {
    case REQUEST_HANDICAP:
    case REQUEST_STATUS:
    case REQUEST_LIST_QUOTE:
    case REQUEST_RAISE_LIST:
    case REQUEST_LIST_QUOTE_DELAY:
    case REQUEST_RAISE_LIST_DELAY:
    case REQUEST_RAISE_LIST_LEVEL_ONE:
    case REQUEST_LIST_QUOTE_LEVEL_ONE:
    case REQUEST_KLINE:
    case REQUEST_TRADE_HANDICAP:
    case REQUEST_STOCK_DETAIL_LIST:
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
