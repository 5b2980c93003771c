#include "AccountPayloads.h"
#include "AccountWorld.h"
#include "CAccountIocMgr.h"
#include "CAccountObserver.h"
#include "CAccountObserverCenter.h"
#include "CGetTradeClientToken.h"
#include "CGlobalVar.h"
#include "CHttpTradeCenter.h"
#include "CIBAccountObserver.h"
#include "CReqTradeSetting.h"
#include "CSTAccountObserver.h"
#include "CTradeStep.h"
#include "CommaDecimalLocale.h"
#include "DelayRequest.h"
#include "TradeBackEnd.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using WidgetTrade::TradeBackEnd;

constexpr std::chrono::milliseconds kPause{150};

// A panel that counts its refreshes and copies what it read of its kind's payload.
template <class Payload>
class PayloadPanel : public QWidget, public CUIInterface
{
public:
    explicit PayloadPanel(int kind) : m_kind(kind) { CAccountObserverCenter::GetInstance()->RegisterPanel(kind, this); }
    ~PayloadPanel() override { CAccountObserverCenter::GetInstance()->UnregisterPanel(m_kind, this); }

    void UpdateUI() override
    {
        ++refreshes;
        if (CBaseAccountObserver* observer = CAccountObserverCenter::GetInstance()->GetObserver(m_kind))
            if (const Payload* payload = observer->PayloadAs<Payload>())
                seen = *payload;
    }

    int refreshes = 0;
    Payload seen;

private:
    const int m_kind;
};

// Each test logs in with one account of its kind, on the trading back end on loopback,
// with a trade token, under a locale whose decimal point is a comma.
class AccountObserverTest : public ::testing::Test
{
protected:
    void SetUp() override { DelayRequest::getInstance()->setPause(kPause); }

    void LogIn(int kind, const char* accountType = "C") { WidgetAccount::LogIn(backEnd, kind, accountType); }
    void LoadTradeSettings(const QJsonArray& currencies) { WidgetAccount::LoadTradeSettings(backEnd, currencies); }

    // Refreshes through the trade step's signal and waits for the observer's panels.
    template <class Payload>
    void RefreshAndWait(const QByteArray& path, void (CTradeStep::*signal)(), PayloadPanel<Payload>& panel)
    {
        const int before = panel.refreshes;
        const int requests = backEnd.At(path).size();
        emit(CTradeStep::GetInstance()->*signal)();
        ASSERT_TRUE(backEnd.WaitFor(path, requests + 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.refreshes > before; }, 10000));
    }

    TradeBackEnd& backEnd = TradeBackEnd::Get();
    KestTest::CommaDecimalLocale locale;
};

TEST_F(AccountObserverTest, AmountTextsAreRoundedToTheCent)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{1.2349, "1.23"}, {2.5, "2.50"},       {0, "0.00"},           {-3.14159, "-3.14"},
                 {1234567.8915, "1234567.89"},          {4692.1875, "4692.19"}, {17.419, "17.42"},
                 {-1.2350, "-1.24"}, {1.005, "1.01"}};
    for (const auto& c : cases)
        EXPECT_EQ(ObserverAmountText(c.value), QString::fromLatin1(c.text)) << c.value;
    for (const char* text : {"abc", "", "1,5", "nan", "inf"})
        EXPECT_EQ(ObserverNumber(std::string(text)), 0.0) << text;
    EXPECT_EQ(ObserverNumber(std::string(" 12.5 ")), 12.5);
}

// Standard and global accounts: totals before a reply, then a reply, in HKD and USD.
TEST_F(AccountObserverTest, StandardAccountPayload)
{
    const struct
    {
        int kind;
        const char* rate;
        double usdDivisor;
    } cases[] = {{0, "7.8", 7.8}, {1, "0", 1.0}, {0, "abc", 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        LogIn(c.kind, "M");
        PayloadPanel<AccountInfo> panel(c.kind);
        CAccountObserver observer;
        ASSERT_EQ(CAccountObserverCenter::GetInstance()->GetObserver(c.kind), &observer);

        // Totals before any reply: the reply members stay at their start, rate 1.
        emit CGlobalVar::GetInstance()->Signal_PositionAmount(1000.2349, 95, 7, -12.5);
        EXPECT_EQ(panel.refreshes, 1);
        EXPECT_EQ(panel.seen.marketValueHkd, "1000.23");
        EXPECT_EQ(panel.seen.marketValueUsd, "1000.23");
        EXPECT_EQ(panel.seen.netAssetsHkd, "1000.23");
        EXPECT_EQ(panel.seen.collateralValueHkd, "95.00");
        EXPECT_EQ(panel.seen.positionProfitHkd, "-12.50");
        EXPECT_EQ(panel.seen.buyingPowerHkd, "0.00");
        EXPECT_EQ(panel.seen.riskGrade, 0);
        EXPECT_EQ(panel.seen.accountType, -1);

        backEnd.ServeJson("/portfolio", {{"avail_pp", "7800"},
                                         {"total_avail_cash", "780.5"},
                                         {"used_pp", "78"},
                                         {"used_margin_value", "100"},
                                         {"rate", c.rate}});
        RefreshAndWait("/portfolio", &CTradeStep::Signal_Trade_Detail_Refresh, panel);
        const QMap<QString, QString> form = backEnd.LastForm("/portfolio");
        EXPECT_EQ(form.value("token"), "login-tok");
        EXPECT_EQ(form.value("tradeToken"), "trade-tok");

        const AccountInfo& seen = panel.seen;
        EXPECT_EQ(seen.accountType, 1);
        EXPECT_DOUBLE_EQ(seen.rate, c.usdDivisor);
        // A margin account with its totals told: 购买力 = 可用现金 + 股票抵押额, as shown.
        EXPECT_EQ(seen.buyingPowerHkd, "875.50");
        EXPECT_EQ(seen.availableCashHkd, "780.5");
        EXPECT_EQ(seen.arrearsHkd, "100.00");
        EXPECT_EQ(seen.netAssetsHkd, ObserverAmountText(780.5 + 1000.2349 + 78));
        EXPECT_EQ(seen.buyingPowerUsd,
                  ObserverAmountText(ObserverShown(780.5 / c.usdDivisor) + ObserverShown(95 / c.usdDivisor)));
        EXPECT_EQ(seen.availableCashUsd, ObserverAmountText(780.5 / c.usdDivisor));
        EXPECT_EQ(seen.marketValueUsd, ObserverAmountText(1000.2349 / c.usdDivisor));
        EXPECT_EQ(seen.arrearsUsd, ObserverAmountText(100 / c.usdDivisor));
        EXPECT_EQ(seen.collateralValueUsd, ObserverAmountText(95 / c.usdDivisor));
        // Collateral 95 against arrears 100.
        EXPECT_EQ(seen.riskGrade, 1);
    }
}

// A margin account's buying power is its available cash and what its shares pledge, as its
// explanation says; the pledge follows the prices, and so does the buying power, never below
// zero. A cash account's, and any before the lists have told their totals, is the reply's.
TEST_F(AccountObserverTest, StandardBuyingPowerFollowsTheCollateral)
{
    const struct
    {
        const char* accountType;
        const char* cash; // the reply's available cash; its buying power is 661,423.98
        bool totals;
        double loan;
        const char* buyingPower;
    } cases[] = {
        {"M", "32402.62", false, 0, "661423.98"},         {"M", "32402.62", true, 629021.36, "661423.98"},
        {"M", "32402.62", true, 629315.36, "661717.98"},  {"M", "32402.62", true, 628000.004, "660402.62"},
        {"M", "-700000.00", true, 629315.36, "0.00"},     {"C", "32402.62", true, 629315.36, "661423.98"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.accountType << " " << c.cash << " " << c.loan);
        LogIn(0, c.accountType);
        PayloadPanel<AccountInfo> panel(0);
        CAccountObserver observer;
        backEnd.ServeJson("/portfolio", {{"avail_pp", "661423.98"}, {"total_avail_cash", c.cash}, {"rate", "7.8125"}});
        RefreshAndWait("/portfolio", &CTradeStep::Signal_Trade_Detail_Refresh, panel);
        if (c.totals)
            emit CGlobalVar::GetInstance()->Signal_PositionAmount(900000, c.loan, 0, 0);
        EXPECT_EQ(panel.seen.buyingPowerHkd, c.buyingPower);
        if (c.totals && *c.accountType == 'M' && ObserverNumber(panel.seen.buyingPowerHkd) > 0) {
            EXPECT_NEAR(ObserverNumber(panel.seen.buyingPowerUsd),
                        ObserverShown(panel.seen.availableCashUsd) + ObserverShown(panel.seen.collateralValueUsd), 1e-6);
        }
    }
}

TEST_F(AccountObserverTest, StandardRiskGradeEdges)
{
    LogIn(0);
    PayloadPanel<AccountInfo> panel(0);
    CAccountObserver observer;
    const struct
    {
        const char* arrears;
        double loan;
        int grade;
    } cases[] = {{"0", 95, 0},   {"100", 95, 1},  {"100", 100, 1}, {"100", 100.5, 0},
                 {"100", 90, 2}, {"100", 80, 3},  {"100", 0, 3},   {"junk", 50, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arrears) + " " + std::to_string(c.loan));
        backEnd.ServeJson("/portfolio", {{"used_margin_value", c.arrears}, {"rate", "1"}});
        emit CGlobalVar::GetInstance()->Signal_PositionAmount(0, c.loan, 0, 0);
        RefreshAndWait("/portfolio", &CTradeStep::Signal_Trade_Detail_Refresh, panel);
        EXPECT_EQ(panel.seen.riskGrade, c.grade);
    }
}

TEST_F(AccountObserverTest, IBPayloadGradesAndBaseCurrency)
{
    LogIn(2, "M");
    LoadTradeSettings({QJsonObject{{"code", "HKD"}, {"value", "港元"}}, QJsonObject{{"code", "USD"}, {"value", "美元"}}});
    PayloadPanel<IBAccountInfo> panel(2);
    CIBAccountObserver observer;
    QSignalSpy tips(&observer, &CIBAccountObserver::SigSafeGradeTip);
    emit CGlobalVar::GetInstance()->Signal_PositionAmount(500, 99, -200.004, 3.3);
    EXPECT_EQ(panel.seen.longMarketValue, "500.00");
    EXPECT_EQ(panel.seen.shortMarketValue, "-200.00");
    // 299.996: rounded to the cent.
    EXPECT_EQ(panel.seen.netAssets, "300.00");

    const struct
    {
        const char* safeGrade;
        const char* nightWind;
        const char* baseCcy;
        int grade;
        const char* currencyName;
    } cases[] = {
        {"0", "-0.5", "USD", 1, "美元"}, {"0", "0", "HKD", 0, "港元"}, {"0", "x", "HKD", 0, "港元"},
        {"1", "-1", "HKD", 2, "港元"},   {"5", "-1", "HKD", 2, "港元"}, {"2", "5", "SGD", 3, "新加坡元"},
        // Neither the trade settings nor our table know it: its code names it.
        {"2", "5", "EUR", 3, "EUR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.safeGrade) + " " + c.nightWind);
        backEnd.ServeJson("/portfolioIB", {{"safe_grade", c.safeGrade},
                                           {"night_wind", c.nightWind},
                                           {"day_wind", "1.5"},
                                           {"arrears", "1"},
                                           {"arrears_amount", "12"},
                                           {"accrued_cash", "0.5"},
                                           {"total_avail_cash", "1000"},
                                           {"avail_pp", "2000"},
                                           {"base_ccy", c.baseCcy},
                                           {"t_plus_0", "1"}});
        RefreshAndWait("/portfolioIB", &CTradeStep::Signal_Account_Info_Refresh, panel);
        EXPECT_EQ(panel.seen.riskGrade, c.grade);
        EXPECT_EQ(panel.seen.baseCurrencyName, QString::fromUtf8(c.currencyName));
    }
    const IBAccountInfo& seen = panel.seen;
    EXPECT_EQ(seen.accountType, 1);
    EXPECT_TRUE(seen.hasArrears);
    EXPECT_EQ(seen.cash, "1000");
    EXPECT_EQ(seen.netAssets, ObserverAmountText(0.5 + 1000 + 500 - 200.004));
    EXPECT_EQ(seen.overnightRisk, "5");
    EXPECT_EQ(seen.tPlus0, "1");
    // The tip is asked for once in the observer's life.
    EXPECT_EQ(tips.size(), 1);
    const QMap<QString, QString> form = backEnd.LastForm("/portfolioIB");
    EXPECT_EQ(form.value("token"), "login-tok");
    EXPECT_EQ(form.value("tradeToken"), "trade-tok");
}

// 净资产 is the sum of 现金 and the two market values shown beside it, to the cent, not of
// the unrounded totals.
TEST_F(AccountObserverTest, IBNetAssetsAddUpTheFiguresShown)
{
    LogIn(2, "M");
    PayloadPanel<IBAccountInfo> panel(2);
    CIBAccountObserver observer;
    backEnd.ServeJson("/portfolioIB", {{"total_avail_cash", "58914.39"}, {"accrued_cash", "0"}, {"base_ccy", "USD"}});
    RefreshAndWait("/portfolioIB", &CTradeStep::Signal_Account_Info_Refresh, panel);
    emit CGlobalVar::GetInstance()->Signal_PositionAmount(117622.714, 0, -5339.826, 0);
    EXPECT_EQ(panel.seen.longMarketValue, "117622.71");
    EXPECT_EQ(panel.seen.shortMarketValue, "-5339.83");
    EXPECT_EQ(panel.seen.netAssets, "171197.27");
}

TEST_F(AccountObserverTest, STPayloadAndGrades)
{
    LogIn(3);
    PayloadPanel<STAccountInfo> panel(3);
    CSTAccountObserver observer;
    QSignalSpy tips(&observer, &CSTAccountObserver::SigSafeGradeTip);

    const struct
    {
        const char* usage;
        int grade;
    } cases[] = {{"10", 0}, {"50", 2}, {"79.99", 2}, {"80", 3}, {"95", 3}, {"junk", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usage);
        backEnd.ServeJson("/portfolioST", {{"margin_pct", c.usage},
                                           {"first_threshold", "50"},
                                           {"second_threshold", "80"},
                                           {"total_asset_cash", "1234.5678"},
                                           {"unrealized_margin_pl", "-0.005"},
                                           {"total_avail_cash", "99"},
                                           {"base_ccy_name", "港元"}});
        RefreshAndWait("/portfolioST", &CTradeStep::Signal_Account_Info_Refresh, panel);
        EXPECT_EQ(panel.seen.riskGrade, c.grade);
    }
    // No position totals yet: the reply's own figures.
    EXPECT_EQ(panel.seen.totalAssets, "1234.57");
    EXPECT_EQ(panel.seen.unrealizedMarginProfit, ObserverAmountText(-0.005));
    EXPECT_EQ(panel.seen.baseCurrencyName, "港元");
    EXPECT_EQ(panel.seen.stockMarketValue, "0.00");
    EXPECT_EQ(panel.seen.accountType, 0);
    EXPECT_EQ(tips.size(), 1);
    const QMap<QString, QString> form = backEnd.LastForm("/portfolioST");
    EXPECT_EQ(form.value("token"), "login-tok");
    EXPECT_FALSE(form.contains("tradeToken"));

    emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(100.126, 40, -60, 2.5, -1.2349);
    EXPECT_EQ(panel.seen.stockMarketValue, "100.13");
    EXPECT_EQ(panel.seen.derivativeGrossValue, "100.00");
    EXPECT_EQ(panel.seen.positionProfit, ObserverAmountText(2.5 - 1.2349));
    EXPECT_EQ(panel.seen.derivativeProfit, "-1.23");
    EXPECT_EQ(panel.seen.riskGrade, 0) << "the totals leave the reply's grade";
}

// Once the position lists tell their totals, the net assets are the stock market value, the
// available cash and the derivatives' profit shown beside them, to the cent, at every price
// move and after every reply; the derivatives' profit is the lists' too.
TEST_F(AccountObserverTest, STNetAssetsAddUpTheFiguresShownWhilePricesMove)
{
    LogIn(3);
    PayloadPanel<STAccountInfo> panel(3);
    CSTAccountObserver observer;
    backEnd.ServeJson("/portfolioST", {{"margin_pct", "5"},
                                       {"first_threshold", "10"},
                                       {"second_threshold", "50"},
                                       {"total_asset_cash", "1405000.00"},
                                       {"unrealized_margin_pl", "5300.00"},
                                       {"total_avail_cash", "1000000.50"}});
    RefreshAndWait("/portfolioST", &CTradeStep::Signal_Account_Info_Refresh, panel);
    ASSERT_EQ(panel.seen.totalAssets, "1405000.00");

    const struct
    {
        double stock;
        double derivativeProfit;
        const char* cash; // a reply in between: its cash
        const char* netAssets;
        const char* derivatives;
    } ticks[] = {
        {399699.876, 5300.004, nullptr, "1405000.38", "5300.00"},
        {401234.5, -1234.567, nullptr, "1400000.43", "-1234.57"},
        {401234.5, -1234.567, "900000.00", "1299999.93", "-1234.57"},
        {0, 0, nullptr, "900000.00", "0.00"},
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.netAssets);
        if (t.cash) {
            backEnd.ServeJson("/portfolioST", {{"total_asset_cash", "1"}, {"unrealized_margin_pl", "2"},
                                               {"total_avail_cash", t.cash}});
            RefreshAndWait("/portfolioST", &CTradeStep::Signal_Account_Info_Refresh, panel);
        }
        emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(t.stock, 0, 0, 0, t.derivativeProfit);
        EXPECT_EQ(panel.seen.totalAssets, t.netAssets);
        EXPECT_EQ(panel.seen.unrealizedMarginProfit, t.derivatives);
        EXPECT_EQ(panel.seen.derivativeProfit, t.derivatives);
        EXPECT_NEAR(ObserverNumber(panel.seen.totalAssets),
                    ObserverNumber(panel.seen.stockMarketValue) + ObserverNumber(panel.seen.availableCash)
                        + ObserverNumber(panel.seen.unrealizedMarginProfit),
                    0.001);
    }
}

// The derivatives' profit is the open positions' profit, which follows the prices, and the
// closed, unsettled amount the last reply told; the net assets add it. Settled, the amount
// moves into the available cash and the net assets stay.
TEST_F(AccountObserverTest, STDerivativeProfitIsTheOpenPlusTheClosedUnsettledAmount)
{
    LogIn(3);
    PayloadPanel<STAccountInfo> panel(3);
    CSTAccountObserver observer;
    const auto serve = [&](const char* pl, const char* closed, const char* cash) {
        backEnd.ServeJson("/portfolioST", {{"total_asset_cash", "1394150.00"},
                                           {"unrealized_margin_pl", pl},
                                           {"unrealized_margin_open_pl", "5300.00"},
                                           {"unrealized_margin_close_pl", closed},
                                           {"total_avail_cash", cash}});
        RefreshAndWait("/portfolioST", &CTradeStep::Signal_Account_Info_Refresh, panel);
    };
    serve("-5550.00", "-10850.00", "1000000.50");
    ASSERT_EQ(panel.seen.unrealizedMarginProfit, "-5550.00") << "before the totals, the reply's";

    const struct
    {
        double stock;
        double openProfit;
        const char* settled; // a reply in between: the cash the closed amount settled into
        const char* open;
        const char* derivatives;
        const char* netAssets;
    } ticks[] = {
        {399699.876, 5300.004, nullptr, "5300.00", "-5550.00", "1394150.38"},
        {401234.5, -1234.567, nullptr, "-1234.57", "-12084.57", "1389150.43"},
        {401234.5, -1234.567, "989150.50", "-1234.57", "-1234.57", "1389150.43"},
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.netAssets);
        if (t.settled)
            serve("5300.00", "0.00", t.settled);
        emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(t.stock, 0, 0, 0, t.openProfit);
        EXPECT_EQ(panel.seen.derivativeProfit, t.open);
        EXPECT_EQ(panel.seen.unrealizedMarginProfit, t.derivatives);
        EXPECT_EQ(panel.seen.totalAssets, t.netAssets);
    }
}

// The margins are taken from the net assets: as prices move them, the available margin and
// the available maintenance margin move by as much, and the risk value and its grade follow;
// the used maintenance margin stays as the reply gave it.
TEST_F(AccountObserverTest, STMarginFiguresFollowThePrices)
{
    LogIn(3);
    PayloadPanel<STAccountInfo> panel(3);
    CSTAccountObserver observer;
    emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(300000, 0, 0, 0, 100000);
    backEnd.ServeJson("/portfolioST", {{"total_asset_cash", "1000000.00"},
                                       {"total_avail_cash", "600000.00"},
                                       {"unrealized_margin_pl", "100000.00"},
                                       {"total_mkt_value", "300000.00"},
                                       {"unrealized_margin_open_pl", "100000.00"},
                                       {"total_avail_margin", "500000.00"},
                                       {"used_margin_value", "200000.00"},
                                       {"margin_available_for_trading", "800000.00"},
                                       {"margin_pct", "20.00"},
                                       {"first_threshold", "25"},
                                       {"second_threshold", "40"}});
    RefreshAndWait("/portfolioST", &CTradeStep::Signal_Account_Info_Refresh, panel);

    const struct
    {
        double stock;
        double openProfit;
        const char* netAssets;
        const char* availableMargin;
        const char* availableMaintenance;
        const char* usage;
        int grade;
    } ticks[] = {
        {300000, 100000, "1000000.00", "500000.00", "800000.00", "20.00", 0},
        {250000, -50000, "800000.00", "300000.00", "600000.00", "25.00", 2},
        {200000, -300000, "500000.00", "0.00", "300000.00", "40.00", 3},
        {310000, 110000, "1020000.00", "520000.00", "820000.00", "19.61", 0},
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.netAssets);
        emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(t.stock, 0, 0, 0, t.openProfit);
        EXPECT_EQ(panel.seen.totalAssets, t.netAssets);
        EXPECT_EQ(panel.seen.availableMargin, t.availableMargin);
        EXPECT_EQ(panel.seen.availableMaintenanceMargin, t.availableMaintenance);
        EXPECT_EQ(panel.seen.usedMaintenanceMargin, "200000.00");
        EXPECT_EQ(panel.seen.marginUsage, t.usage);
        EXPECT_EQ(panel.seen.riskGrade, t.grade);
    }
}

// A waiting buy moves the reply's available cash and available margin, not its cash: the net
// assets count the cash whole, so placing or cancelling the buy moves neither them nor the
// available maintenance margin, and the available margin falls by what the buy reserves, once.
TEST_F(AccountObserverTest, STNetAssetsStayWhenABuyWaits)
{
    LogIn(3);
    PayloadPanel<STAccountInfo> panel(3);
    CSTAccountObserver observer;
    emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(400000, 0, 0, 0, 0);
    const struct
    {
        const char* when;
        const char* availableCash;
        const char* availableMargin;
    } cases[] = {{"no order", "600000.00", "500000.00"},
                 {"a buy of 24,000 waits", "576000.00", "476000.00"},
                 {"cancelled", "600000.00", "500000.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        backEnd.ServeJson("/portfolioST", {{"total_asset_cash", "1000000.00"},
                                           {"total_cash", "600000.00"},
                                           {"total_avail_cash", c.availableCash},
                                           {"total_mkt_value", "400000.00"},
                                           {"unrealized_margin_open_pl", "0.00"},
                                           {"unrealized_margin_pl", "0.00"},
                                           {"total_avail_margin", c.availableMargin},
                                           {"used_margin_value", "200000.00"},
                                           {"margin_available_for_trading", "800000.00"},
                                           {"margin_pct", "20.00"}});
        RefreshAndWait("/portfolioST", &CTradeStep::Signal_Account_Info_Refresh, panel);
        EXPECT_EQ(panel.seen.totalAssets, "1000000.00");
        EXPECT_EQ(panel.seen.availableMaintenanceMargin, "800000.00");
        EXPECT_EQ(panel.seen.availableMargin, c.availableMargin);
        EXPECT_EQ(panel.seen.availableCash, c.availableCash);
    }
}

// Cash held back by a waiting buy or an application is out of the available cash, and the
// back end took it off the margins already: at the reply's prices the margins are the reply's,
// and they move by what the prices moved. A reply that does not tell its priced part leaves
// them as it gave them.
TEST_F(AccountObserverTest, STMarginsMoveByThePricesOnlyWithCashFrozen)
{
    LogIn(3);
    PayloadPanel<STAccountInfo> panel(3);
    CSTAccountObserver observer;
    const auto serve = [&](bool pricedPart) {
        QJsonObject reply{{"total_asset_cash", "1000000.00"},
                          {"total_cash", "600000.00"},
                          {"total_avail_cash", "590000.00"},
                          {"total_avail_margin", "490000.00"},
                          {"used_margin_value", "200000.00"},
                          {"margin_available_for_trading", "800000.00"},
                          {"margin_pct", "20.00"},
                          {"first_threshold", "25"},
                          {"second_threshold", "40"}};
        if (pricedPart) {
            reply.insert("total_mkt_value", "400000.00");
            reply.insert("unrealized_margin_open_pl", "0.00");
        }
        backEnd.ServeJson("/portfolioST", reply);
        RefreshAndWait("/portfolioST", &CTradeStep::Signal_Account_Info_Refresh, panel);
    };
    const struct
    {
        bool pricedPart;
        double stock;
        double openProfit;
        const char* availableMargin;
        const char* availableMaintenance;
        const char* usage;
    } cases[] = {
        {true, 400000, 0, "490000.00", "800000.00", "20.00"},
        {true, 410000, 0, "500000.00", "810000.00", "19.80"},
        {true, 400000, -5000, "485000.00", "795000.00", "20.10"},
        {false, 410000, -5000, "490000.00", "800000.00", "20.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stock << " " << c.openProfit << (c.pricedPart ? "" : " untold"));
        serve(c.pricedPart);
        emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(c.stock, 0, 0, 0, c.openProfit);
        EXPECT_EQ(panel.seen.availableMargin, c.availableMargin);
        EXPECT_EQ(panel.seen.availableMaintenanceMargin, c.availableMaintenance);
        EXPECT_EQ(panel.seen.marginUsage, c.usage);
        EXPECT_EQ(panel.seen.usedMaintenanceMargin, "200000.00");
    }
}

// Three refreshes in a row go at the queue's pace and ask once more at most: the first may
// leave at once, the others wait as one request.
TEST_F(AccountObserverTest, RefreshesLeaveAtTheQueuesPace)
{
    LogIn(3);
    PayloadPanel<STAccountInfo> panel(3);
    CSTAccountObserver observer;
    backEnd.ServeJson("/portfolioST", {{"margin_pct", "1"}, {"first_threshold", "50"}, {"second_threshold", "80"}});
    emit CTradeStep::GetInstance()->Signal_Trade_Detail_Refresh();
    emit CTradeStep::GetInstance()->Signal_Account_Info_Refresh();
    emit CTradeStep::GetInstance()->Signal_Trade_Detail_Refresh();
    ASSERT_TRUE(backEnd.WaitFor("/portfolioST"));
    QTest::qWait(int(3 * kPause.count())); // room for anything that should not come
    const QList<KestTest::HttpRequestRecord> requests = backEnd.At("/portfolioST");
    EXPECT_LE(requests.size(), 2);
    for (int i = 1; i < requests.size(); ++i)
        EXPECT_GE(requests[i].receivedMs - requests[i - 1].receivedMs, kPause.count() / 2) << i;
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.refreshes >= requests.size(); }, 10000));
}

TEST_F(AccountObserverTest, FailuresChangeNothingAndNotifyNobody)
{
    // An ST refresh before the trade login sends nothing.
    LogIn(3, "M");
    CGetTradeClientToken::GetInstance()->SetTradeClientToken(std::string());
    {
        PayloadPanel<STAccountInfo> panel(3);
        CSTAccountObserver observer;
        emit CTradeStep::GetInstance()->Signal_Account_Info_Refresh();
        QTest::qWait(int(3 * kPause.count())); // nothing is sent
        EXPECT_TRUE(backEnd.At("/portfolioST").isEmpty());
        EXPECT_EQ(panel.refreshes, 0);
        EXPECT_EQ(observer.PayloadAs<STAccountInfo>()->accountType, -1);
    }

    // A reply the back end refused, and a reply that is no reply.
    LogIn(2);
    PayloadPanel<IBAccountInfo> panel(2);
    CIBAccountObserver observer;
    QSignalSpy tips(&observer, &CIBAccountObserver::SigSafeGradeTip);
    const QList<KestTest::HttpReply> failures = {
        KestTest::HttpReply::json(R"({"status":1,"info":"refused","data":{"safe_grade":"2","total_avail_cash":"9"}})"),
        KestTest::HttpReply::json("not json"),
    };
    for (const KestTest::HttpReply& reply : failures) {
        backEnd.Serve("/portfolioIB", reply);
        const int before = backEnd.At("/portfolioIB").size();
        observer.RequestData();
        ASSERT_TRUE(backEnd.WaitFor("/portfolioIB", before + 1));
        QTest::qWait(200); // the failure changes nothing
        EXPECT_EQ(panel.refreshes, 0);
        EXPECT_EQ(observer.PayloadAs<IBAccountInfo>()->riskGrade, 0);
        EXPECT_EQ(observer.PayloadAs<IBAccountInfo>()->cash, "0.00");
    }
    EXPECT_EQ(tips.size(), 0);
}

} // namespace
