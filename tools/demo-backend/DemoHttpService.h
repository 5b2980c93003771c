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
// password in its wire form), the world-index text from the moving prices, and every
// route of http.json with its stored reply, and the web pages of pages/ (with the web
// channel's script they load). Anything else gets a 404 with a JSON status.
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

private:
    const DemoData m_data;
    const DemoQuoteFeed* m_feed;
    DemoOrderBook m_orders;
    KestTest::HttpTestServer m_server;
    QTimer m_forget;
};

} // namespace KestDemo
