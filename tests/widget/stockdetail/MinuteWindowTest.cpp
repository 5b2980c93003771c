/*
 * Checks the minute window's layout, its rise colour and its multi-day buttons on the loopback
 * fixture. The layout and colour tests need no instrument. The multi-day test selects one, pushes
 * today's minutes and lets the feeder fetch earlier days in response to the clicks.
 */
#include "MinuteFeedWorld.h"

#include "CGlobalVar.h"
#include "KestConfig.h"
#include "VornQtUIComponentMinuteTrend.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace StockDetailTest {
namespace {

TEST_F(MinuteFeedWorld, TheWindowStacksTheBarOverTheChart)
{
    auto* add = window->findChild<QPushButton*>(QStringLiteral("add"));
    auto* sub = window->findChild<QPushButton*>(QStringLiteral("sub"));
    auto* caption = window->findChild<QLabel*>(QStringLiteral("txt"));
    ASSERT_TRUE(add && sub && caption);
    EXPECT_EQ(caption->text(), QStringLiteral("多日分时"));
    EXPECT_TRUE(add->text().isEmpty() && sub->text().isEmpty());
    VornQtUIComponentMinuteTrend* chart = window->GetMinuteChart();
    EXPECT_EQ(chart->parentWidget(), window.get());
    // The chart takes the whole window rather than the space below the bar, so the bar overlaps
    // its top 30 pixels.
    EXPECT_EQ(chart->geometry(), window->rect());
    EXPECT_EQ(chart->GetMaxHistoryDayCount(), 4);
    // FramelessWindowHint is 0x800 and WindowSystemMenuHint is 0x2000, so both flags set together
    // give 0x2800.
    for (QWidget* w : {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(chart), add->parentWidget()})
        EXPECT_EQ(int(w->windowFlags() & (Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)), 0x2800);
    // The bar is a 30 px strip over the chart's top, its controls at the right: add, caption, sub.
    QWidget* bar = add->parentWidget();
    EXPECT_EQ(bar->geometry(), QRect(0, 0, window->width(), 30));
    EXPECT_TRUE(add->isVisible() && sub->isVisible() && caption->isVisible());
    EXPECT_LT(add->x(), caption->x());
    EXPECT_LT(caption->x(), sub->x());
    // QRect::right() is x + width - 1, hence the extra 1. In a bar 820 wide, sub's right() must be
    // 769, which leaves 50 free pixels.
    EXPECT_EQ(bar->width() - sub->geometry().right() - 1, 50);
    EXPECT_GT(add->x(), window->width() / 2);
}

TEST_F(MinuteFeedWorld, TheColourModeDecidesTheRiseColourAtOnce)
{
    KestConfig* config = KestConfig::getInstance();
    const QString before = config->getColorMode();
    VornQtUIComponentMinuteTrend* chart = window->GetMinuteChart();
    // Starts and ends with red_up, so the change is seen in both directions whatever mode was set
    // before.
    for (const auto& [mode, red] : {std::pair{"red_up", true}, std::pair{"green_up", false}, std::pair{"red_up", true}}) {
        config->setColorMode(QString::fromLatin1(mode));
        emit CGlobalVar::GetInstance()->changeColorMode();
        EXPECT_EQ(chart->GetIsChineseSpecial(), red) << mode;
        // The open window learns of the mode through the signal, while a new one must pick it up
        // when it is built.
        EXPECT_EQ(CMinuteWindow().GetMinuteChart()->GetIsChineseSpecial(), red) << "a new window, " << mode;
    }
    // The configuration is a process-wide singleton, so the earlier mode is put back for the tests
    // that follow.
    config->setColorMode(before);
    emit CGlobalVar::GetInstance()->changeColorMode();
}

TEST_F(MinuteFeedWorld, AddPressedFiveTimesShowsFourDays)
{
    // Six days are on offer, more than the chart's maximum of four, so the limit comes from the
    // chart and not from a lack of data.
    ServeEarlierDays(6, 20);
    Select("HKSE", "00761");
    Push(vexaproto::Msg_Quotation_ReqMin, "00761", vexaproto::Msg_Quotation_RspMin,
         BridgeTesting::MinuteBody(BridgeTesting::DayMinutes(kToday, kMinutesPerDay)));
    Barrier();
    auto* add = window->findChild<QPushButton*>(QStringLiteral("add"));
    auto* sub = window->findChild<QPushButton*>(QStringLiteral("sub"));
    VornQtUIComponentMinuteTrend* chart = window->GetMinuteChart();
    // The fifth click is one too many and must leave the count at four. Were it counted, the
    // fourth press of sub below would not end the multi-day view.
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(chart->IsMultiDay());
    ASSERT_TRUE(WaitFor([&] { return HistoryDays().size() == 4; }));
    ASSERT_TRUE(WaitFor([&] { return chart->GetDataSource() == feeder->GetDataSource(); }));
    // Four days shown: three presses of "sub" keep the multi-day view, the fourth leaves it.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(sub, Qt::LeftButton);
        EXPECT_TRUE(chart->IsMultiDay()) << i;
    }
    QTest::mouseClick(sub, Qt::LeftButton);
    EXPECT_FALSE(chart->IsMultiDay());
}

} // namespace
} // namespace StockDetailTest
