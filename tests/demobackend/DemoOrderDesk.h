#pragma once

// The demo's back end with its quote feed on one test clock, met through the trade calls the
// client makes and read through the client's own readers of the replies.
#include "DemoData.h"
#include "DemoHttpService.h"
#include "DemoMarketClock.h"
#include "DemoPriceGrid.h"
#include "DemoQuoteFeed.h"
#include "DemoTestData.h"
#include "DemoTradeReaders.h"
#include "MarketTables.h"

#include "CReqPortfolioSymbolIB.h"
#include "CReqPortfolioSymbolST.h"
#include "CRspCashPosition.h"
#include "CRspCcyexchangesIB.h"
#include "CRspOrderDetail.h"
#include "CRspOrderDetailIB.h"
#include "CRspOrderDetailST.h"
#include "CRspPortfolIO.h"
#include "CRspPortfolioIB.h"
#include "CRspPortfolioST.h"
#include "CRspPortfolioSymbolIB.h"
#include "CRspPortfolioSymbolST.h"
#include "CRspTodayOrder.h"
#include "CRspTodayOrderIB.h"
#include "CRspTodayOrderST.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace DemoTest {

using Form = QMap<QString, QString>;

inline const char* const kStandard = "demo-token-900001";
inline const char* const kIB = "demo-token-900002";
inline const char* const kST = "demo-token-900003";

inline double Value(const std::string& text)
{
    return QString::fromStdString(text).toDouble();
}

// A price as the back end writes it.
inline std::string Price(double price)
{
    return QString::number(price, 'f', 3).toStdString();
}

// One order as the client reads it, whichever back end listed it.
struct Listed
{
    std::string status;
    std::string execPrice;
    std::string execQty;
    std::string updated;
    std::string rejectReason; // not on the IB back end's records
};

// The three back ends' order calls.
struct Channel
{
    const char* token;
    const char* add;
    const char* today;
    const char* cancel;
    const char* detail;
};
inline const Channel kStandardCalls{kStandard, "/trade/orderAdd", "/trade/todayOrder", "/trade/orderActionCancel",
                                    "/trade/orderDetail"};
inline const Channel kIBCalls{kIB, "/trade_IB/orderAddIB", "/trade_IB/todayOrderIB", "/trade_IB/orderActionCancelIB",
                              "/trade_IB/orderDetailIB"};
inline const Channel kSTCalls{kST, "/trade_ST/orderAddST", "/trade_ST/todayOrderST", "/trade_ST/orderActionCancelST",
                              "/trade_ST/orderDetailST"};

class OrderDesk : public ::testing::Test
{
protected:
    void SetUp() override { data = RepositoryData(); }

    // The back end with its quote feed, on a clock that stands at moment.
    void Start(const QDateTime& moment)
    {
        service.reset();
        feed.reset();
        clock = std::make_unique<TestClock>(moment);
        feed = std::make_unique<KestDemo::DemoQuoteFeed>(data.instruments, 5, clock->clock());
        service = std::make_unique<KestDemo::DemoHttpService>(data, feed.get());
    }

    // The clock moves on by seconds, and the prices with it; `seen` reads the market before
    // the waiting orders meet it (a fill is a trade of the day and moves the price).
    void Move(qint64 seconds, const std::function<void()>& seen = {})
    {
        clock->Advance(seconds);
        {
            const QSignalBlocker matchLater(feed.get());
            feed->Tick();
        }
        if (seen)
            seen();
        emit feed->Moved();
    }
    // The clock moves on to moment.
    void MoveTo(const QDateTime& moment, const std::function<void()>& seen = {})
    {
        Move(moment.toSecsSinceEpoch() - *clock->now, seen);
    }

    KestDemo::DemoQuoteFeed::Touch Touch(const char* market, const char* code) const
    {
        return feed->TouchOf(QLatin1String(market), QLatin1String(code));
    }

    // The instrument of a trade market and trade code.
    const KestDemo::Instrument* InstrumentOf(const char* market, const char* symbol) const
    {
        for (const KestDemo::Instrument& instrument : data.instruments)
            if (ExchangeToTradeMarket.value(instrument.exchange) == QLatin1String(market)
                && (instrument.code == QLatin1String(symbol)
                    || instrument.code.rightJustified(5, QLatin1Char('0')) == QLatin1String(symbol)))
                return &instrument;
        ADD_FAILURE() << symbol;
        return nullptr;
    }

    QByteArray Post(const QString& path, const Form& fields)
    {
        QUrlQuery form;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            form.addQueryItem(it.key(), it.value());
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(service->baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        std::unique_ptr<QNetworkReply> reply(network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        EXPECT_TRUE(finished.wait(10000)) << path.toStdString();
        return reply->readAll();
    }

    static int Status(const QByteArray& body) { return QJsonDocument::fromJson(body).object().value("status").toInt(-1); }
    static QString Info(const QByteArray& body) { return QJsonDocument::fromJson(body).object().value("info").toString(); }
    static QString Number(const QByteArray& body)
    {
        return QJsonDocument::fromJson(body).object()["data"].toObject()["order_no"].toString();
    }

    // The form of an order; the price as given.
    static Form OrderForm(const Channel& channel, const char* exchange, const char* symbol, const char* type, int qty,
                          const QString& price, const char* side, const char* asset = nullptr)
    {
        Form form{{"token", channel.token}, {"tradeToken", "t"},  {"exchange", exchange}, {"symbol", symbol},
                  {"order_type", type},    {"qty", QString::number(qty)}, {"price", price}, {"bs_flag", side}};
        if (asset)
            form.insert("asset_type", asset);
        return form;
    }

    // Places an order at a price on its exchange's grid (the nearest, as the order panels step
    // prices); its number, or empty (with the reply in *refusal) when refused.
    QString Place(const Channel& channel, const char* exchange, const char* symbol, const char* type, int qty,
                  double price, const char* side, const char* asset = nullptr, QByteArray* refusal = nullptr)
    {
        const KestDemo::Instrument* instrument = InstrumentOf(exchange, symbol);
        if (instrument && price > 0)
            price = KestDemo::DemoPriceGrid(*instrument).Nearest(price);
        const QByteArray reply =
            Post(channel.add, OrderForm(channel, exchange, symbol, type, qty, QString::number(price, 'f', 3), side, asset));
        if (refusal)
            *refusal = reply;
        return Status(reply) == 0 ? Number(reply) : QString();
    }

    // Today's order number, as its back end lists it (category "1": among the deals).
    std::optional<Listed> Today(const Channel& channel, const QString& number, const char* category = "0")
    {
        const QByteArray body = Post(channel.today, {{"token", channel.token}, {"category", category}});
        const auto find = [&](const auto& list) -> std::optional<Listed> {
            for (const auto& order : list)
                if (order.order_no == number.toStdString())
                    return Listed{order.order_status_desc, order.exec_price, order.exec_qty, order.updated_time, {}};
            return std::nullopt;
        };
        if (qstrcmp(channel.token, kIB) == 0)
            return find(readers.Read<CRspTodayOrderIB>(body)->list);
        if (qstrcmp(channel.token, kST) == 0)
            return find(readers.Read<CRspTodayOrderST>(body)->list);
        return find(readers.Read<CRspTodayOrder>(body)->list);
    }

    // How many orders today's list of the channel's account holds.
    std::size_t TodaySize(const Channel& channel)
    {
        const QByteArray body = Post(channel.today, {{"token", channel.token}, {"category", "0"}});
        if (qstrcmp(channel.token, kIB) == 0)
            return readers.Read<CRspTodayOrderIB>(body)->list.size();
        if (qstrcmp(channel.token, kST) == 0)
            return readers.Read<CRspTodayOrderST>(body)->list.size();
        return readers.Read<CRspTodayOrder>(body)->list.size();
    }

    // Cancels every waiting order of the channel's account (those it starts with), so that
    // what it freezes is a test's own.
    void CancelWaiting(const Channel& channel)
    {
        const QByteArray body = Post(channel.today, {{"token", channel.token}, {"category", "0"}});
        std::vector<std::string> waiting;
        const auto collect = [&](const auto& list) {
            for (const auto& order : list)
                if (order.order_status_desc == "已报")
                    waiting.push_back(order.order_no);
        };
        if (qstrcmp(channel.token, kIB) == 0)
            collect(readers.Read<CRspTodayOrderIB>(body)->list);
        else if (qstrcmp(channel.token, kST) == 0)
            collect(readers.Read<CRspTodayOrderST>(body)->list);
        else
            collect(readers.Read<CRspTodayOrder>(body)->list);
        for (const std::string& number : waiting)
            EXPECT_EQ(Status(Post(channel.cancel, {{"token", channel.token}, {"tradeToken", "t"},
                                                   {"order_no", QString::fromStdString(number)}})),
                      0)
                << number;
    }

    // An order of today or of the days before, by its number, as the order details show it.
    std::optional<Listed> Detail(const Channel& channel, const QString& number)
    {
        const QByteArray body = Post(channel.detail, {{"token", channel.token}, {"order_no", number}});
        if (Status(body) != 0)
            return std::nullopt;
        if (qstrcmp(channel.token, kIB) == 0) {
            const auto ib = readers.Read<CRspOrderDetailIB>(body);
            return Listed{ib->order_status_desc, ib->exec_price, ib->exec_qty, ib->updated_time, {}};
        }
        if (qstrcmp(channel.token, kST) == 0) {
            const auto st = readers.Read<CRspOrderDetailST>(body);
            return Listed{st->order_status_desc, st->exec_price, st->exec_qty, st->updated_time, st->reject_reason};
        }
        const auto detail = readers.Read<CRspOrderDetail>(body)->GetOrderDetail(number.toStdString());
        return Listed{detail.order_status_desc, detail.exec_price, detail.exec_qty, detail.updated_time,
                      detail.reject_reason};
    }

    CRspPortfolIO Account(const char* token)
    {
        return *readers.Read<CRspPortfolIO>(Post("/trade/portfolio", {{"token", token}}));
    }
    CRspPortfolioST AccountST()
    {
        return *readers.Read<CRspPortfolioST>(Post("/trade_ST/portfolioST", {{"token", kST}, {"tradeToken", "t"}}));
    }
    CRspPortfolioIB AccountIB()
    {
        return *readers.Read<CRspPortfolioIB>(Post("/trade_IB/portfolioIB", {{"token", kIB}, {"tradeToken", "t"}}));
    }
    CRspPortfolioSymbolST::StPortfolIOSymbolST SymbolST(const char* symbol, const char* exchange)
    {
        return readers.ReadSymbol<CReqPortfolioSymbolST, CRspPortfolioSymbolST>(
            Post("/trade_ST/portfolioSymbolST", {{"token", kST}, {"symbol", symbol}, {"exchange", exchange}}), symbol,
            exchange, &CRspPortfolioSymbolST::GetStPortfolIOSymbolST);
    }
    CRspPortfolioSymbolIB::StPortfolIOSymbolIB SymbolIB(const char* symbol, const char* exchange)
    {
        return readers.ReadSymbol<CReqPortfolioSymbolIB, CRspPortfolioSymbolIB>(
            Post("/trade_IB/portfolioSymbolIB", {{"token", kIB}, {"symbol", symbol}, {"exchange", exchange}}), symbol,
            exchange, &CRspPortfolioSymbolIB::GetStPortfolIOSymbolIB);
    }
    // The cash of a currency, as the position call lists it.
    double Cash(const char* token, const char* currency)
    {
        const auto cash = readers.Read<CRspCashPosition>(Post("/trade/position", {{"token", token}}));
        const auto found = cash->list.find(currency);
        return found == cash->list.end() ? 0 : Value(found->second.avail_amt);
    }
    // The IB account's balance of a currency at the currency desk.
    double DeskBalance(const char* currency)
    {
        const QByteArray body = Post("/trade_IB/ccy_exchangesIB", {{"token", kIB}});
        for (const auto& row : readers.Read<CRspCcyexchangesIB>(body)->cash)
            if (row.currency == currency)
                return Value(row.value);
        return 0;
    }
    static int Quantity(const CRspPortfolIO& account, const char* symbol)
    {
        for (const auto& product : account.products)
            if (product.symbol == symbol)
                return int(Value(product.qty));
        return 0;
    }

    KestDemo::DemoData data;
    TradeReaders readers;
    std::unique_ptr<TestClock> clock;
    std::unique_ptr<KestDemo::DemoQuoteFeed> feed;
    std::unique_ptr<KestDemo::DemoHttpService> service;
};

} // namespace DemoTest
