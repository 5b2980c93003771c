#pragma once

#include "kestquotecenter_export.h"

#include <QHash>
#include <QMetaType>
#include <QString>

#include <cstddef>
#include <functional>
#include <tuple>
#include <vector>

namespace QUOTECENTER {

// Identifies an instrument everywhere in the quote center and the GUI: the exchange or
// market code ("HKSE", "NASDAQ", "USSECTOR" ...), the instrument code, and a third text
// holding the display name where one is known (empty in keys built from quote replies).
struct KESTQUOTECENTER_EXPORT instrument_key
{
    instrument_key() = default;
    instrument_key(QString exchange, QString code, QString name = QString());

    QString exchange;
    QString code;
    QString name;

    // Field by field, case-sensitively.
    bool operator<(const instrument_key& other) const
    {
        return std::tie(exchange, code, name) < std::tie(other.exchange, other.code, other.name);
    }
    bool operator==(const instrument_key& other) const
    {
        return exchange == other.exchange && code == other.code && name == other.name;
    }
    bool operator!=(const instrument_key& other) const { return !(*this == other); }
};

inline uint qHash(const instrument_key& key, uint seed = 0)
{
    return ::qHash(key.exchange, seed) ^ ::qHash(key.code, seed + 1) ^ ::qHash(key.name, seed + 2);
}

// Market of the status bar's index display.
enum EStatusIndexType : int {
    STATUS_INDEX_US = 0,
    STATUS_INDEX_CN = 1,
    STATUS_INDEX_HK = 2,
};

} // namespace QUOTECENTER

// Signals are connected by their text, and moc compares texts: the argument types are
// spelled unqualified in every signal, so the names must be reachable unqualified.
using QUOTECENTER::EStatusIndexType;
using QUOTECENTER::instrument_key;

// Kind of an instrument, from the market group of its exchange.
enum EInstrumentType : int {
    INSTRUMENT_OTHER = 0,   // other markets, and the mainland indices 000001.SH, 399001, 399006
    INSTRUMENT_US = 1,      // market group "US"
    INSTRUMENT_HK = 2,      // "HKEX"
    INSTRUMENT_SHA = 3,     // "SHA"
    INSTRUMENT_SZA = 4,     // "SZA"
    INSTRUMENT_UNUSED = 5,  // never derived from an exchange
    INSTRUMENT_SECTOR = 6,  // "USSECTOR", "HKSECTOR"
    INSTRUMENT_FUTURES = 7, // "FU"
};

// Trading phase outside the regular session.
enum EBidding : int {
    BIDDING_PRE_MARKET = 0,
    BIDDING_AFTER_HOURS = 1,
    BIDDING_NONE = 2,
};

namespace Market {

// The quote lists' list types.
enum EMarketType : int {
    NYSE_LIST = 0,
    NASDAQ_LIST = 1,
    AMEX_LIST = 2,
    HK_MAIN_BOARD = 3,
    HK_GROWTH_BOARD = 4,
    SZ_HK_CONNECT = 5,
    SH_HK_CONNECT = 6,
    HSI_CONTRACTS = 7,
    HSI_CONTRACTS_2 = 8,
    FX_FUTURES = 9,
    COMMODITY_FUTURES = 10,
    FX_OPTIONS = 11,
    RANK_NYSE_RISE = 13,
    RANK_NASDAQ_RISE = 14,
    RANK_AMEX_RISE = 15,
    RANK_HK_MAIN_RISE = 16,
    RANK_HK_GROWTH_RISE = 17,
    RANK_SH_CONNECT_RISE = 18,
    RANK_SZ_CONNECT_RISE = 19,
    RANK_HK_MAIN_FALL = 20,
    RANK_HK_GROWTH_FALL = 21,
    RANK_SZ_CONNECT_FALL = 22,
    RANK_SH_CONNECT_FALL = 23,
    OPTIONAL_ALL = 25,
    OPTIONAL_US = 26,
    OPTIONAL_HK = 27,
    OPTIONAL_OTHER = 28,
    OPTIONAL_FUTURES = 29,
    SELECT_CHINA = 31,
    SELECT_US = 32,
    SELECT_HK = 33,
    SECTOR_US = 34,
    SECTOR_HK = 35,
};

} // namespace Market

namespace std {
template <>
struct hash<QUOTECENTER::instrument_key>
{
    std::size_t operator()(const QUOTECENTER::instrument_key& key) const noexcept
    {
        return QUOTECENTER::qHash(key, 0);
    }
};
} // namespace std

Q_DECLARE_METATYPE(QUOTECENTER::instrument_key)
Q_DECLARE_METATYPE(QUOTECENTER::EStatusIndexType)
Q_DECLARE_METATYPE(EInstrumentType)
Q_DECLARE_METATYPE(EBidding)
Q_DECLARE_METATYPE(Market::EMarketType)
Q_DECLARE_METATYPE(std::vector<QUOTECENTER::instrument_key>)

// Registers the quote center's signal argument types under the names its signals spell
// ("instrument_key", "std::vector<instrument_key>", "EStatusIndexType", "EInstrumentType",
// "EBidding", "Market::EMarketType", "tagQuoteShowInfo" and the display records' pointers), so that
// connections by text and queued connections work. Runs by itself when the application
// object is created; calling it again does no harm.
KESTQUOTECENTER_EXPORT void QuoteCenterRegisterMetaTypes();
