#pragma once

// The fixed captions, units and explanation texts of the trade side, read by the trade
// pages, the order panels, the account and record pages and the stock page. Built when the
// library loads, in the order below, and only read afterwards: look entries up with
// GetMapValue (TradeDefinitions.h), which never inserts and answers a missing key with an
// empty text, an empty list, 0 rows or a null table.
//
// Keys: account kinds are EmBroker values (0 standard, 1 global, 2 IB, 3 ST); instrument
// types are EInstrumentType values; account fields are the numbers of AccountFieldNames.
// The texts are the source texts of the context "TradeTexts", so that they stay
// translatable.

#include "kestwidget_export.h"

#include <QList>
#include <QString>

#include <map>

// Text by number, field list by number, text table by account kind, text by code.
using TradeTextTable = std::map<int, QString>;
using TradeFieldLists = std::map<int, QList<int>>;
using TradeTextTablesByBroker = std::map<int, const TradeTextTable*>;
using TradeTextsByCode = std::map<QString, QString>;

// One HTML paragraph of the given line height around the text, which is kept as it is
// (markup and place-holders included).
KESTWIDGET_EXPORT QString FormatTipParagraph(const QString& text, int lineHeight);

// Currency code to its name; CcyNames is the fund history's name for the same table.
extern KESTWIDGET_EXPORT const TradeTextsByCode CurrencyNames;
extern KESTWIDGET_EXPORT const TradeTextsByCode& CcyNames;
// Root symbol of a futures contract to the unit shown after its contract size, and to its
// name.
extern KESTWIDGET_EXPORT const TradeTextsByCode FuturesContractUnits;
extern KESTWIDGET_EXPORT const TradeTextsByCode FuturesContractNames;

// Row captions of the futures contract panel, and tooltips of three of its rows.
extern KESTWIDGET_EXPORT const TradeTextTable ContractInfoFieldNames;
extern KESTWIDGET_EXPORT const TradeTextTable ContractInfoFieldTips;

// Quote field captions, and the fields the stock page's handicap and fundamentals panels
// list per instrument type, in display order.
extern KESTWIDGET_EXPORT const TradeTextTable QuoteFieldNames;
extern KESTWIDGET_EXPORT const TradeFieldLists HandicapQuoteFields;
extern KESTWIDGET_EXPORT const TradeFieldLists FundamentalQuoteFields;

// Rows of each side of an order book per instrument type; a type without entry has none.
extern KESTWIDGET_EXPORT const std::map<int, int> OrderBookDepth;

// Texts of the stock page's financing panel, with place-holders that it fills.
extern KESTWIDGET_EXPORT const QString CfdTip;
extern KESTWIDGET_EXPORT const QString FinancingLeverageTip;
extern KESTWIDGET_EXPORT const QString FinancingLeverageCaption;
extern KESTWIDGET_EXPORT const QString MarginTradingTip;
extern KESTWIDGET_EXPORT const QString FuturesMarginTip;
extern KESTWIDGET_EXPORT const QString CollateralTip;
extern KESTWIDGET_EXPORT const QString ShortSellTip;

// Account field captions, and the fields each account kind's detail panel shows.
extern KESTWIDGET_EXPORT const TradeTextTable AccountFieldNames;
extern KESTWIDGET_EXPORT const TradeFieldLists AccountFieldsByBroker;

// Asset explanations: per account kind the text of each account field, the fields the
// explanation popup lists, and the lists a caller picks by selector instead.
extern KESTWIDGET_EXPORT const TradeTextTable AssetTipsStandard;
extern KESTWIDGET_EXPORT const TradeTextTable AssetTipsIB;
extern KESTWIDGET_EXPORT const TradeTextTable AssetTipsST;
extern KESTWIDGET_EXPORT const TradeTextTablesByBroker AssetTipsByBroker;
extern KESTWIDGET_EXPORT const TradeFieldLists AssetExplainEntries;
extern KESTWIDGET_EXPORT const TradeFieldLists AssetExplainEntriesBySelector;

// Order form explanations: captions, the texts of the IB and ST accounts, and the entries
// listed per account kind.
extern KESTWIDGET_EXPORT const TradeTextTable OrderFieldNames;
extern KESTWIDGET_EXPORT const TradeTextTable OrderTypeTipsIB;
extern KESTWIDGET_EXPORT const TradeTextTable OrderTipsST;
extern KESTWIDGET_EXPORT const TradeTextTablesByBroker QuoteTypeTipsByBroker;
extern KESTWIDGET_EXPORT const TradeFieldLists QuoteTypeExplainEntries;

// Risk levels 0 to 3: tips of the IB and ST accounts and their names.
extern KESTWIDGET_EXPORT const TradeTextTable RiskTipsIB;
extern KESTWIDGET_EXPORT const TradeTextTable RiskTipsST;
extern KESTWIDGET_EXPORT const TradeTextTablesByBroker RiskTipsByBroker;
extern KESTWIDGET_EXPORT const TradeTextTable RiskLevelNames;

// New-share subscription method (0 cash, 1 financed) and account type (0 cash, 1 margin).
extern KESTWIDGET_EXPORT const TradeTextTable SubscriptionTypeNames;
// The IPO form's name for the same table.
extern KESTWIDGET_EXPORT const TradeTextTable& SubscribeMethodText;
extern KESTWIDGET_EXPORT const TradeTextTable AccountTypeNames;
