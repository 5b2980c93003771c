// The demo's currency desk: what the IB account's currency pages read after an exchange.
#include "DemoCurrencyDesk.h"

#include "DemoData.h"
#include "DemoOrderBook.h"
#include "DemoTestData.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using KestDemo::DemoCurrencyDesk;
using Form = QMap<QString, QString>;

// Runs exchanges through the currency desk and reads the outcome back from the desk's own JSON
// replies. The desk works on an order book that holds the accounts' cash, so a swap for one token
// shows up in that token's holdings and exchange history. The fixture gives two tokens the same
// cash and no shares, and the borrowing test builds its own book with a margin and a cash account.
// Replies carry a status, 0 for success, and an info text for a refusal, and amounts come as
// strings. A body that is not a JSON object reads as an empty object here.
QJsonObject Read(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

// The shipped currency.json on a fixed clock, 15 June 2024 at noon.
class DemoCurrencyDeskTest : public ::testing::Test
{
protected:
    // A failed ASSERT here ends the set-up and keeps the test body from running on null pointers.
    // The accounts must be built before the desk, which is handed a reference to them.
    void SetUp() override
    {
        QString error;
        const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(KEST_DEMO_DATA_DIR, &error);
        ASSERT_TRUE(data) << error.toStdString();
        ASSERT_FALSE(data->currency.isEmpty());
        KestDemo::AccountStart start;
        start.cash = {{"USD", 12500.0}, {"HKD", 86000.5}, {"CNH", 3200.0}};
        // The price callback answers 0 for any instrument, which is enough because these accounts
        // hold cash and no positions.
        accounts = std::make_unique<KestDemo::DemoOrderBook>(
            data->instruments, [](const QString&, const QString&) { return 0.0; }, DemoTest::ClosedMarket(),
            QMap<QString, KestDemo::AccountStart>{{"a", start}, {"b", start}}, data->rates);
        // The fixed clock makes the time stamped on an exchange predictable, so the test can
        // compare the whole string.
        desk = std::make_unique<DemoCurrencyDesk>(data->currency, *accounts,
                                                  [] { return QDateTime(QDate(2024, 6, 15), QTime(12, 0)); });
    }

    // Finds the currency's row in the holdings reply and converts its string value. A missing row
    // marks the test as failed without stopping it, and the -1 returned matches none of the
    // balances expected here.
    double Cash(const char* token, const char* code)
    {
        const QJsonObject reply = Read(desk->Holdings({{"token", token}}));
        for (const QJsonValue& row : reply["data"].toObject()["cash"].toArray())
            if (row.toObject()["currency"].toString() == QLatin1String(code))
                return row.toObject()["value"].toString().toDouble();
        ADD_FAILURE() << code;
        return -1;
    }

    // Both dates are inclusive: an exchange made at noon on the to_date is in the list. A reply
    // without a list reads as an empty array, and the status is not looked at here.
    QJsonArray Orders(const char* token, const char* from, const char* to)
    {
        return Read(desk->Orders({{"token", token}, {"from_date", from}, {"to_date", to}}))["data"]
            .toObject()["list"]
            .toArray();
    }

    // Declared before the desk so that it is destroyed after it, since the desk refers to this
    // book.
    std::unique_ptr<KestDemo::DemoOrderBook> accounts;
    std::unique_ptr<DemoCurrencyDesk> desk;
};

TEST_F(DemoCurrencyDeskTest, ExchangeMovesCashAndJoinsTheHistory)
{
    const QJsonObject rate = Read(desk->Rate({{"from_ccy", "USD"}, {"to_ccy", "HKD"}}));
    EXPECT_EQ(rate["status"].toInt(), 0);
    EXPECT_EQ(rate["data"].toObject()["rate"].toString(), "7.8125");
    // The shipped data already has exchanges in this week, so the count is taken before the swap
    // and compared with the count after it.
    const int pastWeek = Orders("a", "2024-06-08", "2024-06-15").size();
    EXPECT_GT(pastWeek, 0);

    // The qty is the amount to receive, in the currency bought: 7812.500 HKD at 7.8125 costs 1000
    // USD. That leaves 12500 - 1000 = 11500 USD and 86000.5 + 7812.5 = 93813 HKD.
    const QJsonObject swap = Read(
        desk->Swap({{"token", "a"}, {"tradeToken", "t"}, {"from_ccy", "USD"}, {"to_ccy", "HKD"}, {"qty", "7812.500"}}));
    ASSERT_EQ(swap["status"].toInt(), 0) << swap["info"].toString().toStdString();
    EXPECT_DOUBLE_EQ(Cash("a", "USD"), 11500.0);
    EXPECT_DOUBLE_EQ(Cash("a", "HKD"), 93813.0);
    // Another token keeps its own balances.
    EXPECT_DOUBLE_EQ(Cash("b", "USD"), 12500.0);
    const QJsonArray week = Orders("a", "2024-06-08", "2024-06-15");
    ASSERT_EQ(week.size(), pastWeek + 1);
    // The newest exchange comes first, so row 0 is the one just made. Its from_amount is the
    // dollars paid, worked out from the qty and the rate.
    EXPECT_EQ(week[0].toObject()["from_amount"].toString(), "1000.00");
    EXPECT_EQ(week[0].toObject()["to_ccy_name"].toString(), QStringLiteral("港元"));
    EXPECT_EQ(week[0].toObject()["updated_time"].toString(), "2024-06-15 12:00:00");
}

TEST_F(DemoCurrencyDeskTest, RefusalsKeepTheBalances)
{
    // The first case would cost 1000000 / 7.8125 = 128000 USD against the 12500 held, and with no
    // shares to pledge the account cannot borrow the rest. The others fail on the pair and on a
    // qty that is not a number.
    const struct
    {
        const char* what;
        Form form;
    } cases[] = {
        {"more than held", {{"token", "a"}, {"tradeToken", "t"}, {"from_ccy", "USD"}, {"to_ccy", "HKD"}, {"qty", "1000000"}}},
        {"unknown pair", {{"token", "a"}, {"tradeToken", "t"}, {"from_ccy", "CNH"}, {"to_ccy", "SGD"}, {"qty", "1"}}},
        {"no amount", {{"token", "a"}, {"tradeToken", "t"}, {"from_ccy", "USD"}, {"to_ccy", "HKD"}, {"qty", "x"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonObject reply = Read(desk->Swap(c.form));
        EXPECT_NE(reply["status"].toInt(), 0);
        EXPECT_FALSE(reply["info"].toString().isEmpty());
        EXPECT_DOUBLE_EQ(Cash("a", "USD"), 12500.0);
    }
    // A date that cannot be read is refused with a status of its own instead of being answered as
    // an empty period.
    EXPECT_NE(Read(desk->Orders({{"token", "a"}, {"from_date", "yesterday"}, {"to_date", "2024-06-15"}}))["status"].toInt(), 0);
}

// The history lists every currency of the desk for either side, so the page's filters
// offer them before any exchange in them is loaded.
TEST_F(DemoCurrencyDeskTest, HistoryListsTheDesksCurrencies)
{
    const QJsonObject data = Read(desk->Orders({{"token", "a"}, {"from_date", "2024-06-14"}, {"to_date", "2024-06-15"}}))["data"].toObject();
    for (const char* side : {"in", "out"}) {
        SCOPED_TRACE(side);
        QStringList names;
        for (const QJsonValue& currency : data[QLatin1String(side)].toArray())
            names << currency.toObject()["name"].toString();
        // The comparison is of whole lists, so the order of the currencies counts as well as their
        // names, and both sides must offer the same four.
        EXPECT_EQ(names, QStringList({"美元", "港元", "人民币", "新加坡元"}));
    }
}

// Beyond its free US dollars a margin account borrows what an exchange needs, as far as what
// its long shares pledge covers its debts; beyond that, and on a cash account beyond its free
// cash, the exchange is refused with the most it may pay, and nothing moves.
TEST(DemoCurrencyDeskBorrowing, AnExchangeBorrowsAsFarAsTheMarginAllows)
{
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    // 100 AAPL at 200 pledge half their value: 10,000 US dollars.
    KestDemo::AccountStart margin;
    margin.cash = {{"USD", 1000.0}};
    margin.positions = {{"AAPL", "Stock", 100, 180.0}};
    // The cash account has the same dollars and shares as the margin one and differs in the flag
    // alone, so a different limit can come from nothing else.
    KestDemo::AccountStart cash = margin;
    cash.margin = false;
    KestDemo::DemoOrderBook accounts(
        data.instruments, [](const QString&, const QString& code) { return code == QLatin1String("AAPL") ? 200.0 : 0.0; },
        DemoTest::ClosedMarket(), {{"margin", margin}, {"cash", cash}}, data.rates);
    DemoCurrencyDesk desk(data.currency, accounts, [] { return QDateTime(QDate(2024, 6, 12), QTime(12, 0)); });
    const double rate = data.rates.Rate("USD", "HKD");
    // Takes the US dollars to pay and turns them into the HKD qty the desk expects, to two
    // decimals. At a rate of 7.8125, paying 5000 becomes 39062.50, and 6000.01 becomes 46875.08,
    // which still costs slightly more than 6000.
    const auto swap = [&](const char* token, double pay) {
        return Read(desk.Swap({{"token", token}, {"tradeToken", "t"}, {"from_ccy", "USD"}, {"to_ccy", "HKD"},
                               {"qty", QString::number(pay * rate, 'f', 2)}}));
    };
    // A currency without a row counts as 0 here, since these accounts start with US dollars alone.
    const auto balance = [&](const char* token, const char* code) {
        for (const QJsonValue& row : Read(desk.Holdings({{"token", token}}))["data"].toObject()["cash"].toArray())
            if (row.toObject()["currency"].toString() == QLatin1String(code))
                return row.toObject()["value"].toString().toDouble();
        return 0.0;
    };

    // The 1000 USD held goes first and the other 4000 is borrowed, which the holdings show as a
    // negative balance.
    ASSERT_EQ(swap("margin", 5000)["status"].toInt(), 0) << "4,000 borrowed";
    EXPECT_DOUBLE_EQ(balance("margin", "USD"), -4000);
    EXPECT_DOUBLE_EQ(balance("margin", "HKD"), 5000 * rate);
    // Of the 10,000 the shares cover, 4,000 is already owed, so 6,000 is the most that can still
    // be paid and one cent more is refused. The Hong Kong dollars just bought do not raise that
    // limit.
    const QJsonObject beyond = swap("margin", 6000.01);
    EXPECT_NE(beyond["status"].toInt(), 0);
    EXPECT_EQ(beyond["info"].toString(), QStringLiteral("美元可用现金不足，超出部分超过账户可融资额度（最多可支付6,000.00美元）"));
    EXPECT_DOUBLE_EQ(balance("margin", "USD"), -4000);
    // The limit itself is allowed: paying exactly 6,000 takes the debt to the full 10,000.
    ASSERT_EQ(swap("margin", 6000)["status"].toInt(), 0) << "10,000 borrowed in all";
    EXPECT_DOUBLE_EQ(balance("margin", "USD"), -10000);

    // Without margin the shares add nothing, so the limit is the 1,000 held. The refusal names
    // that figure, and paying exactly that much goes through below.
    const QJsonObject unpledged = swap("cash", 1000.01);
    EXPECT_EQ(unpledged["info"].toString(), QStringLiteral("美元可用现金不足，超出部分超过账户可融资额度（最多可支付1,000.00美元）"));
    EXPECT_DOUBLE_EQ(balance("cash", "USD"), 1000);
    EXPECT_EQ(swap("cash", 1000)["status"].toInt(), 0);
}

} // namespace
