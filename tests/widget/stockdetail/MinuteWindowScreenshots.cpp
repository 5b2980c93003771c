// Pictures of the minute window fed by the demo back end's quote socket and history
// service, as the client shows it (label "screenshots").
#include "CDeployCfg.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CKlineIndicateTabBar.h"
#include "CLayoutDispatchCenter.h"
#include "CMinRequest.h"
#include "CMinuteWindow.h"
#include "CMultiMinKLineWidget.h"
#include "CQuoteCenterAPI.h"
#include "CStepManager.h"
#include "CStockDetailHeadToolBar.h"
#include "CStyleSheet.h"
#include "ChartTabBars.h"
#include "ConfigFolder.h"
#include "DemoData.h"
#include "DemoHttpService.h"
#include "DemoClock.h"
#include "DemoQuoteFeed.h"
#include "Screenshot.h"
#include "VornQtMultiMinKLineComponentCell.h"
#include "VornQtQuoteDataCenter.h"
#include "VornQtUIComponentMinuteTrend.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace KestDemo;

// Runs the real quote API against an in-process demo quote feed and history service. The suite
// setup connects once, while each test gets its own window and feeder. Tests select an instrument,
// wait until the feeder's source reaches the chart, then check widgets and pixel counts and save
// the picture.
class DemoMinuteWindow : public ::testing::Test
{
protected:
    // The order matters: the feed must exist before its port can be written to the address file,
    // and both addresses must be in place before Init connects.
    static void SetUpTestSuite()
    {
        QString error;
        const std::optional<DemoData> data = DemoData::Load(QStringLiteral(KEST_DEMO_DATA_DIR), &error);
        ASSERT_TRUE(data) << error.toStdString();
        // Hong Kong's afternoon, whenever the test runs: today's chart has its minutes.
        s_feed = new DemoQuoteFeed(data->instruments, 20240102,
                                   KestDemo::DemoClock::AtWallTime(QTime(14, 0)));
        // The history service is handed the feed as well as the data, so the feed has to be
        // created first.
        s_http = new DemoHttpService(*data, s_feed);
        QuoteCenterTest::ConfigFolder config;
        config.WriteAddresses(
            {{"quotecenter", QJsonObject{{"api", QJsonObject{{"sockethost", "127.0.0.1"},
                                                            {"socketport", QString::number(s_feed->port())}}}}}});
        // The raw string supplies the JSON around the service's base URL, giving one object with a
        // historyHost entry.
        ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(
            QByteArray(R"({"historyHost": ")") + s_http->baseUrl().toUtf8() + R"("})"));
        GetQuoteAPI()->Init();
        // Reset follows Init, so the history host loaded above is in force while the API
        // initialises.
        CDeployCfg::GetInstance()->Reset();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetQuoteAPI()->GetQuoteDataCenter()->IsSocketConnected(); }, 15000));
        // Without this, earlier days cached on disk by another run could be shown in place of the
        // demo service's.
        GetQuoteAPI()->GetQuoteDataCenter()->ClearLocalDisckCache();
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    }

    // The step to the minute page is made before the window is shown and the feeder gets its
    // chart.
    void SetUp() override
    {
        PageConf minute;
        minute.pageType = 1;
        minute.period = 0;
        CStepManager::GetInstance()->GoStep(minute);
        window.resize(900, 460);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        feeder.SetChart(window.GetMinuteChart());
    }

    // Non-background pixels of the chart: what it drew.
    int Ink(const QImage& image) const
    {
        const QRgb background = qRgb(13, 14, 20);
        int ink = 0;
        // Each comparison adds 0 or 1, so the result is the number of pixels whose colour differs
        // from the background.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixel(x, y) != background;
        return ink;
    }

    // Used for both the intraday and the multi-day view, since the bar must look the same in each.
    void ExpectBar()
    {
        auto* add = window.findChild<QPushButton*>(QStringLiteral("add"));
        auto* sub = window.findChild<QPushButton*>(QStringLiteral("sub"));
        auto* caption = window.findChild<QLabel*>(QStringLiteral("txt"));
        ASSERT_TRUE(add && sub && caption);
        EXPECT_TRUE(add->isVisible() && sub->isVisible() && caption->isVisible());
        EXPECT_EQ(caption->text(), QStringLiteral("多日分时"));
        // The label must be at least as wide as its text in its own font, otherwise the caption
        // would be cut off.
        EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
        EXPECT_EQ(add->size(), QSize(16, 16)) << "the style sheet gives the button its look";
    }

    static DemoQuoteFeed* s_feed;
    static DemoHttpService* s_http;
    // The window is declared before the feeder, so it is destroyed after it and the chart outlives
    // the feeder that was given it.
    CMinuteWindow window;
    CMinRequest feeder;
};

DemoQuoteFeed* DemoMinuteWindow::s_feed = nullptr;
DemoHttpService* DemoMinuteWindow::s_http = nullptr;

TEST_F(DemoMinuteWindow, IntradayAndMultiDay)
{
    CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("0700")));
    VornQtUIComponentMinuteTrend* chart = window.GetMinuteChart();
    VornQtUIComponentMinuteTrendDataSource* source = feeder.GetDataSource();
    // A valid source alone isn't enough: the chart must also have been switched to it before a
    // grab shows the data.
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->IsValid() && chart->GetDataSource() == source; }, 15000));
    EXPECT_EQ(source->staticData.instrumentName, "腾讯控股");
    KestTest::LayOutPending();
    ExpectBar();
    const QImage intraday = window.grab().toImage();
    // At least a fiftieth of the picture must be drawn on. For a 900 by 460 grab that is more than
    // 8,280 pixels, which an empty chart would miss.
    EXPECT_GT(Ink(intraday), intraday.width() * intraday.height() / 50);
    EXPECT_FALSE(KestTest::SaveScreenshot(intraday, QStringLiteral("KestWidget"), QStringLiteral("minute-window-intraday"))
                     .isEmpty());

    auto* add = window.findChild<QPushButton*>(QStringLiteral("add"));
    // Each click asks for one more earlier day, so four clicks lead to the four days checked
    // below.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Repainting inside the poll keeps the chart drawing while the history arrives, rather
            // than waiting for a paint event.
            window.repaint();
            return source->minuteData.historyItems.size() >= 4 * source->GetTotalMinuteCount();
        },
        15000));
    KestTest::LayOutPending();
    EXPECT_TRUE(chart->IsMultiDay());
    ExpectBar();
    const QImage multiDay = window.grab().toImage();
    // Four earlier days, whole, before today.
    QList<long long> days;
    // Minutes of one day are adjacent, so comparing with the last entry is enough to list each day
    // once.
    for (const auto& minute : source->minuteData.historyItems)
        if (days.isEmpty() || days.last() != minute.tradingDay)
            days << minute.tradingDay;
    ASSERT_EQ(days.size(), 4);
    // The newest earlier day must still lie before today's trading day, so today isn't counted as
    // history.
    EXPECT_LT(days.last(), source->dynamicData.tradingDay);
    EXPECT_GT(Ink(multiDay), multiDay.width() * multiDay.height() / 50);
    int changed = 0;
    // Only the left half is compared, because that is where the earlier days push today's chart
    // aside. For a 900 by 460 grab, more than 20,700 of the 207,000 pixels there must differ.
    for (int y = 0; y < multiDay.height(); ++y)
        for (int x = 0; x < multiDay.width() / 2; ++x)
            changed += multiDay.pixel(x, y) != intraday.pixel(x, y);
    EXPECT_GT(changed, multiDay.width() * multiDay.height() / 20) << "the left half shows earlier days";
    EXPECT_FALSE(KestTest::SaveScreenshot(multiDay, QStringLiteral("KestWidget"), QStringLiteral("minute-window-multiday"))
                     .isEmpty());
}

// The chart area's tool bars, and the multi-chart view on the demo feed.
TEST_F(DemoMinuteWindow, ChartToolBarsAndSixCharts)
{
    const instrument_key tencent(QStringLiteral("HKSE"), QStringLiteral("0700"));
    QWidget area;
    auto* layout = new QVBoxLayout(&area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new CStockDetailHeadToolBar(&area);
    auto* indicators = new CKlineIndicateTabBar(&area);
    layout->addWidget(bar);
    layout->addWidget(indicators);
    area.resize(1100, 64);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    CGlobalVar::GetInstance()->SetInstrument(tencent);
    CLayoutDispatchCenter::GetInstance()->SetWidgetState(EWidgetType_HandicapRight, EVisibleState_Show);
    CLayoutDispatchCenter::GetInstance()->SetWidgetState(EWidgetType_StockNaviLeft, EVisibleState_Show);
    // Tab 6 is the day K-line in the widget's index mapping, so the bar is checked in single-chart
    // mode with a K-line period chosen.
    bar->SelectPeriodTab(6);
    KestTest::LayOutPending();

    // A name that isn't found counts as not visible, so the lambda can be called without a null
    // check.
    auto visible = [&](const char* name) {
        auto* widget = bar->findChild<QWidget*>(QLatin1String(name));
        return widget && widget->isVisible();
    };
    EXPECT_TRUE(visible("hide_left") && visible("hide_right") && visible("cycle_column"));
    EXPECT_FALSE(bar->CountTabs()->isVisible());
    // Each period tab must be wide enough for its own text. The text is added to the message to
    // tell which tab failed.
    for (QAbstractButton* tab : bar->PeriodTabs()->findChildren<QAbstractButton*>(QStringLiteral("tab_button"))) {
        EXPECT_TRUE(tab->isVisible());
        EXPECT_GE(tab->width(), tab->fontMetrics().horizontalAdvance(tab->text())) << tab->text().toStdString();
    }
    auto* cycle = bar->findChild<QPushButton*>(QStringLiteral("cycle_column"));
    EXPECT_GE(cycle->width(), cycle->fontMetrics().horizontalAdvance(cycle->text()));
    // Left to right the bar holds hide_left, the period tabs, cycle_column and hide_right.
    EXPECT_LT(bar->findChild<QWidget*>(QStringLiteral("hide_left"))->x(), bar->PeriodTabs()->x());
    EXPECT_GT(bar->findChild<QWidget*>(QStringLiteral("hide_right"))->x(), cycle->x());
    EXPECT_FALSE(KestTest::SaveScreenshot(&area, QStringLiteral("KestWidget"), QStringLiteral("chart-toolbar-single"))
                     .isEmpty());

    // Six period charts of the instrument under the tool bar in multi-chart mode.
    auto* view = new CMultiMinKLineWidget(&area);
    // Taking the tab bar out of the layout leaves it a visible child of the area, so it also has
    // to be hidden.
    layout->removeWidget(indicators);
    indicators->hide();
    layout->addWidget(view, 1);
    area.resize(1100, 640);
    // The mode is entered before a chart count is selected, since the count tabs are hidden in
    // single-chart mode.
    bar->EnterMultiChartMode();
    bar->CountTabs()->Select(1);
    bar->SelectPeriodTab(0);
    // The view is configured directly here: page type 3, period charts, six columns.
    view->ApplyPageConf(PageConf{3, 0, MultiContent_Periods, ColumnPeriod_Build, MultiColumn_Six, 5});
    EXPECT_TRUE(bar->CountTabs()->isVisible());
    EXPECT_FALSE(visible("cycle_column") || visible("hide_right"));
    // The demo feed serves no K-lines: the five K-line charts stay empty frames; the minute
    // chart in the first place draws the day.
    const QList<VornQtMultiMinKLineComponentCell*> cells = view->GetCells();
    ASSERT_EQ(cells.size(), 6);
    // Empty cells are allowed by the widget, so the six cells are also checked to hold an item
    // each.
    EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](auto* cell) { return !cell->IsEmpty(); }), 6);
    EXPECT_EQ(cells[0]->GetItemInfo().itemType, VornQtMultiMinKLineComponentItemType_Minute);
    EXPECT_EQ(cells[5]->GetItemInfo().period, Tavrel::DataModule::Quote::Min60);
    // The minute chart fills in asynchronously. The grab is repeated until more than a tenth of
    // the cell's pixels are drawn, for up to 15 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage picture = cells[0]->grab().toImage();
            return Ink(picture) > picture.width() * picture.height() / 10;
        },
        15000));
    KestTest::LayOutPending();
    EXPECT_FALSE(KestTest::SaveScreenshot(&area, QStringLiteral("KestWidget"), QStringLiteral("chart-multi-six"))

                     .isEmpty());
    // Called while the view still exists, because the area destroys its children when it goes out
    // of scope.
    view->Release(false);
}

} // namespace
