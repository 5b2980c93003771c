// Closed CFDs and futures on the ST account: their profit or loss counts at once in the
// account's figures as the client reads them, and settles into cash, with a record in the
// fund history, by 12:00 of the next day (a futures night session's by the third).
#include "DemoData.h"
#include "DemoFundRecords.h"
#include "DemoMarketClock.h"
#include "DemoOrderBook.h"
#include "DemoTestData.h"
#include "DemoTradeReaders.h"

#include "CRspPortfolioST.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Form = QMap<QString, QString>;

const char* const kST = "demo-token-900003";

double Value(const std::string& text)
{
    return QString::fromStdString(text).toDouble();
}

qint64 HongKongAt(const QDate& date, int hour, int minute)
{
    return QDateTime(date, QTime(hour, minute), QTimeZone(8 * 3600)).toSecsSinceEpoch();
}

class DemoDerivativeSettlementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = DemoTest::RepositoryData();
        Start(HongKongAt(QDate(2026, 12, 16), 10, 30)); // a Wednesday, both Hong Kong markets trading
    }

    void Start(qint64 moment)
    {
        *now = moment;
        const auto price = [prices = prices](const QString&, const QString& code) { return prices->value(code, 100.0); };
        book = std::make_unique<KestDemo::DemoOrderBook>(data.instruments, price, DemoTest::OpenMarket(price),
                                                         data.accountStarts, data.rates, QMap<QString, double>(),
                                                         [now = now](const QString&) { return *now; });
        funds = std::make_unique<KestDemo::DemoFundRecords>(
            QJsonObject(), [now = now] { return QDateTime::fromSecsSinceEpoch(*now, KestDemo::DemoMarketClock::Brokerage()); });
        // As the back end files them.
        book->RecordSettlementsWith([this](const QString& token, double amount, const QString& currency, qint64 when) {
            funds->AddSettlement(token, amount, currency,
                                 QDateTime::fromSecsSinceEpoch(when, KestDemo::DemoMarketClock::Brokerage()));
        });
    }

    CRspPortfolioST Account() { return *readers.Read<CRspPortfolioST>(book->PortfolioST({{"token", kST}})); }

    // A market order of the ST account, filled at once at the price set.
    void Trade(const char* exchange, const char* symbol, const char* assetType, int qty, const char* side)
    {
        const QByteArray reply = book->OrderAddST({{"token", kST},
                                                   {"tradeToken", "t"},
                                                   {"exchange", exchange},
                                                   {"symbol", symbol},
                                                   {"asset_type", assetType},
                                                   {"order_type", "Market"},
                                                   {"qty", QString::number(qty)},
                                                   {"price", "0"},
                                                   {"bs_flag", side}});
        ASSERT_EQ(QJsonDocument::fromJson(reply).object()["status"].toInt(-1), 0) << reply.toStdString();
    }

    // The fund history of the ST account from from to today.
    QJsonArray Records(const char* from)
    {
        const QString today = QDateTime::fromSecsSinceEpoch(*now, QTimeZone(8 * 3600)).date().toString(Qt::ISODate);
        return QJsonDocument::fromJson(
                   funds->Records({{"token", kST}, {"from_trade_date", from}, {"to_trade_date", today}, {"type", "0"}}))
            .object()["data"]
            .toObject()["list"]
            .toArray();
    }

    KestDemo::DemoData data;
    DemoTest::TradeReaders readers;
    std::shared_ptr<qint64> now = std::make_shared<qint64>(0);
    // The demo's price of a quote code: the ST account holds 2 HSI2612 at 16,580, -4,000 01810
    // CFDs at 16.02, 400 00700 CFDs at 352.40 and -50 AAPL CFDs at 195.20.
    std::shared_ptr<QMap<QString, double>> prices = std::make_shared<QMap<QString, double>>(
        QMap<QString, double>{{"HSI2612", 16363.0}, {"1810", 15.0}, {"0700", 380.0}, {"0005", 60.0}, {"AAPL", 190.0}});
    std::unique_ptr<KestDemo::DemoOrderBook> book;
    std::unique_ptr<KestDemo::DemoFundRecords> funds;
};

// One futures lot sold at a loss of (16,363 - 16,580) x 50 = -10,850 and 1,000 01810 CFDs
// covered at a profit of (16.02 - 15.00) x 1,000 = 1,020: the net assets keep both, the
// derivatives' profit holds them as closed and unsettled until 12:00 the next day, when they
// move into the available cash with a record each.
TEST_F(DemoDerivativeSettlementTest, AClosedDerivativeCountsAtOnceAndSettlesIntoCashTheNextDay)
{
    const CRspPortfolioST before = Account();
    ASSERT_EQ(Value(before.unrealized_margin_close_pl), 0);
    Trade("FU", "HSI2612", "ContractFutures", 1, "S");
    Trade("HKEX", "01810", "CfdOnStock", 1000, "B");

    const struct
    {
        const char* moment;
        qint64 at;
        double closed;
        double cashMoved;
        int records;
    } moments[] = {
        {"the day of the close", HongKongAt(QDate(2026, 12, 16), 16, 30), -9830, 0, 0},
        {"a minute before the settlement", HongKongAt(QDate(2026, 12, 17), 11, 59), -9830, 0, 0},
        {"the settlement", HongKongAt(QDate(2026, 12, 17), 12, 0), 0, -9830, 2},
        {"a day later", HongKongAt(QDate(2026, 12, 18), 12, 0), 0, -9830, 2},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.moment);
        *now = m.at;
        const CRspPortfolioST after = Account();
        EXPECT_DOUBLE_EQ(Value(after.unrealized_margin_close_pl), m.closed);
        EXPECT_NEAR(Value(after.unrealized_margin_pl),
                    Value(after.unrealized_margin_open_pl) + Value(after.unrealized_margin_close_pl), 0.001);
        EXPECT_NEAR(Value(after.total_avail_cash) - Value(before.total_avail_cash), m.cashMoved, 0.001);
        // At unchanged prices a close at the price moves nothing of the net assets: the loss
        // stays in them, closed or settled.
        EXPECT_NEAR(Value(after.total_asset_cash), Value(before.total_asset_cash), 0.01);
        EXPECT_EQ(Records("2026-12-10").size(), m.records);
    }

    const QJsonArray records = Records("2026-12-10");
    ASSERT_EQ(records.size(), 2);
    // The loss moved out of the cash, the profit in.
    QStringList movements;
    for (const QJsonValue& record : records) {
        EXPECT_EQ(record["create_time"].toString(), "2026-12-17 12:00:00");
        EXPECT_EQ(record["title"].toString(), QStringLiteral("平仓盈亏结算"));
        EXPECT_EQ(record["ccy"].toString(), "HKD");
        EXPECT_EQ(record["status"].toString(), "Y");
        movements << record["type"].toString() + ' ' + record["money"].toString();
    }
    movements.sort();
    EXPECT_EQ(movements, (QStringList{"1 1020.00", "2 10850.00"}));
}

// A close settles by 12:00 Hong Kong time of the trading day after the one it belongs to: a
// futures night session belongs to the next trading day, a weekend passes, a US close counts
// on New York's calendar.
TEST_F(DemoDerivativeSettlementTest, EachCloseSettlesOnItsOwnDay)
{
    const QTimeZone newYork("America/New_York");
    const struct
    {
        const char* close;
        qint64 at;
        const char* exchange;
        const char* symbol;
        int qty;
        const char* side;
        QDate settles;
    } cases[] = {
        {"night session, evening", HongKongAt(QDate(2026, 12, 16), 20, 0), "FU", "HSI2612", 1, "S", QDate(2026, 12, 18)},
        {"night session, after midnight", HongKongAt(QDate(2026, 12, 17), 1, 30), "FU", "HSI2612", 1, "S",
         QDate(2026, 12, 18)},
        {"Friday's night session", HongKongAt(QDate(2026, 12, 18), 20, 0), "FU", "HSI2612", 1, "S", QDate(2026, 12, 22)},
        {"Friday's day session", HongKongAt(QDate(2026, 12, 18), 15, 0), "HKEX", "01810", 1000, "B",
         QDate(2026, 12, 21)},
        {"New York's Wednesday", QDateTime(QDate(2026, 12, 16), QTime(10, 0), newYork).toSecsSinceEpoch(), "US", "AAPL",
         50, "B", QDate(2026, 12, 17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.close);
        Start(c.at);
        const double cash = Value(Account().total_avail_cash);
        Trade(c.exchange, c.symbol, c.exchange == QLatin1String("FU") ? "ContractFutures" : "CfdOnStock", c.qty, c.side);
        const double closed = Value(Account().unrealized_margin_close_pl);
        ASSERT_NE(closed, 0);

        *now = HongKongAt(c.settles, 11, 59);
        EXPECT_DOUBLE_EQ(Value(Account().unrealized_margin_close_pl), closed);
        EXPECT_DOUBLE_EQ(Value(Account().total_avail_cash), cash);
        *now = HongKongAt(c.settles, 12, 0);
        EXPECT_DOUBLE_EQ(Value(Account().unrealized_margin_close_pl), 0);
        EXPECT_NEAR(Value(Account().total_avail_cash), cash + closed, 0.011) << "each in cents";
        EXPECT_EQ(Records("2026-12-10").size(), 1);
    }
}

} // namespace
