/*
 * Builds the views of today's orders and today's deals for account kinds 0 to 3 against a stub
 * trading back end and checks columns, row data, empty prompts, cancel confirmation and cancel
 * requests. Data takes the whole path: the account is started, the back end is given JSON, and the
 * view's sender loads it into rows and records paired by index. Click tests look at the far end,
 * the form posted to the cancel path and the analytics event. Events and the current trade step
 * outlive a test, so the fixture drains and resets them.
 */
#include "EmptyPrompt.h"
#include "FrameTestSupport.h"
#include "ModalAnswerer.h"
#include "OrderConfirmationSupport.h"
#include "RecordsTestSupport.h"
#include "TodayDealView.h"
#include "TodayEntrustView.h"
#include "TradeModes.h"
#include "TradeOrderPopupWnd.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace RecordsTest;
using OrderConfirmationTest::ButtonText;
using OrderConfirmationTest::FilledRows;
using OrderConfirmationTest::VisibleRows;

QStringList Trimmed(const QStringList& texts)
{
    QStringList out;
    for (const QString& text : texts)
        out << text.trimmed();
    return out;
}

class TodayViews : public ::testing::Test
{
protected:
    void TearDown() override
    {
        WidgetTest::TakeAnalyticsEvents();
        CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
    }

    // A view of the account kind filled with the kind's orders through its sender.
    std::unique_ptr<TodayEntrustView> LoadedOrders(int kind)
    {
        // The account has to be started before the view is built, because a new view takes its
        // columns and model from the current kind.
        StartAccount(kind);
        TradeBackEnd::Get().ServeJson(PathsOf(kind).todayOrders, {{"list", OrdersOf(kind)}});
        auto view = std::make_unique<TodayEntrustView>();
        // EXPECT and not ASSERT: the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(LoadThrough(*view, &TodayEntrustView::reqTodayAll));
        EXPECT_EQ(view->Rows().size(), OrdersOf(kind).size());
        // Drops what loading may have logged, so that a test's first Events() call holds just what
        // its own clicks caused.
        WidgetTest::TakeAnalyticsEvents();
        return view;
    }

    static QStringList Events() { return WidgetTest::TakeEventTexts({"price_type", "contract"}); }
};

// Kind 3 has an extra 40-pixel column at index 1, which moves the code column from 1 to 2; its
// orders have 12 columns instead of 10 and its deals 9 instead of 8.
TEST_F(TodayViews, ColumnsAndWidthsPerAccountKind)
{
    const struct
    {
        int kind;
        bool orders;
        int columns;
        QVector<QPair<int, int>> widths;
        const char* modelClass;
    } cases[] = {
        {0, true, 10, {{0, 31}, {8, 50}}, "TodayEntrustMode"},
        {2, true, 10, {{0, 31}, {8, 50}}, "TodayEntrustMode"},
        {3, true, 12, {{0, 31}, {1, 40}, {10, 50}}, "TodayEntrustModeST"},
        {1, false, 8, {{0, 31}}, "OrderMode"},
        {3, false, 9, {{0, 31}, {1, 40}}, "OrderModeST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.orders ? " orders" : " deals"));
        StartAccount(c.kind);
        std::unique_ptr<CBaseRecordView> view;
        if (c.orders)
            view = std::make_unique<TodayEntrustView>();
        else
            view = std::make_unique<TodayDealView>();
        ASSERT_NE(view->Sender(), nullptr);
        EXPECT_EQ(view->Model()->columnCount(), c.columns);
        EXPECT_EQ(view->Headers().size(), c.columns);
        EXPECT_STREQ(view->Model()->metaObject()->className(), c.modelClass);
        // The model is a child of the view and goes with it. The painter has no parent and
        // setItemDelegate takes no ownership, so Qt's object tree does not delete it.
        EXPECT_EQ(view->Model()->parent(), view.get());
        EXPECT_EQ(view->Painter()->parent(), nullptr);
        EXPECT_EQ(view->Painter()->Columns(), c.columns);
        EXPECT_EQ(view->Table()->itemDelegate(), view->Painter());
        for (const auto& [column, width] : c.widths)
            EXPECT_EQ(view->Table()->columnWidth(column), width) << column;
        EXPECT_EQ(view->Headers().value(c.kind == 3 ? 2 : 1), QStringLiteral("代码"));
        if (c.orders) {
            EXPECT_EQ(view->Headers().value(c.columns - 2), QStringLiteral("操作"));
        }
    }
}

// Spread over a wide page, every titled column of today's deals reads whole: the last one,
// 成交时间, keeps its own width instead of shrinking as an empty filler would.
TEST_F(TodayViews, EveryTitledDealColumnReadsWholeAtAnyWidth)
{
    for (const int kind : {1, 3}) {
        for (const int width : {900, 1600}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << width << " px");
            StartAccount(kind);
            TodayDealView view;
            view.resize(width, 300);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            QHeaderView* header = view.Table()->horizontalHeader();
            const QFontMetrics metrics = header->fontMetrics();
            for (int column = 0; column < view.Headers().size(); ++column) {
                const QString title = view.Headers().value(column);
                if (title.isEmpty())
                    continue;
                EXPECT_GT(header->sectionSize(column), metrics.horizontalAdvance(title)) << title.toStdString();
            }
            EXPECT_EQ(view.Headers().last(), QStringLiteral("成交时间"));
            EXPECT_GT(header->sectionSize(view.Headers().size() - 1), metrics.horizontalAdvance(QStringLiteral("10:30:00")));
        }
    }
}

// Listeners of SigDataRows hear the new count while the model still holds the old rows. Whoever
// handles the signal must use its argument and not ask the model.
TEST_F(TodayViews, RowCountComesBeforeTheTableChanges)
{
    StartAccount(0);
    TodayDealView deals;
    TodayEntrustView orders;
    // A functor connected without a context object runs directly inside the emit, so rowCount() is
    // the model's state at that very moment.
    const auto watch = [](CBaseRecordView& view, QVector<QPair<int, int>>& seen) {
        QObject::connect(&view, &CBaseRecordView::SigDataRows,
                         [&view, &seen](int count) { seen.append({count, view.Model()->rowCount()}); });
    };
    QVector<QPair<int, int>> dealsSeen;
    QVector<QPair<int, int>> ordersSeen;
    watch(deals, dealsSeen);
    watch(orders, ordersSeen);

    const QStringList deal = {"HKEX", "00700", "腾讯控股", "350.200", "100", "买入", "已成交", ""};
    deals.slotGetDatas({deal, deal});
    // isVisibleTo asks whether the prompt would show if the view did; the view itself is never
    // shown here, so isVisible would be false either way.
    EXPECT_FALSE(deals.Prompt()->isVisibleTo(&deals));
    EXPECT_EQ(deals.Table()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(deals.Model()->data(deals.Model()->index(0, 7)).toString(), QStringLiteral("----"));
    deals.slotGetDatas({});
    EXPECT_TRUE(deals.Prompt()->isVisibleTo(&deals));
    EXPECT_EQ(deals.Table()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(deals.Prompt()->findChild<QLabel*>(QStringLiteral("text_label"))->text(), QStringLiteral("暂无成交"));
    // First call: 2 announced while the model had 0 rows. Second call: 0 announced while the 2 old
    // rows were still there.
    EXPECT_EQ(dealsSeen, (QVector<QPair<int, int>>{{2, 0}, {0, 2}}));

    orders.slotGetDatas({}, {});
    EXPECT_EQ(ordersSeen, (QVector<QPair<int, int>>{{0, 0}}));
    EXPECT_TRUE(orders.Prompt()->isVisibleTo(&orders));
    EXPECT_EQ(orders.Prompt()->findChild<QLabel*>(QStringLiteral("text_label"))->text(), QStringLiteral("暂无委托"));
}

// Kind 3 loads its deals from the same path as its orders; the deals request carries the form
// field category with the value 1.
TEST_F(TodayViews, StopOrdersOfStTakeTallerRowsAndDealsComeThroughTheSender)
{
    const std::unique_ptr<TodayEntrustView> view = LoadedOrders(3);
    // Row 1 holds a price and a trigger, "360.25,361", which are painted on two lines and need 40
    // pixels instead of 26.
    const QVector<int> expected = {26, 40, 26, 26, 26};
    for (int row = 0; row < expected.size(); ++row)
        EXPECT_EQ(view->Table()->rowHeight(row), expected[row]) << row;
    // The first cell carries the market and, after the comma, the place in a linked pair: 0 for
    // the upper row, 1 for the lower.
    EXPECT_EQ(view->Rows().at(0).value(0), QStringLiteral("HKEX,0"));
    EXPECT_EQ(view->Rows().at(1).value(0), QStringLiteral("HKEX,1"));
    EXPECT_EQ(view->Rows().at(1).value(5), QStringLiteral("360.25,361"));

    TradeBackEnd::Get().ServeJson(PathsOf(3).todayOrders, {{"list", StOrders()}});
    TodayDealView deals;
    ASSERT_TRUE(LoadThrough(deals, &TodayDealView::reqTodayDeal));
    EXPECT_EQ(TradeBackEnd::Get().LastForm(PathsOf(3).todayOrders).value(QStringLiteral("category")),
              QStringLiteral("1"));
    ASSERT_EQ(deals.Rows().size(), 5);
    EXPECT_EQ(deals.Rows().at(0).size(), 9);
    EXPECT_EQ(deals.Model()->data(deals.Model()->index(2, 5)).toString(), QStringLiteral("0张"));
}

// The popup is filled from the row texts, the record and, for a linked order, its partner:
// clicking either leg of the S-1 and S-2 pair gives the same eleven rows. Decimals depend on the
// contract: 360.25 becomes 360.250 for the share, 16500 stays whole for HSI, and GC keeps one,
// 2050.7.
TEST_F(TodayViews, CancelConfirmationIsFilledFromTheRecords)
{
    struct Case
    {
        const char* label;
        int kind;
        int row;
        QStringList rows;
        QString key;
    };
    const std::vector<Case> cases = {
        {"standard limit order, 3 decimals", 0, 0,
         {"方向:买入", "代码:00700", "名称:腾讯控股", "委托价:350.200", "数量:1,000"}, "D1"},
        {"market order", 0, 2, {"方向:买入", "代码:00005", "名称:汇丰控股", "委托价:市价", "数量:400"}, "D3"},
        {"ST stop-limit leg with its take-profit partner", 3, 1,
         {"订单类型:限价盘", "订单类型:止损限价盘", "方向:买入", "代码:00700", "名称:腾讯控股", "止盈委托价:420.500",
          "止损委托价:360.250", "止损触发价:361.000", "数量:2", "有效期限:撤单前有效", "产品类型:差价合约"},
         "S-2,S-1"},
        {"ST take-profit leg with its stop-loss partner", 3, 0,
         {"订单类型:限价盘", "订单类型:止损限价盘", "方向:买入", "代码:00700", "名称:腾讯控股", "止盈委托价:420.500",
          "止损委托价:360.250", "止损触发价:361.000", "数量:2", "有效期限:撤单前有效", "产品类型:差价合约"},
         "S-1,S-2"},
        {"HSI futures: no decimals", 3, 2,
         {"订单类型:限价盘", "方向:买入", "代码:HSI2403", "名称:恒指2403", "止盈委托价:16500", "数量:2",
          "有效期限:撤单前有效", "产品类型:期货"},
         "S-3"},
        {"GC futures: one decimal", 3, 3,
         {"方向:买入", "代码:GC2404", "名称:黄金2404", "委托价:2050.7", "数量:2", "产品类型:期货"}, "S-4"},
        {"ST market order", 3, 4, {"方向:买入", "代码:AAPL", "名称:苹果", "委托价:市价", "数量:2", "产品类型:股票"},
         "S-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::unique_ptr<TodayEntrustView> view = LoadedOrders(c.kind);
        TradeOrderPopupWnd popup(4);
        view->FillCancelConfirm(popup, view->Rows().at(c.row), view->Records().at(c.row));
        QStringList shown;
        // The contract size row is taken out of the comparison and only its presence is kept: its
        // value is not pinned here.
        bool contractSize = false;
        for (const QString& row : Trimmed(FilledRows(popup))) {
            if (row.startsWith(QStringLiteral("合约规模:")))
                contractSize = true;
            else
                shown << row;
        }
        EXPECT_EQ(shown, c.rows);
        // Futures must show a contract size and the other products must not, so the flag is
        // checked in both directions.
        EXPECT_EQ(contractSize, c.rows.contains(QStringLiteral("产品类型:期货")));
    }
}

TEST_F(TodayViews, PartnerMissingShowsOnlyTheClickedLeg)
{
    const std::unique_ptr<TodayEntrustView> view = LoadedOrders(3);
    QVector<QStringList> rows = view->Rows();
    QVector<EntrustInfos> records = view->Records();
    // Row texts and records are matched by index, so both lists lose the same entry; removing it
    // from the rows alone would pair the texts of S-2 with the record of S-1.
    rows.remove(0);
    records.remove(0);
    view->slotGetDatas(rows, records);
    // With the first leg gone S-2 moves up to row 0, while the number no longer in the table and
    // the null one both give -1.
    EXPECT_EQ(view->findEntrustRow(QStringLiteral("S-1")), -1);
    EXPECT_EQ(view->findEntrustRow(QStringLiteral("S-2")), 0);
    EXPECT_EQ(view->findEntrustRow(QString()), -1);
    TradeOrderPopupWnd popup(4);
    view->FillCancelConfirm(popup, rows.at(0), records.at(0));
    const QStringList shown = Trimmed(FilledRows(popup));
    EXPECT_TRUE(shown.contains(QStringLiteral("止损委托价:360.250")));
    EXPECT_TRUE(shown.contains(QStringLiteral("止损触发价:361.000")));
    EXPECT_TRUE(shown.filter(QStringLiteral("止盈")).isEmpty()) << shown.join('|').toStdString();
}

// Clicks on the table: what reaches the cancel path of the back end, and the events.
TEST_F(TodayViews, ClicksCancelThroughTheBackEnd)
{
    struct Case
    {
        const char* label;
        int kind;
        int row;
        int column; // -1: the operation column
        bool doubleClick;
        QString key; // empty: nothing may happen
        QString event;
    };
    // Each case runs on a freshly loaded view. A double-click cancels from a name cell where a
    // single click does nothing, and an order whose flag is 0 reacts to neither.
    const std::vector<Case> cases = {
        {"standard: the operation cell", 0, 0, -1, false, "D1", "trade_cancel:限价单:00700"},
        {"standard: a double-click on the name", 0, 0, 2, true, "D1", "trade_cancel:限价单:00700"},
        {"IB: the operation cell", 2, 2, -1, false, "D3", "trade_cancel:市价单:00005"},
        {"filled order: flag 0", 0, 1, -1, false, "", ""},
        {"filled order: flag 0, double-click", 0, 1, 2, true, "", ""},
        {"another column, one click", 0, 0, 2, false, "", ""},
        {"ST linked stop-limit", 3, 1, -1, false, "S-2,S-1", "trade_cancel:止损限价盘:00700"},
        {"ST futures, double-click on the name", 3, 2, 3, true, "S-3", "trade_cancel:限价盘:HSI2403"},
        {"ST market order", 3, 4, -1, false, "S-5", "trade_cancel:市价单:AAPL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<TodayEntrustView> view = LoadedOrders(c.kind);
        view->resize(1000, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Loading the orders has left requests on the server; once cleared, what is recorded from
        // here on comes from the clicks.
        TradeBackEnd::Get().server.clearRequests();

        QStringList popupRows;
        WidgetTest::ModalAnswerer answerer([&popupRows](QWidget* dialog) {
            if (auto* popup = qobject_cast<TradeOrderPopupWnd*>(dialog)) {
                popupRows = VisibleRows(popup);
                if (QPushButton* confirm = ButtonText(popup, "确定撤单"))
                    confirm->click();
            }
            if (dialog->isVisible())
                dialog->close();
        });
        const int column = c.column < 0 ? view->Headers().size() - 2 : c.column;
        // visualRect gives viewport coordinates, and a table takes its mouse events on the
        // viewport, so the clicks go there and not to the table.
        QWidget* cells = view->Table()->viewport();
        const QPoint at = view->Table()->visualRect(view->Model()->index(c.row, column)).center();
        // A user's double-click: a click, then the double-click event.
        QTest::mouseClick(cells, Qt::LeftButton, {}, at);
        if (c.doubleClick)
            QTest::mouseDClick(cells, Qt::LeftButton, {}, at);

        const QByteArray cancelPath = PathsOf(c.kind).cancel;
        if (c.key.isEmpty()) {
            QTest::qWait(100); // nothing is asked or sent
            EXPECT_TRUE(answerer.seen.isEmpty());
            EXPECT_TRUE(TradeBackEnd::Get().At(cancelPath).isEmpty());
            EXPECT_TRUE(Events().isEmpty());
            continue;
        }
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(cancelPath));
        // One dialog, even for the double-click cases, where a plain click on the cell comes
        // first.
        EXPECT_EQ(answerer.seen.size(), 1);
        EXPECT_FALSE(popupRows.isEmpty());
        // Whole maps are compared, so an extra field fails too. A linked order sends both numbers
        // with the clicked one first, "S-2,S-1" for row 1.
        EXPECT_EQ(TradeBackEnd::Get().LastForm(cancelPath),
                  (QMap<QString, QString>{{"token", kLoginToken}, {"tradeToken", kTradeToken}, {"order_no", c.key}}));
        EXPECT_EQ(Events(), QStringList{c.event});
    }
}

// Three rows meet two records: row 1 has a record but ends after its second cell, row 2 is
// complete but has no record. Both slots must put up with either gap and ask nothing.
TEST_F(TodayViews, RowsWithoutRecordsOrOperationCellsCancelNothing)
{
    StartAccount(0);
    TodayEntrustView view;
    view.resize(1000, 300);
    view.show();
    // A short row with its record, then a full row without one.
    EntrustInfos record;
    record.orderNo = "D9";
    const QStringList full = {"HKEX", "00700", "a", "1", "1", "买入", "已报", "10:00:00", "1", ""};
    view.slotGetDatas({full, {"HKEX", "00700"}, full}, {record, record});
    WidgetTest::ModalAnswerer answerer;
    for (int row : {1, 2}) {
        view.slotViewClicked(view.Model()->index(row, 8));
        view.slotViewDoubleClicked(view.Model()->index(row, 1));
    }
    QTest::qWait(50); // nothing is asked
    EXPECT_TRUE(answerer.seen.isEmpty());

    EXPECT_TRUE(Events().isEmpty());
}

} // namespace
