/*
 * Plays the trading back end of the demo: it keeps one book per token (cash, holdings, orders,
 * new-share applications) and answers order and portfolio requests in JSON. A new order passes
 * Refusal, gets its day from Begin, is tried against the quotes by TryFill and is then stored by
 * Queue; Match tries the waiting ones again when quotes move. A fill runs through Settle, which
 * changes holdings and cash, and Finish, which fixes when the order leaves today's list. The
 * request methods hold m_mutex and reach the account through BookOf, which first ends expired
 * orders and pays out due settlements. book.waiting holds positions in book.orders, so changes to
 * either go through Queue, Prune or Reindex. Instruments whose standing orders changed collect in
 * m_restated until Publish passes them on.
 */
#include "DemoOrderBook.h"

#include "DemoMarketClock.h"
#include "DemoPriceGrid.h"
#include "MarketTables.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTimeZone>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

namespace KestDemo {

namespace {

// The envelope of the replies: status 0 is success, any other number a refusal whose reason is in
// info. Without data the reply still carries an empty object.
QByteArray Reply(int status, const QString& info, const QJsonObject& data = {})
{
    return QJsonDocument(QJsonObject{{"status", status}, {"info", info}, {"data", data}}).toJson(QJsonDocument::Compact);
}

QString Number(double value)
{
    return QString::number(value, 'f', 3);
}

// The keys are also the order types Place accepts on the standard channel, so adding a name here
// opens that type for orders. The same goes for the two tables below and their channels.
const QMap<QString, QString>& OrderTypeNames()
{
    static const QMap<QString, QString> names = {{"L", "限价单"}, {"PL", "限价单"}, {"E", "增强限价单"},
                                                  {"I", "竞价限价单"}, {"M", "市价单"}};
    return names;
}

const QMap<QString, QString>& OrderTypeNamesIB()
{
    static const QMap<QString, QString> names = {{"LMT", "限价单"}, {"MKT", "市价单"}, {"LOO", "竞价限价单"}};
    return names;
}

const QMap<QString, QString>& OrderTypeNamesST()
{
    static const QMap<QString, QString> names = {{"Limit", "限价单"}, {"Market", "市价单"}};
    return names;
}

// Looks through the three channels' tables in turn; a type in none of them gives an empty text.
QString OrderTypeName(const QString& type)
{
    return OrderTypeNames().value(type, OrderTypeNamesIB().value(type, OrderTypeNamesST().value(type)));
}

// Hong Kong stocks and futures trade in Hong Kong dollars, the mainland's in yuan.
QString CurrencyOf(const QString& tradeMarket)
{
    if (tradeMarket == QLatin1String("US"))
        return QStringLiteral("USD");
    if (tradeMarket == QLatin1String("HKEX") || tradeMarket == QLatin1String("FU"))
        return QStringLiteral("HKD");
    // Whatever matched nothing above ends here, an empty trade market included.
    return QStringLiteral("CNH");
}

QString CurrencyNameOf(const QString& code)
{
    if (code == QLatin1String("USD"))
        return QStringLiteral("美元");
    if (code == QLatin1String("HKD"))
        return QStringLiteral("港元");
    if (code == QLatin1String("SGD"))
        return QStringLiteral("新加坡元");
    return QStringLiteral("人民币");
}


QString Amount(double value)
{
    return QString::number(value, 'f', 2);
}

// Six significant digits and not fixed decimals: a rate of 0.128205 keeps its digits, where Amount
// would make it 0.13.
QString RateText(double rate)
{
    return QString::number(rate, 'g', 6);
}

// The standard back end's currency codes of a position.
QString CurrencyCode(const QString& currency)
{
    if (currency == QLatin1String("CNH"))
        return QStringLiteral("1");
    if (currency == QLatin1String("USD"))
        return QStringLiteral("2");
    return QStringLiteral("3");
}

// These texts are the asset types the ST requests send and also the first part of the holding
// keys, which FundsOf and TotalsOf split and compare again. A changed text must change on both
// sides.
const QString kStock = QStringLiteral("Stock");
const QString kCfd = QStringLiteral("CfdOnStock");
const QString kFutures = QStringLiteral("ContractFutures");
// CFDs are held on a fifth of their value.
constexpr double kCfdLeverage = 5;
// A position keeps open on four fifths of the margin it was opened with.
constexpr double kMaintenanceShare = 0.8;
// Below a cent, amounts are equal.
constexpr double kCent = 0.005;
// Far below a cent: the noise of sums of cents.
constexpr double kBelowCent = 1e-6;

// What may be paid out of an amount: in cents as the account's figures show it, nothing below zero.
double PayableCents(double amount)
{
    return amount > 0 ? DemoRates::Cents(amount) : 0;
}
// The ST risk value (margin usage, %) from which the account is at high risk, and from which
// it may be liquidated.
constexpr std::pair<int, int> kRiskThresholds{80, 100};

// The share of a stock's value that a margin account may borrow on: the "mortgage" rate of its
// details, 0 for a stock that cannot be pledged.
double PledgeRate(const Instrument& instrument)
{
    const QJsonObject mortgage = instrument.detail.value(QStringLiteral("mortgage")).toObject();
    if (mortgage.value(QStringLiteral("is_mortgage")).toString() != QLatin1String("1"))
        return 0;
    // The rate is a percentage sent as text: "60" gives 0.6. Text that is no number reads as 0,
    // and anything outside 0 to 100 pledges nothing, so bad data can't raise the buying power.
    const double percent = mortgage.value(QStringLiteral("rate")).toString().toDouble();
    return percent > 0 && percent <= 100 ? percent / 100 : 0;
}

bool IsFutures(const Instrument& instrument)
{
    return ExchangeToTradeMarket.value(instrument.exchange) == QLatin1String("FU");
}

// The multiplier of a futures contract (index points to Hong Kong dollars); 1 for a share.
double ContractUnit(const Instrument& instrument)
{
    if (!IsFutures(instrument))
        return 1;
    // Missing or unreadable units read as 0 and fall through to the fixed 10 or 50 by contract
    // type.
    const double unit = instrument.detail.value(QStringLiteral("contract_unit")).toString().toDouble();
    if (unit > 0)
        return unit;
    return instrument.detail.value(QStringLiteral("future_type")).toString() == QLatin1String("MHI") ? 10 : 50;
}

// The "initial" or "maintenance" margin of one futures contract, in Hong Kong dollars.
double FuturesMargin(const Instrument& instrument, const char* kind)
{
    // A missing deposit entry reads as 0 at each step of the chain, so the result is 0 and not an
    // error.
    return instrument.detail.value(QStringLiteral("basic_deposit")).toObject().value(QLatin1String(kind))
        .toString().toDouble();
}

double InitialMargin(const Instrument& instrument)
{
    return FuturesMargin(instrument, "initial");
}

// Covers the market types of all three channels, as orders of any channel run through the same
// matching.
bool IsMarketOrder(const QString& type)
{
    return type == QLatin1String("M") || type == QLatin1String("MKT") || type == QLatin1String("Market");
}

bool IsAuctionOrder(const QString& type)
{
    return type == QLatin1String("I") || type == QLatin1String("LOO");
}

// Whether a trade market takes an order type: at-auction and enhanced limit orders are Hong
// Kong's, and the mainland's stocks take limit orders only.
bool Takes(const QString& tradeMarket, const QString& type)
{
    // At-auction and enhanced limit types are settled first, so only plain limit and market orders
    // reach the checks below.
    if (IsAuctionOrder(type) || type == QLatin1String("E"))
        return tradeMarket == QLatin1String("HKEX");
    if (IsMarketOrder(type))
        return tradeMarket != QLatin1String("SHA") && tradeMarket != QLatin1String("SZA");
    return true;
}

// The comparison is exact on purpose of its use in Match: an unchanged quote compares equal to
// itself, and the smallest change makes the waiting orders be tried again. A field that TryFill
// starts to read must be added here, or a change in it goes unnoticed.
bool SameQuotes(const DemoQuoteFeed::Touch& a, const DemoQuoteFeed::Touch& b)
{
    return a.known == b.known && a.trading == b.trading && a.extended == b.extended && a.last == b.last
           && a.bid == b.bid && a.ask == b.ask;
}

// Whether the best opposite price meets a limit: a buy's ask at or below it, a sell's bid at
// or above it (prices on the grid, compared beyond the last digit's noise).
bool Meets(bool buy, double opposite, double limit)
{
    // Without the margin a limit of 10.1 could miss an ask of 10.1 that was computed another way
    // and differs in its last binary digit. 1e-9 is far below any price step.
    constexpr double kNoise = 1e-9;
    return buy ? opposite <= limit + kNoise : opposite >= limit - kNoise;
}

// The demo's markets trade Monday to Friday.
bool IsTradingDay(const QDate& day)
{
    return day.dayOfWeek() <= 5;
}

// The trading day count days before day (day itself need not trade).
QDate TradingDaysBefore(const QDate& day, int count)
{
    return DemoMarketClock::TradingDateBefore(day, count);
}

// The ST account trades Hong Kong and US stocks (as shares or CFDs) and Hong Kong futures.
bool TradableOnST(const Instrument& instrument)
{
    const QString market = ExchangeToTradeMarket.value(instrument.exchange);
    return !instrument.index && !instrument.exchange.endsWith(QLatin1String("SECTOR"))
           && (market == QLatin1String("HKEX") || market == QLatin1String("US") || market == QLatin1String("FU"));
}

} // namespace

// Hong Kong codes are padded to five digits, so "700" becomes "00700"; longer codes are left
// whole. Holding keys and order symbols use this form, so look-ups must go through it too.
QString DemoOrderBook::TradeCode(const Instrument& instrument)
{
    if (ExchangeToTradeMarket.value(instrument.exchange) == QLatin1String("HKEX"))
        return instrument.code.rightJustified(5, QLatin1Char('0'));
    return instrument.code;
}

// Orders and the waiting index keep pointers to entries of m_instruments, so that list must stay
// where it is and unchanged for as long as the order book lives.
DemoOrderBook::DemoOrderBook(const QList<Instrument>& instruments, PriceOf priceOf, TouchOf touchOf,
                             QMap<QString, AccountStart> accounts, DemoRates rates, QMap<QString, double> applications,
                             Clock clock)
    : m_instruments(instruments)
    , m_priceOf(std::move(priceOf))
    , m_touchOf(std::move(touchOf))
    , m_accounts(std::move(accounts))
    , m_rates(std::move(rates))
    , m_applications(std::move(applications))
    , m_clock(std::move(clock))
{
}

// An unknown duration gives an empty text, which DayOrder and Record read as "none was sent" and
// replace with the channel's default.
QString DemoOrderBook::ValidityText(const QString& durationType)
{
    if (durationType == QLatin1String("DayOrder"))
        return QStringLiteral("当日有效");
    if (durationType == QLatin1String("GoodTillCancel"))
        return QStringLiteral("撤单前有效");
    return QString();
}

// Seconds since 1970 are the same in every market, so the market plays no part; Stamp turns them
// into a market's local time.
qint64 DemoOrderBook::MachineNow(const QString&)
{
    return QDateTime::currentSecsSinceEpoch();
}

QString DemoOrderBook::Now(const QString& market) const
{
    return DemoMarketClock::Stamp(DemoMarketClock::ZoneOf(market), m_clock(market));
}

// The stamp begins with the date as yyyy-MM-dd, ten characters long.
QString DemoOrderBook::Today(const QString& market) const
{
    return Now(market).left(10);
}

bool DemoOrderBook::Order::DayOrder() const
{
    // An at-auction order lives for its auctions.
    if (IsAuctionOrder(orderType))
        return true;
    // With no validity sent, an order without an asset type lasts the day, while an ST order,
    // which has one, waits until it is cancelled. Record names the same defaults in its tif field,
    // so the two must change together.
    if (validity.isEmpty())
        return assetType.isEmpty();
    return validity == DemoOrderBook::ValidityText(QStringLiteral("DayOrder"));
}

// For example "Stock|00700". An empty asset type counts as a share, so orders of the standard and
// IB channels find the same holding as an ST share order would. Readers split the key at the first
// bar.
QString DemoOrderBook::HoldingKey(const QString& assetType, const QString& symbol)
{
    return (assetType.isEmpty() ? kStock : assetType) + QLatin1Char('|') + symbol;
}

QString DemoOrderBook::BaseCurrency(const Book& book)
{
    return book.broker == QLatin1String("KestInteractive") ? QStringLiteral("USD") : QStringLiteral("HKD");
}

// The counter is shared by all books, so a number is not given twice. Number 42 with prefix D
// gives D000042; past 999,999 the text just grows longer. It must be called with the lock held.
QString DemoOrderBook::NextNumber(const QString& prefix)
{
    return prefix + QStringLiteral("%1").arg(m_nextNumber++, 6, 10, QLatin1Char('0'));
}

// Fills a new book with an order history. Only the orders of today's list are settled into cash
// and holdings; those in `earlier` are taken as already contained in the holdings the account
// starts with, so settling them too would count them twice.
void DemoOrderBook::Seed(Book& book, const QString& broker)
{
    // An order of its market's clock and calendar, daysAgo trading days back; one of today
    // whose hour has not yet come happened on the trading day before.
    const auto order = [&](const QString& prefix, const char* market, const char* symbol, const QString& name,
                           const QString& typeText, bool buy, double price, int quantity, bool filled,
                           const char* time, int daysAgo = 0) {
        Order o;
        o.number = NextNumber(prefix);
        o.market = QLatin1String(market);
        o.symbol = QLatin1String(symbol);
        o.name = name;
        o.typeText = typeText;
        o.buy = buy;
        // The reserve follows the price, as there are no quotes at hand here for the orders at
        // market.
        o.price = o.reserve = price;
        o.quantity = quantity;
        if (filled) {
            o.filledPrice = price;
            o.filledQuantity = quantity;
        }
        o.cancelled = !filled && daysAgo > 0; // nothing of the history waits
        // The market's own date and time decide, not the machine's. The time part starts at
        // character 11 and has a fixed width, so comparing it as text compares the clock.
        const QString now = Now(o.market);
        const QDate today = QDate::fromString(now.left(10), QStringLiteral("yyyy-MM-dd"));
        const bool come = IsTradingDay(today) && QLatin1String(time) <= now.mid(11);
        const QDate tradingDay = IsTradingDay(today) ? today : TradingDaysBefore(today, 1);
        // An order of 10:05:41 seen on a Monday at 09:00 is dated the Friday before. On a
        // Saturday, daysAgo 1 counts from Friday and gives Thursday, while daysAgo 0 gives Friday
        // itself.
        const QDate day = daysAgo > 0 ? TradingDaysBefore(tradingDay, daysAgo) : come ? today : TradingDaysBefore(today, 1);
        o.created = day.toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
        o.updated = o.created;
        return o;
    };
    if (broker == QLatin1String("KestSaxo")) {
        const auto asset = [](Order o, const QString& type) {
            o.assetType = type;
            return o;
        };
        // The futures orders are of the contract the account holds.
        const auto futuresOrder = [&](bool buy, double price, int quantity, bool filled, const char* time, int daysAgo) {
            // The symbol and the contract data below belong together; the symbol must match a
            // holding of the account for the history to make sense.
            Order o = asset(order("S", "HKEX", "HSI2612", QStringLiteral("恒指2612"), QStringLiteral("限价盘"), buy,
                                  price, quantity, filled, time, daysAgo),
                            kFutures);
            o.futureType = QStringLiteral("HSI");
            o.contractUnit = QStringLiteral("50");
            return o;
        };
        book.earlier << futuresOrder(false, 16820.0, 1, true, "14:02:11", 9)
                     << futuresOrder(true, 16400.0, 1, true, "10:15:42", 4)
                     << asset(order("S", "HKSE", "00700", QStringLiteral("腾讯控股"), QStringLiteral("限价盘"), true,
                                    352.4, 400, true, "09:45:03", 3),
                              kCfd)
                     << asset(order("S", "NASDAQ", "AAPL", QStringLiteral("苹果"), QStringLiteral("限价盘"), true,
                                    181.0, 20, false, "10:31:50", 2),
                              kStock)
                     << asset(order("S", "NASDAQ", "AAPL", QStringLiteral("苹果"), QStringLiteral("市价盘"), false,
                                    187.35, 10, true, "11:05:18", 1),
                              kStock);

        // The take-profit/stop-loss pair guards part of the CFD holding of 00700.
        Order profit = order("S", "HKSE", "00700", QStringLiteral("腾讯控股"), QStringLiteral("限价盘"), false, 420.0,
                             200, false, "09:31:05");
        Order loss = order("S", "HKSE", "00700", QStringLiteral("腾讯控股"), QStringLiteral("止损限价盘"), false, 340.0,
                           200, false, "09:31:05");
        // The legs point at each other by number, so both must be made before either can be
        // linked. Reserves and Fill follow this link: the pair promises its shares once, and a
        // fill of one leg cancels the other.
        profit.related = loss.number;
        loss.related = profit.number;
        loss.lossPrice = 341.0;
        profit.assetType = loss.assetType = kCfd;
        const Order waiting = futuresOrder(true, 16000.0, 2, false, "09:48:30", 0);
        const Order market = asset(order("S", "NASDAQ", "AAPL", QStringLiteral("苹果"), QStringLiteral("市价盘"), true,
                                         189.95, 10, true, "10:05:41"),
                                   kStock);
        book.orders << market << waiting << loss << profit; // listed newest first
    } else {
        // Deals of what the account holds: its history adds up to its holdings.
        book.earlier << order("D", "NASDAQ", "AAPL", QStringLiteral("苹果"), QStringLiteral("限价单"), true, 176.4,
                              20, true, "10:20:36", 9)
                     << order("D", "HKSE", "00700", QStringLiteral("腾讯控股"), QStringLiteral("限价单"), true, 348.6,
                              200, true, "09:35:12", 4)
                     << order("D", "NASDAQ", "TSLA", QStringLiteral("特斯拉"), QStringLiteral("限价单"), true, 240.0, 5,
                              false, "10:40:09", 3)
                     << order("D", "HKSE", "00700", QStringLiteral("腾讯控股"), QStringLiteral("增强限价单"), false,
                              362.4, 200, true, "13:12:44", 2)
                     << order("D", "NASDAQ", "AAPL", QStringLiteral("苹果"), QStringLiteral("市价单"), false, 186.2,
                              20, true, "11:18:27", 1);
        book.orders << order("D", "HKSE", "00005", QStringLiteral("汇丰控股"), QStringLiteral("市价单"), true, 61.3,
                             400, true, "09:33:20")
                    << order("D", "NASDAQ", "AAPL", QStringLiteral("苹果"), QStringLiteral("限价单"), true, 189.95, 10,
                             true, "09:41:03")
                    // Within what the account's Hong Kong dollars pay for.
                    << order("D", "HKSE", "00700", QStringLiteral("腾讯控股"), QStringLiteral("限价单"), true, 330.0,
                             broker == QLatin1String("KestInteractive") ? 100 : 1000, false, "09:52:17");
    }
    // Today's fills are part of what the account holds.
    for (const Order& placed : qAsConst(book.orders))
        if (placed.filledQuantity > 0)
            Settle(book, placed);
    // The entries above come from different markets and calendars, so they aren't sure to be in
    // time order yet.
    SortEarlier(book);
}

// Oldest first. The stamps run from year to second in fixed width, so comparing them as text
// orders them by time; the stable sort leaves orders with equal stamps in the order they were
// added.
void DemoOrderBook::SortEarlier(Book& book)
{
    std::stable_sort(book.earlier.begin(), book.earlier.end(),
                     [](const Order& a, const Order& b) { return a.created < b.created; });
}

QString DemoOrderBook::Stamp(const QString& market, qint64 moment)
{
    return DemoMarketClock::Stamp(DemoMarketClock::ZoneOf(market), moment);
}

// An empty text means the price is allowed. Otherwise the message offers the neighbours on the
// grid: on steps of 0.05, a price of 10.03 is answered with 10.00 and 10.05, written with the
// instrument's decimals.
QString DemoOrderBook::OffGrid(const Instrument& instrument, double price)
{
    const DemoPriceGrid grid(instrument);
    if (grid.OnGrid(price))
        return QString();
    const int decimals = qBound(0, instrument.decimals, 6);
    return QStringLiteral("委托价格不符合价位规则，可改为%1或%2")
        .arg(QString::number(grid.Floor(price), 'f', decimals), QString::number(grid.Ceil(price), 'f', decimals));
}

// An order whose instrument wasn't found still needs a trading day. A blank instrument with just
// the exchange filled in is enough to look up the sessions.
Instrument DemoOrderBook::DayInstrument(const Order& order) const
{
    if (order.instrument)
        return *order.instrument;
    Instrument calendar;
    calendar.exchange = order.market;
    return calendar;
}

// Notes when Roll next has something to do for the order's market: a finished order leaves the
// list, a waiting day order ends at its close. An order that waits until cancelled gives 0 and
// sets nothing. Each market keeps its earliest moment, so one that is too early costs only a
// needless Roll, while one left out would keep an order in the list.
void DemoOrderBook::Schedule(Book& book, const Order& order)
{
    const qint64 at = !order.Waiting() ? order.leaves : order.DayOrder() ? order.day.Close() : 0;
    if (at <= 0)
        return;
    const auto it = book.rolls.find(order.market);
    if (it == book.rolls.end())
        book.rolls.insert(order.market, at);
    else
        *it = std::min(*it, at);
}

void DemoOrderBook::Reindex(Book& book)
{
    // The instruments of the old index are marked as well as those of the new one. One that just
    // lost its last waiting order is found only here, and must be published once more with an
    // empty list.
    for (auto it = book.waiting.cbegin(); it != book.waiting.cend(); ++it)
        m_restated.insert(it.key());
    book.waiting.clear();
    // The index holds positions, not pointers, as the orders' storage moves when the list grows.
    // Positions stay right while orders are only appended; after Roll has rebuilt the list they
    // must be made anew.
    for (int i = 0; i < book.orders.size(); ++i) {
        if (book.orders[i].Waiting() && book.orders[i].instrument) {
            book.waiting[book.orders[i].instrument] << i;
            m_restated.insert(book.orders[i].instrument);
        }
    }
}

// Takes finished orders out of one instrument's index; the orders themselves stay in the list, so
// the other positions remain right. An instrument without any left is removed, which spares Match
// asking for its quotes. Marking it for Publish is left to Finish.
void DemoOrderBook::Prune(Book& book, const Instrument* instrument)
{
    const auto it = book.waiting.find(instrument);
    if (it == book.waiting.end())
        return;
    it->erase(std::remove_if(it->begin(), it->end(), [&book](int i) { return i >= book.orders.size() || !book.orders[i].Waiting(); }),
              it->end());
    if (it->isEmpty())
        book.waiting.erase(it);
}

// Called after the first attempt to fill, so an order already filled or refused joins the list but
// not the waiting index. Appending can move the list's storage: pointers and references to its
// orders are no longer good afterwards.
void DemoOrderBook::Queue(Book& book, const Order& order)
{
    book.orders.append(order);
    if (order.Waiting() && order.instrument) {
        book.waiting[order.instrument] << book.orders.size() - 1;
        m_restated.insert(order.instrument);
    }
    Schedule(book, order);
}

void DemoOrderBook::Prepare(Book& book)
{
    // Orders the book starts with are taken in from their stamps.
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    for (Order& order : book.orders) {
        // A moment of 0 marks an order that came from Seed with nothing but its text stamps.
        if (order.placed != 0)
            continue;
        order.instrument = InstrumentOf(order);
        order.channel = book.broker == QLatin1String("KestInteractive") ? Channel::IB
                        : book.broker == QLatin1String("KestSaxo")      ? Channel::ST
                                                                        : Channel::Standard;
        const Instrument instrument = DayInstrument(order);
        const QTimeZone zone = DemoMarketClock::ZoneOf(order.market);
        QDateTime created = QDateTime::fromString(order.created, format);
        // Setting the zone keeps the parsed clock time and reads it as the market's local time;
        // converting would shift it. 09:41:03 in a US stamp is meant as 09:41:03 there.
        created.setTimeZone(zone);
        order.placed = created.toSecsSinceEpoch();
        order.day = DemoOrderDay(instrument, order.placed, false);
        if (!order.Waiting()) {
            QDateTime updated = QDateTime::fromString(order.updated, format);
            updated.setTimeZone(zone);
            // A finished order stays in the list according to when it ended, not when it was
            // placed.
            order.leaves = order.day.Leaves(instrument, updated.toSecsSinceEpoch());
        }
    }
    // Schedule only ever moves a moment earlier, so the old moments are dropped before they are
    // worked out again.
    book.rolls.clear();
    for (const Order& order : qAsConst(book.orders))
        Schedule(book, order);
    Reindex(book);
}

// To be called once the order is filled or cancelled, as Schedule looks at `leaves` only for an
// order that no longer waits. The callers set `updated` themselves.
void DemoOrderBook::Finish(Book& book, Order& order, qint64 moment)
{
    if (order.instrument)
        m_restated.insert(order.instrument);
    order.leaves = order.day.Leaves(DayInstrument(order), moment);
    Schedule(book, order);
}

void DemoOrderBook::EndDay(Book& book, Order& order)
{
    // The order ends at the close of its day, even when this runs later: fill and cancellation
    // carry that moment. An at-close fill uses the last price, and so is tried only while the
    // clock hasn't passed the moment an order finished at that close would leave the list; after
    // that the price belongs to another day.
    const qint64 close = order.day.Close();
    // The closing auction trades at the close, while the day still holds now.
    if (order.auction == Auction::Closing && order.instrument && m_touchOf
        && m_clock(order.market) < order.day.Leaves(*order.instrument, close)) {
        const Touch touch = m_touchOf(order.instrument->exchange, order.instrument->code);
        if (touch.known && touch.last > 0 && Meets(order.buy, touch.last, order.price)
            && Fill(book, order, touch.last, close))
            return;
    }
    // A fill that was refused for lack of funds has already cancelled the order and noted the
    // reason, which must not be overwritten.
    if (!order.Waiting())
        return;
    order.cancelled = true;
    order.updated = Stamp(order.market, close);
    Finish(book, order, close);
}

void DemoOrderBook::Roll(Book& book)
{
    // Runs on each request and each match, so it first compares clocks with the few noted moments
    // and touches no order unless one has come.
    bool due = false;
    for (auto it = book.rolls.cbegin(); it != book.rolls.cend() && !due; ++it)
        due = m_clock(it.key()) >= it.value();
    if (!due)
        return;
    // Day orders are ended before the lists are split: ending sets the moment each leaves, and the
    // loop below relies on it. An order whose day is long past is cancelled here and moved in the
    // same call.
    for (Order& order : book.orders)
        if (order.Waiting() && order.DayOrder() && m_clock(order.market) >= order.day.Close())
            EndDay(book, order);
    // Waiting orders stay, whatever their age, and finished ones until their time to leave. The
    // order of the rest is kept, as TodayOrders lists by position.
    QVector<Order> today;
    const int earlier = book.earlier.size();
    for (const Order& order : qAsConst(book.orders)) {
        if (order.Waiting() || m_clock(order.market) < order.leaves)
            today << order;
        else
            book.earlier << order;
    }
    book.orders = today;
    // Positions and moments both belong to the old list, so the two are rebuilt from the new one.
    book.rolls.clear();
    for (const Order& order : qAsConst(book.orders))
        Schedule(book, order);
    Reindex(book);
    if (book.earlier.size() != earlier)
        SortEarlier(book);
}

const Instrument* DemoOrderBook::Find(const QString& tradeMarket, const QString& symbol) const
{
    // Some panels send a Hong Kong code in its quote form ("1810"), others in its trade form.
    for (const Instrument& instrument : m_instruments)
        if (ExchangeToTradeMarket.value(instrument.exchange) == tradeMarket
            && (TradeCode(instrument) == symbol || instrument.code == symbol))
            return &instrument;
    return nullptr;
}

// Looks at the code alone, for callers that have only a holding key, which doesn't name a market.
// The first instrument with that trade code is taken; null when there is none.
const Instrument* DemoOrderBook::FindByTradeCode(const QString& symbol) const
{
    for (const Instrument& instrument : m_instruments)
        if (TradeCode(instrument) == symbol)
            return &instrument;
    return nullptr;
}

// Keeps the average cost of a signed position. 100 at 10 plus 100 at 12 give 200 at 11; for shorts
// both signs are negative and the average comes out the same. Closing a part leaves the cost
// alone, and 100 long with 300 sold become 200 short at the new price.
void DemoOrderBook::Fill(Holding& holding, int signedShares, double price)
{
    const int after = holding.shares + signedShares;
    if (holding.shares == 0 || (after > 0) != (holding.shares > 0))
        holding.cost = price; // opened, or turned from long to short or back
    else if (qAbs(after) > qAbs(holding.shares))
        holding.cost = (holding.cost * holding.shares + price * signedShares) / after;
    holding.shares = after;
}

// Books a filled order; filledPrice, filledQuantity and updated must be set before. It is not
// guarded against being called twice for the same order, which would book it twice.
void DemoOrderBook::Settle(Book& book, const Order& order)
{
    const int shares = order.buy ? order.filledQuantity : -order.filledQuantity;
    const QString key = HoldingKey(order.assetType, order.symbol);
    Holding& holding = book.holdings[key];
    // Taken before Fill changes the holding, as the profit of a close is measured against the size
    // and the cost that went before.
    const int before = holding.shares;
    const double cost = holding.cost;
    Fill(holding, shares, order.filledPrice);
    const int after = holding.shares;
    RealiseClose(book, order, before, cost);
    // Closing what the same day opened, long or short, is a round trip of the day.
    DayOpened& opened = book.opened[key];
    const QString day = order.updated.left(10);
    // The counts hold for one day of the order's market; the first fill of another day starts
    // again from zero.
    if (opened.day != day)
        opened = DayOpened{day, 0, 0};
    // Closes are set against what was opened today before anything older. With 50 held from before
    // and 100 bought today, selling 120 closes min(100, 120) = 100 of today's, and `opened.longs`
    // goes back to 0.
    const int closedLongs = qMin(opened.longs, qMax(0, qMax(0, before) - qMax(0, after)));
    const int closedShorts = qMin(opened.shorts, qMax(0, qMax(0, -before) - qMax(0, -after)));
    opened.longs += qMax(0, qMax(0, after) - qMax(0, before)) - closedLongs;
    opened.shorts += qMax(0, qMax(0, -after) - qMax(0, -before)) - closedShorts;
    // An order adds at most one round trip, however many shares it closes. The key is the US date,
    // by which DayTradesLeft looks back.
    if (closedLongs + closedShorts > 0)
        ++book.roundTrips[Today(QStringLiteral("US"))];
    // Shares are paid for in full; CFDs and futures only tie up margin.
    if (order.assetType.isEmpty() || order.assetType == kStock) {
        const QString pay = PayCurrency(book, order);
        // Shares are negative for a sell, so subtracting adds: 100 sold at 10 raise the cash by
        // 1,000. Rounding to cents comes before converting, as in FrozenPaid, so a buy filled at
        // its reserved price takes what was frozen for it.
        book.cash[pay] -= m_rates.Converted(DemoRates::Cents(shares * order.filledPrice), order.Currency(), pay);
    }
}

void DemoOrderBook::RealiseClose(Book& book, const Order& order, int before, double cost) const
{
    const Instrument* instrument = InstrumentOf(order);
    const int shares = order.buy ? order.filledQuantity : -order.filledQuantity;
    const bool derivative = order.assetType == kCfd || order.assetType == kFutures;
    // Only a CFD or futures fill against the position closes something. A share's profit is in the
    // cash already, and a fill in the direction of the position just makes it larger.
    if (!instrument || !derivative || before == 0 || (shares > 0) == (before > 0))
        return;
    const int closed = qMin(qAbs(shares), qAbs(before));
    // Only the part that existed is closed; what goes beyond opens a new position. One contract
    // held long from 16,400 and sold at 16,820 with 50 a point makes 1 * 420 * 50 = 21,000; for a
    // short the sign turns.
    const double made = (before > 0 ? 1 : -1) * closed * (order.filledPrice - cost) * ContractUnit(*instrument);
    QDateTime at = QDateTime::fromString(order.updated, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    at.setTimeZone(DemoMarketClock::ZoneOf(*instrument));
    book.closed.Add(*instrument, order.Currency(), made, at.toSecsSinceEpoch());
}

// Pays the profits and losses of closed derivatives into the cash once their time has come, by
// Hong Kong's clock; a loss is negative and lowers it. Until then they count in closedProfit. The
// recorder, if set, is called with m_mutex held, so a slow one holds up other requests.
void DemoOrderBook::SettleDue(const QString& token, Book& book)
{
    for (const DemoSettlements::Closed& closed : book.closed.TakeDue(m_clock(QStringLiteral("HKEX")))) {
        const QString pay = PayCurrency(book, closed.currency);
        const double amount = m_rates.Converted(closed.amount, closed.currency, pay);
        book.cash[pay] += amount;
        if (m_recordSettlement)
            m_recordSettlement(token, amount, pay, closed.due);
    }
}

void DemoOrderBook::RecordSettlementsWith(SettlementRecorder recorder)
{
    QMutexLocker lock(&m_mutex);
    m_recordSettlement = std::move(recorder);
}

// Tries the stored pointer, then exchange and code, and last the code in any market. Orders still
// being seeded have no pointer yet and rely on the search. The result can be null.
const Instrument* DemoOrderBook::InstrumentOf(const Order& order) const
{
    if (order.instrument)
        return order.instrument;
    for (const Instrument& instrument : m_instruments)
        if (instrument.exchange == order.market && TradeCode(instrument) == order.symbol)
            return &instrument;
    return FindByTradeCode(order.symbol);
}

// Tests an order against the book without changing either; the first reason found is returned.
// `price` is what a unit would cost, which for an order at market is not its own price. The order
// must not count among the waiting ones, or it competes with itself: see RefusalInPlaceOf.
DemoOrderBook::Refused DemoOrderBook::Refusal(const Book& book, const Instrument& instrument, const Order& order,
                                              double price) const
{
    const bool ib = order.channel == Channel::IB;
    const bool st = order.channel == Channel::ST;
    const int quantity = order.quantity - order.filledQuantity;
    const QString holdingKey = HoldingKey(order.assetType, order.symbol);
    const bool shares = holdingKey.startsWith(kStock + QLatin1Char('|'));
    // Shares promised to waiting sells are no longer free; a short needs the IB pool.
    const qint64 shortAllowed = ib ? instrument.shortPool : st && !shares ? INT_MAX : 0;
    const int holding = book.holdings.value(holdingKey).shares;
    // A long counts what is not yet promised; a short or empty position counts as it is. On IB,
    // with a pool of 500 and 200 already short, −200 + 500 = 300 may still be sold. The sum is
    // made in 64 bits, as INT_MAX plus a holding would not fit an int.
    const qint64 freeShares = holding > 0 ? FreeShares(book, holdingKey) : holding;
    if (!order.buy && freeShares + shortAllowed < quantity)
        return {2005, QStringLiteral("可卖数量不足")};
    if (order.buy && shares) {
        // Cost and funds are compared in the account's base currency. An ST account pays for
        // shares from its cash and free margin, while the others may also use what their shares
        // pledge. The half cent lets an order pass that spends exactly everything.
        const double cost = price * quantity
                            * m_rates.Rate(CurrencyOf(ExchangeToTradeMarket.value(instrument.exchange)), BaseCurrency(book));
        if (cost > (st ? CashBuyingPower(book) : FundsOf(book).buyingPower) + kCent)
            return {2008, QStringLiteral("购买力不足")};
    }
    // What the order closes frees its margin first; only what it opens beyond is checked.
    if (!shares && OpensBeyond(book, holdingKey, order.buy, quantity)
        && MarginChange(book, instrument, holdingKey, order.buy, quantity, price)
               > MarginFiguresOf(book, TotalsOf(book)).availableMargin + kCent)
        return {2008, QStringLiteral("可用保证金不足")};
    // Status 0 stands for "not refused", which is what callers test.
    return {};
}

// Tests `changed` as if `order` and its linked leg weren't waiting. Both are marked cancelled for
// the length of the call, so their reserved cash, shares and margin are free, and the guards put
// the old values back on return. An order without a known instrument is not refused. `changed` may
// be the same object as `order`.
DemoOrderBook::Refused DemoOrderBook::RefusalInPlaceOf(Book& book, Order& order, const Order& changed, double price)
{
    const Instrument* instrument = InstrumentOf(order);
    if (!instrument)
        return {};
    Order* other = order.related.isEmpty() ? nullptr : FindOrder(book, order.related);
    const QScopedValueRollback<bool> aside(order.cancelled, true);
    // Optional because a guard needs something to refer to, and an unlinked order has no second
    // leg.
    std::optional<QScopedValueRollback<bool>> otherAside;
    if (other)
        otherAside.emplace(other->cancelled, true);
    return Refusal(book, *instrument, changed, price);
}

// Stamps the order with its market's time and fixes the trading day it belongs to. Only an order
// placed while extended hours trade is marked for them; TryFill keeps the others back until the
// regular session. It must run before TryFill, which reads `extended` and `auction`.
void DemoOrderBook::Begin(Order& order, const Touch& touch)
{
    order.placed = m_clock(order.market);
    order.created = order.updated = Stamp(order.market, order.placed);
    order.extended = touch.trading && touch.extended;
    order.day = DemoOrderDay(DayInstrument(order), order.placed, order.extended);
    if (IsAuctionOrder(order.orderType))
        order.auction = order.day.ForOpeningAuction() ? Auction::Opening : Auction::Closing;
}

bool DemoOrderBook::Fill(Book& book, Order& order, double price, qint64 moment)
{
    // Checked again at the real price: since the order was placed, other fills, withdrawals or
    // price moves may have used up the funds. The order is set aside for the test, as its own
    // reserve is what pays for it.
    const Refused refused = RefusalInPlaceOf(book, order, order, price);
    order.updated = Stamp(order.market, moment);
    // A refused fill ends the order for good: it is cancelled with the reason kept, and Record
    // shows it as rejected. False tells the callers that nothing traded.
    if (refused.status != 0) {
        order.cancelled = true;
        order.refusal = refused.reason;
        Finish(book, order, moment);
        return false;
    }
    // Orders fill whole and at one price. These fields come before Settle, which books from them,
    // and Finish comes after, when the order no longer waits.
    order.filledPrice = price;
    order.filledQuantity = order.quantity;
    Settle(book, order);
    Finish(book, order, moment);
    // A CFD is the broker's contract, not a trade of the exchange.
    if (m_tape && order.assetType != kCfd)
        m_tape(order.instrument->exchange, order.instrument->code, order.filledPrice, order.filledQuantity, moment);
    // The other leg of a linked pair goes with it.
    if (!order.related.isEmpty()) {
        // The two legs guard the same shares; left waiting, the other could sell them a second
        // time. It takes the same stamp and leaves the index at the next Prune, while this order's
        // place in the list is unchanged.
        Order* other = FindOrder(book, order.related);
        if (other && other->Waiting()) {
            other->cancelled = true;
            other->updated = order.updated;
            Finish(book, *other, moment);
        }
    }
    return true;
}

// Tries one order against one set of quotes and tells whether it filled. Nothing happens while the
// market rests, without quotes, or in extended hours for an order not placed in them. Callers
// prune the index afterwards, as a filled order stays in it until then.
bool DemoOrderBook::TryFill(Book& book, Order& order, const Touch& touch)
{
    if (!order.instrument || !order.Waiting() || !touch.known || !touch.trading || (touch.extended && !order.extended))
        return false;
    // An at-auction order meets the auctions only: the opening one at the session's first
    // price, after which it trades as a limit order, and the closing one at the close.
    if (order.auction == Auction::Closing)
        return false;
    if (order.auction == Auction::Opening) {
        // Cleared at the first quotes of a trading market, filled or not, so the order has a
        // single chance at the opening price and goes on below as a limit order.
        order.auction = Auction::None;
        if (touch.last > 0 && Meets(order.buy, touch.last, order.price))
            return Fill(book, order, touch.last, m_clock(order.market)) && Cross(order, touch);
    }
    // A stop-loss leg works as a limit order once the price has reached its trigger.
    if (order.lossPrice > 0 && !order.triggered) {
        // The trigger looks the other way than the limit, hence !order.buy: a sell with trigger
        // 341 and limit 340 wakes at a last price of 341 or less and then needs a bid of at least
        // 340.
        if (!(touch.last > 0) || !Meets(!order.buy, touch.last, order.lossPrice))
            return false;
        // Stays set even if the price recovers. From now on the order stands in the book like any
        // limit order, so its instrument has to be published again.
        order.triggered = true;
        m_restated.insert(order.instrument);
    }
    // A buy meets the ask, a sell the bid. The fill takes that price and not the limit: a buy
    // limited to 10.10 with the ask at 10.05 pays 10.05. Without an opposite price even an order
    // at market waits.
    const double opposite = order.buy ? touch.ask : touch.bid;
    if (!(opposite > 0) || (!IsMarketOrder(order.orderType) && !Meets(order.buy, opposite, order.price)))
        return false;
    return Fill(book, order, opposite, m_clock(order.market)) && Cross(order, touch);
}

// Whether an order shows as a price level that others can trade with. Orders at market have no
// level, closing-auction orders and sleeping stop legs aren't in the book yet, and CFDs are not of
// the exchange. Cross and Publish both ask here, so what is shown is what can be met.
bool DemoOrderBook::Stands(const Order& order)
{
    return order.Waiting() && order.instrument && order.price > 0 && !IsMarketOrder(order.orderType)
           && order.auction != Auction::Closing && !(order.lossPrice > 0 && !order.triggered) && order.assetType != kCfd;
}

bool DemoOrderBook::Cross(const Order& filled, const Touch& touch)
{
    // The fill printed at its price: the customers' orders that stood in the book at that price
    // on the other side were first there, and fill with it (a CFD is the broker's own, and
    // prints nothing). Orders beyond the book's best (waiting for a session) are not in it.
    if (m_crossing || filled.assetType == kCfd)
        return true;
    // The fills made below come back into this method through TryFill; the flag makes them return
    // at once, so one fill can't set off a chain of further ones. The guard clears it on leaving.
    const QScopedValueRollback<bool> crossing(m_crossing, true);
    const double price = filled.filledPrice;
    // The quotes as the fill left them: after a buy at 10.00 the bid is 10.00, so resting sells of
    // 10.00 or less find a buyer at exactly that price.
    Touch met = touch;
    met.last = price;
    (filled.buy ? met.bid : met.ask) = price;
    for (Book& book : m_books) {
        // A copy of the positions, so that changes to the index while orders fill can't disturb
        // the loop. All books are gone through, that of the filled order included.
        const QVector<int> positions = book.waiting.value(filled.instrument);
        for (const int position : positions) {
            if (position >= book.orders.size())
                continue;
            Order& other = book.orders[position];
            // With bid 9.98 and ask 10.00, a sell filled at 9.98 meets the resting buys from 9.98
            // up to just below 10.00. A buy at 10.00 or more would have traded with the ask
            // already, so it is waiting for something else and is left out.
            const bool stood = other.buy ? Meets(false, other.price, price) && other.price < touch.ask
                                         : Meets(true, other.price, price) && other.price > touch.bid;
            if (other.buy != filled.buy && stood && Stands(other))
                TryFill(book, other, met);
        }
        Prune(book, filled.instrument);
    }
    return true;
}

void DemoOrderBook::Publish()
{
    // Takes the marked instruments and leaves the set empty, even if nobody listens. SetStanding
    // makes up for the marks lost that way.
    const QSet<const Instrument*> restated = std::exchange(m_restated, {});
    if (!m_standing)
        return;
    for (const Instrument* instrument : restated) {
        // Each instrument is handed over with its complete list from all books, not with the
        // changes. An empty list is passed on as well, as that is how the last order's level
        // disappears.
        QVector<DemoBookLevels::Waiting> standing;
        for (const Book& book : qAsConst(m_books)) {
            const auto positions = book.waiting.constFind(instrument);
            if (positions == book.waiting.cend())
                continue;
            for (const int position : *positions) {
                if (position >= book.orders.size() || !Stands(book.orders[position]))
                    continue;
                const Order& order = book.orders[position];
                // Only the quantity still open stands. The extended flag goes along so the
                // receiver can tell which orders take part outside the regular session.
                standing.append({order.buy, order.price, qint64(order.quantity - order.filledQuantity), order.extended});
            }
        }
        m_standing(instrument->exchange, instrument->code, standing);
    }
}

void DemoOrderBook::SetStanding(Standing standing)
{
    // Marks the instruments of all waiting orders, so a receiver set late starts with the whole
    // picture and not just with the next change.
    QMutexLocker lock(&m_mutex);
    m_standing = std::move(standing);
    for (const Book& book : qAsConst(m_books))
        for (auto it = book.waiting.cbegin(); it != book.waiting.cend(); ++it)
            m_restated.insert(it.key());
    Publish();
}

void DemoOrderBook::Match()
{
    QMutexLocker lock(&m_mutex);
    // The quotes of each instrument with waiting orders are looked at once a move, and its
    // orders only when they moved.
    QHash<const Instrument*, bool> moved;
    for (auto it = m_books.begin(); it != m_books.end(); ++it) {
        Book& book = it.value();
        // Ended orders go first, so that an expired one can't fill at a new day's quotes, and due
        // settlements next, so that their cash counts when fills are checked.
        Roll(book);
        SettleDue(it.key(), book);
        if (!m_touchOf)
            continue;
        // The keys are copied, because FillWaiting removes an instrument from the index once its
        // last order is done.
        const QList<const Instrument*> instruments = book.waiting.keys();
        for (const Instrument* instrument : instruments) {
            // The first book with the instrument fetches its quotes; later books find the answer
            // in `moved` and use the same quotes from m_touches. All accounts are thereby matched
            // against one state of the market.
            auto seen = moved.find(instrument);
            if (seen == moved.end()) {
                const Touch touch = m_touchOf(instrument->exchange, instrument->code);
                const auto last = m_touches.constFind(instrument);
                // Compared with the remembered quotes before they are replaced on the next line;
                // the other way round nothing would ever seem to move. An instrument seen for the
                // first time counts as moved.
                seen = moved.insert(instrument, last == m_touches.cend() || !SameQuotes(*last, touch));
                m_touches.insert(instrument, touch);
            }
            if (!*seen)
                continue;
            FillWaiting(book, instrument, m_touches.value(instrument));
        }
    }
    Publish();
}

void DemoOrderBook::FillWaiting(Book& book, const Instrument* instrument, const Touch& touch)
{
    // Works on a copy of the positions and prunes once at the end, so the list being gone through
    // doesn't shrink under the loop.
    const QVector<int> positions = book.waiting.value(instrument);
    for (const int position : positions)
        if (position < book.orders.size())
            TryFill(book, book.orders[position], touch);
    Prune(book, instrument);
}

// Finds the account of a token or makes it on first use; an unknown token gets the default start,
// so there is no failure to handle. Callers hold m_mutex and use the reference only while they do.
// As it also rolls, settles and publishes, even a request that just reads can change the book.
DemoOrderBook::Book& DemoOrderBook::BookOf(const QString& token)
{
    auto it = m_books.find(token);
    if (it == m_books.end()) {
        const AccountStart start = m_accounts.value(token, AccountStart::Default());
        Book book;
        book.broker = start.broker;
        book.margin = start.margin;
        book.cash = start.cash;
        // New shares are applied for on the standard and global accounts.
        if (start.broker != QLatin1String("KestInteractive") && start.broker != QLatin1String("KestSaxo"))
            book.applications = m_applications;
        // The starting positions come before Seed, whose fills of today are booked on top of them
        // and change their cost and size.
        for (const AccountStart::Position& position : start.positions)
            book.holdings.insert(HoldingKey(position.assetType, position.symbol), {position.shares, position.cost});
        if (!start.broker.isEmpty())
            Seed(book, start.broker);
        // Gives the seeded orders their instruments, days and index before Roll and FillWaiting,
        // which need all three.
        Prepare(book);
        it = m_books.insert(token, book);
        // The first lists show what the markets now do to the waiting orders, as every later
        // one does: matching looks again only once quotes move.
        Roll(*it);
        if (m_touchOf) {
            const QList<const Instrument*> instruments = it->waiting.keys();
            for (const Instrument* instrument : instruments)
                FillWaiting(*it, instrument, m_touchOf(instrument->exchange, instrument->code));
        }
    }
    Roll(*it);
    SettleDue(token, *it);
    Publish();
    return *it;
}

QMap<QString, double> DemoOrderBook::Cash(const QString& token)
{
    QMutexLocker lock(&m_mutex);
    return BookOf(token).cash;
}

// The most that may be paid out of one currency for another: its free cash, plus what the account
// may borrow against its pledged shares. With 5,000 free, a pledge of 10,000 and 2,000 owed
// elsewhere, at a rate of 1, that is 5,000 + 8,000 = 13,000.
double DemoOrderBook::ExchangeLimit(const Book& book, const QString& from) const
{
    const QString base = BaseCurrency(book);
    const double free = book.cash.value(from) - FrozenIn(book, from);
    const double rate = m_rates.Rate(from, base);
    // Without a rate to the base currency the pledge can't be expressed in it, so just the free
    // cash counts.
    if (!(rate > 0))
        return PayableCents(free);
    // What the other currencies already owe (spent or reserved beyond what they hold) takes
    // its part of what the long shares pledge.
    const QMap<QString, double> left = CashLeft(book);
    double owed = 0;
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        if (it.key() != from)
            owed += m_rates.Converted(qMax(0.0, -it.value()), it.key(), base);
    const double room = (FundsOf(book).pledge - owed) / rate;
    // When debts exceed the pledge the room is negative; the larger of the two keeps the
    // currency's own free cash exchangeable all the same.
    return PayableCents(qMax(free, free + room));
}

// The caller works out `receive`; here only `pay` is held against the limit. `most` is filled in
// on refusal too, so the caller can name the limit. Check and booking share one lock, so two
// requests can't spend the same money.
bool DemoOrderBook::Exchange(const QString& token, const QString& from, double pay, const QString& to, double receive,
                             double* most)
{
    QMutexLocker lock(&m_mutex);
    Book& book = BookOf(token);
    const double limit = ExchangeLimit(book, from);
    if (most)
        *most = limit;
    // Written as !(x > 0), the tests also turn away a value that is not a number. The small
    // allowance is for the noise of summed cents and is far below one cent.
    if (!(pay > 0) || !(receive > 0) || pay > limit + kBelowCent)
        return false;
    book.cash[from] -= DemoRates::Cents(pay);
    book.cash[to] += DemoRates::Cents(receive);
    return true;
}

// The smaller of the currency's own free cash and what the whole account has free. With 1,000 free
// in Hong Kong dollars but a debt elsewhere that leaves 600 in all, 600 may go. Pledged shares
// don't count, unlike in ExchangeLimit.
double DemoOrderBook::WithdrawableIn(const Book& book, const QString& currency) const
{
    const double rate = m_rates.Rate(currency, BaseCurrency(book));
    // An unknown currency allows nothing and would otherwise divide by zero below.
    if (!(rate > 0))
        return 0;
    // Money leaving the account must not be owed elsewhere in it, nor hold its derivatives.
    double account = FundsOf(book).available;
    if (book.broker == QLatin1String("KestSaxo"))
        account = qMin(account, MarginFiguresOf(book, TotalsOf(book)).availableMargin);
    return PayableCents(qMin(book.cash.value(currency) - FrozenIn(book, currency), account / rate));
}

double DemoOrderBook::Withdrawable(const QString& token, const QString& currency)
{
    QMutexLocker lock(&m_mutex);
    return WithdrawableIn(BookOf(token), currency);
}

bool DemoOrderBook::Withdraw(const QString& token, const QString& currency, double amount)
{
    QMutexLocker lock(&m_mutex);
    Book& book = BookOf(token);
    // Asks the same figure Withdrawable reports, again under the lock, as it may have fallen since
    // the caller looked.
    if (!(amount > 0) || amount > WithdrawableIn(book, currency) + kBelowCent)
        return false;
    book.cash[currency] -= DemoRates::Cents(amount);
    return true;
}

// Holds money for a new-share application without taking it from the cash: FrozenIn and FundsOf
// count it until ReleaseApplication. The amount is in Hong Kong dollars and may rest on pledged
// shares. A second call with the same key adds to the first.
bool DemoOrderBook::FreezeForApplication(const QString& token, const QString& key, double amount)
{
    QMutexLocker lock(&m_mutex);
    Book& book = BookOf(token);
    const double frozen = m_rates.Converted(amount, QStringLiteral("HKD"), BaseCurrency(book));
    if (!(amount > 0) || frozen > FundsOf(book).buyingPower + kCent)
        return false;
    book.applications[key] += amount;
    return true;
}

// Frees everything held under the key at once; a key that isn't there changes nothing.
void DemoOrderBook::ReleaseApplication(const QString& token, const QString& key)
{
    QMutexLocker lock(&m_mutex);
    BookOf(token).applications.remove(key);
}

// What a waiting share buy holds back, in the order's own currency: 1,000 at 330 hold 330,000.
// Sells hold shares instead, and CFDs and futures hold margin, which ReservedMargin counts. The
// reserve goes before the price, as an order at market may carry a price of 0.
double DemoOrderBook::Order::Frozen() const
{
    if (!buy || !Waiting() || (!assetType.isEmpty() && assetType != kStock))
        return 0;
    return (quantity - filledQuantity) * (reserve > 0 ? reserve : price);
}

QString DemoOrderBook::Order::Currency() const
{
    return CurrencyOf(ExchangeToTradeMarket.value(market));
}

// An account pays in the currency of the trade if it keeps cash in it, and in its base currency
// otherwise.
QString DemoOrderBook::PayCurrency(const Book& book, const QString& currency)
{
    return book.cash.contains(currency) ? currency : BaseCurrency(book);
}

// The broker is asked besides the channel because Seed settles its fills before Prepare has given
// the orders a channel.
QString DemoOrderBook::PayCurrency(const Book& book, const Order& order)
{
    // The IB account keeps cash in every currency it trades, as its currency desk shows.
    if (order.channel == Channel::IB || book.broker == QLatin1String("KestInteractive"))
        return order.Currency();
    return PayCurrency(book, order.Currency());
}

// In the currency the order will be paid in, rounded and converted in the same steps as the
// payment in Settle.
double DemoOrderBook::FrozenPaid(const Book& book, const Order& order) const
{
    return m_rates.Converted(DemoRates::Cents(order.Frozen()), order.Currency(), PayCurrency(book, order));
}

// Goes through the pay currency and not straight to the base currency, so the account's total
// agrees with the figures FrozenIn gives for the single currencies.
double DemoOrderBook::Frozen(const Book& book, const Order& order) const
{
    return m_rates.Converted(FrozenPaid(book, order), PayCurrency(book, order), BaseCurrency(book));
}

// Whether a waiting order holds back funds or shares. Of a linked pair only one leg does, the one
// with the higher price: legs at 420 and 340 for the same 200 shares promise 200, not 400. At
// equal prices the order number decides, so exactly one of them is picked. Once the other leg is
// done, an order reserves for itself.
bool DemoOrderBook::Reserves(const Book& book, const Order& order) const
{
    if (!order.Waiting())
        return false;
    const Order* other = order.related.isEmpty() ? nullptr : FindOrder(book, order.related);
    if (!other || !other->Waiting())
        return true;
    return order.price > other->price || (order.price == other->price && order.number < other->number);
}

double DemoOrderBook::FrozenIn(const Book& book, const QString& currency) const
{
    double frozen = 0;
    for (const Order& order : book.orders)
        if (PayCurrency(book, order) == currency && Reserves(book, order))
            frozen += FrozenPaid(book, order);
    // Applications are in Hong Kong dollars whatever the account's base currency, so they weigh on
    // that currency alone.
    if (currency == QLatin1String("HKD"))
        for (const double amount : book.applications)
            frozen += amount;
    return DemoRates::Cents(frozen);
}

QMap<QString, double> DemoOrderBook::CashLeft(const Book& book) const
{
    // Entries are laid out first, also for currencies without cash in which a buy or an
    // application holds money. Leaving these out would hide a debt that exists only through a
    // reserve. Values below zero are kept, as callers read them as what is owed.
    QMap<QString, double> left;
    for (auto it = book.cash.cbegin(); it != book.cash.cend(); ++it)
        left.insert(it.key(), 0);
    for (const Order& order : book.orders)
        if (Reserves(book, order) && order.Frozen() > 0)
            left.insert(PayCurrency(book, order), 0);
    if (!book.applications.isEmpty())
        left.insert(QStringLiteral("HKD"), 0);
    for (auto it = left.begin(); it != left.end(); ++it)
        it.value() = DemoRates::Cents(book.cash.value(it.key()) - FrozenIn(book, it.key()));
    return left;
}

QMap<QString, double> DemoOrderBook::AvailableCash(const QString& token)
{
    QMutexLocker lock(&m_mutex);
    return CashLeft(BookOf(token));
}

// Held less promised, and not below 0: 400 held with 200 in waiting sells leave 200. A short
// position therefore gives 0, which is why callers that need its size look at the holding itself.
int DemoOrderBook::FreeShares(const Book& book, const QString& holdingKey) const
{
    int promised = 0;
    for (const Order& order : book.orders)
        if (!order.buy && Reserves(book, order) && HoldingKey(order.assetType, order.symbol) == holdingKey)
            promised += order.quantity - order.filledQuantity;
    return qMax(0, book.holdings.value(holdingKey).shares - promised);
}

// The position if every waiting order filled, with buys adding and sells taking away; the result
// can be negative. A linked pair counts once through Reserves.
int DemoOrderBook::AfterQueued(const Book& book, const QString& holdingKey) const
{
    int after = book.holdings.value(holdingKey).shares;
    for (const Order& order : book.orders)
        if (Reserves(book, order) && HoldingKey(order.assetType, order.symbol) == holdingKey)
            after += (order.buy ? 1 : -1) * (order.quantity - order.filledQuantity);
    return after;
}

QString DemoOrderBook::DayTradesLeft(const Book& book) const
{
    const Totals totals = TotalsOf(book);
    // The limit is set in US dollars, so the sum is converted from the base currency. Shorts lower
    // it, as their value is negative.
    const double equity = (totals.cash + totals.longValue + totals.shortValue + totals.derivativeProfit)
                          * m_rates.Rate(BaseCurrency(book), QStringLiteral("USD"));
    // The limit is of margin accounts.
    if (!book.margin || equity >= kDayTradeEquity)
        return QString::fromUtf8(kUnlimitedDayTrades);
    // The round trips of the last kDayTradeDays trading days, today's among them.
    const QDate today = QDate::fromString(Today(QStringLiteral("US")), Qt::ISODate);
    // At a weekend the window ends with the last trading day.
    const QDate latest = IsTradingDay(today) ? today : TradingDaysBefore(today, 1);
    // The latest day is itself one of the window, hence one step less back. ISO dates compare as
    // text in date order, so the keys of roundTrips need no parsing.
    const QString first = TradingDaysBefore(latest, kDayTradeDays - 1).toString(Qt::ISODate);
    int made = 0;
    for (auto it = book.roundTrips.cbegin(); it != book.roundTrips.cend(); ++it)
        if (it.key() >= first)
            made += it.value();
    return QString::number(qMax(0, kDayTrades - made));
}

// Whether an order leaves more open than before, or something open on the other side. With 2 held
// long, selling 1 or 2 gives false, while selling 3 leaves 1 short and gives true, as does any
// buy.
bool DemoOrderBook::OpensBeyond(const Book& book, const QString& holdingKey, bool buy, int quantity) const
{
    const int before = book.holdings.value(holdingKey).shares;
    const int after = before + (buy ? quantity : -quantity);
    return after != 0 && (before == 0 || (after > 0) != (before > 0) || qAbs(after) > qAbs(before));
}

// The change in the size of the position, long or short, times the margin of a unit, in the base
// currency. With 2 contracts long, selling 3 gives |−1| − |2| = −1, so a contract's margin is
// freed. 100 more CFD shares at 50 and a rate of 1 tie up 5,000 / 5 = 1,000.
double DemoOrderBook::MarginChange(const Book& book, const Instrument& instrument, const QString& holdingKey, bool buy,
                                   int quantity, double price) const
{
    const int before = book.holdings.value(holdingKey).shares;
    const int change = qAbs(before + (buy ? quantity : -quantity)) - qAbs(before);
    const QString base = BaseCurrency(book);
    if (IsFutures(instrument))
        return change * InitialMargin(instrument) * m_rates.Rate(QStringLiteral("HKD"), base);
    const double rate = m_rates.Rate(CurrencyOf(ExchangeToTradeMarket.value(instrument.exchange)), base);
    return change * price * rate / kCfdLeverage;
}

// What waiting CFD and futures orders would tie up if they filled. Each is measured against the
// present holding by itself and not against the others in the queue.
double DemoOrderBook::ReservedMargin(const Book& book) const
{
    double reserved = 0;
    for (const Order& order : book.orders) {
        const Instrument* instrument = InstrumentOf(order);
        const bool derivative = !order.assetType.isEmpty() && order.assetType != kStock;
        if (!instrument || !derivative || !Reserves(book, order))
            continue;
        const double price = order.reserve > 0 ? order.reserve : order.price;
        // A waiting close frees nothing yet: its position still holds its margin.
        reserved += qMax(0.0, MarginChange(book, *instrument, HoldingKey(order.assetType, order.symbol), order.buy,
                                           order.quantity - order.filledQuantity, price));
    }
    return reserved;
}

DemoOrderBook::MarginFigures DemoOrderBook::MarginFiguresOf(const Book& book, const Totals& totals) const
{
    MarginFigures figures;
    // Net assets: the shares' value, the cash and what the derivatives have made or lost,
    // closed ones until they settle into the cash (their own value stays out: they are
    // bought on margin, not paid for). What waiting
    // orders would take is not free to trade with.
    figures.assets = DemoRates::Cents(totals.longValue + totals.shortValue) + totals.cash
                     + DemoRates::Cents(totals.derivativeProfit) + DemoRates::Cents(totals.closedProfit);
    // Margin held by positions, margin of waiting derivative orders and cash of waiting share buys
    // all come off. The result may be negative, which callers cut at zero where they show a buying
    // power.
    figures.availableMargin = figures.assets - totals.margin - ReservedMargin(book) - FundsOf(book).frozen;
    figures.availableMaintenance = figures.assets - totals.maintenance;
    return figures;
}

// An ST account's shares need cash that is not frozen and must not eat into the margin of its
// derivatives, so the smaller of the two counts.
double DemoOrderBook::CashBuyingPower(const Book& book) const
{
    return qMax(0.0, qMin(FundsOf(book).available, MarginFiguresOf(book, TotalsOf(book)).availableMargin));
}

// Works out all figures from the book on each call, in the base currency, so there is nothing
// stored that could fall behind.
DemoOrderBook::Funds DemoOrderBook::FundsOf(const Book& book) const
{
    const QString base = BaseCurrency(book);
    Funds funds;
    funds.cash = CashTotal(book);
    for (const Order& order : book.orders)
        if (Reserves(book, order))
            funds.frozen += Frozen(book, order);
    for (const double amount : book.applications)
        funds.frozen += m_rates.Converted(amount, QStringLiteral("HKD"), base);
    funds.frozen = DemoRates::Cents(funds.frozen);
    funds.available = DemoRates::Cents(funds.cash - funds.frozen);
    if (book.margin) {
        for (auto it = book.holdings.cbegin(); it != book.holdings.cend(); ++it) {
            const Instrument* instrument = FindByTradeCode(it.key().section(QLatin1Char('|'), 1));
            // Only long shares pledge; shorts, CFDs and futures don't. The asset type is the part
            // of the key before the bar.
            if (!instrument || it->shares <= 0 || it.key().section(QLatin1Char('|'), 0, 0) != kStock)
                continue;
            const double last = LastPrice(*instrument);
            const double rate = m_rates.Rate(CurrencyOf(ExchangeToTradeMarket.value(instrument->exchange)), base);
            // 1,000 shares at 50 with a rate of 0.6 pledge 30,000. Without a last price the cost
            // stands in for it.
            funds.pledge += it->shares * (last > 0 ? last : it->cost) * rate * PledgeRate(*instrument);
        }
    }
    // `available` itself can be below zero and is left so, as the pledge has to cover that debt
    // first.
    funds.buyingPower = qMax(0.0, funds.available + funds.pledge);
    return funds;
}

double DemoOrderBook::CashTotal(const Book& book) const
{
    const QString base = BaseCurrency(book);
    double total = 0;
    // Debts in one currency reduce what the others hold. The sum is rounded once at the end, so
    // the parts' rounding doesn't add up.
    for (auto it = book.cash.cbegin(); it != book.cash.cend(); ++it)
        total += m_rates.Converted(it.value(), it.key(), base);
    return DemoRates::Cents(total);
}

double DemoOrderBook::LastPrice(const Instrument& instrument) const
{
    return m_priceOf(instrument.exchange, instrument.code);
}

DemoOrderBook::Totals DemoOrderBook::TotalsOf(const Book& book) const
{
    const QString base = BaseCurrency(book);
    Totals totals;
    totals.cash = CashTotal(book);
    for (auto it = book.holdings.cbegin(); it != book.holdings.cend(); ++it) {
        const QString assetType = it.key().section(QLatin1Char('|'), 0, 0);
        const Instrument* instrument = FindByTradeCode(it.key().section(QLatin1Char('|'), 1));
        if (!instrument || it->shares == 0)
            continue;
        const double last = LastPrice(*instrument);
        // Without a last price the cost is used, which makes the profit 0 and not a loss of the
        // whole value.
        const double price = last > 0 ? last : it->cost;
        const double rate = m_rates.Rate(CurrencyOf(ExchangeToTradeMarket.value(instrument->exchange)), base);
        const double unit = ContractUnit(*instrument);
        // Carries the position's sign, so shorts come out negative and their sum lands in
        // shortValue. The profit formula needs no case for shorts either: −100 * (9 − 10) is a
        // gain of 100.
        const double value = it->shares * price * unit * rate;
        const double profit = it->shares * (price - it->cost) * unit * rate;
        if (assetType == kStock) {
            (value > 0 ? totals.longValue : totals.shortValue) += value;
            totals.profit += profit;
        } else {
            totals.derivativeProfit += profit;
            const double hkd = m_rates.Rate(QStringLiteral("HKD"), base);
            // Futures tie up a fixed deposit for each contract, CFDs a fifth of their present
            // value, so the latter moves with the price. A CFD position worth 100,000 has a margin
            // of 20,000 and a maintenance margin of 16,000.
            totals.margin += assetType == kFutures ? qAbs(it->shares) * FuturesMargin(*instrument, "initial") * hkd
                                                   : qAbs(value) / kCfdLeverage;
            totals.maintenance += assetType == kFutures
                                      ? qAbs(it->shares) * FuturesMargin(*instrument, "maintenance") * hkd
                                      : qAbs(value) / kCfdLeverage * kMaintenanceShare;
        }
    }
    // Closes wait in their own currencies until SettleDue books them; converted here, they count
    // in the net assets but not in the cash.
    const QMap<QString, double> closed = book.closed.Unsettled();
    for (auto it = closed.cbegin(); it != closed.cend(); ++it)
        totals.closedProfit += it.value() * m_rates.Rate(it.key(), base);
    return totals;
}

// Builds the fields the three portfolio replies share and lets `complete` add those of its
// channel. It runs after the common ones are in place, as the callbacks read the product's
// "exchange" and "symbol". Closed positions stay in the holdings with 0 shares and are skipped.
QJsonArray DemoOrderBook::Products(const Book& book, const Complete& complete) const
{
    QJsonArray products;
    for (auto it = book.holdings.cbegin(); it != book.holdings.cend(); ++it) {
        const QString symbol = it.key().section(QLatin1Char('|'), 1);
        const Instrument* instrument = FindByTradeCode(symbol);
        if (!instrument || it->shares == 0)
            continue;
        const QString market = ExchangeToTradeMarket.value(instrument->exchange);
        QJsonObject product{{"symbol", symbol},
                            {"name", instrument->name},
                            {"market", instrument->exchange},
                            // the trade market, as the back end files a position
                            {"exchange", market},
                            {"qty", QString::number(it->shares)},
                            {"avg_cost", Number(it->cost)},
                            // units of the account's currency for one of the position's
                            {"rate", RateText(m_rates.Rate(CurrencyOf(market), BaseCurrency(book)))}};
        complete(product, it.key().section(QLatin1Char('|'), 0, 0), *instrument, it.value());
        products.append(product);
    }
    return products;
}

QByteArray DemoOrderBook::OrderAdd(const QMap<QString, QString>& form)
{
    return Place(form, Channel::Standard);
}

QByteArray DemoOrderBook::OrderAddIB(const QMap<QString, QString>& form)
{
    return Place(form, Channel::IB);
}

QByteArray DemoOrderBook::OrderAddST(const QMap<QString, QString>& form)
{
    return Place(form, Channel::ST);
}

// The one way in for new orders of all channels. Checks run from the form to the account: login,
// instrument, fields, market rules, price grid and at last the funds. Until the funds are checked
// nothing is stored, so a refusal leaves no trace.
QByteArray DemoOrderBook::Place(const QMap<QString, QString>& form, Channel channel)
{
    const bool ib = channel == Channel::IB;
    const QString assetType = form.value(QStringLiteral("asset_type"));
    const bool st = channel == Channel::ST;
    const QString token = form.value(QStringLiteral("token"));
    if (token.isEmpty() || form.value(QStringLiteral("tradeToken")).isEmpty())
        return Reply(1001, QStringLiteral("请重新登录"));
    const QString market = form.value(QStringLiteral("exchange"));
    const Instrument* instrument = Find(market, form.value(QStringLiteral("symbol")));
    if (!instrument)
        return Reply(2003, QStringLiteral("演示环境不支持该股票：%1").arg(form.value(QStringLiteral("symbol"))));
    // The form may hold the quote code, so from here on the trade code is used, which the holding
    // keys are built from.
    const QString symbol = TradeCode(*instrument);
    bool quantityOk = false;
    bool priceOk = false;
    const int quantity = form.value(QStringLiteral("qty")).toInt(&quantityOk);
    const double price = form.value(QStringLiteral("price")).toDouble(&priceOk);
    const QString side = form.value(QStringLiteral("bs_flag"));
    const QString orderType = form.value(QStringLiteral("order_type"));
    const bool typeKnown = ib   ? OrderTypeNamesIB().contains(orderType)
                           : st ? OrderTypeNamesST().contains(orderType)
                                : OrderTypeNames().contains(orderType);
    if (st && assetType != kStock && assetType != kCfd && assetType != kFutures)
        return Reply(2004, QStringLiteral("资产类型无效"));
    // !(price >= 0) also catches a value that is not a number, which parses as valid. A price of 0
    // passes here, as an order at market needs none; limit types are checked once the type is
    // known to fit.
    if (!quantityOk || quantity <= 0 || !priceOk || !(price >= 0) || !std::isfinite(price)
        || (side != "B" && side != "S") || !typeKnown)
        return Reply(2004, QStringLiteral("委托参数无效"));
    const bool buy = side == QLatin1String("B");
    // One fixed code always answers with this refusal on the standard channel, which lets a client
    // show that case.
    if (channel == Channel::Standard && buy && instrument->code == QLatin1String(kNoStockConnectCode))
        return Reply(1108, QStringLiteral("您尚未开通沪深港通业务"));
    const QString tradeMarket = ExchangeToTradeMarket.value(instrument->exchange);
    if (!Takes(tradeMarket, orderType))
        return Reply(2004, QStringLiteral("%1不支持%2").arg(TradeMarketNames.value(tradeMarket),
                                                          OrderTypeName(orderType)));
    const bool marketOrder = IsMarketOrder(orderType);
    if (!marketOrder && !(price > 0))
        return Reply(2004, QStringLiteral("委托参数无效"));
    if (const QString off = marketOrder ? QString() : OffGrid(*instrument, price); !off.isEmpty())
        return Reply(2009, off);

    // What the order would pay a share: a market order the best opposite price (the last
    // one while the market rests), any other its limit.
    const Touch touch = m_touchOf ? m_touchOf(instrument->exchange, instrument->code) : Touch();
    const double opposite = buy ? touch.ask : touch.bid;
    const double reserve = !marketOrder ? price : opposite > 0 ? opposite : LastPrice(*instrument);
    // From here to the reply the account is read and changed under one lock, so two orders at once
    // can't both pass on the same money.
    QMutexLocker lock(&m_mutex);
    Book& book = BookOf(token);
    Order order;
    order.market = instrument->exchange;
    order.symbol = symbol;
    order.name = instrument->name;
    order.orderType = orderType;
    order.typeText = OrderTypeName(orderType);
    order.buy = buy;
    order.price = price;
    order.reserve = reserve;
    order.quantity = quantity;
    if (st)
        order.assetType = assetType;
    order.validity = ValidityText(form.value(QStringLiteral("duration_type")));
    order.instrument = instrument;
    order.channel = channel;
    // Tested against the reserve, as the price of an order at market may be 0. The number is drawn
    // only afterwards, so refused orders use none up.
    if (const Refused refused = Refusal(book, *instrument, order, reserve); refused.status != 0)
        return Reply(refused.status, refused.reason);
    order.number = NextNumber(QStringLiteral("D"));
    Begin(order, touch);
    // Tried before it is queued: an order that fills at once then never enters the waiting index.
    // It is queued in any case, also when the fill was refused, and the reply gives its number;
    // the client learns the outcome from the lists.
    TryFill(book, order, touch);
    Queue(book, order);
    Publish();
    return Reply(0, QStringLiteral("ok"), {{"order_no", order.number}});
}

// Today's orders first, then the history; null for an unknown number. The pointer is good only
// until the lists change, so it must not be kept past the lock or an append.
const DemoOrderBook::Order* DemoOrderBook::FindOrder(const Book& book, const QString& number)
{
    for (const QVector<Order>* orders : {&book.orders, &book.earlier})
        for (const Order& order : *orders)
            if (order.number == number)
                return &order;
    return nullptr;
}

DemoOrderBook::Order* DemoOrderBook::FindOrder(Book& book, const QString& number)
{
    for (QVector<Order>* orders : {&book.orders, &book.earlier})
        for (Order& order : *orders)
            if (order.number == number)
                return &order;
    return nullptr;
}

QByteArray DemoOrderBook::OrderCancel(const QMap<QString, QString>& form)
{
    // Several numbers come separated by commas, which is how both legs of a linked pair are
    // cancelled together.
    const QStringList numbers = form.value(QStringLiteral("order_no")).split(QLatin1Char(','));
    QMutexLocker lock(&m_mutex);
    Book& book = BookOf(form.value(QStringLiteral("token")));
    QVector<Order*> found;
    for (Order& order : book.orders) {
        if (!numbers.contains(order.number))
            continue;
        // Returning here changes nothing, since the orders are only collected in this loop. The
        // request is carried out for all its numbers or for none.
        if (order.cancelled || order.filledQuantity == order.quantity)
            return Reply(2002, QStringLiteral("该委托不可撤单"));
        found << &order;
    }
    // Fewer orders than numbers means that one is unknown, is no longer in today's list, or was
    // named twice.
    if (found.isEmpty() || found.size() != numbers.size())
        return Reply(2001, QStringLiteral("委托不存在"));
    // A linked pair goes together.
    for (Order* order : qAsConst(found)) {
        const qint64 now = m_clock(order->market);
        order->cancelled = true;
        order->updated = Stamp(order->market, now);
        // Finish and Prune don't add or remove orders in the list, so the collected pointers stay
        // good through the loop.
        Finish(book, *order, now);
        Prune(book, order->instrument);
    }
    Publish();
    return Reply(0, QStringLiteral("ok"));
}

QByteArray DemoOrderBook::OrderUpdate(const QMap<QString, QString>& form)
{
    bool priceOk = false;
    bool quantityOk = false;
    const double price = form.value(QStringLiteral("price")).toDouble(&priceOk);
    const int quantity = form.value(QStringLiteral("qty")).toInt(&quantityOk);
    if (form.value(QStringLiteral("tradeToken")).isEmpty())
        return Reply(1001, QStringLiteral("请重新登录"));
    if (!priceOk || !(price > 0) || !std::isfinite(price) || !quantityOk || quantity <= 0)
        return Reply(2004, QStringLiteral("委托参数无效"));
    QMutexLocker lock(&m_mutex);
    Book& book = BookOf(form.value(QStringLiteral("token")));
    Order* order = FindOrder(book, form.value(QStringLiteral("order_no")));
    if (!order)
        return Reply(2001, QStringLiteral("委托不存在"));
    // Only an untouched waiting order may change. Stop legs are kept out as well, since this
    // request carries no trigger price. An order found in the history is finished, and so is
    // refused here too.
    if (order->cancelled || order->filledQuantity > 0 || order->lossPrice > 0)
        return Reply(2002, QStringLiteral("该委托不可改单"));
    const Instrument* instrument = InstrumentOf(*order);
    // An order at market doesn't trade at its own price, so that price needn't be on the grid.
    if (const QString off = instrument && !IsMarketOrder(order->orderType) ? OffGrid(*instrument, price) : QString();
        !off.isEmpty())
        return Reply(2009, off);
    // The changed order reserves in place of the old one.
    Order changed = *order;
    // The new values are tried on a copy, so a refused change leaves the order as it was.
    changed.price = price;
    changed.quantity = quantity;
    // An order at market keeps the reserve taken from the quotes when it was placed; the price in
    // the form says nothing about its cost.
    if (!IsMarketOrder(order->orderType))
        changed.reserve = price;
    if (const Refused refused = RefusalInPlaceOf(book, *order, changed, changed.reserve > 0 ? changed.reserve : price);
        refused.status != 0)
        return Reply(refused.status, refused.reason);
    order->price = price;
    order->reserve = changed.reserve;
    order->quantity = quantity;
    order->updated = Now(order->market);
    // Price and open quantity are what the published level shows, so it changes even if the order
    // goes on waiting.
    if (order->instrument)
        m_restated.insert(order->instrument);
    // The new price may meet the present quotes. Match would try the order only when they move,
    // which could leave it waiting although it can trade.
    if (m_touchOf && instrument)
        TryFill(book, *order, m_touchOf(instrument->exchange, instrument->code));
    Prune(book, order->instrument);
    Publish();
    return Reply(0, QStringLiteral("ok"), {{"order_no", order->number}});
}

QJsonObject DemoOrderBook::Record(const Order& order)
{
    // The states are tested in this sequence because a refused order is marked cancelled too:
    // testing the cancellation first would hide the refusal. Filled means the whole quantity.
    const bool filled = order.filledQuantity == order.quantity;
    const bool refused = !order.refusal.isEmpty();
    const QString status = filled     ? QStringLiteral("已成交")
                           : refused  ? QStringLiteral("已拒绝")
                           : order.cancelled ? QStringLiteral("已撤单")
                                             : QStringLiteral("已报");
    QJsonObject record = {{"order_no", order.number},
            {"bs_flag", order.buy ? "B" : "S"},
            {"bs_desc", order.buy ? QStringLiteral("买入") : QStringLiteral("卖出")},
            {"order_type", order.orderType},
            {"order_type_desc", order.typeText},
            {"order_status", filled ? "4" : refused ? "6" : order.cancelled ? "5" : "2"},
            {"order_status_desc", status},
            {"reject_reason", order.refusal},
            {"create_time", order.created},
            {"updated_time", order.updated},
            {"symbol", order.symbol},
            {"name", order.name},
            {"exchange", order.market},
            {"market", order.market},
            {"price", Number(order.price)},
            {"qty", QString::number(order.quantity)},
            {"exec_price", Number(order.filledPrice)},
            {"exec_qty", QString::number(order.filledQuantity)},
            {"outstand_qty", QString::number(order.quantity - order.filledQuantity)},
            {"enable_cancel", !filled && !order.cancelled ? "1" : "0"}};
    // The fee currency of the order details: ST records name it only.
    const QString currency = order.Currency();
    record.insert(QStringLiteral("ccy_name"), CurrencyNameOf(currency));
    if (order.assetType.isEmpty())
        record.insert(QStringLiteral("ccy"), currency);
    // A set asset type marks an ST order, and only these carry the stop price, the linked order
    // and the contract data.
    if (!order.assetType.isEmpty()) {
        record.insert(QStringLiteral("asset_type"), order.assetType);
        record.insert(QStringLiteral("loss_price"), order.lossPrice > 0 ? Number(order.lossPrice) : QString());
        record.insert(QStringLiteral("related_orders"),
                      order.related.isEmpty() ? QJsonArray() : QJsonArray{order.related});
        record.insert(QStringLiteral("future_type"), order.futureType);
        record.insert(QStringLiteral("contract_unit"), order.contractUnit);
    }
    // What was sent; without it the back end's own default (ST orders wait until cancelled).
    const QString defaultValidity = order.assetType.isEmpty() ? QStringLiteral("当日有效") : QStringLiteral("撤单前有效");
    // The defaults follow the same rule as DayOrder, so the text shown agrees with how long the
    // order really waits.
    record.insert(QStringLiteral("tif"), order.validity.isEmpty() ? defaultValidity : order.validity);
    return record;
}

// Each fee is written as text with two decimals, and the callers add up those texts. For Hong
// Kong, 400 shares at 61.30 are 24,520: commission 7.36, stamp duty ceil(31.876) = 32.00, trading
// fee 1.39 and platform fee 15.00, in all 55.75. Futures cost a fixed sum a contract, whatever the
// amount. 100 US shares pay the least commission, 1.00, plus 1.00.
QJsonArray DemoOrderBook::Fees(const QString& tradeMarket, double amount, int quantity)
{
    const auto fee = [](const char* name, const char* english, double value) {
        return QJsonObject{{"name", QString::fromUtf8(name)}, {"name_en", english}, {"amt", Amount(value)}};
    };
    // The commission rates of the trade settings; the levies of each market.
    if (tradeMarket == QLatin1String("US"))
        return {fee("佣金", "commission", qMax(1.0, 0.005 * quantity)), fee("平台费", "platform_fee", 1.0)};
    if (tradeMarket == QLatin1String("FU"))
        return {fee("佣金", "commission", 30.0 * quantity), fee("交易所费", "exchange_fee", 10.0 * quantity)};
    if (tradeMarket == QLatin1String("HKEX"))
        return {fee("佣金", "commission", qMax(3.0, amount * 0.0003)), fee("印花税", "stamp_duty", std::ceil(amount * 0.0013)),
                fee("交易费", "trading_fee", amount * 0.0000565), fee("平台费", "platform_fee", 15.0)};
    return {fee("佣金", "commission", qMax(5.0, amount * 0.0003)), fee("印花税", "stamp_duty", amount * 0.0005)};
}

QByteArray DemoOrderBook::OrderDetail(const QMap<QString, QString>& form)
{
    QMutexLocker lock(&m_mutex);
    Book& book = BookOf(form.value(QStringLiteral("token")));
    const Order* order = FindOrder(book, form.value(QStringLiteral("order_no")));
    if (!order)
        return Reply(2001, QStringLiteral("委托不存在"));
    QJsonObject detail = Record(*order);
    double charge = 0;
    QJsonArray fees;
    // A fill costs fees; an order that never traded costs nothing.
    if (order->filledQuantity > 0) {
        // Adding the rounded amounts as shown makes the total match the listed lines to the cent.
        fees = Fees(ExchangeToTradeMarket.value(order->market), order->filledPrice * order->filledQuantity,
                    order->filledQuantity);
        for (const QJsonValue& fee : qAsConst(fees))
            charge += fee.toObject().value(QStringLiteral("amt")).toString().toDouble();
    }
    detail.insert(QStringLiteral("charge_info"), fees);
    detail.insert(QStringLiteral("charge"), Amount(charge));
    return Reply(0, QStringLiteral("ok"), detail);
}

// An estimate before an order is placed. It needs no account, so neither the lock nor a token is
// involved, and a price of 0 is accepted.
QByteArray DemoOrderBook::OrderCharge(const QMap<QString, QString>& form)
{
    bool priceOk = false;
    bool quantityOk = false;
    const double price = form.value(QStringLiteral("price")).toDouble(&priceOk);
    const int quantity = form.value(QStringLiteral("qty")).toInt(&quantityOk);
    const Instrument* instrument = Find(form.value(QStringLiteral("exchange")), form.value(QStringLiteral("symbol")));
    if (!instrument)
        return Reply(2003, QStringLiteral("演示环境不支持该股票：%1").arg(form.value(QStringLiteral("symbol"))));
    if (!priceOk || !(price >= 0) || !std::isfinite(price) || !quantityOk || quantity <= 0)
        return Reply(2004, QStringLiteral("委托参数无效"));
    const QString market = ExchangeToTradeMarket.value(instrument->exchange);
    // For a futures contract the points are multiplied by its unit; for a share that is 1.
    const double amount = price * quantity * ContractUnit(*instrument);
    QJsonArray charges;
    double charge = 0;
    for (const QJsonValue& value : Fees(market, amount, quantity)) {
        const QJsonObject fee = value.toObject();
        charge += fee.value(QStringLiteral("amt")).toString().toDouble();
        charges.append(QJsonObject{{"name", fee.value(QStringLiteral("name"))}, {"amt", fee.value(QStringLiteral("amt"))}});
    }
    return Reply(0, QStringLiteral("ok"), {{"charge", Amount(charge)}, {"charges", charges}});
}

QByteArray DemoOrderBook::TodayOrders(const QMap<QString, QString>& form)
{
    // Category "1" asks for deals only. A filled order stays in this list until Roll moves it to
    // the history.
    const bool deals = form.value(QStringLiteral("category")) == QLatin1String("1");
    QMutexLocker lock(&m_mutex);
    QJsonArray list;
    const Book& book = BookOf(form.value(QStringLiteral("token")));
    // Newest first, as the real back end lists them.
    for (auto it = book.orders.crbegin(); it != book.orders.crend(); ++it)
        if (!deals || it->filledQuantity > 0)
            list.append(Record(*it));
    return Reply(0, QStringLiteral("ok"), {{"list", list}});
}

QByteArray DemoOrderBook::HistoryOrders(const QMap<QString, QString>& form)
{
    const QDate from = QDate::fromString(form.value(QStringLiteral("from_trade_date")), QStringLiteral("yyyy-MM-dd"));
    const QDate to = QDate::fromString(form.value(QStringLiteral("to_trade_date")), QStringLiteral("yyyy-MM-dd"));
    if (!from.isValid() || !to.isValid())
        return Reply(2006, QStringLiteral("日期格式无效"));
    bool sizeOk = false;
    int pageSize = form.value(QStringLiteral("page_size")).toInt(&sizeOk);
    // A missing, unreadable or non-positive size falls back to the default and is not an error.
    if (!sizeOk || pageSize <= 0)
        pageSize = kHistoryPageSize;
    const bool deals = form.value(QStringLiteral("category")) == QLatin1String("1");
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value(QStringLiteral("token")));
    // A deal is of the day it was made (its fill), an order of the day it was placed: an
    // evening's order filled at the next open is a deal of that next day.
    const auto when = [deals](const Order& order) -> const QString& { return deals ? order.updated : order.created; };
    // Pointers into the book, to avoid copying orders; they hold because the lock is kept until
    // the reply is built. Today's orders are searched along with the history, so a range that
    // includes today shows them too.
    QVector<const Order*> found;
    for (const QVector<Order>* orders : {&book.orders, &book.earlier}) {
        for (const Order& order : *orders) {
            const QDate day = QDate::fromString(when(order).left(10), QStringLiteral("yyyy-MM-dd"));
            // Both ends of the range are included.
            if (day >= from && day <= to && (!deals || order.filledQuantity > 0))
                found << &order;
        }
    }
    // Newest first.
    std::stable_sort(found.begin(), found.end(), [&when](const Order* a, const Order* b) { return when(*a) > when(*b); });
    QJsonArray list;
    // There is a single page: the newest orders up to the page size, with the total being what is
    // listed. Older ones are reached by choosing other dates.
    for (int i = 0; i < found.size() && i < pageSize; ++i)
        list.append(Record(*found[i]));
    const QString count = QString::number(list.size());
    return Reply(0, QStringLiteral("ok"),
                 {{"page_info", QJsonObject{{"total", count}, {"page_sum", "1"}, {"page", "1"},
                                            {"page_size", QString::number(pageSize)}}},
                  {"list", list}});
}

QByteArray DemoOrderBook::PortfolioSymbol(const QMap<QString, QString>& form)
{
    const QString market = form.value(QStringLiteral("exchange"));
    const QString symbol = form.value(QStringLiteral("symbol"));
    const Instrument* instrument = Find(market, symbol);
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value(QStringLiteral("token")));
    const Funds funds = FundsOf(book);
    // In the instrument's currency, which its price is quoted in.
    const QString base = BaseCurrency(book);
    const QString currency = CurrencyOf(market);
    // An unknown instrument is no error here: its code matches no holding, so the reply shows 0
    // shares and the account's funds.
    const QString code = instrument ? TradeCode(*instrument) : symbol;
    return Reply(0, QStringLiteral("ok"),
                 {{"avail_sell_qty", QString::number(FreeShares(book, HoldingKey(kStock, code)))},
                  {"total_avail_cash", Amount(m_rates.Converted(funds.available, base, currency))},
                  {"avail_pp", Amount(m_rates.Converted(funds.buyingPower, base, currency))}});
}

QByteArray DemoOrderBook::PortfolioSymbolIB(const QMap<QString, QString>& form)
{
    const QString market = form.value(QStringLiteral("exchange"));
    const QString symbol = form.value(QStringLiteral("symbol"));
    const Instrument* instrument = Find(market, symbol);
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value(QStringLiteral("token")));
    // The cash of the instrument's currency, as the currency desk holds it (the account
    // borrows what a buy needs beyond it) less what waiting buys freeze of it, and the
    // account's buying power in that currency.
    const QString currency = CurrencyOf(market);
    const QString code = instrument ? TradeCode(*instrument) : symbol;
    return Reply(0, QStringLiteral("ok"),
                 {{"ccy", currency},
                  {"avail_sell_qty", QString::number(FreeShares(book, HoldingKey(kStock, code)))},
                  {"total_avail_cash", Amount(CashLeft(book).value(currency))},
                  {"total_cash", Amount(book.cash.value(currency))},
                  {"avail_pp", Amount(m_rates.Converted(FundsOf(book).buyingPower, BaseCurrency(book), currency))},
                  {"t_plus_0", DayTradesLeft(book)},
                  {"avail_short_qty", QString::number(instrument ? instrument->shortPool : 0)}});
}

QByteArray DemoOrderBook::Portfolio(const QMap<QString, QString>& form)
{
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value(QStringLiteral("token")));
    const QJsonArray products =
        Products(book, [&book, this](QJsonObject& product, const QString& assetType, const Instrument& instrument,
                                     const Holding&) {
            // The currency is worked out from the trade market that Products has already put in
            // the product.
            product.insert(QStringLiteral("ccy"), CurrencyCode(CurrencyOf(product.value(QStringLiteral("exchange")).toString())));
            product.insert(QStringLiteral("avail_sell_qty"), QString::number(FreeShares(book, HoldingKey(assetType, product.value(QStringLiteral("symbol")).toString()))));
            // What a long pledges, in whole percent; a cash account pledges nothing.
            product.insert(QStringLiteral("loan_percent"),
                           QString::number(book.margin ? qRound(PledgeRate(instrument) * 100) : 0));
        });
    // Frozen: what waiting buys and new-share applications hold; owed: cash below zero.
    // "rate" turns its Hong Kong dollars into US ones.
    const Funds funds = FundsOf(book);
    // A debt shows only in used_margin_value: it is the cash total turned positive, and 0 while
    // that total isn't below zero.
    return Reply(0, QStringLiteral("ok"),
                 {{"products", products}, {"total_avail_cash", Amount(funds.available)},
                  {"avail_pp", Amount(funds.buyingPower)}, {"used_pp", Amount(funds.frozen)},
                  {"used_margin_value", Amount(qMax(0.0, -funds.cash))},
                  {"rate", RateText(m_rates.Rate(QStringLiteral("USD"), QStringLiteral("HKD")))}});
}

QByteArray DemoOrderBook::PortfolioIB(const QMap<QString, QString>& form)
{
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value(QStringLiteral("token")));
    const QJsonArray products = Products(book, [](QJsonObject& product, const QString&, const Instrument&, const Holding&) {
        product.insert(QStringLiteral("ccy"), CurrencyOf(product.value(QStringLiteral("exchange")).toString()));
    });
    const Totals totals = TotalsOf(book);
    // The sum of the figures as the reply gives them.
    const double equity = totals.cash + DemoRates::Cents(totals.longValue) + DemoRates::Cents(totals.shortValue);
    // What is left over the margin of the holdings: a quarter of the longs and three
    // tenths of the shorts in the day, more overnight.
    const double dayExcess = equity - 0.25 * totals.longValue + 0.3 * totals.shortValue;
    // The shorts' value is negative, so adding a share of it takes margin away. With equity
    // 10,000, longs of 20,000 and shorts of −5,000, the day leaves 10,000 − 5,000 − 1,500 = 3,500
    // and the night 10,000 − 6,000 − 2,000 = 2,000.
    const double nightExcess = equity - 0.3 * totals.longValue + 0.4 * totals.shortValue;
    // The account owes every currency whose cash, less what waiting buys reserve of it, is
    // below zero, however much the other currencies hold.
    const QString base = BaseCurrency(book);
    bool owes = false;
    double owed = 0;
    const QMap<QString, double> left = CashLeft(book);
    for (auto it = left.cbegin(); it != left.cend(); ++it) {
        if (it.value() < 0) {
            owes = true;
            owed += m_rates.Converted(-it.value(), it.key(), base);
        }
    }
    // The grade is worst, "2", if the night's margin isn't covered, "1" if less than a tenth of
    // the equity is left in the day, and "0" otherwise. In the example above 2,000 is not negative
    // and 3,500 exceeds 1,000, so it is "0".
    return Reply(0, QStringLiteral("ok"),
                 {{"base_ccy", base},
                  {"safe_grade", nightExcess < 0 ? "2" : dayExcess < 0.1 * equity ? "1" : "0"},
                  {"total_asset_cash", Amount(equity)},
                  {"total_avail_cash", Amount(totals.cash)},
                  {"avail_pp", Amount(FundsOf(book).buyingPower)},
                  {"total_mkt_value", Amount(totals.longValue + totals.shortValue)},
                  {"total_pl", Amount(totals.profit)},
                  {"day_wind", Amount(dayExcess)},
                  {"night_wind", Amount(nightExcess)},
                  {"arrears", owes ? "1" : "0"},
                  {"arrears_amount", Amount(owed)},
                  {"accrued_cash", "0.00"},
                  {"t_plus_0", DayTradesLeft(book)},
                  {"products", products}});
}

QByteArray DemoOrderBook::PortfolioST(const QMap<QString, QString>& form)
{
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value(QStringLiteral("token")));
    const QJsonArray products = Products(book, [](QJsonObject& product, const QString& assetType,
                                                  const Instrument& instrument, const Holding&) {
        product.insert(QStringLiteral("asset_type"), assetType);
        product.insert(QStringLiteral("ccy"), CurrencyOf(product.value(QStringLiteral("exchange")).toString()));
        if (assetType == kFutures) {
            product.insert(QStringLiteral("contract_unit"), QString::number(ContractUnit(instrument)));
            product.insert(QStringLiteral("future_type"), instrument.detail.value(QStringLiteral("future_type")));
            product.insert(QStringLiteral("future_initial"), QString::number(InitialMargin(instrument)));
        }
    });
    const Totals totals = TotalsOf(book);
    const MarginFigures figures = MarginFiguresOf(book, totals);
    const QString base = BaseCurrency(book);
    // The risk value as its explanation gives it, from the figures as shown: 已用维持保证金 /
    // (可用维持保证金 + 已用维持保证金); at 100 % the account may be liquidated.
    const double used = DemoRates::Cents(totals.maintenance);
    // Used 16,000 with 64,000 still available give 16,000 / 80,000 = 20 %. When losses have eaten
    // up the whole, the reply shows 0, as the share can't be worked out.
    const double whole = used + DemoRates::Cents(figures.availableMaintenance);
    // The two parts are rounded before they are added, so the sum in the reply equals the parts
    // next to it.
    const double open = DemoRates::Cents(totals.derivativeProfit);
    const double closed = DemoRates::Cents(totals.closedProfit);
    return Reply(0, QStringLiteral("ok"),
                 {{"base_ccy", base},
                  {"base_ccy_name", base == QLatin1String("HKD") ? QStringLiteral("港币") : CurrencyNameOf(base)},
                  {"total_asset_cash", Amount(figures.assets)},
                  {"total_cash", Amount(totals.cash)},
                  // What waiting buys reserve comes off the available margin (and the buying
                  // power), not off the cash that the net assets count.
                  {"total_avail_cash", Amount(totals.cash)},
                  {"margin_pct", Amount(whole > 0 ? used / whole * 100 : 0)},
                  {"used_margin_value", Amount(totals.maintenance)},
                  {"first_threshold", QString::number(kRiskThresholds.first)},
                  {"second_threshold", QString::number(kRiskThresholds.second)},
                  {"margin_available_for_trading", Amount(figures.availableMaintenance)},
                  {"total_mkt_value", Amount(totals.longValue + totals.shortValue)},
                  {"total_avail_margin", Amount(figures.availableMargin)},
                  // The derivatives' profit: of the open positions and of the closes not yet settled.
                  {"unrealized_margin_pl", Amount(open + closed)},
                  {"unrealized_margin_open_pl", Amount(open)},
                  {"unrealized_margin_close_pl", Amount(closed)},
                  {"products", products}});
}

QByteArray DemoOrderBook::PortfolioSymbolST(const QMap<QString, QString>& form)
{
    const QString market = form.value(QStringLiteral("exchange"));
    const QString symbol = form.value(QStringLiteral("symbol"));
    // The stock page asks with the quote code ("0700"), the order panel with the trade one.
    const Instrument* instrument = nullptr;
    int number = 0; // the instrument's number at the ST back end, from 1
    // The number sent as uic is the position in m_instruments plus one, so it holds for as long as
    // the list keeps its order.
    for (int i = 0; i < m_instruments.size() && !instrument; ++i) {
        const Instrument& candidate = m_instruments[i];
        if (ExchangeToTradeMarket.value(candidate.exchange) == market
            && (candidate.code == symbol || TradeCode(candidate) == symbol)) {
            instrument = &candidate;
            number = i + 1;
        }
    }
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value(QStringLiteral("token")));
    const Totals totals = TotalsOf(book);
    const MarginFigures figures = MarginFiguresOf(book, totals);
    // In the instrument's currency: the account's available cash and margin; shares are
    // bought with cash not yet frozen, as far as the margin allows.
    const QString base = BaseCurrency(book);
    const QString currency = CurrencyOf(market);
    const auto in = [&](double amount) { return Amount(m_rates.Converted(amount, base, currency)); };
    const double available = figures.availableMargin;
    // The same free margin is shown with what it can buy: 10,000 give 20,000 in
    // total_avail_margin_pp and, at five times, 50,000 for CFDs. Margin below zero shows as it is
    // in total_avail_margin but buys 0.
    QJsonObject data{{"symbol", symbol}, {"exchange", market}, {"ccy", currency},
                     {"total_avail_cash", in(totals.cash)},
                     {"total_avail_cash_pp", in(CashBuyingPower(book))},
                     {"total_avail_margin", in(available)},
                     {"total_avail_margin_pp", in(qMax(0.0, available * 2))},
                     {"total_avail_margin_pp_cfd", in(qMax(0.0, available * kCfdLeverage))},
                     {"used_margin_value", in(totals.maintenance)}};
    // For an instrument the ST account can't trade the reply is still a success, with uic "0" and
    // the account's money but without positions or flags.
    if (!instrument || !TradableOnST(*instrument)) {
        data.insert(QStringLiteral("uic"), QStringLiteral("0"));
        return Reply(0, QStringLiteral("ok"), data);
    }
    const QString code = TradeCode(*instrument);
    const bool futures = IsFutures(*instrument);
    // Shares and futures use the same reply fields, so the key decides which holding they
    // describe. The CFD holding is kept apart under a key of its own.
    const QString sharesKey = HoldingKey(futures ? kFutures : kStock, code);
    const QString cfdKey = HoldingKey(kCfd, code);
    const int shares = book.holdings.value(sharesKey).shares;
    const int cfds = book.holdings.value(cfdKey).shares;
    // Waiting orders and stop legs of the instrument, per asset type.
    bool pending = false, cfdPending = false, stop = false, cfdStop = false;
    for (const Order& order : book.orders) {
        if (order.symbol != code || order.cancelled || order.filledQuantity == order.quantity)
            continue;
        const bool cfd = order.assetType == kCfd;
        // Both legs of a linked pair count as stop orders, the take-profit too, although it has no
        // trigger price; an order without a link or a trigger is a plain pending one.
        const bool stopLeg = order.lossPrice > 0 || !order.related.isEmpty();
        (cfd ? (stopLeg ? cfdStop : cfdPending) : (stopLeg ? stop : pending)) = true;
    }
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    data.insert(QStringLiteral("uic"), QString::number(number));
    data.insert(QStringLiteral("trade_as_cfd"), flag(!futures));
    data.insert(QStringLiteral("has_pending_order"), flag(pending));
    data.insert(QStringLiteral("has_cfd_pending_order"), flag(cfdPending));
    data.insert(QStringLiteral("has_stop_limit"), flag(stop));
    data.insert(QStringLiteral("has_cfd_stop_limit"), flag(cfdStop));
    // What waiting sells have promised is no longer for sale; the positions after the
    // waiting orders count them all.
    data.insert(QStringLiteral("avail_sell_qty"), QString::number(shares > 0 ? FreeShares(book, sharesKey) : shares));
    data.insert(QStringLiteral("backhand_qty"), QString::number(AfterQueued(book, sharesKey)));
    data.insert(QStringLiteral("avail_cfd_qty"), QString::number(cfds));
    data.insert(QStringLiteral("backhand_cfd_qty"), QString::number(AfterQueued(book, cfdKey)));
    data.insert(QStringLiteral("leverage_ratio"), futures ? QStringLiteral("1") : QString::number(kCfdLeverage));
    if (futures)
        data.insert(QStringLiteral("comex_info"), QJsonObject{{"initial", QString::number(InitialMargin(*instrument))}});
    return Reply(0, QStringLiteral("ok"), data);
}

QByteArray DemoOrderBook::CashPosition(const QMap<QString, QString>& form)
{
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value(QStringLiteral("token")));
    QJsonArray list;
    // The cash as booked, negative where the account owes; what waiting orders freeze is not taken
    // off.
    for (auto it = book.cash.cbegin(); it != book.cash.cend(); ++it)
        list.append(QJsonObject{{"ccy", it.key()}, {"ccy_name", CurrencyNameOf(it.key())}, {"avail_amt", Amount(it.value())}});
    return Reply(0, QStringLiteral("ok"), {{"list", list}});
}

// Pays off the debts of all other currencies from one. It is all or nothing: if the chosen
// currency can't cover the sum, no debt is touched.
QByteArray DemoOrderBook::RepayIB(const QMap<QString, QString>& form)
{
    const QString currency = form.value(QStringLiteral("ccy"));
    if (form.value(QStringLiteral("tradeToken")).isEmpty())
        return Reply(1001, QStringLiteral("请重新登录"));
    QMutexLocker lock(&m_mutex);
    Book& book = BookOf(form.value(QStringLiteral("token")));
    // What it owes is what its arrears count: each other currency's cash below what waiting
    // buys reserve of it.
    const QMap<QString, double> left = CashLeft(book);
    double owed = 0; // in currency
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        if (it.value() < 0 && it.key() != currency)
            owed += m_rates.Converted(-it.value(), it.key(), currency);
    // An unknown currency has no rate and is turned away before the sum worked out with it is
    // used.
    if (m_rates.Rate(currency, BaseCurrency(book)) <= 0)
        return Reply(2004, QStringLiteral("币种无效"));
    if (owed <= 0)
        return Reply(2007, QStringLiteral("当前账户无欠款"));
    owed = DemoRates::Cents(owed);
    if (owed > left.value(currency) + kCent)
        return Reply(2005, QStringLiteral("%1可用现金不足").arg(CurrencyNameOf(currency)));
    // The value is negative, so subtracting it adds what is missing. With 100 in cash and 150
    // frozen, −50 is left; the cash rises to 150 and then covers the waiting buys. The chosen
    // currency pays the converted sum once, after the loop.
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        if (it.value() < 0 && it.key() != currency)
            book.cash[it.key()] -= it.value();
    book.cash[currency] -= owed;
    return Reply(0, QStringLiteral("ok"),
                 {{"ccy", currency},
                  {"amount", Amount(owed)},
                  {"rate", RateText(m_rates.Rate(currency, BaseCurrency(book)))}});
}

} // namespace KestDemo
