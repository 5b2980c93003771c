#pragma once

#include "QuoteCenterTypes.h"
#include "kestquotecenter_export.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>

// One of the common market-definition tables: fixed when the library loads and only read
// afterwards, from any thread. A lookup never inserts: a key the table lacks gives the
// value type's default (the empty text, a null pointer, an empty key).
template <class Key, class Value>
class CMarketTable
{
public:
    using Rows = std::map<Key, Value>;

    CMarketTable(std::initializer_list<typename Rows::value_type> rows) : m_rows(rows) {}

    Value operator[](const Key& key) const { return value(key); }
    Value value(const Key& key) const
    {
        const auto it = m_rows.find(key);
        return it == m_rows.end() ? Value() : it->second;
    }
    bool contains(const Key& key) const { return m_rows.count(key) != 0; }
    std::size_t size() const { return m_rows.size(); }
    typename Rows::const_iterator begin() const { return m_rows.begin(); }
    typename Rows::const_iterator end() const { return m_rows.end(); }

private:
    const Rows m_rows;
};

using MarketTextTable = CMarketTable<QString, QString>;

// Exchange code to the market code the stock-detail service expects: the market group
// ("US", "HKEX", "FU", "SHA", "SZA"). ExchangeToMarket and ExchangeToTradeMarket are the
// same table under the names their callers use.
extern KESTQUOTECENTER_EXPORT const MarketTextTable ExchangeMarketMap;
extern KESTQUOTECENTER_EXPORT const MarketTextTable& ExchangeToMarket;
extern KESTQUOTECENTER_EXPORT const MarketTextTable& ExchangeToTradeMarket;

// Trade market code to its caption ("港股", "美股", "上海", "深圳", "期货").
extern KESTQUOTECENTER_EXPORT const MarketTextTable TradeMarketNames;
// Trade market code to the suffix written after an instrument code and "."; also known
// as ExchangeToMarketSuffix.
extern KESTQUOTECENTER_EXPORT const MarketTextTable TradeMarketSuffixes;
extern KESTQUOTECENTER_EXPORT const MarketTextTable& ExchangeToMarketSuffix;

// Status-bar market (EStatusIndexType) to its three indices, each key with its display name.
extern KESTQUOTECENTER_EXPORT const CMarketTable<int, const QList<instrument_key>*> IndexListMap;
// Status-bar market to the instrument shown by default there, with its display name.
extern KESTQUOTECENTER_EXPORT const CMarketTable<int, instrument_key> DefaultInstrumentMap;

// List type (Market::EMarketType) to the market code and the industry code of the sorted
// list request; types without a server list (12, the watch lists, selections) are absent.
extern KESTQUOTECENTER_EXPORT const CMarketTable<int, std::string> MarketTypeCodeMap;
extern KESTQUOTECENTER_EXPORT const CMarketTable<int, std::string> MarketTypeIndustryMap;
