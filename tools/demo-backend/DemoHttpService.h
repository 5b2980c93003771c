#pragma once

#include "DemoAlerts.h"
#include "DemoCurrencyDesk.h"
#include "DemoData.h"
#include "DemoFundRecords.h"
#include "DemoHistoryDay.h"
#include "DemoKLines.h"
#include "DemoIpoDesk.h"
#include "DemoOrderBook.h"
#include "DemoPasswordReset.h"
#include "DemoQuoteRefs.h"
#include "DemoSearch.h"
#include "DemoTradeLogin.h"
#include "DemoWatchList.h"
#include "pages/DemoFundPages.h"
#include "HttpTestServer.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace KestDemo {

class DemoQuoteFeed;

// The demo's HTTP back end on loopback: the login (checked against accounts.json, the
// password in its wire form), the world-index text from the moving prices, the stock
// details of the quote socket's instruments, the search, the earlier days of minutes of the
// history service, every trade call over the accounts' state, the price alerts and the watch
// list of each user, every other route of http.json with its stored reply, and the web pages of pages/
// (with the web channel's script they load). Anything else gets a 404 with a JSON status.
// Every call of the client has its route here, and routes() names each one.
class DemoHttpService : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kLoginRoute = "POST /user/login";
    static constexpr const char* kIndexRoute = "GET /sina_index/index";
    // The order calls of the standard and global accounts, over the order book.
    static constexpr const char* kOrderAddRoute = "POST /trade/orderAdd";
    static constexpr const char* kOrderCancelRoute = "POST /trade/orderActionCancel";
    static constexpr const char* kTodayOrderRoute = "POST /trade/todayOrder";
    static constexpr const char* kPortfolioSymbolRoute = "POST /trade/portfolioSymbol";
    // Today's orders and their cancellation on the IB and ST back ends, over the same books.
    static constexpr const char* kTodayOrderIBRoute = "POST /trade_IB/todayOrderIB";
    static constexpr const char* kOrderCancelIBRoute = "POST /trade_IB/orderActionCancelIB";
    static constexpr const char* kTodayOrderSTRoute = "POST /trade_ST/todayOrderST";
    static constexpr const char* kOrderCancelSTRoute = "POST /trade_ST/orderActionCancelST";
    static constexpr const char* kPlOrderAddSTRoute = "POST /trade_ST/plOrderAddST";
    static constexpr const char* kPortfolioIBRoute = "POST /trade_IB/portfolioIB";
    static constexpr const char* kPortfolioSTRoute = "POST /trade_ST/portfolioST";
    static constexpr const char* kPortfolioSymbolSTRoute = "POST /trade_ST/portfolioSymbolST";
    // History orders and deals of the three back ends, over the same books.
    static constexpr const char* kHistoryOrderRoute = "POST /trade/historyOrder";
    static constexpr const char* kHistoryOrderIBRoute = "POST /trade_IB/historyOrderIB";
    static constexpr const char* kHistoryOrderSTRoute = "POST /trade_ST/historyOrderST";
    static constexpr const char* kOrderAddIBRoute = "POST /trade_IB/orderAddIB";
    static constexpr const char* kOrderAddSTRoute = "POST /trade_ST/orderAddST";
    static constexpr const char* kPortfolioSymbolIBRoute = "POST /trade_IB/portfolioSymbolIB";
    static constexpr const char* kPortfolioRoute = "POST /trade/portfolio";
    static constexpr const char* kHsgtUpgradeRoute = "POST /user/hsgt_Upgrade";
    // The trade logins of the three channels and the global account's second factor.
    static constexpr const char* kClientAuthRoute = "POST /trade/clientAuth";
    static constexpr const char* kClientAuthIBRoute = "POST /trade_IB/clientAuthIB";
    static constexpr const char* kClientAuthSTRoute = "POST /trade_ST/clientAuthST";
    static constexpr const char* kSecondAuthRoute = "POST /trade/client2ndAuth";
    static constexpr const char* kIdCardRoute = "POST /trade/validateIDCard";
    static constexpr const char* kChgPwdRoute = "POST /trade/chgPwd";
    static constexpr const char* kChgPwdSTRoute = "POST /trade_ST/chgPwdST";
    static constexpr const char* kInitialPwdIBRoute = "POST /trade_IB/initialPwdIB";
    static constexpr const char* kInitialPwdSTRoute = "POST /trade_ST/initialPwdST";
    // The IB account's currency desk (currency.json).
    static constexpr const char* kCcyExchangesRoute = "POST /trade_IB/ccy_exchangesIB";
    static constexpr const char* kCcyRateRoute = "POST /trade_IB/ccy_rateIB";
    static constexpr const char* kSwapRoute = "POST /trade_IB/swapIB";
    static constexpr const char* kCcyOrdersRoute = "POST /trade_IB/ccy_ordersIB";
    // The fund history of the standard back end and of the ST one (funds.json).
    static constexpr const char* kCashIORoute = "POST /trade/cashIo";
    static constexpr const char* kCashIOSTRoute = "POST /trade_ST/cashIoST";
    // The new-share applications and their revocation (ipo.json).
    static constexpr const char* kIpoOrdersRoute = "POST /trade/ipoorders";
    static constexpr const char* kIpoCancelRoute = "POST /trade/ipocancel";
    static constexpr const char* kIpoAddRoute = "POST /trade/ipoadd";
    static constexpr const char* kIpoOffersRoute = "POST /trade/ipolists";
    static constexpr const char* kDetailRoute = "POST /quote/detail";
    // The history service: "historyHost" of deploycfg.json points here.
    static constexpr const char* kHistoryRoute = "GET /v1/http";
    // Earlier trading days of minutes the history service holds per instrument.
    static constexpr int kEarlierMinuteDays = 5;

    // `feed`: the quote socket whose prices the trade calls and alerts read, whose days the history
    // serves and which the order book's fills trade on; none: nothing trades.
    DemoHttpService(const DemoData& data, DemoQuoteFeed* feed, QObject* parent = nullptr);

    QString baseUrl() const { return m_server.baseUrl(); }
    // Every call served, as "METHOD /section/key".
    QStringList routes() const { return m_routes; }
    // The address of every page served, by its urlcfg.json key.
    QMap<QString, QString> pageUrls() const;
    // Where the page of this key is served.
    static QByteArray PagePath(const QString& key);

    // The reply body of a login form: status 0 with the user's accounts, or a refusal.
    QByteArray LoginReply(const QMap<QString, QString>& form) const;
    // One page of the user's alert list, by the form's "page" (from 1) and "page_size".
    QByteArray AlertListPage(const QMap<QString, QString>& form) { return m_alerts.List(form); }
    // Fires the alerts of the users uids whose conditions the feed's prices came to meet.
    QList<DemoAlerts::Firing> CheckAlerts(const QStringList& uids);

private:
    using Handler = std::function<KestTest::HttpReply(const KestTest::HttpRequestRecord&)>;
    // Serves a call of the client ("METHOD /section/key") and names it in routes().
    void Serve(const QString& route, const Handler& handler);
    // The same, for calls answered with the JSON body a member gives for the request's form.
    template <class Object, class Call>
    void ServeForm(const char* route, Object& object, Call call);
    QByteArray AccountsST(const QMap<QString, QString>& form) const;

    // Earlier days of minutes (service type "MIN"): the |limit| days before the end time, at
    // most kEarlierMinuteDays, oldest first; none for an instrument the demo does not know.
    KestTest::HttpReply HistoryReply(const KestTest::HttpRequestRecord& request) const;

    const DemoData m_data;
    // Now on the feed's clocks, which all the quote replies keep: the brokerage's, and an
    // exchange's or market's.
    qint64 Now() const;
    qint64 Now(const QString& exchangeOrMarket) const;
    // The brokerage's clock (Hong Kong) of the feed, for the records without an instrument.
    std::function<QDateTime()> BrokerageClock() const;
    const DemoQuoteFeed* m_feed;
    DemoOrderBook m_orders;
    DemoTradeLogin m_tradeLogin;
    DemoPasswordReset m_passwordReset;
    DemoCurrencyDesk m_currency;
    DemoFundRecords m_funds;
    DemoFundPages m_fundPages;
    DemoKLines m_kLines;
    DemoHistoryDay m_historyDay;
    DemoIpoDesk m_ipo;
    DemoQuoteRefs m_quoteRefs;
    DemoAlerts m_alerts;
    DemoWatchList m_watchList;
    DemoSearch m_search;
    KestTest::HttpTestServer m_server;
    QStringList m_routes;
    QTimer m_forget;
};

} // namespace KestDemo
