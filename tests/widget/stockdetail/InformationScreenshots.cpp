// Pictures of the information tabs under the stock page's chart and of a web tab of the
// handicap panel, showing the demo back end's pages (label "screenshots").
#include "CBaseTabBar.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CHandicapWebView.h"
#include "CInformationWidget.h"
#include "CStockDetailWebView.h"
#include "CStyleSheet.h"
#include "DemoData.h"
#include "DemoHttpService.h"
#include "KestConfig.h"
#include "PictureCheck.h"
#include "Screenshot.h"
#include "WebFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// The pages' own colours: background, the orange demo note and the grey rule of their rows.
const QColor kPageBackground(0x14, 0x17, 0x1C);
const QColor kDemoNote(0xe6, 0xa2, 0x3c);

class InformationScreenshots : public WebFixture
{
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        QString error;
        const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(QStringLiteral(KEST_DEMO_DATA_DIR), &error);
        ASSERT_TRUE(data) << error.toStdString();
        m_service = std::make_unique<KestDemo::DemoHttpService>(*data, nullptr);
        m_env->SetPages(m_service->pageUrls());
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        KestConfig::getInstance()->setColorMode(QStringLiteral("red_up"));
    }

    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        WebFixture::TearDown();
    }

    // The window's pixels once the page inside shows its demo note and differs from the
    // picture before (the page it replaced): the web engine draws in a process of its own,
    // so they come from the screen.
    static QImage ShownPage(QWidget* window, QWidget* page, const QImage& before = QImage())
    {
        QImage picture;
        const QRect area = KestTest::RectIn(page, window);
        (void)QTest::qWaitFor(
            [&] {
                picture = window->screen()->grabWindow(window->winId()).toImage();
                // The note and most of the page's background: the compositor may still be
                // painting the page when its note shows.
                return KestTest::CountColour(picture, area, kDemoNote, 30) > 40
                       && KestTest::CountColour(picture, area, kPageBackground, 4) > area.width() * area.height() / 2
                       && (before.isNull() || picture.copy(area) != before.copy(area));
            },
            kWaitMs);
        return picture;
    }

    std::unique_ptr<KestDemo::DemoHttpService> m_service;
};

TEST_F(InformationScreenshots, NewsAndNoticesOfAStock)
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("background: #14171C;"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* info = new CInformationWidget(&window);
    layout->addWidget(info);
    window.resize(900, CInformationWidget::kTabsHeight);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("00700")));

    QImage before;
    for (const auto& [tab, name] : {std::pair<int, const char*>{0, "information-news"}, {1, "information-notices"}}) {
        SCOPED_TRACE(name);
        QSignalSpy loaded(info->WebView(), &QWebEngineView::loadFinished);
        if (tab == 0)
            emit CGlobalSignal::GetInstance()->Signal_IsTradable(true);
        else
            QTest::mouseClick(info->TabBar()->TabButton(1), Qt::LeftButton);
        ASSERT_TRUE(loaded.wait(kWaitMs));
        // The notice page names Hong Kong's exchanges "hk".
        const QString asked = tab == 0 ? QStringLiteral("HKSE 00700") : QStringLiteral("hk 00700");
        EXPECT_TRUE(QTest::qWaitFor([&] { return PageText(*info->WebView()).contains(asked); },
                                    kWaitMs))
            << PageText(*info->WebView()).toStdString();
        const QImage picture = ShownPage(&window, info->WebView(), before);
        before = picture;
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty());

        const QRect page = KestTest::RectIn(info->WebView(), &window);
        EXPECT_TRUE(KestTest::IsShownWithin(info->TabBar(), &window, QRect(0, 0, 900, CInformationWidget::kTitleHeight)));
        EXPECT_TRUE(KestTest::IsShownWithin(info->WebView(), &window, window.rect()));
        EXPECT_GE(page.top(), CInformationWidget::kTitleHeight);
        EXPECT_TRUE(KestTest::ShowsText(info->TabBar(), QStringLiteral("新闻")));
        EXPECT_TRUE(KestTest::ShowsText(info->TabBar(), QStringLiteral("公告")));
        EXPECT_TRUE(info->TabBar()->TabButton(tab)->isChecked());
        EXPECT_GT(KestTest::CountColour(picture, page, kPageBackground, 4), page.width() * page.height() / 2);
        EXPECT_GT(KestTest::CountColour(picture, page, kDemoNote, 30), 40) << "the page's demo note";
        // The checked tab's orange underline.
        const QRect button = KestTest::RectIn(info->TabBar()->TabButton(tab), &window);
        // Under load the tab bar may repaint after the page's picture was taken.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return KestTest::CountColour(window.grab().toImage(), button, QColor(0xFF, 0x9B, 0x00), 20)
                       > button.width();
            },
            kWaitMs));
    }
}

TEST_F(InformationScreenshots, TheHandicapsAnalysisPage)
{
    CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("00700")));
    CHandicapWebView view;
    view.resize(330, 320);
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.show();
    view.LoadPage(0);
    ASSERT_TRUE(loaded.wait(kWaitMs));
    const QImage picture = ShownPage(&view, &view);
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("handicap-analysis-page")).isEmpty());
    EXPECT_TRUE(KestTest::IsNotBlank(picture));
    EXPECT_GT(KestTest::CountColour(picture, view.rect(), kPageBackground, 4), view.width() * view.height() / 2);
    EXPECT_EQ(PageText(view).count(QStringLiteral("000700")), 1) << PageText(view).toStdString();
    EXPECT_TRUE(PageText(view).contains(QStringLiteral("hkse")));
}

} // namespace
