// Pictures of the fast-trade panel's account tab and positions tab, and of the whole window
// with each of its tabs, per account kind under the default skin.
#include "CFastAccountInfo.h"
#include "CFastPosition.h"
#include "CFastPositionWidget.h"
#include "CFastTradeTabBar.h"
#include "CFastTradeWnd.h"
#include "FastTodayEntrustWidget.h"
#include "PictureCheck.h"
#include "RecordsTestSupport.h"
#include "CGetTradeClientToken.h"
#include "CGlobalVar.h"
#include "CStyleSheet.h"
#include "DelayRequest.h"
#include "QuoteApiLoopback.h"
#include "Screenshot.h"
#include "TradeBackEnd.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using WidgetTrade::TradeBackEnd;

// Builds one position of a portfolio reply. Quantities and prices are strings, a negative quantity
// such as "-200" gives a short position, and the rate is fixed at "1" unless extra replaces it.
// The name goes through fromUtf8 because the callers pass Chinese literals.
QJsonObject Held(const char* market, const char* symbol, const char* name, const char* qty, const char* cost,
                 const QJsonObject& extra = {})
{
    QJsonObject record{{"market", market}, {"symbol", symbol}, {"name", QString::fromUtf8(name)}, {"qty", qty},
                       {"avg_cost", cost}, {"rate", "1"}};
    // Merged last, so a field in extra adds to the basic ones and, under the same key, overwrites
    // them: {"rate", "7.8"} would replace the "1" above.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

// Indexed by account kind, 0 to 3. Kinds 0 and 1 share a path, so they differ only in the account
// that LogIn starts, not in where the reply is served.
const char* const kPortfolioPaths[] = {"/portfolio", "/portfolio", "/portfolioIB", "/portfolioST"};

// Each case logs a kind in with a canned reply, builds the widget, waits until the reply shows,
// checks the layout and saves a picture. The widget has to be built after LogIn, since its own
// request fetches the reply.
class FastTradeScreenshots : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QuoteCenterTest::QuoteApiLoopback::Instance().server().clearAnswers();
        TradeBackEnd::Get();
        // The pause belongs to a shared object and outlives this suite, so TearDownTestSuite puts
        // the default back for whatever runs next in the process.
        DelayRequest::getInstance()->setPause(std::chrono::milliseconds(10));
    }
    static void TearDownTestSuite() { DelayRequest::getInstance()->setPause(DelayRequest::kDefaultPause); }
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    // The style sheet is application-wide; clearing it keeps the skin from reaching later tests.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // Starts the back end for an account of this kind, sets the trade token and serves the reply
    // at the kind's portfolio path. The account type, "C" or "M", decides in AccountTabPerKind
    // whether the safety button is expected. A kind outside 0 to 3 would read past
    // kPortfolioPaths.
    static void LogIn(int kind, const char* accountType, const QJsonObject& reply)
    {
        QJsonObject account = WidgetTrade::Account(kind, "tok", QStringLiteral("演示证券"));
        account.insert(QStringLiteral("account_type"), QString::fromLatin1(accountType));
        account.insert(QStringLiteral("trade_account"), QStringLiteral("80012345"));
        TradeBackEnd::Get().StartTest(account);
        CGetTradeClientToken::GetInstance()->SetTradeClientToken("trade-tok");
        TradeBackEnd::Get().ServeJson(kPortfolioPaths[kind], reply);
    }
};

TEST_F(FastTradeScreenshots, AccountTabPerKind)
{
    // One set of figures serves all four kinds, so the differences between the pictures come from
    // the kind and the account type. The base currency is USD here, yet the notes expected for
    // kinds 0 and 1 still name Hong Kong dollars.
    const QJsonObject figures{{"avail_pp", "256000"},       {"total_avail_cash", "128500.5"}, {"used_pp", "3200"},
                              {"used_margin_value", "0"},   {"rate", "7.8"},              {"safe_grade", "0"},
                              {"night_wind", "0"},          {"margin_pct", "12.5"},       {"first_threshold", "10"},
                              {"second_threshold", "80"},   {"total_asset_cash", "523400.25"},
                              {"total_avail_margin", "98000"}, {"used_margin_value", "20500"},
                              {"margin_available_for_trading", "77500"}, {"base_ccy_name", "美元"},
                              {"base_ccy", "USD"}};
    const struct
    {
        int kind;
        const char* accountType;
        const char* picture;
        const char* note;
    } cases[] = {{0, "C", "fast_account_standard_cash", "以上费用均按港元计算"},
                 {1, "M", "fast_account_global_margin", "以上费用均按港元计算"},
                 {2, "M", "fast_account_ib", "以上费用均按美元计算"},
                 {3, "M", "fast_account_st", "以上费用均按美元计算"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        LogIn(c.kind, c.accountType, figures);
        CFastAccountInfo panel;
        panel.resize(490, 300);
        panel.show();
        // This waits only for the request to reach the back end. The reply is applied later, which
        // is why the polling below is needed before anything is measured.
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(kPortfolioPaths[c.kind]));
        auto* safe = panel.findChild<QPushButton*>(QStringLiteral("AccountSafeBtn"));
        auto* note = panel.findChild<QLabel*>(QStringLiteral("txt"));
        // The button is expected for type "M" or for kind 3: hidden in the first case (kind 0,
        // "C"), visible in the other three. Waiting for the note's currency as well keeps the
        // checks from running on a panel that is only half filled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return safe->isVisible() == (c.accountType[0] == 'M' || c.kind == 3) && note->text() == QString::fromUtf8(c.note); },
                                    10000));
        if (c.kind == 3) {
            // The totals of the reply's moment (net assets 523,400.25): the risk value follows
            // the net assets.
            emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(395210, 15000, -8000, 1250.5, -310.25);
            // There is no wait between the signal and this check, so the panel has to change the
            // text while the signal is being emitted.
            EXPECT_EQ(safe->text(), QStringLiteral("高风险"));
        }
        KestTest::LayOutPending();
        EXPECT_NE(panel.GetCustomWidget(FastAccountLayout_Detail), nullptr);
        EXPECT_TRUE(note->isVisible());
        // No caption or figure is cut short.
        for (QLabel* label : panel.findChildren<QLabel*>()) {
            // Hidden labels are skipped: a layout gives them no room, so their width says nothing
            // about cut text.
            if (label->isVisible()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        }
        EXPECT_FALSE(KestTest::SaveScreenshot(panel.grab().toImage(), QStringLiteral("widget"), QLatin1String(c.picture)).isEmpty());
    }
}

TEST_F(FastTradeScreenshots, PositionsTabPerKind)
{
    const QJsonArray stocks{Held("HKSE", "00700", "腾讯控股", "1000", "350.2"), Held("NASDAQ", "AAPL", "苹果", "-200", "195.5"),
                            Held("SH", "600519", "贵州茅台", "100", "1650")};
    // A copy: the two appends below leave stocks alone, so kinds 0 and 2 are served three
    // positions and the ST account five.
    QJsonArray st = stocks;
    st.append(Held("HKSE", "00005", "汇丰控股", "-400", "62.1", {{"asset_type", "CfdOnStock"}}));
    st.append(Held("HKEX", "HSI2501", "恒指2501", "-2", "19900",
                   {{"asset_type", "ContractFutures"}, {"contract_unit", "50"}, {"future_initial", "98000"}}));
    const struct
    {
        int kind;
        QJsonArray products;
        const char* picture;
    } cases[] = {{0, stocks, "fast_positions_standard"}, {2, stocks, "fast_positions_ib"},
                 {3, st, "fast_positions_st"},         {1, {}, "fast_positions_empty"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        LogIn(c.kind, "M", QJsonObject{{"products", c.products}});
        CFastPositionWidget list;
        list.setStopPlVisible(c.kind == 3);
        list.resize(490, 320);
        list.show();
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(kPortfolioPaths[c.kind]));
        // One row widget per product: 3, 3, 5 and 0 over the four cases. The rows appear only once
        // the reply has been handled, some time after the request was seen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.findChildren<CFastPosition*>().size() == c.products.size(); }, 10000));
        auto* hint = list.findChild<QToolButton*>(QStringLiteral("empty_button"));
        EXPECT_EQ(hint->isVisible(), c.products.isEmpty());
        // An empty list has no row to click and shows only its hint, so the price and action
        // checks are left out for it.
        if (!c.products.isEmpty()) {
            // Prices as the quote handler relays them.
            list.updatePositionItemDyna(instrument_key("HKSE", "0700"), QStringLiteral("388.200"));
            list.updatePositionItemDyna(instrument_key("NASDAQ", "AAPL"), QStringLiteral("190.500"));
            list.updatePositionItemDyna(instrument_key("SH", "600519"), QStringLiteral("1702.000"));
            // Only the ST case holds this stock and the future below. The other lists get prices
            // for instruments they have no row for, and their rows must stay as they are.
            list.updatePositionItemDyna(instrument_key("HKSE", "0005"), QStringLiteral("60.550"));
            list.updatePositionItemDyna(instrument_key("HKEX", "HSI2501"), QStringLiteral("20150.000"));
            // The front row is just a starting value; the loop looks for 00700 by code, so the
            // checks don't depend on the order of the children. The price was sent for "0700"
            // while the row's key says "00700", so the price check at the end also covers the
            // matching of the two forms.
            CFastPosition* first = list.findChildren<CFastPosition*>().front();
            for (CFastPosition* row : list.findChildren<CFastPosition*>()) {
                if (row->instrumentKey().code == QLatin1String("00700"))
                    first = row;
            }
            // The click on a row brings up the action group, which the checks of the stop button
            // need: a button inside a hidden group is never visible itself.
            QTest::mouseClick(first, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return list.findChild<QWidget*>(QStringLiteral("action_group"))->isVisible(); }));
            EXPECT_TRUE(list.findChild<QWidget*>(QStringLiteral("action_group"))->isVisible());
            // Only the ST account has a stop-order panel: no other offers its action.
            EXPECT_EQ(list.findChild<QPushButton*>(QStringLiteral("action_stop"))->isVisible(), c.kind == 3);
            EXPECT_EQ(list.findChild<QPushButton*>(QStringLiteral("header_amount_num"))->text(),
                      c.kind == 3 ? QStringLiteral("市值(保证金)/数量") : QStringLiteral("市值/数量"));
            for (QLabel* label : first->findChildren<QLabel*>())
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            EXPECT_EQ(first->findChild<QLabel*>(QStringLiteral("fast_label_name"))->text(), QStringLiteral("腾讯控股"));
            EXPECT_EQ(first->findChild<QLabel*>(QStringLiteral("fast_label_price"))->text(), QStringLiteral("388.200"));
        }
        EXPECT_FALSE(KestTest::SaveScreenshot(list.grab().toImage(), QStringLiteral("widget"), QLatin1String(c.picture)).isEmpty());
    }
}

// The window as the stock page shows it: the kind's order panel beside each tab in turn,
// filled from the back end.
TEST_F(FastTradeScreenshots, WindowTabsPerKind)
{
    const QJsonArray products{Held("HKSE", "00700", "腾讯控股", "1000", "350.2"),
                              Held("NASDAQ", "AAPL", "苹果", "-200", "195.5"),
                              Held("SH", "600519", "贵州茅台", "100", "1650")};
    // One reply feeds two panels: the account tab reads the figures and the position list the
    // products, both from the kind's portfolio path.
    const QJsonObject reply{{"avail_pp", "256000"},    {"total_avail_cash", "128500.5"}, {"used_pp", "3200"},
                            {"rate", "7.8"},           {"safe_grade", "0"},              {"night_wind", "0"},
                            {"margin_pct", "12.5"},    {"first_threshold", "10"},        {"second_threshold", "80"},
                            {"total_asset_cash", "523400.25"}, {"used_margin_value", "0"},
                            {"base_ccy_name", "美元"}, {"products", products}};
    const char* const kinds[] = {"standard", "global", "ib", "st"};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kinds[kind]);
        LogIn(kind, "C", reply);
        // Served before the window is built, so the orders are ready whenever the today tab asks
        // for them.
        TradeBackEnd::Get().ServeJson(RecordsTest::PathsOf(kind).todayOrders,
                                      QJsonObject{{"list", RecordsTest::OrdersOf(kind)}});
        CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key("HKSE", "00700"));
        CFastTradeWnd window;
        window.resize(1180, 360);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The account tab is in front at first, but the positions load anyway. All three rows are
        // awaited here because the caption check below expects 持仓(3) on every tab, the account tab
        // included.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.Positions()->findChildren<CFastPosition*>().size() == 3; }, 10000));
        // Built anew for each kind, since the content pointers belong to this round's window and
        // die with it.
        const struct
        {
            int tab;
            QWidget* content;
            const char* name;
        } tabs[] = {{FastTradeTab_AccountInfo, window.AccountInfo(), "account"},
                    {FastTradeTab_Position, window.Positions(), "positions"},
                    {FastTradeTab_TodayEntrust, window.TodayEntrust(), "today"}};
        for (const auto& tab : tabs) {
            SCOPED_TRACE(tab.name);
            QTest::mouseClick(window.TabBar()->TabButton(tab.tab), Qt::LeftButton);
            // Kind 2 is left out because its records stay empty: the wait would run its full ten
            // seconds and the assertion would end the test.
            if (tab.tab == FastTradeTab_TodayEntrust && kind != 2) {
                // The IB sender builds no fast list.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !window.TodayEntrust()->Records().isEmpty(); }, 10000));
            }
            KestTest::LayOutPending();

            const QRect whole = window.rect();
            EXPECT_TRUE(KestTest::IsShownWithin(window.OrderPanel(), &window, whole));
            EXPECT_TRUE(KestTest::IsShownWithin(window.TabBar(), &window, whole));
            EXPECT_TRUE(KestTest::IsShownWithin(tab.content, &window, whole));
            // The tab row sits above the content, right of the order panel.
            EXPECT_LE(KestTest::RectIn(window.TabBar(), &window).bottom(), KestTest::RectIn(tab.content, &window).top());
            // QRect::right() is the last pixel inside: a panel at x = 0 that is 300 wide gives
            // 299, so content starting right beside it at 300 passes.
            EXPECT_GE(KestTest::RectIn(tab.content, &window).left(), KestTest::RectIn(window.OrderPanel(), &window).right());
            EXPECT_TRUE(window.TabBar()->TabButton(tab.tab)->isChecked());
            EXPECT_EQ(window.TabBar()->TabButton(FastTradeTab_Position)->text(), QStringLiteral("持仓(3)"));
            const QImage picture = window.grab().toImage();
            EXPECT_TRUE(KestTest::IsNotBlank(picture));
            // The rectangle is in window coordinates, which suit this picture because it is a grab
            // of the whole window.
            EXPECT_TRUE(KestTest::IsDark(picture, KestTest::RectIn(tab.content, &window))) << "the tab's page is light";
            // Kind and tab both go into the name, as in fast_trade_window_st_positions, so the
            // twelve pictures don't overwrite one another.
            EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"),
                                                  QStringLiteral("fast_trade_window_%1_%2").arg(kinds[kind], tab.name))
                             .isEmpty());
        }
    }
}

} // namespace
