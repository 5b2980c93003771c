// The standard and the IB order panel with the account's per-symbol figures and the prices
// they write themselves: a position's close waits for the figures of the instrument set
// again, a failed request for them says why and is asked again, the price confirmed is the
// one the panel shows, and a close takes the latest quote on its tick toward its side.
#include "CGlobalSignal.h"
#include "CRequestObj.h"
#include "OrderPanelFixture.h"
#include "QuoteShowInfo.h"
#include "TradeOrderPopupWnd.h"
#include "TradeOrderPromptWnd.h"

#include <QApplication>

namespace {

using namespace OrderPanelTest;
using OrderConfirmationTest::CloseRefusals;

template <class Panel>
class PanelFigures : public OrderPanelTestBase<Panel>
{
protected:
    using Base = OrderPanelTestBase<Panel>;
    using Traits = typename Base::Traits;

    // From now on the per-symbol reply comes this late.
    void ServeLatePortfolio(int delayMs)
    {
        const QJsonObject body{{"status", 0}, {"info", "ok"}, {"data", Traits::Portfolio(this->m_cash, kSellable)}};
        KestTest::HttpReply reply = KestTest::HttpReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
        reply.delayMs = delayMs;
        Base::backEnd().Serve(Traits::kPortfolioPath, reply);
    }

    int Portfolios() const { return Base::backEnd().At(Traits::kPortfolioPath).size(); }

    // The texts of the notices the panel shows over itself.
    QStringList FailureNotices() const
    {
        QStringList texts;
        for (QWidget* notice : this->panel->template findChildren<QWidget*>(QStringLiteral("figuresFailure")))
            if (auto* text = notice->findChild<QLabel*>(QStringLiteral("text")); text && notice->isVisible())
                texts << text->text();
        return texts;
    }

    QString ConfirmedPrice(int mode) const
    {
        TradeOrderPopupWnd* popup = this->panel->Confirmation(mode);
        return popup->isVisible() ? popup->RowValue(TradeOrderPopupWnd::Row_Price)->text() : QString();
    }

    // A snapshot of the trade instrument at a new last price, as the quote library hands it out.
    static void QuoteMoves(const char* exchange, const char* code, const char* lastPrice)
    {
        CDynaShowInfo snapshot;
        snapshot.m_items[CDynaShowInfo::LAST_PRICE].text = QLatin1String(lastPrice);
        VornQtQuoteDataCenterCommonInfo info;
        info.exchange = exchange;
        info.code = code;
        emit GetQuoteAPI()->GetTradeHandicapObj()->quote_signal_dyna(&snapshot, info);
    }
};

using FigurePanels = ::testing::Types<TradeOperationEtc, TradeOperationIB>;
TYPED_TEST_SUITE(PanelFigures, FigurePanels);

// 全平 of a short position: the position list makes the row's instrument the trade instrument
// again and acts at once. Lot and price come from the cache inside that change; the figures
// come with the next reply, and the buy to cover waits for them rather than being refused.
TYPED_TEST(PanelFigures, ACloseWaitsForTheFiguresOfTheInstrumentSetAgainAndThenConfirms)
{
    ASSERT_TRUE(this->TradeAndWait("HKSE", "1299"));
    this->ServeLatePortfolio(1500);
    const int portfolios = this->Portfolios();
    this->Trade("HKSE", "1299");
    CGlobalVar::GetInstance()->SetPositionAction(1, QString(), QStringLiteral("友邦保险"), -400, 78.3, false, false);
    TradeOrderPopupWnd* popup = this->panel->Confirmation(0);
    EXPECT_FALSE(popup->isVisible()) << "judged before the figures came";
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible() || !this->ShownRefusal().isEmpty(); }, 15000));
    EXPECT_EQ(this->ShownRefusal(), QString());
    ASSERT_TRUE(popup->isVisible());
    EXPECT_GT(this->Portfolios(), portfolios);
    EXPECT_TRUE(this->panel->FiguresKnown());
    EXPECT_EQ(popup->RowValue(TradeOrderPopupWnd::Row_Direction)->text(), QStringLiteral("买入"));
    EXPECT_EQ(popup->RowValue(TradeOrderPopupWnd::Row_Quantity)->text(), QStringLiteral("400"));
    const QMap<QString, QString> form = this->ConfirmAndReadForm(0);
    EXPECT_EQ(form.value("bs_flag"), QStringLiteral("B"));
    EXPECT_EQ(form.value("symbol"), QStringLiteral("01299"));
    EXPECT_EQ(form.value("qty"), QStringLiteral("400"));
}

// The back end refuses the figures: the panel says why at once and on a buy, and asks again
// by itself (no new instrument, no refresh of the page), so that the buy goes on once the
// back end answers.
TYPED_TEST(PanelFigures, ARefusedRequestForTheFiguresSaysWhyAndIsAskedAgain)
{
    this->backEnd().ServeJson(TestFixture::Traits::kPortfolioPath, QJsonObject(), 1, QStringLiteral("系统繁忙"));
    this->Trade("HKSE", "1299");
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->panel->LotSize() == 200 && this->panel->Price() == 78.35; }, 15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !this->FailureNotices().isEmpty(); }, 15000)) << "the failure untold";
    EXPECT_EQ(this->FailureNotices(), QStringList(QStringLiteral("可用资金获取失败：系统繁忙\n正在重新获取")));
    const int failed = this->Portfolios();

    this->Type(this->QuantityEdit(), QStringLiteral("200"));
    QTest::mouseClick(this->Button("买入"), Qt::LeftButton);
    EXPECT_EQ(this->ShownRefusal(), QStringLiteral("下单失败：可用资金获取失败：系统繁忙\n正在重新获取，请稍后再试"));
    EXPECT_FALSE(this->panel->Confirmation(0)->isVisible());
    EXPECT_FALSE(this->panel->Prompt(0)->isVisible() || this->panel->Prompt(1)->isVisible());

    this->ServePortfolio(kSellable);
    ASSERT_TRUE(this->backEnd().WaitFor(TestFixture::Traits::kPortfolioPath, failed + 1, 15000)) << "not asked again";
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->panel->FiguresKnown() && this->PortfolioShown(); }, 15000));
    EXPECT_TRUE(this->panel->FiguresFailure().isEmpty());
    QTest::mouseClick(this->Button("买入"), Qt::LeftButton);
    EXPECT_EQ(this->ShownRefusal(), QString()) << "the refusal goes with the next order";
    EXPECT_TRUE(this->panel->Confirmation(0)->isVisible());
}

// 全平 of a position while the back end refuses the figures: the close is held back for them,
// and the refusal ends it, told. A later retry that brings the figures opens no confirmation
// over what the user typed meanwhile.
TYPED_TEST(PanelFigures, ACloseHeldBackForRefusedFiguresEndsToldAndNeverRunsLater)
{
    ASSERT_TRUE(this->TradeAndWait("HKSE", "0941"));
    this->backEnd().ServeJson(TestFixture::Traits::kPortfolioPath, QJsonObject(), 1, QStringLiteral("系统繁忙"));
    CloseRefusals();
    this->Trade("HKSE", "1299");
    CGlobalVar::GetInstance()->SetPositionAction(1, QString(), QStringLiteral("友邦保险"), 400, 78.35, false, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !this->ShownRefusal().isEmpty(); }, 15000)) << "the close untold";
    EXPECT_EQ(this->ShownRefusal(), QStringLiteral("下单失败：可用资金获取失败：系统繁忙\n未能按持仓填写委托，请稍后再试"));
    this->Type(this->QuantityEdit(), QStringLiteral("200"));

    // The retry brings the figures; the close stays ended.
    this->ServePortfolio(kSellable);
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->panel->FiguresKnown(); }, 15000));
    QTest::qWait(100); // a confirmation would show by now
    EXPECT_FALSE(this->panel->Confirmation(2)->isVisible());
    EXPECT_FALSE(this->panel->Confirmation(0)->isVisible());
    EXPECT_EQ(this->QuantityEdit()->text(), QStringLiteral("200"));
}

// The retry after a refused request goes on only while the panel shows; shown again, the
// panel asks at once.
TYPED_TEST(PanelFigures, TheFiguresAreAskedAgainOnlyWhileThePanelShows)
{
    this->backEnd().ServeJson(TestFixture::Traits::kPortfolioPath, QJsonObject(), 1, QStringLiteral("系统繁忙"));
    this->Trade("HKSE", "1299");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !this->panel->FiguresFailure().isEmpty(); }, 15000));
    this->panel->hide();
    const int asked = this->Portfolios();
    QTest::qWait(TradeOperationBase::kFiguresRetryFirstMs + 1500); // the first retry would have gone
    EXPECT_EQ(this->Portfolios(), asked) << "asked while hidden";

    this->ServePortfolio(kSellable);
    this->panel->show();
    ASSERT_TRUE(this->backEnd().WaitFor(TestFixture::Traits::kPortfolioPath, asked + 1, 15000)) << "not asked when shown";
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->panel->FiguresKnown(); }, 15000));
}

// A price clicked in the order book after the quote moved is the one confirmed, also when
// the panel had written that very text.
TYPED_TEST(PanelFigures, ABookPriceIsTheUsersEvenWhenThePanelWroteThatText)
{
    const struct
    {
        const char* clicked;
        bool buy;
    } cases[] = {{"369.600", true}, {"369.600", false}, {"369.800", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clicked) + (c.buy ? " buy" : " sell"));
        this->Park();
        ASSERT_TRUE(QTest::qWaitFor([&] { return this->panel->TradeCode() == QLatin1String("PARKED"); }, 5000));
        this->Trade("HKSE", "0700");
        ASSERT_TRUE(QTest::qWaitFor([&] { return this->panel->LotSize() == 100 && this->panel->Price() > 0; }, 15000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return this->panel->FiguresKnown(); }, 15000));
        ASSERT_EQ(this->PriceEdit()->text(), QStringLiteral("369.600"));
        this->QuoteMoves("HKSE", "0700", "370.1");
        emit CGlobalSignal::GetInstance()->Signal_TradeOrderPrice(QLatin1String(c.clicked));
        this->Type(this->QuantityEdit(), QStringLiteral("100"));
        QTest::mouseClick(this->Button(c.buy ? "买入" : "卖出"), Qt::LeftButton);
        const int mode = c.buy ? 0 : 2;
        EXPECT_EQ(this->ConfirmedPrice(mode), QLatin1String(c.clicked));
        EXPECT_EQ(this->PriceEdit()->text(), QLatin1String(c.clicked));
        this->panel->Confirmation(mode)->close();
    }
}

// The panel wrote 0700's last price (369.68, tick 0.2) as 369.6; the quote then moved. The
// panel keeps the price it shows until the user changes it, and the confirmation shows that
// price, the panel's own or a typed one alike. A position's close takes the latest quote on
// the tick toward its side (not the older price of its row), and shows it before confirming.
TYPED_TEST(PanelFigures, TheConfirmationShowsThePriceThePanelShows)
{
    this->Trade("HKSE", "0700");
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->panel->LotSize() == 100 && this->panel->Price() > 0; }, 15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->panel->FiguresKnown(); }, 15000));
    EXPECT_EQ(this->PriceEdit()->text(), QStringLiteral("369.600"));
    this->QuoteMoves("HKSE", "0700", "370.1");
    this->Type(this->QuantityEdit(), QStringLiteral("100"));

    const struct
    {
        const char* typed; // empty: the price the panel wrote
        bool buy;
        const char* shown;
    } orders[] = {
        {"", true, "369.600"}, {"", false, "369.600"}, {"369.4", true, "369.400"}, {"369.4", false, "369.400"},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(std::string(order.typed) + (order.buy ? " buy" : " sell"));
        if (*order.typed)
            this->Type(this->PriceEdit(), QLatin1String(order.typed));
        QTest::mouseClick(this->Button(order.buy ? "买入" : "卖出"), Qt::LeftButton);
        const int mode = order.buy ? 0 : 2;
        EXPECT_FALSE(this->panel->TickWarning()->isVisible());
        EXPECT_EQ(this->ConfirmedPrice(mode), QLatin1String(order.shown));
        if (!*order.typed) {
            EXPECT_EQ(this->PriceEdit()->text(), QLatin1String(order.shown)) << "the form shows what is sent";
        }
        this->panel->Confirmation(mode)->close();
    }

    const struct
    {
        int handNum;
        bool isLong;
        int mode;
        const char* shown;
    } closes[] = {{-200, false, 0, "370.200"}, {200, true, 2, "370.000"}};
    for (const auto& close : closes) {
        SCOPED_TRACE(close.handNum);
        CGlobalVar::GetInstance()->SetPositionAction(1, QString(), QStringLiteral("腾讯控股"), close.handNum, 369.71,
                                                     false, close.isLong);
        ASSERT_TRUE(QTest::qWaitFor([&] { return this->panel->Confirmation(close.mode)->isVisible(); }, 5000));
        EXPECT_EQ(this->ConfirmedPrice(close.mode), QLatin1String(close.shown));
        EXPECT_EQ(this->PriceEdit()->text(), QLatin1String(close.shown));
        this->panel->Confirmation(close.mode)->close();
    }
}

// The trade page's panel and the fast-trade window's follow the same position actions: one
// action opens one confirmation, in the window the user works in; a panel that does not
// show takes none.
TYPED_TEST(PanelFigures, OnePositionActionOpensOneConfirmation)
{
    ASSERT_TRUE(this->TradeAndWait("HKSE", "1299"));
    TypeParam other; // the panel of the other window
    other.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.FiguresKnown() && other.LotSize() == 200; }, 15000));
    const auto close = [&](TypeParam* panel) {
        CGlobalVar::GetInstance()->SetPositionAction(1, QString(), QStringLiteral("友邦保险"), 400, 78.35, false, true);
        const bool shown = QTest::qWaitFor([&] { return panel->Confirmation(2)->isVisible(); }, 5000);
        QTest::qWait(50); // the other panel's would show by now
        return shown;
    };
    const struct
    {
        const char* what;
        TypeParam* active;
        TypeParam* taking;
        TypeParam* idle;
    } cases[] = {
        {"the other window in use", &other, &other, this->panel.get()},
        {"this window in use", this->panel.get(), this->panel.get(), &other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.active->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == c.active; }, 5000));
        ASSERT_TRUE(close(c.taking));
        EXPECT_FALSE(c.idle->Confirmation(2)->isVisible());
        c.taking->Confirmation(2)->close();
    }
    other.hide();
    ASSERT_TRUE(close(this->panel.get())) << "the panel that shows";
    EXPECT_FALSE(other.Confirmation(2)->isVisible());
    this->panel->Confirmation(2)->close();
}

} // namespace
