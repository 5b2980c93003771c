/*
 * Drives a navigation bar and its UserInfo popup through login replies, a local HTTP server and
 * mouse events, checking the pictures, texts, signals and visibility that result. The tests log in
 * before they build a NavigateWnd, because the avatar address, nickname and broker name come from
 * the login replies. The popup is then looked up among the application's top-level widgets, and
 * labels and buttons are found by object name, so renaming one of those breaks the tests. What
 * should happen is polled for with a time limit, while what should not happen is checked after a
 * fixed wait that keeps the event loop running.
 */
#include "ChromeSupport.h"
#include "MainFrameWidgetsSupport.h"
#include "NavigateWnd.h"
#include "UserInfo.h"

#include "HttpTestServer.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using KestTest::HttpTestServer;
using WidgetTest::ChromeAccount;
using WidgetTest::LogIn;
using WidgetTest::WaitUntil;

// A square picture that fills its whole area: a circle cut from it leaves the corners
// transparent and the centre opaque.
QByteArray SquarePng(int side = 200)
{
    // A new QImage holds uninitialised pixels, so the fill must come before the save. It also
    // makes each pixel opaque, so transparency seen later can only come from the cutting.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(0x3F, 0x76, 0xCB));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Samples five pixels instead of the whole outline: the four corners must be fully transparent and
// the centre fully opaque. For side 34 the corners lie at 0 and 33 and the centre at (17, 17). An
// uncut square fails at its first corner.
bool IsRoundPicture(const QPixmap& pixmap, int side)
{
    if (pixmap.isNull() || pixmap.width() != side || pixmap.height() != side)
        return false;
    // The pixmap's own format depends on the platform, so it is converted to one with a plain
    // alpha channel. A picture without alpha becomes opaque here.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const int last = side - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        if (qAlpha(image.pixel(corner)) != 0)
            return false;
    return qAlpha(image.pixel(side / 2, side / 2)) == 255;
}

// A missing label and a label without a picture both give a null pixmap, so a wait on this keeps
// polling instead of crashing.
QPixmap Shown(const QLabel* label)
{
    return label ? label->pixmap(Qt::ReturnByValue) : QPixmap();
}

// Top-level widgets include hidden ones, so the popup is found before it was ever shown. The first
// match wins, so callers rely on a single UserInfo being alive.
UserInfo* Popup()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<UserInfo*>(widget))
            return popup;
    return nullptr;
}

class NavigateWndTest : public ::testing::Test
{
protected:
    void LogInWithAvatar(const QString& address, const QJsonObject& more = {})
    {
        // Works on a copy, as the caller's object is const. The address is inserted last and so
        // replaces a head_portrait that came in with it.
        QJsonObject extra = more;
        extra.insert("head_portrait", address);
        LogIn({ChromeAccount("KestInternational", "IN-1", extra)});
    }

    // Returns whatever reached the server, without filtering by path, so an unexpected request
    // counts as well.
    QList<HttpRequestRecord> AvatarRequests() const
    {
        QList<HttpRequestRecord> found;
        for (const HttpRequestRecord& request : m_pictures.requests())
            found << request;
        return found;
    }

    // GoogleTest builds a new fixture for each test, so routes and recorded requests do not carry
    // over between tests. Loops inside one test share them and must clear the requests themselves.
    HttpTestServer m_pictures;
};

TEST_F(NavigateWndTest, AvatarIsFetchedOnceAndCutRound)
{
    m_pictures.route("GET", "/head/7.png", HttpReply{200, {{"Content-Type", "image/png"}}, SquarePng()});
    LogInWithAvatar(m_pictures.url("/head/7.png"));
    NavigateWnd bar;
    auto* avatar = bar.findChild<QLabel*>(QStringLiteral("Avatar"));
    ASSERT_TRUE(WaitUntil([&] { return !Shown(avatar).isNull(); }, 10000));

    const QList<HttpRequestRecord> requests = AvatarRequests();
    // Must be an ASSERT, since the next lines index the first entry. One request has to serve both
    // pictures checked below, 34 pixels wide in the bar and 50 in the popup.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, "/head/7.png");
    EXPECT_EQ(requests[0].query, "x-oss-process=image/resize,h_50,w_50");
    EXPECT_TRUE(IsRoundPicture(Shown(avatar), 34));
    ASSERT_TRUE(Popup());
    EXPECT_TRUE(IsRoundPicture(Shown(Popup()->findChild<QLabel*>(QStringLiteral("userInco"))), 50));
}

TEST_F(NavigateWndTest, AvatarAddressesThatAreNotFetched)
{
    // A picture on disk that a file: address would reach.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("head.png"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(SquarePng());
    // Closing flushes the file, so a complete, loadable picture is on disk before the addresses
    // are tried.
    out.close();
    // Answers whatever path has no route with a valid picture, so a fetch that did get through
    // would show in the label as well as in the request list.
    m_pictures.setFallback([](const HttpRequestRecord&) {
        return HttpReply{200, {{"Content-Type", "image/png"}}, SquarePng()};
    });

    // In order: no address, a file URL, a bare path, another scheme aimed at the test server's
    // port, a Qt resource, and an http address without a host.
    const QString addresses[] = {
        QString(),
        QUrl::fromLocalFile(file).toString(),
        file,
        QStringLiteral("ftp://127.0.0.1:%1/head.png").arg(m_pictures.port()),
        QStringLiteral("qrc:/skin/default/img/chrome/avatar.svg"),
        QStringLiteral("http:///head.png"),
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        m_pictures.clearRequests();
        LogInWithAvatar(address);
        NavigateWnd bar;
        QTest::qWait(300); // nothing is fetched
        EXPECT_TRUE(Shown(bar.findChild<QLabel*>(QStringLiteral("Avatar"))).isNull());
        EXPECT_TRUE(AvatarRequests().isEmpty());
    }
}

TEST_F(NavigateWndTest, AvatarReplyFaults)
{
    struct Case
    {
        const char* name;
        HttpReply reply;
    };
    // The last case keeps 60 bytes: enough for the 8-byte PNG signature and the 25-byte header
    // chunk, so it starts as a real PNG but lacks its full picture data.
    const Case cases[] = {
        {"not a picture", HttpReply{200, {{"Content-Type", "image/png"}}, QByteArray("<html>no</html>")}},
        {"missing", HttpReply{404, {}, QByteArray("gone")}},
        {"dropped", HttpReply::dropped()},
        {"truncated picture", HttpReply{200, {}, SquarePng().left(60)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pictures.clearRequests();
        // The same path is routed again in each round, so the reply has to be set before the bar
        // is built and starts fetching.
        m_pictures.route("GET", "/head.png", c.reply);
        // An address with a query of its own keeps it beside the size item.
        LogInWithAvatar(m_pictures.url("/head.png?v=3"));
        NavigateWnd bar;
        // A dropped connection may be tried once more by the network stack.
        ASSERT_TRUE(WaitUntil([&] { return !AvatarRequests().isEmpty(); }, 10000));
        QTest::qWait(200); // the refused answer shows nothing
        // Compares an ordered list, so the address's own item must come first and the size item
        // after it. Only the first request is looked at, as there may be a second.
        EXPECT_EQ(KestTest::decodeForm(AvatarRequests()[0].query),
                  (QList<QPair<QString, QString>>{{"v", "3"}, {"x-oss-process", "image/resize,h_50,w_50"}}));
        EXPECT_TRUE(Shown(bar.findChild<QLabel*>(QStringLiteral("Avatar"))).isNull());
        EXPECT_TRUE(Shown(Popup()->findChild<QLabel*>(QStringLiteral("userInco"))).isNull());
    }
}

TEST_F(NavigateWndTest, EachButtonEmitsItsOwnSignal)
{
    LogInWithAvatar(QString());
    NavigateWnd bar;
    bar.show();
    // Pairs a button's object name with the signal it must emit. The inner loop walks the same
    // table, so a new button is also checked against the others.
    const std::pair<const char*, void (NavigateWnd::*)()> buttons[] = {
        {"QuoteBtn", &NavigateWnd::Nav2Quote},     {"TradeBtn", &NavigateWnd::Nav2Trade},
        {"WarningBtn", &NavigateWnd::Nav2Warning}, {"ServiceBtn", &NavigateWnd::Nav2Service},
        {"LiveBtn", &NavigateWnd::Nav2Live},       {"BullListManBtn", &NavigateWnd::Nav2BullListMan},
    };
    for (const auto& [name, expected] : buttons) {
        SCOPED_TRACE(name);
        // QSignalSpy can be neither copied nor moved, so the vector holds pointers. The spies are
        // new for each button, so counts start at zero, and they follow the table's order, so
        // index i means the same signal in both.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const auto& [other, signal] : buttons) {
            Q_UNUSED(other)
            spies.push_back(std::make_unique<QSignalSpy>(&bar, signal));
        }
        auto* button = bar.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // For TradeBtn the second spy must count 1 and the other five 0, which catches a button
        // wired to two signals as well as one wired to the wrong signal.
        for (std::size_t i = 0; i < spies.size(); ++i)
            EXPECT_EQ(spies[i]->count(), buttons[i].second == expected ? 1 : 0) << buttons[i].first;
        // Holds after each click, so clicking another button must not move the checked state away
        // from QuoteBtn.
        EXPECT_TRUE(bar.findChild<QPushButton*>(QStringLiteral("QuoteBtn"))->isChecked());
    }
}

TEST_F(NavigateWndTest, PopupTextsFromTheLoginReplies)
{
    struct Case
    {
        const char* name;
        QList<QJsonObject> accounts;
        const char* nickname;
        const char* broker;
    };
    // The first two cases differ only in the second login's account: without one the popup says
    // 尚未开户 although a broker name was sent, and with SX-9 it shows the first login's broker name.
    // The third has an account but an empty broker name, which falls back to the same text.
    const Case cases[] = {
        {"no account anywhere",
         {ChromeAccount("KestInternational", "", {{"nickname", "小明"}, {"broker_name", "国际证券"}}),
          ChromeAccount("KestSaxo", "")},
         "小明", "尚未开户"},
        {"an account of another broker",
         {ChromeAccount("KestInternational", "", {{"nickname", "小明"}, {"broker_name", "国际证券"}}),
          ChromeAccount("KestSaxo", "SX-9")},
         "小明", "国际证券"},
        {"an account without a broker name",
         {ChromeAccount("KestHongKong", "HK-1", {{"broker_name", ""}})}, "昵称", "尚未开户"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogIn(c.accounts);
        NavigateWnd bar;
        UserInfo* popup = Popup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->findChild<QLabel*>(QStringLiteral("namelable"))->text(), QString::fromUtf8(c.nickname));
        EXPECT_EQ(popup->findChild<QLabel*>(QStringLiteral("statelable"))->text(), QString::fromUtf8(c.broker));
    }
}

TEST_F(NavigateWndTest, HoverPopupStaysWhileTheMouseMovesIntoIt)
{
    LogInWithAvatar(QString());
    QWidget frame;
    frame.resize(400, 600);
    // The frame is the parent and deletes the bar, so the bar is created with new and never
    // deleted here.
    auto* bar = new NavigateWnd(&frame);
    bar->move(0, 30);
    bar->resize(58, 570);
    frame.show();
    auto* avatar = bar->findChild<QLabel*>(QStringLiteral("Avatar"));
    UserInfo* popup = Popup();
    ASSERT_TRUE(popup);

    QEvent enter(QEvent::Enter);
    // sendEvent delivers at once, so the result can be checked on the next line. It does not take
    // ownership either, so the same event object is sent again further down.
    QApplication::sendEvent(avatar, &enter);
    EXPECT_TRUE(popup->isVisible());
    // The bar starts at (0, 30) and is 58 wide, so the popup's top left corner touches the bar's
    // top right corner, given in screen coordinates.
    EXPECT_EQ(popup->pos(), frame.mapToGlobal(QPoint(58, 30)));
    EXPECT_EQ(bar->cursor().shape(), Qt::PointingHandCursor);

    // Out of the avatar and into the popup within 500 ms: it stays.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(avatar, &leave);
    EXPECT_EQ(bar->cursor().shape(), Qt::ArrowCursor);
    QTest::qWait(100); // on the way to the popup
    // Created after the avatar was left, so the single count below belongs to entering the popup.
    QSignalSpy kept(popup, &UserInfo::sigTimerflag);
    QEvent enterPopup(QEvent::Enter);
    QApplication::sendEvent(popup, &enterPopup);
    EXPECT_EQ(kept.count(), 1);
    // Together with the 100 ms above this makes 900 ms since the avatar was left, so a hide timer
    // still running would have fired.
    QTest::qWait(800); // past the 500 ms: it stays
    EXPECT_TRUE(popup->isVisible());


    // Out of the popup: hidden at once.
    QEvent leavePopup(QEvent::Leave);
    QApplication::sendEvent(popup, &leavePopup);
    EXPECT_FALSE(popup->isVisible());

    // Out of the avatar and nowhere else: hidden after 500 ms, not before.
    QApplication::sendEvent(avatar, &enter);
    ASSERT_TRUE(popup->isVisible());
    QApplication::sendEvent(avatar, &leave);
    QTest::qWait(100); // not hidden before 500 ms
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return !popup->isVisible(); }, 2000));

    // A left click shows it too.
    QTest::mouseClick(avatar, Qt::LeftButton);
    EXPECT_TRUE(popup->isVisible());
}

// On a busy client the hide timer's time-out may be handled before the pointer's arrival on
// the popup: where the pointer is then decides, so the popup stays under it and 切换账户 can
// be reached; the popup still goes once the pointer leaves it.
TEST_F(NavigateWndTest, HoverPopupStaysUnderThePointerWhenTheClientIsBusy)
{
    LogInWithAvatar(QString());
    QWidget frame; // narrow: the popup beside the bar lies outside it
    frame.resize(100, 600);
    auto* bar = new NavigateWnd(&frame);
    bar->move(0, 30);
    bar->resize(58, 570);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto* avatar = bar->findChild<QLabel*>(QStringLiteral("Avatar"));
    UserInfo* popup = Popup();
    ASSERT_TRUE(popup);

    // Moves the real pointer instead of sending events, because the pointer's position is what
    // this test is about. Both windows must be exposed first for the moves to reach them.
    QCursor::setPos(avatar->mapToGlobal(avatar->rect().center()));
    ASSERT_TRUE(WaitUntil([&] { return popup->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    // Off the avatar, across the bar, onto 切换账户 while the client is busy past 500 ms.
    QCursor::setPos(bar->mapToGlobal(QPoint(bar->width() - 2, avatar->geometry().bottom() + 10)));
    // Lets the loop handle leaving the avatar, so the 500 ms start before the client is blocked.
    QTest::qWait(50);
    auto* switchBtn = popup->findChild<QPushButton*>(QStringLiteral("switchBtn"));
    QCursor::setPos(switchBtn->mapToGlobal(switchBtn->rect().center()));
    // Blocks the thread without running the event loop, so the time-out and the pointer's arrival
    // are both waiting when the loop resumes.
    QThread::msleep(800);
    // Longer than 500 ms, so a hide timer started again in the meantime would also run out before
    // the check.
    QTest::qWait(700);
    EXPECT_TRUE(popup->isVisible());

    // x 80 is right of the 58 wide bar and inside the 100 wide frame, so the pointer does not land
    // on the bar again.
    QCursor::setPos(frame.mapToGlobal(QPoint(80, 500)));
    EXPECT_TRUE(WaitUntil([&] { return !popup->isVisible(); }, 2000));
}

TEST(UserInfoTest, EmptyTextsAndNullPictures)
{
    UserInfo popup;
    auto* name = popup.findChild<QLabel*>(QStringLiteral("namelable"));
    auto* state = popup.findChild<QLabel*>(QStringLiteral("statelable"));
    auto* avatar = popup.findChild<QLabel*>(QStringLiteral("userInco"));
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(popup.findChild<QPushButton*>(QStringLiteral("switchBtn"))->text(), QStringLiteral("切换账户"));
    EXPECT_EQ(popup.findChildren<QFrame*>(QStringLiteral("userFrame")).size(), 4);

    // Null texts go first to show the fallbacks, then real ones to show that the fallbacks are
    // replaced.
    popup.SetNickName(QString());
    popup.SetBrokerName(QString());
    EXPECT_EQ(name->text(), QStringLiteral("昵称"));
    EXPECT_EQ(state->text(), QStringLiteral("尚未开户"));
    popup.SetNickName(QStringLiteral("阿强"));
    popup.SetBrokerName(QStringLiteral("环球证券"));
    EXPECT_EQ(name->text(), QStringLiteral("阿强"));
    EXPECT_EQ(state->text(), QStringLiteral("环球证券"));

    QPixmap picture(50, 50);
    picture.fill(Qt::red);
    popup.SetAvatar(picture);
    // A null picture must leave the earlier one in place. The check reads the centre of the 50
    // pixel picture, which stays red even if the corners are cut away.
    popup.SetAvatar(QPixmap());
    ASSERT_FALSE(avatar->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(avatar->pixmap(Qt::ReturnByValue).toImage().pixelColor(25, 25), QColor(Qt::red));
}

} // namespace
