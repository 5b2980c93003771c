#pragma once

// The areas of the windows whose area template the library exports (CBaseLayout<E, N>
// over each of these). Each window's reLayout names and places its areas' containers.

// The quote main window.
enum EMainLayout : int {
    NaviLeft = 0,      // "NaviLeft": the navigation bar
    TitleTop = 1,      // "TitleTop": the title bar
    QuoteCenter = 2,   // "QuoteCenter": quote lists, stock page or tick detail
    HandicapRight = 3, // "HandicapRight": the handicap panel
    StatusBottom = 4,  // "StatusBottom": the status bar
};

// The trade main window.
enum ETradeMainLayout : int {
    TradeMainLayout_Title = 0,  // "TradeTitleTop"
    TradeMainLayout_Navi = 1,   // "TradeNaviLeft"
    TradeMainLayout_Center = 2, // "TradeCenter": the page area
};

// The trade page.
enum ETradeSubLayout : int {
    TradeSubLayout_Handicap = 0, // "TradeHandicap"
    TradeSubLayout_Account = 1,  // "TradeAccount"
    TradeSubLayout_Order = 2,    // "TradeOrder": order entry or stop-profit/stop-loss
    TradeSubLayout_Position = 3, // "TradePosition"
    TradeSubLayout_Delegate = 4, // "TradeDelegate": today's orders and deals
};

// The trade page's account panel, top to bottom.
enum EAccountLayout : int {
    AccountLayout_Title = 0,     // "AccountTitle": the title row with the help button
    AccountLayout_Base = 1,      // the account summary strip
    AccountLayout_SafeGrade = 2, // the safety-grade panel, where the account kind has one
    AccountLayout_Detail = 3,    // the account detail panel
    AccountLayout_Financing = 4, // "AccountFinancing": the financing prompt, hidden at start
};

// The trade page's handicap panel, top to bottom.
enum ETradeHandicapLayout : int {
    TradeHandicapLayout_BaseInfo = 0, // "TradeBaseInfo": last price and change
    TradeHandicapLayout_Sell = 1,     // "TradeSell": the ask side of the order book
    TradeHandicapLayout_Buy = 2,      // "TradeBuy": the bid side
};

// The fast-trade panel.
enum EFastTradeLayout : int {
    FastTradeLayout_TradeOrder = 0, // "TradeOrder"
    FastTradeLayout_SwitchTab = 1,  // "SwitchTab"
    FastTradeLayout_MultiFunc = 2,  // "MultiFunc": the selected tab's content
};

// The fast-trade panel's account tab, top to bottom.
enum EFastAccountLayout : int {
    FastAccountLayout_Base = 0,   // the summary strip
    FastAccountLayout_Detail = 1, // the figure panel
    FastAccountLayout_Bottom = 2, // the fee note
};

// The live-broadcast web window.
enum EPCLiveLayout : int {
    PCLiveLayout_Title = 0,  // "titleTop"
    PCLiveLayout_Center = 1, // "liveCenter"
};

// The leaderboard web window.
enum EPCBullListManLayout : int {
    PCBullListManLayout_Title = 0,  // "titleTop"
    PCBullListManLayout_Center = 1, // "bullCenter"
};

// The stock page.
namespace StockDetailWindow {
enum EStockDetailLayoutType : int {
    StockNaviLeft = 0,   // "stockNaviLeft": the market side bar, 234 px wide
    StockChart = 1,      // the chart area
    NewsRightBottom = 2, // "newsRightBottom": the information tabs under the chart
};
} // namespace StockDetailWindow

// The information tabs under the stock page's chart.
enum EInformationLayout : int {
    InformationLayout_Title = 0,   // "infoTitle": the tab bar, 24 px
    InformationLayout_Content = 1, // "infoWebView": the chosen tab's content
};

// The chart area of the stock page, top to bottom.
enum ETimeKLineLayout : int {
    TimeKLineLayout_ToolBar = 0,    // "timeKLineCycle": the period tabs, 30 px
    TimeKLineLayout_Chart = 1,      // "commonWgt": the chart shown
    TimeKLineLayout_Indicators = 2, // "commonWgt": the indicator tabs of the K-line chart, 60 px
};

// The history-minute window, top to bottom.
enum EHisMinLayout : int {
    HisMinLayout_Title = 0, // "title": the title bar, 30 px
    HisMinLayout_Chart = 1, // "hisMin": the chart of the day
    HisMinLayout_Desc = 2,  // "desc": how to open the window, 70 px
};

// The trade window's account-information page, top to bottom.
enum EAccountInfoLayout : int {
    AccountInfoLayout_Risk = 0,    // "borderWdg": the risk panel
    AccountInfoLayout_Figures = 1, // "commonWdg": the figures panel
};

// The order book of the handicap panel: one table per side.
enum EOrderLayout : int {
    OrderLayout_Buy = 0,
    OrderLayout_Sell = 1,
};

// The tick list of the handicap panel: the first table and the second beside it.
enum ETickLayout : int {
    TickLayout_First = 0,
    TickLayout_Second = 1,
};

// The tick-detail page: its title bar, then four tick tables left to right.
enum ETickDetailLayout : int {
    TickDetailLayout_Title = 0,
    TickDetailLayout_Table1 = 1,
    TickDetailLayout_Table2 = 2,
    TickDetailLayout_Table3 = 3,
    TickDetailLayout_Table4 = 4,
};

// The handicap panel, top to bottom.
enum EHandicapLayout : int {
    HandicapLayout_Header = 0,      // "borderWgt": the stock header
    HandicapLayout_Fundamental = 1, // "borderWgt": the fundamentals block
    HandicapLayout_Empty = 2,       // "borderWgt": stays empty
    HandicapLayout_Notice = 3,      // "borderWgt": the quote notice bar
    HandicapLayout_Content = 4,     // "commonWgt": order book and ticks, or what a tab shows
    HandicapLayout_TabBar = 5,      // "commonWgt": the tab bar, 24 px
};
