// One state per demo account: every call that shows an account's cash or holdings shows the
// same ones, in the account's currency, and what one call changes the others show.
#include "DemoCurrencyDesk.h"
#include "DemoData.h"
#include "DemoOrderBook.h"
#include "DemoTestData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>

namespace {

using Form = QMap<QString, QString>;

QJsonObject Data(const QByteArray& body)
{
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    EXPECT_EQ(reply["status"].toInt(-1), 0) << body.toStdString();
    return reply["data"].toObject();
}

double Number(const QJsonValue& value)
{
    return value.toString().toDouble();
}

// symbol (with the asset type where there is one) → quantity of a portfolio's products.
std::map<QString, QString> Held(const QJsonObject& data)
{
    std::map<QString, QString> held;
    for (const QJsonValue& row : data["products"].toArray()) {
        const QString type = row["asset_type"].toString();
        held[row["symbol"].toString() + (type.isEmpty() || type == "Stock" ? QString() : '/' + type)] =
            row["qty"].toString();
    }
    return held;
}

class DemoAccountStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = DemoTest::RepositoryData();
        const auto price = [](const QString& exchange, const QString& code) {
            if (exchange == "HKEX")
                return 16600.0; // the index future
            return exchange == "HKSE" ? (code == "0700" ? 380.0 : 60.0) : 190.0;
        };
        book = std::make_unique<KestDemo::DemoOrderBook>(data.instruments, price, DemoTest::OpenMarket(price),
                                                         data.accountStarts, data.rates);
        desk = std::make_unique<KestDemo::DemoCurrencyDesk>(data.currency, *book);
    }

    double Rate(const char* from, const char* to) const { return data.rates.Rate(from, to); }

    KestDemo::DemoData data;
    std::unique_ptr<KestDemo::DemoOrderBook> book;
    std::unique_ptr<KestDemo::DemoCurrencyDesk> desk;
};

TEST_F(DemoAccountStateTest, FiguresOfAnotherCurrencyAreConvertedNotAddedOneToOne)
{
    ASSERT_GT(Rate("USD", "HKD"), 7);
    // A fresh account of 500,000 Hong Kong dollars buys 10 AAPL at 190 US dollars.
    ASSERT_EQ(QJsonDocument::fromJson(book->OrderAdd({{"token", "fx"}, {"tradeToken", "t"}, {"exchange", "US"},
                                                        {"symbol", "AAPL"}, {"order_type", "M"}, {"qty", "10"},
                                                        {"price", "0"}, {"bs_flag", "B"}}))
                  .object()["status"]
                  .toInt(-1),
              0);
    const QJsonObject portfolio = Data(book->Portfolio({{"token", "fx"}}));
    EXPECT_NEAR(Number(portfolio["total_avail_cash"]), 500000 - 1900 * Rate("USD", "HKD"), 0.01);
    // The order panel's figure is the same cash in the instrument's US dollars.
    EXPECT_NEAR(Number(Data(book->PortfolioSymbol({{"token", "fx"}, {"symbol", "AAPL"}, {"exchange", "US"}}))["total_avail_cash"]),
                Number(portfolio["total_avail_cash"]) * Rate("HKD", "USD"), 0.01);
    EXPECT_NEAR(Number(portfolio["rate"]), Rate("USD", "HKD"), 1e-9) << "Hong Kong dollars per US dollar";
    for (const QJsonValue& row : portfolio["products"].toArray()) {
        SCOPED_TRACE(row["symbol"].toString().toStdString());
        const bool us = row["exchange"].toString() == "US";
        EXPECT_NEAR(Number(row["rate"]), us ? Rate("USD", "HKD") : 1.0, 1e-9);
        EXPECT_EQ(row["ccy"].toString(), us ? "2" : "3") << "US dollars or Hong Kong dollars";
    }
}

TEST_F(DemoAccountStateTest, TheIBAccountShowsOneCashAndOneHoldingOnEveryPage)
{
    const Form ib{{"token", "demo-token-900002"}, {"tradeToken", "t"}};
    // The cash held, whatever waiting buys reserve of it.
    const auto heldCash = [&] {
        double dollars = 0;
        const QMap<QString, double> cash = book->Cash("demo-token-900002");
        for (auto it = cash.cbegin(); it != cash.cend(); ++it)
            dollars += it.value() * Rate(it.key().toLatin1(), "USD");
        return dollars;
    };
    const auto deskBalance = [&](const char* currency) {
        for (const QJsonValue& row : Data(desk->Holdings(ib))["cash"].toArray())
            if (row["currency"].toString() == currency)
                return row["value"].toString();
        return QString();
    };
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const QJsonObject account = Data(book->PortfolioIB(ib));
        EXPECT_EQ(account["base_ccy"].toString(), "USD");
        Form apple = ib;
        apple.insert("symbol", "AAPL");
        apple.insert("exchange", "US");
        const QJsonObject symbol = Data(book->PortfolioSymbolIB(apple));
        // The order panel's cash is that of the instrument's currency, as the desk holds it.
        EXPECT_EQ(symbol["total_avail_cash"].toString(), deskBalance("USD"));
        EXPECT_NEAR(Number(account["total_avail_cash"]), heldCash(), 0.02);
        // What the order panel may sell is what the position list holds.
        EXPECT_EQ(symbol["avail_sell_qty"].toString(), Held(account)["AAPL"]);
        return account;
    };
    const QJsonObject start = check("at the start");
    // The account's own positions (with today's seeded fills), not another account's.
    EXPECT_EQ(Held(start), (std::map<QString, QString>{{"00005", "400"}, {"00700", "400"}, {"AAPL", "310"}, {"BABA", "-200"}}));
    for (const QJsonValue& row : start["products"].toArray())
        EXPECT_NEAR(Number(row["rate"]), Rate(row["ccy"].toString().toLatin1(), "USD"), 1e-9);

    // An exchange and a sale move the same cash everywhere.
    const QJsonObject swap = QJsonDocument::fromJson(desk->Swap({{"token", "demo-token-900002"}, {"tradeToken", "t"},
                                                                 {"from_ccy", "HKD"}, {"to_ccy", "USD"}, {"qty", "1000"}}))
                                 .object();
    ASSERT_EQ(swap["status"].toInt(-1), 0) << swap["info"].toString().toStdString();
    check("after an exchange");
    Form sale = ib;
    sale.insert({{"exchange", "US"}, {"symbol", "AAPL"}, {"order_type", "MKT"}, {"qty", "10"}, {"price", "0"}, {"bs_flag", "S"}});
    ASSERT_EQ(QJsonDocument::fromJson(book->OrderAddIB(sale)).object()["status"].toInt(-1), 0);
    EXPECT_EQ(Held(check("after a sale"))["AAPL"], "300");
}

TEST_F(DemoAccountStateTest, TheSTAccountTradesWhatItHolds)
{
    const Form st{{"token", "demo-token-900003"}, {"tradeToken", "t"}};
    const QJsonObject account = Data(book->PortfolioST(st));
    const std::map<QString, QString> held = Held(account);
    EXPECT_EQ(held.at("HSI2612/ContractFutures"), "2");
    EXPECT_EQ(held.at("00700/CfdOnStock"), "400");
    EXPECT_EQ(held.at("01810/CfdOnStock"), "-4000");

    // Today's futures order is of the contract held; its stop pair guards the CFD holding.
    const QJsonArray today = Data(book->TodayOrders(st))["list"].toArray();
    for (const QJsonValue& order : today) {
        if (order["asset_type"].toString() == "ContractFutures") {
            EXPECT_EQ(order["symbol"].toString(), "HSI2612");
        }
    }

    const auto symbol = [&](const char* code, const char* market) {
        Form form = st;
        form.insert("symbol", code);
        form.insert("exchange", market);
        return Data(book->PortfolioSymbolST(form));
    };
    const QJsonObject futures = symbol("HSI2612", "FU");
    EXPECT_EQ(futures["avail_sell_qty"].toString(), "2");
    EXPECT_EQ(futures["has_pending_order"].toString(), "1") << "the waiting futures order";
    EXPECT_EQ(futures["comex_info"].toObject()["initial"].toString(), "101500");
    const QJsonObject tencent = symbol("0700", "HKEX"); // the stock page asks with the quote code
    EXPECT_EQ(tencent["avail_cfd_qty"].toString(), "400");
    EXPECT_EQ(tencent["has_cfd_stop_limit"].toString(), "1");
    EXPECT_NE(tencent["uic"].toString(), "0");
    EXPECT_EQ(symbol("600519", "SHA")["uic"].toString(), "0") << "no mainland trading";
    EXPECT_EQ(futures["used_margin_value"].toString(), account["used_margin_value"].toString());

    // A stop order adds its pair to the book the lists read; the trade page names a Hong
    // Kong code in its quote form.
    Form stop = st;
    stop.insert({{"exchange", "HKEX"}, {"symbol", "1810"}, {"qty", "1000"}, {"bs_flag", "B"}, {"order_type", "OCO"},
                  {"profit_price", "14"}, {"loss_price", "19"}, {"stop_limit_price", "19.1"}, {"asset_type", "CfdOnStock"}});
    ASSERT_EQ(QJsonDocument::fromJson(book->PlOrderAddST(stop)).object()["status"].toInt(-1), 0);
    const QJsonArray after = Data(book->TodayOrders(st))["list"].toArray();
    ASSERT_EQ(after.size(), today.size() + 2);
    EXPECT_EQ(after[0].toObject()["symbol"].toString(), "01810");
    EXPECT_EQ(symbol("1810", "HKEX")["has_cfd_stop_limit"].toString(), "1");
}

} // namespace
