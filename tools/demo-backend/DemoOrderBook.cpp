#include "DemoOrderBook.h"

#include "DemoMarketClock.h"
#include "MarketTables.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <climits>
#include <cmath>

namespace KestDemo {

namespace {

QByteArray Reply(int status, const QString& info, const QJsonObject& data = {})
{
    return QJsonDocument(QJsonObject{{"status", status}, {"info", info}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// Now on the clock of the order's market, as the back end writes times.
QString Now(const QString& market)
{
    return DemoMarketClock::Stamp(DemoMarketClock::ZoneOf(market), QDateTime::currentSecsSinceEpoch());
}

QString Number(double value)
{
    return QString::number(value, 'f', 3);
}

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

QString OrderTypeName(const QString& type)
{
    return OrderTypeNames().value(type, OrderTypeNamesIB().value(type, OrderTypeNamesST().value(type)));
}

QString CurrencyOf(const QString& tradeMarket)
{
    if (tradeMarket == QLatin1String("US"))
        return QStringLiteral("USD");
    if (tradeMarket == QLatin1String("HKEX"))
        return QStringLiteral("HKD");
    return QStringLiteral("CNH");
}

QString CurrencyNameOf(const QString& code)
{
    if (code == QLatin1String("USD"))
        return QStringLiteral("美元");
    if (code == QLatin1String("HKD"))
        return QStringLiteral("港元");
    return QStringLiteral("人民币");
}

} // namespace

QString DemoOrderBook::TradeCode(const Instrument& instrument)
{
    if (ExchangeToTradeMarket.value(instrument.exchange) == QLatin1String("HKEX"))
        return instrument.code.rightJustified(5, QLatin1Char('0'));
    return instrument.code;
}

DemoOrderBook::DemoOrderBook(const QList<Instrument>& instruments, PriceOf priceOf, QMap<QString, QString> brokers)
    : m_instruments(instruments)
    , m_priceOf(std::move(priceOf))
    , m_brokers(std::move(brokers))
{
}

QString DemoOrderBook::NextNumber(const QString& prefix)
{
    return prefix + QStringLiteral("%1").arg(m_nextNumber++, 6, 10, QLatin1Char('0'));
}

void DemoOrderBook::Seed(Book& book, const QString& broker)
{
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
        o.price = price;
        o.quantity = quantity;
        if (filled) {
            o.filledPrice = price;
            o.filledQuantity = quantity;
        }
        o.cancelled = !filled && daysAgo > 0; // nothing waits past its day
        // Times of the order's market, on its calendar.
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(DemoMarketClock::ZoneOf(o.market)).date();
        o.created = o.updated = today.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
        return o;
    };
    if (broker == QLatin1String("KestSaxo")) {
        const auto asset = [](Order o, const char* type) {
            o.assetType = QLatin1String(type);
            return o;
        };
        Order oldFutures = asset(order("S", "HKEX", "HSI2412", QStringLiteral("恒指期货"), QStringLiteral("限价盘"),
                                       false, 16820.0, 1, true, "14:02:11", 12),
                                 "ContractFutures");
        oldFutures.futureType = QStringLiteral("HSI");
        oldFutures.contractUnit = QStringLiteral("50");
        Order futures = asset(order("S", "HKEX", "HSI2412", QStringLiteral("恒指期货"), QStringLiteral("限价盘"), true,
                                    16400.0, 1, true, "10:15:42", 5),
                              "ContractFutures");
        futures.futureType = oldFutures.futureType;
        futures.contractUnit = oldFutures.contractUnit;
        book.earlier << oldFutures << futures
                     << asset(order("S", "HKSE", "00700", QStringLiteral("腾讯控股"), QStringLiteral("限价盘"), true,
                                    352.4, 400, true, "09:45:03", 4),
                              "CfdOnStock")
                     << asset(order("S", "NASDAQ", "AAPL", QStringLiteral("苹果"), QStringLiteral("限价盘"), true,
                                    181.0, 20, false, "22:31:50", 2),
                              "Stock")
                     << asset(order("S", "NASDAQ", "AAPL", QStringLiteral("苹果"), QStringLiteral("市价盘"), false,
                                    187.35, 10, true, "23:05:18", 1),
                              "Stock");

        Order profit = order("S", "HKSE", "00700", QStringLiteral("腾讯控股"), QStringLiteral("限价盘"), false, 420.0,
                             200, false, "09:31:05");
        Order loss = order("S", "HKSE", "00700", QStringLiteral("腾讯控股"), QStringLiteral("止损限价盘"), false, 340.0,
                           200, false, "09:31:05");
        profit.related = loss.number;
        loss.related = profit.number;
        loss.lossPrice = 341.0;
        profit.assetType = loss.assetType = QStringLiteral("CfdOnStock");
        Order waiting = asset(order("S", "HKEX", "HSI2412", QStringLiteral("恒指期货"), QStringLiteral("限价盘"), true,
                                    16500.0, 2, false, "09:48:30"),
                              "ContractFutures");
        waiting.futureType = futures.futureType;
        waiting.contractUnit = futures.contractUnit;
        Order market = order("S", "NASDAQ", "AAPL", QStringLiteral("苹果"), QStringLiteral("市价盘"), true, 189.95, 10,
                             true, "10:05:41");
        market.assetType = QStringLiteral("Stock");
        book.orders << market << waiting << loss << profit; // listed newest first
        return;
    }
    book.earlier << order("D", "HKSE", "00939", QStringLiteral("建设银行"), QStringLiteral("限价单"), true, 5.62, 2000,
                          true, "10:20:36", 12)
                 << order("D", "HKSE", "00700", QStringLiteral("腾讯控股"), QStringLiteral("限价单"), true, 348.6, 200,
                          true, "09:35:12", 6)
                 << order("D", "NASDAQ", "TSLA", QStringLiteral("特斯拉"), QStringLiteral("限价单"), true, 240.0, 5,
                          false, "22:40:09", 4)
                 << order("D", "HKSE", "00005", QStringLiteral("汇丰控股"), QStringLiteral("增强限价单"), true, 60.85,
                          800, true, "13:12:44", 3)
                 << order("D", "NASDAQ", "AAPL", QStringLiteral("苹果"), QStringLiteral("市价单"), false, 186.2, 20,
                          true, "23:18:27", 1);
    book.orders << order("D", "HKSE", "00005", QStringLiteral("汇丰控股"), QStringLiteral("市价单"), false, 61.3, 400,
                         true, "09:33:20")
                << order("D", "NASDAQ", "AAPL", QStringLiteral("苹果"), QStringLiteral("限价单"), true, 189.95, 10, true,
                         "09:41:03")
                << order("D", "HKSE", "00700", QStringLiteral("腾讯控股"), QStringLiteral("限价单"), true, 330.0, 1000,
                         false, "09:52:17");
}

const Instrument* DemoOrderBook::Find(const QString& tradeMarket, const QString& symbol) const
{
    for (const Instrument& instrument : m_instruments)
        if (ExchangeToTradeMarket.value(instrument.exchange) == tradeMarket && TradeCode(instrument) == symbol)
            return &instrument;
    return nullptr;
}

const Instrument* DemoOrderBook::FindByTradeCode(const QString& symbol) const
{
    for (const Instrument& instrument : m_instruments)
        if (TradeCode(instrument) == symbol)
            return &instrument;
    return nullptr;
}

void DemoOrderBook::Fill(Holding& holding, int signedShares, double price)
{
    const int after = holding.shares + signedShares;
    if (holding.shares == 0 || (after > 0) != (holding.shares > 0))
        holding.cost = price; // opened, or turned from long to short or back
    else if (qAbs(after) > qAbs(holding.shares))
        holding.cost = (holding.cost * holding.shares + price * signedShares) / after;
    holding.shares = after;
}

DemoOrderBook::Book& DemoOrderBook::BookOf(const QString& token)
{
    auto it = m_books.find(token);
    if (it == m_books.end()) {
        Book book;
        // Something to sell from the start, and a short to show.
        book.holdings.insert(QStringLiteral("00700"), {2000, 366.8});
        book.holdings.insert(QStringLiteral("AAPL"), {100, 181.2});
        book.holdings.insert(QStringLiteral("09988"), {-500, 86.1});
        if (m_brokers.contains(token))
            Seed(book, m_brokers.value(token));
        it = m_books.insert(token, book);
    }
    return *it;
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

QByteArray DemoOrderBook::Place(const QMap<QString, QString>& form, Channel channel)
{
    const bool ib = channel == Channel::IB;
    const QString assetType = form.value(QStringLiteral("asset_type"));
    const bool st = channel == Channel::ST;
    const QString token = form.value(QStringLiteral("token"));
    if (token.isEmpty() || form.value(QStringLiteral("tradeToken")).isEmpty())
        return Reply(1001, QStringLiteral("请重新登录"));
    const QString market = form.value(QStringLiteral("exchange"));
    const QString symbol = form.value(QStringLiteral("symbol"));
    const Instrument* instrument = Find(market, symbol);
    if (!instrument)
        return Reply(2003, QStringLiteral("演示环境不支持该股票：%1").arg(symbol));
    bool quantityOk = false;
    bool priceOk = false;
    const int quantity = form.value(QStringLiteral("qty")).toInt(&quantityOk);
    const double price = form.value(QStringLiteral("price")).toDouble(&priceOk);
    const QString side = form.value(QStringLiteral("bs_flag"));
    const QString orderType = form.value(QStringLiteral("order_type"));
    const bool typeKnown = ib   ? OrderTypeNamesIB().contains(orderType)
                           : st ? OrderTypeNamesST().contains(orderType)
                                : OrderTypeNames().contains(orderType);
    if (st && assetType != "Stock" && assetType != "CfdOnStock" && assetType != "ContractFutures")
        return Reply(2004, QStringLiteral("资产类型无效"));
    if (!quantityOk || quantity <= 0 || !priceOk || !(price >= 0) || (side != "B" && side != "S") || !typeKnown)
        return Reply(2004, QStringLiteral("委托参数无效"));
    const bool buy = side == QLatin1String("B");
    if (channel == Channel::Standard && buy && instrument->code == QLatin1String(kNoStockConnectCode))
        return Reply(1108, QStringLiteral("您尚未开通沪深港通业务"));

    const double last = m_priceOf(instrument->exchange, instrument->code);
    QMutexLocker lock(&m_mutex);
    Book& book = BookOf(token);
    const int holding = book.holdings.value(symbol).shares;
    const qint64 shortAllowed = ib ? instrument->shortPool : st && assetType != "Stock" ? INT_MAX : 0;
    if (!buy && qint64(holding) + shortAllowed < quantity)
        return Reply(2005, QStringLiteral("可卖数量不足"));
    Order order;
    order.number = NextNumber(QStringLiteral("D"));
    order.market = instrument->exchange;
    order.symbol = symbol;
    order.name = instrument->name;
    order.orderType = orderType;
    order.typeText = OrderTypeName(orderType);
    order.buy = buy;
    order.price = price;
    order.quantity = quantity;
    order.created = order.updated = Now(order.market);
    if (st)
        order.assetType = assetType;
    const bool marketOrder = orderType == QLatin1String("M") || orderType == QLatin1String("MKT")
                             || orderType == QLatin1String("Market");
    const bool crosses = last > 0 && (marketOrder || (buy ? price >= last : price <= last));
    if (crosses) {
        order.filledPrice = marketOrder ? last : price;
        order.filledQuantity = quantity;
        const double amount = order.filledPrice * quantity;
        book.cash += buy ? -amount : amount;
        Fill(book.holdings[symbol], buy ? quantity : -quantity, order.filledPrice);
    }
    book.orders.append(order);
    return Reply(0, QStringLiteral("ok"), {{"order_no", order.number}});
}

QByteArray DemoOrderBook::OrderCancel(const QMap<QString, QString>& form)
{
    const QStringList numbers = form.value(QStringLiteral("order_no")).split(QLatin1Char(','));
    QMutexLocker lock(&m_mutex);
    Book& book = BookOf(form.value(QStringLiteral("token")));
    QVector<Order*> found;
    for (Order& order : book.orders) {
        if (!numbers.contains(order.number))
            continue;
        if (order.cancelled || order.filledQuantity == order.quantity)
            return Reply(2002, QStringLiteral("该委托不可撤单"));
        found << &order;
    }
    if (found.isEmpty() || found.size() != numbers.size())
        return Reply(2001, QStringLiteral("委托不存在"));
    // A linked pair goes together.
    for (Order* order : qAsConst(found)) {
        order->cancelled = true;
        order->updated = Now(order->market);
    }
    return Reply(0, QStringLiteral("ok"));
}

QJsonObject DemoOrderBook::Record(const Order& order)
{
    const bool filled = order.filledQuantity == order.quantity;
    const QString status = filled ? QStringLiteral("已成交") : order.cancelled ? QStringLiteral("已撤单")
                                                                              : QStringLiteral("已报");
    QJsonObject record = {{"order_no", order.number},
            {"bs_flag", order.buy ? "B" : "S"},
            {"bs_desc", order.buy ? QStringLiteral("买入") : QStringLiteral("卖出")},
            {"order_type", order.orderType},
            {"order_type_desc", order.typeText},
            {"order_status", filled ? "4" : order.cancelled ? "5" : "2"},
            {"order_status_desc", status},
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
            {"enable_cancel", !filled && !order.cancelled ? "1" : "0"},
            {"tif", QStringLiteral("当日有效")}};
    // The fee currency of the order details: ST records name it only.
    const QString market = ExchangeToTradeMarket.value(order.market);
    const QString currency = market == QLatin1String("FU") ? QStringLiteral("HKD") : CurrencyOf(market);
    record.insert(QStringLiteral("ccy_name"), CurrencyNameOf(currency));
    if (order.assetType.isEmpty())
        record.insert(QStringLiteral("ccy"), currency);
    if (!order.assetType.isEmpty()) {
        record.insert(QStringLiteral("asset_type"), order.assetType);
        record.insert(QStringLiteral("loss_price"), order.lossPrice > 0 ? Number(order.lossPrice) : QString());
        record.insert(QStringLiteral("related_orders"),
                      order.related.isEmpty() ? QJsonArray() : QJsonArray{order.related});
        record.insert(QStringLiteral("future_type"), order.futureType);
        record.insert(QStringLiteral("contract_unit"), order.contractUnit);
        record.insert(QStringLiteral("tif"), QStringLiteral("撤单前有效"));
    }
    return record;
}

QByteArray DemoOrderBook::TodayOrders(const QMap<QString, QString>& form)
{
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
    if (!sizeOk || pageSize <= 0)
        pageSize = kHistoryPageSize;
    const bool deals = form.value(QStringLiteral("category")) == QLatin1String("1");
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value(QStringLiteral("token")));
    QJsonArray list;
    const auto add = [&](const QVector<Order>& orders) {
        for (auto it = orders.crbegin(); it != orders.crend() && list.size() < pageSize; ++it) {
            const QDate day = QDate::fromString(it->created.left(10), QStringLiteral("yyyy-MM-dd"));
            if (day >= from && day <= to && (!deals || it->filledQuantity > 0))
                list.append(Record(*it));
        }
    };
    add(book.orders); // today's, newest first
    add(book.earlier);
    const QString count = QString::number(list.size());
    return Reply(0, QStringLiteral("ok"),
                 {{"page_info", QJsonObject{{"total", count}, {"page_sum", "1"}, {"page", "1"},
                                            {"page_size", QString::number(pageSize)}}},
                  {"list", list}});
}

QByteArray DemoOrderBook::PortfolioSymbol(const QMap<QString, QString>& form)
{
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value(QStringLiteral("token")));
    const double cash = book.cash;
    const int sellable = qMax(0, book.holdings.value(form.value(QStringLiteral("symbol"))).shares);
    return Reply(0, QStringLiteral("ok"),
                 {{"avail_sell_qty", QString::number(sellable)},
                  {"total_avail_cash", QString::number(cash, 'f', 2)},
                  {"avail_pp", QString::number(cash * 2, 'f', 2)}});
}

QByteArray DemoOrderBook::PortfolioSymbolIB(const QMap<QString, QString>& form)
{
    const QString market = form.value(QStringLiteral("exchange"));
    const QString symbol = form.value(QStringLiteral("symbol"));
    const Instrument* instrument = Find(market, symbol);
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value(QStringLiteral("token")));
    const QString cash = QString::number(book.cash, 'f', 2);
    return Reply(0, QStringLiteral("ok"),
                 {{"ccy", CurrencyOf(market)},
                  {"avail_sell_qty", QString::number(qMax(0, book.holdings.value(symbol).shares))},
                  {"total_avail_cash", cash},
                  {"total_cash", cash},
                  {"avail_pp", QString::number(book.cash * 2, 'f', 2)},
                  {"t_plus_0", QStringLiteral("3")},
                  {"avail_short_qty", QString::number(instrument ? instrument->shortPool : 0)}});
}

QByteArray DemoOrderBook::Portfolio(const QMap<QString, QString>& form)
{
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value(QStringLiteral("token")));
    QJsonArray products;
    for (auto it = book.holdings.cbegin(); it != book.holdings.cend(); ++it) {
        const Instrument* instrument = FindByTradeCode(it.key());
        if (!instrument || it->shares == 0)
            continue;
        const QString shares = QString::number(it->shares);
        products.append(QJsonObject{{"symbol", it.key()},
                                    {"name", instrument->name},
                                    {"market", instrument->exchange},
                                    // the trade market, as the back end files a position
                                    {"exchange", ExchangeToTradeMarket.value(instrument->exchange)},
                                    {"qty", shares},
                                    {"avail_sell_qty", QString::number(qMax(0, it->shares))},
                                    {"avg_cost", Number(it->cost)},
                                    {"rate", "1"},
                                    {"loan_percent", "0"}});
    }
    // The account figures the account observers read beside the positions: buying power
    // twice the cash, nothing frozen or owed, US dollars at 7.8.
    return Reply(0, QStringLiteral("ok"),
                 {{"products", products}, {"total_avail_cash", QString::number(book.cash, 'f', 2)},
                  {"avail_pp", QString::number(book.cash * 2, 'f', 2)}, {"used_pp", "0"},
                  {"used_margin_value", "0"}, {"rate", "7.8"}});
}

} // namespace KestDemo
