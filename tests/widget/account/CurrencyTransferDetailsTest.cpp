/*
 * Tests the exchange history page end to end: canned orders are served by the loopback back end, a
 * query is triggered, and the table, filter combos, empty button and request form are read back
 * from the live widgets. The fixture builds a new page per test with its clock fixed at
 * 2024-05-31, so the expected dates do not depend on the day of the run. Requests and replies are
 * asynchronous, so the tests set the answer first, trigger the query, wait for the request to
 * arrive and then wait for a visible effect of the reply. The last test opens the page through the
 * trade window's menu instead of building it directly.
 */
#include "CTradeStep.h"
#include "CurrencyPageSupport.h"
#include "CurrencyTransferDetails.h"
#include "LogRecorder.h"
#include "RefusedReplySupport.h"
#include "TradeWindowSupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace CurrencyPageTest;

// Amounts and rate stay strings, as in the reply, so the tests can tell what the page reformats.
// The order number is derived from the time, so records need different times to have different
// numbers.
QJsonObject Record(const char* time, const char* from, const char* fromName, const char* to, const char* toName,
                   const char* fromAmount, const char* toAmount, const char* rate)
{
    return {{"order_no", QStringLiteral("N-%1").arg(time)}, {"from_ccy", from}, {"from_ccy_name", QString::fromUtf8(fromName)},
            {"to_ccy", to}, {"to_ccy_name", QString::fromUtf8(toName)}, {"from_amount", fromAmount},
            {"to_amount", toAmount}, {"created_time", time}, {"updated_time", time}, {"rate", rate},
            {"direction", "1"}};
}

// With "in" and "out" empty, the filter combos can take their currencies only from the rows
// themselves.
QJsonObject Orders(const QJsonArray& list)
{
    return {{"list", list}, {"in", QJsonArray()}, {"out", QJsonArray()}};
}

// Two currencies are sold and three bought, each sold one twice, so the combos have duplicates to
// merge and a filter on either side leaves out some of the rows.
QJsonObject FourOrders()
{
    return Orders({Record("2024-05-30 10:00:00", "USD", "美元", "HKD", "港元", "1234.5", "9653.79", "7.82012"),
                   Record("2024-05-29 11:00:00", "USD", "美元", "CNH", "人民币", "100", "710", "7.1"),
                   Record("2024-05-28 12:00:00", "HKD", "港元", "USD", "美元", "7800", "1000", "0.1282"),
                   Record("2024-05-27 13:00:00", "HKD", "港元", "CNH", "人民币", "1000", "910.3", "0.9103")});
}

class CurrencyTransferDetailsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartIB();
        page = std::make_unique<CurrencyTransferDetails>();
        page->resize(747, 500);
        // The last day of a 31-day month makes the month arithmetic hit shorter months.
        page->SetClock([] { return QDate(2024, 5, 31); });
        table = page->findChild<QTableView*>(QStringLiteral("data_table"));
        outCombo = page->findChild<QComboBox*>(QStringLiteral("combo_out_currency"));
        inCombo = page->findChild<QComboBox*>(QStringLiteral("combo_in_currency"));
        dateCombo = page->findChild<QComboBox*>(QStringLiteral("combo_date"));
        empty = page->findChild<QToolButton*>(QStringLiteral("empty_button"));
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_TRUE(table && outCombo && inCombo && dateCombo && empty);
    }

    void TearDown() override
    {
        // The page goes first, so that events it may still record while being destroyed are
        // drained too and do not count in the next test.
        page.reset();
        WidgetTest::TakeAnalyticsEvents();
    }

    // Serves the orders, asks the page to refresh and returns once the reply has reached the
    // widgets. A failed ASSERT here leaves only this helper; the calling test goes on.
    void Load(const QJsonObject& orders)
    {
        // Requests add up within a test, so the wait is for one more than there were before.
        const int before = TradeBackEnd::Get().At("/ccy_ordersIB").size();
        // Every reply the page reads starts the sold-currency filter again from "全部".
        QSignalSpy restarted(outCombo->model(), &QAbstractItemModel::rowsInserted);
        TradeBackEnd::Get().ServeJson("/ccy_ordersIB", orders);
        emit CTradeStep::GetInstance()->Signal_Exchange_Record_Refresh();
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/ccy_ordersIB", before + 1));
        // The request's arrival says nothing about the reply. The rows inserted in the combo's
        // model do, and the spy was attached before the refresh so it cannot miss them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !restarted.isEmpty(); }));
    }

    // The user picks a currency in a filter combo.
    static void Pick(QComboBox* combo, const QString& text)
    {
        // Qt emits textActivated only for a user's choice, not for setCurrentIndex, so the signal
        // is sent by hand. It goes out even if the index does not change, as when "全部" is picked
        // again.
        combo->setCurrentIndex(combo->findText(text));
        emit combo->textActivated(text);
    }

    // The shown rows as "sold>bought".
    QStringList Shown() const
    {
        // Columns 1 and 2 hold the sold and the bought currency. The view's own model is read, so
        // rows that a filter hides are missing here.
        QStringList rows;
        const QAbstractItemModel* model = table->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 1).data().toString() + ">" + model->index(row, 2).data().toString();
        return rows;
    }

    // Owns the widgets below: they are found as its children and dangle once it is reset.
    std::unique_ptr<CurrencyTransferDetails> page;
    QTableView* table = nullptr;
    QComboBox* outCombo = nullptr;
    QComboBox* inCombo = nullptr;
    QComboBox* dateCombo = nullptr;
    QToolButton* empty = nullptr;
};

TEST_F(CurrencyTransferDetailsTest, RowsColumnsAndCombosFromReply)
{
    // The page is never shown in these tests, so isVisible() would be false for each widget;
    // isHidden() tells whether the page hid the button explicitly.
    EXPECT_FALSE(empty->isHidden());
    Load(FourOrders());
    const QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 4);
    QStringList headers;
    for (int column = 0; column < model->columnCount(); ++column)
        headers << model->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"时间", "换出", "换入", "换出金额", "换入金额", "汇率"}));
    QStringList first;
    for (int column = 0; column < 6; ++column)
        first << model->index(0, column).data().toString();
    // Amounts get thousands separators and two decimals, 1234.5 becoming 1,234.50, while the rate
    // keeps its five decimals.
    EXPECT_EQ(first, QStringList({"2024-05-30 10:00:00", "美元", "港元", "1,234.50", "9,653.79", "7.82012"}));
    // Each currency appears once, in the order the rows first name it: bought are 港元, 人民币, 美元, and
    // the second 人民币 adds nothing.
    EXPECT_EQ(Items(outCombo), QStringList({"全部", "美元", "港元"}));
    EXPECT_EQ(Items(inCombo), QStringList({"全部", "港元", "人民币", "美元"}));
    EXPECT_TRUE(empty->isHidden());
    EXPECT_EQ(table->columnWidth(0), 200);
    EXPECT_EQ(table->columnWidth(5), 115);
}

// Exact filters on both columns, apart and together, and "全部" dropping one.
TEST_F(CurrencyTransferDetailsTest, ExactFiltersOnSoldAndBought)
{
    Load(FourOrders());
    Pick(outCombo, "全部");
    EXPECT_EQ(Shown().size(), 4);
    Pick(outCombo, "美元");
    EXPECT_EQ(Shown(), QStringList({"美元>港元", "美元>人民币"}));
    Pick(inCombo, "人民币");
    EXPECT_EQ(Shown(), QStringList({"美元>人民币"}));
    // Dropping the sold filter must leave the bought one in force, so the second and fourth orders
    // show.
    Pick(outCombo, "全部");
    EXPECT_EQ(Shown(), QStringList({"美元>人民币", "港元>人民币"}));
    // A new reply keeps the filters chosen.
    Load(FourOrders());
    EXPECT_EQ(Shown(), QStringList({"美元>人民币", "港元>人民币"}));
    EXPECT_EQ(outCombo->currentText(), "全部");
    EXPECT_EQ(inCombo->currentText(), "人民币");
}

// The filters offer every currency the back end lists for its side, loaded or not; a
// period change asks again at once, and the chosen filter holds for the new rows.
TEST_F(CurrencyTransferDetailsTest, BackEndCurrenciesAndPeriodChange)
{
    // The Singapore dollar is listed by the back end but occurs in none of the four orders.
    const QJsonArray currencies = {QJsonObject{{"ccy", "USD"}, {"name", QStringLiteral("美元")}},
                                   QJsonObject{{"ccy", "SGD"}, {"name", QStringLiteral("新加坡元")}}};
    QJsonObject week = FourOrders();
    week["out"] = currencies;
    week["in"] = currencies;
    Load(week);
    // The back end's currencies come first in its order, then those found only in the rows: 港元
    // here, and 港元 and 人民币 on the bought side.
    EXPECT_EQ(Items(outCombo), QStringList({"全部", "美元", "新加坡元", "港元"}));
    EXPECT_EQ(Items(inCombo), QStringList({"全部", "美元", "新加坡元", "港元", "人民币"}));
    Pick(outCombo, QStringLiteral("新加坡元"));
    EXPECT_TRUE(Shown().isEmpty());

    QJsonObject threeMonths = week;
    QJsonArray list = threeMonths["list"].toArray();
    list.append(Record("2024-03-02 09:00:00", "SGD", "新加坡元", "USD", "美元", "1345.53", "1000", "0.7432"));
    threeMonths["list"] = list;
    // The new answer must be in place before the period changes, because the change itself sends
    // the query.
    TradeBackEnd::Get().ServeJson("/ccy_ordersIB", threeMonths);
    const int asked = TradeBackEnd::Get().At("/ccy_ordersIB").size();
    dateCombo->setCurrentIndex(dateCombo->findText(QStringLiteral("近三月")));
    // Like textActivated, activated is not emitted by setCurrentIndex.
    emit dateCombo->activated(dateCombo->currentIndex());
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/ccy_ordersIB", asked + 1));
    EXPECT_EQ(TradeBackEnd::Get().LastForm("/ccy_ordersIB").value("from_date"), "2024-02-29");
    // The fifth order is the only one sold in Singapore dollars, so this one row shows both that
    // the new list was read and that the filter survived it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown() == QStringList({"新加坡元>美元"}); }, 10000)) << Shown().join(',').toStdString();
    EXPECT_EQ(outCombo->currentText(), QStringLiteral("新加坡元"));
}

// 近三月 asked first, then 近一周: the slower answer to the first never fills the table.
TEST_F(CurrencyTransferDetailsTest, OnlyTheLatestQueryFillsTheTable)
{
    // The start date tells the two queries apart: three months before 31 May is 2024-02-29. That
    // query gets four orders after 900 ms, the other a single order at once, so the replies arrive
    // in reverse order.
    TradeBackEnd::Get().Handle("/ccy_ordersIB", [](const KestTest::HttpRequestRecord& request) {
        const bool threeMonths = request.form().value(QStringLiteral("from_date")) == "2024-02-29";
        QJsonObject orders = threeMonths ? FourOrders()
                                         : Orders({Record("2024-05-30 10:00:00", "USD", "美元", "HKD", "港元", "1",
                                                          "7.8", "7.8")});
        KestTest::HttpReply reply = KestTest::HttpReply::json(
            QJsonDocument(QJsonObject{{"status", 0}, {"data", orders}}).toJson());
        reply.delayMs = threeMonths ? 900 : 0;
        return reply;
    });
    dateCombo->setCurrentText(QStringLiteral("近三月"));
    emit CTradeStep::GetInstance()->Signal_Exchange_Record_Refresh();
    // The first query must have reached the back end before the second is sent, or there would be
    // no older answer to outrun.
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/ccy_ordersIB", 1));
    dateCombo->setCurrentText(QStringLiteral("近一周"));
    emit CTradeStep::GetInstance()->Signal_Exchange_Record_Refresh();
    // One row can come only from the second query; the first would give four.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->model()->rowCount() == 1; }, 30000));
    // Long enough for the first answer to have come and gone.
    QTest::qWait(1500);
    EXPECT_EQ(Shown(), QStringList({"美元>港元"}));
}

// An accepted reply with no orders clears the table and the filters, while a dropped connection
// leaves the loaded rows alone.
TEST_F(CurrencyTransferDetailsTest, EmptyReplyAndFailedReply)
{
    Load(FourOrders());
    Load(Orders({}));
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_FALSE(empty->isHidden());
    EXPECT_EQ(Items(outCombo), QStringList({"全部"}));
    EXPECT_EQ(Items(inCombo), QStringList({"全部"}));
    // Centred below the header.
    const int header = page->findChild<QWidget*>(QStringLiteral("widget_header"))->height();
    EXPECT_EQ(empty->x(), (page->width() - empty->width()) / 2);
    // Half the space left between header and page bottom goes on each side. With a header of 50
    // and a button of 100 on this page of 500, y is (500 - 100 + 50) / 2 = 225, which leaves 175
    // above and 175 below.
    EXPECT_EQ(empty->y(), (page->height() - empty->height() + header) / 2);

    Load(FourOrders());
    TradeBackEnd::Get().Serve("/ccy_ordersIB", KestTest::HttpReply::dropped());
    // Recording starts before the refresh so the warning cannot be missed.
    KestTest::LogRecorder log;
    emit CTradeStep::GetInstance()->Signal_Exchange_Record_Refresh();
    // The three loads above made the first three requests.
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/ccy_ordersIB", 4));
    // The logged warning marks the failure as handled; checking the rows any earlier would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.Messages(QtWarningMsg).filter("transfer details").isEmpty(); }));

    EXPECT_EQ(table->model()->rowCount(), 4);
}

// Only an accepted reply replaces the rows: a refused one (a negative status too, with its
// empty lists) or a lost one keeps the rows, the currencies offered and the filter chosen,
// and a toast over the page says why.
TEST_F(CurrencyTransferDetailsTest, AFailedOrRefusedReplyKeepsTheRowsAndSaysWhy)
{
    Load(FourOrders());
    Pick(outCombo, QStringLiteral("美元"));
    const QStringList shown = Shown();
    const QStringList sold = Items(outCombo);
    const QStringList bought = Items(inCombo);
    // Two of four rows means the filter is active, so the comparisons below would also notice a
    // filter that was lost.
    ASSERT_EQ(shown.size(), 2);
    for (const RefusedReplyTest::Case& c : RefusedReplyTest::Cases()) {
        SCOPED_TRACE(c.label);
        // A toast left by the previous case could otherwise pass for this one's.
        WidgetTest::CloseToasts("fund_record_failure");
        const int asked = TradeBackEnd::Get().At("/ccy_ordersIB").size();
        // The body carries empty lists, so a page that read it despite the refusal would lose its
        // rows and currencies and fail the checks below.
        RefusedReplyTest::Serve("/ccy_ordersIB", c, Orders({}));
        emit CTradeStep::GetInstance()->Signal_Exchange_Record_Refresh();
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/ccy_ordersIB", asked + 1));
        RefusedReplyTest::ExpectToldWhy("fund_record_failure", QStringLiteral("换汇记录"), c);
        EXPECT_EQ(Shown(), shown);
        EXPECT_EQ(Items(outCombo), sold);
        EXPECT_EQ(Items(inCombo), bought);
        EXPECT_EQ(outCombo->currentText(), QStringLiteral("美元"));
        EXPECT_TRUE(empty->isHidden());
    }
    WidgetTest::CloseToasts("fund_record_failure");
}

// The period's dates on a set clock (31 May), months clamped, and the query's event.
TEST_F(CurrencyTransferDetailsTest, PeriodsAndEvent)
{
    // Seven days back is 24 May; one month back would be 31 April and becomes the 30th; three
    // months back would be 31 February and becomes the 29th, 2024 being a leap year.
    const struct
    {
        const char* period;
        const char* from;
    } cases[] = {{"近一周", "2024-05-24"}, {"近一月", "2024-04-30"}, {"近三月", "2024-02-29"}};
    auto* query = page->findChild<QPushButton*>(QStringLiteral("button_query"));
    ASSERT_NE(query, nullptr);
    TradeBackEnd::Get().ServeJson("/ccy_ordersIB", FourOrders());
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        dateCombo->setCurrentText(QString::fromUtf8(c.period));
        QTest::mouseClick(query, Qt::LeftButton);
        // Nothing is loaded beforehand, so the count of clicks is also the count of requests.
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/ccy_ordersIB", ++sent));
        const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/ccy_ordersIB");
        EXPECT_EQ(form.value("from_date"), c.from);
        EXPECT_EQ(form.value("to_date"), "2024-05-31");
        EXPECT_EQ(form.value("token"), "login-tok");
        // Taking the events also empties the record, so each pass sees just the event of its own
        // click.
        const auto events = WidgetTest::TakeAnalyticsEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].value("event").toString(), "original_currency");
        const QJsonObject properties = events[0].value("properties").toObject();
        // Both filters stand at "全部", as no pass picks a currency.
        EXPECT_EQ(properties.value("click_text").toString(), "全部、全部");
        EXPECT_EQ(properties.value("click_name").toString(), QString::fromUtf8(c.period));
    }
}

} // namespace

namespace {

using namespace TradeWindowTest;

// The IB menu's "货币兑换" group opens both pages in the trade window, each loading its
// data as it is shown; no placeholder is left for them.
TEST(CurrencyPagesInTradeWindow, MenuEntriesShowThePages)
{
    StartIB();
    // The installed handler keeps a pointer to this object. Being declared before the window, it
    // is destroyed after it.
    Rates rates;
    rates.Set("USD", "HKD", {"7.8"});
    rates.Install();
    TradeBackEnd::Get().ServeJson("/ccy_exchangesIB", StandardHoldings());
    TradeBackEnd::Get().ServeJson("/ccy_ordersIB", FourOrders());
    CTradeMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* tree = window.findChild<CNaviTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    const auto menu = MenuTexts(window);
    ASSERT_EQ(menu[2].first, QStringLiteral("货币兑换"));
    // The group is clicked first so that its entries can be clicked below; the event loop then
    // runs once to let the tree settle.
    ClickRow(tree, EntryIndex(tree, 2));
    QApplication::processEvents();

    const struct
    {
        int row;
        const char* page;
        const char* path;
    } entries[] = {{0, "CurrencyTransfer", "/ccy_exchangesIB"}, {1, "CurrencyTransferDetails", "/ccy_ordersIB"}};
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.page);
        ClickRow(tree, EntryIndex(tree, 2, entry.row));
        QWidget* shown = window.GetCustomWidget(TradeMainLayout_Center);
        ASSERT_NE(shown, nullptr);
        // The runtime class name shows which page sits in the centre without casting to either
        // type.
        EXPECT_STREQ(shown->metaObject()->className(), entry.page);
        EXPECT_NE(shown, window.Placeholder());
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(TradeBackEnd::Get().WaitFor(entry.path));
    }
    auto* details = qobject_cast<CurrencyTransferDetails*>(window.GetSubWidget(SubMenu_ExchangeRecord));
    ASSERT_NE(details, nullptr);
    auto* table = details->findChild<QTableView*>(QStringLiteral("data_table"));
    // The answer is the same whatever dates are asked for, so four rows are expected although no
    // clock is set on this page.
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->model()->rowCount() == 4; }, 10000));
    window.close();
}

} // namespace
