/*
 * Keeps the price subscriptions of a set of instruments and passes valid latest prices on as a
 * signal. Changes of the set run through the single-key subscribe and cancel steps. m_keys holds
 * the keys asked for, while the request objects in m_objects outlive a cancel and serve the next
 * subscription to the same key.
 */
#include "PositionQuoteHandler.h"

#include "CQuoteFactory.h"
#include "CRequestObj.h"
#include "QuoteShowInfo.h"

#include <cmath>

PositionQuoteHandler::PositionQuoteHandler(QObject* parent)
    : QObject(parent)
{
}

PositionQuoteHandler::~PositionQuoteHandler()
{
    for (CRequestObj* object : qAsConst(m_objects))
        CQuoteFactory::DestroyObj(object);
}

void PositionQuoteHandler::SubscribeQuoteSet(QSet<instrument_key>& keys)
{
    // With {A, B} subscribed and {B, C} wanted, only A leaves; B is untouched because
    // SubscribeQuote skips keys already in m_keys.
    QSet<instrument_key> leaving = m_keys;
    leaving.subtract(keys);
    UnsubscribeQuoteSet(leaving);
    for (const instrument_key& key : keys)
        SubscribeQuote(key);
}

void PositionQuoteHandler::UnsubscribeQuoteSet(QSet<instrument_key>& keys)
{
    for (const instrument_key& key : keys)
        UnsubscribeQuote(key);
}

void PositionQuoteHandler::UnsubscribeQuoteAll()
{
    // CancelQuote leaves m_keys alone, so the loop may run over the set itself.
    for (const instrument_key& key : qAsConst(m_keys))
        CancelQuote(key);
    m_keys.clear();
}

void PositionQuoteHandler::SubscribeQuote(instrument_key key)
{
    if (key.code.isEmpty() || m_keys.contains(key))
        return;
    subscribeOne(key);
    m_keys.insert(key);
}

void PositionQuoteHandler::UnsubscribeQuote(instrument_key key)
{
    if (!m_keys.remove(key))
        return;
    CancelQuote(key);
}

void PositionQuoteHandler::subscribeOne(const instrument_key& key)
{
    // The signal is connected once, when the object is created, so subscribing again after a
    // cancel does not deliver each price twice.
    CRequestObj* object = m_objects.value(key);
    if (!object) {
        object = CQuoteFactory::CreateObj(REQUEST_RAISE_LIST);
        if (!object)
            return;
        m_objects.insert(key, object);
        // Read while the quote library delivers the record; only the text travels on.
        connect(object, &CRequestObj::quote_signal_dyna, this,
                [this, key](CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo&) {
                    if (!info)
                        return;
                    // "--" stands for no price yet: the row keeps waiting rather than show a price of 0.
                    const QString price = info->m_items[CDynaShowInfo::LAST_PRICE].text;
                    bool ok = false;
                    const double value = price.toDouble(&ok);
                    if (ok && std::isfinite(value))
                        emit sigItemPrice(key, price);
                });
    }
    object->Request(key.exchange, key.code);
}

void PositionQuoteHandler::CancelQuote(const instrument_key& key)
{
    if (CRequestObj* object = m_objects.value(key))
        object->CancelRequest();
}
