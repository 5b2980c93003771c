#include "DemoHttpService.h"
#include "DemoTradeEntry.h"

#include "DemoMinutes.h"
#include "DemoNoticePdf.h"
#include "DemoQuoteFeed.h"

#include "quote/service.pb.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>

namespace KestDemo {

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

QByteArray Compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QPair<QByteArray, QByteArray> Split(const QString& route)
{
    const QStringList parts = route.split(QLatin1Char(' '));
    return {parts.value(0).toLatin1(), parts.value(1).toUtf8()};
}

// Refusals carry a non-zero status and the back end's text, as the real one does.
constexpr int kBadCredentials = 1001;
constexpr int kIncomplete = 1002;

HttpReply Typed(const QByteArray& type, const QByteArray& body)
{
    HttpReply reply;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), type));
    reply.body = body;
    return reply;
}

// Pages whose configured address is a base that the client completes with a path: the
// account-opening page is "<open_account>/saxo/?source=…&token=…&broker=…".
const QMap<QString, QByteArray>& BaseAddressPages()
{
    static const QMap<QString, QByteArray> pages{{QStringLiteral("open_account"), "/saxo/"}};
    return pages;
}

// Login token → broker of every demo account: their order books start with today's orders.
QMap<QString, QString> BrokersOfTokens(const DemoData& data)
{
    QMap<QString, QString> brokers;
    for (const User& user : data.users)
        for (const QJsonObject& account : user.accounts)
            brokers.insert(account.value(QStringLiteral("token")).toString(),
                           account.value(QStringLiteral("broker")).toString());
    return brokers;
}

HttpReply NotServed()
{
    return HttpReply::json(R"({"status":404,"info":"not served by the demo back end"})", 404);
}

} // namespace

DemoHttpService::DemoHttpService(const DemoData& data, const DemoQuoteFeed* feed, QObject* parent)
    : QObject(parent)
    , m_data(data)
    , m_feed(feed)
    , m_orders(data.instruments, [feed](const QString& exchange, const QString& code) {
        if (!feed)
            return 0.0;
        const QList<Instrument>& instruments = feed->instruments();
        for (int i = 0; i < instruments.size(); ++i)
            if (instruments[i].exchange == exchange && instruments[i].code == code)
                return feed->QuoteOf(i).last;
        return 0.0;
    }, BrokersOfTokens(data))
    , m_tradeLogin(data.users, data.passwordPrefix)
    , m_passwordReset(m_tradeLogin)
    , m_currency(data.currency)
    , m_funds(data.funds)
    , m_kLines(data.instruments, data.dividends)
    , m_historyDay(data.instruments, m_kLines)
    , m_ipo(data.ipo)
    , m_quoteRefs(data.quoteRefs)
{
    // Routes with a query value answer by that value of the request; a request that none
    // of them matches gets the plain route's reply, or an accepted empty one.
    QMap<QString, QList<QPair<RouteKey, QJsonObject>>> variants;
    for (auto it = m_data.routes.begin(); it != m_data.routes.end(); ++it) {
        const std::optional<RouteKey> key = RouteKey::Parse(it.key());
        if (key)
            variants[key->Route()] << qMakePair(*key, it.value());
    }
    for (auto it = variants.begin(); it != variants.end(); ++it) {
        const auto [method, path] = Split(it.key());
        const QList<QPair<RouteKey, QJsonObject>> replies = it.value();
        m_server.route(method, path, [replies](const HttpRequestRecord& request) {
            const QMap<QString, QString> form = request.form();
            const QJsonObject* plain = nullptr;
            for (const auto& [key, reply] : replies) {
                if (key.queryName.isEmpty())
                    plain = &reply;
                else if (form.value(key.queryName) == key.queryValue)
                    return HttpReply::json(Compact(reply));
            }
            return HttpReply::json(plain ? Compact(*plain) : QByteArray(R"({"status":0,"info":"ok","data":{}})"));
        });
    }
    const auto login = Split(QLatin1String(kLoginRoute));
    m_server.route(login.first, login.second,
                   [this](const HttpRequestRecord& request) { return HttpReply::json(LoginReply(request.form())); });
    // The alert list is read page by page, as the client asks.
    const auto alerts = Split(QLatin1String(kAlertListRoute));
    if (m_data.routes.contains(QLatin1String(kAlertListRoute)))
        m_server.route(alerts.first, alerts.second,
                       [this](const HttpRequestRecord& request) { return HttpReply::json(AlertListPage(request.form())); });
    const auto index = Split(QLatin1String(kIndexRoute));
    m_server.route(index.first, index.second, [this](const HttpRequestRecord&) {
        return Typed("text/plain; charset=utf-8", m_feed ? m_feed->WorldIndexText() : QByteArray());
    });
    const std::pair<const char*, QByteArray (DemoOrderBook::*)(const QMap<QString, QString>&)> orderCalls[] = {
        {kOrderAddRoute, &DemoOrderBook::OrderAdd},
        {kOrderCancelRoute, &DemoOrderBook::OrderCancel},
        {kTodayOrderRoute, &DemoOrderBook::TodayOrders},
        {kPortfolioSymbolRoute, &DemoOrderBook::PortfolioSymbol},
        {kTodayOrderIBRoute, &DemoOrderBook::TodayOrders},
        {kOrderCancelIBRoute, &DemoOrderBook::OrderCancel},
        {kTodayOrderSTRoute, &DemoOrderBook::TodayOrders},
        {kOrderCancelSTRoute, &DemoOrderBook::OrderCancel},
        {kPlOrderAddSTRoute, &DemoOrderBook::PlOrderAddST},
        {kHistoryOrderRoute, &DemoOrderBook::HistoryOrders},
        {kHistoryOrderIBRoute, &DemoOrderBook::HistoryOrders},
        {kHistoryOrderSTRoute, &DemoOrderBook::HistoryOrders},
        {kOrderAddIBRoute, &DemoOrderBook::OrderAddIB},
        {kOrderAddSTRoute, &DemoOrderBook::OrderAddST},
        {kPortfolioSymbolIBRoute, &DemoOrderBook::PortfolioSymbolIB},
        {kPortfolioRoute, &DemoOrderBook::Portfolio},
    };
    for (const auto& [route, call] : orderCalls) {
        const auto [method, path] = Split(QLatin1String(route));
        m_server.route(method, path, [this, call = call](const HttpRequestRecord& request) {
            return HttpReply::json((m_orders.*call)(request.form()));
        });
    }
    const std::pair<const char*, QByteArray (DemoTradeLogin::*)(const QMap<QString, QString>&)> loginCalls[] = {
        {kClientAuthRoute, &DemoTradeLogin::ClientAuth},   {kClientAuthIBRoute, &DemoTradeLogin::ClientAuth},
        {kClientAuthSTRoute, &DemoTradeLogin::ClientAuth}, {kSecondAuthRoute, &DemoTradeLogin::SecondAuth},
        {kChgPwdRoute, &DemoTradeLogin::ChangePassword},
        {kChgPwdSTRoute, &DemoTradeLogin::ChangePassword}, {kInitialPwdIBRoute, &DemoTradeLogin::InitialPassword},
        {kInitialPwdSTRoute, &DemoTradeLogin::InitialPassword},
    };
    for (const auto& [route, call] : loginCalls) {
        const auto [method, path] = Split(QLatin1String(route));
        m_server.route(method, path, [this, call = call](const HttpRequestRecord& request) {
            return HttpReply::json((m_tradeLogin.*call)(request.form()));
        });
    }
    // The identity check serves both the reset and the global account's second factor.
    for (const auto& [route, call] : DemoPasswordReset::Routes()) {
        const auto [method, path] = Split(QLatin1String(route));
        m_server.route(method, path, [this, call = call](const HttpRequestRecord& request) {
            return HttpReply::json((m_passwordReset.*call)(request.form()));
        });
    }
    const std::pair<const char*, QByteArray (DemoCurrencyDesk::*)(const QMap<QString, QString>&)> currencyCalls[] = {
        {kCcyExchangesRoute, &DemoCurrencyDesk::Holdings},
        {kSwapRoute, &DemoCurrencyDesk::Swap},
        {kCcyOrdersRoute, &DemoCurrencyDesk::Orders},
    };
    if (!m_data.currency.isEmpty()) {
        for (const auto& [route, call] : currencyCalls) {
            const auto [method, path] = Split(QLatin1String(route));
            m_server.route(method, path, [this, call = call](const HttpRequestRecord& request) {
                return HttpReply::json((m_currency.*call)(request.form()));
            });
        }
        const auto rate = Split(QLatin1String(kCcyRateRoute));
        m_server.route(rate.first, rate.second, [this](const HttpRequestRecord& request) {
            return HttpReply::json(m_currency.Rate(request.form()));
        });
    }
    if (!m_data.funds.isEmpty()) {
        for (const char* route : {kCashIORoute, kCashIOSTRoute}) {
            const auto [method, path] = Split(QLatin1String(route));
            m_server.route(method, path, [this](const HttpRequestRecord& request) {
                return HttpReply::json(m_funds.Records(request.form()));
            });
        }
    }
    const std::pair<const char*, QByteArray (DemoIpoDesk::*)(const QMap<QString, QString>&)> ipoCalls[] = {
        {kIpoOrdersRoute, &DemoIpoDesk::Orders}, {kIpoCancelRoute, &DemoIpoDesk::Cancel}};
    if (!m_data.ipo.isEmpty()) {
        for (const auto& [route, call] : ipoCalls) {
            const auto [method, path] = Split(QLatin1String(route));
            m_server.route(method, path, [this, call = call](const HttpRequestRecord& request) {
                return HttpReply::json((m_ipo.*call)(request.form()));
            });
        }
    }
    const auto upgrade = Split(QLatin1String(kHsgtUpgradeRoute));
    m_server.route(upgrade.first, upgrade.second,
                   [](const HttpRequestRecord&) { return HttpReply::json(R"({"status":0,"info":"ok","data":{}})"); });
    const auto userIndex = Split(QLatin1String(DemoTradeEntry::kUserIndexRoute));
    m_server.route(userIndex.first, userIndex.second, [this](const HttpRequestRecord& request) {
        return HttpReply::json(DemoTradeEntry(m_data.users, pageUrls().value(QStringLiteral("SaxoLogin")))
                                   .UserIndexInfo(request.form()));
    });
    const auto detail = Split(QLatin1String(kDetailRoute));
    m_server.route(detail.first, detail.second, [this](const HttpRequestRecord& request) {
        const QMap<QString, QString> form = request.form();
        QJsonObject data = m_feed ? m_feed->StockDetail(form.value(QStringLiteral("exchange")),
                                                         form.value(QStringLiteral("symbol")))
                                  : QJsonObject();
        m_quoteRefs.AddToDetail(form.value(QStringLiteral("exchange")), form.value(QStringLiteral("symbol")), data);
        return HttpReply::json(Compact({{"status", 0}, {"info", "ok"}, {"data", data}}));
    });
    // The pages reach the client's bridge through Qt's own web-channel script, served
    // beside them (a web page cannot load it from the client's resources).
    for (auto it = m_data.pages.begin(); it != m_data.pages.end(); ++it)
        m_server.route("GET", PagePath(it.key()), Typed("text/html; charset=utf-8", it.value()));
    m_server.route("GET", DemoNoticePdf::kPath, Typed("application/pdf", DemoNoticePdf::Document()));
    // Naming a class of Qt's web-channel library keeps the linker from dropping the
    // library whose resources hold the script.
    const char* const channelClass = QWebChannel::staticMetaObject.className();
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (channelScript.open(QIODevice::ReadOnly))
        m_server.route("GET", "/pages/qwebchannel.js", Typed("application/javascript", channelScript.readAll()));
    else
        qWarning("DemoHttpService: qwebchannel.js not among the resources of %s's library; the demo pages "
                 "cannot reach the client", channelClass);
    // K-line history and corporate actions, and the mainland's second history provider.
    for (const char* route : {DemoKLines::kDividendsRoute, DemoKLines::kCodeTableRoute, DemoKLines::kSecondProviderRoute}) {
        const auto kLines = Split(QLatin1String(route));
        m_server.route(kLines.first, kLines.second, [this, route](const HttpRequestRecord& r) {
            if (route == DemoKLines::kDividendsRoute)
                return m_kLines.DividendsReply(r.form());
            return route == DemoKLines::kCodeTableRoute ? m_kLines.CodeTableReply() : m_kLines.SecondProviderReply(r.body);
        });
    }
    const std::pair<const char*, QByteArray (DemoQuoteRefs::*)(const QMap<QString, QString>&) const> refCalls[] = {
        {DemoQuoteRefs::kBoardStocksRoute, &DemoQuoteRefs::BoardStocks},
        {DemoQuoteRefs::kQHListRoute, &DemoQuoteRefs::RelatedFutures},
        {DemoQuoteRefs::kContractRoute, &DemoQuoteRefs::Contract},
    };
    for (const auto& [route, call] : refCalls) {
        const auto [method, path] = Split(QLatin1String(route));
        m_server.route(method, path, [this, call = call](const HttpRequestRecord& request) {
            return HttpReply::json((m_quoteRefs.*call)(request.form()));
        });
    }
    const auto history = Split(QLatin1String(kHistoryRoute));
    m_server.route(history.first, history.second, [this](const HttpRequestRecord& r) { return HistoryReply(r); });
    m_server.setFallback([](const HttpRequestRecord&) { return NotServed(); });

    // The fixture keeps every request for tests to inspect; a long demo run must not.
    connect(&m_forget, &QTimer::timeout, this, [this] { m_server.clearRequests(); });
    m_forget.start(10000);
}

HttpReply DemoHttpService::HistoryReply(const HttpRequestRecord& request) const
{
    const QMap<QString, QString> query = request.form();
    if (DemoKLines::IsKLineServiceType(query.value(QStringLiteral("servicetype"))))
        return m_kLines.HistoryReply(query);
    if (DemoHistoryDay::IsOneDayQuery(query))
        return m_historyDay.Reply(query, QDateTime::currentSecsSinceEpoch());
    if (query.value(QStringLiteral("servicetype")) != QLatin1String("MIN"))
        return NotServed();
    const QString market = query.value(QStringLiteral("market"));
    const QString code = query.value(QStringLiteral("inst"));
    bool dayOk = false;
    bool limitOk = false;
    const qint64 before = query.value(QStringLiteral("endtime")).toLongLong(&dayOk);
    const qint64 limit = query.value(QStringLiteral("limit")).toLongLong(&limitOk);
    quote::ResponseMin body;
    for (const Instrument& instrument : m_data.instruments) {
        if (!dayOk || !limitOk || instrument.exchange != market || instrument.code != code)
            continue;
        const int days = int(qMin<qint64>(qAbs(limit), kEarlierMinuteDays));
        body = DemoMinuteBody(DemoMinutes::EarlierDays(instrument, before, days));
        break;
    }
    return Typed("application/x-protobuf", QByteArray::fromStdString(body.SerializeAsString()));
}

QStringList DemoHttpService::routes() const
{
    QStringList all;
    for (const QString& route : m_data.routes.keys())
        if (const std::optional<RouteKey> key = RouteKey::Parse(route); key && !all.contains(key->Route()))
            all << key->Route();
    all << QLatin1String(kLoginRoute) << QLatin1String(kIndexRoute) << QLatin1String(kDetailRoute)
        << QLatin1String(DemoKLines::kDividendsRoute);
    for (const char* route :
         {kOrderAddRoute, kOrderCancelRoute, kTodayOrderRoute, kPortfolioSymbolRoute, kPortfolioRoute,
          kHsgtUpgradeRoute, kTodayOrderIBRoute, kOrderCancelIBRoute, kTodayOrderSTRoute, kOrderCancelSTRoute,
          kOrderAddIBRoute, kOrderAddSTRoute, kPortfolioSymbolIBRoute, kClientAuthRoute, kClientAuthIBRoute, kClientAuthSTRoute,
          kSecondAuthRoute, kChgPwdRoute, kChgPwdSTRoute, kInitialPwdIBRoute, kInitialPwdSTRoute,
          kHistoryOrderRoute, kHistoryOrderIBRoute, kHistoryOrderSTRoute, DemoQuoteRefs::kBoardStocksRoute,
          DemoQuoteRefs::kQHListRoute, DemoQuoteRefs::kContractRoute, DemoTradeEntry::kUserIndexRoute})
        all << QLatin1String(route);
    for (const auto& route : DemoPasswordReset::Routes())
        all << QLatin1String(route.first);
    if (!m_data.currency.isEmpty())
        for (const char* route : {kCcyExchangesRoute, kCcyRateRoute, kSwapRoute, kCcyOrdersRoute})
            all << QLatin1String(route);
    if (!m_data.funds.isEmpty())
        all << QLatin1String(kCashIORoute) << QLatin1String(kCashIOSTRoute);
    if (!m_data.ipo.isEmpty())
        all << QLatin1String(kIpoOrdersRoute) << QLatin1String(kIpoCancelRoute);
    return all;
}

QMap<QString, QString> DemoHttpService::pageUrls() const
{
    QMap<QString, QString> urls;
    for (const QString& key : m_data.pages.keys())
        urls.insert(key, baseUrl()
                             + (BaseAddressPages().contains(key) ? QStringLiteral("/pages/") + key
                                                                 : QString::fromUtf8(PagePath(key))));
    return urls;
}

QByteArray DemoHttpService::PagePath(const QString& key)
{
    if (BaseAddressPages().contains(key))
        return "/pages/" + key.toUtf8() + BaseAddressPages().value(key);
    return "/pages/" + key.toUtf8() + ".html";
}

QByteArray DemoHttpService::AlertListPage(const QMap<QString, QString>& form) const
{
    constexpr int kDefaultPageSize = 20;
    constexpr int kLargestPageSize = 100;
    bool pageOk = false;
    bool sizeOk = false;
    const int page = form.value(QStringLiteral("page"), QStringLiteral("1")).toInt(&pageOk);
    const int size = form.value(QStringLiteral("page_size"), QString::number(kDefaultPageSize)).toInt(&sizeOk);
    if (!pageOk || !sizeOk || page < 1 || size < 1 || size > kLargestPageSize)
        return Compact({{"status", kIncomplete}, {"info", QStringLiteral("page and page_size must be numbers")}});

    QJsonObject reply = m_data.routes.value(QLatin1String(kAlertListRoute));
    QJsonObject body = reply.value(QStringLiteral("data")).toObject();
    const QJsonArray all = body.value(QStringLiteral("list")).toArray();
    QJsonArray slice;
    for (qint64 i = qint64(page - 1) * size; i < all.size() && i < qint64(page) * size; ++i)
        slice.append(all.at(int(i)));
    body.insert(QStringLiteral("list"), slice);
    reply.insert(QStringLiteral("data"), body);
    return Compact(reply);
}

QByteArray DemoHttpService::LoginReply(const QMap<QString, QString>& form) const
{
    const QString region = form.value(QStringLiteral("region"));
    const QString mobile = form.value(QStringLiteral("mobile"));
    const QByteArray password = form.value(QStringLiteral("password")).toLatin1();
    if (mobile.isEmpty() || password.isEmpty())
        return Compact({{"status", kIncomplete}, {"info", QStringLiteral("请输入手机号和密码")}});

    for (const User& user : m_data.users) {
        if (user.mobile != mobile || (!user.region.isEmpty() && user.region != region))
            continue;
        // The client sends Base64(prefix + password); compare in that form.
        const QByteArray expected = (m_data.passwordPrefix + user.password.toUtf8()).toBase64();
        if (password != expected)
            break;
        QJsonArray list;
        for (QJsonObject account : user.accounts) {
            account.remove(QStringLiteral("demoTrade")); // the back end's own, never sent
            list.append(account);
        }
        return Compact({{"status", 0}, {"info", "ok"}, {"data", QJsonObject{{"list", list}}}});
    }
    return Compact({{"status", kBadCredentials}, {"info", QStringLiteral("手机号或密码错误")}});
}

} // namespace KestDemo
