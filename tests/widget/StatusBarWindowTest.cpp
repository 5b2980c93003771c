/*
 * Builds a real CStatusBarWindow and reads back the texts, properties and style sheets of its
 * child widgets. A test feeds the bar through a test status source, through a data center
 * connected to a loopback server, or through the application's own objects after Init; either
 * source may also be null. Waiting goes through WaitUntil on a visible condition, and rotation is
 * driven by calling the timer slot or by shortening the intervals. Colour mode, CGlobalVar,
 * IndexDynaMap and the configuration are reached through statics, globals or singletons, so they
 * outlast a single bar.
 */
#include "AddressCfg.h"
#include "CApiUrlCfg.h"
#include "CGlobalVar.h"
#include "CPathMgr.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CStatusBarWindow.h"
#include "CStatusObj.h"
#include "ChromeSupport.h"
#include "KestConfig.h"
#include "MachineZone.h"
#include "MainFrameWidgetsSupport.h"
#include "QuoteShowInfo.h"
#include "VornQtQuoteDataCenter.h"

#include "HttpTestServer.h"
#include "QuoteTestServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

using KestTest::QuoteTestServer;
using WidgetTest::ColourMode;
using WidgetTest::StatusSource;
using WidgetTest::WaitUntil;

// Copies of one ticker's texts at the moment of reading, so later redraws do not change them. The
// member order must match the braces in Ticker's return statement.
struct TickerTexts
{
    QString name, value, change, percent;
};

// Reads ticker k, from 0 to 2, as it stands now. The index works because findChildren lists
// siblings in the order they were added to their parent.
TickerTexts Ticker(const CStatusBarWindow& bar, int k)
{
    // The widgets carry the style sheet's names, shared by the three tickers: find them by order.
    const QList<QLabel*> names = bar.findChildren<QLabel*>(QStringLiteral("indexName"));
    // Two number labels belong to each ticker, change first and percent second: ticker 1 owns
    // entries 2 and 3.
    const QList<QLabel*> numbers = bar.findChildren<QLabel*>(QStringLiteral("indexNumLbe"));
    QList<QPushButton*> values;
    // A property that was never set reads as an invalid QVariant, so this keeps the value buttons
    // and drops the connection, clock and market buttons, which would otherwise shift k.
    for (QPushButton* button : bar.findChildren<QPushButton*>())
        if (button->property("_color_type").isValid())
            values << button;
    return {names.at(k)->text(), values.at(k)->text(), numbers.at(2 * k)->text(), numbers.at(2 * k + 1)->text()};
}

// The widget behind Ticker's value text, for tests that look at its object name, colour role or
// style sheet. It stays owned by the bar, so the pointer is good only while the bar lives.
QPushButton* ValueButton(const CStatusBarWindow& bar, int k)
{
    QList<QPushButton*> values;
    for (QPushButton* button : bar.findChildren<QPushButton*>())
        if (button->property("_color_type").isValid())
            values << button;
    return values.at(k);
}

// Looks a button up by object name; a name that no button carries gives null.
QPushButton* Button(const CStatusBarWindow& bar, const char* name)
{
    return bar.findChild<QPushButton*>(QLatin1String(name));
}

// The bar and the data center are locals of the test bodies, so they are destroyed before the
// server, the cache directory and the source that they were given.
class StatusBarTest : public ::testing::Test
{
protected:
    // Settings for a data center that talks to this fixture's own server. The port is asked from
    // the running server, so it is not fixed in the tests.
    VornQtQuoteDataCenterConfig Config() const
    {
        VornQtQuoteDataCenterConfig config;
        config.host = QuoteTestServer::host().toStdString();
        config.port = std::to_string(m_server.port());
        config.connectTimeoutMs = 3000;
        config.sendTimeoutMs = 3000;
        // ConnectionThatFallsSilentShowsDisconnected replaces this with 400 ms to make a quiet
        // server end the connection; the other tests keep zero, so that only the faults they cause
        // bring it down.
        config.receiveTimeoutMs = 0;
        config.heartbeatIntervalMs = 0;
        // Short delays let several reconnection attempts fit easily into the 10 second waits
        // below.
        config.reconnectBaseDelayMs = 50;
        config.reconnectMaxDelayMs = 200;
        config.historyCacheDirectory = m_cache.path().toStdString();
        return config;
    }

    ColourMode m_mode;
    QuoteTestServer m_server;
    // A new directory for each test, removed with the fixture, so no test sees history cached by
    // another.
    QTemporaryDir m_cache;
    StatusSource m_source;
};

// What the connection button showed right after each connection signal of the data
// center had been handled by the bar (the recorder is connected after the bar).
class ConnectionLog : public QObject
{
public:
    // Construct it after the bar: slots of one signal run in the order they were connected, and a
    // log connected first would record the button's previous state. The button must outlive the
    // log.
    ConnectionLog(VornQtQuoteDataCenter& center, QPushButton* button)
    {
        using C = VornQtQuoteDataCenter;
        // All four signals carry two strings, so one table of member pointers and one lambda can
        // serve them. The short names are the events that count() takes.
        const std::pair<void (C::*)(std::string, std::string), const char*> signals_[] = {
            {&C::Signal_Vorn_QuoteDataCenter_ConnectToServer, "up"},
            {&C::Signal_Vorn_QuoteDataCenter_RemoteServerClosed, "closed"},
            {&C::Signal_Vorn_QuoteDataCenter_Disconnected, "down"},
            {&C::Signal_Vorn_QuoteDataCenter_ConnectFailed, "refused"},
        };
        for (const auto& [signal, name] : signals_) {
            const QString event = QLatin1String(name);
            // With the log as context object, the connection ends when the log is destroyed and no
            // late signal reaches a dead log.
            connect(&center, signal, this, [this, button, event](std::string, std::string) {
                // Text and property go into one entry, so a button that reads connected but lacks
                // the property does not pass as online.
                const bool online = button->property("_online").toBool();
                entries << qMakePair(event, button->text() + (online ? QStringLiteral("/online") : QString()));
            });
        }
    }

    // Number of times an event was logged so far; an event that never came gives 0. Tests take it
    // before a fault and wait for it to grow.
    int count(const QString& event) const
    {
        int n = 0;
        for (const auto& entry : entries)
            n += entry.first == event;
        return n;
    }

    // Every entry shows the state its event means.
    bool consistent() const
    {
        // Only "up" expects the connected text with "/online"; "closed", "down" and "refused" all
        // expect the plain disconnected text. An empty log counts as consistent, so callers first
        // wait for an event.
        for (const auto& [event, shown] : entries)
            if (shown != (event == QLatin1String("up") ? QStringLiteral("已连接/online") : QStringLiteral("已断开")))
                return false;
        return true;
    }

    // The log as one line for failure messages, such as "up=已连接/online, down=已断开".
    QString text() const
    {
        QStringList lines;
        for (const auto& [event, shown] : entries)
            lines << event + QLatin1Char('=') + shown;
        return lines.join(QLatin1String(", "));
    }

    // Event name and what the button showed, in order of arrival.
    QList<QPair<QString, QString>> entries;
};

TEST_F(StatusBarTest, ConnectionButtonFollowsEveryConnectAndDisconnect)
{
    VornQtQuoteDataCenter center(Config());
    CStatusBarWindow bar(&m_source, &center);
    QPushButton* net = Button(bar, "netBtn");
    ConnectionLog log(center, net);
    EXPECT_EQ(net->text(), QStringLiteral("已断开")) << "not started yet";
    EXPECT_FALSE(net->property("_online").toBool());

    // The log is already connected here, so the first connection cannot be missed.
    ASSERT_TRUE(center.Start());
    ASSERT_TRUE(WaitUntil([&] { return log.count("up") >= 1; }, 10000));

    // The server closes, then resets: each time down, then up again on the reconnection.
    for (const char* fault : {"close", "reset"}) {
        SCOPED_TRACE(fault);
        // Taken before the fault, so the wait ends only on a new drop and a new connection. In the
        // first round, with ups at 1 and downs at 0, it needs one drop and a second connection.
        const int ups = log.count("up");
        const int downs = log.count("down");
        // The client can see its connection up before the server has accepted it; a fault
        // sent before that would reach no connection.
        ASSERT_TRUE(m_server.framed().waitForConnections(ups));
        // A close reaches the client as the end of the stream, a reset as a socket error; the
        // button has to show the same for both.
        if (QLatin1String(fault) == QLatin1String("close"))
            m_server.framed().closeConnections();
        else
            m_server.framed().abortConnections();
        ASSERT_TRUE(WaitUntil([&] { return log.count("down") > downs && log.count("up") > ups; }, 10000))
            << log.text().toStdString();
    }

    // The server goes away and refuses the reconnections for a while, then comes back.
    ASSERT_TRUE(m_server.framed().waitForConnections(log.count("up")));
    // Listening stops first. In the other order the client, which retries after as little as 50
    // ms, could connect again before the port is shut.
    m_server.framed().stopListening();
    m_server.framed().abortConnections();
    // Two refusals show that the client goes on trying after a failed attempt, and that the button
    // stays disconnected throughout.
    ASSERT_TRUE(WaitUntil([&] { return log.count("refused") >= 2; }, 10000));
    EXPECT_EQ(net->text(), QStringLiteral("已断开"));
    const int ups = log.count("up");
    // The client still uses the port from Config(), so the server has to come back on that same
    // port.
    ASSERT_TRUE(m_server.framed().resumeListening());
    ASSERT_TRUE(WaitUntil([&] { return log.count("up") > ups; }, 10000));
    EXPECT_EQ(net->text(), QStringLiteral("已连接"));
    EXPECT_TRUE(log.consistent()) << log.text().toStdString();

    // A bar made while the connection is up starts connected.
    CStatusBarWindow late(&m_source, &center);
    // This bar was made after the last connection signal, so it can only know the state by asking
    // the data center while it is constructed.
    EXPECT_EQ(Button(late, "netBtn")->text(), QStringLiteral("已连接"));
    EXPECT_TRUE(Button(late, "netBtn")->property("_online").toBool());
    // Stopped while both bars and the log still exist, since they are destroyed before the center.
    center.Stop();
}

TEST_F(StatusBarTest, ConnectionThatFallsSilentShowsDisconnected)
{
    // No heartbeat and a short receive watch: a server that stops talking ends the
    // connection from this side, without any close from the server.
    VornQtQuoteDataCenterConfig config = Config();
    // The connection has to last long enough to be logged as "up", then end after 400 ms without
    // data.
    config.receiveTimeoutMs = 400;
    VornQtQuoteDataCenter center(config);
    CStatusBarWindow bar(&m_source, &center);
    QPushButton* net = Button(bar, "netBtn");
    ConnectionLog log(center, net);
    ASSERT_TRUE(center.Start());
    ASSERT_TRUE(WaitUntil([&] { return log.count("up") >= 1; }, 10000));
    // With no listener the reconnections fail, so the button cannot turn back to connected before
    // the last check. The connection already accepted stays open, only silent.
    m_server.framed().stopListening();
    ASSERT_TRUE(WaitUntil([&] { return log.count("down") >= 1; }, 10000));
    // Zero "closed" events tell this drop apart from one that the server made.
    EXPECT_EQ(log.count("closed"), 0);
    EXPECT_TRUE(log.consistent()) << log.text().toStdString();
    EXPECT_EQ(net->text(), QStringLiteral("已断开"));
    center.Stop();
}

TEST_F(StatusBarTest, GroupsRotateAndAnnounceTheIndexGroup)
{
    CStatusBarWindow bar(&m_source, nullptr);
    // The timers are found by object name, so renaming them in the bar breaks this test.
    auto* rotation = bar.findChild<QTimer*>(QStringLiteral("rotationTimer"));
    auto* clock = bar.findChild<QTimer*>(QStringLiteral("clockTimer"));
    ASSERT_TRUE(rotation && clock);
    EXPECT_TRUE(rotation->isActive() && clock->isActive());
    EXPECT_EQ(rotation->interval(), 5000);
    EXPECT_EQ(clock->interval(), 1000);

    // Made after the bar, so the announcement that the constructor sends for the US group is not
    // counted and the first entry is the first rotation.
    QSignalSpy groups(CGlobalVar::GetInstance(), &CGlobalVar::Signal_ChangeIndex);
    bar.SetIntervals(30, 1000);
    ASSERT_TRUE(WaitUntil([&] { return groups.count() >= 4; }));
    // A minute is longer than the test lasts, so the rotation is in effect stopped before the spy
    // is read.
    bar.SetIntervals(60000, 1000);
    QList<int> order;
    for (const QList<QVariant>& group : groups)
        order << group.at(0).value<EStatusIndexType>();
    // Starting from the US group, 0, the rotation goes to the mainland, 1, to Hong Kong, 2, and
    // wraps to 0. More than four signals may have come, hence mid().
    EXPECT_EQ(order.mid(0, 4), (QList<int>{1, 2, 0, 1}));
}

// The US group is shown, named and asked for as the bar is made, not after the first
// rotation: right after login the tickers read their indices.
TEST_F(StatusBarTest, TheUsGroupIsNamedAndAskedForAtOnce)
{
    // The spy has to exist before the bar, because the signal is sent from the constructor.
    QSignalSpy groups(CGlobalVar::GetInstance(), &CGlobalVar::Signal_ChangeIndex);
    CStatusBarWindow bar(&m_source, nullptr);
    ASSERT_EQ(groups.count(), 1);
    EXPECT_EQ(groups.first().at(0).value<EStatusIndexType>(), QUOTECENTER::STATUS_INDEX_US);
    const QStringList names = {Ticker(bar, 0).name, Ticker(bar, 1).name, Ticker(bar, 2).name};
    EXPECT_EQ(names, (QStringList{"道琼斯", "纳斯达克", "标普500"}));
    EXPECT_FALSE(Button(bar, "timeBtn")->text().isEmpty()) << "the clock reads at once too";
}

TEST_F(StatusBarTest, IndexRecordsFillTheirEntryWhicheverGroupIsShown)
{
    CStatusBarWindow bar(&m_source, nullptr);
    // The US group is shown first.
    EXPECT_EQ(Ticker(bar, 0).name, QStringLiteral("道琼斯"));

    // A mainland record while the US group is shown waits for its group.
    m_source.Dyna("SZ", "399001", "10234.560", "-12.300", "-0.12%", 1);
    // Entry 1 is the place that 399001 takes in the mainland group. It must stay empty under the
    // US name, though the record itself is kept for later.
    EXPECT_TRUE(Ticker(bar, 1).value.isEmpty());
    m_source.Dyna("USINDEX", ".IXIC", "15000.125", "+25.500", "+0.17%", 0);
    EXPECT_EQ(Ticker(bar, 1).value, QStringLiteral("15000.125"));
    EXPECT_EQ(Ticker(bar, 1).name, QStringLiteral("纳斯达克"));

    // Calling the timer's slot directly moves on exactly one group, with no waiting and no
    // dependence on the interval.
    bar.SltTimerMarketUpdate(); // to the mainland group
    EXPECT_EQ(Ticker(bar, 1).value, QStringLiteral("15000.125")) << "labels wait for the next record";
    EXPECT_EQ(Ticker(bar, 1).name, QStringLiteral("纳斯达克"));
    m_source.Dyna("XX", "none", "1", "1", "1", 0); // matches nothing, still redraws
    const TickerTexts shenzhen = Ticker(bar, 1);
    EXPECT_EQ(shenzhen.name, QStringLiteral("深证成指"));
    // This is the record sent while the US group was shown, so records are stored whichever group
    // is visible.
    EXPECT_EQ(shenzhen.value, QStringLiteral("10234.560"));
    EXPECT_EQ(shenzhen.change, QStringLiteral("-12.300"));
    EXPECT_EQ(shenzhen.percent, QStringLiteral("-0.12%"));
    EXPECT_EQ(Ticker(bar, 0).name, QStringLiteral("上证指数"));
    // No record came for this index, so its name is drawn with an empty value and nothing is left
    // over from the US group.
    EXPECT_TRUE(Ticker(bar, 0).value.isEmpty());

    bar.SltTimerMarketUpdate(); // Hong Kong
    // This record both fills its entry and causes the redraw, so no unmatched record is needed
    // here.
    m_source.Dyna("HKINDEX", ".HSCCI", "3712.000", "0.000", "0.00%", 2);
    EXPECT_EQ(Ticker(bar, 2).name, QStringLiteral("红筹指数"));
    EXPECT_EQ(Ticker(bar, 2).value, QStringLiteral("3712.000"));
    bar.SltTimerMarketUpdate(); // US again, with the record kept from before
    m_source.Dyna("XX", "none", "1", "1", "1", 0);
    EXPECT_EQ(Ticker(bar, 0).name, QStringLiteral("道琼斯"));
    EXPECT_EQ(Ticker(bar, 1).name, QStringLiteral("纳斯达克"));
    EXPECT_EQ(Ticker(bar, 2).name, QStringLiteral("标普500"));
    EXPECT_EQ(Ticker(bar, 1).value, QStringLiteral("15000.125"));
}

TEST_F(StatusBarTest, ColourRolesFollowTheRecordAndTheColourMode)
{
    struct Case
    {
        const char* mode;
        int colorIndex;
        int role;
    };
    // Index 0 means a rise and 1 a fall; other numbers, such as 2 and 7, give the unchanged role.
    // The role does not depend on the mode, only the colour behind it does.
    const Case cases[] = {
        {"red_up", 0, COLOR_UP},   {"red_up", 1, COLOR_DOWN},   {"red_up", 2, COLOR_UNCHANGED},
        {"red_up", 7, COLOR_UNCHANGED}, {"green_up", 0, COLOR_UP}, {"green_up", 1, COLOR_DOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.colorIndex));
        // Set before the bar is made, so that both its construction and the redraw by the record
        // happen in this mode.
        ColourMode::Set(QLatin1String(c.mode));
        CStatusBarWindow bar(&m_source, nullptr);
        m_source.Dyna("USINDEX", ".DJI", "38000.000", "+1.000", "+0.01%", c.colorIndex);
        // The expected colour is read from the configuration in the same mode, so the test fixes
        // the role and not particular RGB values.
        const QString colour = KestConfig::getInstance()->getColor(static_cast<ColorType>(c.role)).name();
        QPushButton* value = ValueButton(bar, 0);
        // The value button takes the mode as its object name, which is why Ticker and ValueButton
        // recognise it by property instead of by name.
        EXPECT_EQ(value->objectName(), QLatin1String(c.mode));
        EXPECT_EQ(value->property("_color_type").toString(), QString::number(c.role));
        EXPECT_EQ(value->styleSheet(), QStringLiteral("QPushButton{color:%1;}").arg(colour));
        const QList<QLabel*> numbers = bar.findChildren<QLabel*>(QStringLiteral("indexNumLbe"));
        EXPECT_EQ(numbers.at(0)->styleSheet(), QStringLiteral("QLabel{color:%1;}").arg(colour));
        EXPECT_EQ(numbers.at(1)->styleSheet(), QStringLiteral("QLabel{color:%1;}").arg(colour));
    }
    // The two modes really differ for a rise.
    ColourMode::Set(QStringLiteral("red_up"));
    // The loop above would still pass if both modes gave the same colours, so the difference is
    // checked separately.
    const QColor redUp = KestConfig::getInstance()->getColor(COLOR_UP);
    ColourMode::Set(QStringLiteral("green_up"));
    EXPECT_NE(KestConfig::getInstance()->getColor(COLOR_UP), redUp);
}

TEST_F(StatusBarTest, MarketStatusFromTheReferenceInstrumentOnly)
{
    CStatusBarWindow bar(&m_source, nullptr);
    struct Case
    {
        const char* exchange;
        const char* code;
        const char* button; // null: no button changes
    };
    // The last three rows each miss a reference instrument narrowly: the right exchange with
    // another code, another instrument altogether, and the right code on another exchange.
    const Case cases[] = {
        {"HKSE", "0700", "HKBtn"}, {"NASDAQ", "AAPL", "USBtn"}, {"SH", "000001", "CNBtn"},
        {"HKSE", "00700", nullptr}, {"SZ", "399001", nullptr}, {"NYSE", "AAPL", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // All three texts are taken before the record, so each case also proves that the buttons
        // it does not aim at stay as they were.
        const QString before[3] = {Button(bar, "USBtn")->text(), Button(bar, "HKBtn")->text(), Button(bar, "CNBtn")->text()};
        // The counter makes every text new, 状态1, 状态2 and so on, so a text left from an earlier
        // case cannot pass.
        const QString text = QStringLiteral("状态%1").arg(++n);
        m_source.Status(c.exchange, c.code, text);
        const char* names[3] = {"USBtn", "HKBtn", "CNBtn"};
        for (int i = 0; i < 3; ++i) {
            const bool target = c.button && QLatin1String(c.button) == QLatin1String(names[i]);
            EXPECT_EQ(Button(bar, names[i])->text(), target ? text : before[i]) << names[i];
        }
    }
}

// The clock is labelled CN: it shows China's time whatever zone the machine is set to.
TEST_F(StatusBarTest, ClockShowsChinasTimeWhateverTheMachinesZone)
{
    struct Case
    {
        const char* utc;
        const char* text;
    };
    // Each text is the UTC time plus eight hours, with a trailing space. 16:00:00 on 31 December
    // becomes midnight on 1 January, and 23:59:59 on 30 June becomes 07:59:59 on 1 July, so day,
    // month and year boundaries are crossed.
    const Case cases[] = {
        {"2026-03-07T01:30:05Z", "CN 03/07 09:30:05 "},
        {"2026-12-13T01:05:07Z", "CN 12/13 09:05:07 "},
        {"2026-12-31T16:00:00Z", "CN 01/01 00:00:00 "},
        {"2026-06-30T23:59:59Z", "CN 07/01 07:59:59 "},
    };
    for (const char* zone : {"America/New_York", "Europe/London", "Asia/Hong_Kong"}) {
        SCOPED_TRACE(zone);
        MachineZone machine(zone);
        for (const Case& c : cases)
            EXPECT_EQ(CStatusBarWindow::ClockText(QDateTime::fromString(QLatin1String(c.utc), Qt::ISODate)),
                      QLatin1String(c.text));
    }

    // The cases above call ClockText directly; from here the running clock button is checked, in a
    // zone far from China's.
    MachineZone machine("America/New_York");
    CStatusBarWindow bar(&m_source, nullptr);
    bar.SetIntervals(5000, 20);
    QPushButton* time = Button(bar, "timeBtn");
    const QRegularExpression shape(QStringLiteral("^CN \\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d $"));
    ASSERT_TRUE(WaitUntil([&] { return shape.match(time->text()).hasMatch(); }));
    // China's wall clock worked out from UTC alone: UTC+8 all year.
    const QDateTime china = QDateTime::currentDateTimeUtc().addSecs(8 * 3600);
    const QString format = QStringLiteral("'CN' MM/dd hh:mm:ss ");
    // The button may have been written just before the second changed: it can read 09:30:05 when
    // china is already 09:30:06. Both readings are accepted.
    EXPECT_TRUE(time->text() == china.toString(format) || time->text() == china.addSecs(-1).toString(format))
        << time->text().toStdString() << " at " << china.toString(format).toStdString();
}

// Replaces a configuration file with the given JSON. It returns void because ASSERT_TRUE needs
// that; a failed open leaves this function but not the calling test.
void WriteConfig(const char* name, const QJsonObject& root)
{
    QFile file(CPathMgr::ConfigFilePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
    file.write(QJsonDocument(root).toJson());
}

// The bar of the application: the entry object's status object, made by a real Init, with
// the world indices of a loopback service.
TEST_F(StatusBarTest, AfterInitTheBarShowsTheWorldIndices)
{
    // The service has to run and know its route before the files are written, since its base URL
    // goes into one of them and Init starts the polling.
    KestTest::HttpTestServer web;
    // The two lines order their fields differently. DJI gives last price 33123.4567, percent 0.37
    // and, at the end, change 122.15; HSCEI gives last 6705.50, change -5.50 and percent -0.08 at
    // the end. Prices and changes are shown with three decimals, so 33123.4567 reads 33123.457.
    web.route("GET", "/index",
              KestTest::HttpReply{200, {}, "var hq_str_usr_dji=\"DJI,33123.4567,0.37,2023-05-02 16:30:00,122.15\";\n"
                                           "var hq_str_rt_hkHSCEI=\"HSCEI,HSCEI,6700,6710,6750,6650,6705.50,-5.50,-0.08\";\n"});
    WriteConfig("addresscfg.json", {{"quotecenter", QJsonObject{{"api", QJsonObject{{"sockethost", QuoteTestServer::host()},
                                                                                     {"socketport", QString::number(m_server.port())}}}}}});
    WriteConfig("apiurlcfg.json", {{"sina_index", QJsonObject{{"domain", web.baseUrl()}, {"api", QJsonObject{{"index", "/index"}}}}}});
    // Both singletons may hold values loaded earlier in the process, so they are reloaded before
    // Init uses them.
    AddressCfg::GetInstance()->Reload();
    CApiUrlCfg::GetInstance()->Reload();
    GetQuoteAPI()->Init();
    ASSERT_NE(GetQuoteAPI()->GetStatusObj(), nullptr);
    // A request received does not mean that its answer has been stored, so the wait on
    // IndexDynaMap follows.
    ASSERT_TRUE(web.waitForRequests(1));
    // The main window comes after the login, when the first poll has long been answered.
    ASSERT_TRUE(WaitUntil([] {
        return IndexDynaMap.at(instrument_key("USINDEX", ".DJI"))->m_items[CDynaShowInfo::LAST_PRICE].text
            == QStringLiteral("33123.457");
    }, 15000));

    // Without arguments the bar takes its sources from the application's objects, not from
    // m_source.
    CStatusBarWindow bar;
    // The US indices read at once, before any rotation.
    EXPECT_EQ(Ticker(bar, 0).name, QStringLiteral("道琼斯"));
    EXPECT_EQ(Ticker(bar, 0).value, QStringLiteral("33123.457"));
    bar.SetIntervals(30, 1000);
    // The rotation goes to the mainland (live, first change), Hong Kong, then the US.
    ASSERT_TRUE(WaitUntil([&] { return Ticker(bar, 1).value == QStringLiteral("6705.500"); }, 15000));
    // No events are handled between the end of the wait and these reads, so the 30 ms rotation
    // cannot change the ticker halfway.
    const TickerTexts hscei = Ticker(bar, 1);
    EXPECT_EQ(hscei.name, QStringLiteral("国企指数"));
    EXPECT_EQ(hscei.change, QStringLiteral("-5.500"));
    EXPECT_EQ(hscei.percent, QStringLiteral("-0.08%"));
    EXPECT_EQ(ValueButton(bar, 1)->property("_color_type").toString(), QString::number(COLOR_DOWN));
    ASSERT_TRUE(WaitUntil([&] { return Ticker(bar, 0).value == QStringLiteral("33123.457"); }, 15000));
    bar.SetIntervals(60000, 1000);
    const TickerTexts dji = Ticker(bar, 0);
    EXPECT_EQ(dji.name, QStringLiteral("道琼斯"));
    // A rise from this service is shown without a plus sign, though its role is still COLOR_UP.
    EXPECT_EQ(dji.change, QStringLiteral("122.150"));
    EXPECT_EQ(dji.percent, QStringLiteral("0.37%"));
    EXPECT_EQ(ValueButton(bar, 0)->property("_color_type").toString(), QString::number(COLOR_UP));
}

TEST_F(StatusBarTest, WithoutSourcesTheBarShowsItsEmptyState)
{
    // What the main window gets before the quote library made its objects, named here: an
    // earlier test of the process may have made them already.
    CStatusBarWindow bar(nullptr, nullptr);
    EXPECT_EQ(Button(bar, "netBtn")->text(), QStringLiteral("已断开"));
    EXPECT_EQ(Ticker(bar, 0).value, QString());
    // A null object and an empty record must be harmless to both slots; getting past these two
    // calls is the check.
    bar.SltStatusDyna(nullptr, VornQtQuoteDataCenterCommonInfo());
    bar.SltInstrumentStatus(nullptr, VornQtQuoteDataCenterCommonInfo());
    QSignalSpy groups(CGlobalVar::GetInstance(), &CGlobalVar::Signal_ChangeIndex);
    bar.SltTimerMarketUpdate();
    // The spy was made after the bar, so this one signal comes from the direct call: groups go on
    // changing without any source.
    EXPECT_EQ(groups.count(), 1);
}

} // namespace
