/*
 * Checks the page of deposits and withdrawals: its table rows, direction filter, query dates, and
 * what it keeps when a reply fails. The fixture logs in, builds a page with a fixed today and
 * looks up its widgets; Load then serves a reply, asks for it through the trade step's signal and
 * waits until the rows have arrived. Account kind 3 has an endpoint of its own and the other kinds
 * share one, so several tests run for kinds 0 and 3. Two separate tests cover the text form of the
 * dates sent, one of them by running the other under an Arabic locale.
 */
#include "BankTransferDetails.h"
#include "CGetTradeClientToken.h"
#include "CTradeStep.h"
#include "FrameTestSupport.h"
#include "RecordDatesSupport.h"
#include "RecordPeriod.h"
#include "LogRecorder.h"
#include "RefusedReplySupport.h"
#include "TradeBackEnd.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using WidgetTrade::TradeBackEnd;

// One record as the back end sends it. In these tests type "1" goes with a deposit and "2" with a
// withdrawal; the time is the same for all records, so rows are told apart by id.
QJsonObject Cash(const char* id, const char* type, const char* title, const char* money, const char* ccy,
                 const char* status)
{
    return {{"id", id}, {"type", type}, {"title", QString::fromUtf8(title)}, {"money", money}, {"ccy", ccy},
            {"status", status}, {"create_time", "2024-05-30 10:00:00"}};
}

// One record for each status word: Y is shown as "已入金", N as "审核中" and REJ as "已驳回". JPY is the
// code that has no currency name, and 20000 needs grouping while 7 only needs its decimals.
QJsonObject ThreeRecords()
{
    return {{"list", QJsonArray{Cash("C1", "1", "入金", "1234.5", "HKD", "Y"), Cash("C2", "2", "出金", "20000", "USD", "N"),
                                 Cash("C3", "2", "出金", "7", "JPY", "REJ")}}};
}

// The page of each account kind against its back end on loopback, on 31 May 2024.
class BankTransferDetailsTest : public ::testing::Test
{
protected:
    // Must come before any other fixture method, since it sets the widget pointers. These belong
    // to the page and dangle once it is reset, until the next Open.
    void Open(int kind)
    {
        TradeBackEnd::Get().StartTest(WidgetTrade::Account(kind, "login-tok"));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken("trade-tok");
        WidgetTest::TakeAnalyticsEvents();
        page = std::make_unique<BankTransferDetails>();
        page->resize(747, 500);
        // A fixed today makes the period dates predictable; 31 May also has no counterpart in
        // April or February, which the period test uses.
        page->SetClock([] { return QDate(2024, 5, 31); });
        table = page->findChild<QTableView*>(QStringLiteral("data_table"));
        typeCombo = page->findChild<QComboBox*>(QStringLiteral("combo_type"));
        empty = page->findChild<QToolButton*>(QStringLiteral("empty_button"));
        ASSERT_TRUE(table && typeCombo && empty);
    }

    static const char* PathOf(int kind) { return kind == 3 ? "/cashIoST" : "/cashIo"; }

    // Serves the reply and returns once the page has handled it. A reply with rows counts as
    // handled when there was one insertion signal per record, so three records need three signals
    // and a bulk insertion would time out. For an empty list the sign is that the empty mark has
    // left the top edge, which tells something only if this page has not placed the mark before.
    void Load(int kind, const QJsonObject& reply)
    {
        const int before = TradeBackEnd::Get().At(PathOf(kind)).size();
        const int rows = reply.value("list").toArray().size();
        // The spy is attached before the signal goes out so that no insertion is missed, and to
        // the source model because the direction filter can hide new rows from the table's own
        // model.
        QSignalSpy inserted(Source(), &QAbstractItemModel::rowsInserted);
        TradeBackEnd::Get().ServeJson(PathOf(kind), reply);
        emit CTradeStep::GetInstance()->Signal_Money_Detail();
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(PathOf(kind), before + 1));
        // Handled: the reply's rows came in, or for none, the empty mark was placed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows > 0 ? inserted.count() == rows : empty->y() > 0; }));
    }

    // The model that holds all records: the one beneath the proxy, or the table's own model if it
    // has no proxy.
    QAbstractItemModel* Source() const
    {
        auto* proxy = qobject_cast<QAbstractProxyModel*>(table->model());
        return proxy ? proxy->sourceModel() : table->model();
    }

    // Reads through the table's model, so row numbers count only the rows that pass the filter.
    QStringList Row(int row) const
    {
        QStringList texts;
        for (int column = 0; column < 6; ++column)
            texts << table->model()->index(row, column).data().toString();
        return texts;
    }

    std::unique_ptr<BankTransferDetails> page;
    QTableView* table = nullptr;
    QComboBox* typeCombo = nullptr;
    QToolButton* empty = nullptr;
};

// Rows of either back end with direction and status words, the currency's name (empty
// for a code without one), grouped amounts, and the serial column per account kind.
TEST_F(BankTransferDetailsTest, RowsOfEachBackEnd)
{
    for (int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        Open(kind);
        Load(kind, ThreeRecords());
        ASSERT_EQ(table->model()->rowCount(), 3);
        EXPECT_EQ(Row(0), QStringList({"C1", "2024-05-30 10:00:00", "入金", "港元", "1,234.50", "已入金"}));
        EXPECT_EQ(Row(1), QStringList({"C2", "2024-05-30 10:00:00", "出金", "美元", "20,000.00", "审核中"}));
        EXPECT_EQ(Row(2), QStringList({"C3", "2024-05-30 10:00:00", "出金", "", "7.00", "已驳回"}));
        // Kind 2 hides the serial column in the view only; the model still delivers "C1", which is
        // why the row texts above are the same for each kind.
        EXPECT_EQ(table->isColumnHidden(0), kind == 2);
        EXPECT_EQ(table->model()->index(0, 4).data(Qt::TextAlignmentRole).toInt(),
                  int(Qt::AlignRight | Qt::AlignVCenter));
        EXPECT_EQ(table->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("存/取款流水号"));
        EXPECT_FALSE(table->horizontalHeader()->isSortIndicatorShown());
        EXPECT_TRUE(empty->isHidden());
        const QMap<QString, QString> form = TradeBackEnd::Get().LastForm(PathOf(kind));
        EXPECT_EQ(form.value("token"), "login-tok");
        EXPECT_EQ(form.value("tradeToken"), "trade-tok");
        // Without a chosen direction the query asks for type 0, both directions.
        EXPECT_EQ(form.value("type"), "0");
        // Drops the page before the next Open, where the assignment would otherwise build the new
        // page while the old one still exists.
        page.reset();
    }
}

// "出金" shows only withdrawals and the next query asks for them (type 2); "全部" shows all.
TEST_F(BankTransferDetailsTest, DirectionFilterAndType)
{
    Open(1);
    Load(1, ThreeRecords());
    ASSERT_EQ(typeCombo->count(), 3);
    // setCurrentText does not emit textActivated, which Qt keeps for choices by the user, so the
    // test emits it itself.
    typeCombo->setCurrentText(QStringLiteral("出金"));
    emit typeCombo->textActivated(QStringLiteral("出金"));
    ASSERT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(Row(0)[0], "C2");
    QSignalSpy refilled(Source(), &QAbstractItemModel::rowsInserted);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("button_query")), Qt::LeftButton);
    // Two requests in all, the one from Load and the one from this click: choosing the direction
    // filtered the present rows without asking the back end.
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/cashIo", 2));
    EXPECT_EQ(TradeBackEnd::Get().LastForm("/cashIo").value("type"), "2");
    // The back end still serves all three records, so three rows enter the source model while the
    // filter lets only the two withdrawals through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return refilled.count() == 3; }));
    // The filter and the combo stay over a new reply.
    EXPECT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(typeCombo->count(), 3);
    typeCombo->setCurrentText(QStringLiteral("全部"));
    emit typeCombo->textActivated(QStringLiteral("全部"));
    EXPECT_EQ(table->model()->rowCount(), 3);
}

TEST_F(BankTransferDetailsTest, EmptyReplyAndPeriods)
{
    Open(0);
    Load(0, {{"list", QJsonArray()}});
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_FALSE(empty->isHidden());
    // The mark is centred in the space below the header: header + (page - header - mark) / 2
    // equals the expression below. With a page of 500, a header of 100 and a mark of 60, for
    // example, y is 270.
    const int header = page->findChild<QWidget*>(QStringLiteral("widget_header"))->height();
    EXPECT_EQ(empty->y(), (page->height() - empty->height() + header) / 2);

    // Counted back from 31 May 2024: a week is seven days, while months keep the day where they
    // can. April ends on the 30th and February 2024 on the 29th, so both month periods are cut to
    // the last day.
    const struct
    {
        const char* period;
        const char* from;
    } cases[] = {{"近一周", "2024-05-24"}, {"近一月", "2024-04-30"}, {"近三月", "2024-02-29"}};
    auto* dates = page->findChild<QComboBox*>(QStringLiteral("combo_date"));
    // Counts the requests so far, beginning with the empty reply's. Each period must add exactly
    // one, so changing the period by itself sends nothing; the request comes from the signal in
    // Load.
    int sent = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        dates->setCurrentText(QString::fromUtf8(c.period));
        // Each period's answer has a row of its own, so that its arrival shows.
        Load(0, {{"list", QJsonArray{Cash(c.period, "1", "入金", "1", "HKD", "Y")}}});
        ASSERT_EQ(table->model()->rowCount(), 1);
        EXPECT_EQ(Row(0).value(0), QString::fromUtf8(c.period));
        ASSERT_EQ(TradeBackEnd::Get().At("/cashIo").size(), ++sent);
        const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/cashIo");
        EXPECT_EQ(form.value("from_trade_date"), c.from);
        EXPECT_EQ(form.value("to_trade_date"), "2024-05-31");
    }
    // A failed reply keeps what was shown.
    Load(0, ThreeRecords());
    TradeBackEnd::Get().Serve("/cashIo", KestTest::HttpReply::dropped());
    // Has to exist before the request. A lost reply changes no row that could be waited for, so
    // the logged warning is the sign that the page has handled it.
    KestTest::LogRecorder log;
    emit CTradeStep::GetInstance()->Signal_Money_Detail();
    // The loop ends with four requests; the Load of three records is the fifth and the dropped one
    // the sixth, hence sent + 2.
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/cashIo", sent + 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.Messages(QtWarningMsg).filter("transfer details").isEmpty(); }));
    EXPECT_EQ(table->model()->rowCount(), 3);

}

// Only an accepted reply replaces the rows, at either back end: a refused one (a negative
// status too, and with an empty list) or a lost one leaves the rows and the direction
// choices as they were, and a toast over the page says why.
TEST_F(BankTransferDetailsTest, AFailedOrRefusedReplyKeepsTheRowsAndSaysWhy)
{
    for (const int kind : {0, 3}) {
        Open(kind);
        Load(kind, ThreeRecords());
        for (const RefusedReplyTest::Case& c : RefusedReplyTest::Cases()) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << c.label);
            // Removes the toast of the case before, so that the message checked below belongs to
            // this refusal.
            WidgetTest::CloseToasts("fund_record_failure");
            const int asked = TradeBackEnd::Get().At(PathOf(kind)).size();
            // The refused reply carries an empty list: a page that took it would lose its three
            // rows and show the empty mark.
            RefusedReplyTest::Serve(PathOf(kind), c, {{"list", QJsonArray()}});
            emit CTradeStep::GetInstance()->Signal_Money_Detail();
            ASSERT_TRUE(TradeBackEnd::Get().WaitFor(PathOf(kind), asked + 1));
            RefusedReplyTest::ExpectToldWhy("fund_record_failure", QStringLiteral("资金明细"), c);
            ASSERT_EQ(table->model()->rowCount(), 3);
            EXPECT_EQ(Row(0).value(0), "C1");
            EXPECT_TRUE(empty->isHidden());
            EXPECT_EQ(typeCombo->count(), 3);
        }
        WidgetTest::CloseToasts("fund_record_failure");
        page.reset();
    }
}

// Near three months asked first, then the week: the slower answer to the first query never
// fills the table under the week, at either back end.
TEST_F(BankTransferDetailsTest, OnlyTheLatestQueryFillsTheTable)
{
    for (const int kind : {0, 3}) {
        SCOPED_TRACE(kind);
        Open(kind);
        // Answers by the period asked: the query from 2024-02-29 gets three rows after 900 ms, any
        // other gets the single row W1 at once. The differing row counts tell which answer filled
        // the table.
        TradeBackEnd::Get().Handle(PathOf(kind), [](const KestTest::HttpRequestRecord& request) {
            const bool threeMonths = request.form().value(QStringLiteral("from_trade_date")) == "2024-02-29";
            QJsonArray list{Cash("W1", "1", "入金", "10", "HKD", "Y")};
            if (threeMonths)
                list = QJsonArray{Cash("M1", "1", "入金", "1", "HKD", "Y"), Cash("M2", "1", "入金", "2", "HKD", "Y"),
                                  Cash("M3", "1", "入金", "3", "HKD", "Y")};
            KestTest::HttpReply reply = KestTest::HttpReply::json(
                QJsonDocument(QJsonObject{{"status", 0}, {"data", QJsonObject{{"list", list}}}}).toJson());
            reply.delayMs = threeMonths ? 900 : 0;
            return reply;
        });
        auto* period = page->findChild<QComboBox*>(QStringLiteral("combo_date"));
        period->setCurrentText(QStringLiteral("近三月"));
        emit CTradeStep::GetInstance()->Signal_Money_Detail();
        // The first query must have reached the back end before the second goes out, or the order
        // of the two would be open.
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(PathOf(kind), 1));
        period->setCurrentText(QStringLiteral("近一周"));
        emit CTradeStep::GetInstance()->Signal_Money_Detail();
        ASSERT_TRUE(QTest::qWaitFor([&] { return table->model()->rowCount() == 1; }, 30000));
        // Long enough for the first answer to have come and gone.
        QTest::qWait(1500);
        // The 1500 ms above outlast the 900 ms delay, so three rows starting with M1 here would
        // mean that the late answer had replaced the newer one.
        ASSERT_EQ(table->model()->rowCount(), 1);
        EXPECT_EQ(Row(0).value(0), "W1");
    }
}

// Today is the market's day, whatever zone the machine keeps.
TEST_F(BankTransferDetailsTest, TodayIsTheMarketsDay)
{
    RecordDatesTest::MachineDayApartFromMarket zone;
    // If both days were the same, the test would pass with either clock and prove nothing.
    ASSERT_TRUE(zone.Apart());
    Open(0);
    // Takes away the fixed day that Open has set, so the page works out today itself.
    page->SetClock({});
    Load(0, ThreeRecords());
    const QDate market = CMarketTime::Today(CMarketTime::Zone::China);
    const QMap<QString, QString> form = TradeBackEnd::Get().LastForm(PathOf(0));
    EXPECT_EQ(form.value("to_trade_date"), market.toString(Qt::ISODate));
    // No period was chosen, so this also checks that a new page starts with the last week.
    EXPECT_EQ(form.value("from_trade_date"), market.addDays(-7).toString(Qt::ISODate));
}

// Dates go out in ASCII digits whatever the system locale (a child run checks an Arabic one).
TEST(RecordPeriod, WireDatesInAsciiDigits)
{
    // The probed locale is empty in a normal run, which then checks the dates under the machine's
    // own locale. In the child run the assertion makes sure that the system locale really is
    // Arabic before the digits are compared.
    if (!RecordDatesTest::ProbedLocale().isEmpty()) {
        ASSERT_EQ(QLocale::system().language(), QLocale::Arabic) << "the child run's locale did not take";
    }
    EXPECT_EQ(RecordPeriod::WireText(QDate(2024, 5, 31)), QStringLiteral("2024-05-31"));
    EXPECT_EQ(RecordPeriod::FromWireText(QStringLiteral("2024-02-29")), QDate(2024, 2, 29));
    // 2024 is a leap year, so the 29th above is a real date, while the 30th must give an invalid
    // date and not roll over into March.
    EXPECT_FALSE(RecordPeriod::FromWireText(QStringLiteral("2024-02-30")).isValid());
}

// Passes the test above by its full name, so renaming that test means changing the text here too.
TEST(RecordPeriod, WireDatesInAsciiDigitsUnderAnArabicLocale)
{
    EXPECT_TRUE(RecordDatesTest::PassesUnderSystemLocale(QStringLiteral("RecordPeriod.WireDatesInAsciiDigits"),
                                                         QStringLiteral("ar_EG.UTF-8")));
}

} // namespace
