#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CPCBullListManWnd.h"
#include "CWebPageTitle.h"
#include "CWebView.h"
#include "DemoData.h"
#include "DemoHttpService.h"
#include "Screenshot.h"
#include "WebFixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

namespace {

class DemoPagesTest : public WebFixture
{
protected:
    // Runs script in the page and waits for its result.
    static QVariant Run(CWebView* view, const QString& script)
    {
        QVariant result;
        bool done = false;
        view->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs)) << script.toStdString();
        return result;
    }
};

// The demo's leaderboard page, configured as the demo back end writes it, reaches the
// client through the bridge: its buttons show the quote and start the quick order.
TEST_F(DemoPagesTest, TheLeaderboardPageButtonsReachTheClient)
{
    QString error;
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(QStringLiteral(KEST_DEMO_DATA_DIR), &error);
    ASSERT_TRUE(data) << error.toStdString();
    KestDemo::DemoHttpService service(*data, nullptr);
    m_env->SetPages(service.pageUrls());

    QSignalSpy orders(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_FastTradeOrderAdd);
    QList<instrument_key> shown;
    QObject context;
    QObject::connect(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument, &context,
                     [&](const instrument_key& key) { shown << key; });

    auto* window = new CPCBullListManWnd;
    QPointer<CPCBullListManWnd> alive(window);
    QSignalSpy loaded(window->View(), &QWebEngineView::loadFinished);
    window->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWaitMs));
    ASSERT_TRUE(loaded.first().first().toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Title()->Text() == QStringLiteral("牛人榜"); }, kWaitMs));

    // The buttons get their handlers once the page's channel is open.
    const QString ready = QStringLiteral("document.getElementById('quote').onclick !== null");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Run(window->View(), ready).toBool(); }, kWaitMs));
    Run(window->View(), QStringLiteral("document.getElementById('quote').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1; }, kWaitMs));
    EXPECT_EQ(shown.first(), (instrument_key{"HKSE", "0700", ""}));
    EXPECT_EQ(orders.count(), 0);

    Run(window->View(), QStringLiteral("document.getElementById('order').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return orders.count() == 1; }, kWaitMs));
    EXPECT_EQ(shown.size(), 2);
    KestTest::SaveScreenshot(window, QStringLiteral("demobackend"), QStringLiteral("leaderboard-page"));

    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000));
}

} // namespace
