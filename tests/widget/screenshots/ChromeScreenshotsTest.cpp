#include "CStatusBarWindow.h"
#include "CStyleSheet.h"
#include "CTitleWindow.h"
#include "ChromeSupport.h"
#include "CRequestObj.h"
#include "MainFrameWidgetsSupport.h"
#include "NavigateWnd.h"
#include "QuoteShowInfo.h"
#include "Screenshot.h"
#include "SearchBox.h"
#include "UserInfo.h"
#include "VornQtQuoteDataCenter.h"

#include "HttpTestServer.h"
#include "QuoteTestServer.h"

#include <QApplication>
#include <QBuffer>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using WidgetTest::ChromeAccount;
using WidgetTest::LogIn;
using WidgetTest::StatusSource;
using WidgetTest::WaitUntil;

QByteArray AvatarPng()
{
    QImage image(200, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 200, 200);
    gradient.setColorAt(0, QColor(0xF5, 0xA6, 0x23));
    gradient.setColorAt(1, QColor(0xE0, 0x4B, 0x4B));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(110);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("K"));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ChromeScreenshots : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    static void Save(QWidget* widget, const char* name)
    {
        widget->show();
        QApplication::processEvents();
        EXPECT_FALSE(KestTest::SaveScreenshot(widget, QStringLiteral("widget"), QLatin1String(name)).isEmpty()) << name;
    }

    // Names come with the groups' first turns: three turns bring the US group back, named.
    static void Fill(CStatusBarWindow& bar, StatusSource& source)
    {
        for (int turn = 0; turn < 3; ++turn)
            bar.SltTimerMarketUpdate();
        source.Dyna("USINDEX", ".DJI", "38996.390", "+125.080", "+0.32%", 0);
        source.Dyna("USINDEX", ".IXIC", "16274.940", "-42.650", "-0.26%", 1);
        source.Dyna("USINDEX", ".INX", "5214.080", "0.000", "0.00%", 2);
        source.Status("NASDAQ", "AAPL", QStringLiteral("美股 已收盘"));
        source.Status("HKSE", "0700", QStringLiteral("港股 交易中"));
        source.Status("SH", "000001", QStringLiteral("A股 午间休市"));
    }
};

TEST_F(ChromeScreenshots, TitleBar)
{
    LogIn({ChromeAccount("KestInternational", "IN-1", {{"level", "1"}})});
    CTitleWindow title;
    title.resize(1100, 30);
    Save(&title, "chrome_title_bar");
    title.findChild<SearchBox*>(QStringLiteral("SearchEdit"))->setText(QStringLiteral("00700"));
    title.slotTimeOut();
    Save(&title, "chrome_title_bar_refresh_reminder");
}

TEST_F(ChromeScreenshots, NavigationBarAndUserPopup)
{
    KestTest::HttpTestServer pictures;
    pictures.route("GET", "/head.png", KestTest::HttpReply{200, {{"Content-Type", "image/png"}}, AvatarPng()});
    LogIn({ChromeAccount("KestInternational", "IN-1",
                         {{"nickname", "投资者小明"}, {"broker_name", "国际证券"}, {"head_portrait", pictures.url("/head.png")}})});
    NavigateWnd bar;
    bar.resize(58, 640);
    auto* avatar = bar.findChild<QLabel*>(QStringLiteral("Avatar"));
    ASSERT_TRUE(WaitUntil([&] { return !avatar->pixmap(Qt::ReturnByValue).isNull(); }, 10000));
    Save(&bar, "chrome_navigation_bar");

    UserInfo* popup = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<UserInfo*>(widget))
            popup = found;
    ASSERT_TRUE(popup);
    Save(popup, "chrome_user_popup");
    popup->hide();

    LogIn({ChromeAccount("KestInternational", "")});
    NavigateWnd noAccount;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<UserInfo*>(widget); found && found != popup)
            Save(found, "chrome_user_popup_no_account");
}

TEST_F(ChromeScreenshots, StatusBar)
{
    WidgetTest::ColourMode mode;
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    KestTest::QuoteTestServer server;
    QTemporaryDir cache;
    VornQtQuoteDataCenterConfig config;
    config.host = KestTest::QuoteTestServer::host().toStdString();
    config.port = std::to_string(server.port());
    config.heartbeatIntervalMs = 0;
    config.receiveTimeoutMs = 0;
    config.reconnectBaseDelayMs = 50;
    config.reconnectMaxDelayMs = 200;
    config.historyCacheDirectory = cache.path().toStdString();
    VornQtQuoteDataCenter center(config);
    StatusSource source;
    CStatusBarWindow bar(&source, &center);
    bar.resize(1280, 30);
    bar.SetIntervals(3600000, 20);
    Fill(bar, source);
    ASSERT_TRUE(WaitUntil([&] { return !bar.findChild<QPushButton*>(QStringLiteral("timeBtn"))->text().isEmpty(); }));
    ASSERT_TRUE(center.Start());
    auto* net = bar.findChild<QPushButton*>(QStringLiteral("netBtn"));
    ASSERT_TRUE(WaitUntil([&] { return net->text() == QStringLiteral("已连接"); }, 10000));
    Save(&bar, "chrome_status_bar_connected");

    server.framed().stopListening();
    server.framed().abortConnections();
    ASSERT_TRUE(WaitUntil([&] { return net->text() == QStringLiteral("已断开"); }, 10000));
    mode.Set(QStringLiteral("green_up"));
    bar.SltTimerMarketUpdate();
    bar.SltTimerMarketUpdate();
    source.Dyna("HKINDEX", ".HSI", "16725.860", "-211.530", "-1.25%", 1);
    source.Dyna("HKINDEX", ".HSCEI", "5784.210", "+32.100", "+0.56%", 0);
    source.Dyna("HKINDEX", ".HSCCI", "3402.770", "-5.020", "-0.15%", 1);
    Save(&bar, "chrome_status_bar_disconnected_hk_green_up");
    center.Stop();
}

TEST_F(ChromeScreenshots, MainWindowChrome)
{
    WidgetTest::ColourMode mode;
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    LogIn({ChromeAccount("KestInternational", "IN-1", {{"level", "1"}})});
    QWidget frame;
    frame.setObjectName(QStringLiteral("chromeFrame"));
    frame.setAttribute(Qt::WA_StyledBackground);
    frame.setStyleSheet(QStringLiteral("QWidget#chromeFrame { background: #0D0E14; }"));
    auto* grid = new QGridLayout(&frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* title = new CTitleWindow;
    title->setFixedHeight(30);
    auto* navigation = new NavigateWnd;
    navigation->setFixedWidth(58);
    StatusSource source;
    auto* status = new CStatusBarWindow(&source, nullptr);
    status->setFixedHeight(30);
    status->SetIntervals(3600000, 20);
    auto* page = new QLabel(QStringLiteral("QuoteCenter"));
    page->setAlignment(Qt::AlignCenter);
    page->setStyleSheet(QStringLiteral("color: #404C59;"));
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(navigation, 1, 0);
    grid->addWidget(page, 1, 1);
    grid->addWidget(status, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    frame.resize(1280, 720);
    Fill(*status, source);
    ASSERT_TRUE(WaitUntil([&] { return !status->findChild<QPushButton*>(QStringLiteral("timeBtn"))->text().isEmpty(); }));
    Save(&frame, "chrome_main_window");
}

} // namespace
