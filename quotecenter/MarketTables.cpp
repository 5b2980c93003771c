/*
 * Holds the fixed tables that lead from an exchange to its market, caption and suffix, and from a
 * status-bar market or list type to its instruments or request codes. Tables are built top to
 * bottom when the library loads, and the later aliases and list pointers refer to objects defined
 * above them, so keep that order. Static initialisers in other source files must not read them.
 */
#include "MarketTables.h"

namespace {

const QList<instrument_key> kUsIndices = {
    {"USINDEX", ".DJI", "道琼斯"},
    {"USINDEX", ".IXIC", "纳斯达克"},
    {"USINDEX", ".INX", "标普500"},
};
const QList<instrument_key> kMainlandIndices = {
    {"SH", "000001", "上证指数"},
    {"SZ", "399001", "深证成指"},
    {"SZ", "399006", "创业板指"},
};
const QList<instrument_key> kHkIndices = {
    {"HKINDEX", ".HSI", "恒生指数"},
    {"HKINDEX", ".HSCEI", "国企指数"},
    {"HKINDEX", ".HSCCI", "红筹指数"},
};

} // namespace

// "HKEX" is both a key and a value: exchange "HKSE" gives market "HKEX", but looking that result
// up again gives "FU". Translate a code once only. USINDEX and HKINDEX have no row and give empty
// text.
const MarketTextTable ExchangeMarketMap = {
    {"NYSE", "US"},   {"NASDAQ", "US"}, {"AMEX", "US"},     {"US", "US"},    {"USSECTOR", "US"},
    {"MBD", "HKEX"},  {"GEM", "HKEX"},  {"HKSE", "HKEX"},   {"HKSECTOR", "HKEX"},
    {"HKEX", "FU"},   {"COMEX", "FU"},  {"FHSI", "FU"},
    {"SH", "SHA"},    {"SZ", "SZA"},
};
const MarketTextTable& ExchangeToMarket = ExchangeMarketMap;
const MarketTextTable& ExchangeToTradeMarket = ExchangeMarketMap;

const MarketTextTable TradeMarketNames = {
    {"HKEX", "港股"}, {"US", "美股"}, {"SHA", "上海"}, {"SZA", "深圳"}, {"FU", "期货"},
};

const MarketTextTable TradeMarketSuffixes = {
    {"HKEX", "HK"}, {"US", "US"}, {"SHA", "SH"}, {"SZA", "SZ"}, {"FU", "FU"},
};
// Keyed by market code despite its name: "SH" finds nothing, while "SH" taken through
// ExchangeToMarket to "SHA" gives suffix "SH".
const MarketTextTable& ExchangeToMarketSuffix = TradeMarketSuffixes;

const CMarketTable<int, const QList<instrument_key>*> IndexListMap = {
    {QUOTECENTER::STATUS_INDEX_US, &kUsIndices},
    {QUOTECENTER::STATUS_INDEX_CN, &kMainlandIndices},
    {QUOTECENTER::STATUS_INDEX_HK, &kHkIndices},
};

const CMarketTable<int, instrument_key> DefaultInstrumentMap = {
    {QUOTECENTER::STATUS_INDEX_US, {"NASDAQ", "AAPL", "苹果"}},
    {QUOTECENTER::STATUS_INDEX_CN, {"SH", "000001", "上证指数"}},
    {QUOTECENTER::STATUS_INDEX_HK, {"HKSE", "0700", "腾讯控股"}},
};

// Shenzhen and Shanghai do not keep one order: 5 is SZ and 6 SH, but 18 is SH and 19 SZ.
const CMarketTable<int, std::string> MarketTypeCodeMap = {
    {0, "NYSE"},  {1, "NASDAQ"}, {2, "AMEX"},  {3, "HKSE"},  {4, "HKSE"},  {5, "SZ"},    {6, "SH"},
    {7, "HKEX"},  {8, "HKEX"},   {9, "HKEX"},  {10, "HKEX"}, {11, "HKEX"},
    {13, "NYSE"}, {14, "NASDAQ"}, {15, "AMEX"}, {16, "HKSE"}, {17, "HKSE"}, {18, "SH"},   {19, "SZ"},
    {20, "HKSE"}, {21, "HKSE"},  {22, "SZ"},   {23, "SH"},
};

// Separates types that share a market code, as 3 and 4 do under HKSE. Empty text here is a real
// row; only contains tells it from an absent type.
const CMarketTable<int, std::string> MarketTypeIndustryMap = {
    {0, ""},         {1, ""},          {2, ""},        {3, "MBD"},      {4, "GEM"},       {5, "GT"},  {6, "GT"},
    {7, "HKEX_ST"},  {8, "HKEX_FIX"},  {9, "HKEX_FX"}, {10, "HKEX_LME"}, {11, "HKEX_HCHF"},
    {13, ""},        {14, ""},         {15, ""},       {16, "MBD"},     {17, "GEM"},      {18, "GT"}, {19, "GT"},
    {20, "MBD"},     {21, "GEM"},      {22, "GT"},     {23, "GT"},
};
