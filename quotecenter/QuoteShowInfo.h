#pragma once

#include "CRspStockDetail.h"
#include "QuoteCenterTypes.h"
#include "VornQtDataModuleQuoteResponseDyna.h"
#include "VornQtDataModuleQuoteResponseInstStatus.h"
#include "VornQtDataModuleQuoteResponseStatic.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"
#include "kestquotecenter_export.h"

#include <QColor>
#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

// The display records that the quote signals carry: texts ready to show, each with a
// colour and a colour index. They are built by CShowInfoBuilder from the quote contents
// the per-instrument cache keeps; a record handed out with a signal stays owned by the
// cache, so a view that keeps one copies it (copies share nothing with their source).

// One display item. Texts are written in the C locale; "--" stands for a missing value.
struct tagQuoteShowInfo
{
    QString text;
    QColor color;       // the colour of the colour index in the current colour mode
    int colorIndex = 2; // 0 above the reference price, 1 below it, 2 equal or not compared
};

// Static data: the instrument's identity and trading unit.
class KESTQUOTECENTER_EXPORT CStaticShowInfo
{
public:
    enum Item : int {
        CODE = 0,
        NAME = 1,
        EXCHANGE = 2,
        CURRENCY = 3,
        LOT_SIZE = 4,         // decimal text; "100" for the exchanges SH and SZ
        MIN_PRICE_CHANGE = 5, // "%f"
        ITEM_COUNT
    };

    CStaticShowInfo();
    CStaticShowInfo(const CStaticShowInfo& other);
    CStaticShowInfo& operator=(const CStaticShowInfo& other);
    ~CStaticShowInfo();

    std::array<tagQuoteShowInfo, ITEM_COUNT> m_items;
    int m_nMoneyType = 0; // 1 renminbi, 2 US dollar, 3 Hong Kong dollar, 4 New Taiwan dollar
    Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStaticContent m_content;
};

// The day's statistics.
class KESTQUOTECENTER_EXPORT CStatisticsShowInfo
{
public:
    enum Item : int {
        OPEN = 0,      // coloured against the previous close
        PRE_CLOSE = 1,
        ITEM_COUNT
    };

    CStatisticsShowInfo();
    CStatisticsShowInfo(const CStatisticsShowInfo& other);
    CStatisticsShowInfo& operator=(const CStatisticsShowInfo& other);
    ~CStatisticsShowInfo();

    std::array<tagQuoteShowInfo, ITEM_COUNT> m_items;
    Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStatisticsContent m_content;
};

// A snapshot: real-time, pre-market or after-hours. Prices have three decimals (a
// future's as many as its price step, PriceDecimals), percents two followed by "%"; large
// quantities are written in units of "万" and "亿".
class KESTQUOTECENTER_EXPORT CDynaShowInfo
{
public:
    enum Item : int {
        HIGH = 0,
        LOW = 1,
        LAST_PRICE = 2,
        VOLUME = 3,
        TURNOVER = 4,
        WEEK52_HIGH = 5,
        WEEK52_LOW = 6,
        AMPLITUDE = 7,
        TOTAL_SHARES = 8,
        TOTAL_VALUE = 9,
        AMOUNT_PER_LOT = 10,
        TURNOVER_RATE = 11,
        CHANGE_PERCENT = 12,
        CHANGE = 13,
        PE_RATIO = 14,
        YEAR_CHANGE = 15,
        RISE_COUNT = 16,
        FALL_COUNT = 17,
        EQUAL_COUNT = 18,
        OPEN_INTEREST = 19,
        OPEN_INTEREST_CHANGE = 20,
        PRE_SETTLEMENT = 21,
        ITEM_COUNT
    };

    CDynaShowInfo();
    CDynaShowInfo(const CDynaShowInfo& other);
    CDynaShowInfo& operator=(const CDynaShowInfo& other);
    ~CDynaShowInfo();

    std::array<tagQuoteShowInfo, ITEM_COUNT> m_items;
    int64_t m_time = 0; // quote time, seconds since 1970
    Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDynaContent m_content;

    // The number each item's text was last written from, bit for bit, where
    // m_itemSourceKnown says so, and each item's colour index: a push rewrites only the texts
    // and colours that moved, and looks at no other item. Kept by CShowInfoBuilder.
    std::array<std::uint64_t, ITEM_COUNT> m_itemSources{};
    std::array<std::int8_t, ITEM_COUNT> m_itemColorIndices{};
    std::bitset<ITEM_COUNT> m_itemSourceKnown;
    // The colours of the three colour indices when the items were last coloured.
    std::array<QRgb, 3> m_itemPalette{};
    // The decimals the prices were last written with.
    std::int8_t m_priceDecimals = 3;
};

// An order book: the sell levels, then the buy levels, each from the best level outward.
class KESTQUOTECENTER_EXPORT CMMPShowInfo
{
public:
    struct Level
    {
        double priceValue = 0.0;
        int64_t volumeValue = 0;
        tagQuoteShowInfo price;  // coloured against the previous close
        tagQuoteShowInfo volume;
    };

    CMMPShowInfo();
    CMMPShowInfo(const CMMPShowInfo& other);
    CMMPShowInfo& operator=(const CMMPShowInfo& other);
    ~CMMPShowInfo();

    std::vector<Level> m_sellLevels;
    std::vector<Level> m_buyLevels;
    int64_t m_time = 0;
};

// Ticks, oldest first.
class KESTQUOTECENTER_EXPORT CTickShowInfo
{
public:
    struct Row
    {
        int64_t tradingDay = 0; // its midnight, seconds since 1970; ids count within it
        int64_t id = 0;
        int64_t timeValue = 0; // seconds since 1970
        double priceValue = 0.0;
        int64_t volumeValue = 0;
        int64_t direction = 0; // 1 sell-initiated, 2 buy-initiated, 3 neutral
        tagQuoteShowInfo price;  // coloured against the previous close
        tagQuoteShowInfo volume; // coloured by the direction: 2 rising, 1 falling
        tagQuoteShowInfo time;   // "hh:mm:ss", the market's time; colour index always 2
    };

    CTickShowInfo();
    CTickShowInfo(const CTickShowInfo& other);
    CTickShowInfo& operator=(const CTickShowInfo& other);
    ~CTickShowInfo();

    int Count() const { return int(m_rows.size()); }

    std::vector<Row> m_rows;
};

// The trading status of the instrument's market.
class KESTQUOTECENTER_EXPORT CInstrumentStatusShowInfo
{
public:
    CInstrumentStatusShowInfo();
    CInstrumentStatusShowInfo(const CInstrumentStatusShowInfo& other);
    CInstrumentStatusShowInfo& operator=(const CInstrumentStatusShowInfo& other);
    ~CInstrumentStatusShowInfo();

    QString m_strStatus;
    QColor m_color;
    EBidding m_eBidding = BIDDING_NONE;
    Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstStatusContent m_content;
};

// The stock-detail reference data of the instrument and the items shown from it.
class KESTQUOTECENTER_EXPORT CStockShowInfo
{
public:
    enum Item : int {
        NAME = 0,
        TOTAL_SHARES = 1,
        DIVIDEND = 2,
        EARNINGS_PER_SHARE = 3,
        DIVIDEND_YIELD = 4,
        PE_RATIO = 5,
        MARGIN_RATIO = 6,
        CONTRACT_SIZE = 7,
        CONTRACTS_PER_LOT = 8,
        ITEM_COUNT
    };

    CStockShowInfo();
    CStockShowInfo(const CStockShowInfo& other);
    CStockShowInfo& operator=(const CStockShowInfo& other);
    ~CStockShowInfo();

    std::array<tagQuoteShowInfo, ITEM_COUNT> m_items;
    CRspStockDetail::StStockDetail m_detail;
};

Q_DECLARE_METATYPE(tagQuoteShowInfo)
