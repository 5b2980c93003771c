// The trade window's page as users size it, with the client's style sheet: at its own
// 1280 x 800 (1320 for the ST account), maximised on a 1366 x 768 screen and on a large one.
// The account figures stay in sight beside the order book, the order panel keeps its own
// height, the tables take the width they are given, clicks move nothing, and the stop panel
// takes no more of the positions' width than its own.
#include "CAccountWindow.h"
#include "CGetTradeClientToken.h"
#include "CGlobalSignal.h"
#include "CStyleSheet.h"
#include "CTradeHandicapWindow.h"
#include "CTradeOrderTableView.h"
#include "CTradeSubWindow.h"
#include "CTradeTableView.h"
#include "ModalAnswerer.h"
#include "Position.h"
#include "PositionWidget.h"
#include "RecordsTestSupport.h"
#include "TodayEntrustView.h"
#include "TradeTodayOrder.h"
#include "TradeWindowSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using WidgetTrade::TradeBackEnd;

QRect Placed(const QWidget* widget, const QWidget* in)
{
    return QRect(widget->mapTo(in, QPoint()), widget->size());
}

QJsonObject Held(const char* market, const char* symbol, const char* name, const char* qty, const char* cost,
                 const char* assetType = nullptr)
{
    QJsonObject record{{"market", market}, {"exchange", market}, {"symbol", symbol}, {"name", QString::fromUtf8(name)},
                       {"qty", qty}, {"avg_cost", cost}, {"rate", "1"}, {"avail_sell_qty", qty}, {"loan_percent", "50"}};
    if (assetType)
        record.insert(QStringLiteral("asset_type"), QLatin1String(assetType));
    return record;
}

class TradePageLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override
    {
        window.reset();
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qApp->setStyleSheet(QString());
    }

    // A level-two user of the kind with positions, trading 腾讯控股 (a ten-level book),
    // and its trade window at that size.
    void Open(int kind, const char* accountType, const QSize& size)
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QJsonObject account = WidgetTrade::Account(kind, "tok");
        account.insert(QStringLiteral("level"), QStringLiteral("2"));
        account.insert(QStringLiteral("account_type"), QLatin1String(accountType));
        TradeBackEnd::Get().StartTest(account);
        CGetTradeClientToken::GetInstance()->SetTradeClientToken("layout-trade");
        const bool st = kind == 3;
        QJsonArray products{Held("HKSE", "00700", "腾讯控股", "2000", "366.8", st ? "Stock" : nullptr),
                            Held("HKSE", "00005", "汇丰控股", "400", "61.3", st ? "Stock" : nullptr),
                            Held("NASDAQ", "AAPL", "苹果", "110", "181.995", st ? "Stock" : nullptr),
                            Held("HKSE", "01810", "小米集团-W", "-4000", "16.02", st ? "CfdOnStock" : nullptr),
                            Held("NASDAQ", "NVDA", "英伟达", "30", "120.5", st ? "Stock" : nullptr),
                            Held("HKSE", "09988", "阿里巴巴-SW", "500", "80.1", st ? "Stock" : nullptr)};
        const QJsonObject figures{{"products", products},      {"total_avail_cash", "114721.24"},
                                  {"avail_pp", "712731.58"},   {"used_pp", "345918.92"},
                                  {"total_asset_cash", "1192168.79"}, {"unrealized_margin_pl", "6277.49"},
                                  {"base_ccy_name", "港币"},    {"margin_pct", "17.5"},
                                  {"first_threshold", "10"},   {"second_threshold", "50"}};
        const char* const portfolioPaths[] = {"/portfolio", "/portfolio", "/portfolioIB", "/portfolioST"};
        TradeBackEnd::Get().ServeJson(portfolioPaths[kind], figures);
        TradeBackEnd::Get().ServeJson(RecordsTest::PathsOf(kind).todayOrders, QJsonObject{{"list", RecordsTest::OrdersOf(kind)}});
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("0700")));

        window = std::make_unique<CTradeMainWindow>();
        window->move(0, 0);
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        page = window->findChild<CTradeSubWindow*>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->PositionWnd()->findChildren<Position*>().size() == 6; }, 10000));
        // Prices arrive: the columns widen for their figures, as they do while markets trade.
        const std::pair<const char*, const char*> prices[] = {{"0700", "369.033"}, {"0005", "61.988"},
                                                              {"AAPL", "191.697"}, {"1810", "15.607"},
                                                              {"NVDA", "131.260"}, {"9988", "80.801"}};
        for (const auto& [code, price] : prices) {
            const QString market = QChar::fromLatin1(code[0]).isDigit() ? QStringLiteral("HKSE") : QStringLiteral("NASDAQ");
            page->PositionWnd()->updatePositionItemDyna(instrument_key(market, QLatin1String(code)), QLatin1String(price));
        }
        Settle();
    }

    // Lets the queued layout work (and the account column's own adjustment) run.
    void Settle() const
    {
        for (int round = 0; round < 5; ++round) {
            QTest::qWait(40);
            QApplication::processEvents();
        }
    }

    Position* Row(const char* code) const
    {
        for (Position* row : page->PositionWnd()->findChildren<Position*>())
            if (row->findChild<QLabel*>(QStringLiteral("label_code"))->text() == QLatin1String(code))
                return row;
        return nullptr;
    }

    QMap<QString, QRect> Areas() const
    {
        QMap<QString, QRect> areas;
        for (const char* name : {"TradeHandicap", "TradeAccount", "TradeOrder", "TradePosition", "TradeDelegate"})
            if (auto* area = page->findChild<QWidget*>(QLatin1String(name)))
                areas.insert(QLatin1String(name), Placed(area, window.get()));
        return areas;
    }

    // Every figure of the account column lies inside its area, with no scroll bar to reach it.
    void ExpectAccountFiguresInSight() const
    {
        CAccountWindow* account = page->AccountWnd();
        auto* scroll = account->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "the figures are below a scroll bar";
        int figures = 0;
        for (QLabel* value : account->findChildren<QLabel*>(QStringLiteral("value"))) {
            if (!value->isVisibleTo(account) || value->text().isEmpty())
                continue;
            ++figures;
            const QRect placed = Placed(value, scroll->viewport());
            EXPECT_TRUE(scroll->viewport()->rect().contains(placed))
                << value->text().toStdString() << " at " << placed.y() << ", area " << scroll->viewport()->height();
        }
        EXPECT_GE(figures, 8);
        // The book above them keeps its levels as far as the room allows, five at least.
        EXPECT_GE(page->HandicapWnd()->BuyTable()->model()->rowCount(), 5);
        EXPECT_TRUE(Placed(page->HandicapWnd(), window.get()).bottom() <= Placed(account, window.get()).top());
    }

    // The order panel at its own height: no box of it stretched.
    void ExpectOrderPanelAtItsOwnSize() const
    {
        QWidget* order = page->GetCustomWidget(TradeSubLayout_Order);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->height(), order->sizeHint().height());
        for (QWidget* box : order->findChildren<QWidget*>(QStringLiteral("stateWidet"))) {
            if (box->isVisible()) {
                EXPECT_LE(box->height(), box->sizeHint().height()) << "a stretched box";
            }
        }
    }

    // The positions' columns and today's orders reach across the width their areas have.
    void ExpectTablesAcrossTheirWidth() const
    {
        QWidget* header = page->PositionWnd()->findChild<QWidget*>(QStringLiteral("header_widget"));
        ASSERT_NE(header, nullptr);
        int right = 0;
        for (QPushButton* caption : header->findChildren<QPushButton*>())
            if (caption->isVisible())
                right = qMax(right, Placed(caption, window.get()).right());
        const QRect positions = Areas().value(QStringLiteral("TradePosition"));
        EXPECT_GE(right, positions.right() - 40) << "the positions end at " << right << " of " << positions.right();

        // Today's orders: the columns share the width, the empty last one stays narrow.
        QHeaderView* orders = page->TodayOrder()->EntrustView()->Table()->horizontalHeader();
        EXPECT_LE(orders->sectionSize(orders->count() - 1), 100)
            << "an empty strip of " << orders->sectionSize(orders->count() - 1) << " of " << orders->length();
    }

    std::unique_ptr<CTradeMainWindow> window;
    CTradeSubWindow* page = nullptr;
};

TEST_F(TradePageLayoutTest, TheAccountFiguresStayInSightBesideTheTenLevelBook)
{
    const struct
    {
        int kind;
        const char* accountType;
        QSize size;
    } cases[] = {
        {0, "M", {1280, 800}}, {0, "C", {1280, 800}}, {0, "M", {1366, 768}},
        {3, "M", {1320, 800}}, {3, "M", {1366, 768}}, {0, "M", {2560, 1440}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.accountType << " " << c.size.width() << "x"
                                        << c.size.height());
        Open(c.kind, c.accountType, c.size);
        ExpectAccountFiguresInSight();
    }
    // With room for it, the whole ten-level book.
    EXPECT_EQ(page->HandicapWnd()->BuyTable()->model()->rowCount(), 10);
    EXPECT_EQ(page->HandicapWnd()->SellTable()->model()->rowCount(), 10);
}

TEST_F(TradePageLayoutTest, MaximisedTheOrderPanelKeepsItsHeightAndTheTablesTakeTheWidth)
{
    for (const QSize size : {QSize(1366, 768), QSize(2560, 1440)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        Open(0, "M", QSize(1280, 800));
        const int orderHeight = page->GetCustomWidget(TradeSubLayout_Order)->height();
        window->resize(size);
        Settle();
        ExpectOrderPanelAtItsOwnSize();
        EXPECT_EQ(page->GetCustomWidget(TradeSubLayout_Order)->height(), orderHeight);
        ExpectTablesAcrossTheirWidth();
        // Today's orders take the height left below.
        const QRect today = Areas().value(QStringLiteral("TradeDelegate"));
        EXPECT_GE(today.bottom(), Placed(page, window.get()).bottom() - 1);
    }
}

TEST_F(TradePageLayoutTest, TabAndRowClicksMoveNothing)
{
    for (const QSize size : {QSize(1280, 800), QSize(2560, 1440)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        Open(0, "M", size);
        const QMap<QString, QRect> before = Areas();
        QTest::mouseClick(page->TodayOrder()->DealButton(), Qt::LeftButton);
        Settle();
        EXPECT_EQ(Areas(), before) << "after the tab";
        QTest::mouseClick(page->TodayOrder()->EntrustButton(), Qt::LeftButton);
        Settle();
        EXPECT_EQ(Areas(), before) << "after the tab back";
        Position* tencent = Row("00700");
        ASSERT_NE(tencent, nullptr);
        QTest::mouseClick(tencent, Qt::LeftButton);
        Settle();
        EXPECT_EQ(Areas(), before) << "after a position row";
    }
}

TEST_F(TradePageLayoutTest, TheStopPanelTakesOnlyItsOwnWidthFromThePositions)
{
    for (const QSize size : {QSize(1320, 800), QSize(1366, 768)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        Open(3, "M", size);
        // 止盈止损 of a position, as the user asks for it.
        Position* tencent = Row("00700");
        ASSERT_NE(tencent, nullptr);
        QTest::mouseClick(tencent, Qt::LeftButton);
        auto* stop = page->PositionWnd()->findChild<QPushButton*>(QStringLiteral("action_stop"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return stop->isVisible(); }, 2000));
        QTest::mouseClick(stop, Qt::LeftButton);
        WidgetTest::ModalAnswerer closer; // the reminder of waiting orders, if the back end tells one
        Settle();
        ASSERT_EQ(page->GetCustomWidget(TradeSubLayout_Order), page->ProfitLossPanel());
        QWidget* center = window->findChild<QWidget*>(QStringLiteral("TradeCenter"));
        ASSERT_NE(center, nullptr);
        EXPECT_TRUE(Placed(center, window.get()).contains(Placed(page, window.get())))
            << "the page is " << page->width() << " wide in " << center->width();
        const QRect positions = Areas().value(QStringLiteral("TradePosition"));
        EXPECT_TRUE(Placed(center, window.get()).contains(positions)) << "positions end at " << positions.right();
        // The stop panel's area is the panel's width: all the rest is the positions'.
        const QRect stopArea = Areas().value(QStringLiteral("TradeOrder"));
        EXPECT_EQ(stopArea.width(), page->ProfitLossPanel()->width());
        EXPECT_EQ(positions.left(), stopArea.right() + 1);
        EXPECT_EQ(positions.right(), Placed(page, window.get()).right());
        ExpectOrderPanelAtItsOwnSize();
    }
}

// At the smallest size the window allows, a chosen position's actions and a waiting order's
// 撤单 lie inside what their lists show, wherever the positions are scrolled to: nothing the
// user acts on is left behind a scroll bar.
TEST_F(TradePageLayoutTest, AtItsSmallestTheActionsAndTheCancelStayInSight)
{
    const struct
    {
        int kind;
        QStringList actions;
    } cases[] = {
        {0, {"action_cls14", "action_cls13", "action_cls12", "action_cls"}},
        {3, {"action_stop", "action_cls14", "action_cls13", "action_cls12", "action_cls"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        Open(c.kind, "M", QSize(1280, 800));
        window->resize(1, 1); // as far as the window gives way
        Settle();
        ASSERT_EQ(window->size(), window->minimumSize());
        EXPECT_LT(window->width(), 1200) << "the window no longer gives way below the size it opens at";

        PositionWidget* list = page->PositionWnd();
        Position* tencent = Row("00700");
        ASSERT_NE(tencent, nullptr);
        QTest::mouseClick(tencent, Qt::LeftButton);
        auto* all = list->findChild<QPushButton*>(QStringLiteral("action_cls"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return all->isVisible(); }, 2000));
        QScrollBar* sideways = list->horizontalScrollBar();
        for (const int scrolled : {sideways->minimum(), sideways->maximum()}) {
            sideways->setValue(scrolled);
            Settle();
            for (const QString& name : c.actions) {
                auto* action = list->findChild<QPushButton*>(name);
                ASSERT_NE(action, nullptr) << name.toStdString();
                EXPECT_TRUE(action->isVisible()) << name.toStdString();
                const QRect placed = Placed(action, list->viewport());
                EXPECT_TRUE(list->viewport()->rect().contains(placed))
                    << name.toStdString() << " at " << placed.left() << ".." << placed.right() << " of "
                    << list->viewport()->width() << ", scrolled " << scrolled;
            }
        }

        TodayEntrustView* orders = page->TodayOrder()->EntrustView();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !orders->Rows().isEmpty(); }, 10000));
        ASSERT_NE(orders->Rows()[0].value(orders->OperationColumn()), "0") << "the first order waits";
        CTradeTableView* table = orders->Table();
        const QRect cancel = table->visualRect(table->model()->index(0, orders->OperationColumn()));
        EXPECT_TRUE(table->viewport()->rect().contains(cancel))
            << "撤单 at " << cancel.left() << ".." << cancel.right() << " of " << table->viewport()->width();
    }
}

// A 1366 x 768 screen at 125 % holds 1,093 logical pixels across: the trade window of every
// account kind fits it at its smallest. There an ST order of some seven million in margin
// ("-7,392,000.00(买入)  -7,392,000.00(卖出)"), or of a hundred times that, leaves the order
// panel as wide as it was, its estimate whole (on two lines where one does not hold it), and
// the positions, 参考成本 last, inside the window.
TEST_F(TradePageLayoutTest, AtItsSmallestEveryKindFitsA1366ScreenAt125Percent)
{
    constexpr int kScreenWidth = 1093;
    for (int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        Open(kind, "M", QSize(1280, 800));
        window->resize(1, 1); // as far as the window gives way
        Settle();
        ASSERT_EQ(window->size(), window->minimumSize());
        EXPECT_LE(window->width(), kScreenWidth);
        if (kind != 3)
            continue;

        // The user picks 腾讯控股 among the positions, and orders its CFD.
        TradeBackEnd::Get().ServeJson("/portfolioSymbolST", {{"uic", "211"}, {"trade_as_cfd", "1"},
                                                             {"leverage_ratio", "5"}, {"avail_cfd_qty", "0"}});
        QSignalSpy figures(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_PortfolIOSymbolST);
        QTest::mouseClick(Row("00700"), Qt::LeftButton);
        ASSERT_TRUE(figures.wait(10000)) << "no figures of 00700";
        Settle();
        QWidget* order = page->OrderPanel();
        auto* product = order->findChild<QComboBox*>(QStringLiteral("productType"));
        product->setCurrentIndex(product->findText(QStringLiteral("差价合约")));
        const auto type = [](QLineEdit* edit, const QString& text) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
        };
        type(order->findChild<QLineEdit*>(QStringLiteral("PriceLineEdit")), QStringLiteral("369.6"));
        type(order->findChild<QLineEdit*>(QStringLiteral("NumHandLineEdit")), QStringLiteral("100"));
        const auto estimate = [order]() -> QLabel* {
            for (QLabel* label : order->findChildren<QLabel*>())
                if (label->isVisible() && label->text().contains(QStringLiteral("(买入)")))
                    return label;
            return nullptr;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return estimate() && estimate()->text().contains(QStringLiteral("7,392.00")); },
                                    10000))
            << "no estimate from the figures of 00700";
        Settle();
        const int panelWidth = order->width();
        const int windowWidth = window->width();
        // The user's seven million, then a hundred times that, whose line no longer fits.
        for (const auto& [quantity, figure] : {std::pair{"100000", "7,392,000.00"}, {"10000000", "739,200,000.00"}}) {
            SCOPED_TRACE(quantity);
            type(order->findChild<QLineEdit*>(QStringLiteral("NumHandLineEdit")), QLatin1String(quantity));
            Settle();
            QLabel* shown = estimate();
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->text().contains(QLatin1String(figure))) << shown->text().toStdString();
            EXPECT_EQ(order->width(), panelWidth) << "the order panel widened";
            EXPECT_EQ(window->width(), windowWidth) << "the window widened";
            const QStringList lines = shown->text().split(QLatin1Char('\n'));
            for (const QString& line : lines) {
                EXPECT_LE(shown->fontMetrics().horizontalAdvance(line), shown->width()) << line.toStdString();
            }
            const QRect text = shown->fontMetrics().boundingRect(QRect(0, 0, shown->width(), 1000), 0, shown->text());
            EXPECT_GE(shown->height(), text.height()) << "lines cut";
            EXPECT_TRUE(QRect(QPoint(), order->size()).contains(QRect(shown->mapTo(order, QPoint()), shown->size())));
            EXPECT_EQ(order->height(), order->sizeHint().height()) << "the panel did not take the lines' height";
        }

        // The positions end inside the window, and scrolled to their end 参考成本 shows whole.
        const QRect inside = Placed(window->findChild<QWidget*>(QStringLiteral("TradeCenter")), window.get());
        EXPECT_TRUE(inside.contains(Areas().value(QStringLiteral("TradePosition"))))
            << "positions end at " << Areas().value(QStringLiteral("TradePosition")).right() << " of " << inside.right();
        PositionWidget* list = page->PositionWnd();
        list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
        Settle();
        QPushButton* cost = nullptr;
        for (QPushButton* caption : list->findChildren<QPushButton*>())
            if (caption->text() == QStringLiteral("参考成本"))
                cost = caption;
        ASSERT_NE(cost, nullptr);
        EXPECT_TRUE(list->viewport()->rect().contains(Placed(cost, list->viewport())))
            << "参考成本 at " << Placed(cost, list->viewport()).left() << ".." << Placed(cost, list->viewport()).right()
            << " of " << list->viewport()->width();
    }
}

} // namespace
