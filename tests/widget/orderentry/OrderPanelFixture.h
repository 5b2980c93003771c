#pragma once

// An order panel (standard and global, or IB) against the real quote objects over a loopback
// quote server and the loopback trading back end: instruments with their lot, last price
// and name, a per-symbol portfolio reply, and helpers that type and click as a user does.
#include "CDeployCfg.h"
#include "CGetTradeClientToken.h"
#include "CGlobalVar.h"
#include "CQuoteCenterAPI.h"
#include "CQuoteDispathCenter.h"
#include "CRequestObj.h"
#include "LocaleNumber.h"
#include "OrderConfirmationSupport.h"
#include "QuoteApiLoopback.h"
#include "QuoteShowInfo.h"
#include "TradeBackEnd.h"
#include "TradeOperationEtc.h"
#include "TradeOperationIB.h"
#include "TradeOperationST.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include "OperationWaringWnd.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace OrderPanelTest {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

struct Instrument
{
    int lot;
    double lastPrice;
    const char* name;
    double minChange = 0; // futures: the price step
};

// Codes of these tests only: the quote library keeps what it learnt for the whole process.
inline const std::map<std::string, Instrument>& Instruments()
{
    static const std::map<std::string, Instrument> instruments = {
        {"1299", {200, 78.35, "友邦保险"}}, {"0941", {500, 72.1, "中国移动"}},
        {"2318", {500, 10.02, "中国平安"}}, {"NVDA", {1, 131.26, "英伟达"}},
        {"NFLX", {1, 700.12, "奈飞"}},      {"601318", {100, 45.67, "中国平安A"}},
        {"3690", {100, 98.5, "美团-W"}},
        // Followed by another view before they are traded; 0700's last price is off its tick.
        {"0883", {1000, 18.52, "中国海洋石油"}}, {"AMD", {1, 160.23, "超威半导体"}},
        {"0700", {100, 369.68, "腾讯控股"}},
        // Traded from the stock page's 快捷交易 while its quote moves.
        {"600519", {100, 1690.22, "贵州茅台"}},
        // The ST panel's: stocks and CFDs, futures of two decimal rules.
        {"0388", {100, 300.4, "香港交易所"}},  {"0005", {100, 10.0, "汇丰控股"}},
        {"TSLA", {1, 250.25, "特斯拉"}},        {"HSI2612", {1, 16650, "恒指2612", 1}},
        {"GC2612", {1, 2650.3, "黄金2612", 0.1}},
    };
    return instruments;
}

constexpr const char* kHotline = "+852 2345 6789";

// An order typed into the panel, and what the back end must receive for it.
struct WireCase
{
    const char* exchange;
    const char* code;
    const char* type;
    const char* price; // empty for a market order
    const char* quantity;
    bool buy;
    // What arrives: exchange, symbol, order type text, quantity, price.
    const char* market;
    const char* symbol;
    const char* orderType;
    const char* qty;
    const char* wirePrice;
};

inline void PrintTo(const WireCase& c, std::ostream* os)
{
    *os << c.code << " " << c.type << " " << c.price << " × " << c.quantity;
}
constexpr const char* kSellable = "5000";

// What differs between the panels of the account kinds: the account, the back end's paths
// and the figures that show the portfolio reply arrived.
template <class Panel>
struct PanelTraits;

template <>
struct PanelTraits<TradeOperationEtc>
{
    static constexpr int kKind = 0;
    static constexpr const char* kPortfolioPath = "/portfolioSymbol";
    static constexpr const char* kOrderPath = "/orderAdd";
    static QJsonObject Portfolio(const QString& cash, const QString& sellable)
    {
        return {{"avail_sell_qty", sellable},
                {"total_avail_cash", cash},
                {"avail_pp", QString::number(cash.toDouble() * 2, 'f', 2)}};
    }
};

template <>
struct PanelTraits<TradeOperationIB>
{
    static constexpr int kKind = 2;
    static constexpr const char* kPortfolioPath = "/portfolioSymbolIB";
    static constexpr const char* kOrderPath = "/orderAddIB";
    static QJsonObject Portfolio(const QString& cash, const QString& sellable)
    {
        return {{"ccy", "USD"},
                {"avail_sell_qty", sellable},
                {"total_avail_cash", cash},
                {"total_cash", cash},
                {"avail_pp", QString::number(cash.toDouble() * 2, 'f', 2)},
                {"t_plus_0", "3"}};
    }
};

template <>
struct PanelTraits<TradeOperationST>
{
    static constexpr int kKind = 3;
    static constexpr const char* kPortfolioPath = "/portfolioSymbolST";
    static constexpr const char* kOrderPath = "/orderAddST";
    static QJsonObject Portfolio(const QString& cash, const QString& sellable)
    {
        return {{"uic", "211"}, {"avail_sell_qty", sellable}, {"total_avail_cash", cash},
                {"total_avail_cash_pp", cash}};
    }
};

template <class Panel>
class OrderPanelTestBase : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QuoteCenterTest::QuoteApiLoopback::Instance();
        WidgetTrade::TradeBackEnd::Get();
    }

    void SetUp() override { Start("C", "100000"); }

    void TearDown() override
    {
        panel.reset();
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("NASDAQ"), QStringLiteral("PARKED")));
        OrderConfirmationTest::CloseRefusals();
        Park();
        quotes->clearAnswers();
        // The panel's popups and sender go with deleteLater; no event loop of the test's
        // level would run it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Logs in with a cash ("C") or margin ("M") account whose portfolio reply gives that
    // available cash (buying power twice the cash, 5,000 sellable), and builds the panel.
    // The trade center keeps every symbol's last figures for the process: all tests use the
    // same cash.
    void Start(const char* accountType, const char* cash)
    {
        panel.reset();
        Park();
        quotes = &QuoteCenterTest::QuoteApiLoopback::Instance().server();
        CQuoteDispathCenter::GetInstance()->UnInit();
        quotes->clearAnswers();
        quotes->setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
            const auto it = Instruments().find(r.instrument());
            if (r.sub() != quote::SubOn || it == Instruments().end())
                return QList<QByteArray>{};
            return QList<QByteArray>{QuoteTestServer::reply(r, StaticOf(r.market(), r.instrument()))};
        });
        quote::ResponseStatistics statistics;
        statistics.add_statisticsdata()->set_precloseprice(10);
        quotes->answerWith(vexaproto::Msg_Quotation_ReqStatistics, statistics);
        quotes->setAnswer(vexaproto::Msg_Quotation_ReqDyna, [](const QuoteRequest& r) {
            const auto it = Instruments().find(r.instrument());
            if (r.sub() != quote::SubOn || it == Instruments().end())
                return QList<QByteArray>{};
            quote::ResponseDyna body;
            body.add_dynadata()->set_lastprice(it->second.lastPrice);
            return QList<QByteArray>{QuoteTestServer::reply(r, body)};
        });

        QJsonObject account = WidgetTrade::Account(Traits::kKind, "panel-token");
        account.insert(QStringLiteral("account_type"), QLatin1String(accountType));
        backEnd().StartTest(account);
        CGetTradeClientToken::GetInstance()->SetTradeClientToken("panel-trade");
        ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(QByteArray(R"({"passwordPrefix": ")")
                                                            + WidgetTrade::TradeBackEnd::kPrefix
                                                            + R"(", "serviceHotline": ")" + kHotline + "\"}"));
        m_cash = QLatin1String(cash);
        ServePortfolio(kSellable);
        panel = std::make_unique<Panel>();
        panel->show();
    }

    static quote::ResponseStatic StaticOf(const std::string& exchange, const std::string& code)
    {
        const Instrument& data = Instruments().at(code);
        quote::ResponseStatic body;
        quote::Static* row = body.add_staticdata();
        QuoteTestServer::fillStatic(row, exchange, code);
        row->set_instrumentname(data.name);
        row->set_tradingunit(data.lot);
        if (data.minChange > 0)
            row->set_minpricechange(data.minChange);
        return body;
    }

    static WidgetTrade::TradeBackEnd& backEnd() { return WidgetTrade::TradeBackEnd::Get(); }

    // The per-symbol reply from now on: the test's cash and this sellable quantity.
    void ServePortfolio(const char* sellable)
    {
        m_sellable = QLatin1String(sellable);
        backEnd().ServeJson(Traits::kPortfolioPath, Traits::Portfolio(m_cash, m_sellable));
    }

    template <class T>
    T* Child(const char* name) const
    {
        return panel->template findChild<T*>(QLatin1String(name));
    }
    QLineEdit* PriceEdit() const { return Child<QLineEdit>("PriceLineEdit"); }
    QLineEdit* QuantityEdit() const { return Child<QLineEdit>("NumHandLineEdit"); }
    QComboBox* TypeBox() const { return panel->template findChild<QComboBox*>(QStringLiteral("TradeTypeCombo")); }
    QPushButton* Button(const char* text) const { return OrderConfirmationTest::ButtonText(panel.get(), text); }
    // Why an order was not placed or was refused, as shown under Buy and Sell; empty when
    // nothing shows there.
    QString ShownRefusal() const
    {
        const auto* label = panel->template findChild<QLabel*>(QStringLiteral("refusalLabel"));
        return label && label->isVisible() ? label->text() : QString();
    }
    QLabel* Label(const QString& text) const
    {
        for (QLabel* label : panel->template findChildren<QLabel*>())
            if (label->text() == text)
                return label;
        return nullptr;
    }

    // The trade-handicap object follows only a change of instrument: the next test's first
    // instrument must be new to it, also when the last test ended on it.
    static void Park() { Trade("NASDAQ", "PARKED"); }

    static void Trade(const char* exchange, const char* code)
    {
        CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key(QLatin1String(exchange), QLatin1String(code)));
    }

    // Another view follows the instrument first (the quote side's handicap, as the stock
    // page or a list row does): from then on the quote library answers anybody who follows
    // it from its cache, inside the call that follows.
    static ::testing::AssertionResult FollowedElsewhere(const char* exchange, const char* code)
    {
        CRequestObj* shown = GetQuoteAPI()->GetHandicapObj();
        bool staticIn = false;
        bool priceIn = false;
        QObject watch;
        QObject::connect(shown, &CRequestObj::quote_signal_static, &watch,
                         [&](CStaticShowInfo*, const VornQtQuoteDataCenterCommonInfo& info) {
                             staticIn = staticIn || info.code == code;
                         });
        QObject::connect(shown, &CRequestObj::quote_signal_dyna, &watch,
                         [&](CDynaShowInfo*, const VornQtQuoteDataCenterCommonInfo& info) {
                             priceIn = priceIn || info.code == code;
                         });
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(QLatin1String(exchange), QLatin1String(code)));
        if (!QTest::qWaitFor([&] { return staticIn && priceIn; }, 15000))
            return ::testing::AssertionFailure() << code << ": the other view got no quote";
        return ::testing::AssertionSuccess();
    }

    // Trades the instrument and waits until its lot, last price and portfolio arrived.
    ::testing::AssertionResult TradeAndWait(const char* exchange, const char* code)
    {
        const int portfolios = backEnd().At(Traits::kPortfolioPath).size();
        Trade(exchange, code);
        const Instrument& data = Instruments().at(code);
        const bool quoted = QTest::qWaitFor(
            [&] { return panel->LotSize() == data.lot && panel->Price() == data.lastPrice; }, 15000);
        if (!quoted)
            return ::testing::AssertionFailure() << code << ": no lot or last price";
        if (!backEnd().WaitFor(Traits::kPortfolioPath, portfolios + 1))
            return ::testing::AssertionFailure() << code << ": no portfolio request";
        if (!QTest::qWaitFor([&] { return PortfolioShown(); }, 15000))
            return ::testing::AssertionFailure() << code << ": no portfolio reply";
        return ::testing::AssertionSuccess();
    }

    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }

    void ChooseType(const QString& type)
    {
        const int index = TypeBox()->findText(type);
        ASSERT_GE(index, 0) << type.toStdString();
        TypeBox()->setCurrentIndex(index);
    }

    QMap<QString, QString> ConfirmAndReadForm(int mode)
    {
        TradeOrderPopupWnd* popup = panel->Confirmation(mode);
        if (!popup || !QTest::qWaitFor([&] { return popup->isVisible(); }, 2000)) {
            ADD_FAILURE() << "confirmation " << mode << " not shown";
            return {};
        }
        const int sent = backEnd().At(Traits::kOrderPath).size();
        QTest::mouseClick(OrderConfirmationTest::ButtonText(popup, mode >= 2 ? "确定卖出" : "确定买入"), Qt::LeftButton);
        if (!backEnd().WaitFor(Traits::kOrderPath, sent + 1)) {
            ADD_FAILURE() << "no order reached the back end";
            return {};
        }
        return backEnd().LastForm(Traits::kOrderPath);
    }

    // Trades the case's instrument, types and clicks it, confirms, and compares what arrived.
    void ExpectOnTheWire(const WireCase& c)
    {
        SCOPED_TRACE(testing::PrintToString(c));
        ASSERT_TRUE(TradeAndWait(c.exchange, c.code));
        ChooseType(QString::fromUtf8(c.type));
        if (*c.price)
            Type(PriceEdit(), QLatin1String(c.price));
        else
            EXPECT_FALSE(PriceEdit()->isEnabled());
        Type(QuantityEdit(), QLatin1String(c.quantity));
        QPushButton* side = Button(c.buy ? "买入" : "卖出");
        ASSERT_TRUE(side->isEnabled());
        QTest::mouseClick(side, Qt::LeftButton);
        EXPECT_FALSE(panel->TickWarning()->isVisible()) << "a price on the grid";
        EXPECT_FALSE(panel->LotWarning()->isVisible());
        const QMap<QString, QString> form = ConfirmAndReadForm(c.buy ? 0 : 2);
        EXPECT_EQ(form.value("exchange"), QLatin1String(c.market));
        EXPECT_EQ(form.value("symbol"), QLatin1String(c.symbol));
        EXPECT_EQ(form.value("order_type"), QLatin1String(c.orderType));
        EXPECT_EQ(form.value("qty"), QLatin1String(c.qty));
        EXPECT_EQ(form.value("bs_flag"), QLatin1String(c.buy ? "B" : "S"));
        EXPECT_EQ(form.value("price"), QLatin1String(c.wirePrice));
        Park();
    }

    // The figures of the portfolio reply are on the panel.
    bool PortfolioShown() const
    {
        if constexpr (std::is_same_v<Panel, TradeOperationIB>)
            return panel->SellableQuantity() == m_sellable.toInt()
                   && Label(FormatLocaleNumber(m_cash, 2)) != nullptr;
        else
            return Label(FormatLocaleNumber(m_sellable, 0)) != nullptr;
    }

    using Traits = PanelTraits<Panel>;
    KestTest::QuoteTestServer* quotes = nullptr;
    std::unique_ptr<Panel> panel;
    QString m_cash;
    QString m_sellable;
};

using OrderPanel = OrderPanelTestBase<TradeOperationEtc>;
using OrderPanelIB = OrderPanelTestBase<TradeOperationIB>;

} // namespace OrderPanelTest
