/*
 * Renders the window chrome, meaning title bar, navigation bar with its user popup, status bar and
 * the frame they form together, saves pictures and checks places, texts and colours in them. Where
 * a login is needed it comes before the widgets are built; the widgets are then fed and passed to
 * Save, which shows them and returns the picture for the colour checks. Index quotes come from a
 * fake source, mostly through Fill, the avatar from a local HTTP server and the connection state
 * from a local quote server. Colour mode and style sheet are application-wide, not per widget.
 */
#include "CStatusBarWindow.h"
#include "CStyleSheet.h"
#include "CTitleWindow.h"
#include "ChromeSupport.h"
#include "CRequestObj.h"
#include "MainFrameWidgetsSupport.h"
#include "NavigateWnd.h"
#include "PictureCheck.h"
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
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using WidgetTest::ChromeAccount;
using WidgetTest::LogIn;
using WidgetTest::StatusSource;
using WidgetTest::WaitUntil;

// The gradient starts at F5A623 in the top left corner; the tests count that orange to recognise
// this picture in the avatar labels.
QByteArray AvatarPng()
{
    QImage image(200, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 200, 200);
    gradient.setColorAt(0, QColor(0xF5, 0xA6, 0x23));
    gradient.setColorAt(1, QColor(0xE0, 0x4B, 0x4B));
    // A new QImage has undefined contents; the fill covers all of it.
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
    // The sheet sits on the application and would otherwise style the widgets of later tests.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // Leaves the widget shown, which the visibility checks after it depend on. Events are
    // processed between show and grab so that style and layout have settled.
    static QImage Save(QWidget* widget, const char* name)
    {
        widget->show();
        QApplication::processEvents();
        const QImage picture = widget->grab().toImage();
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty()) << name;
        EXPECT_TRUE(KestTest::IsNotBlank(picture)) << name;
        return picture;
    }

    // The figure of the n-th ticker (from the left), named after the colour mode.
    static const QWidget* TickerValue(const QWidget* bar, int n)
    {
        // The object name of a figure is the current colour mode, so after a mode change the bar
        // must have renamed its buttons before this finds them. With too few tickers the result is
        // null.
        const auto values = bar->findChildren<const QPushButton*>(KestConfig::getInstance()->getColorMode());
        return n < values.size() ? values.at(n) : nullptr;
    }

    // Pixels of the n-th ticker's figure in the colour of the role.
    static int Inked(const QImage& picture, const QWidget* bar, int n, ColorType role)
    {
        // The -1 for a missing ticker fails both kinds of check made on it, more than 10 and
        // exactly 0.
        const QWidget* value = TickerValue(bar, n);
        return value ? KestTest::CountColour(picture, KestTest::RectIn(value, bar), KestConfig::getInstance()->getColor(role), 40)
                     : -1;
    }

    // The status bar's right half: the clock (the format "CN MM/dd hh:mm:ss"),
    // the three markets' states and the connection, in this order from the left.
    static void ExpectStatusRight(const QWidget* bar, const QString& connection)
    {
        const auto* clock = bar->findChild<const QPushButton*>(QStringLiteral("timeBtn"));
        // An ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_NE(clock, nullptr);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^CN \\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d ?$")).match(clock->text()).hasMatch())
            << clock->text().toStdString();
        // Subtracting the half keeps the whole width covered when it is odd: 1281 gives 640 and
        // 641.
        const QRect right(bar->width() / 2, 0, bar->width() - bar->width() / 2, bar->height());
        // Rises with each item, so that the items must follow one another from left to right.
        int left = 0;
        // The clock is compared with its own text, as its format was checked above; for it only
        // place and order count.
        const std::pair<const char*, QString> items[] = {{"timeBtn", clock->text()},
                                                         {"USBtn", QStringLiteral("美股 已收盘")},
                                                         {"HKBtn", QStringLiteral("港股 交易中")},
                                                         {"CNBtn", QStringLiteral("A股 午间休市")},
                                                         {"netBtn", connection}};
        for (const auto& [name, text] : items) {
            EXPECT_TRUE(KestTest::ChildShownWithin(bar, QLatin1String(name), right)) << name;
            const auto* button = bar->findChild<const QPushButton*>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(button->text(), text) << name;
            EXPECT_GT(KestTest::RectIn(button, bar).left(), left) << name;
            left = KestTest::RectIn(button, bar).left();
        }
    }

    // Names come with the groups' first turns: three turns bring the US group back, named.
    static void Fill(CStatusBarWindow& bar, StatusSource& source)
    {
        for (int turn = 0; turn < 3; ++turn)
            bar.SltTimerMarketUpdate();
        // Sent after the turns, while the US group is up. The last argument follows the change: 0
        // for a rise, 1 for a fall, 2 for none.
        source.Dyna("USINDEX", ".DJI", "38996.390", "+125.080", "+0.32%", 0);
        source.Dyna("USINDEX", ".IXIC", "16274.940", "-42.650", "-0.26%", 1);
        source.Dyna("USINDEX", ".INX", "5214.080", "0.000", "0.00%", 2);
        source.Status("NASDAQ", "AAPL", QStringLiteral("美股 已收盘"));
        source.Status("HKSE", "0700", QStringLiteral("港股 交易中"));
        source.Status("SH", "000001", QStringLiteral("A股 午间休市"));
    }
};

TEST_F(ChromeScreenshots, TitleBarShowsItsControlsInPlaceAndTheRedRefreshReminder)
{
    LogIn({ChromeAccount("KestInternational", "IN-1", {{"level", "1"}})});
    CTitleWindow title;
    // The rectangles below are laid out for exactly this size.
    title.resize(1100, 30);
    const QImage plain = Save(&title, "chrome_title_bar");
    // Back, refresh and search on the left, the icon in the middle, the window buttons right.
    EXPECT_TRUE(KestTest::ChildShownWithin(&title, QStringLiteral("backBtn"), QRect(0, 0, 40, 30)));
    // The plain and the red refresh button share this place and must not be visible together.
    EXPECT_TRUE(KestTest::ChildShownWithin(&title, QStringLiteral("refreshBtn"), QRect(25, 0, 45, 30)));
    EXPECT_FALSE(title.findChild<QWidget*>(QStringLiteral("refreshRedBtn"))->isVisible());
    EXPECT_TRUE(KestTest::ChildShownWithin(&title, QStringLiteral("SearchEdit"), QRect(60, 0, 460, 30)));
    EXPECT_TRUE(KestTest::ChildShownWithin(&title, QStringLiteral("appIconLbe"), QRect(500, 0, 100, 30)));
    for (const char* button : {"minBtn", "expandBtn", "closeBtn"})
        EXPECT_TRUE(KestTest::ChildShownWithin(&title, QLatin1String(button), QRect(950, 0, 150, 30))) << button;
    const QRect search = KestTest::RectIn(title.findChild<QWidget*>(QStringLiteral("SearchEdit")), &title);
    EXPECT_TRUE(KestTest::IsNotBlank(plain.copy(search)));

    title.findChild<SearchBox*>(QStringLiteral("SearchEdit"))->setText(QStringLiteral("00700"));
    // Called directly in place of waiting for the timer; the search text set before it must
    // survive the change of button.
    title.slotTimeOut();
    const QImage reminder = Save(&title, "chrome_title_bar_refresh_reminder");
    EXPECT_FALSE(title.findChild<QWidget*>(QStringLiteral("refreshBtn"))->isVisible());
    EXPECT_TRUE(KestTest::ChildShownWithin(&title, QStringLiteral("refreshRedBtn"), QRect(25, 0, 45, 30)));
    EXPECT_TRUE(KestTest::ShowsText(&title, QStringLiteral("00700")));
    // The reminder's arrow is red where the plain one is grey.
    const QRect refresh = KestTest::RectIn(title.findChild<QWidget*>(QStringLiteral("refreshRedBtn")), &title);
    int red = 0;
    for (int y = refresh.top(); y <= refresh.bottom(); ++y) {
        for (int x = refresh.left(); x <= refresh.right(); ++x) {
            const QColor pixel = reminder.pixelColor(x, y);
            // Adds 1 for a pixel whose red is above 180 with green and blue below 110; a grey
            // pixel, with its channels about equal, cannot meet both.
            red += pixel.red() > 180 && pixel.green() < 110 && pixel.blue() < 110;
        }
    }
    EXPECT_GT(red, 10);
}

TEST_F(ChromeScreenshots, NavigationBarShowsTheAvatarAndTheUserPopupTheAccount)
{
    KestTest::HttpTestServer pictures;
    // The route has to exist before the login hands out its address and the bar asks for the
    // picture.
    pictures.route("GET", "/head.png", KestTest::HttpReply{200, {{"Content-Type", "image/png"}}, AvatarPng()});
    LogIn({ChromeAccount("KestInternational", "IN-1",
                         {{"nickname", "投资者小明"}, {"broker_name", "国际证券"}, {"head_portrait", pictures.url("/head.png")}})});
    NavigateWnd bar;
    bar.resize(58, 640);
    auto* avatar = bar.findChild<QLabel*>(QStringLiteral("Avatar"));
    // The picture arrives asynchronously, so the test waits for the label to have one, for up to
    // 10 seconds.
    ASSERT_TRUE(WaitUntil([&] { return !avatar->pixmap(Qt::ReturnByValue).isNull(); }, 10000));
    const QImage navigation = Save(&bar, "chrome_navigation_bar");
    // The avatar at the top, the settings button at the bottom, the pages' buttons between.
    EXPECT_TRUE(KestTest::ChildShownWithin(&bar, QStringLiteral("Avatar"), QRect(0, 0, 58, 100)));
    EXPECT_TRUE(KestTest::ChildShownWithin(&bar, QStringLiteral("SetupBtn"), QRect(0, 560, 58, 80)));
    const QRect face = KestTest::RectIn(avatar, &bar);
    // The picture the server sent: its orange, not the grey stand-in.
    EXPECT_GT(KestTest::CountColour(navigation, face, QColor(0xF5, 0xA6, 0x23), 60), 20);

    // The popup is a window of its own, so it is looked up among the application's top-level
    // widgets and not among the bar's children.
    UserInfo* popup = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<UserInfo*>(widget))
            popup = found;
    ASSERT_TRUE(popup);
    const QImage user = Save(popup, "chrome_user_popup");
    const auto expectRows = [](const UserInfo* shown, const QString& name, const QString& broker) {
        // Avatar, name, account and the switch button, one under the other.
        int top = -1;
        for (const char* child : {"userInco", "namelable", "statelable", "switchBtn"}) {
            EXPECT_TRUE(KestTest::ChildShownWithin(shown, QLatin1String(child), shown->rect())) << child;
            const QRect rect = KestTest::RectIn(shown->findChild<QWidget*>(QLatin1String(child)), shown);
            // With top starting at -1 the first child may sit at 0; after that each has to start
            // lower than the one before.
            EXPECT_GT(rect.top(), top) << child;
            top = rect.top();
        }
        EXPECT_TRUE(KestTest::ShowsText(shown, name));
        EXPECT_TRUE(KestTest::ShowsText(shown, broker));
        EXPECT_TRUE(KestTest::ShowsText(shown, QStringLiteral("当前交易账户:"), true));
        EXPECT_TRUE(KestTest::ShowsText(shown, QStringLiteral("切换账户")));
    };
    expectRows(popup, QStringLiteral("投资者小明"), QStringLiteral("国际证券"));
    const QRect userFace = KestTest::RectIn(popup->findChild<QWidget*>(QStringLiteral("userInco")), popup);
    EXPECT_GT(KestTest::CountColour(user, userFace, QColor(0xF5, 0xA6, 0x23), 60), 20);
    popup->hide();

    LogIn({ChromeAccount("KestInternational", "")});
    // The first bar and its popup are still alive, so the search below has to pass over the popup
    // already known.
    NavigateWnd noAccount;
    UserInfo* noAccountPopup = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<UserInfo*>(widget); found && found != popup)
            noAccountPopup = found;
    ASSERT_TRUE(noAccountPopup);
    Save(noAccountPopup, "chrome_user_popup_no_account");
    // Without a nickname the label's own text, without an account the words for it.
    EXPECT_TRUE(KestTest::ShowsText(noAccountPopup, QStringLiteral("昵称")));
    EXPECT_TRUE(KestTest::ShowsText(noAccountPopup, QStringLiteral("尚未开户")));
    EXPECT_TRUE(KestTest::ChildShownWithin(noAccountPopup, QStringLiteral("switchBtn"), noAccountPopup->rect()));
}

TEST_F(ChromeScreenshots, StatusBarShowsTickersInTheirColoursClockMarketsAndConnection)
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
    // Source and centre are declared before the bar, which is given pointers to both and so has to
    // be destroyed first.
    StatusSource source;
    CStatusBarWindow bar(&source, &center);
    bar.resize(1280, 30);
    // An hour, 3,600,000 ms, keeps the ticker groups from turning by themselves during the test;
    // they move with the direct calls of SltTimerMarketUpdate. The clock gets the short interval,
    // so its text appears quickly.
    bar.SetIntervals(3600000, 20);
    Fill(bar, source);
    ASSERT_TRUE(WaitUntil([&] { return !bar.findChild<QPushButton*>(QStringLiteral("timeBtn"))->text().isEmpty(); }));
    // Started after the bar exists, so the bar sees the connection come up.
    ASSERT_TRUE(center.Start());
    auto* net = bar.findChild<QPushButton*>(QStringLiteral("netBtn"));
    ASSERT_TRUE(WaitUntil([&] { return net->text() == QStringLiteral("已连接"); }, 10000));
    const QImage connected = Save(&bar, "chrome_status_bar_connected");
    ExpectStatusRight(&bar, QStringLiteral("已连接"));
    for (const char* name : {"道琼斯", "纳斯达克", "标普500", "38996.390", "+125.080", "+0.32%", "16274.940", "-0.26%"})
        EXPECT_TRUE(KestTest::ShowsText(&bar, QString::fromUtf8(name))) << name;
    // Red up, green down: the rising index's figures in the up colour, the falling one's in
    // the down colour.
    const QRect left(0, 0, bar.width() / 2, bar.height());
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(KestTest::IsShownWithin(TickerValue(&bar, n), &bar, left)) << n;
    // Both counts are needed: ink in the right colour and none in the opposite one.
    EXPECT_GT(Inked(connected, &bar, 0, COLOR_UP), 10);
    EXPECT_EQ(Inked(connected, &bar, 0, COLOR_DOWN), 0);
    EXPECT_GT(Inked(connected, &bar, 1, COLOR_DOWN), 10);
    EXPECT_EQ(Inked(connected, &bar, 1, COLOR_UP), 0);

    // Listening stops first; with the connections cut alone, the centre could reconnect after its
    // 50 to 200 ms delays and the bar go back to connected.
    server.framed().stopListening();
    server.framed().abortConnections();
    ASSERT_TRUE(WaitUntil([&] { return net->text() == QStringLiteral("已断开"); }, 10000));
    mode.Set(QStringLiteral("green_up"));
    // Two turns lead from the US group to the Hong Kong one. They come after the mode change, and
    // the quotes after them, so the new figures are drawn in the new colours.
    bar.SltTimerMarketUpdate();
    bar.SltTimerMarketUpdate();
    source.Dyna("HKINDEX", ".HSI", "16725.860", "-211.530", "-1.25%", 1);
    source.Dyna("HKINDEX", ".HSCEI", "5784.210", "+32.100", "+0.56%", 0);
    source.Dyna("HKINDEX", ".HSCCI", "3402.770", "-5.020", "-0.15%", 1);
    const QImage disconnected = Save(&bar, "chrome_status_bar_disconnected_hk_green_up");
    ExpectStatusRight(&bar, QStringLiteral("已断开"));
    for (const char* name : {"恒生指数", "国企指数", "红筹指数", "16725.860", "-1.25%", "+0.56%"})
        EXPECT_TRUE(KestTest::ShowsText(&bar, QString::fromUtf8(name))) << name;
    // Green up: the falling Hang Seng in red, the rising H-share index in green.
    EXPECT_GT(Inked(disconnected, &bar, 0, COLOR_DOWN), 10);
    EXPECT_GT(Inked(disconnected, &bar, 1, COLOR_UP), 10);
    const QColor down = KestConfig::getInstance()->getColor(COLOR_DOWN);
    // Makes sure the mode really changed: the counts above ask for the role's current colour and
    // could also hold with red up.
    EXPECT_GT(down.red(), down.green()) << "green up: falling is red";
    center.Stop();
}

TEST_F(ChromeScreenshots, MainWindowChromeFramesThePage)
{
    WidgetTest::ColourMode mode;
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    LogIn({ChromeAccount("KestInternational", "IN-1", {{"level", "1"}})});
    QWidget frame;
    frame.setObjectName(QStringLiteral("chromeFrame"));
    frame.setAttribute(Qt::WA_StyledBackground);
    // The selector by name keeps this background from spreading to the child widgets.
    frame.setStyleSheet(QStringLiteral("QWidget#chromeFrame { background: #0D0E14; }"));
    auto* grid = new QGridLayout(&frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Created without a parent: addWidget hands the widgets to the frame, which deletes them.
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
    // The stretch gives the page all the room the bars leave: 1280 - 58 = 1222 wide and 720 - 30 -
    // 30 = 660 high.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    frame.resize(1280, 720);
    Fill(*status, source);
    ASSERT_TRUE(WaitUntil([&] { return !status->findChild<QPushButton*>(QStringLiteral("timeBtn"))->text().isEmpty(); }));
    const QImage picture = Save(&frame, "chrome_main_window");
    EXPECT_TRUE(KestTest::IsShownWithin(title, &frame, QRect(0, 0, 1280, 30)));
    EXPECT_TRUE(KestTest::IsShownWithin(navigation, &frame, QRect(0, 30, 58, 660)));
    EXPECT_TRUE(KestTest::IsShownWithin(status, &frame, QRect(0, 690, 1280, 30)));
    EXPECT_TRUE(KestTest::IsShownWithin(page, &frame, QRect(58, 30, 1222, 660)));
    EXPECT_TRUE(KestTest::ShowsText(&frame, QStringLiteral("QuoteCenter")));
    EXPECT_TRUE(KestTest::ShowsText(&frame, QStringLiteral("道琼斯")));
    // The page's background between the bars.
    EXPECT_TRUE(KestTest::HasColourAt(picture, QPoint(200, 200), QColor(0x0D, 0x0E, 0x14)));
}

} // namespace
