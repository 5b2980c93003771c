/*
 * Keeps one quote subscription on a chosen instrument and turns its records into stored values and
 * signals. Follow drops the old request and values before asking for the new key. Arriving records
 * must match that key, are read through TradeOperationManage, merged into m_quote and then
 * emitted. Known answers from the same m_quote, so a caller can catch up on values emitted
 * earlier.
 */
#include "TradeQuoteFollower.h"

#include "CQuoteFactory.h"
#include "CRequestObj.h"
#include "CurrentTradeInstrument.h"
#include "MarketTables.h"
#include "QuoteShowInfo.h"
#include "VornQtQuoteDataCenterCommonInfo.h"


TradeQuoteFollower::TradeQuoteFollower(QObject* parent) : QObject(parent) {}

TradeQuoteFollower::~TradeQuoteFollower()
{
    CQuoteFactory::DestroyObj(m_source);
}

void TradeQuoteFollower::Follow(const instrument_key& key)
{
    // A repeated key has to leave before the reset below, or the values collected so far would be
    // lost.
    if (IsSameTradeInstrument(key, m_key))
        return;
    if (m_source)
        m_source->CancelRequest();
    // Key and emptied quote are set before Request, because records may arrive inside that call
    // and IsFollowed compares them with m_key. They are also set for an untraded key, so Known
    // then returns an empty quote.
    m_key = key;
    m_quote = TradeOperationManage::TradeQuote();
    // Neither sectors nor indices are traded: their quotes serve nobody here.
    if (key.code.isEmpty() || !ExchangeToTradeMarket.contains(key.exchange.toUpper()))
        return;
    // One source serves each later key, so its signals are connected only once. If creation fails,
    // the same key returns early above; only a different key tries again.
    if (!m_source) {
        m_source = CQuoteFactory::CreateObj(REQUEST_RAISE_LIST);
        if (!m_source)
            return;
        // Direct: the records belong to the quote library and are valid only while their
        // signal is delivered.
        connect(m_source, &CRequestObj::quote_signal_static, this, &TradeQuoteFollower::TakeStatic,
                Qt::DirectConnection);
        connect(m_source, &CRequestObj::quote_signal_dyna, this, &TradeQuoteFollower::TakeDyna, Qt::DirectConnection);
    }
    m_source->Request(key.exchange, key.code);
}

TradeOperationManage::TradeQuote TradeQuoteFollower::Known(const instrument_key& key) const
{
    return IsSameTradeInstrument(key, m_key) ? m_quote : TradeOperationManage::TradeQuote();
}

bool TradeQuoteFollower::IsFollowed(const VornQtQuoteDataCenterCommonInfo& common) const
{
    return IsSameTradeInstrument(
        instrument_key(QString::fromStdString(common.exchange), QString::fromStdString(common.code)), m_key);
}

void TradeQuoteFollower::TakeStatic(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    TradeOperationManage::TradeQuote read;
    if (!info || !IsFollowed(common) || !TradeOperationManage::ReadStaticQuote(*info, &read))
        return;
    m_quote.lotSize = read.lotSize;
    m_quote.name = read.name;
    // A record without a minimum change keeps the one already known, while lot and name are
    // overwritten.
    if (read.minPriceChange)
        m_quote.minPriceChange = read.minPriceChange;
    const TradeOperationManage::TradeQuote known = m_quote; // a receiver may follow another
    emit sigLotSize(*known.lotSize, known.name);
    if (known.minPriceChange)
        emit sigMinPriceChange(*known.minPriceChange);
}

void TradeQuoteFollower::TakeDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info || !IsFollowed(common))
        return;
    if (const std::optional<double> lastPrice = TradeOperationManage::ReadLastPrice(*info)) {
        // Stored before the signal, so a receiver calling Known already sees this price.
        m_quote.lastPrice = *lastPrice;
        emit sigLastPrice(*lastPrice);
    }
}
