/*
 * Draws the account-information page of kinds 2 and 3 under the default skin, saves a picture of
 * each and checks it by widget geometry, shown texts and pixel colours. Each test makes the
 * observer first, then has Page log in, prepare the reply and show the window; the positions'
 * totals follow by signal and Refresh waits for the figures. The picture is grabbed only after
 * NoLabelCut has given the layouts time to settle, since the colour checks look up label positions
 * in it and need both to agree.
 */
#include "AccountInfoSupport.h"
#include "CAccountInfoWnd.h"
#include "CGetTradeClientToken.h"
#include "CGlobalVar.h"
#include "CHttpTradeCenter.h"
#include "CIBAccountObserver.h"
#include "CIBDetailInfoWnd.h"
#include "CReqTradeSetting.h"
#include "CSMDetailInfoWnd.h"
#include "CSTAccountObserver.h"
#include "CStyleSheet.h"
#include "CTradeIocMgr.h"
#include "CTradeStep.h"
#include "DelayRequest.h"
#include "KestConfig.h"
#include "PictureCheck.h"
#include "Screenshot.h"
#include "TradeBackEnd.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using KestTest::ChildShownWithin;
using KestTest::IsNotBlank;
using KestTest::ShowsText;
using WidgetTrade::TradeBackEnd;

// Pictures of the account-information page of both kinds under the default skin, filled
// by the kind's observer from a portfolio reply.
class AccountInfoScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        // The colour sets of both modes, from the configuration the back end points to.
        TradeBackEnd::Get();
        KestConfig::getInstance()->Init();
        KestConfig::getInstance()->setColorMode(QStringLiteral("red_up"));
        DelayRequest::getInstance()->setPause(std::chrono::milliseconds(50));
    }
    // The skin's style sheet applies to the whole application, so it is cleared to keep later
    // tests in the same process from running under it.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    std::unique_ptr<CAccountInfoWnd> Page(int kind, const QByteArray& path, const QJsonObject& reply)
    {
        AccountInfoTest::LogIn(kind, "M");
        // The reply has to be ready before the page is shown, because showing it already asks for
        // the portfolio.
        TradeBackEnd::Get().ServeJson(path, reply);
        std::unique_ptr<CAccountInfoWnd> page(
            qobject_cast<CAccountInfoWnd*>(CTradeIocMgr::GetInstance()->Resolve<QWidget>(kind, SubMenu_AccountInfo)));
        // A function that returns a value cannot use the ASSERT macros, so a failure goes back as
        // null and the caller has to check it before using the page.
        if (!page)
            return page;
        page->resize(1133, 700);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page;
    }

    // Asks for the portfolio as showing the page does, and waits for the label to fill.
    static bool Refresh(const QLabel* label)
    {
        emit CTradeStep::GetInstance()->Signal_Account_Info_Refresh();
        // Only tells an empty label from a filled one: if the label already has a text, this
        // returns at once without waiting for the new reply. Pick a label that the reply alone
        // fills, or wait for the exact text afterwards.
        return QTest::qWaitFor([&] { return !label->text().isEmpty(); }, 10000);
    }

    // Once the layouts have taken the new texts in, no label of the panel cuts its text.
    static ::testing::AssertionResult NoLabelCut(QWidget* panel)
    {
        // Gives the first visible label that is narrower than its text needs, or null if there is
        // none. Hidden labels are passed over, as their layout need not be up to date.
        const auto cut = [panel] {
            for (const QLabel* label : panel->findChildren<QLabel*>())
                if (label->isVisible() && label->width() < label->sizeHint().width())
                    return label;
            return static_cast<const QLabel*>(nullptr);
        };
        // New texts reach the layouts only through the event loop, so a label may be too narrow
        // for a moment; it counts as cut only if that lasts for 2 seconds.
        if (QTest::qWaitFor([&] { return cut() == nullptr; }, 2000))
            return ::testing::AssertionSuccess();
        // Searched again to name the label in the message. If the layout has caught up in the
        // meantime, nothing is found and the check passes.
        if (const QLabel* label = cut())
            return ::testing::AssertionFailure() << "\"" << label->text().toStdString() << "\" is cut";
        return ::testing::AssertionSuccess();
    }

    // Each "value" label stands on the line of a "name" label (centres within a pixel).
    static ::testing::AssertionResult EveryValueOnANamesLine(QWidget* panel)
    {
        // All rectangles are taken in the panel's coordinates, so that labels inside different
        // child widgets can be compared.
        QList<QRect> names;
        for (const QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("name")))
            names << KestTest::RectIn(label, panel);
        for (const QLabel* value : panel->findChildren<QLabel*>(QStringLiteral("value"))) {
            // The centre is a whole pixel, so labels of different height on one line can differ by
            // one: from the same top, a height of 20 has its centre at 9 and a height of 21 at 10.
            // Hence the tolerance of 1.
            const int centre = KestTest::RectIn(value, panel).center().y();
            if (std::none_of(names.cbegin(), names.cend(),
                             [centre](const QRect& name) { return qAbs(name.center().y() - centre) <= 1; }))
                return ::testing::AssertionFailure() << "\"" << value->text().toStdString() << "\" is off its line";
        }
        return ::testing::AssertionSuccess();
    }

    static ::testing::AssertionResult RiskAboveFigures(CAccountInfoWnd* page)
    {
        auto* risk = dynamic_cast<QWidget*>(page->RiskPanel());
        auto* figures = dynamic_cast<QWidget*>(page->FiguresPanel());
        if (!risk || !figures)
            return ::testing::AssertionFailure() << "a panel is missing";
        const QRect top = KestTest::RectIn(risk, page);
        const QRect bottom = KestTest::RectIn(figures, page);
        // An empty rectangle means the panel was never laid out. QRect::bottom() lies inside the
        // panel, so panels that touch, with 199 above 200, pass, while a shared row fails.
        if (top.isEmpty() || top.bottom() >= bottom.top() || top.left() != 30 || bottom.left() != 30)
            return ::testing::AssertionFailure() << "risk panel at " << top.y() << "+" << top.height()
                                                 << ", figures at " << bottom.y();
        return ::testing::AssertionSuccess();
    }

    static void Save(QWidget* widget, const char* name)
    {
        EXPECT_FALSE(KestTest::SaveScreenshot(widget, QStringLiteral("widget"), QLatin1String(name)).isEmpty());
    }

    // Some pixel of the label's text has the colour.
    static bool TextHasColour(const QImage& picture, const QWidget* page, const QLabel* label, const QColor& colour)
    {
        // One matching pixel is enough, as smoothed glyph edges blend with the background and thin
        // strokes leave few pixels of the full colour. The picture must be a grab of the same
        // page, since the label's rectangle is in the page's coordinates.
        return KestTest::CountColour(picture, KestTest::RectIn(label, page), colour, 40) > 0;
    }
};

TEST_F(AccountInfoScreenshots, IBPage)
{
    // Lives before the page is made, so the page uses this observer and makes none of its own.
    CIBAccountObserver observer;
    const auto page = Page(2, "/portfolioIB",
                           {{"safe_grade", "0"},
                            {"day_wind", "35820.4"},
                            {"night_wind", "1250"},
                            {"total_avail_cash", "151230"},
                            {"avail_pp", "302460"},
                            {"accrued_cash", "0"},
                            {"base_ccy", "USD"},
                            {"t_plus_0", "3"}});
    ASSERT_NE(page, nullptr);
    AccountInfoTest::LoadTradeSettings();
    // Gives net assets of 135,300 + 151,230 cash - 15,880 = 270,650, the "270,650.00" looked for
    // below.
    emit CGlobalVar::GetInstance()->Signal_PositionAmount(135300, 0, -15880, -2150.5);
    auto* figures = dynamic_cast<CIBDetailInfoWnd*>(page->FiguresPanel());
    ASSERT_NE(figures, nullptr);
    // Value 4 is the T+0 count, which comes from the reply alone. Values 2, 5 and 6 come from the
    // signal above and could be filled before any reply is in.
    ASSERT_TRUE(Refresh(figures->ValueLabel(4)));
    EXPECT_TRUE(NoLabelCut(figures));
    EXPECT_TRUE(EveryValueOnANamesLine(figures));

    const QImage picture = page->grab().toImage();
    Save(page.get(), "account_info_ib");
    EXPECT_TRUE(IsNotBlank(picture));
    // The page without its 30 px left margin: a child that reaches into the margin or past the
    // right or bottom edge fails.
    const QRect column(30, 0, page->width() - 30, page->height());
    for (const char* name : {"borderWdg", "commonWdg", "safeBtn"})
        EXPECT_TRUE(ChildShownWithin(page.get(), QLatin1String(name), column)) << name;
    EXPECT_TRUE(RiskAboveFigures(page.get()));
    EXPECT_TRUE(KestTest::IsShownWithin(figures->DepositExplainButton(), page.get(), column));
    EXPECT_TRUE(KestTest::IsShownWithin(figures->TPlus0ExplainButton(), page.get(), column));
    for (const char* text : {"保证金账户(美元)", "净 资 产：", "剩余T+0次数：", "3", "购 买 力：", "302,460.00",
                             "270,650.00", "-2,150.50"})
        EXPECT_TRUE(ShowsText(page.get(), QString::fromUtf8(text))) << text;
    EXPECT_TRUE(TextHasColour(picture, page.get(), figures->ValueLabel(5),
                              KestConfig::getInstance()->getColor(COLOR_DOWN)));
}

TEST_F(AccountInfoScreenshots, SaxoPage)
{
    CSTAccountObserver observer;
    const auto page = Page(3, "/portfolioST", AccountInfoTest::SaxoPortfolio());
    ASSERT_NE(page, nullptr);
    // Net assets become 380,000 + 702,150 - 3,200 = 1,078,950, which is 206,450 below the reply's
    // figure. The margins follow: 650,000 - 206,450 = 443,550 and 702,150 - 206,450 = 495,700. The
    // position profit is 12,500 - 3,200 = 9,300.
    emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(380000, 0, 0, 12500, -3200);
    auto* figures = dynamic_cast<CSMDetailInfoWnd*>(page->FiguresPanel());
    ASSERT_NE(figures, nullptr);
    ASSERT_TRUE(Refresh(figures->AccountLabel()));
    // The reply is in once its cash shows (the net assets follow the positions' totals before).
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return figures->ValueLabel(CSMDetailInfoWnd::AvailableCash)->text() == "702,150.00"; }));
    EXPECT_TRUE(NoLabelCut(figures));

    // Both columns of names keep their 8 px spacing, however tall the page.
    const auto step = [&](CSMDetailInfoWnd::Row first, CSMDetailInfoWnd::Row second) {
        return figures->NameLabel(second)->y() - figures->NameLabel(first)->y();
    };
    EXPECT_EQ(step(CSMDetailInfoWnd::NetAssets, CSMDetailInfoWnd::StockMarketValue),
              step(CSMDetailInfoWnd::AvailableCash, CSMDetailInfoWnd::AvailableMargin));
    // The distance from one name's top to the next is the label's height plus the gap, so a height
    // of 20 would give 28. Rows that shared out the page's spare height would stand further apart.
    EXPECT_EQ(step(CSMDetailInfoWnd::AvailableCash, CSMDetailInfoWnd::AvailableMargin),
              figures->NameLabel(CSMDetailInfoWnd::AvailableCash)->height() + 8);
    EXPECT_TRUE(EveryValueOnANamesLine(figures));
    const QImage picture = page->grab().toImage();
    Save(page.get(), "account_info_saxo");
    EXPECT_TRUE(IsNotBlank(picture));
    const QRect column(30, 0, page->width() - 30, page->height());
    for (const char* name : {"borderWdg", "commonWdg", "safeBtn", "inbtn", "accountName"})
        EXPECT_TRUE(ChildShownWithin(page.get(), QLatin1String(name), column)) << name;
    EXPECT_TRUE(RiskAboveFigures(page.get()));
    for (const char* text : {"保证金账户(港币)", "存入资金", "  衍生品合约持仓盈亏：", "1,078,950.00", "9,300.00",
                             "12,500.00", "-3,200.00", "可用维持保证金：", "702,150.00",
                             // the margins moved with the net assets from the reply's 1,285,400.00
                             "443,550.00", "495,700.00"})
        EXPECT_TRUE(ShowsText(page.get(), QString::fromUtf8(text))) << text;
    EXPECT_TRUE(TextHasColour(picture, page.get(), figures->ValueLabel(CSMDetailInfoWnd::StockProfit),
                              KestConfig::getInstance()->getColor(COLOR_UP)));
    EXPECT_TRUE(TextHasColour(picture, page.get(), figures->ValueLabel(CSMDetailInfoWnd::DerivativeProfit),
                              KestConfig::getInstance()->getColor(COLOR_DOWN)));
    // The margin profit is negative too, yet stays uncoloured, so the falling colour must not turn
    // up in its rectangle.
    EXPECT_FALSE(TextHasColour(picture, page.get(), figures->ValueLabel(CSMDetailInfoWnd::MarginProfit),
                               KestConfig::getInstance()->getColor(COLOR_DOWN)));
    // The deposit button is the skin's blue one.
    EXPECT_TRUE(KestTest::CountColour(picture, KestTest::RectIn(figures->DepositButton(), page.get()),
                                      QColor(0x3F, 0x76, 0xCB), 30)
                > 100);
}

} // namespace
