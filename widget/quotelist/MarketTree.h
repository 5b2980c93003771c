#pragma once

#include "MarketTables.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QString>
#include <QVector>

// The market tree of the centre quote area: main tabs hold sub-markets, each sub-market is
// one page of one or more lists (list types, Market::EMarketType, in their order on the
// page). Constants, built before first use; a lookup never inserts, and a key a table lacks
// gives an empty value.

// Main tab id (0 to 6) to its sub-market ids; main tab 6 has no tab button.
extern KESTWIDGET_EXPORT const CMarketTable<int, QVector<int>> MainMarketSubMarkets;
// Sub-market id (0 to 24) to its list types.
extern KESTWIDGET_EXPORT const CMarketTable<int, QVector<Market::EMarketType>> SubMarketListTypes;
// Sub-market id (0 to 24) to its caption; 21 to 23 belong to no main tab.
extern KESTWIDGET_EXPORT const CMarketTable<int, QString> SubMarketCaptions;
// Ranking list type (13 to 23) to the title above its list.
extern KESTWIDGET_EXPORT const CMarketTable<int, QString> RankingTitles;
