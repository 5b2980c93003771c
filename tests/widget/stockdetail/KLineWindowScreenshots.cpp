// Pictures of the K-line window fed by the demo back end's quote socket, history service and
// rights service, as the client shows it (label "screenshots"): the daily chart with its
// corporate-action marks, the ex-rights menu, the event popup and the backward-adjusted chart.
#include "CApiUrlCfg.h"
#include "CDeployCfg.h"
#include "CGlobalVar.h"
#include "CKLineWindow.h"
#include "CKlineIndicateTabBar.h"
#include "CKlineRequest.h"
#include "CQuoteCenterAPI.h"
#include "CRightsDataCenter.h"
#include "CRightsMenu.h"
#include "CRightsPopupWnd.h"
#include "CStepManager.h"
#include "CStockDetailHeadToolBar.h"
#include "CStyleConfig.h"
#include "CStyleSheet.h"
#include "ConfigFolder.h"
#include "DemoData.h"
#include "DemoHttpService.h"
#include "DemoClock.h"
#include "DemoQuoteFeed.h"
#include "Screenshot.h"
#include "VornQtQuoteDataCenter.h"
#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentKLineTrendDataSource.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace KestDemo;

// Each test gets a window, tool bars and feeder of its own, while the two demo servers and the
// client's quote connection are set up once for the suite. The static helpers judge a grabbed
// picture by its pixels; Bars and MarkedBars read what the feeder holds.
class DemoKLineWindow : public ::testing::Test
{
protected:
    // The order matters: the servers start first because their addresses go into the
    // configuration, the configuration is written before anything reads it, and Init comes after
    // both.
    static void SetUpTestSuite()
    {
        QString error;
        const std::optional<DemoData> data = DemoData::Load(QStringLiteral(KEST_DEMO_DATA_DIR), &error);
        ASSERT_TRUE(data) << error.toStdString();
        // Hong Kong's afternoon, whenever the test runs: today's chart has its minutes. The
        // feed's days, which the history serves, carry the corporate actions.
        KestDemo::DemoMarketLists lists = KestDemo::DemoMarketLists::Plain(data->instruments);
        lists.dividends = data->dividends;
        s_feed = new DemoQuoteFeed(lists, 20240102, KestDemo::DemoClock::AtWallTime(QTime(14, 0)));
        // The history service is handed the feed itself, so the feed must exist first and stay
        // alive as long as the service.
        s_http = new DemoHttpService(*data, s_feed);
        QuoteCenterTest::ConfigFolder config;
        // The port is asked of the running feed rather than fixed here, so this can only be
        // written once the feed exists.
        config.WriteAddresses(
            {{"quotecenter", QJsonObject{{"api", QJsonObject{{"sockethost", "127.0.0.1"},
                                                            {"socketport", QString::number(s_feed->port())}}}}}});
        config.WriteApiUrls({{"Rights", QJsonObject{{"domain", s_http->baseUrl() + "/Rights"},
                                                    {"api", QJsonObject{{"dividends", "/dividends"}}}}}});
        // The result is dropped: the call is made for its effect, and it stands after the Rights
        // address has been written.
        CRightsDataCenter::GetInstance();
        // The history host is in place while Init runs; the deploy configuration is reset straight
        // afterwards.
        ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(
            QByteArray(R"({"historyHost": ")") + s_http->baseUrl().toUtf8() + R"("})"));
        GetQuoteAPI()->Init();
        CDeployCfg::GetInstance()->Reset();
        // Waiting this way keeps the event loop running, which the socket needs to connect; a
        // plain sleep would stall it.
        ASSERT_TRUE(QTest::qWaitFor([] { return GetQuoteAPI()->GetQuoteDataCenter()->IsSocketConnected(); }, 15000));
        GetQuoteAPI()->GetQuoteDataCenter()->ClearLocalDisckCache();
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    }

    void SetUp() override
    {
        // The window and the feeder are members, so they already exist when this step is
        // announced.
        PageConf day;
        day.pageType = 1;
        day.period = 6;
        CStepManager::GetInstance()->GoStep(day);
        window.resize(900, 460);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        feeder.SetChart(window.GetKLineChart(), &indicators, &headToolBar);
    }

    // Non-background pixels: what the chart drew.
    static int Ink(const QImage& image)
    {
        // The match is exact, so a pixel one shade off counts as ink, smoothed text edges
        // included. The callers therefore ask only for a minimum share of the picture.
        const QRgb background = qRgb(13, 14, 20);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixel(x, y) != background;
        return ink;
    }

    // Pixels of the dividend mark's own colour.
    static int MarkPixels(const QImage& image)
    {
        const QImage mark = QImage(CStyleConfig::GetInstance()->IconRightsNormal()).convertToFormat(QImage::Format_ARGB32);
        QColor colour;
        // The break leaves only the inner loop; the validity test in this condition ends the outer
        // one, so the first fully opaque pixel from the top gives the colour.
        for (int y = 0; y < mark.height() && !colour.isValid(); ++y)
            for (int x = 0; x < mark.width(); ++x)
                if (qAlpha(mark.pixel(x, y)) == 255) {
                    colour = QColor(mark.pixel(x, y));
                    break;
                }
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                // The comparison adds one for each close pixel. A pixel 7 off in every channel
                // differs by 21 and counts; one 8 off in each differs by 24 and does not.
                count += qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) < 24;
            }
        return count;
    }

    // This returns a reference to the feeder's own list, not a copy, so a wait condition that
    // calls it again sees bars that have arrived since.
    const std::list<VornQtUIComponentInstrumentKLineDataItem>& Bars(ERightsMode mode) const
    {
        return feeder.GetDataSource(mode)->kLineData.items;
    }
    // Counts bars, not actions: two actions that fall on the same bar count once.
    int MarkedBars(ERightsMode mode) const
    {
        int marked = 0;
        for (const auto& bar : Bars(mode))
            marked += bar.hasDividend;
        return marked;
    }

    static DemoQuoteFeed* s_feed;
    static DemoHttpService* s_http;
    CStockDetailHeadToolBar headToolBar;
    CKlineIndicateTabBar indicators;
    CKLineWindow window;
    // Declared last and so destroyed first, before the chart and the two bars whose addresses
    // SetChart was given.
    CKlineRequest feeder;
};

DemoQuoteFeed* DemoKLineWindow::s_feed = nullptr;
DemoHttpService* DemoKLineWindow::s_http = nullptr;

// One test walks through all the pictures because each stage builds on the one before: the popup
// needs the loaded marks, and the backward chart is chosen through the menu.
TEST_F(DemoKLineWindow, MarksMenuPopupAndBackwardChart)
{
    CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("0700")));
    VornQtUIComponentKLineTrend* chart = window.GetKLineChart();
    // Four actions on three dates: the split fell on a Saturday and marks the Monday after.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Bars(RIGHTS_MODE_NONE).size() > 200 && MarkedBars(RIGHTS_MODE_NONE) == 3; },
                                20000))
        << Bars(RIGHTS_MODE_NONE).size() << " bars, " << MarkedBars(RIGHTS_MODE_NONE) << " marked";
    EXPECT_EQ(chart->GetDataSource(), feeder.GetDataSource(RIGHTS_MODE_NONE));
    EXPECT_EQ(feeder.GetDataSource(RIGHTS_MODE_NONE)->staticData.instrumentName, "腾讯控股");
    // Maps the day of the bar that carries a mark to the date of the action itself. The two differ
    // only when the action fell on a day without a bar, which is how the loop finds the split: key
    // Monday, value Saturday.
    const std::map<long long, long long>& eventDays = CRightsDataCenter::GetInstance()->GetEventDays();
    long long splitBar = 0;
    for (const auto& [barDay, eventDate] : eventDays)
        if (barDay != eventDate)
            splitBar = barDay;
    ASSERT_NE(splitBar, 0) << "the Saturday's action stands on the next bar";
    // The day is read at eight hours east of UTC, so the machine's own time zone cannot shift it;
    // Qt numbers Monday as 1.
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(splitBar, QTimeZone(8 * 3600)).date().dayOfWeek(), 1);

    // Scroll back so that all three marks are on screen.
    chart->setFocus();
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(chart, Qt::Key_Down);
    KestTest::LayOutPending();
    auto* button = window.findChild<QPushButton*>(QStringLiteral("rightsBtn"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("不复权"));
    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
    // Takes the button's right edge in window coordinates: in a window 900 pixels wide it must lie
    // beyond 880.
    EXPECT_GT(button->mapTo(&window, QPoint(button->width(), 0)).x(), window.width() - 20) << "right-aligned";
    const QImage marks = window.grab().toImage();
    // At least a twentieth must be drawn: for a 900 by 460 picture, more than 20700 pixels.
    EXPECT_GT(Ink(marks), marks.width() * marks.height() / 20);
    EXPECT_GT(MarkPixels(marks), 20) << "the marks are drawn";
    EXPECT_FALSE(KestTest::SaveScreenshot(marks, QStringLiteral("KestWidget"), QStringLiteral("kline-window-marks"))
                     .isEmpty());

    // The popup over the split's mark: the Saturday's date and the split.
    window.sltShowRightsEvent(QPoint(450, 200), splitBar);
    CRightsPopupWnd* popup = window.GetRightsPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    KestTest::LayOutPending();
    EXPECT_TRUE(popup->isVisible());
    // The label must show the action's own date, the map's value, and not that of the bar the
    // popup was opened for.
    EXPECT_EQ(popup->findChild<QLabel*>(QStringLiteral("dateTime"))->text(),
              QDateTime::fromSecsSinceEpoch(eventDays.at(splitBar), QTimeZone(8 * 3600)).toString(QStringLiteral("yyyy-MM-dd")));
    const QList<QLabel*> events = popup->findChildren<QLabel*>(QStringLiteral("event"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first()->text(), QStringLiteral("拆股：1股拆5股"));
    // A label narrower than its text would be cut off in the picture.
    for (QLabel* label : popup->findChildren<QLabel*>())
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
    EXPECT_FALSE(KestTest::SaveScreenshot(popup, QStringLiteral("KestWidget"), QStringLiteral("kline-rights-popup"))
                     .isEmpty());
    window.sltShowRightsEvent(QPoint(0, 0), -1);

    // The menu under the button, the current mode marked.
    std::unique_ptr<CRightsMenu> menu(window.CreateRightsMenu());
    // The unique_ptr owns the menu. If closing also deleted it, the reset below would delete it a
    // second time.
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    // show() returns at once, where exec() would block the test until the menu closed.
    menu->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[0]->isIconVisibleInMenu());
    EXPECT_FALSE(actions[1]->isIconVisibleInMenu() || actions[2]->isIconVisibleInMenu());
    const QImage menuPicture = menu->grab().toImage();
    EXPECT_GT(menuPicture.width(), menu->fontMetrics().horizontalAdvance(QStringLiteral("不复权")));
    EXPECT_FALSE(KestTest::SaveScreenshot(menuPicture, QStringLiteral("KestWidget"), QStringLiteral("kline-rights-menu"))
                     .isEmpty());

    // 后复权: the history of the backward service type, the live bar brought back over all four.
    actions[2]->trigger();
    menu.reset();
    // Both conditions are needed: the bars must have arrived and the chart must have switched to
    // them, or the picture could show the old mode.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Bars(RIGHTS_MODE_BACKWARD).size() > 200 && chart->GetDataSource() == feeder.GetDataSource(RIGHTS_MODE_BACKWARD); },
        20000));
    EXPECT_EQ(button->text(), QStringLiteral("后复权"));
    const double live = s_feed->TouchOf(QStringLiteral("HKSE"), QStringLiteral("0700")).last;
    // The split alone would give exactly five times the live price, so the strict comparison also
    // needs the other actions to raise it. With a live price of 400, the last close must exceed
    // 2000.
    EXPECT_GT(Bars(RIGHTS_MODE_BACKWARD).back().closePrice, live * 5) << "a one-to-five split lies behind it";
    KestTest::LayOutPending();

    const QImage backward = window.grab().toImage();
    EXPECT_GT(Ink(backward), backward.width() * backward.height() / 20);
    EXPECT_FALSE(KestTest::SaveScreenshot(backward, QStringLiteral("KestWidget"), QStringLiteral("kline-window-backward"))
                     .isEmpty());
    // Comes last because the picture above needs the backward chart still on screen.
    window.ResetRights();
}

} // namespace
