/*
 * Runs the demo's HTTP back end: the constructor builds the desks that hold the demo's state and
 * binds routes to handlers that answer from them. Stored replies are registered first and the
 * calls with state after them, an order to keep, since both can name the same route. Most calls
 * pass their form through ServeForm to a member of a desk, and Serve records the route's name. The
 * order book is shared by the currency, fund-page and new-share desks, while prices and time come
 * from the feed. Without a feed, prices fall back to zero or empty values and time to a DemoClock.
 */
#include "DemoHttpService.h"
#include "DemoTradeEntry.h"

#include "DemoMarketClock.h"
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

// Takes "METHOD /path" apart at the space, so "POST /user/login" gives "POST" and "/user/login".
// Reading the parts with value() yields an empty part instead of an out-of-range access when the
// text has no space.
QPair<QByteArray, QByteArray> Split(const QString& route)
{
    const QStringList parts = route.split(QLatin1Char(' '));
    return {parts.value(0).toLatin1(), parts.value(1).toUtf8()};
}

// Refusals carry a non-zero status and the back end's text, as the real one does.
constexpr int kBadCredentials = 1001;
// Given when the phone number or the password is empty, before a user is looked up. The code above
// covers an unknown user and a wrong password alike, and an unknown token in AccountsST.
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
    // Built on first use and kept until the program ends, so that a reference can be handed out.
    // The value is the tail the client adds: the page is served at /pages/open_account/saxo/,
    // while pageUrls() gives the address only up to /pages/open_account.
    static const QMap<QString, QByteArray> pages{{QStringLiteral("open_account"), "/saxo/"}};
    return pages;
}

// The feed's index of an instrument by quote exchange and code; -1 when it has none.
int IndexIn(const DemoQuoteFeed& feed, const QString& exchange, const QString& code)
{
    // The result is a position in this list, which is what QuoteOf and TodayMinutes take. Exchange
    // and code must both match, and the first match wins.
    const QList<Instrument>& instruments = feed.instruments();
    for (int i = 0; i < instruments.size(); ++i)
        if (instruments[i].exchange == exchange && instruments[i].code == code)
            return i;
    return -1;
}

// Carries 404 both as the HTTP status and inside the JSON. It answers paths without a route and
// also history queries whose service type HistoryReply does not handle.
HttpReply NotServed()
{
    return HttpReply::json(R"({"status":404,"info":"not served by the demo back end"})", 404);
}

} // namespace

// The handler keeps a reference to the object and a copy of the member pointer, so the object has
// to live as long as the server may call it; the desks passed in are members of this service. As
// the template is defined in this source file, calls from other files could not instantiate it.
template <class Object, class Call>
void DemoHttpService::ServeForm(const char* route, Object& object, Call call)
{
    Serve(QLatin1String(route),
          [&object, call](const HttpRequestRecord& request) { return HttpReply::json((object.*call)(request.form())); });
}

// Members are built in the order the header declares them, whatever the order written here, and
// several depend on it: m_feed comes before the desks whose clocks read it, m_orders before the
// desks that take it, m_tradeLogin before m_passwordReset, and m_kLines before m_historyDay, which
// keeps a reference to it. The callbacks hold the plain feed pointer, so the feed must stay alive
// for as long as they can run.
DemoHttpService::DemoHttpService(const DemoData& data, DemoQuoteFeed* feed, QObject* parent)
    : QObject(parent)
    , m_data(data)
    , m_feed(feed)
    , m_orders(
          data.instruments,
          [feed](const QString& exchange, const QString& code) {
              // No feed and an instrument the feed does not list both end as index -1, and so as a
              // price of 0.0.
              const int index = feed ? IndexIn(*feed, exchange, code) : -1;
              return index >= 0 ? feed->QuoteOf(index).last : 0.0;
          },
          // Orders trade on the demo's own quotes; without them nothing trades.
          [feed](const QString& exchange, const QString& code) {
              return feed ? feed->TouchOf(exchange, code) : DemoQuoteFeed::Touch();
          },
          data.accountStarts, data.rates, DemoIpoDesk::FrozenAtStart(data.ipo),
          // Orders are stamped on their market's clock, as the quotes are.
          [this](const QString& market) { return Now(market); })
    , m_tradeLogin(data.users, data.passwordPrefix)
    , m_passwordReset(m_tradeLogin)
    // The brokerage's records keep the Hong Kong clock of the markets.
    , m_currency(data.currency, m_orders, BrokerageClock())
    , m_funds(data.funds, BrokerageClock())
    , m_fundPages(m_orders, m_funds)
    // The feed's days are the history's: one path, of every row the lists show.
    , m_kLines(feed ? feed->instruments() : data.instruments,
               feed ? feed->path() : std::make_shared<const DemoPricePath>(data.dividends, std::nullopt, data.instruments))
    , m_historyDay(m_kLines,
                   [feed](const Instrument& instrument) {
                       // An instrument the feed does not list gives an empty list, which
                       // DemoHistoryDay turns into its no-data result.
                       const int index = feed ? IndexIn(*feed, instrument.exchange, instrument.code) : -1;
                       return index >= 0 ? feed->TodayMinutes(index) : QList<DemoMinute>();
                   })
    , m_ipo(data.ipo, data.routes.value(QLatin1String(kIpoOffersRoute)).value("data").toObject().value("list").toArray(),
            BrokerageClock(), &m_orders)
    , m_quoteRefs(data.quoteRefs)
    , m_alerts(data, [this] { return QDateTime::fromSecsSinceEpoch(Now(), DemoMarketClock::Brokerage()); })
    , m_watchList(data)
    , m_search(data.instruments)
{
    // Routes with a query value answer by that value of the request; a request that none
    // of them matches gets the plain route's reply, or an accepted empty one.
    QMap<QString, QList<QPair<RouteKey, QJsonObject>>> variants;
    // Replies are gathered by route first, so that a single handler sees all variants of a route
    // and can choose among them. Keys that RouteKey cannot parse are left out.
    for (auto it = m_data.routes.begin(); it != m_data.routes.end(); ++it) {
        const std::optional<RouteKey> key = RouteKey::Parse(it.key());
        if (key)
            variants[key->Route()] << qMakePair(*key, it.value());
    }
    for (auto it = variants.begin(); it != variants.end(); ++it) {
        // A copy for the handler to capture, since the map of variants is gone once the
        // constructor returns.
        const QList<QPair<RouteKey, QJsonObject>> replies = it.value();
        Serve(it.key(), [replies](const HttpRequestRecord& request) {
            const QMap<QString, QString> form = request.form();
            // The plain reply is only remembered during the loop, because a later entry may still
            // match the request; its place in the list therefore does not matter. With one reply
            // for type=1 and a plain one, a request with type=2 gets the plain one. Without the
            // plain one it gets the empty accepted reply. The pointer refers into the captured
            // list, which outlives the call.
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
    // Closed derivatives settle into cash with a record in the fund history.
    m_orders.RecordSettlementsWith([this](const QString& token, double amount, const QString& currency, qint64 when) {
        // The order book reports the moment in seconds since the epoch, while the fund record
        // takes a date and time, given here in the brokerage's time zone like the records made
        // through BrokerageClock().
        m_funds.AddSettlement(token, amount, currency, QDateTime::fromSecsSinceEpoch(when, DemoMarketClock::Brokerage()));
    });
    // Waiting orders fill when the prices come to meet them, and each fill is a trade of the day.
    if (m_feed) {
        // Passing this as the context ends the connection together with the service. Prices and
        // fills run in a circle: the feed moves, Match() looks at the waiting orders, and the tape
        // set below hands their fills back to the feed.
        connect(m_feed, &DemoQuoteFeed::Moved, this, [this] { m_orders.Match(); });
        m_orders.SetTape([feed](const QString& exchange, const QString& code, double price, qint64 quantity,
                                qint64 moment) { feed->Fill(exchange, code, price, quantity, moment); });
        // The waiting orders stand in the books the quote socket shows.
        m_orders.SetStanding([feed](const QString& exchange, const QString& code,
                                    const QVector<DemoBookLevels::Waiting>& orders) {
            feed->Waiting(exchange, code, orders);
        });
    }

    // The calls below answer from the demo's state; a stored reply of the same route only
    // seeds that state (the watch list and the alert lists) and is served by them.
    Serve(QLatin1String(kLoginRoute),
          [this](const HttpRequestRecord& request) { return HttpReply::json(LoginReply(request.form())); });
    // Without a feed the reply keeps its text type and has an empty body.
    Serve(QLatin1String(kIndexRoute), [this](const HttpRequestRecord&) {
        return Typed("text/plain; charset=utf-8", m_feed ? m_feed->WorldIndexText() : QByteArray());
    });
    ServeForm(DemoSearch::kRoute, m_search, &DemoSearch::Reply);

    // The trade calls of the three back ends, over the accounts' state.
    const std::pair<const char*, QByteArray (DemoOrderBook::*)(const QMap<QString, QString>&)> orderCalls[] = {
        {kOrderAddRoute, &DemoOrderBook::OrderAdd},
        {kOrderCancelRoute, &DemoOrderBook::OrderCancel},
        {"POST /trade/orderActionUpdate", &DemoOrderBook::OrderUpdate},
        {"POST /trade/orderDetail", &DemoOrderBook::OrderDetail},
        {"POST /trade/orderCharge", &DemoOrderBook::OrderCharge},
        {"POST /trade/position", &DemoOrderBook::CashPosition},
        {kTodayOrderRoute, &DemoOrderBook::TodayOrders},
        {kPortfolioSymbolRoute, &DemoOrderBook::PortfolioSymbol},
        {kPortfolioRoute, &DemoOrderBook::Portfolio},
        {kHistoryOrderRoute, &DemoOrderBook::HistoryOrders},
        {kOrderAddIBRoute, &DemoOrderBook::OrderAddIB},
        {kOrderCancelIBRoute, &DemoOrderBook::OrderCancel},
        {"POST /trade_IB/orderDetailIB", &DemoOrderBook::OrderDetail},
        {kTodayOrderIBRoute, &DemoOrderBook::TodayOrders},
        {kHistoryOrderIBRoute, &DemoOrderBook::HistoryOrders},
        {kPortfolioSymbolIBRoute, &DemoOrderBook::PortfolioSymbolIB},
        {kPortfolioIBRoute, &DemoOrderBook::PortfolioIB},
        {"POST /trade_IB/instant_repayIB", &DemoOrderBook::RepayIB},
        {kOrderAddSTRoute, &DemoOrderBook::OrderAddST},
        {kPlOrderAddSTRoute, &DemoOrderBook::PlOrderAddST},
        {kOrderCancelSTRoute, &DemoOrderBook::OrderCancel},
        {"POST /trade_ST/orderDetailST", &DemoOrderBook::OrderDetail},
        {kTodayOrderSTRoute, &DemoOrderBook::TodayOrders},
        {kHistoryOrderSTRoute, &DemoOrderBook::HistoryOrders},
        {kPortfolioSTRoute, &DemoOrderBook::PortfolioST},
        {kPortfolioSymbolSTRoute, &DemoOrderBook::PortfolioSymbolST},
    };
    // The three back ends share one member for cancelling, for details, for today's orders and for
    // the history, so a change to one of those reaches all of them. Adding orders and the
    // portfolio calls have a member for each back end, as their names in the table show.
    for (const auto& [route, call] : orderCalls)
        ServeForm(route, m_orders, call);
    // The same login and password members serve the standard, IB and ST routes. Only the IB and ST
    // back ends have a route for the initial password, and only the standard one for the second
    // factor.
    const std::pair<const char*, QByteArray (DemoTradeLogin::*)(const QMap<QString, QString>&)> loginCalls[] = {
        {kClientAuthRoute, &DemoTradeLogin::ClientAuth},   {kClientAuthIBRoute, &DemoTradeLogin::ClientAuth},
        {kClientAuthSTRoute, &DemoTradeLogin::ClientAuth}, {kSecondAuthRoute, &DemoTradeLogin::SecondAuth},
        {kChgPwdRoute, &DemoTradeLogin::ChangePassword},   {"POST /trade_IB/chgPwdIB", &DemoTradeLogin::ChangePassword},
        {kChgPwdSTRoute, &DemoTradeLogin::ChangePassword}, {kInitialPwdIBRoute, &DemoTradeLogin::InitialPassword},
        {kInitialPwdSTRoute, &DemoTradeLogin::InitialPassword},
    };
    for (const auto& [route, call] : loginCalls)
        ServeForm(route, m_tradeLogin, call);
    // The identity check serves both the reset and the global account's second factor.
    for (const auto& [route, call] : DemoPasswordReset::Routes())
        ServeForm(route, m_passwordReset, call);
    // Without currency data these routes are not taken over, so a stored reply for one of them
    // stays in use and otherwise the fallback answers. The new-share routes further down follow
    // the same rule.
    if (!m_data.currency.isEmpty()) {
        ServeForm(kCcyExchangesRoute, m_currency, &DemoCurrencyDesk::Holdings);
        ServeForm(kSwapRoute, m_currency, &DemoCurrencyDesk::Swap);
        ServeForm(kCcyOrdersRoute, m_currency, &DemoCurrencyDesk::Orders);
        Serve(QLatin1String(kCcyRateRoute),
              [this](const HttpRequestRecord& request) { return HttpReply::json(m_currency.Rate(request.form())); });
    }
    // Both back ends read the same fund records, so an entry added by a settlement can be asked
    // for through either route.
    for (const char* route : {kCashIORoute, kCashIOSTRoute})
        Serve(QLatin1String(route),
              [this](const HttpRequestRecord& request) { return HttpReply::json(m_funds.Records(request.form())); });
    // The fund applications of the trade calls and of the deposit and withdrawal pages.
    for (const auto& [route, deposit] : {std::pair{"POST /trade/cashIn", true}, std::pair{"POST /trade/in_apply", true},
                                         std::pair{"POST /trade/cashOut", false}})
        Serve(QLatin1String(route), [this, deposit = deposit](const HttpRequestRecord& request) {
            // The token is read from the form and passed beside it, as Apply takes it separately.
            // The captured flag tells the direction: true for cashIn and in_apply, false for
            // cashOut.
            const QMap<QString, QString> form = request.form();
            return HttpReply::json(m_fundPages.Apply(form.value(QStringLiteral("token")), form, deposit));
        });
    // The pages register on the server itself and not through Serve(), so their paths do not show
    // up in routes().
    m_fundPages.Serve(m_server);
    Serve(QStringLiteral("POST /trade_ST/accountsST"),
          [this](const HttpRequestRecord& request) { return HttpReply::json(AccountsST(request.form())); });
    // The desk was given its offers from the stored reply of the offers route during construction.
    // Once it has data of its own, that route is answered by the desk instead of by the stored
    // text.
    if (!m_data.ipo.isEmpty()) {
        ServeForm(kIpoOrdersRoute, m_ipo, &DemoIpoDesk::Orders);
        ServeForm(kIpoCancelRoute, m_ipo, &DemoIpoDesk::Cancel);
        ServeForm(kIpoAddRoute, m_ipo, &DemoIpoDesk::Add);
        ServeForm(kIpoOffersRoute, m_ipo, &DemoIpoDesk::Offers);
    }
    // Accepts whatever is sent and changes no state.
    Serve(QLatin1String(kHsgtUpgradeRoute),
          [](const HttpRequestRecord&) { return HttpReply::json(R"({"status":0,"info":"ok","data":{}})"); });
    // The entry object is made anew for each request, so it uses the page addresses as they are at
    // that moment and keeps nothing between calls.
    Serve(QLatin1String(DemoTradeEntry::kUserIndexRoute), [this](const HttpRequestRecord& request) {
        return HttpReply::json(DemoTradeEntry(m_data.users, pageUrls().value(QStringLiteral("SaxoLogin")))
                                   .UserIndexInfo(request.form()));
    });

    // Each user's watch list and price alerts.
    ServeForm(DemoWatchList::kListRoute, m_watchList, &DemoWatchList::List);
    ServeForm(DemoWatchList::kAddRoute, m_watchList, &DemoWatchList::Add);
    ServeForm(DemoWatchList::kDeleteRoute, m_watchList, &DemoWatchList::Delete);
    ServeForm(DemoWatchList::kOrderRoute, m_watchList, &DemoWatchList::Order);
    ServeForm(DemoAlerts::kListRoute, m_alerts, &DemoAlerts::List);
    ServeForm(DemoAlerts::kHistoryRoute, m_alerts, &DemoAlerts::History);
    ServeForm(DemoAlerts::kModifyRoute, m_alerts, &DemoAlerts::Modify);
    ServeForm(DemoAlerts::kDeleteRoute, m_alerts, &DemoAlerts::Delete);

    // The feed's details come first and the reference data is added to the same object afterwards.
    // Without a feed the object starts out empty, but the reference data still gets its turn.
    Serve(QLatin1String(kDetailRoute), [this](const HttpRequestRecord& request) {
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
    // The script is read once, here, and its bytes are kept as the route's reply. When the
    // resource cannot be opened the service still starts, with only a warning, because the calls
    // that do not involve the pages work without it.
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (channelScript.open(QIODevice::ReadOnly))
        m_server.route("GET", "/pages/qwebchannel.js", Typed("application/javascript", channelScript.readAll()));
    else
        qWarning("DemoHttpService: qwebchannel.js not among the resources of %s's library; the demo pages "
                 "cannot reach the client", channelClass);
    // K-line history and corporate actions, and the mainland's second history provider,
    // whose hosts deploycfg.json names (only the dividends are a configured call).
    Serve(QLatin1String(DemoKLines::kDividendsRoute),
          [this](const HttpRequestRecord& r) {
              return m_kLines.DividendsReply(r.form(), Now(r.form().value(QStringLiteral("market"))));
          });
    // This route and the two others split by hand below go straight to the server, which keeps
    // them out of routes(). That list holds the calls registered through Serve().
    const auto codeTable = Split(QLatin1String(DemoKLines::kCodeTableRoute));
    m_server.route(codeTable.first, codeTable.second, [this](const HttpRequestRecord&) { return m_kLines.CodeTableReply(); });
    const auto secondProvider = Split(QLatin1String(DemoKLines::kSecondProviderRoute));
    m_server.route(secondProvider.first, secondProvider.second,
                   [this](const HttpRequestRecord& r) {
                       // Finished days have to be settled before the K-lines are read, for the
                       // same reason as in HistoryReply(); otherwise the two history providers
                       // could disagree about a day.
                       if (m_feed)
                           m_feed->Settle();
                       return m_kLines.SecondProviderReply(r.body, Now());
                   });
    ServeForm(DemoQuoteRefs::kBoardStocksRoute, m_quoteRefs, &DemoQuoteRefs::BoardStocks);
    ServeForm(DemoQuoteRefs::kQHListRoute, m_quoteRefs, &DemoQuoteRefs::RelatedFutures);
    ServeForm(DemoQuoteRefs::kContractRoute, m_quoteRefs, &DemoQuoteRefs::Contract);
    // All queries to the history service arrive on this one path, and HistoryReply() tells them
    // apart by their parameters.
    const auto history = Split(QLatin1String(kHistoryRoute));
    m_server.route(history.first, history.second, [this](const HttpRequestRecord& r) { return HistoryReply(r); });
    m_server.setFallback([](const HttpRequestRecord&) { return NotServed(); });

    // The fixture keeps every request for tests to inspect; a long demo run must not.
    connect(&m_forget, &QTimer::timeout, this, [this] { m_server.clearRequests(); });
    // The interval is in milliseconds, so the record of requests is emptied every ten seconds. A
    // test that inspects requests has to read them before the next tick.
    m_forget.start(10000);
}

// A route can pass through here twice, first with its stored reply and then with the call that
// answers from state. The handler is handed to the server both times, and the calls with state
// rely on the later one taking over; the check below keeps the name from being listed twice.
void DemoHttpService::Serve(const QString& route, const Handler& handler)
{
    const auto [method, path] = Split(route);
    m_server.route(method, path, handler);
    if (!m_routes.contains(route))
        m_routes << route;
}

// Looks through the accounts of all users for one whose token and broker both match, and answers
// with the first as a list of one row. When none matches, the reply is the refusal that asks the
// user to log in again.
QByteArray DemoHttpService::AccountsST(const QMap<QString, QString>& form) const
{
    const QString token = form.value(QStringLiteral("token"));
    for (const User& user : m_data.users) {
        for (const QJsonObject& account : user.accounts) {
            if (account.value(QStringLiteral("token")).toString() != token
                || account.value(QStringLiteral("broker")).toString() != QLatin1String("KestSaxo"))
                continue;
            // One number serves as account id and client id, and the key is derived from it: a
            // trade account of 123 gets the key 123-KEY. The type, currency and dates are the same
            // for whichever account is found.
            const QString id = account.value(QStringLiteral("trade_account")).toString();
            const QJsonObject row{{"uid", account.value(QStringLiteral("uid"))},
                                  {"account_id", id},
                                  {"account_key", id + QStringLiteral("-KEY")},
                                  {"account_type", "Normal"},
                                  {"client_id", id},
                                  {"creation_date", "2023-06-01"},
                                  {"currency", "HKD"},
                                  {"created_time", "2023-06-01 10:00:00"}};
            return Compact({{"status", 0}, {"info", "ok"}, {"data", QJsonObject{{"list", QJsonArray{row}}}}});
        }
    }
    return Compact({{"status", kBadCredentials}, {"info", QStringLiteral("请重新登录")}});
}

// Gives the alert desk a way to look up prices and a clock, and leaves the decision about what
// fires to it. Without a feed there are no prices to compare, so nothing fires.
QList<DemoAlerts::Firing> DemoHttpService::CheckAlerts(const QStringList& uids)
{
    if (!m_feed)
        return {};
    return m_alerts.Check(
        uids,
        [this](const Instrument& instrument, double& last) {
            // The return value tells whether the feed lists the instrument, and the price is
            // written only in that case. This keeps an unknown instrument apart from one whose
            // last price happens to be zero.
            const QList<Instrument>& instruments = m_feed->instruments();
            for (int i = 0; i < instruments.size(); ++i)
                if (instruments[i].exchange == instrument.exchange && instruments[i].code == instrument.code) {
                    last = m_feed->QuoteOf(i).last;
                    return true;
                }
            return false;
        },
        [this](const Instrument& instrument) { return Now(instrument.exchange); });
}

// The returned function asks for the time whenever it is called, so a desk holding it follows the
// feed's clock and not the moment of construction. It captures this, and so must not be called
// after the service is gone.
std::function<QDateTime()> DemoHttpService::BrokerageClock() const
{
    return [this] { return QDateTime::fromSecsSinceEpoch(Now(), DemoMarketClock::Brokerage()); };
}

// The feed's clock comes first, so that records and quotes agree on the time. Without a feed a
// fresh DemoClock is used for the one call.
qint64 DemoHttpService::Now() const
{
    return m_feed ? m_feed->clock().Now() : DemoClock().Now();
}

// Takes the name of either an exchange or a market: the order book and the history queries pass a
// market, the alert check an exchange.
qint64 DemoHttpService::Now(const QString& exchangeOrMarket) const
{
    return m_feed ? m_feed->clock().Now(exchangeOrMarket) : DemoClock().Now(exchangeOrMarket);
}

// The order of the tests matters. A query for one day's minutes also has the service type MIN, so
// the one-day test must come before the part for earlier days; there, a query without a limit
// would get the no-data result. Each kind of reply is given the time of the query's own market.
HttpReply DemoHttpService::HistoryReply(const HttpRequestRecord& request) const
{
    const QMap<QString, QString> query = request.form();
    // A day the feed traded and that is over is served as it traded.
    if (m_feed)
        m_feed->Settle();
    if (DemoKLines::IsKLineServiceType(query.value(QStringLiteral("servicetype"))))
        return m_kLines.HistoryReply(query, Now(query.value(QStringLiteral("market"))));
    if (DemoHistoryDay::IsOneDayQuery(query))
        return m_historyDay.Reply(query, Now(query.value(QStringLiteral("market"))));
    // What gets past this point asks for earlier days of minutes. A STATISTICS query that does not
    // span exactly one day ends here with a 404.
    if (query.value(QStringLiteral("servicetype")) != QLatin1String("MIN"))
        return NotServed();
    const QString market = query.value(QStringLiteral("market"));
    const QString code = query.value(QStringLiteral("inst"));
    bool dayOk = false;
    bool limitOk = false;
    const qint64 before = query.value(QStringLiteral("endtime")).toLongLong(&dayOk);
    const qint64 limit = query.value(QStringLiteral("limit")).toLongLong(&limitOk);
    quote::ResponseMin body;
    const Instrument* instrument = m_kLines.Find(market, code);
    if (instrument && dayOk && limitOk) {
        // The sign of the limit is dropped and its size capped: -3 asks for three days, and -20
        // yields the five the service holds. The cap is applied in 64 bits, before the value is
        // narrowed to int.
        const int days = int(qMin<qint64>(qAbs(limit), kEarlierMinuteDays));
        body = DemoMinuteBody(m_kLines.path().EarlierDays(*instrument, before, days, Now(market)));
    }
    // One result covers an unknown instrument, an end time or limit that is not a number, and a
    // range without minutes. The client can tell an empty answer from a successful one by it.
    if (body.mindata_size() == 0)
        body.set_result(quote::ErrServiceHistotyDataNotExist);
    return Typed("application/x-protobuf", QByteArray::fromStdString(body.SerializeAsString()));
}

// Must stay in step with PagePath(), under which the constructor registers the pages. An ordinary
// page gets its full path, while a page that the client completes gets its address without the
// tail.
QMap<QString, QString> DemoHttpService::pageUrls() const
{
    QMap<QString, QString> urls;
    for (const QString& key : m_data.pages.keys())
        urls.insert(key, baseUrl()
                             + (BaseAddressPages().contains(key) ? QStringLiteral("/pages/") + key
                                                                 : QString::fromUtf8(PagePath(key))));
    return urls;
}

// The path as the server sees it, with the client's tail included: open_account becomes
// /pages/open_account/saxo/, and a key such as help becomes /pages/help.html.
QByteArray DemoHttpService::PagePath(const QString& key)
{
    if (BaseAddressPages().contains(key))
        return "/pages/" + key.toUtf8() + BaseAddressPages().value(key);
    return "/pages/" + key.toUtf8() + ".html";
}

QByteArray DemoHttpService::LoginReply(const QMap<QString, QString>& form) const
{
    const QString region = form.value(QStringLiteral("region"));
    const QString mobile = form.value(QStringLiteral("mobile"));
    const QByteArray password = form.value(QStringLiteral("password")).toLatin1();
    if (mobile.isEmpty() || password.isEmpty())
        return Compact({{"status", kIncomplete}, {"info", QStringLiteral("请输入手机号和密码")}});

    // A user stored without a region matches whatever region the form names; otherwise the region
    // must be equal as well as the phone number.
    for (const User& user : m_data.users) {
        if (user.mobile != mobile || (!user.region.isEmpty() && user.region != region))
            continue;
        // The client sends Base64(prefix + password); compare in that form.
        const QByteArray expected = (m_data.passwordPrefix + user.password.toUtf8()).toBase64();
        // The first user who matches the phone number decides, so a wrong password ends the search
        // and falls through to the refusal an unknown number also gets. With a prefix of ab and a
        // password of c, the expected text is YWJj.
        if (password != expected)
            break;
        QJsonArray list;
        // Each account is copied by value, so removing the key changes the reply and leaves the
        // stored user as it was.
        for (QJsonObject account : user.accounts) {
            account.remove(QStringLiteral("demoTrade")); // the back end's own, never sent
            list.append(account);
        }
        return Compact({{"status", 0}, {"info", "ok"}, {"data", QJsonObject{{"list", list}}}});
    }
    return Compact({{"status", kBadCredentials}, {"info", QStringLiteral("手机号或密码错误")}});
}

} // namespace KestDemo
