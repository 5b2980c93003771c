#pragma once

#include "DemoData.h"
#include "DemoOrderBook.h"
#include "HttpTestServer.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace KestDemo {

class DemoQuoteFeed;

// The demo's HTTP back end on loopback: the login (checked against accounts.json, the
// password in its wire form), the world-index text from the moving prices, the stock
// details of the quote socket's instruments, the earlier days of minutes of the history
// service, and every route of http.json with its stored reply, and the web pages of pages/
// (with the web channel's script they load). Anything else gets a 404 with a JSON status.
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
    static constexpr const char* kHsgtUpgradeRoute = "POST /user/hsgt_Upgrade";
    static constexpr const char* kDetailRoute = "POST /quote/detail";
    static constexpr const char* kAlertListRoute = "GET /warning/lists";
    // The featured lists: one reply per "type" of the query, from the rows' "selection".
    static constexpr const char* kSelectListsRoute = "GET /quote_old/selectlists";
    // The history service: "historyHost" of deploycfg.json points here.
    static constexpr const char* kHistoryRoute = "GET /v1/http";
    // Earlier trading days of minutes the history service holds per instrument.
    static constexpr int kEarlierMinuteDays = 5;

    DemoHttpService(const DemoData& data, const DemoQuoteFeed* feed, QObject* parent = nullptr);

    QString baseUrl() const { return m_server.baseUrl(); }
    // Every route served, as "METHOD /section/key".
    QStringList routes() const;
    // The address of every page served, by its urlcfg.json key.
    QMap<QString, QString> pageUrls() const;
    // Where the page of this key is served.
    static QByteArray PagePath(const QString& key);

    // The reply body of a login form: status 0 with the user's accounts, or a refusal.
    QByteArray LoginReply(const QMap<QString, QString>& form) const;
    // One page of the stored alert list, by the form's "page" (from 1) and "page_size".
    QByteArray AlertListPage(const QMap<QString, QString>& form) const;
    // The featured list of a type (1 China concept, 2 US, 3 Hong Kong).
    QByteArray SelectionReply(int type) const;

private:
    // Earlier days of minutes (service type "MIN"): the |limit| days before the end time, at
    // most kEarlierMinuteDays, oldest first; none for an instrument the demo does not know.
    KestTest::HttpReply HistoryReply(const KestTest::HttpRequestRecord& request) const;

    const DemoData m_data;
    const DemoQuoteFeed* m_feed;
    DemoOrderBook m_orders;
    KestTest::HttpTestServer m_server;
    QTimer m_forget;
};

} // namespace KestDemo
