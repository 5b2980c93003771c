#pragma once

#include "MarketTables.h"
#include "kestwidget_export.h"

#include <QFont>
#include <QString>
#include <QVector>

#include <string>
#include <unordered_map>

// The column vocabulary of the quote lists: a field kind (an int, 0 to 38) names what a
// column shows; the column table gives each kind its header, alignment, font, frozen flag
// and default width; a column list gives each list type (Market::EMarketType) its kinds in
// column order. Every table is a constant, built before first use; a lookup never inserts,
// and a key a table lacks gives an empty value.

enum EQuoteField : int {
    FIELD_KEY = 0,          // hidden: "EXCH.CODE", the row's key
    FIELD_INSERT_ORDER = 1, // hidden: the row's place in the list as it came
    FIELD_SERIAL = 2,
    FIELD_MARKET_FLAG = 3,
    FIELD_CODE = 4,
    FIELD_NAME = 5,
    FIELD_LAST_PRICE = 6,
    FIELD_HIGH = 7,
    FIELD_LOW = 8,
    FIELD_OPEN = 9,
    FIELD_PRE_CLOSE = 10,
    FIELD_BID = 11,
    FIELD_ASK = 12,
    FIELD_CHANGE_PERCENT = 13,
    FIELD_CHANGE = 14,
    FIELD_YEAR_CHANGE_PERCENT = 15,
    FIELD_PRE_POST_PRICE = 16,
    FIELD_PRE_POST_CHANGE = 17,
    FIELD_PRE_POST_CHANGE_PERCENT = 18,
    FIELD_TURNOVER_RATE = 19,
    FIELD_AMPLITUDE = 20,
    FIELD_PE_RATIO = 21,
    FIELD_TOTAL_VALUE = 22,
    FIELD_TOTAL_SHARES = 23,
    FIELD_EPS = 24,
    FIELD_EARNINGS_YIELD = 25, // in no column list
    FIELD_LOT_SIZE = 26,
    FIELD_LOT_AMOUNT = 27,
    FIELD_WEEK52_HIGH = 28,
    FIELD_WEEK52_LOW = 29,
    FIELD_MARGIN_RATIO = 30,
    FIELD_FINANCING = 31,
    FIELD_VOLUME = 32,
    FIELD_AMOUNT = 33,
    FIELD_DIVIDEND = 34,
    FIELD_DELAY = 35,
    FIELD_OPEN_INTEREST = 36,
    FIELD_PRE_SETTLEMENT = 37,
    FIELD_FILLER = 38, // always empty
    FIELD_KIND_COUNT = 39,
};

// The leading columns every list keeps frozen at the left: kinds 0, 2, 1, 35, 3, 4, 5.
constexpr int kFrozenColumnCount = 7;

// Label images of the market flag and delay columns.
enum EQuoteLabel : int {
    LABEL_HK = 0,
    LABEL_US = 1,
    LABEL_SZ = 2,
    LABEL_SH = 3,
    LABEL_DELAY = 4,
    LABEL_FU = 5,
};

// One column of the column table.
struct SQuoteColumn
{
    QString header;
    int alignment = 0; // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter; cells add Qt::AlignVCenter
    QFont font;
    bool frozen = false;
    int width = 0; // px
};

// Font index to font (family "Roboto Cn"); index 4 is not defined.
KESTWIDGET_EXPORT const CMarketTable<int, QFont>& QuoteListFonts();
// Field kind to its column.
KESTWIDGET_EXPORT const CMarketTable<int, SQuoteColumn>& QuoteColumnTable();

// List type to its field kinds in column order; types 12, 24 and 30 have none.
extern KESTWIDGET_EXPORT const CMarketTable<int, QVector<int>> MarketColumnLists;
// Label (EQuoteLabel) to its resource path.
extern KESTWIDGET_EXPORT const CMarketTable<int, QString> QuoteListLabelImages;
// Field kind to the sort-field name of the sorted-list request; only these kinds can be
// sorted by the server.
extern KESTWIDGET_EXPORT const CMarketTable<int, std::string> QuoteListSortKeys;
// QuoteListSortKeys in the form the sorted-list service takes (CSortListReq::InitSortMap).
KESTWIDGET_EXPORT std::unordered_map<int, std::string> QuoteListSortMap();
