/*
 * Fixes which lists a market page shows, as a chain of constant lookups. A main tab id gives
 * sub-market ids, a sub-market id gives a caption and its list types, and a ranking list type
 * gives the title of that list. Main tab 2, for example, leads to sub-market 8, whose three
 * rankings take their titles from the last table.
 */
#include "MarketTree.h"

using namespace Market;

const CMarketTable<int, QVector<int>> MainMarketSubMarkets = {
    {0, {0, 1, 2, 3, 4}}, {1, {5, 6, 7}}, {2, {8, 9, 10, 11, 12}}, {3, {13, 14, 15, 16}},
    {4, {17, 18, 19}},    {5, {20}},      {6, {24}},
};

// Each sub-market id named in MainMarketSubMarkets needs an entry here and in SubMarketCaptions;
// without one the lookup gives no lists or no caption.
const CMarketTable<int, QVector<Market::EMarketType>> SubMarketListTypes = {
    {0, {OPTIONAL_ALL}},
    {1, {OPTIONAL_US}},
    {2, {OPTIONAL_HK}},
    {3, {OPTIONAL_OTHER}},
    {4, {OPTIONAL_FUTURES}},
    {5, {SELECT_CHINA}},
    {6, {SELECT_US}},
    {7, {SELECT_HK}},
    {8, {RANK_NYSE_RISE, RANK_NASDAQ_RISE, RANK_AMEX_RISE}},
    {9, {SECTOR_US}},
    {10, {NYSE_LIST}},
    {11, {NASDAQ_LIST}},
    {12, {AMEX_LIST}},
    {13, {RANK_HK_MAIN_RISE, RANK_HK_MAIN_FALL, RANK_HK_GROWTH_RISE, RANK_HK_GROWTH_FALL}},
    {14, {SECTOR_HK}},
    {15, {HK_MAIN_BOARD}},
    {16, {HK_GROWTH_BOARD}},
    {17, {RANK_SH_CONNECT_RISE, RANK_SH_CONNECT_FALL, RANK_SZ_CONNECT_RISE, RANK_SZ_CONNECT_FALL}},
    {18, {SH_HK_CONNECT}},
    {19, {SZ_HK_CONNECT}},
    {20, {HSI_CONTRACTS}},
    {21, {HSI_CONTRACTS_2}},
    {22, {FX_FUTURES}},
    {23, {COMMODITY_FUTURES}},
    {24, {FX_OPTIONS}},
};

// Captions repeat (1 and 6 read the same, so do 8, 13 and 17), so a sub-market is told by its id,
// not by its text.
const CMarketTable<int, QString> SubMarketCaptions = {
    {0, "全部"},     {1, "美股"},     {2, "港股"},     {3, "沪深港通"}, {4, "期货"},
    {5, "中概股"},   {6, "美股"},     {7, "港股"},     {8, "热点股票"}, {9, "概念板块"},
    {10, "纽交所"},  {11, "纳斯达克"}, {12, "美交所"},  {13, "热点股票"}, {14, "概念板块"},
    {15, "主板"},    {16, "创业板"},  {17, "热点股票"}, {18, "沪港通"},  {19, "深港通"},
    {20, "恒指合约"}, {21, "恒指合约"}, {22, "外汇期货"}, {23, "商品期货"}, {24, "外汇期权"},
};

const CMarketTable<int, QString> RankingTitles = {
    {RANK_NYSE_RISE, "纽交所涨幅榜"},      {RANK_NASDAQ_RISE, "纳斯达克涨幅榜"},
    {RANK_AMEX_RISE, "美交所涨幅榜"},      {RANK_HK_MAIN_RISE, "主板涨幅榜"},
    {RANK_HK_GROWTH_RISE, "创业板涨幅榜"}, {RANK_SH_CONNECT_RISE, "沪股通涨幅榜"},
    {RANK_SZ_CONNECT_RISE, "深股通涨幅榜"}, {RANK_HK_MAIN_FALL, "主板跌幅榜"},
    {RANK_HK_GROWTH_FALL, "创业板跌涨幅榜"}, {RANK_SZ_CONNECT_FALL, "深股通跌幅榜"},
    {RANK_SH_CONNECT_FALL, "沪股通跌幅榜"},
};
