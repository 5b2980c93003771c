/*
 * Checks how order and trade records are turned into table rows by the shared CBaseDataManage
 * instance, which hands its results out through signals. The tests fill input records, connect a
 * QSignalSpy, call one or more builders and compare the captured arguments with literal rows. For
 * today's lists a second argument carries one record per row, and its position must match the row.
 * A spy has to exist before the builder runs, since it records nothing that was emitted earlier.
 */
#include "CBaseDataManage.h"
#include "CommaDecimalLocale.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Rows = QVector<QStringList>;

// A today's order with the fields the lists read.
STodayEntrust Order(const char* orderNo, const char* market, const char* quantity = "12000",
                    const char* createTime = "2020-01-02 09:30:05")
{
    // Asset type, stop price, related order and contract fields are not set here, so tests built
    // on this order alone also cover how those are shown when absent.
    STodayEntrust order;
    order.orderNo = orderNo;
    order.market = market;
    order.symbol = "00700";
    order.name = "腾讯控股";
    order.price = "350.200";
    order.quantity = quantity;
    order.orderTypeText = "限价单";
    order.sideText = "买入";
    order.statusText = "已报";
    order.createTime = createTime;
    order.cancellable = "1";
    order.filledPrice = "350.000";
    order.filledQuantity = "400";
    order.currencyName = "港币";
    order.currency = "HKD";
    order.updateTime = "2020-01-02 09:31:00";
    order.validity = "DAY";
    return order;
}

// The market and the quantity "3" are fixed, so differences between the resulting rows come from
// the asset type, the order type text and the relation.
STodayEntrust StOrder(const char* orderNo, const char* assetType, const char* orderTypeText, int relation)
{
    STodayEntrust order = Order(orderNo, "HKSE", "3");
    order.assetType = assetType;
    order.orderTypeText = orderTypeText;
    order.lossPrice = "340.000";
    order.relationFlag = relation;
    order.relatedOrderNo = "R-9";
    order.futureType = "HSI";
    order.contractUnit = "50";
    return order;
}

// Flattens a record so that one comparison covers all 19 listed fields and a mismatch prints both
// lists. The expected literals rely on position: a field inserted into the list below shifts each
// literal that is compared with the result.
QStringList Fields(const EntrustInfos& info)
{
    QStringList fields;
    for (const std::string* field :
         {&info.orderNo, &info.relatedOrderNo, &info.sideText, &info.symbol, &info.name, &info.price, &info.lossPrice,
          &info.quantity, &info.orderTypeText, &info.assetType, &info.futureType, &info.contractUnit, &info.validity,
          &info.createTime, &info.filledPrice, &info.filledQuantity, &info.currencyName, &info.currency,
          &info.updateTime})
        fields << QString::fromStdString(*field);
    return fields;
}

class DataManage : public ::testing::Test
{
protected:
    // One instance serves all the tests and nothing resets it between them. Each test therefore
    // judges only what its own spies catch.
    CBaseDataManage* manager = CBaseDataManage::GetInstance();
};

// Rows and records of one emission of a today's list.
struct TodayEmission
{
    Rows rows;
    QVector<EntrustInfos> records;
};

// Runs one builder and returns what it emitted. The count is checked with EXPECT because gtest's
// ASSERT macros need a function returning void. After a wrong count the result is empty, so
// callers check the size before they index into it.
template <class Signal, class Build>
TodayEmission EmitToday(CBaseDataManage* manager, Signal signal, Build build)
{
    QSignalSpy spy(manager, signal);
    build();
    EXPECT_EQ(spy.count(), 1);
    if (spy.count() != 1)
        return {};
    // Argument 0 holds the rows and argument 1 the records, in the order the signal declares them.
    return {spy.at(0).at(0).value<Rows>(), spy.at(0).at(1).value<QVector<EntrustInfos>>()};
}

// The market group leads every row; a market without one gives neither a row nor a
// record, so that row i and record i stay the same order.
TEST_F(DataManage, TodayListRowsAndRecordsStayAligned)
{
    // Orders 3 and 4 have markets without a group and must vanish. Orders 5 and 6 probe the
    // parsing: "abc" becomes quantity 0, 1234567.8 is rounded to 1,234,568, and the time cell
    // stays empty for a "T" separator or for 30 February.
    const QVector<STodayEntrust> orders = {
        Order("1", "HKSE"),
        Order("2", "HKEX", "5", "2020-01-02 09:30"), // futures; a time without seconds
        Order("3", "XETRA"),                         // no group
        Order("4", "hkse"),                          // the lookup is case-sensitive
        Order("5", "NASDAQ", "abc", "2020-01-02T09:30:05"),
        Order("6", "SZ", "1234567.8", "2020-02-30 09:30:05"),
    };
    const TodayEmission today = EmitToday(manager, &CBaseDataManage::sigTodayAll,
                                          [&] { manager->BuildTodayList(orders); });

    // Cells run from group, symbol, name, price and grouped quantity to side, status, time of day,
    // the cancellable flag and a last cell that is empty. Order 2 shows that a bad time blanks its
    // own cell and does not drop the row.
    const Rows expected = {
        {"HKEX", "00700", "腾讯控股", "350.200", "12,000", "买入", "已报", "09:30:05", "1", ""},
        {"FU", "00700", "腾讯控股", "350.200", "5", "买入", "已报", "", "1", ""},
        {"US", "00700", "腾讯控股", "350.200", "0", "买入", "已报", "", "1", ""},
        {"SZA", "00700", "腾讯控股", "350.200", "1,234,568", "买入", "已报", "", "1", ""},
    };
    EXPECT_EQ(today.rows, expected);
    ASSERT_EQ(today.records.size(), today.rows.size());
    // The numbers 3 and 4 are missing from the records just as their rows are. A record kept for a
    // dropped row would move "5" away from index 2.
    const char* const orderNos[] = {"1", "2", "5", "6"};
    for (int i = 0; i < today.records.size(); ++i)
        EXPECT_EQ(today.records[i].orderNo, orderNos[i]) << "row " << i;
    // The ordinary list keeps only what its row actions need.
    EXPECT_EQ(Fields(today.records[0]), QStringList({"1", "", "买入", "00700", "腾讯控股", "350.200", "", "12000",
                                                     "限价单", "", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(DataManage, StTodayListPacksRelationAndStopLossPrice)
{
    // All three orders carry the stop price 340.000, so a price cell without it shows that the
    // builder left it out.
    const QVector<STodayEntrust> orders = {
        StOrder("1", "ContractFutures", "止损限价单", 1),
        StOrder("2", "Stock", "限价单", 0),
        StOrder("3", "CfdOnStock", "止盈止损", 2),
    };
    const TodayEmission today = EmitToday(manager, &CBaseDataManage::sigTodayAll,
                                          [&] { manager->BuildTodayListST(orders); });

    // The first cell joins group and relation, the sixth joins price and stop price. Order 2 keeps
    // the comma with nothing behind it, so splitting the cell still gives two parts. The unit 张
    // follows the asset type ContractFutures: the CFD has the same market and quantity but shows a
    // plain 3.
    const Rows expected = {
        {"HKEX,1", "ContractFutures", "00700", "腾讯控股", "止损限价单", "350.200,340.000", "3张", "买入", "已报",
         "09:30:05", "1", ""},
        {"HKEX,0", "Stock", "00700", "腾讯控股", "限价单", "350.200,", "3", "买入", "已报", "09:30:05", "1", ""},
        {"HKEX,2", "CfdOnStock", "00700", "腾讯控股", "止盈止损", "350.200,340.000", "3", "买入", "已报",
         "09:30:05", "1", ""},
    };
    EXPECT_EQ(today.rows, expected);
    ASSERT_EQ(today.records.size(), 3);
    // Fields up to the validity; the rest stays empty.
    EXPECT_EQ(Fields(today.records[0]),
              QStringList({"1", "R-9", "买入", "00700", "腾讯控股", "350.200", "340.000", "3", "止损限价单",
                           "ContractFutures", "HSI", "50", "DAY", "", "", "", "", "", ""}));
}

TEST_F(DataManage, FastListPacksCellsAndKeepsEveryField)
{
    // Order 1 has no asset type or stop price, order 2 has both, and order 3 has a market without
    // a group and must leave neither row nor record.
    const QVector<STodayEntrust> orders = {Order("1", "HKSE"), StOrder("2", "ContractFutures", "止损", 1),
                                           Order("3", "NOWHERE")};
    const TodayEmission fast = EmitToday(manager, &CBaseDataManage::sigFastTodayAll,
                                         [&] { manager->BuildFastTodayList(orders); });

    // Packed cells keep their commas when a part is missing: "350.200,,350.000" is price, no stop
    // price, filled price. Quantities are not grouped here, so 12000 stays as it is and the comma
    // before 400 can only be the separator.
    const Rows expected = {
        {"HKEX,0,", "腾讯控股,00700", "350.200,,350.000", "12000,400", "买入,已报", "1", "", ""},
        {"HKEX,1,ContractFutures", "腾讯控股,00700", "350.200,340.000,350.000", "3张,400", "买入,已报", "1", "",
         ""},
    };
    EXPECT_EQ(fast.rows, expected);
    ASSERT_EQ(fast.records.size(), 2);
    // Unlike the other two lists, this one also fills the creation time, the filled values, the
    // currency and the update time.
    EXPECT_EQ(Fields(fast.records[1]),
              QStringList({"2", "R-9", "买入", "00700", "腾讯控股", "350.200", "340.000", "3", "止损",
                           "ContractFutures", "HSI", "50", "DAY", "2020-01-02 09:30:05", "350.000", "400", "港币",
                           "HKD", "2020-01-02 09:31:00"}));
}

TEST_F(DataManage, DealAndHistoryRows)
{
    // The third record's market has no group, so each builder must return two rows from these
    // three records.
    const QVector<STradeRecord> records = {
        {"HKEX", "HSI2403", "恒指2403", "16500", "2", "卖出", "已成", "2024-03-01 10:00:01", "ContractFutures"},
        {"US", "AAPL", "苹果", "180.50", "1500", "买入", "已成", "2024-03-01 21:30:00", "Stock"},
        {"LSE", "VOD", "沃达丰", "1", "1", "买入", "已成", "2024-03-01 21:30:00", ""},
    };
    // The three builders share one signature and their signals each carry just the rows, so member
    // pointers let one loop drive them all.
    const struct
    {
        const char* label;
        void (CBaseDataManage::*build)(const QVector<STradeRecord>&, bool);
        void (CBaseDataManage::*signal)(Rows);
        // Passed on as the builder's bool argument. With true, the asset type becomes the second
        // cell and the others move right by one; the 张 on futures quantities appears with either
        // value.
        bool withAssetType;
        Rows expected;
    } cases[] = {
        {"today's deals, time of day",
         &CBaseDataManage::BuildTodayDeals,
         &CBaseDataManage::sigTodayDeal,
         false,
         {{"FU", "HSI2403", "恒指2403", "16500", "2张", "卖出", "已成", "10:00:01"},
          {"US", "AAPL", "苹果", "180.50", "1,500", "买入", "已成", "21:30:00"}}},
        {"history orders with the asset type, time as received",
         &CBaseDataManage::BuildHistAll,
         &CBaseDataManage::sigHistAll,
         true,
         {{"FU", "ContractFutures", "HSI2403", "恒指2403", "16500", "2张", "卖出", "已成", "2024-03-01 10:00:01"},
          {"US", "Stock", "AAPL", "苹果", "180.50", "1,500", "买入", "已成", "2024-03-01 21:30:00"}}},
        {"history deals",
         &CBaseDataManage::BuildHistDeal,
         &CBaseDataManage::sigHistDeal,
         false,
         {{"FU", "HSI2403", "恒指2403", "16500", "2张", "卖出", "已成", "2024-03-01 10:00:01"},
          {"US", "AAPL", "苹果", "180.50", "1,500", "买入", "已成", "2024-03-01 21:30:00"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new spy for each case keeps the count at 1. A failed ASSERT below ends the whole test,
        // so later cases do not run.
        QSignalSpy spy(manager, c.signal);
        std::invoke(c.build, manager, records, c.withAssetType);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<Rows>(), c.expected);
    }
}

// An empty reply clears the views: every list is still emitted.
TEST_F(DataManage, EmptyInputEmitsEmptyLists)
{
    // The ordinary and the ST builder emit the same signal, which is why this spy must count 2
    // while the others count 1.
    QSignalSpy today(manager, &CBaseDataManage::sigTodayAll);
    QSignalSpy fast(manager, &CBaseDataManage::sigFastTodayAll);
    QSignalSpy deals(manager, &CBaseDataManage::sigTodayDeal);
    manager->BuildTodayList({});
    manager->BuildTodayListST({});
    manager->BuildFastTodayList({});
    manager->BuildTodayDeals({}, true);
    ASSERT_EQ(today.count(), 2);
    ASSERT_EQ(fast.count(), 1);
    ASSERT_EQ(deals.count(), 1);
    // Index 1 is the ST builder's emission, as it runs second.
    EXPECT_TRUE(today.at(1).at(0).value<Rows>().isEmpty());
    EXPECT_TRUE(fast.at(0).at(1).value<QVector<EntrustInfos>>().isEmpty());
    EXPECT_TRUE(deals.at(0).at(0).value<Rows>().isEmpty());
}

// Grouping does not follow the process locale.
TEST_F(DataManage, QuantitiesAreGroupedTheSameUnderAnyLocale)
{
    // Stays in scope to the end of the test, so the list is built while this object is alive.
    KestTest::CommaDecimalLocale commaDecimals;
    const TodayEmission today = EmitToday(manager, &CBaseDataManage::sigTodayAll,
                                          [&] { manager->BuildTodayList({Order("1", "HKSE", "1234567")}); });
    ASSERT_EQ(today.rows.size(), 1);
    // Cell 4 is the quantity. The commas must be there as thousands separators whatever the locale
    // uses them for.
    EXPECT_EQ(today.rows[0][4], QStringLiteral("1,234,567"));
}

// Listeners on another thread receive the lists too: the types are known to the meta system.
TEST_F(DataManage, ListsCrossThreadsAsMetaTypes)
{
    // A queued connection copies its arguments by registered type name. With an unregistered type
    // Qt cannot queue the call and the listener gets nothing.
    EXPECT_NE(QMetaType::type("QVector<EntrustInfos>"), QMetaType::UnknownType);
    EXPECT_NE(QMetaType::type("QVector<QStringList>"), QMetaType::UnknownType);
    // The lookup compares normalized signature text and returns -1 when nothing matches, so
    // renaming a parameter type in the signal breaks this check even if the code still compiles.
    EXPECT_GE(manager->metaObject()->indexOfSignal("sigTodayAll(QVector<QStringList>,QVector<EntrustInfos>)"), 0);
    EXPECT_GE(manager->metaObject()->indexOfSignal("sigStockDerailRsp()"), 0);
}

} // namespace
