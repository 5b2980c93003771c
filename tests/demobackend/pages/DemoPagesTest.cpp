#include "BankTrans.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CPCBullListManWnd.h"
#include "CPCLiveWnd.h"
#include "CStyleSheet.h"
#include "CTradeStep.h"
#include "CWebPopUp.h"
#include "CWebPageTitle.h"
#include "CWebView.h"
#include "DemoData.h"
#include "DemoHttpService.h"
#include "PictureCheck.h"
#include "Screenshot.h"
#include "WebFixture.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include <memory>
#include <optional>

namespace {

// The demo's pages, configured as the demo back end writes them.
class DemoPagesTest : public WebFixture
{
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        QString error;
        const std::optional<KestDemo::DemoData> data =
            KestDemo::DemoData::Load(QStringLiteral(KEST_DEMO_DATA_DIR), &error);
        ASSERT_TRUE(data) << error.toStdString();
        m_service = std::make_unique<KestDemo::DemoHttpService>(*data, nullptr);
        m_env->SetPages(m_service->pageUrls());
        // The windows as the client shows them.
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    }

    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        WebFixture::TearDown();
    }

    // Waits until the page's buttons have their handlers (the channel is open).
    static bool Ready(CWebView* view, const char* button)
    {
        const QString script = QStringLiteral("document.getElementById('%1').onclick !== null").arg(QLatin1String(button));
        return QTest::qWaitFor([&] { return Run(view, script).toBool(); }, kWaitMs);
    }

    static void Click(CWebView* view, const char* button)
    {
        Run(view, QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(button)));
    }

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

    std::unique_ptr<KestDemo::DemoHttpService> m_service;
};

// The leaderboard page reaches the client through the bridge: its buttons show the quote
// and start the quick order. The window shows the page under its title.
TEST_F(DemoPagesTest, TheLeaderboardPageShowsUnderItsTitleAndItsButtonsReachTheClient)
{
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

    ASSERT_TRUE(Ready(window->View(), "quote"));
    Click(window->View(), "quote");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1; }, kWaitMs));
    EXPECT_EQ(shown.first(), (instrument_key{"HKSE", "0700", ""}));
    EXPECT_EQ(orders.count(), 0);

    Click(window->View(), "order");
    ASSERT_TRUE(QTest::qWaitFor([&] { return orders.count() == 1; }, kWaitMs));
    EXPECT_EQ(shown.size(), 2);
    // The page is drawn by the web engine's own process: take the pixels from the screen, once
    // its compositor has put them there (on a loaded machine well after the page answered).
    const QRect title = KestTest::RectIn(window->Title(), window);
    const QRect page = KestTest::RectIn(window->View(), window);
    // The compositor may put the background there before the note and the buttons.
    QImage picture;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        picture = window->screen()->grabWindow(window->winId()).toImage();
        return KestTest::CountColour(picture, page, QColor(0x1e, 0x1f, 0x24), 4) > page.width() * page.height() / 2
               && KestTest::CountColour(picture, page, QColor(0xe6, 0xa2, 0x3c), 30) > 50
               && KestTest::CountColour(picture, page, QColor(0x3a, 0x7b, 0xd5), 8) > 500;
    }, kWaitMs));
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("demobackend"), QStringLiteral("leaderboard-page")).isEmpty());
    ASSERT_EQ(picture.size(), window->size());
    EXPECT_TRUE(KestTest::IsShownWithin(window->Title(), window, QRect(0, 0, window->width(), 60)));
    EXPECT_TRUE(KestTest::IsShownWithin(window->View(), window, window->rect()));
    EXPECT_GE(page.top(), title.bottom());
    // The demo page's orange note and its blue buttons on its dark background.
    EXPECT_GT(KestTest::CountColour(picture, page, QColor(0xe6, 0xa2, 0x3c), 30), 50);
    EXPECT_GT(KestTest::CountColour(picture, page, QColor(0x3a, 0x7b, 0xd5), 8), 500);

    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000));
}

// The live page's button opens the demo website page in the live window's popup.
TEST_F(DemoPagesTest, TheLivePageOpensAPageInThePopup)
{
    CPCLiveWnd window;
    CWebView* popupView = window.Popup()->findChild<CWebView*>();
    ASSERT_NE(popupView, nullptr);
    window.Show();
    ASSERT_TRUE(Ready(window.View(), "open"));
    EXPECT_TRUE(window.Popup()->isHidden());
    Click(window.View(), "open");
    const QUrl website(m_service->pageUrls().value(QStringLiteral("website")));
    ASSERT_FALSE(website.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return popupView->url() == website; }, kWaitMs))
        << popupView->url().toString().toStdString();
    EXPECT_TRUE(window.Popup()->isVisible());
}

// The deposit and withdrawal pages as the trade window shows them, with the login token of
// the demo's standard account: their scripts reach its books. The withdrawal page shows what
// may be withdrawn, refuses more with the reason and takes a withdrawal within it; the
// deposit page's notice is accepted for review.
TEST_F(DemoPagesTest, TheFundPagesActOnTheAccountOfTheirToken)
{
    ASSERT_TRUE(m_env->LogIn(m_first, "demo-token-900001"));
    WithdrawGlobal withdrawal;
    DepositGlobal deposit;
    withdrawal.resize(900, 600);
    deposit.resize(900, 600);
    withdrawal.show();
    const auto text = [](CWebView* view, const char* id) {
        return Run(view, QStringLiteral("(document.getElementById('%1') || {}).textContent || ''").arg(QLatin1String(id)))
            .toString();
    };
    const auto submit = [](CWebView* view, const char* amount) {
        // Once the page has done with its last answer.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !Run(view, QStringLiteral("document.getElementById('submit').disabled")).toBool(); }, kWaitMs));
        Run(view, QStringLiteral("document.getElementById('message').textContent = '';"
                                 "document.getElementById('amount').value = '%1';"
                                 "document.getElementById('submit').click()")
                      .arg(QLatin1String(amount)));
    };
    const auto answer = [&](CWebView* view) {
        QString said;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(said = text(view, "message")).isEmpty(); }, kWaitMs));
        return said;
    };

    CTradeStep::GetInstance()->SetCurStep(SubMenu_OutMoney);
    ASSERT_NE(withdrawal.View(), nullptr);
    QString available;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (available = text(withdrawal.View(), "available")).endsWith("港元"); },
                                kWaitMs))
        << available.toStdString();
    submit(withdrawal.View(), "99,999,999");
    EXPECT_EQ(answer(withdrawal.View()), QStringLiteral("可提金额不足：港元最多可提") + available.section(' ', 0, 0));
    const QImage refused = withdrawal.grab().toImage();
    EXPECT_FALSE(KestTest::SaveScreenshot(refused, QStringLiteral("demobackend"), QStringLiteral("withdrawal-refused")).isEmpty());
    submit(withdrawal.View(), "1000");
    EXPECT_EQ(answer(withdrawal.View()), QStringLiteral("提取申请已提交，审核中"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(withdrawal.View(), "available") != available; }, kWaitMs))
        << "what may be withdrawn shown anew";

    deposit.show();
    CTradeStep::GetInstance()->SetCurStep(SubMenu_InMoney);
    ASSERT_NE(deposit.View(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Run(deposit.View(), QStringLiteral("document.readyState + location.search")).toString()
                   == QStringLiteral("complete?token=demo-token-900001");
        },
        kWaitMs));
    submit(deposit.View(), "5000");
    EXPECT_EQ(answer(deposit.View()), QStringLiteral("存入通知已提交，审核中"));
    CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
}

} // namespace
